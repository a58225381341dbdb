// The detail lines behind a material summary row; see summary_row_lines.h.
#include "app/summary/summary_row_lines.h"

#include "app/calc/calc_support.h"
#include "app/data_module.h"
#include "app/summary/material_summary.h"
#include "common/format_float.h"
#include "platform/db/table.h"

#include <array>

namespace nm {

namespace {

// 数量: empty for empty or "0"; 単価 and 金額 likewise in their pattern.
QString rowLineNumberText(const db::Field& f, const char* pattern) {
    // NULL, blank and exactly "0" give an empty cell; "0.0" is not caught here and goes on to be
    // formatted.
    const QString t = f.AsString().trimmed();
    if (f.IsNull() || t.isEmpty() || t == QLatin1String("0")) return {};
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Text that is not a number is shown as stored.
    return ok ? FormatFloat(QString::fromLatin1(pattern), v) : t;
}

SummaryLineRow rowLineOf(db::Table& t) {
    SummaryLineRow r;
    r.kouNo = Int(t, "fKouNo");
    r.gyoNo = Int(t, "fGyoNo");
    r.hinsyu = Fld(t, "fHinsyu").AsString();
    r.code = Fld(t, "fHinCD").AsString();
    r.name = Fld(t, "fMei").AsString();
    r.qty = rowLineNumberText(Fld(t, "fMSu"), "#,##0.###");
    r.unit = Fld(t, "fTani").AsString();
    r.price = rowLineNumberText(Fld(t, "fMTan"), "#,##0.#");
    r.amount = rowLineNumberText(Fld(t, "fKin"), "#,##0.#");
    // NULL gives an empty cell; any other value is formatted through the three-section pattern.
    r.kake = Fld(t, "fKake").IsNull() ? QString() : FormatFloat(QStringLiteral("0.0000;;#.####"), Num(t, "fKake"));
    r.hinban = Fld(t, "fHinban").AsString();
    r.hatCD = Fld(t, "fHatCD").AsString();
    r.bikou = Fld(t, "fBikou").AsString();
    r.bikou2 = Fld(t, "fBikou2").AsString();
    r.gyoKu = Fld(t, "fGyoKu").AsString();
    return r;
}

// The price texts of the row and of a print line compared as numbers, so
// that "1200" and "1200.0" are one price.
bool sameRowLinePrice(const QString& rowText, const db::Field& f) {
    bool ok1 = false, ok2 = false;
    const double a = rowText.trimmed().toDouble(&ok1);
    const double b = f.AsString().trimmed().toDouble(&ok2);
    // Compared at Cur precision, so "1200" and "1200.0" count as one price.
    if (ok1 && ok2) return Cur(a) == Cur(b);
    // When either text is not a number, such as an empty price, the trimmed texts must match
    // exactly.
    return rowText.trimmed() == f.AsString().trimmed();
}

}  // namespace

std::vector<SummaryLineRow> ReadSummaryRowLines(TFrmDbm& dbm, const SummaryRowQuery& q) {
    const QString key = SummaryPrintKey(q.misNo);
    db::Table t(dbm.DbIni, QStringLiteral("M10PrtMei.DB"));
    t.Open();
    // Only in master-price mode and for a row that is not a lump: the first print line of the row,
    // in primary key order, decides whether the row is composite.
    bool composite = false;
    if (!q.lump && q.masterPriceMode) {
        t.SetRange({key}, {key});
        for (; !t.Eof(); t.Next()) {
            if (Int(t, "fOverP1") != q.row) continue;
            composite = Int(t, "fGyoKu") == kKindComposite;
            break;
        }
        // The range is dropped before the index changes to ix2.
        t.CancelRange();
    }
    // Lump rows and composite rows list lines whatever their price, because a composite line can
    // be counted at its master price rather than its fMTan.
    const bool byPrice = !q.lump && !composite;
    t.SetIndexName(QStringLiteral("ix2"));
    // On ix2 the range narrows to the row's kind and code, and the loop then keeps only lines
    // whose fOverP1 is the row.
    t.SetRange({key, q.kind, q.code}, {key, q.kind, q.code});
    std::vector<SummaryLineRow> rows;
    for (; !t.Eof(); t.Next()) {
        if (Int(t, "fOverP1") != q.row) continue;
        if (byPrice && (!sameRowLinePrice(q.priceText, Fld(t, "fMTan")) || !sameRowLinePrice(q.costText, Fld(t, "fMGen"))))
            continue;
        // The quantity is compared as stored text, so only "1" passes, and the unit only after
        // trimming.
        if (q.lump && (Fld(t, "fMSu").AsString() != QLatin1String("1") ||
                       Fld(t, "fTani").AsString().trimmed() != kLumpUnit))
            continue;
        rows.push_back(rowLineOf(t));
    }
    return rows;
}

SummaryLineRow RefreshSummaryLine(TFrmDbm& dbm, const QString& misNo, int kouNo, int gyoNo) {
    static const std::array<const char*, 12> kCopied = {"fHinsyu", "fMei",    "fMSu",   "fTani",
                                                        "fKin",    "fKake",   "fHinban", "fHatCD",
                                                        "fBikou",  "fBikou2", "fMTan",  "fMGen"};
    db::Table line(dbm.DbIni, QStringLiteral("M9MEISAI.DB"));
    line.Open();
    db::Table print(dbm.DbIni, QStringLiteral("M10PrtMei.DB"));
    print.Open();
    SummaryLineRow gone;
    gone.kouNo = -1;
    // The print line has the key (summary key, kouNo, gyoNo); when either line is missing, the
    // caller gets kouNo -1 and nothing is written.
    if (!line.FindKey({misNo, kouNo, gyoNo}) || !print.FindKey({SummaryPrintKey(misNo), kouNo, gyoNo}))
        return gone;
    print.Edit();
    // Each field is copied into the print line's field of the same name.
    for (const char* name : kCopied) Fld(print, name).SetValue(Fld(line, name).Value());
    print.Post();
    // The list row is read back from the posted print line, so fHinCD and fGyoKu, which are not
    // copied, keep the values from the summary build.
    return rowLineOf(print);
}

}  // namespace nm
