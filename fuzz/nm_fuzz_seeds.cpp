// Writes the seed corpus of the .nm8 target through our own writer:
// estimates of rising richness (an empty one; lines with numbers, dates,
// long texts and a picture; items; grid columns; memo pages of several
// pieces; report names; save history) saved by SaveMisFile8 into the folder
// given as the argument.
#include "fuzz_support.h"

#include "estimatefile/work_tables_fixture.h"

#include <QDateTime>
#include <QDir>

#include <cstdio>

using namespace nm;

using test::WorkTables;

// Writes five seed files, written_0.nm8 to written_4.nm8, into the folder named by the only
// argument, making the folder first if needed; any other argument count prints the usage and exits
// with 2.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: nm_fuzz_seeds <folder>\n");
        return 2;
    }
    fuzz::startApplication();
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    WorkTables w;
    // References into the fixture's tables, so each add below writes rows that SaveMisFile8 then
    // reads from w.
    db::Table &ken = w.ken, &mei = w.mei, &kbn = w.kbn, &grd = w.grd, &mem = w.mem, &rep = w.rep, &mlog = w.mlog;
    const auto add = &WorkTables::add;

    // A fixed moment, so every run writes the same seeds byte for byte.
    const QDateTime when(QDate(2024, 3, 1), QTime(9, 30, 15));
    const QString japanese = QString::fromUtf8("見積書ｱｲｳ工事");
    // Each estimate adds to what the one before had.
    for (int level = 0; level < 5; ++level) {
        // Each level has its own key, FrmMis_0 to FrmMis_4, so its rows stay apart from those of
        // earlier levels still in the tables.
        const QString key = QStringLiteral("FrmMis_%1").arg(level);
        add(ken, key, {{"fMisNo2", QStringLiteral("E-%1").arg(level)}, {"fKMei", japanese},
                       {"fTei1", "customer"}, {"fCrDate", when}, {"fEdDate", when.addDays(3)},
                       {"fRoumu1", "1.5"}, {"fSouKin", 12345.5}, {"fPHyo", "1"}, {"fPPatS1", true}});
        add(kbn, key, {{"fKouNo", 0}, {"fOKouNo", 0}, {"fTKin", 1000.0}});
        if (level >= 1) {
            // Level n gets 3n lines that alternate between item 1 (odd g) and item 0 (even g), so
            // item 1 needs the section row added after the loop.
            for (int g = 1; g <= level * 3; ++g)
                add(mei, key, {{"fKouNo", g % 2}, {"fGyoNo", g}, {"fHinCD", QString::number(1000 + g)},
                               {"fGyoKu", g % 5}, {"fMei", japanese + QString::number(g)},
                               {"fMSu", QStringLiteral("%1.25").arg(g)}, {"fMTan", "1200"},
                               {"fKin", QString::number(1500 * g)}, {"fTani", "m2"},
                               {"fDate", when.addDays(g)}, {"fGen", 0.5 * g}});
            add(kbn, key, {{"fKouNo", 1}, {"fOKouNo", 0}, {"fTKin", 500.0}});
        }
        if (level >= 2) {
            mei.Locate("fMisNo;fKouNo;fGyoNo", {key, 1, 1});
            mei.Edit();
            mei.FieldByName("fURL").SetAsString("https://example.com/item/1");
            mei.FieldByName("fImage").SetAsBytes(QByteArray(1000, '\x5a') + "\xff\xd9");
            mei.Post();
            // Twenty grid columns: fPHyo is 1 for numbers 1 to 17 and 2 for 18 to 20, and every
            // third column is read-only.
            for (int no = 1; no <= 20; ++no)
                add(grd, key, {{"fPHyo", 1 + no / 18}, {"fNo", no}, {"fFldName", no % 2 ? "fMei" : "fKin"},
                               {"fWidth", 40 + no}, {"fRead", no % 3 == 0}});
        }
        if (level >= 3) {
            // A first memo page of 900 characters, next to a short second page.
            add(mem, key, {{"fPage", 0}, {"fMemo", QString(900, QChar(0x8A18))}});
            add(mem, key, {{"fPage", 1}, {"fMemo", "second page"}});
            add(rep, key, {{"fGyoNo", 1}, {"fName", "estimate"}});
            add(rep, key, {{"fGyoNo", 10}, {"fName", japanese}});
        }
        if (level >= 4)
            for (int n = 0; n < 3; ++n) add(mlog, key, {{"fSaveDate", when.addSecs(60 * n)}});

        // Puts the header cursor on this level's estimate before the save.
        ken.Locate("fMisNo", {key});
        nm8::SaveContext context = w.saveContext();
        nm8::WindowState window;
        // The tree is hidden on odd levels, and the detail pattern runs 0 to 4 with the level.
        window.treeHidden = level % 2 == 1;
        window.detailPattern = static_cast<quint16>(level);
        window.memoTab1 = QString::fromUtf8("メモ");
        window.memoTab2 = "notes";
        context.window = window;
        nm8::SaveMisFile8(QDir(out).filePath(QStringLiteral("written_%1.nm8").arg(level)), nm8::kModeWindow, ken,
                          mei, kbn, context);
    }
    return 0;
}
