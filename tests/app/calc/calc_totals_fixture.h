// A data module over a scratch work folder (the work tables made by
// CreateData0, the item-master tables for the set items) for the tests of
// the totals engine: writers of header, item and line rows, readers of
// single values, and a dump of the estimate tables that shows which rows a
// routine rewrote.
#pragma once

#include "app/schema/catalogue.h"
#include "app/schema/work_tables.h"
#include "app/estimate_tables_fixture.h"

#include <set>

namespace nm::test::totals {

inline const QString kEst = QStringLiteral("FrmMis");

class TotalsFixture : public EstimateTablesFixture {
protected:
    void SetUp() override {
        EstimateTablesFixture::SetUp();
        useFolder("NMRAINI8", "ini");
        useFolder("NMRAHIN8", "hin");
        schema::CreateData0(dbm->DbIni);
        schema::CreateMissingTables(dbm->DbHin, schema::DatabaseKind::ItemMaster);
        ctx.kinHa = 1;
        ctx.zHasu = 1;
        ctx.zRitsu = 10;
        ctx.gSyori = 1;
    }

    void addHeader(const Values& values = {}, const QString& misNo = kEst) {
        Values row = {{"fMisNo", misNo}, {"fKinHa", 1}, {"fNyuKu", 0}, {"fZRitsu", 10},
                      {"fZHasu", "1"}};
        row.insert(row.end(), values.begin(), values.end());
        append(dbm->DbIni, "M10KENMEI.DB", row);
    }

    void addItem(int kouNo, int parent, const Values& values = {}, const QString& misNo = kEst) {
        Values row = {{"fMisNo", misNo}, {"fKouNo", kouNo}, {"fOKouNo", parent}, {"fFLG", 1}};
        row.insert(row.end(), values.begin(), values.end());
        append(dbm->DbIni, "M10KBN.DB", row);
    }

    void addLine(int kouNo, int gyoNo, const Values& values, const QString& misNo = kEst) {
        Values row = {{"fMisNo", misNo}, {"fKouNo", kouNo}, {"fGyoNo", gyoNo}, {"fGyoKu", 0}};
        row.insert(row.end(), values.begin(), values.end());
        append(dbm->DbIni, "M9MEISAI.DB", row);
    }

    // An ordinary line with amount and cost.
    void addPlain(int kouNo, int gyoNo, double kin, double gen, const Values& more = {}) {
        Values v = {{"fHinCD", "1001"}, {"fKin", QString::number(kin)}, {"fGen", gen}};
        v.insert(v.end(), more.begin(), more.end());
        addLine(kouNo, gyoNo, v);
    }

    // A line of item kouNo calling item `called` with the given quantities.
    void addCall(int kouNo, int gyoNo, int called, const QString& mSu, const QString& gSu,
                 const Values& more = {}) {
        Values v = {{"fHinCD", QString::number(called)}, {"fMSu", mSu}, {"fGSu", gSu}};
        v.insert(v.end(), more.begin(), more.end());
        addLine(kouNo, gyoNo, v);
    }

    // A subtotal (kind 5) or tax line (kind 4) over lines first..last.
    void addSumLine(int kouNo, int gyoNo, int kind, int first, int last, const Values& more = {}) {
        Values v = {{"fHinCD", kind == 4 ? "91002" : "91001"}, {"fGyoKu", kind},
                    {"fMSu", QString::number(first)}, {"fGSu", QString::number(last)}};
        v.insert(v.end(), more.begin(), more.end());
        addLine(kouNo, gyoNo, v);
    }

    void setLine(int kouNo, int gyoNo, const Values& values, const QString& misNo = kEst) {
        setRow("M9MEISAI.DB", {misNo, kouNo, gyoNo}, values);
    }

    QVariant value(const QString& file, const QVariantList& key, const QString& field) {
        return rowValue(file, key, field);
    }
    double num(const QString& file, const QVariantList& key, const QString& field) {
        const QVariant v = value(file, key, field);
        return v.toString().toDouble();
    }
    double lineNum(int kouNo, int gyoNo, const QString& field) {
        return num("M9MEISAI.DB", {kEst, kouNo, gyoNo}, field);
    }
    double itemNum(int kouNo, const QString& field) {
        return num("M10KBN.DB", {kEst, kouNo}, field);
    }
    double headerNum(const QString& field) { return num("M10KENMEI.DB", {kEst}, field); }

    int rowCount(const QString& file, const QString& misNo) {
        db::Table t(dbm->DbIni, file);
        t.Open();
        t.SetRange({misNo}, {misNo});
        return t.RecordCount();
    }

    // Keys of the rows that differ between two dumps (also rows that came or
    // went).
    static std::set<QString> changedRows(const Dump& before, const Dump& after) {
        std::set<QString> changed;
        for (const auto& [k, v] : before) {
            auto it = after.find(k);
            if (it == after.end() || it->second != v) changed.insert(k);
        }
        for (const auto& [k, v] : after)
            if (!before.count(k)) changed.insert(k);
        return changed;
    }
};

// Row keys as changedRows gives them.
inline QString headerKey(const QString& misNo = kEst) { return "M10KENMEI.DB/" + misNo; }
inline QString itemKey(int kouNo) { return QStringLiteral("M10KBN.DB/%1/%2").arg(kEst).arg(kouNo); }
inline QString lineKey(int kouNo, int gyoNo) {
    return QStringLiteral("M9MEISAI.DB/%1/%2/%3").arg(kEst).arg(kouNo).arg(gyoNo);
}

}  // namespace nm::test::totals
