// The estimate of an import opened by the main window: under the name of the
// file the user chose, recalculated, its total before and after compared in
// the import form's log.
#include "app/galdan/galdan_conversion.h"
#include "editor/editor_fixture.h"
#include "editor/lines/recalc_window_commands.h"
#include "legacy/read_galdan_form.h"
#include "shell/wiring/legacy_wiring.h"

#include <QPlainTextEdit>

namespace nm {
namespace {

class GaldanImportCommand : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        registerRecalcWindowCommands();
    }
};

TEST_F(GaldanImportCommand, TheEstimateOpensUnderTheChosenFileWithItsTotalsCompared) {
    const struct {
        int total;  // the header's total as the file gives it; the lines sum to 0
        bool ok;
        QStringList log;
    } cases[] = {
        {0, true, {}},
        {500, false, TotalDifferenceLines(500, 0)},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        const QString file = writeEstimate(QString("取引先%1.nm8").arg(++n), {{0, 1, "1001", "配管"}}, {},
                                           {{"fKin", c.total}});
        TFrReadGaldan form(*dbm, {});
        form.FileName = "/data/取引先.gd2";
        bool ok = true;
        OpenGaldanFile(form, file, ok);
        ASSERT_FALSE(estimateWindows().empty());
        TFrmMis* w = estimateWindows().back();
        EXPECT_EQ(w->windowTitle(), QString("取引先%1").arg(n));
        EXPECT_EQ(w->TblKen.FieldByName("fPass").AsString(), "/data/取引先.gd2");
        EXPECT_EQ(w->TblKen.FieldByName("fKin").AsFloat(), 0.0);
        EXPECT_EQ(ok, c.ok);
        const QString log = form.MeLog1->toPlainText();
        EXPECT_EQ(log.isEmpty() ? QStringList() : log.split('\n'), c.log);
    }
}

}  // namespace
}  // namespace nm
