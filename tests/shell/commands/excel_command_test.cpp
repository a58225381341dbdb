// "エクセルファイル出力(&F)..." of the estimate window: enabled once its
// handler is registered, it opens the Excel export dialog over the window's
// estimate.
#include "editor/editor_fixture.h"
#include "editor/files/open_estimate.h"
#include "excel/excel_export_dialog.h"
#include "shell/wiring/excel_wiring.h"

#include <QAction>
#include <QTimer>

namespace nm {
namespace {

class ExcelCommand : public test::EditorFixture {};

TEST_F(ExcelCommand, OpensTheDialogOverTheWindowsEstimate) {
    const QString file = writeEstimate("sample.nm8", {{0, 1, "1001", "配管"}}, {}, {});
    registerExcelCommands();
    TFrmMis* w = OpenMisFile(file, kOpenNormal);
    ASSERT_TRUE(w);
    QAction* item = w->menuItem("N16");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), "エクセルファイル出力(&F)...");
    // The item is enabled here because registerExcelCommands ran before the window opened.
    EXPECT_TRUE(item->isEnabled());

    // The source carries the window's estimate number and caption, and the settings file
    // M7expexl.dat in the scratch ini folder.
    const ExcelExportSource source = excelSourceOf(*w);
    EXPECT_EQ(source.misNo, w->Name());
    EXPECT_EQ(source.caption, w->windowTitle());
    EXPECT_EQ(source.settingsPath, scratch.file("ini") + "/M7expexl.dat");

    bool shown = false;
    // runHandler blocks in the dialog's modal loop, and this zero timer fires inside it, checks
    // the title and rejects the dialog.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TFrExpExl*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        shown = true;
        EXPECT_EQ(d->windowTitle(), "エクセルファイル出力");
        d->reject();
    });
    w->runHandler("N16Click", "N16");
    EXPECT_TRUE(shown);
    // A dialog closed with reject writes no settings file.
    EXPECT_FALSE(QFile::exists(source.settingsPath));
}

}  // namespace
}  // namespace nm
