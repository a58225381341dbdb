// A DOS estimate file opened in the real NM101 by its typed name and saved
// under a new name: the saved estimate has the DOS file's title, honorific,
// construction items and totals, and its grid the columns the window showed.
// The estimate's totals agree with its lines (the program saves no other):
// the root calls item 1 for the sum of its two lines.
#include "app/data_module.h"
#include "estimatefile/nm8/nm8_reader.h"
#include "platform/db/table.h"
#include "program/program_run.h"
#include "program/x_session.h"
#include "samples/dos_sample.h"
#include "support/scratch.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace nm::test {
namespace {

// Collects what the test checks in a saved estimate; the numbers stay 0 and the strings empty when
// the file's header row is not found under the key.
struct SavedDosEstimate {
    QString title, honorific;
    double total = 0, cost = 0;
    int items = 0;
    QStringList gridColumns;
};

class DosEstimate : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Running()) << "Xvfb and xdotool are needed (scripts/install-deps.sh)";
        ASSERT_TRUE(run.Ready());
        // Runs before the program starts, so both the tax-rate setting and the DOS file are in
        // place when it opens them.
        run.WithData([this](TFrmDbm& dbm) {
            // The settings' tax rate is the file's: no question on opening.
            dbm.TblDrv.First();
            dbm.TblDrv.Edit();
            // Set to 5 to match the rate in the DOS file; a different rate would make the program
            // ask a question on opening, which no key here answers.
            dbm.TblDrv.FieldByName(QStringLiteral("fZRitsu")).SetAsInteger(5);
            dbm.TblDrv.Post();
            QFile f(dosFile());
            const QByteArray bytes = samples::nv4Bytes(estimate());
            // A short write fails the setup, so no test runs against a partial file.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        });
        ASSERT_TRUE(run.Start(x));
        mainWindow = x.WaitForWindow(QString::fromUtf8(kEstimateProgramWindow), 120000);
        ASSERT_FALSE(mainWindow.isEmpty()) << run.Log().toStdString();
        // Ctrl+O in the test is typed into this window, so it must have the focus first.
        ASSERT_TRUE(run.Activate(x, mainWindow));
    }
    QString dosFile() const { return run.File(QStringLiteral("small.nv4")); }

    // The root (item 0) holds one line of 3000/2300. Item 1 holds 1000+2000 = 3000 and 800+1500 =
    // 2300. The header's fKin and fGenka are set to the same 3000 and 2300 so that the totals
    // agree with the lines.
    static samples::Nv4Model estimate() {
        samples::Nv4Model m;
        m.header = samples::smallNv4Model().header;
        m.header["fKin"] = 3000.0;
        m.header["fGenka"] = 2300.0;
        // Item 0 gets fPNo 1 and item 1 gets fPNo 2. Every item's fOKouNo is 0.
        auto item = [](int kouNo) {
            return samples::Nv4Record{true, {{"marker", 121}, {"fKouNo", kouNo}, {"fOKouNo", 0}, {"fPNo", kouNo + 1}}};
        };
        // The quantities are 1, so each line's amount and cost equal its unit price and unit cost.
        auto line = [](int code, const char* name, double price, double cost) {
            return samples::Nv4Record{false,
                                      {{"fGyoKu", 0}, {"fHinCD", code}, {"fMei", QString::fromUtf8(name)}, {"fMSu", 1.0},
                                       {"fGSu", 1.0}, {"fMTan", price}, {"fMGen", cost}, {"fKin", price}, {"fGen", cost}}};
        };
        m.records = {item(0), line(1, "基礎工事", 3000, 2300), item(1), line(1001, "鉄筋", 1000, 800),
                     line(1002, "型枠", 2000, 1500)};
        return m;
    }

    // Loads the saved .nm8 file into the data module's tables under one key and reads that key
    // back out of them. It is meant to be called after the program has exited.
    SavedDosEstimate read(const QString& file) {
        SavedDosEstimate saved;
        run.WithData([&](TFrmDbm& dbm) {
            // Grid columns are read for keys of estimate windows.
            const QString key = QStringLiteral("FrmMis_99");
            db::Table header(dbm.DbIni, QStringLiteral("M10KENMEI.DB")), lines(dbm.DbIni, QStringLiteral("M9MEISAI.DB")),
                items(dbm.DbIni, QStringLiteral("M10KBN.DB")), log(dbm.DbIni, QStringLiteral("M10MisLog.db")),
                grid(dbm.DbIni, QStringLiteral("M7Grid.DB")), memo(dbm.DbIni, QStringLiteral("M9memo.db")),
                names(dbm.DbIni, QStringLiteral("M10RepName.DB"));
            for (db::Table* t : {&header, &lines, &items, &log, &grid, &memo, &names}) t->Open();
            nm8::LoadMisFile8(file, key, {header, lines, items, log, grid, memo, names});
            if (header.FindKey({key})) {
                saved.title = header.FieldByName("fHyodai").AsString();
                saved.honorific = header.FieldByName("fKeisyo").AsString();
                saved.total = header.FieldByName("fKin").AsFloat();
                saved.cost = header.FieldByName("fGenka").AsFloat();
            }
            // The items are counted only within the key's range. The sample should give 2, for
            // item 0 and item 1.
            items.SetRange({key}, {key});
            for (items.First(); !items.Eof(); items.Next()) ++saved.items;
            // Only grid rows whose second key part is 1 are read as the window's columns.
            grid.SetRange({key, 1}, {key, 1});
            for (grid.First(); !grid.Eof(); grid.Next()) saved.gridColumns << grid.FieldByName("fFldName").AsString();
        });
        return saved;
    }

    MessageRecorder messages;
    XSession x;
    QString mainWindow;
    // Declared after x, so it is destroyed before the X session.
    ProgramRun run;
};

TEST_F(DosEstimate, OpensByItsTypedNameAndIsSavedAsAnEstimateOfToday) {
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+o")).Arguments()));
    ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("開く|Open"), 30000).isEmpty());
    // Ctrl+A selects whatever the name field already holds, so the typed full path replaces it
    // rather than adding to it.
    ASSERT_TRUE(x.Xdo(KeyScript(20).Keys(QStringLiteral("ctrl+a")).Text(dosFile())
                          .Keys(QStringLiteral("Return")).Arguments()));
    // The guides open with the estimate window.
    ASSERT_FALSE(x.WaitForWindow(QStringLiteral("材料 ガイド"), 30000).isEmpty()) << run.Log().toStdString();
    // The guide windows have just opened; Ctrl+S must reach the main window, so it is activated
    // again.
    ASSERT_TRUE(run.Activate(x, mainWindow));

    // A DOS file is never written over: Save asks for a new name.
    const QString file = run.File(QStringLiteral("from_dos.nm8"));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+s")).Arguments()));
    ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("保存|Save"), 30000).isEmpty());
    ASSERT_TRUE(x.Xdo(KeyScript(20).Keys(QStringLiteral("ctrl+a")).Text(file)
                          .Keys(QStringLiteral("Return")).Arguments()));
    // Waits for the file on disk rather than for the dialog to close, so the read below sees a
    // finished file.
    ASSERT_TRUE(WaitForWrittenFile(file)) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, mainWindow));
    // The program has to exit with code 0 before the file is read, so nothing is still writing it.
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+q")).Arguments()));
    EXPECT_EQ(run.WaitForExit(120000), 0) << run.Log().toStdString();

    const SavedDosEstimate saved = read(file);
    EXPECT_EQ(saved.title, "御見積書");
    EXPECT_EQ(saved.honorific, "様");
    EXPECT_EQ(saved.items, 2);
    EXPECT_EQ(saved.total, 3000.0);
    EXPECT_EQ(saved.cost, 2300.0);
    EXPECT_FALSE(saved.gridColumns.isEmpty());
    // These columns must not be in the saved grid, matching the columns the window showed.
    for (const char* hidden : {"fZai", "fRoumu", "fHokyu", "fSouTan", "fSouKin"})
        EXPECT_FALSE(saved.gridColumns.contains(QLatin1String(hidden))) << hidden;
    EXPECT_EQ(QFileInfo(dosFile()).size(), 8 * samples::kNv4RecordSize);  // the DOS file untouched
}

}  // namespace
}  // namespace nm::test
