// The totals of an estimate for the amount summary and the invoice details;
// see amount_summary.h.
#include "app/amounts/amount_summary.h"

#include "app/calc/calc_support.h"
#include "common/format_float.h"
#include "platform/db/table.h"

#include <optional>

namespace nm {

namespace {

// The pattern of every money figure of the summary; kFactor is used only for the two labour-factor
// totals.
constexpr const char* kMoney = ",0";
constexpr const char* kFactor = "0.####";

// The tax of the estimate by its tax handling; none outside 1 to 3.
std::optional<double> taxOf(const EstimateAmounts& a) {
    // Mode 1 computes the tax from fKin and the rate, rounded to a whole amount by fZHasu. Mode 3
    // takes the net out of the tax-inclusive fSouKin and keeps the rest as tax: fSouKin 11000 at
    // 10 % gives a net of 10000 and a tax of 1000.
    switch (a.zSyori) {
    case 1: return RoundWhole(a.zHasu, a.kin * a.zRitsu / 100.0);
    case 2: return a.zei;
    case 3: return a.souKin - RoundWhole(a.zHasu, a.souKin * 100.0 / (a.zRitsu + 100.0));
    default: return std::nullopt;
    }
}

// The estimate amount without tax (row 0 of the summary).
double estimateAmount(const EstimateAmounts& a) {
    // Under mode 2, fKin already holds the typed tax lines, so their fZei is taken off. Any other
    // mode shows 0.
    switch (a.zSyori) {
    case 1:
    case 3: return a.kin;
    case 2: return a.kin - a.zei;
    default: return 0;
    }
}

// The tax-inclusive amount; none outside 1 to 3.
std::optional<double> taxInclusive(const EstimateAmounts& a, std::optional<double> tax) {
    switch (a.zSyori) {
    // Dereferencing tax here relies on the caller passing taxOf of the same amounts. It is empty
    // only outside modes 1 to 3, which this switch never reaches.
    case 1: return a.kin + *tax;
    case 2: return a.kin;
    case 3: return a.souKin;
    default: return std::nullopt;
    }
}

QString money(double value) { return FormatFloat(QLatin1String(kMoney), value); }

}  // namespace

EstimateAmounts ReadEstimateAmounts(db::Table& header) {
    // A field missing from the header reads as 0, so a table without one of these columns still
    // gives a summary.
    auto num = [&](const QString& name) {
        db::Field* f = header.FindField(name);
        return f ? f->AsFloat() : 0.0;
    };
    auto n = [&](const char* name) { return num(QLatin1String(name)); };
    EstimateAmounts a;
    // fZSyori is read as text; a value that is not a whole number gives mode 0, which leaves the
    // tax rows empty.
    if (db::Field* f = header.FindField(QStringLiteral("fZSyori"))) a.zSyori = f->AsString().trimmed().toInt();
    a.kin = n("fKin");
    a.zei = n("fZei");
    a.souKin = n("fSouKin");
    a.genka = n("fGenka");
    a.teiKin = n("fTeiKin");
    a.zai = n("fZai");
    a.rKin = n("fRKin");
    a.kKin = n("fKKin");
    // fTa0Kin to fTa4Kin go to ta[0] to ta[4] in order.
    for (int i = 0; i < 5; ++i) a.ta[static_cast<size_t>(i)] = num(QStringLiteral("fTa%1Kin").arg(i));
    a.zRitsu = n("fZRitsu");
    a.zHasu = static_cast<int>(n("fZHasu"));
    a.buKin = n("fBuKin");
    a.buKin2 = n("fBuKin2");
    a.roumu1 = n("fRoumu1");
    // Only the text "2" marks an invoice; a missing fPHyo leaves invoice false.
    if (db::Field* f = header.FindField(QStringLiteral("fPHyo"))) a.invoice = f->AsString().trimmed() == QLatin1String("2");
    a.zenSei = n("fZenSei");
    a.nyukin = n("fNyukin");
    return a;
}

SalesAndTax InvoiceSalesAndTax(const EstimateAmounts& a) {
    const std::optional<double> tax = taxOf(a);
    // An unknown tax mode gives 0 sales and 0 tax.
    if (!tax) return {};
    switch (a.zSyori) {
    case 1: return {a.kin, *tax};
    case 2: return {a.kin - a.zei, *tax};
    // Mode 3: the sales are the tax-inclusive total less the tax taken out of it.
    default: return {a.souKin - *tax, *tax};
    }
}

InvoiceAccount SeikyuKeisan(double zenSei, double nyukin, const SalesAndTax& salesTax) {
    // Worked example: previous 5000, payment 3000, sales 10000 and tax 1000 give billed 13000 and
    // carried 2000.
    return {zenSei + (salesTax.sales + salesTax.tax) - nyukin, zenSei - nyukin};
}

bool HasPaymentLine(db::Database& work, const QString& misNo) {
    db::Table lines(work, QStringLiteral("M9MEISAI.DB"));
    lines.Open();
    // The key is the estimate number and the payment kind only, so a payment line in any
    // construction item of the estimate counts.
    return lines.Locate(QStringLiteral("fMisNo;fGyoKu"), {misNo, static_cast<int>(kKindPayment)});
}

std::vector<SummaryRow> AmountSummaryRows(const EstimateAmounts& a, const std::array<QString, 4>& classNames,
                                          int kinHa) {
    const double e = estimateAmount(a);
    const std::optional<double> tax = taxOf(a);
    const std::optional<double> withTax = taxInclusive(a, tax);
    // The rate needs an amount to divide by; without one the row stays empty.
    // The value is already in per cent: the sign is a literal suffix.
    const QString rate = a.kin == 0 || e == 0
                             ? QString()
                             : FormatFloat(QStringLiteral("0.###"), (e - a.genka) / e * 100.0) + QLatin1Char('%');
    auto opt = [](std::optional<double> v) { return v ? money(*v) : QString(); };

    std::vector<SummaryRow> rows = {
        {QStringLiteral("見積金額"), money(e)},
        {QStringLiteral("見積原価"), money(a.genka)},
        {QStringLiteral("定価金額"), money(a.teiKin)},
        {QStringLiteral("粗利益"), money(e - a.genka)},
        {QStringLiteral("利益率"), rate},
        {QStringLiteral("材料費"), money(a.zai)},
        {QStringLiteral("労務費"), money(a.rKin)},
        {QStringLiteral("経費"), money(a.kKin)},
    };
    // The four named classes take ta[1] to ta[4]; ta[0] follows as "その他".
    for (size_t i = 0; i < 4; ++i) rows.push_back({classNames[i], money(a.ta[i + 1])});
    rows.push_back({QStringLiteral("その他"), money(a.ta[0])});
    rows.push_back({QStringLiteral("消費税"), opt(tax)});
    rows.push_back({QStringLiteral("税込金額"), opt(withTax)});
    rows.push_back({QStringLiteral("歩掛合計"), FormatFloat(QLatin1String(kFactor), a.buKin)});
    rows.push_back({QStringLiteral("(複合含む）"), FormatFloat(QLatin1String(kFactor), a.buKin2)});
    // The labour costs are the factor totals times fRoumu1, rounded to whole amounts by the
    // window's kinHa, not by the tax rounding.
    rows.push_back({QStringLiteral("労務費"), money(RoundWhole(kinHa, a.buKin * a.roumu1))});
    rows.push_back({QStringLiteral("(複合含む）"), money(RoundWhole(kinHa, a.buKin2 * a.roumu1))});
    if (a.invoice) {
        // Under an unknown tax mode, the month's bill adds nothing for the current estimate.
        const double z = withTax.value_or(0);
        rows.push_back({QStringLiteral("前月請求額"), money(a.zenSei)});
        rows.push_back({QStringLiteral("当月入金額"), money(a.nyukin)});
        rows.push_back({QStringLiteral("前月繰越額"), money(a.zenSei - a.nyukin)});
        rows.push_back({QStringLiteral("当月請求額"), money(a.zenSei - a.nyukin + z)});
    }
    return rows;
}

}  // namespace nm
