// The data-aware check box, radio group and combo box: showing the current
// row, storing a choice at once through the field's handlers, a refused
// choice showing the field again with the focus kept, tables that cannot be
// edited, typing into the editable combo box.
#include "controls/bound/db_checkbox.h"
#include "controls/bound/db_combobox.h"
#include "controls/bound/db_radiogroup.h"

#include "data_fixture.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace nm::test {
namespace {

using db::DataSetState;

// CHOICES.DB: fNo (key), fFlag (Logical), fMark ("1"/"0"), fPick.
db::TableDef ChoicesDef() {
    // The four fields give each control a field of the type it binds to: a Logical field for the
    // plain check box, a one-character Alpha field for the check box with its own checked and
    // unchecked values, and a ten-character Alpha field shared by the radio group and both combo
    // boxes.
    db::TableDef def;
    def.fileName = "CHOICES.DB";
    def.fields = {{"fNo", db::FieldType::Long, 0},
                  {"fFlag", db::FieldType::Logical, 0},
                  {"fMark", db::FieldType::Alpha, 1},
                  {"fPick", db::FieldType::Alpha, 10}};
    // fNo is the key that Stored looks rows up by, through FindKey.
    def.primaryKey = {"fNo"};
    return def;
}

// Clicks a check box or radio button on its indicator, as the mouse would.
void ClickButton(QAbstractButton* button) {
    // An x of 8 pixels lands near the left edge, where the indicator sits, and the y is the
    // button's vertical middle.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
}

// SetUp creates CHOICES.DB with four rows. Each test then calls Build, which creates the controls,
// binds them all to one source and activates the window before the test acts on them.
class DBChoiceTest : public ControlsDbTest {
protected:
    void SetUp() override {
        ControlsDbTest::SetUp();
        // The table has to exist in the database before a Table object can open it.
        database->CreateTable(ChoicesDef());
        choices = std::make_unique<db::Table>(*database, "CHOICES.DB");
        choices->Open();
        // Rows 1 to 4: a checked row, an unchecked row, values no control
        // knows, and a row of nulls.
        AddRow(1, true, "1", "2");
        // Row 2 holds the opposite of row 1 for every control. The editing tests step here with
        // one Next, so each choice they make changes the field.
        AddRow(2, false, "0", "1");
        // Row 3's "x" and "9" match neither the check box's values, nor any radio value, nor any
        // list item. A default QVariant writes a null, as in row 4.
        AddRow(3, {}, "x", "9");
        AddRow(4, {}, {}, {});
        // Every test starts with the cursor on row 1, whose values are true, "1" and "2".
        choices->First();
    }
    void TearDown() override {
        // The data set is taken out of the source before the table is freed. Otherwise the source
        // would keep pointing at a destroyed table until the fixture itself is destroyed.
        source.SetDataSet(nullptr);
        choices.reset();
        ControlsDbTest::TearDown();
    }

    // Each call adds one posted row. Passing a default QVariant leaves that field null.
    void AddRow(int no, const QVariant& flag, const QVariant& mark, const QVariant& pick) {
        choices->Append();
        choices->FieldByName("fNo").SetAsInteger(no);
        choices->FieldByName("fFlag").SetValue(flag);
        choices->FieldByName("fMark").SetValue(mark);
        choices->FieldByName("fPick").SetValue(pick);
        choices->Post();
    }

    // Six bound controls, plus a plain QLineEdit. The line edit is the place the focus moves to
    // when a test leaves a bound control.
    void Build() {
        source.SetDataSet(choices.get());
        auto* layout = new QVBoxLayout(&window);
        flag = new TDBCheckBox("flag", &window);
        flagTwin = new TDBCheckBox("flag twin", &window);
        mark = new TDBCheckBox("mark", &window);
        radio = new TDBRadioGroup("明細第１画面", &window);
        list = new TDBComboBox(&window);
        combo = new TDBComboBox(&window);
        other = new QLineEdit(&window);
        for (QWidget* w : QList<QWidget*>{flag, flagTwin, mark, radio, list, combo, other})
            layout->addWidget(w);
        // flag and flagTwin share fFlag, so a change made through one must show in the other.
        flag->SetDataField("fFlag");
        flagTwin->SetDataField("fFlag");
        mark->SetDataField("fMark");
        // mark shows fMark "1" as checked and "0" as unchecked. Any other value, and a null, show
        // as partially checked.
        mark->SetValueChecked("1");
        mark->SetValueUnchecked("0");
        radio->SetItems({"項目優先", "品名優先"});
        // Button 0 stores "1" and button 1 stores "2", so row 1, whose fPick is "2", selects
        // button 1.
        radio->SetValues({"1", "2"});
        radio->SetDataField("fPick");
        // list only picks among its items. combo, which is typed into through its line edit, can
        // also show text that matches no item, such as row 3's "9".
        list->SetStyle(csDropDownList);
        list->SetItems({"1", "2", "3"});
        list->SetDataField("fPick");
        combo->SetItems({"1", "2", "3"});
        combo->SetDataField("fPick");
        flag->SetDataSource(&source);
        flagTwin->SetDataSource(&source);
        mark->SetDataSource(&source);
        radio->SetDataSource(&source);
        list->SetDataSource(&source);
        combo->SetDataSource(&source);
        // Each handler counts one change made by the user. Tests reset the count and expect 1 for
        // a user's choice, and 0 for a refused choice or one made by the program.
        flag->OnClick = [this] { ++userChanges; };
        mark->OnClick = [this] { ++userChanges; };
        radio->OnClick = [this] { ++userChanges; };
        list->OnChange = [this] { ++userChanges; };
        combo->OnChange = [this] { ++userChanges; };
        Activate(window);
        // The focus starts outside the bound controls, so a test's first setFocus enters one of
        // them.
        other->setFocus();
    }

    // F reads through the table the controls are bound to, so it sees the edit buffer before Post.
    db::Field& F(const char* name) { return choices->FieldByName(name); }

    // The value of a field of row `no`, read through a cursor of its own.
    QVariant Stored(int no, const char* field) {
        db::Table reader(*database, "CHOICES.DB");
        reader.Open();
        return reader.FindKey({no}) ? reader.FieldByName(field).Value() : QVariant("<none>");
    }

    std::unique_ptr<db::Table> choices;
    TDataSource source;
    QWidget window;
    TDBCheckBox* flag = nullptr;
    TDBCheckBox* flagTwin = nullptr;
    TDBCheckBox* mark = nullptr;
    TDBRadioGroup* radio = nullptr;
    TDBComboBox* list = nullptr;
    TDBComboBox* combo = nullptr;
    QLineEdit* other = nullptr;
    int userChanges = 0;
};

TEST_F(DBChoiceTest, ControlsShowTheCurrentRowAndFollowMoves) {
    Build();
    struct Row {
        Qt::CheckState flag, mark;
        int radio, list;
        const char* comboText;
    };
    // The expected display of each row, in table order. An index of -1 means no radio button and
    // no list item matches the value.
    const Row rows[] = {
        {Qt::Checked, Qt::Checked, 1, 1, "2"},
        {Qt::Unchecked, Qt::Unchecked, 0, 0, "1"},
        {Qt::PartiallyChecked, Qt::PartiallyChecked, -1, -1, "9"},  // values no control knows
        {Qt::PartiallyChecked, Qt::PartiallyChecked, -1, -1, ""},   // nulls
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(QStringLiteral("row %1").arg(i + 1).toStdString());
        const Row& r = rows[i];
        EXPECT_EQ(flag->checkState(), r.flag);
        EXPECT_EQ(flagTwin->checkState(), r.flag);
        EXPECT_EQ(mark->checkState(), r.mark);
        EXPECT_EQ(radio->ItemIndex(), r.radio);
        // Exactly one button is checked when the value is known, and none when the index is -1.
        for (int b = 0; b < 2; ++b) EXPECT_EQ(radio->Button(b)->isChecked(), b == r.radio);
        EXPECT_EQ(list->ItemIndex(), r.list);
        // The drop-down list shows empty text when no item matches, while the editable box shows
        // the field's text as it is.
        EXPECT_EQ(list->currentText(), r.list < 0 ? "" : QString(r.comboText));
        EXPECT_EQ(combo->currentText(), r.comboText);
        // Moving through the source makes every control follow the same move.
        source.Next();
    }
    choices->Close();
    // Once the table is closed, the controls show nothing. The check box goes back to unchecked
    // rather than partially checked.
    source.Resync();
    EXPECT_EQ(flag->checkState(), Qt::Unchecked);
    EXPECT_EQ(radio->ItemIndex(), -1);
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(combo->currentText(), "");
}

// Each user choice on row 2 (false, "0", "1") goes into the field at once,
// the other controls on the source show it, and Post stores it.
TEST_F(DBChoiceTest, AChoiceIsStoredAtOnceAndShownByTheOtherControls) {
    Build();
    // Row 2 holds false, "0" and "1", so every case's action changes the field.
    source.Next();
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* field;
        QVariant expected;
        std::function<bool()> othersShowIt;
    };
    // The cases depend on their order, because each one starts from what the case before posted.
    // After the radio case fPick is "2", so Down on the list goes to "3". "3" is no button's
    // value, so only button 0 is a tab stop; Down from it checks button 1 and writes "2". Up on
    // the combo box then goes from "2" to "1".
    const Case cases[] = {
        {"logical check box", [&] { ClickButton(flag); }, "fFlag", true,
         [&] { return flagTwin->checkState() == Qt::Checked; }},
        {"text check box", [&] { ClickButton(mark); }, "fMark", QStringLiteral("1"),
         [&] { return mark->checkState() == Qt::Checked; }},
        {"radio button", [&] { ClickButton(radio->Button(1)); }, "fPick", QStringLiteral("2"),
         [&] { return list->ItemIndex() == 1 && combo->currentText() == "2"; }},
        {"drop-down list key",
         [&] {
             list->setFocus();
             QTest::keyClick(list, Qt::Key_Down);
         },
         "fPick", QStringLiteral("3"),
         [&] { return radio->ItemIndex() == -1 && combo->currentText() == "3"; }},
        {"radio arrow key",
         [&] {
             radio->Button(0)->setFocus();  // the tab stop while none is checked
             QTest::keyClick(radio->Button(0), Qt::Key_Down);
         },
         "fPick", QStringLiteral("2"),
         [&] { return radio->Button(1)->hasFocus() && list->ItemIndex() == 1; }},
        {"editable combo list key",
         [&] {
             combo->setFocus();
             QTest::keyClick(combo, Qt::Key_Up);
         },
         "fPick", QStringLiteral("1"), [&] { return radio->ItemIndex() == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts in Browse, because the case before posted.
        ASSERT_EQ(choices->State(), DataSetState::Browse);
        userChanges = 0;
        c.act();
        // The click or key alone put the table into Edit; the test makes no call to Edit.
        EXPECT_EQ(choices->State(), DataSetState::Edit);
        EXPECT_EQ(F(c.field).Value(), c.expected);
        EXPECT_TRUE(c.othersShowIt());
        EXPECT_EQ(userChanges, 1);
        source.Post();
        // Reading back through another cursor confirms that the value reached the file.
        EXPECT_EQ(Stored(2, c.field), c.expected);
        // The focus moves away, so the next case's setFocus enters its control afresh.
        other->setFocus();
    }
    // No case beeps or shows a message.
    EXPECT_EQ(messages.beeps, 0);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// A field handler refuses the choice: the control shows the field as it is,
// keeps the focus, and the refusal is shown.
TEST_F(DBChoiceTest, ARefusedChoiceShowsTheFieldAgainAndKeepsTheFocus) {
    Build();
    // The cursor is on row 2 in every case, and each refused value is checked against row 2's
    // stored values at the end.
    source.Next();  // false, "0", "1"
    QStringList calls;
    // refuse records which handler ran and with what text, then shows "refused" and throws Abort.
    auto refuse = [&](const QString& what) {
        calls << what;
        showError("refused");
        throw Abort();
    };
    struct Case {
        const char* name;
        std::function<void()> install;
        std::function<void()> act;
        QWidget* focus;
        std::function<bool()> showsField;
        QString call;
    };
    const Case cases[] = {
        {"check box, validate handler",
         [&] { F("fFlag").OnValidate = [&](db::Field& f) { refuse("validate:" + f.AsString()); }; },
         [&] { ClickButton(flag); }, flag,
         [&] {
             // The validate handler got "True", so the field already held the new value when it
             // was refused. Both check boxes show unchecked again.
             return flag->checkState() == Qt::Unchecked && flagTwin->checkState() == Qt::Unchecked;
         },
         "validate:True"},
        {"text check box, set-text handler",
         [&] { F("fMark").OnSetText = [&](db::Field&, const QString& t) { refuse("set:" + t); }; },
         [&] { ClickButton(mark); }, mark, [&] { return mark->checkState() == Qt::Unchecked; },
         "set:1"},
        {"radio button, set-text handler",
         [&] { F("fPick").OnSetText = [&](db::Field&, const QString& t) { refuse("set:" + t); }; },
         [&] { ClickButton(radio->Button(1)); }, radio->Button(1),
         [&] {
             // fPick is still "1", so button 0 stays checked even though button 1 was clicked.
             return radio->ItemIndex() == 0 && radio->Button(0)->isChecked() &&
                    !radio->Button(1)->isChecked();
         },
         "set:2"},
        {"drop-down list, validate handler",
         [&] { F("fPick").OnValidate = [&](db::Field& f) { refuse("validate:" + f.AsString()); }; },
         [&] {
             list->setFocus();
             // Down moves from "1" to "2", and validating "2" is refused, so the list shows "1"
             // again.
             QTest::keyClick(list, Qt::Key_Down);
         },
         list, [&] { return list->ItemIndex() == 0 && list->currentText() == "1"; }, "validate:2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        other->setFocus();
        calls.clear();
        messages.clear();
        userChanges = 0;
        c.install();
        c.act();
        EXPECT_TRUE(c.showsField());
        // The focus stays on the control the user acted on: for the radio group that is the
        // clicked button 1, not the group.
        EXPECT_TRUE(c.focus->hasFocus());
        EXPECT_EQ(calls, QStringList{c.call});
        EXPECT_EQ(messages.texts(), QStringList{"refused"});
        // A refused choice fires neither OnClick nor OnChange.
        EXPECT_EQ(userChanges, 0);
        // Cancel drops whatever Edit state the action left. The handlers are cleared so that each
        // case installs only its own; otherwise the radio case's set-text handler would still
        // refuse the list's choice.
        source.Cancel();
        for (const char* name : {"fFlag", "fMark", "fPick"}) {
            F(name).OnSetText = nullptr;
            F(name).OnValidate = nullptr;
        }
    }
    // After every case, nothing from the refused choices has reached row 2 in the file.
    EXPECT_EQ(Stored(2, "fFlag"), QVariant(false));
    EXPECT_EQ(Stored(2, "fMark"), QVariant("0"));
    EXPECT_EQ(Stored(2, "fPick"), QVariant("1"));
}

// A source without automatic editing refuses with a beep, a read-only
// control silently; neither changes the record or the display.
TEST_F(DBChoiceTest, ChoicesAreRefusedWhereTheRecordCannotBeEdited) {
    Build();
    struct Action {
        const char* name;
        std::function<void()> act;
        std::function<void(bool)> setReadOnly;
    };
    const Action actions[] = {
        {"check box", [&] { ClickButton(flag); }, [&](bool on) { flag->SetReadOnly(on); }},
        {"radio button", [&] { ClickButton(radio->Button(0)); },
         [&](bool on) { radio->SetReadOnly(on); }},
        {"drop-down list key",
         [&] {
             list->setFocus();
             QTest::keyClick(list, Qt::Key_Down);
         },
         [&](bool on) { list->SetReadOnly(on); }},
        {"drop-down list opened", [&] { list->showPopup(); },
         [&](bool on) { list->SetReadOnly(on); }},
        {"editable combo typing",
         [&] {
             combo->setFocus();
             QTest::keyClicks(combo, "3");
         },
         [&](bool on) { combo->SetReadOnly(on); }},
    };
    for (const bool readOnly : {false, true}) {
        for (const Action& a : actions) {
            SCOPED_TRACE(std::string(a.name) +
                         (readOnly ? ", read-only control" : ", no automatic edit"));
            // In the first pass automatic editing is off and the controls are editable, so a beep
            // is expected. In the second pass automatic editing is on but the control is
            // read-only, so the refusal is silent. Each pass has exactly one thing blocking the
            // edit.
            source.SetAutoEdit(readOnly);
            a.setReadOnly(readOnly);
            messages.clear();
            a.act();
            EXPECT_EQ(choices->State(), DataSetState::Browse);
            EXPECT_EQ(messages.beeps, readOnly ? 0 : 1);
            // These are row 1's values: fFlag true and fPick "2", shown as radio button 1, list
            // item 1 and text "2". The list's popup did not open either.
            EXPECT_EQ(flag->checkState(), Qt::Checked);
            EXPECT_EQ(radio->ItemIndex(), 1);
            EXPECT_EQ(list->ItemIndex(), 1);
            EXPECT_FALSE(list->view()->isVisible());
            EXPECT_EQ(combo->currentText(), "2");
            // The control is made editable again, so the next action tests only its own control.
            a.setReadOnly(false);
            other->setFocus();
        }
    }
}

// Typing into the editable combo box works like the data-aware edit.
TEST_F(DBChoiceTest, TypedTextIsWrittenOnLeavingOrMoving) {
    Build();
    QStringList calls;
    // The handler refuses "-1" and stores any other text with "0" appended. "7" becomes "70" in
    // the file, which shows that the handler did the writing.
    F("fPick").OnSetText = [&](db::Field& f, const QString& text) {
        calls << "set:" + text;
        if (text == "-1") {
            showError("negative");
            throw Abort();
        }
        f.SetAsString(text + "0");
    };
    combo->setFocus();
    // Selecting all first means the typed text replaces "2" instead of adding to it.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, "-1");
    // The first typed key has already put the table into Edit.
    EXPECT_EQ(choices->State(), DataSetState::Edit);
    EXPECT_TRUE(combo->Modified());
    EXPECT_TRUE(calls.isEmpty());  // nothing runs while typing
    other->setFocus();
    // The focus comes back to the box after the refusal. It is waited for rather than checked at
    // once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return combo->hasFocus(); }));
    EXPECT_EQ(combo->currentText(), "-1");  // kept as typed, to be mended
    EXPECT_EQ(messages.texts(), QStringList{"negative"});
    // The refusal left the field at row 1's "2".
    EXPECT_EQ(F("fPick").AsString(), "2");

    QTest::keyClick(combo, Qt::Key_Escape);  // takes back what was typed
    EXPECT_EQ(combo->currentText(), "2");
    EXPECT_FALSE(combo->Modified());

    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, "7");
    source.Next();  // the source has the box write before it moves
    EXPECT_EQ(calls, QStringList({"set:-1", "set:7"}));
    // The handler wrote "70" to row 1 before the move.
    EXPECT_EQ(Stored(1, "fPick"), QVariant("70"));
    // The box now shows row 2's "1".
    EXPECT_EQ(combo->currentText(), "1");

    // A key handler may consume a key before the box sees it.
    combo->OnKeyDown = [](int& key, Qt::KeyboardModifiers) {
        // Setting the key to 0 consumes it, so the box never gets the Esc.
        if (key == Qt::Key_Escape) key = 0;
    };
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, "5");
    QTest::keyClick(combo, Qt::Key_Escape);
    // The Esc was consumed, so "5" was not taken back.
    EXPECT_EQ(combo->currentText(), "5");
}

// A radio group without values stores its captions; the program can choose a
// button, which writes its value as a click would.
TEST_F(DBChoiceTest, RadioGroupCaptionsAndProgramChoice) {
    Build();
    // Button 1 now has no value of its own, so it stores its caption instead.
    radio->SetValues({"1"});  // the second button stores its caption
    EXPECT_EQ(radio->ButtonValue(0), "1");
    EXPECT_EQ(radio->ButtonValue(1), "品名優先");
    // The field's "2" was button 1's value and no longer is, so no button is checked.
    EXPECT_EQ(radio->ItemIndex(), -1);  // "2" is no button's value now
    EXPECT_EQ(radio->Button(0)->focusPolicy(), Qt::StrongFocus);
    // While no button is checked, only button 0 is a tab stop.
    EXPECT_EQ(radio->Button(1)->focusPolicy(), Qt::ClickFocus);

    // Choosing by index writes the field just as a click would, and puts the table into Edit. It
    // does not fire OnClick.
    radio->SetItemIndex(1);
    EXPECT_EQ(choices->State(), DataSetState::Edit);
    EXPECT_EQ(F("fPick").AsString(), "品名優先");
    EXPECT_EQ(radio->ItemIndex(), 1);
    // The chosen button becomes the group's tab stop.
    EXPECT_EQ(radio->Button(1)->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(userChanges, 0);  // not a user's click
    source.Post();
    EXPECT_EQ(Stored(1, "fPick"), QVariant("品名優先"));
}

}  // namespace
}  // namespace nm::test
