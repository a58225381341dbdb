// The tree walk of the estimate with construction-item tree.
#include "print/documents/estimate_tree_report.h"

#include "app/calc/calc_support.h"
#include "app/data_module.h"
#include "platform/db/database.h"

#include <algorithm>

namespace nm {

TFrmQr1s::TFrmQr1s(TFrmDbm& dbm, const QString& misNo, QWidget* parent)
    : TFrmQr1(dbm, misNo, parent), Subs(dbm.DbIni, QStringLiteral("M10KBN.DB")) {
    setObjectName(QStringLiteral("FrmQr1s"));
    myHinLeft = 0;
    myIndent = 0;
    Subs.Open();
    Subs.SetIndexName(QStringLiteral("KbnIX2"));
}

void TFrmQr1s::PrepareItems() {
    db::Database::Transaction transaction(dbm_.DbIni);
    for (Kbn.First(); !Kbn.Eof(); Kbn.Next()) {
        if (!Kbn.FieldByName("fPrtSouFlg").AsBoolean()) continue;
        Kbn.Edit();
        Kbn.FieldByName("fPrtSouFlg").SetAsBoolean(false);
        Kbn.Post();
    }
    transaction.Commit();
}

bool TFrmQr1s::PrintsItem(int kouNo) {
    return Kbn.FieldByName("fPrtSouFlg").AsBoolean() && TFrmQr1::PrintsItem(kouNo);
}

bool TFrmQr1s::AddsToTotals() { return !myTopFlg || Mei.FieldByName("fKouNo").AsInteger() == 0; }

bool TFrmQr1s::HasSubItems(int kouNo) {
    Subs.SetFilter(KbnFilter);
    Subs.SetFiltered(!KbnFilter.isEmpty());
    return Subs.FindKey({misNo_, kouNo});
}

bool TFrmQr1s::ItemCurrent(int kouNo) {
    return Kbn.Locate(QStringLiteral("fMisNo;fKouNo"), {misNo_, kouNo});
}

void TFrmQr1s::MarkItem(int kouNo) {
    if (ItemCurrent(kouNo)) {
        Kbn.Edit();
        Kbn.FieldByName("fPrtSouFlg").SetAsBoolean(true);
        Kbn.Post();
    }
    ItemCurrent(walkedKouNo_);
}

void TFrmQr1s::BackToOyaKou() {
    // Each step goes one item up; more steps than items means the parent
    // chain loops.
    for (int steps = 0; steps <= Kbn.RecordCount(); ++steps) {
        if (Kbn.FieldByName("fPrtSouFlg").AsBoolean()) return;
        const int c = CurrentKouNo();
        const int parent = Kbn.FieldByName("fOKouNo").AsInteger();
        RangeLines(parent);
        if (Mei.Locate(QStringLiteral("fMisNo;fHinCD"), {misNo_, QString::number(c)})) {
            Mei.Next();
        } else {
            Mei.Last();
            Mei.Next();
        }
        myHinLeft -= myIndent;
        if (!path_.empty()) path_.pop_back();
        ItemCurrent(parent);
        if (!Mei.Eof() || parent == 0) return;
    }
    throw KouTreeDamaged();
}

// After a slot that printed a line: descend into a called item with items
// below it, mark a called item without, or move on; then back up the tree
// as far as the walked lines are exhausted.
void TFrmQr1s::NextSlotLine() {
    if (!slotHadLine_) return;
    const int code = LineCode(Mei.FieldByName("fHinCD"));
    if (IsCallCode(code) && HasSubItems(code)) {
        // A call of an item above it on the path (or of itself) would
        // descend for ever.
        if (code == 0 || std::find(path_.begin(), path_.end(), code) != path_.end()) throw KouTreeDamaged();
        path_.push_back(code);
        RangeLines(code);
        myHinLeft += myIndent;
    } else {
        Mei.Next();
        if (IsCallCode(code)) MarkItem(code);
    }
    if (!Mei.Eof()) return;
    if (walkedKouNo_ != 0) {
        ItemCurrent(walkedKouNo_);
        BackToOyaKou();
    }
    if (walkedKouNo_ == 0 && Mei.Eof()) {
        myEndPrintFlg = true;
        ItemCurrent(0);
        myTopFlg = false;
    }
}

bool TFrmQr1s::ItemPagesDone(int kouNo, int n, int i) {
    const bool topDone = walkedKouNo_ == 0 && (Mei.Eof() || Mei.IsEmpty());
    return topDone || (!myTopFlg && kouNo != 0 && i != 1 && n < i);
}

}  // namespace nm
