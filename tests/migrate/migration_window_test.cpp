// The migration tool's window: its captions and settings, the two folder
// browses (each fills only its own field, starting at its folder; Cancel
// keeps both) and "閉じる", which closes the tool's tables.
#include "app/schema/catalogue.h"
#include "migrate/conv_window.h"
#include "support/scratch.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace nm {
namespace {

using migrate::TFrConv3;

// Each test builds its own TFrConv3 from `start`. TearDown resets the folder chooser so the stub
// that one test installs, which refers to that test's local variables, is not left in place for
// later tests.
struct ToolWindow : ::testing::Test {
    void TearDown() override { migrate::SetFolderChooserForTesting({}); }
    // Stays at its defaults except in the close test, which gives it tables before the window is
    // built.
    migrate::ToolStart start;
};

TEST_F(ToolWindow, CaptionsAndSettings) {
    TFrConv3 w(start);
    EXPECT_EQ(w.objectName(), "FrConv3");
    EXPECT_EQ(w.windowTitle(), "見積書一括変換V8");
    EXPECT_EQ(w.size(), QSize(672, 400));
    const std::vector<std::pair<const char*, QString>> captions = {
        {"Label1", "前バージョンの見積書を新バージョンの見積書に変換します。"},
        {"GroupBox1", "フォルダの指定"},
        {"Label8", "変換元フォルダ"},
        {"Label9", "変換先フォルダ"},
        {"SpBtn1", "参照..."},
        {"SpBtn2", "参照..."},
        {"CbDate1", "ファイルの作成日、更新日を変更しない。"},
        {"BtOk", "変換"},
        {"BtCancel", "閉じる"},
    };
    // Widgets are found by object name. The caption comes from the label text, button text or
    // group title depending on the widget's type; any other type leaves the text empty, so the
    // comparison fails.
    for (const auto& [name, caption] : captions) {
        QWidget* widget = w.findChild<QWidget*>(name);
        ASSERT_TRUE(widget) << name;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(widget)) text = group->title();
        EXPECT_EQ(text, caption) << name;
    }
    EXPECT_TRUE(w.EdData0->text().isEmpty());
    EXPECT_TRUE(w.EdData1->text().isEmpty());
    EXPECT_TRUE(w.CbDate1->isChecked());
    // ASSERT so that item(0) below is read only when the list has exactly one entry.
    ASSERT_EQ(w.ListBox1->count(), 1);
    EXPECT_EQ(w.ListBox1->item(0)->text(), "表示領域");
    EXPECT_EQ(w.ListBox1->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(w.BtOk->isDefault());
    EXPECT_FALSE(w.BtCancel->isDefault());
}

// Each button asks with its caption from its own field's folder and fills
// only that field; Cancel leaves both fields as they were.
TEST_F(ToolWindow, FolderBrowseFillsItsOwnField) {
    TFrConv3 w(start);
    w.EdData0->setText("/src");
    w.EdData1->setText("/dst");
    struct Asked {
        QString caption, start;
    };
    std::vector<Asked> asked;
    QString answer;
    // Stands in for the folder dialog: it records the caption and starting folder of each call and
    // returns `answer`, which each case sets before its click. An empty answer stands for Cancel.
    migrate::SetFolderChooserForTesting([&](QWidget*, const QString& caption, const QString& from) {
        asked.push_back({caption, from});
        return answer;
    });
    struct Case {
        QToolButton* button;
        QString answer;
        QString caption, start;
        QString src, dst;
    };
    // The cases run in order and build on each other. The second starts from /dst and must keep
    // the /new-src the first wrote. The last two answer empty, so their start folders and expected
    // fields are the values the first two wrote.
    const std::vector<Case> cases = {
        {w.SpBtn1, "/new-src", "変換元フォルダを選択してください。", "/src", "/new-src", "/dst"},
        {w.SpBtn2, "/new-dst", "変換先フォルダを選択してください。", "/dst", "/new-src", "/new-dst"},
        {w.SpBtn1, "", "変換元フォルダを選択してください。", "/new-src", "/new-src", "/new-dst"},
        {w.SpBtn2, "", "変換先フォルダを選択してください。", "/new-dst", "/new-src", "/new-dst"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString() + " -> " + c.answer.toStdString());
        answer = c.answer;
        // Cleared for each case so the size check proves one click asks exactly once.
        asked.clear();
        QTest::mouseClick(c.button, Qt::LeftButton);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].caption, c.caption);
        EXPECT_EQ(asked[0].start, c.start);
        EXPECT_EQ(w.EdData0->text(), c.src);
        EXPECT_EQ(w.EdData1->text(), c.dst);
    }
}

// "閉じる" closes the window and the tool's tables with it.
TEST_F(ToolWindow, CloseButtonClosesWindowAndTables) {
    test::ScratchDir dir;
    start.tables = std::make_unique<migrate::ConvTables>(dir.path());
    // The tables are created in the scratch folder before any is opened, so the close button has
    // open tables to close.
    schema::CreateMissingTables(start.tables->DB1, schema::DatabaseKind::WorkAndSettings);
    start.tables->TblDrv.Open();
    start.tables->openWorkTables();
    TFrConv3 w(start);
    w.show();
    QTest::mouseClick(w.BtCancel, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_FALSE(start.tables->TblDrv.Active());
    EXPECT_FALSE(start.tables->TblKen.Active());
}

}  // namespace
}  // namespace nm
