// Lines typed into a real estimate window's detail grid the way a keyboard
// delivers them (typed_keys.h): every key goes to the grid or its in-place
// editor, whichever the last key left the focus in, and the Enter hook
// turns Enter into Tab.
#include "app/calc/calc_support.h"
#include "editor/editor_fixture.h"
#include "editor/files/open_estimate.h"
#include "support/fake_input_method.h"
#include "detail_grid_entry.h"
#include "typed_keys.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

namespace nm {
namespace {

class TypedLines : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        for (int cls : {1, 2}) addHin("M9HIMST.DB", {{"fCD", cls}, {"fHinsyu", 0}});
        for (int code : {1001, 1002, 1003, 2001})
            addHin("M9HINMEI.DB", {{"fCD", code}, {"fMei", QStringLiteral("品%1").arg(code)}, {"fTanka", 500}});
        main.window.show();
        w = OpenMisFile(writeEstimate("typed.nm8", {}, {}), kOpenNormal);
        ASSERT_TRUE(w);
        test::focusDetailGrid(*w, &main.window);
        hook = test::hookEnterKey(*w);
        ASSERT_TRUE(hook);
    }
    void TearDown() override {
        hook.reset();
        EditorFixture::TearDown();
    }

    void addHin(const QString& file, const test::Values& values) { test::AppendRow(dbm->DbHin, file, values); }

    void type(const QString& script, bool burst = false) { test::typeKeys(script, &ime, burst); }
    // An item line as an estimator types it: code, name, quantity, (cost
    // quantity, unit), price, Down.
    static QString itemLine(const char* code, const char* name, int quantity, int price) {
        return QStringLiteral("%1{Enter}%2{Enter}%3{Enter}{Enter}{Enter}%4{Enter}{Down}")
            .arg(QLatin1String(code), QLatin1String(name))
            .arg(quantity)
            .arg(price);
    }

    // The stored lines as "number:code:name:quantity:amount".
    QStringList stored() {
        db::Table t(dbm->DbIni, "M9MEISAI.DB");
        t.Open();
        t.SetRange({w->Name(), 0}, {w->Name(), 0});
        QStringList out;
        for (; !t.Eof(); t.Next())
            out << QStringLiteral("%1:%2:%3:%4:%5")
                       .arg(t.FieldByName("fGyoNo").AsInteger())
                       .arg(t.FieldByName("fHinCD").AsString(), t.FieldByName("fMei").AsString(),
                            t.FieldByName("fMSu").AsString(), t.FieldByName("fKin").AsString());
        return out;
    }
    // The line numbers the grid shows, the open new line included.
    QStringList shownNumbers() {
        QStringList out;
        for (int row = 0; row < w->DsrMei.RowCount(); ++row) out << w->DsrMei.DisplayText(row, "fGyoNo");
        return out;
    }

    TFrmMis* w = nullptr;
    std::unique_ptr<EnterKeyHook> hook;
    test::FakeInputMethod ime;
};

TEST_F(TypedLines, LinesLandWhereTypedAndKeepTheirNumbers) {
    type("{Enter}");
    type(itemLine("1001", "A", 3, 100));
    type(itemLine("1002", "B", 5, 200));
    type(itemLine("1003", "C", 7, 300), true);
    EXPECT_EQ(stored(), QStringList({"1:1001:A:3:300", "2:1002:B:5:1000", "3:1003:C:7:2100"}));
    // The fourth line is open below them and shows its own number.
    EXPECT_EQ(w->DsrMei.State(), db::DataSetState::Insert);
    EXPECT_EQ(shownNumbers(), QStringList({"1", "2", "3", "4"}));
    // A subtotal typed at the end lands there and covers every line above.
    type("91001{Down}");
    const QStringList lines = stored();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[3].startsWith("4:91001:")) << lines.join(' ').toStdString();
    db::Table t(dbm->DbIni, "M9MEISAI.DB");
    t.Open();
    ASSERT_TRUE(t.FindKey({w->Name(), 0, 4}));
    EXPECT_EQ(t.FieldByName("fMSu").AsString() + "-" + t.FieldByName("fGSu").AsString(), "1-3");
    EXPECT_EQ(t.FieldByName("fKin").AsFloat(), 3400);
}

TEST_F(TypedLines, LineWithoutCodeStaysWithAMessageOrGetsTheDefaultCode) {
    type("{Enter}");
    type(itemLine("1001", "A", 3, 100));
    // Name, quantity and price typed without a code, then Enter past the
    // end of the line, then Down: without a default code the line is
    // neither stored nor gone at either key, but still open at its code,
    // and the user is told each time.
    type("{Tab}X{Enter}2{Enter}{Enter}{Enter}50{Enter}");
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_EQ(stored().size(), 1);
        EXPECT_EQ(w->DsrMei.State(), db::DataSetState::Insert);
        EXPECT_EQ(w->TblMei.FieldByName("fMei").AsString(), "X");
        EXPECT_EQ(w->selectedGridField(), "fHinCD");
        ASSERT_EQ(boxes.texts().size(), size_t(attempt)) << boxes.texts().join('|').toStdString();
        EXPECT_TRUE(boxes.texts().back().contains(QStringLiteral("コード")));
        if (attempt == 1) type("{Down}");
    }
    // A code typed now stores it as the second line.
    type("1003{Down}");
    EXPECT_EQ(stored().size(), 2);
    EXPECT_TRUE(stored().value(1).startsWith("2:1003:")) << stored().join(' ').toStdString();

    // With a default item code in the options the line takes it.
    setDrv("fAHinCD", 2001);
    boxes.clear();
    type("{Tab}Y{Enter}4{Enter}{Enter}{Enter}25{Enter}{Down}");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(' ').toStdString();
    EXPECT_EQ(stored().value(2), "3:2001:Y:4:100") << stored().join(' ').toStdString();
}

// With the input method on, digits arrive as full-width text it commits:
// the code is taken as the item's code (not a search of the guide), the
// quantity, a formula and the price as numbers. Each line is stored as the
// same line typed in ASCII; the name keeps its full-width characters.
TEST_F(TypedLines, InputMethodCommitsAreStoredAsTheLineTypedInAscii) {
    struct Case {
        const char* what;
        const char* committed;  // a line with input-method commits
        const char* ascii;      // the same line typed in ASCII
    };
    const Case cases[] = {
        {"code", "[１００１]{Enter}A{Enter}3{Enter}{Enter}{Enter}100{Enter}{Down}",
         "1001{Enter}A{Enter}3{Enter}{Enter}{Enter}100{Enter}{Down}"},
        {"quantity", "1002{Enter}B{Enter}[１０]{Enter}{Enter}{Enter}20{Enter}{Down}",
         "1002{Enter}B{Enter}10{Enter}{Enter}{Enter}20{Enter}{Down}"},
        {"formula", "1003{Enter}C{Enter}[１０．５－０．５]{Enter}{Enter}{Enter}30{Enter}{Down}",
         "1003{Enter}C{Enter}10.5-0.5{Enter}{Enter}{Enter}30{Enter}{Down}"},
        {"price", "2001{Enter}D{Enter}2{Enter}{Enter}{Enter}[２５０．５]{Enter}{Down}",
         "2001{Enter}D{Enter}2{Enter}{Enter}{Enter}250.5{Enter}{Down}"},
        {"everything", "[１００２]{Enter}E{Enter}[４]{Enter}{Enter}{Enter}[７５]{Enter}{Down}",
         "1002{Enter}E{Enter}4{Enter}{Enter}{Enter}75{Enter}{Down}"},
    };
    type("{Enter}");
    for (const Case& c : cases) {
        type(QString::fromUtf8(c.committed));
        type(QString::fromUtf8(c.ascii));
    }
    const QStringList lines = stored();
    ASSERT_EQ(lines.size(), qsizetype(2 * std::size(cases))) << lines.join(' ').toStdString();
    auto withoutNumber = [](const QString& line) { return line.section(QLatin1Char(':'), 1); };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(withoutNumber(lines[qsizetype(2 * i)]), withoutNumber(lines[qsizetype(2 * i + 1)]));
    }
    EXPECT_EQ(lines[0], "1:1001:A:3:300");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(' ').toStdString();

    // A name committed with full-width digits keeps them.
    type("1003{Enter}[品名１０]{Enter}1{Enter}{Enter}{Enter}5{Enter}{Down}");
    EXPECT_EQ(stored().value(qsizetype(2 * std::size(cases))),
              QStringLiteral("%1:1003:品名１０:1:5").arg(2 * std::size(cases) + 1));
}

// The line keys right after typing, no menu ever opened: each finds its
// command enabled as the keys before it left the state, though every key
// reaches the program the same way (an input method hands keys back to Qt
// without a time stamp, and one key's shortcut check looks like the last).
TEST_F(TypedLines, LineCopyPasteAndUndoKeysWorkRightAfterTyping) {
    type("{Enter}");
    type(itemLine("1001", "A", 3, 100));
    type(itemLine("1002", "B", 5, 200));
    type("{Esc}{Up}{Up}");
    ASSERT_EQ(w->TblMei.FieldByName("fMei").AsString(), "A");
    type("{Ctrl+c}{Ctrl+v}{Ctrl+v}");
    EXPECT_EQ(stored().size(), 4) << stored().join(' ').toStdString();
    type("{Ctrl+z}");
    EXPECT_EQ(stored().size(), 3) << stored().join(' ').toStdString();
    type("{Ctrl+x}");
    QStringList names;
    for (const QString& line : stored()) names << line.section(QLatin1Char(':'), 2, 2);
    EXPECT_EQ(names.size(), 2) << stored().join(' ').toStdString();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(' ').toStdString();
}

// With the input method on, each cell's first key begins a composition on a
// cell not yet in edit; every key of it lands: codes and numbers composed in
// full-width digits and committed with Enter, a name composed in kana and
// converted.
TEST_F(TypedLines, CompositionsIntoCellsNotInEditKeepEveryKey) {
    struct Case {
        const char* what;
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"code", "<１００１>{Enter}A{Enter}3{Enter}{Enter}{Enter}100{Enter}{Down}", "1001:A:3:300"},
        {"name", "1002{Enter}<でんきこうじ|電気工事>{Enter}2{Enter}{Enter}{Enter}10{Enter}{Down}",
         "1002:電気工事:2:20"},
        {"quantity", "1003{Enter}B{Enter}<２５>{Enter}{Enter}{Enter}10{Enter}{Down}", "1003:B:25:250"},
        {"price", "2001{Enter}C{Enter}4{Enter}{Enter}{Enter}<１２５>{Enter}{Down}", "2001:C:4:500"},
        {"every cell", "<１００２>{Enter}<ひん|品>{Enter}<１２>{Enter}{Enter}{Enter}<３０>{Enter}{Down}",
         "1002:品:12:360"},
    };
    type("{Enter}");
    for (const Case& c : cases) type(QString::fromUtf8(c.typed));
    EXPECT_FALSE(ime.Lost());
    const QStringList lines = stored();
    ASSERT_EQ(lines.size(), qsizetype(std::size(cases))) << lines.join(' ').toStdString();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(lines[qsizetype(i)], QStringLiteral("%1:%2").arg(i + 1).arg(QString::fromUtf8(cases[i].stored)));
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(' ').toStdString();
}

}  // namespace
}  // namespace nm
