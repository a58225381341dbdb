// The real NM101 under a virtual X server, driven by real keys: a new
// estimate of three lines written as "Ｂ5横備考つき（表紙別）" through the Excel
// export dialog, the workbook read back with the independent reader; the
// dialog opened again stands on that layout, so OK alone writes it again.
#include "app/data_module.h"
#include "program/program_run.h"
#include "program/x_session.h"
#include "support/estimate_files.h"
#include "support/scratch.h"
#include "support/workbook_reader.h"

#include <QFileInfo>
#include <QJsonArray>
#include <gtest/gtest.h>

namespace nm::test {
namespace {

const char* const kLayoutRunMaterialGuide = "材料 ガイド";
const char* const kLayoutRunDialog = "エクセルファイル出力";
// A point inside the detail grid's empty area.
const char* const kLayoutRunGridX = "600";
const char* const kLayoutRunGridY = "250";

void fillLayoutRunMasters(TFrmDbm& dbm) {
    AppendRow(dbm.DbHin, QStringLiteral("M9HIMST.DB"), {{"fCD", 1}, {"fHinsyu", 0}, {"fMei", QStringLiteral("資材")}});
    for (int code : {1001, 1002})
        AppendRow(dbm.DbHin, QStringLiteral("M9HINMEI.DB"),
                  {{"fCD", code}, {"fMei", QStringLiteral("品%1").arg(code)}, {"fTani", QStringLiteral("m")},
                   {"fTanka", 500}, {"fGenka", 400}});
}

class ExcelLayoutRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Running()) << "Xvfb and xdotool are needed (scripts/install-deps.sh)";
        ASSERT_TRUE(run.Ready());
        run.WithData(fillLayoutRunMasters);
        ASSERT_TRUE(run.Start(x));
        mainWindow = x.WaitForWindow(QString::fromUtf8(kEstimateProgramWindow), 120000);
        ASSERT_FALSE(mainWindow.isEmpty()) << run.Log().toStdString();
        ASSERT_TRUE(run.Activate(x, mainWindow));
    }

    // Opens the dialog from the estimate window's file menu, runs `keys`
    // in it, and gives the save dialog `file`; true when the file came.
    bool exportWith(const QString& keys, const QString& file) {
        if (!run.Activate(x, mainWindow)) return false;
        // The detail grid keeps Alt for itself: the menu is opened by a click
        // on "ファイル(F)" of the menu bar, the item by its key.
        if (!x.Xdo({QStringLiteral("mousemove"), QStringLiteral("40"), QStringLiteral("8"), QStringLiteral("click"),
                    QStringLiteral("1")}))
            return false;
        if (!run.WaitForMenu() || !x.Xdo(KeyScript(80).Keys(QStringLiteral("f")).Arguments())) return false;
        if (run.FocusedWindow(x, QString::fromUtf8(kLayoutRunDialog), 30000).isEmpty()) return false;
        KeyScript script(80);
        if (!keys.isEmpty()) script.Keys(keys);
        if (!x.Xdo(script.Keys(QStringLiteral("Return")).Arguments())) return false;
        if (run.FocusedWindow(x, QStringLiteral("保存|Save|ｴｸｾﾙ"), 30000).isEmpty()) return false;
        if (!x.Xdo(KeyScript(20).Keys(QStringLiteral("ctrl+a")).Text(file).Keys(QStringLiteral("Return"))
                       .Arguments()))
            return false;
        return WaitForWrittenFile(file);
    }

    MessageRecorder messages;
    XSession x;
    QString mainWindow;
    ProgramRun run;
};

TEST_F(ExcelLayoutRun, SeparateCoverChosenWrittenAndKeptForTheNextExport) {
    // A new estimate of three lines.
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+n")).Arguments()));
    ASSERT_FALSE(x.WaitForWindow(QString::fromUtf8(kLayoutRunMaterialGuide), 30000).isEmpty());
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("F11")).Arguments()));
    ASSERT_TRUE(run.WaitForShown(QStringLiteral("DBGrd1"))) << run.Log().toStdString();
    ASSERT_TRUE(x.Xdo({QStringLiteral("mousemove"), QLatin1String(kLayoutRunGridX), QLatin1String(kLayoutRunGridY),
                       QStringLiteral("click"), QStringLiteral("1")}));
    KeyScript lines(60);
    lines.Pause(0.3).Keys(QStringLiteral("Return")).Pause(0.3);
    for (int n = 1; n <= 3; ++n) {
        lines.Text(QStringLiteral("1001")).Keys(QStringLiteral("Return")).Text(QStringLiteral("配管_%1").arg(n));
        lines.Keys(QStringLiteral("Return")).Text(QString::number(n)).Keys(QStringLiteral("Return Return Return"));
        lines.Text(QStringLiteral("1000")).Keys(QStringLiteral("Return Down"));
    }
    lines.Keys(QStringLiteral("Escape")).Pause(0.3);
    ASSERT_TRUE(x.Xdo(lines.Arguments(), 120000));

    // "種類" from its first-use layout (item 0) six items down to item 6.
    const QString first = run.File(QStringLiteral("separate.xlsx"));
    ASSERT_TRUE(exportWith(QStringLiteral("Down Down Down Down Down Down"), first)) << run.Log().toStdString();
    const QJsonObject read = ReadWorkbook(first);
    ASSERT_FALSE(read.contains("error")) << read["error"].toString().toStdString();
    const QJsonObject sheet = read["sheets"].toArray()[0].toObject();
    EXPECT_EQ(sheet["page"].toObject()["paper"].toInt(), 13);
    EXPECT_EQ(sheet["page"].toObject()["orientation"].toString(), "landscape");
    EXPECT_EQ(sheet["breaks"].toArray(), (QJsonArray{29, 55}));
    const QJsonObject cells = sheet["cells"].toObject();
    EXPECT_EQ(cells["K29"].toObject()["value"].toString(), "P. 1");
    EXPECT_EQ(cells["E1"].toObject()["font"].toArray()[1].toDouble(), 26);
    EXPECT_EQ(cells["E9"].toObject()["value"].toString(), QStringLiteral("消 費 税"));
    for (int n = 1; n <= 3; ++n) {
        const QString row = QString::number(32 + n);
        EXPECT_EQ(cells["B" + row].toObject()["value"].toString(), QStringLiteral("配管 %1").arg(n)) << n;
        EXPECT_EQ(cells["G" + row].toObject()["value"].toDouble(), n) << n;
        EXPECT_EQ(cells["J" + row].toObject()["value"].toDouble(), 1000 * n) << n;
    }
    EXPECT_EQ(cells["J53"].toObject()["value"].toDouble(), 6000);

    // Opened again, the dialog stands on the separate cover: OK alone
    // writes it once more.
    const QString second = run.File(QStringLiteral("again.xlsx"));
    ASSERT_TRUE(exportWith(QString(), second)) << run.Log().toStdString();
    const QJsonObject again = ReadWorkbook(second)["sheets"].toArray()[0].toObject();
    EXPECT_EQ(again["breaks"].toArray(), (QJsonArray{29, 55}));
    EXPECT_EQ(again["page"].toObject()["orientation"].toString(), "landscape");
}

}  // namespace
}  // namespace nm::test
