// A data module over scratch folders with every table created, for the
// tests of the material summary: writers of items, lines, item kinds and
// order destinations, the build, and readers of the grid and print lines.
#pragma once

#include "app/summary/material_summary.h"
#include "app/calc/calc_master_fixture.h"

#include <QStringList>

namespace nm::test {

class SummaryFixture : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        ctx.kinHa = 1;
        ctx.gSyori = 1;
        ctx.taniPer = 1;
        request.name = kMisNo;
    }

    void addItem(int kouNo, int parent, int flg = 1) {
        append(dbm->DbIni, "M10KBN.DB",
               {{"fMisNo", kMisNo}, {"fKouNo", kouNo}, {"fOKouNo", parent}, {"fFLG", flg}});
    }
    void addKind(int code, const QString& name) {
        append(dbm->DbTbl, "M7HINCD.DB", {{"fCD", code}, {"fMei", name}});
    }
    void addHat(int code, const QString& name) {
        append(dbm->DbTbl, "M6HAT.db", {{"fCD", code}, {"fMei", name}});
    }

    // An ordinary line: kind, code, name, quantity (both), unit, unit price,
    // unit cost, stored amount and cost amount; more fields after.
    void addItemLine(int kouNo, int gyoNo, int kind, const QString& code, const QString& name,
                     const QString& qty, const QString& unit, const QString& price,
                     const QString& cost, const QString& kin, double gen, const Values& more = {}) {
        Values v = {{"fGyoKu", 0},   {"fHinsyu", kind}, {"fHinCD", code}, {"fMei", name},
                    {"fMSu", qty},   {"fGSu", qty},     {"fTani", unit},  {"fMTan", price},
                    {"fMGen", cost}, {"fKin", kin},     {"fGen", gen}};
        v.insert(v.end(), more.begin(), more.end());
        addLine(kouNo, gyoNo, v);
    }
    // A call of item `called` with quantity qty from item kouNo.
    void addCallLine(int kouNo, int gyoNo, int called, const QString& qty) {
        addLine(kouNo, gyoNo, {{"fGyoKu", 0}, {"fHinsyu", 0}, {"fHinCD", QString::number(called)},
                               {"fMSu", qty}, {"fGSu", qty}, {"fMei", "呼出"}});
    }

    void setLine(int kouNo, int gyoNo, const Values& values) {
        auto t = openLine(kouNo, gyoNo);
        t->Edit();
        post(*t, values);
    }

    bool build(int mode = kSummaryDetails) {
        request.mode = mode;
        return BuildMaterialSummary(*dbm, ctx, request, grid, labels);
    }

    // Lines as one text, one per line, for readable failures.
    static std::string lines(const QStringList& rows) { return rows.join('\n').toStdString(); }

    // Every row of the grid below the titles, cells joined by "|".
    QStringList gridRows() const {
        QStringList rows;
        for (int r = 1; r < grid.RowCount(); ++r) {
            QStringList cells;
            for (const QString& c : grid.RowAt(r)) cells << c;
            rows << cells.join('|');
        }
        return rows;
    }

    // The summary rows (those showing a quantity) as "code qty price amount
    // costAmount".
    QStringList summaryRows() const {
        QStringList rows;
        for (int r = 1; r < grid.RowCount(); ++r) {
            if (grid.Cell(2, r).isEmpty()) continue;
            rows << QStringList{grid.Cell(0, r), grid.Cell(2, r), grid.Cell(5, r), grid.Cell(6, r),
                                grid.Cell(8, r)}
                        .join(' ');
        }
        return rows;
    }

    // The print lines of a key as "kouNo/gyoNo>fOverP1", in key order.
    QStringList printLines(const QString& key) {
        db::Table t(dbm->DbIni, "M10PrtMei.DB");
        t.Open();
        t.SetRange({key}, {key});
        QStringList rows;
        for (; !t.Eof(); t.Next())
            rows << QStringLiteral("%1/%2>%3")
                        .arg(t.FieldByName("fKouNo").AsInteger())
                        .arg(t.FieldByName("fGyoNo").AsInteger())
                        .arg(t.FieldByName("fOverP1").AsInteger());
        return rows;
    }

    SummaryRequest request;
    SummaryGrid grid;
    SummaryLabels labels;
};

}  // namespace nm::test
