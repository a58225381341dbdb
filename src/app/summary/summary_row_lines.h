// The detail lines behind one material summary row (材料集計　集計明細表示),
// without widgets: the print lines that the summary build wrote for the row
// (M10PrtMei.DB, key = the window's name + "z"), as the list shows them,
// and a print line brought up to date after its detail line was edited.
#pragma once

#include <QString>
#include <vector>

namespace nm {

class TFrmDbm;

// Which print lines belong to the row (SetZairyoMode).
struct SummaryRowQuery {
    QString misNo;           // the estimate key (the window's name)
    int kind = 0;            // the row's item kind
    int row = 0;             // the grid row (fOverP1)
    QString code;            // the row's code
    QString priceText;       // unit price and cost without separators
    QString costText;
    bool lump = false;       // quantity "1" and unit "式"
    bool masterPriceMode = false;  // composite-priced lines counted at the master price
};

// One line of the list: its place and the texts of its columns.
struct SummaryLineRow {
    int kouNo = 0;
    int gyoNo = 0;
    // 品種, コード, 品名, 数量, 単位, 単価, 金額, 歩掛, 品番, 発注先, 備考, 備考２, 区
    QString hinsyu, code, name, qty, unit, price, amount, kake, hinban, hatCD, bikou, bikou2, gyoKu;
};

// The print lines of the row in the order kind, code, price, cost, name:
// those of the row's kind and code whose fOverP1 is the row and, unless the
// row is a lump row or a composite row (master-price mode and the row's
// first print line composite-priced), whose price and cost are the row's.
// A lump row lists only its lines of quantity "1" and unit "式".
std::vector<SummaryLineRow> ReadSummaryRowLines(TFrmDbm& dbm, const SummaryRowQuery& query);

// Copies the edited detail line (misNo, kouNo, gyoNo) into its print line
// (fHinsyu, fMei, fMSu, fTani, fKin, fKake, fHinban, fHatCD, fBikou,
// fBikou2, fMTan, fMGen) and answers the list row anew; a row with kouNo
// -1 when either line is gone.
SummaryLineRow RefreshSummaryLine(TFrmDbm& dbm, const QString& misNo, int kouNo, int gyoNo);

}  // namespace nm
