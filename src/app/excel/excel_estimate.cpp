// Reading the estimate for the sheet writers; see excel_estimate.h.
#include "app/excel/excel_estimate.h"

#include "app/calc/calc_support.h"
#include "app/data_module.h"
#include "app/exchange/estimate_export.h"
#include "platform/db/table.h"
#include "platform/errors.h"

namespace nm {
namespace {

// The walk's fields, in the order ExcelLine takes them from its values.
const char* const kLineFields[] = {"fGyoKu", "fMei",   "fTani",   "fBikou", "fTanStr", "fKinStr",
                                   "fMSu",   "fMTan",  "fKin",    "fSouTan", "fSouKin", "fHinCD"};

// A number field's text as the totals engine reads it: empty or blank is 0,
// a text that is no number raises the table layer's error.
double NumberOf(const QString& text, const char* field) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return 0;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' は数値ではありません（フィールド %2）。")
                        .arg(text, QLatin1String(field)));
    return value;
}

// The texts come from the record prh stands on after the selection; with an empty table the title
// and both foot texts stay empty.
ItemHeading HeadingOf(db::Table& prh, bool found) {
    ItemHeading h;
    h.found = found;
    h.captions = CaptionsOf(prh);
    if (!prh.IsEmpty()) {
        h.hyoM = prh.FieldByName(QStringLiteral("fHyoM")).AsString();
        h.moji1 = prh.FieldByName(QStringLiteral("fMoji1")).AsString();
        h.moji2 = prh.FieldByName(QStringLiteral("fMoji2")).AsString();
    }
    return h;
}

}  // namespace

ExcelEstimate ReadExcelEstimate(TFrmDbm& dbm, const QString& misNo) {
    ExcelEstimate estimate;
    {
        // The header table lives in its own scope and is gone before the walk starts.
        db::Table ken(dbm.DbIni, QStringLiteral("M10KENMEI.DB"));
        ken.Open();
        if (!ken.FindKey({misNo})) throw Error(QStringLiteral("見積データが見つかりません。"));
        estimate.zSyori = Int(ken, "fZSyori");
        estimate.hyodai = ken.FieldByName(QStringLiteral("fHyodai")).AsString();
    }
    bool yusen = false;
    // yusen is set only when the driving table is open, not empty and its fYusen reads 1 after
    // trimming.
    if (dbm.TblDrv.Active() && !dbm.TblDrv.IsEmpty())
        yusen = dbm.TblDrv.FieldByName(QStringLiteral("fYusen")).AsString().trimmed() == QLatin1String("1");

    ExportRequest request;
    request.misNo = misNo;
    request.cover = false;
    std::vector<FieldRow> fields;
    // Each field is requested under its own name, so every line's values follow kLineFields, which
    // the indexes below rely on.
    for (const char* f : kLineFields) fields.push_back({QLatin1String(f), QLatin1String(f)});
    request.detail = ChosenFields(fields);
    const ExportData data = readEstimateExport(dbm, request);

    db::Table kbn(dbm.DbIni, QStringLiteral("M10KBN.DB"));
    kbn.Open();
    db::Table prh(dbm.DbTbl, QStringLiteral("M8PRH.db"));
    prh.Open();
    prh.First();
    for (const ExportItem& walked : data.items) {
        ExcelItem item;
        item.kouNo = walked.kouNo;
        item.heading = walked.heading;
        for (const ExportLine& l : walked.lines) {
            const QStringList& v = l.values;
            ExcelLine line;
            // The line kind is read as a number and truncated to int.
            line.gyoKu = int(NumberOf(v[0], kLineFields[0]));
            line.mei = v[1];
            line.tani = v[2];
            line.bikou = v[3];
            line.tanStr = v[4];
            line.kinStr = v[5];
            // Only the numbers the writers show or add up are read.
            if (line.gyoKu < 8) {
                line.kin = NumberOf(v[8], kLineFields[8]);
                line.souKin = NumberOf(v[10], kLineFields[10]);
                // Kinds 4 and 5 leave quantity and unit prices unread, the same kinds the
                // breakdown writer shows no quantity for.
                if (line.gyoKu != 4 && line.gyoKu != 5) {
                    line.mSu = NumberOf(v[6], kLineFields[6]);
                    line.mTan = NumberOf(v[7], kLineFields[7]);
                    line.souTan = NumberOf(v[9], kLineFields[9]);
                }
            }
            item.lines.push_back(std::move(line));
        }
        PrhChoice choice;
        // An item with no KBN record for this estimate and kouNo takes pNo 0.
        choice.pNo = kbn.FindKey({misNo, walked.kouNo}) ? Int(kbn, "fPNo") : 0;
        choice.kouNo = walked.kouNo;
        choice.hasLines = !walked.lines.empty();
        // The record choice uses the fHinCD value of the item's first line, 0 when it has none.
        choice.firstLineCode = choice.hasLines ? LineCode(walked.lines.front().values[11], false) : 0;
        choice.yusen = yusen;
        // SelectPrhRecord's answer becomes found, and HeadingOf then reads whatever record prh
        // stands on.
        item.prh = HeadingOf(prh, SelectPrhRecord(prh, choice));
        estimate.items.push_back(std::move(item));
    }
    return estimate;
}

}  // namespace nm
