// The data-aware line edit: display and stored text, the first key putting
// the table into edit state, the field's handlers on leaving, a refused value
// keeping the focus, Esc.
#include "controls/bound/db_edit.h"

#include "data_fixture.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace nm::test {
namespace {

using db::DataSetState;

// Binds one TDBEdit to fQty of the table that OpenFilled(3) fills. Row 1 shows qty 1 and name
// "item1". A plain QLineEdit is where the focus goes when the edit is left.
class DBEditTest : public ControlsDbTest {
protected:
    void Build() {
        OpenFilled(3);
        source.SetDataSet(table.get());
        edit = new TDBEdit(&window);
        other = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        edit->SetDataSource(&source);
        edit->SetDataField("fQty");
        Activate(window);
        other->setFocus();
    }

    TDataSource source;
    QWidget window;
    TDBEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(DBEditTest, ShowsTheDisplayTextAndEditsTheStoredText) {
    Build();
    table->FieldByName("fQty").OnGetText = [](const db::Field& f) {
        return QStringLiteral("%1 pcs").arg(f.AsString());
    };
    // RecordChanged makes the edit show the field again, now through the new OnGetText handler.
    source.RecordChanged();
    EXPECT_EQ(edit->text(), "1 pcs");
    edit->setFocus();
    // While the edit has the focus it shows the stored text, and without the focus it shows the
    // display text.
    EXPECT_EQ(edit->text(), "1");
    other->setFocus();
    EXPECT_EQ(edit->text(), "1 pcs");
    source.Next();
    EXPECT_EQ(edit->text(), "2 pcs");
    table->Close();
    source.Resync();
    // With the table closed, the edit is empty.
    EXPECT_EQ(edit->text(), "");
}

TEST_F(DBEditTest, LeavingRunsTheHandlersAndARefusalKeepsTheFocus) {
    Build();
    QStringList calls;
    // The set-text handler refuses "-1" and stores ten times any other number. Validate runs after
    // it, on the stored value.
    table->FieldByName("fQty").OnSetText = [&](db::Field& f, const QString& text) {
        calls << "set:" + text;
        if (text == "-1") {
            showError("negative");
            throw Abort();
        }
        f.SetAsFloat(text.toDouble() * 10);
    };
    table->FieldByName("fQty").OnValidate = [&](db::Field& f) { calls << "validate:" + f.AsString(); };

    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "-1");
    EXPECT_EQ(table->State(), DataSetState::Edit);
    EXPECT_TRUE(calls.isEmpty());  // nothing runs while typing
    other->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    EXPECT_EQ(edit->text(), "-1");
    EXPECT_EQ(messages.texts(), QStringList({"negative"}));
    // The refusal left fQty at row 1's 1.
    EXPECT_EQ(table->FieldByName("fQty").AsFloat(), 1.0);

    edit->selectAll();
    QTest::keyClicks(edit, "4");
    other->setFocus();
    // Validate ran once only, after the accepted "4", and saw the stored 40. There was no validate
    // call after the refused "-1".
    EXPECT_EQ(calls, QStringList({"set:-1", "set:4", "validate:40"}));
    EXPECT_EQ(table->FieldByName("fQty").AsFloat(), 40.0);
    EXPECT_EQ(edit->text(), "40");  // what the handler stored
    EXPECT_FALSE(edit->Modified());
    source.Post();
    EXPECT_EQ(table->State(), DataSetState::Browse);
}

// An emoji pasted into a cover-sheet style edit is refused by name when the
// edit is left; the field keeps its old value, which the edit shows again.
TEST_F(DBEditTest, TextTheFileCannotKeepIsRefusedAndTheFieldKeepsItsValue) {
    Build();
    edit->SetDataField("fName");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "x");
    // setText bypasses the keys, leaving the text as a paste would.
    edit->setText(QStringLiteral("工事😀"));  // as a paste leaves it
    other->setFocus();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("「😀」(U+1F600) は保存できない文字のため入力できません。")});
    // The refused text was never written, so fName keeps "item1" and the edit shows it again.
    EXPECT_EQ(table->FieldByName("fName").AsString(), "item1");
    EXPECT_EQ(edit->text(), "item1");
    source.Post();
    EXPECT_EQ(StoredName(1), "item1");
}

TEST_F(DBEditTest, MovingTheSourceWritesTheTypedText) {
    Build();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "9");
    source.Next();  // the source has every control write before it moves
    // Only the edited field, fQty, was written; the name is untouched.
    EXPECT_EQ(StoredName(1), "item1");
    db::Table reader(*database, "ITEMS.DB");
    reader.Open();
    ASSERT_TRUE(reader.FindKey({1}));
    EXPECT_EQ(reader.FieldByName("fQty").AsFloat(), 9.0);
    // The edit now shows row 2's qty.
    EXPECT_EQ(edit->text(), "2");
}

TEST_F(DBEditTest, EscTakesBackAndUneditableTablesRefuseKeys) {
    Build();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "77");
    QTest::keyClick(edit, Qt::Key_Escape);
    // Esc brings back the field's 1 and clears Modified.
    EXPECT_EQ(edit->text(), "1");
    EXPECT_FALSE(edit->Modified());
    other->setFocus();
    EXPECT_EQ(table->FieldByName("fQty").AsFloat(), 1.0);
    source.Cancel();

    struct Case {
        const char* name;
        std::function<void()> make;
    };
    // Three separate reasons the edit cannot change its field.
    const Case cases[] = {
        {"no automatic edit", [&] { source.SetAutoEdit(false); }},
        {"read-only edit", [&] { edit->setReadOnly(true); }},
        {"unknown field", [&] { edit->SetDataField("fNothing"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three conditions are reset before each case, so only the case's own condition blocks
        // the key.
        source.SetAutoEdit(true);
        edit->setReadOnly(false);
        edit->SetDataField("fQty");
        c.make();
        messages.clear();
        edit->setFocus();
        const QString before = edit->text();
        QTest::keyClicks(edit, "5");
        EXPECT_EQ(edit->text(), before);
        EXPECT_EQ(table->State(), DataSetState::Browse);
        // A read-only edit refuses silently; the other two refusals beep.
        EXPECT_EQ(messages.beeps, edit->isReadOnly() ? 0 : 1);
        other->setFocus();
    }
}

}  // namespace
}  // namespace nm::test
