// The sample estimates and timing helpers the benchmarks share: a data
// module over the folders of a temporary directory with every table made,
// the masters the sample lines refer to, and estimates of 300 construction
// items in three levels (the root page calls 20 items, which call the other
// 279) with about the number of lines asked for. Each page has its call
// lines, ordinary lines (every seventh composite-priced, item kinds that
// split into material, labour and overheads), a formula line taking 5 % of
// the amounts above it, a subtotal and a tax line. The stored amounts and
// totals start wrong but filled in, as an estimate read from a file has
// them.
#pragma once

#include "app/data_module.h"
#include "app/schema/catalogue.h"
#include "platform/db/database.h"
#include "platform/db/table.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <ctime>
#include <functional>
#include <utility>
#include <vector>

namespace nm::bench {

inline constexpr int kItems = 300;   // construction items besides the root page
inline constexpr int kMiddle = 20;   // items called from the root page

using Values = std::vector<std::pair<const char*, QVariant>>;

// The breakdown of a line: the amount block without amount and cost.
inline constexpr const char* kBreakdown[] = {
    "fZai",   "fZGen",  "fRoumu", "fRGen",  "fKeihi", "fKGen",  "fEKei",  "fEGen",
    "fEKei1", "fEGen1", "fEKei2", "fEGen2", "fEKei3", "fEGen3", "fEKei4", "fEGen4",
};

// Wall-clock and thread CPU milliseconds of f. The CPU time is what the
// targets are judged on: a machine busy with other work stretches the wall
// clock, and the recalculation itself waits for no disk (the work tables
// are not synced).
struct Millis {
    double wall = 0;
    double cpu = 0;
};

inline Millis millis(const std::function<void()>& f) {
    timespec c0{}, c1{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
    QElapsedTimer t;
    t.start();
    f();
    const double wall = t.nsecsElapsed() / 1e6;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
    return {wall, (c1.tv_sec - c0.tv_sec) * 1e3 + (c1.tv_nsec - c0.tv_nsec) / 1e6};
}

inline void append(db::Table& t, const Values& values) {
    t.Append();
    for (const auto& [name, value] : values) t.FieldByName(name).SetValue(value);
    t.Post();
}

// The masters and settings the lines refer to: item kinds 100 (material),
// 200 (composite, formula A*C) and 9900 (expenses, split by code ranges),
// the formula row of code 5001, and the expense ranges of the settings.
inline void fillMasters(TFrmDbm& dbm) {
    db::Table kinds(dbm.DbTbl, "M7HINCD.DB"), fuk(dbm.DbTbl, "M9FUK.DB"), kis(dbm.DbTbl, "M9KIS.DB");
    kinds.Open();
    fuk.Open();
    kis.Open();
    append(kinds, {{"fCD", 100}});
    append(kinds, {{"fCD", 200}, {"fFTanCD", 1}});
    append(kinds, {{"fCD", 9900}});
    append(fuk, {{"fCD", 1}, {"fSiki1", "A*C"}, {"fSiki2", "B*C"}});
    append(kis, {{"fCD1", 9900}, {"fCD2", 5001}, {"fSyuTai", 2}, {"fSiki1", "K*0.05"}, {"fMaru1", 0},
                 {"fSiki2", "L*0.05"}, {"fMaru2", 0}, {"fKeiKu", 2}, {"fKeiKu2", 1}});
    db::Table& drv = dbm.TblDrv;
    if (!drv.Active()) drv.Open();
    drv.First();
    drv.Edit();
    drv.FieldByName("fBunS1").SetAsInteger(6000);
    drv.FieldByName("fBunE1").SetAsInteger(6499);
    drv.FieldByName("fBunS3").SetAsInteger(6500);
    drv.FieldByName("fBunE3").SetAsInteger(6999);
    drv.Post();
}

// An estimate of about `lines` lines under the key `key`.
inline int buildEstimate(TFrmDbm& dbm, const QString& key, int lines) {
    db::Database::Transaction transaction(dbm.DbIni);
    db::Table ken(dbm.DbIni, "M10KENMEI.DB"), kbn(dbm.DbIni, "M10KBN.DB"), mei(dbm.DbIni, "M9MEISAI.DB");
    ken.Open();
    kbn.Open();
    mei.Open();
    append(ken, {{"fMisNo", key}, {"fKinHa", 1}, {"fTaniPer", 1}, {"fZSyori", "1"}, {"fZRitsu", 10},
                 {"fZHasu", "1"}, {"fHasu", 1}, {"fTRitsu", 100}, {"fNyuKu", 0}, {"fKin", 1}});

    std::vector<int> parent(kItems + 1, 0);
    for (int k = kMiddle + 1; k <= kItems; ++k) parent[k] = 1 + (k - kMiddle - 1) % kMiddle;
    std::vector<std::vector<int>> children(kItems + 1);
    for (int k = 1; k <= kItems; ++k) children[parent[k]].push_back(k);
    for (int k = 0; k <= kItems; ++k)
        append(kbn, {{"fMisNo", key}, {"fKouNo", k}, {"fOKouNo", parent[k]}, {"fFLG", 1}, {"fTKin", 7}});

    const int pages = kItems + 1;
    const int fixedPerPage = 3;  // formula, subtotal and tax line
    const int plainPerPage = (lines - kItems - fixedPerPage * pages) / pages;
    int written = 0;
    for (int page = 0; page <= kItems; ++page) {
        int g = 0;
        for (int child : children[page]) {
            Values row = {{"fMisNo", key}, {"fKouNo", page}, {"fGyoNo", ++g},
                          {"fHinCD", QString::number(child)}, {"fGyoKu", 0}, {"fMSu", "2"},
                          {"fGSu", "3"}, {"fMTan", "123456"}, {"fMGen", "65432"}, {"fKin", "246912"},
                          {"fGen", 196296}, {"fSouTan", 135000}, {"fSouKin", 270000}, {"fTeiKin", 0},
                          {"fMKake1", 1}, {"fMasTan", 1}, {"fMasGen", 1}, {"fTanStr", "0"},
                          {"fMKake4", 1}, {"fMKake5", 1}, {"fBuKin", 1}, {"fBuGen", 1}};
            for (const char* name : kBreakdown) row.push_back({name, 1000});
            append(mei, row);
        }
        for (int i = 0; i < plainPerPage; ++i) {
            const int price = 100 + (page * 37 + i * 11) % 900;
            const bool composite = i % 7 == 3;
            const bool expense = i % 5 == 4;
            const int kind = composite ? 200 : expense ? 9900 : 100;
            const int code = expense ? 6000 + (i * 13) % 1000 : 1001 + i;
            Values row = {{"fMisNo", key}, {"fKouNo", page}, {"fGyoNo", ++g},
                          {"fHinCD", QString::number(code)}, {"fGyoKu", composite ? 1 : 0},
                          {"fHinsyu", kind}, {"fKake1", 1}, {"fMSu", "3"}, {"fGSu", "2.5"},
                          {"fKake", 0.25}, {"fMKake1", 0.5}, {"fMasTan", price}, {"fMasGen", price / 2},
                          {"fMTan", QString::number(price)}, {"fMGen", QString::number(price * 0.6)},
                          {"fTani", i % 11 == 0 ? "%" : "個"}, {"fTeiTan", price * 1.2},
                          {"fKin", QString::number(2 * price + 1)}, {"fSouTan", price + 3},
                          {"fSouKin", price * 3 + 7}, {"fTeiKin", price * 4}, {"fGen", price + 1},
                          {"fBuKin", 0.5}, {"fBuGen", 0.5}};
            for (const char* name : kBreakdown) row.push_back({name, price / 2});
            append(mei, row);
        }
        const int last = g;
        append(mei, {{"fMisNo", key}, {"fKouNo", page}, {"fGyoNo", ++g}, {"fHinCD", "5001"},
                     {"fGyoKu", 2}, {"fHinsyu", 9900}, {"fMSu", "1"}, {"fGSu", "1"}});
        append(mei, {{"fMisNo", key}, {"fKouNo", page}, {"fGyoNo", ++g}, {"fHinCD", "91001"},
                     {"fGyoKu", 5}, {"fMSu", "1"}, {"fGSu", QString::number(last)}});
        append(mei, {{"fMisNo", key}, {"fKouNo", page}, {"fGyoNo", ++g}, {"fHinCD", "91002"},
                     {"fGyoKu", 4}, {"fMSu", "1"}, {"fGSu", QString::number(last)}});
        written += g;
    }
    transaction.Commit();
    return written;
}

// Points the data module's three databases at folders of `dir` and makes
// their tables.
inline void prepareDataModule(TFrmDbm& dbm, const QTemporaryDir& dir) {
    const struct {
        const char* alias;
        const char* folder;
        schema::DatabaseKind kind;
        db::Database* database;
    } databases[] = {
        {"NMRAINI8", "ini", schema::DatabaseKind::WorkAndSettings, &dbm.DbIni},
        {"NMRATBL8", "tbl", schema::DatabaseKind::Masters, &dbm.DbTbl},
        {"NMRAHIN8", "hin", schema::DatabaseKind::ItemMaster, &dbm.DbHin},
    };
    for (const auto& d : databases) {
        const QString folder = dir.filePath(d.folder);
        QDir().mkpath(folder);
        dbm.SetDatabaseFolder(d.alias, folder);
        schema::CreateMissingTables(*d.database, d.kind);
    }
}

}  // namespace nm::bench
