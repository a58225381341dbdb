// The sample estimates and timing helpers the benchmarks share: a data
// module over the folders of a temporary directory with every table made,
// the masters the sample lines refer to, the writing of an estimate page by
// page, and two shapes of estimate of 300 construction items.
//
// buildEstimate: three levels (the root page calls 20 items, which call the
// other 279) with about the number of lines asked for. Each page has its
// call lines, ordinary lines (every seventh composite-priced, item kinds
// that split into material, labour and overheads), a formula line taking
// 5 % of the amounts above it, a subtotal and a tax line. The stored
// amounts and totals start wrong but filled in, as an estimate read from a
// file has them.
//
// buildDeepEstimate: five levels (3 items on the first, four children each
// below, every item called with quantity 2 or 3), the ordinary lines the
// benchmark gives, then a subtotal over them and a tax line over all above.
#pragma once

#include "app/data_module.h"
#include "app/schema/catalogue.h"
#include "platform/app_paths.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/settings/registry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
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

// The best wall-clock and the best CPU milliseconds of the runs added.
struct BestMillis {
    Millis ms{1e300, 1e300};
    void add(const Millis& m) {
        ms.wall = std::min(ms.wall, m.wall);
        ms.cpu = std::min(ms.cpu, m.cpu);
    }
};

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

// The items each page calls, in item order: entry 0 is the root page.
inline std::vector<std::vector<int>> childrenOf(const std::vector<int>& parent) {
    std::vector<std::vector<int>> children(parent.size());
    for (size_t k = 1; k < parent.size(); ++k) children[size_t(parent[k])].push_back(int(k));
    return children;
}

// The item rows of estimate `key`: the root page 0 (unless the estimate has
// it already) and items 1.. under parent[k], each row with `extra` too.
inline void appendItems(db::Table& kbn, const QString& key, const std::vector<int>& parent,
                        const Values& extra = {}) {
    for (size_t k = kbn.FindKey({key, 0}) ? 1 : 0; k < parent.size(); ++k) {
        Values row = {{"fMisNo", key}, {"fKouNo", int(k)}, {"fOKouNo", parent[k]}, {"fFLG", 1}};
        row.insert(row.end(), extra.begin(), extra.end());
        append(kbn, row);
    }
}

// What the pages of a sample estimate hold, besides the key, the page and
// the line number that every line starts with.
struct PageFill {
    std::function<Values(int child)> call;                 // the line calling item `child`
    std::function<int(int page)> plainCount;               // ordinary lines of the page
    std::function<Values(int page, int i)> plain;          // the i-th of them
    std::function<std::vector<Values>(int last)> closing;  // then these; `last` is the last line so far
};

// The subtotal line over lines 1..last and the tax line over 1..taxOver.
inline std::vector<Values> subtotalAndTax(int last, int taxOver) {
    return {{{"fHinCD", "91001"}, {"fGyoKu", 5}, {"fMSu", "1"}, {"fGSu", QString::number(last)}},
            {{"fHinCD", "91002"}, {"fGyoKu", 4}, {"fMSu", "1"}, {"fGSu", QString::number(taxOver)}}};
}

// Estimate `key` in one transaction: the header row (`header` besides the
// key), the items under `parent` (each row with `itemExtra`) and the lines
// of `fill`, page by page from the root page. Answers the number of lines.
inline int appendEstimate(TFrmDbm& dbm, const QString& key, const Values& header, const std::vector<int>& parent,
                          const Values& itemExtra, const PageFill& fill) {
    db::Database::Transaction transaction(dbm.DbIni);
    db::Table ken(dbm.DbIni, "M10KENMEI.DB"), kbn(dbm.DbIni, "M10KBN.DB"), mei(dbm.DbIni, "M9MEISAI.DB");
    ken.Open();
    kbn.Open();
    mei.Open();
    Values head = {{"fMisNo", key}};
    head.insert(head.end(), header.begin(), header.end());
    append(ken, head);
    appendItems(kbn, key, parent, itemExtra);

    const std::vector<std::vector<int>> children = childrenOf(parent);
    int written = 0;
    for (int page = 0; page < int(parent.size()); ++page) {
        int g = 0;
        const auto line = [&](const Values& values) {
            Values row = {{"fMisNo", key}, {"fKouNo", page}, {"fGyoNo", ++g}};
            row.insert(row.end(), values.begin(), values.end());
            append(mei, row);
        };
        for (int child : children[size_t(page)]) line(fill.call(child));
        for (int i = 0, n = fill.plainCount(page); i < n; ++i) line(fill.plain(page, i));
        for (const Values& values : fill.closing(g)) line(values);
        written += g;
    }
    transaction.Commit();
    return written;
}

// An estimate of about `lines` lines under the key `key`.
inline int buildEstimate(TFrmDbm& dbm, const QString& key, int lines) {
    std::vector<int> parent(kItems + 1, 0);
    for (int k = kMiddle + 1; k <= kItems; ++k) parent[k] = 1 + (k - kMiddle - 1) % kMiddle;

    const int pages = kItems + 1;
    const int fixedPerPage = 3;  // formula, subtotal and tax line
    const int plainPerPage = (lines - kItems - fixedPerPage * pages) / pages;
    PageFill fill;
    fill.call = [](int child) {
        Values row = {{"fHinCD", QString::number(child)}, {"fGyoKu", 0}, {"fMSu", "2"},
                      {"fGSu", "3"}, {"fMTan", "123456"}, {"fMGen", "65432"}, {"fKin", "246912"},
                      {"fGen", 196296}, {"fSouTan", 135000}, {"fSouKin", 270000}, {"fTeiKin", 0},
                      {"fMKake1", 1}, {"fMasTan", 1}, {"fMasGen", 1}, {"fTanStr", "0"},
                      {"fMKake4", 1}, {"fMKake5", 1}, {"fBuKin", 1}, {"fBuGen", 1}};
        for (const char* name : kBreakdown) row.push_back({name, 1000});
        return row;
    };
    fill.plainCount = [plainPerPage](int) { return plainPerPage; };
    fill.plain = [](int page, int i) {
        const int price = 100 + (page * 37 + i * 11) % 900;
        const bool composite = i % 7 == 3;
        const bool expense = i % 5 == 4;
        const int kind = composite ? 200 : expense ? 9900 : 100;
        const int code = expense ? 6000 + (i * 13) % 1000 : 1001 + i;
        Values row = {{"fHinCD", QString::number(code)}, {"fGyoKu", composite ? 1 : 0},
                      {"fHinsyu", kind}, {"fKake1", 1}, {"fMSu", "3"}, {"fGSu", "2.5"},
                      {"fKake", 0.25}, {"fMKake1", 0.5}, {"fMasTan", price}, {"fMasGen", price / 2},
                      {"fMTan", QString::number(price)}, {"fMGen", QString::number(price * 0.6)},
                      {"fTani", i % 11 == 0 ? "%" : "個"}, {"fTeiTan", price * 1.2},
                      {"fKin", QString::number(2 * price + 1)}, {"fSouTan", price + 3},
                      {"fSouKin", price * 3 + 7}, {"fTeiKin", price * 4}, {"fGen", price + 1},
                      {"fBuKin", 0.5}, {"fBuGen", 0.5}};
        for (const char* name : kBreakdown) row.push_back({name, price / 2});
        return row;
    };
    fill.closing = [](int last) {
        std::vector<Values> rows = {
            {{"fHinCD", "5001"}, {"fGyoKu", 2}, {"fHinsyu", 9900}, {"fMSu", "1"}, {"fGSu", "1"}}};
        for (Values& row : subtotalAndTax(last, last)) rows.push_back(std::move(row));
        return rows;
    };
    return appendEstimate(dbm, key,
                          {{"fKinHa", 1}, {"fTaniPer", 1}, {"fZSyori", "1"}, {"fZRitsu", 10}, {"fZHasu", "1"},
                           {"fHasu", 1}, {"fTRitsu", 100}, {"fNyuKu", 0}, {"fKin", 1}},
                          parent, {{"fTKin", 7}}, fill);
}

inline constexpr int kDeepLevels = 5;

// Parents of items 1..kItems five levels deep: 3 items on the first level,
// four children each below, the last level cut so that there are kItems.
inline std::vector<int> deepParents() {
    std::vector<std::vector<int>> byLevel(kDeepLevels);
    std::vector<int> parent(kItems + 1, 0);
    int next = 1;
    for (int l = 0; l < kDeepLevels && next <= kItems; ++l) {
        const int want = l == 0 ? 3 : static_cast<int>(byLevel[l - 1].size()) * 4;
        for (int i = 0; i < want && next <= kItems; ++i) {
            if (l > 0) parent[next] = byLevel[l - 1][i / 4];
            byLevel[l].push_back(next++);
        }
    }
    return parent;
}

// The five-level estimate `key` of `lines` lines: the header row (`header`
// besides the key); on each page the call lines (quantity 2, `callGSu`),
// the ordinary lines `plain` gives, spread evenly over the pages with the
// rest on the root page, a subtotal over them and a tax line over all
// above. Prints the size of the estimate.
inline void buildDeepEstimate(TFrmDbm& dbm, const QString& key, int lines, const Values& header,
                             const QString& callGSu, const std::function<Values(int page, int i)>& plain) {
    const int pages = kItems + 1;
    const int plainTotal = lines - kItems - 2 * pages;
    const int plainPerPage = plainTotal / pages;
    PageFill fill;
    fill.call = [callGSu](int child) {
        return Values{{"fHinCD", QString::number(child)}, {"fGyoKu", 0}, {"fMSu", "2"}, {"fGSu", callGSu}};
    };
    fill.plainCount = [=](int page) { return plainPerPage + (page == 0 ? plainTotal - plainPerPage * pages : 0); };
    fill.plain = plain;
    fill.closing = [](int last) { return subtotalAndTax(last, last + 1); };
    const int written = appendEstimate(dbm, key, header, deepParents(), {}, fill);
    std::printf("estimate: %d lines, %d items, %d levels\n", written, kItems, kDeepLevels);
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

// What a benchmark of the core runs on: a data module over the folders of a
// temporary directory, every table made. Built after the application object.
struct DataBench {
    DataBench() { prepareDataModule(dbm, dir); }
    DataBench(const DataBench&) = delete;
    DataBench& operator=(const DataBench&) = delete;

    QTemporaryDir dir;
    TFrmDbm dbm;
};

// What a benchmark of windows runs on: besides the data module (registered
// as FrmDbm, its settings table open), the registry and the program folder
// in the temporary directory. The destructor undoes the registrations.
struct ProgramBench : DataBench {
    ProgramBench() {
        Registry::SetStorePathForTesting(dir.filePath("registry.conf"));
        SetProgramDirForTesting(dir.path());
        dbm.TblDrv.Open();
        FrmDbm = &dbm;
    }
    ~ProgramBench() {
        FrmDbm = nullptr;
        Registry::SetStorePathForTesting({});
        SetProgramDirForTesting({});
    }
};

}  // namespace nm::bench
