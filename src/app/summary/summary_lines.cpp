// The detail lines that take part in a material summary; see summary_lines.h.
#include "app/summary/summary_lines.h"

#include "app/calc/calc_support.h"
#include "app/calc/item_rows.h"
#include "app/data_module.h"

#include <QSet>
#include <map>

namespace nm {

namespace {

// Which construction items take part, answered once per item.
class ItemSelection {
public:
    ItemSelection(TFrmDbm& dbm, const SummaryRequest& request) {
        for (const QString& s : request.conditions.ZaiKNos) {
            bool ok = false;
            const int n = s.trimmed().toInt(&ok);
            if (ok) listed_.insert(n);
        }
        byList_ = !request.conditions.ZaiKNos.isEmpty();
        if (!byList_) items_ = ReadItemRows(dbm.TblKbn, request.name);
    }

    bool TakesPart(int kouNo) {
        if (byList_) return listed_.contains(kouNo);
        if (kouNo <= 0) return true;
        const auto known = answers_.find(kouNo);
        if (known != answers_.end()) return known->second;
        const auto it = items_.find(kouNo);
        const bool on = it != items_.end() && it->second.flg != 0 &&
                        !ItemSwitchedOff(items_, it->second.parent);
        answers_[kouNo] = on;
        return on;
    }

private:
    bool byList_ = false;
    QSet<int> listed_;
    std::map<int, ItemRow> items_;
    std::map<int, bool> answers_;
};

bool countedKind(int gyoKu) {
    return (gyoKu >= kKindNormal && gyoKu <= kKindAutoFormula) || gyoKu == kKindPriceText;
}

QString text(db::Table& t, const char* name) { return t.FieldByName(name).AsString(); }

SummaryLine readLine(db::Table& t) {
    SummaryLine l;
    l.kouNo = Int(t, "fKouNo");
    l.gyoKu = Int(t, "fGyoKu");
    l.hinsyu = Int(t, "fHinsyu");
    l.hatCD = Int(t, "fHatCD");
    const db::Field& hinCD = t.FieldByName("fHinCD");
    l.hinCD = hinCD.AsString();
    l.code = LineCode(hinCD);
    l.mei = text(t, "fMei");
    l.tani = text(t, "fTani");
    l.hinban = text(t, "fHinban");
    l.expCD1 = text(t, "fExpCD1");
    l.expCD2 = text(t, "fExpCD2");
    l.mSu = Num(t, "fMSu");
    l.gSu = Num(t, "fGSu");
    l.mTan = Num(t, "fMTan");
    l.mGen = Num(t, "fMGen");
    l.kin = Num(t, "fKin");
    l.gen = Num(t, "fGen");
    l.masTan = Num(t, "fMasTan");
    l.masGen = Num(t, "fMasGen");
    l.masTanStored = t.FieldByName("fMasTan").Value();
    l.kake = Num(t, "fKake");
    l.teiTan = Num(t, "fTeiTan");
    l.teiKin = Num(t, "fTeiKin");
    for (size_t i = 0; i < kPrintLineCopies.size(); ++i)
        l.copies[i] = t.FieldByName(kPrintLineCopies[i]).Value();
    return l;
}

}  // namespace

std::vector<SummaryLine> ReadSummaryLines(TFrmDbm& dbm, const SummaryRequest& request) {
    ItemSelection items(dbm, request);
    db::Table& t = dbm.TblMei;
    t.Close();
    t.SetIndexName(QStringLiteral("MeiIX5"));
    t.Open();
    t.SetRange({request.name}, {request.name});
    std::vector<SummaryLine> lines;
    lines.reserve(static_cast<size_t>(t.RecordCount()));
    for (; !t.Eof(); t.Next()) {
        if (!countedKind(Int(t, "fGyoKu")) || Int(t, "fHinsyu") == 0) continue;
        if (request.hatCD != 0 && Int(t, "fHatCD") != request.hatCD) continue;
        if (!items.TakesPart(Int(t, "fKouNo"))) continue;
        lines.push_back(readLine(t));
    }
    return lines;
}

}  // namespace nm

