// Rows and estimate files written for tests through the data module: a row
// appended to a table by field names, and a small estimate (header, root
// item, items and lines) saved to a .nm8 file with its work rows removed
// again, as a file another session saved.
#pragma once

#include "app/calc/delete_estimate.h"
#include "app/data_module.h"
#include "estimatefile/nm8/nm8_writer.h"
#include "platform/db/database.h"
#include "platform/db/table.h"

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace nm::test {

using Values = std::vector<std::pair<QString, QVariant>>;

inline void AppendRow(db::Database& db, const QString& file, const Values& values) {
    db::Table t(db, file);
    t.Open();
    t.Append();
    for (const auto& [name, value] : values) t.FieldByName(name).SetValue(value);
    t.Post();
}

struct EstimateFileLine {
    int kouNo, gyoNo;
    QString hinCD, mei;
};

// Writes the estimate to `file`: header values over a plain header, the
// root item, `items` as (item, parent) and the lines with zero amounts.
// Report files go to `reportFolder` (ending in "/").
inline void WriteEstimateFile(TFrmDbm& dbm, const QString& file, const std::vector<EstimateFileLine>& lines,
                              const std::vector<std::pair<int, int>>& items, const Values& headerValues,
                              const QString& reportFolder) {
    const QString key = QStringLiteral("SRC");
    Values h = {{"fMisNo", key}, {"fKMei", QStringLiteral("本社ビル改修")}, {"fZRitsu", 10},
                {"fZSyori", "1"}, {"fZHasu", "1"}, {"fKinHa", 1}, {"fRekiKu", "0"}, {"fPHyo", "1"},
                {"fKin", 0}, {"fGenka", 0}};
    h.insert(h.end(), headerValues.begin(), headerValues.end());
    AppendRow(dbm.DbIni, QStringLiteral("M10KENMEI.DB"), h);
    AppendRow(dbm.DbIni, QStringLiteral("M10KBN.DB"), {{"fMisNo", key}, {"fKouNo", 0}, {"fOKouNo", 0}, {"fFLG", 1}});
    for (auto [kouNo, parent] : items)
        AppendRow(dbm.DbIni, QStringLiteral("M10KBN.DB"),
                  {{"fMisNo", key}, {"fKouNo", kouNo}, {"fOKouNo", parent}, {"fFLG", 1}});
    {
        db::Table mei(dbm.DbIni, QStringLiteral("M9MEISAI.DB"));
        mei.Open();
        db::Database::Transaction tr(dbm.DbIni);
        for (const EstimateFileLine& l : lines) {
            mei.Append();
            mei.FieldByName("fMisNo").SetAsString(key);
            mei.FieldByName("fKouNo").SetAsInteger(l.kouNo);
            mei.FieldByName("fGyoNo").SetAsInteger(l.gyoNo);
            mei.FieldByName("fHinCD").SetAsString(l.hinCD);
            mei.FieldByName("fMei").SetAsString(l.mei);
            mei.FieldByName("fGyoKu").SetAsInteger(0);
            for (const char* f : {"fMSu", "fGSu", "fMTan", "fMGen", "fKin"})
                mei.FieldByName(QLatin1String(f)).SetAsString(QStringLiteral("0"));
            mei.Post();
        }
        tr.Commit();
    }
    db::Table ken(dbm.DbIni, QStringLiteral("M10KENMEI.DB")), mei(dbm.DbIni, QStringLiteral("M9MEISAI.DB")),
        kbn(dbm.DbIni, QStringLiteral("M10KBN.DB")), grd(dbm.DbIni, QStringLiteral("M7Grid.DB")),
        mem(dbm.DbIni, QStringLiteral("M9memo.db")), rep(dbm.DbIni, QStringLiteral("M10RepName.DB"));
    for (db::Table* t : {&ken, &mei, &kbn, &grd, &mem, &rep}) t->Open();
    EXPECT_TRUE(ken.FindKey({key}));
    nm8::SaveContext ctx{grd, mem, rep};
    ctx.reportFolder = reportFolder;
    nm8::SaveMisFile8(file, nm8::kModeImport, ken, mei, kbn, ctx);
    for (db::Table* t : {&ken, &mei, &kbn, &grd, &mem, &rep}) t->Close();
    DeleteMitsumoriFile(dbm, key);
}

}  // namespace nm::test
