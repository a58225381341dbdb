// The detail-line clipboard: copy, paste and delete of detail lines with
// their called sub-trees; see line_clipboard.h.
#include "app/clipboard/line_clipboard.h"

#include "app/calc/calc_support.h"
#include "app/calc/estimate_context.h"
#include "app/calc/lines/formula_lines.h"
#include "app/calc/totals/kou_totals.h"
#include "app/calc/record_repair.h"
#include "app/calc/lines/subtotal_lines.h"
#include "app/calc/lines/subtotal_ranges.h"
#include "app/data_module.h"
#include "platform/errors.h"
#include "platform/messages.h"

namespace nm {

const QString kMsgTooManyKouji = QStringLiteral("工事項目が９９９を超えています。");

namespace {

// Column positions shared by the tables and their buffers: a pasted line
// takes every column from fGyoNo on, a pasted item row every column after
// fOKouNo.
constexpr size_t kLineColumnsFrom = 2;
constexpr size_t kItemColumnsFrom = 4;

// The item a line calls (its code 1 to 999), or 0.
int calledItem(db::Table& line) {
    const int code = LineCode(Fld(line, "fHinCD"));
    return IsCallCode(code) ? code : 0;
}

// Copies the fields from position `first` on of the current record of
// `from` into the current record (in edit or insert state) of `into`; both
// tables have the same columns in the same order.
void copyFields(db::Table& from, db::Table& into, size_t first) {
    const std::vector<db::Field*>& source = from.Fields();
    const std::vector<db::Field*>& target = into.Fields();
    for (size_t i = first; i < source.size() && i < target.size(); ++i)
        target[i]->SetValue(source[i]->Value());
}

// The batch move: the current record of `from` appended to `into`.
void appendCopy(db::Table& from, db::Table& into) {
    into.Append();
    copyFields(from, into, 0);
    into.Post();
}

// Opens the table on its primary index without a range (kept open when it
// is open in browse state).
void openPrimary(db::Table& table) { ReopenOnIndex(table, QString()); }

bool headerExists(TFrmDbm& dbm, const QString& misNo) {
    openPrimary(dbm.TblKen);
    return dbm.TblKen.FindKey({misNo});
}

// The header values of the estimate and its amount rounding, as the
// recalculation of an item after a paste or delete reads them.
void loadEstimateValues(TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo) {
    if (headerExists(dbm, misNo)) LoadHeaderValues(ctx, dbm.TblKen);
    SetKingakuHasu(dbm, ctx, misNo);
}

// Formula lines, subtotal and tax lines, then the totals of the item up to
// the header.
void recalcItem(TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo, int kouNo, int gyoNo) {
    KeiSikiPageCalc(dbm, ctx, misNo, kouNo, 0, 0);
    SyoukeiPageCalc(dbm, ctx, misNo, kouNo, gyoNo, false);
    KouKinCalc(dbm, ctx, misNo, kouNo);
}

// ---- Copy.

class Copier {
public:
    Copier(TFrmDbm& dbm, QString misNo) : dbm_(dbm), misNo_(std::move(misNo)) {}

    // Item kouNo's row and all its lines, with the items they call. An item
    // already in the clipboard (called from another copied line) is not
    // copied twice; one on the path being copied is a loop.
    void copyItem(int kouNo) {
        if (path_.Contains(kouNo)) throw KouTreeDamaged();
        db::Table& copiedItems = dbm_.TblWKbn;
        if (copiedItems.FindKey({misNo_, kouNo}) || dbm_.TblWMei.FindKey({misNo_, kouNo})) return;
        path_.Enter(kouNo);
        db::Table& items = dbm_.TblKbn;
        if (items.FindKey({misNo_, kouNo})) appendCopy(items, copiedItems);
        copyLinesOf(kouNo);
        path_.Leave(kouNo);
    }

    // The source item of the copied lines is on the path: its sub-trees may
    // not call it.
    void enterSource(int kouNo) { path_.Enter(kouNo); }

private:
    // KouMeiCopy: every line of the item, each calling line's sub-tree
    // before it.
    void copyLinesOf(int kouNo) {
        db::Table& lines = dbm_.TblMei;
        std::vector<int> gyoNos;
        lines.SetRange({misNo_, kouNo}, {misNo_, kouNo});
        for (; !lines.Eof(); lines.Next()) gyoNos.push_back(Int(lines, "fGyoNo"));
        lines.CancelRange();
        for (int gyoNo : gyoNos) {
            if (!lines.FindKey({misNo_, kouNo, gyoNo})) continue;
            if (const int c = calledItem(lines)) {
                copyItem(c);
                lines.FindKey({misNo_, kouNo, gyoNo});
            }
            appendCopy(lines, dbm_.TblWMei);
        }
    }

    TFrmDbm& dbm_;
    QString misNo_;
    WalkGuard path_;
};

void copyLine(TFrmDbm& dbm, const QString& misNo, int kouNo, int gyoNo) {
    if (!headerExists(dbm, misNo)) return;
    db::Table& lines = dbm.TblMei;
    openPrimary(lines);
    if (!lines.FindKey({misNo, kouNo, gyoNo})) return;
    for (db::Table* t : {&dbm.TblKbn, &dbm.TblWMei, &dbm.TblWKbn}) openPrimary(*t);
    appendCopy(lines, dbm.TblWMei);
    if (const int c = calledItem(lines)) {
        Copier copier(dbm, misNo);
        copier.enterSource(kouNo);
        copier.copyItem(c);
    }
}

// ---- Paste.

// GetNewKouNo: the number itself while the estimate has no item of it,
// otherwise the lowest free number from 1 (above kMaxKouji when none is
// free).
int newKouNo(db::Table& items, const QString& misNo, int kouNo) {
    if (!items.FindKey({misNo, kouNo})) return kouNo;
    items.SetRange({misNo}, {misNo});
    int m = 1;
    for (; !items.Eof(); items.Next()) {
        const int taken = Int(items, "fKouNo");
        if (taken < m) continue;
        if (taken > m) break;
        ++m;
    }
    items.CancelRange();
    return m;
}

class Paster {
public:
    Paster(TFrmDbm& dbm, QString source) : dbm_(dbm), source_(std::move(source)) {}

    // KouMeiPaste: the clipboard lines of source item oKouNo appended to
    // item nKouNo of estimate nMisNo, numbered from nGyoNo; each calling
    // line brings a new item with the lines of the item it called.
    void pasteItem(const QString& nMisNo, int nKouNo, int oKouNo, int nGyoNo) {
        if (path_.Contains(oKouNo)) throw KouTreeDamaged();
        path_.Enter(oKouNo);
        db::Table& copied = dbm_.TblWMei;
        std::vector<int> gyoNos;
        copied.SetRange({source_, oKouNo}, {source_, oKouNo});
        for (; !copied.Eof(); copied.Next()) gyoNos.push_back(Int(copied, "fGyoNo"));
        copied.CancelRange();

        db::Table& lines = dbm_.TblMei;
        int k = nGyoNo;
        for (int gyoNo : gyoNos) {
            copied.FindKey({source_, oKouNo, gyoNo});
            lines.Append();
            copyFields(copied, lines, kLineColumnsFrom);
            Fld(lines, "fMisNo").SetAsString(nMisNo);
            Fld(lines, "fKouNo").SetAsInteger(nKouNo);
            Fld(lines, "fGyoNo").SetAsInteger(k);
            const int kind = Int(copied, "fGyoKu");
            if (kind == kKindTax || kind == kKindSubtotal) {
                // Ranges of the top-level lines are held relative to the
                // pasted lines, those of called items as stored (pasted
                // from 1).
                Fld(lines, "fMSu").SetAsInteger(LineNumber(copied, "fMSu") + nGyoNo - 1);
                Fld(lines, "fGSu").SetAsInteger(LineNumber(copied, "fGSu") + nGyoNo - 1);
            }
            const int c = calledItem(copied);
            int m = 0;
            if (c != 0) {
                m = newKouNo(dbm_.TblKbn, nMisNo, c);
                if (m > kMaxKouji) {
                    lines.Cancel();
                    showWarning(kMsgTooManyKouji);
                    throw Abort();
                }
                Fld(lines, "fHinCD").SetAsString(QString::number(m));
                Fld(lines, "fSHin").SetAsInteger(m);
            }
            lines.Post();
            if (c != 0) {
                addItemRow(nMisNo, m, nKouNo, c);
                pasteItem(nMisNo, m, c, 1);
            }
            ++k;
        }
        path_.Leave(oKouNo);
    }

private:
    // The item row of a pasted item: switched on, under its new parent, the
    // other columns from the copied row of item c.
    void addItemRow(const QString& nMisNo, int m, int parent, int c) {
        db::Table& items = dbm_.TblKbn;
        db::Table& copiedItems = dbm_.TblWKbn;
        items.Append();
        if (copiedItems.FindKey({source_, c})) copyFields(copiedItems, items, kItemColumnsFrom);
        Fld(items, "fMisNo").SetAsString(nMisNo);
        Fld(items, "fKouNo").SetAsInteger(m);
        Fld(items, "fFLG").SetAsInteger(1);
        Fld(items, "fOKouNo").SetAsInteger(parent);
        items.Post();
    }

    TFrmDbm& dbm_;
    QString source_;  // fMisNo of the clipboard rows
    WalkGuard path_;
};

// The construction items of the estimate besides the root page.
int itemCount(db::Table& items, const QString& misNo) {
    items.SetRange({misNo}, {misNo});
    int count = items.RecordCount();
    if (count > 0 && Int(items, "fKouNo") == 0) --count;
    items.CancelRange();
    return count;
}

// The item from which the clipboard lines were copied: from the first
// clipboard row's item up through the parents of the copied items, the
// first item that is not itself in the clipboard.
int sourceItem(TFrmDbm& dbm, const QString& source) {
    db::Table& copied = dbm.TblWMei;
    copied.First();
    int o = Int(copied, "fKouNo");
    db::Table& copiedItems = dbm.TblWKbn;
    WalkGuard climbed;
    while (copiedItems.FindKey({source, o})) {
        climbed.Enter(o);
        o = Int(copiedItems, "fOKouNo");
    }
    return o;
}

// The lines of the item from gyoNo on move down by n, the last first so
// that no number is taken twice on the way.
void shiftLines(db::Table& lines, const QString& misNo, int kouNo, int gyoNo, int n) {
    lines.SetRange({misNo, kouNo}, {misNo, kouNo});
    if (!lines.IsEmpty()) {
        lines.Last();
        while (!lines.Bof() && Int(lines, "fGyoNo") >= gyoNo) {
            lines.Edit();
            Fld(lines, "fGyoNo").SetAsInteger(Int(lines, "fGyoNo") + n);
            lines.Post();
            lines.Prior();
        }
    }
    lines.CancelRange();
}

// ---- Delete.

// KouMeiDelete: every line of item kouNo and the items they call, with
// their rows. An item's lines go before the items they call are visited,
// so an item reached twice has nothing left to delete and the walk ends
// also on a damaged tree.
void deleteItemLines(db::Table& lines, db::Table& items, const QString& misNo, int kouNo) {
    std::vector<int> called;
    lines.SetRange({misNo, kouNo}, {misNo, kouNo});
    while (!lines.Eof()) {
        if (const int c = calledItem(lines)) called.push_back(c);
        lines.Delete();
    }
    lines.CancelRange();
    for (int c : called) {
        deleteItemLines(lines, items, misNo, c);
        if (items.FindKey({misNo, c})) items.Delete();
    }
}

}  // namespace

void ClearLineClipboard(TFrmDbm& dbm) {
    dbm.TblWMei.Close();
    dbm.TblWKbn.Close();
    dbm.TblWKen.Close();
    dbm.TblWMei.EmptyTable();
    dbm.TblWKbn.EmptyTable();
}

void MeisaiCopy(TFrmDbm& dbm, const QString& tMisNo, int tKouNo, int tGyoNo) {
    db::Database::Transaction transaction(dbm.DbIni);
    CloseOnExit closer{&dbm.TblKen, &dbm.TblKbn, &dbm.TblMei, &dbm.TblWMei, &dbm.TblWKbn};
    copyLine(dbm, tMisNo, tKouNo, tGyoNo);
    transaction.Commit();
}

bool MeisaiPaste(TFrmDbm& dbm, EstimateContext& ctx, const QString& tMisNo, int tKouNo, int tGyoNo) {
    db::Database::Transaction transaction(dbm.DbIni);
    {
        CloseOnExit closer{&dbm.TblKen, &dbm.TblKbn, &dbm.TblMei, &dbm.TblWMei, &dbm.TblWKbn};
        loadEstimateValues(dbm, ctx, tMisNo);
        for (db::Table* t : {&dbm.TblKbn, &dbm.TblMei, &dbm.TblWMei, &dbm.TblWKbn}) openPrimary(*t);
        if (itemCount(dbm.TblKbn, tMisNo) + dbm.TblWKbn.RecordCount() > kMaxKouji) {
            showWarning(kMsgTooManyKouji);
            return false;
        }
        if (dbm.TblWMei.IsEmpty()) return false;
        const QString source = Fld(dbm.TblWMei, "fMisNo").AsString();
        const int o = sourceItem(dbm, source);

        dbm.TblWMei.SetRange({source, o}, {source, o});
        const int n = dbm.TblWMei.RecordCount();
        dbm.TblWMei.CancelRange();
        SyouGyoNoAdd(dbm, tMisNo, tKouNo, tGyoNo, n);
        shiftLines(dbm.TblMei, tMisNo, tKouNo, tGyoNo, n);

        Paster(dbm, source).pasteItem(tMisNo, tKouNo, o, tGyoNo);
    }
    recalcItem(dbm, ctx, tMisNo, tKouNo, tGyoNo);
    transaction.Commit();
    return true;
}

void MeisaiDelete(TFrmDbm& dbm, const QString& tMisNo, int tKouNo, int tGyoNo) {
    db::Database::Transaction transaction(dbm.DbIni);
    {
        CloseOnExit closer{&dbm.TblKen, &dbm.TblKbn, &dbm.TblMei};
        if (!headerExists(dbm, tMisNo)) return;
        db::Table& lines = dbm.TblMei;
        openPrimary(lines);
        if (!lines.FindKey({tMisNo, tKouNo, tGyoNo})) return;
        openPrimary(dbm.TblKbn);
        const int c = calledItem(lines);
        lines.Delete();
        if (c != 0) {
            deleteItemLines(lines, dbm.TblKbn, tMisNo, c);
            if (dbm.TblKbn.FindKey({tMisNo, c})) dbm.TblKbn.Delete();
        }
    }
    SyouGyoNoDel(dbm, tMisNo, tKouNo, tGyoNo);
    transaction.Commit();
}

void MeiGyoReNum(TFrmDbm& dbm, const QString& tMisNo, int tKouNo) {
    db::Database::Transaction transaction(dbm.DbIni);
    CloseOnExit closer{&dbm.TblMei};
    db::Table& lines = dbm.TblMei;
    openPrimary(lines);
    lines.SetRange({tMisNo, tKouNo}, {tMisNo, tKouNo});
    int k = 1;
    for (; !lines.Eof(); lines.Next(), ++k) {
        if (Int(lines, "fGyoNo") == k) continue;
        lines.Edit();
        Fld(lines, "fGyoNo").SetAsInteger(k);
        lines.Post();
    }
    transaction.Commit();
}

void CopyLines(TFrmDbm& dbm, const QString& misNo, int kouNo, const std::vector<int>& gyoNos) {
    ClearLineClipboard(dbm);
    db::Database::Transaction transaction(dbm.DbIni);
    for (int gyoNo : gyoNos) MeisaiCopy(dbm, misNo, kouNo, gyoNo);
    HaniGyoHenkoMod(dbm, misNo, kouNo);
    transaction.Commit();
}

void DeleteLines(TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo, int kouNo,
                 const std::vector<int>& gyoNos) {
    db::Database::Transaction transaction(dbm.DbIni);
    for (int gyoNo : gyoNos) MeisaiDelete(dbm, misNo, kouNo, gyoNo);
    SyouGyoNoSet(dbm, misNo, kouNo);
    MeiGyoReNum(dbm, misNo, kouNo);
    {
        CloseOnExit closer{&dbm.TblKen};
        loadEstimateValues(dbm, ctx, misNo);
    }
    recalcItem(dbm, ctx, misNo, kouNo, 0);
    transaction.Commit();
}

}  // namespace nm
