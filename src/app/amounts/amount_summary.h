// The totals of an estimate as the amount summary and the invoice details
// show them: estimate amount, cost, profit, cost classes, tax by the tax
// handling, labour-factor totals and, for an invoice, the running account.
// Widget-free: the dialogs read the header into EstimateAmounts and show
// the rows or the figures computed here.
#pragma once

#include <QString>

#include <array>
#include <vector>

namespace nm {

namespace db {
class Database;
class Table;
}

// The header fields the summaries read (M10KENMEI.DB).
struct EstimateAmounts {
    int zSyori = 0;   // fZSyori: 1 computed, 2 typed as tax lines, 3 prices include tax
    double kin = 0;   // fKin
    double zei = 0;   // fZei
    double souKin = 0;  // fSouKin
    double genka = 0;   // fGenka
    double teiKin = 0;  // fTeiKin
    double zai = 0, rKin = 0, kKin = 0;  // fZai, fRKin, fKKin
    std::array<double, 5> ta{};          // fTa0Kin .. fTa4Kin
    double zRitsu = 0;  // fZRitsu, per cent
    int zHasu = 0;      // fZHasu
    double buKin = 0, buKin2 = 0;  // fBuKin, fBuKin2
    double roumu1 = 0;             // fRoumu1 (0 when empty)
    bool invoice = false;          // fPHyo is 2
    double zenSei = 0;             // fZenSei
    double nyukin = 0;             // fNyukin
};

// Reads the fields above from the current record of the header table.
EstimateAmounts ReadEstimateAmounts(db::Table& header);

// Sales and tax of an invoice by the tax handling: 1 the tax computed from
// fKin, 2 the typed tax out of fKin, 3 the tax taken out of the
// tax-inclusive total; any other handling gives 0 and 0.
struct SalesAndTax {
    double sales = 0;
    double tax = 0;
};
SalesAndTax InvoiceSalesAndTax(const EstimateAmounts& a);

// The running account of an invoice: 当月請求額 and 前月繰越額.
struct InvoiceAccount {
    double billed = 0;   // previous + sales + tax - payment
    double carried = 0;  // previous - payment
};
InvoiceAccount SeikyuKeisan(double zenSei, double nyukin, const SalesAndTax& salesTax);

// Whether estimate `misNo` has a payment line (kind 11) in any of its
// construction items; read through a cursor of its own on the work tables.
bool HasPaymentLine(db::Database& work, const QString& misNo);

// One row of the amount summary: caption and formatted value.
struct SummaryRow {
    QString caption;
    QString value;
};

// The 19 rows of the summary (23 for an invoice). `classNames` are the
// settings' names of the four optional expense classes (empty when unset);
// `kinHa` is the estimate window's amount rounding, used for the labour
// costs.
std::vector<SummaryRow> AmountSummaryRows(const EstimateAmounts& a, const std::array<QString, 4>& classNames,
                                          int kinHa);

}  // namespace nm
