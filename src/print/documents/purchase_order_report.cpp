// The purchase order document's walk over the material summary rows.
#include "print/documents/purchase_order_report.h"

#include "app/data_module.h"
#include "common/format_float.h"
#include "print/documents/document_items.h"

namespace nm {

// Keeps the data module to look up the order destination when the run starts.
TFrmQr6::TFrmQr6(TFrmDbm& dbm, QWidget* parent) : TFrmQr2(parent), dbm_(dbm) {
    setObjectName(QStringLiteral("FrmQr6"));
}

bool TFrmQr6::IsMaterialRow(int row) const {
    // A heading row has neither an estimate quantity nor a price. A material row is any other row
    // whose code is not blank.
    const bool heading = Grid->Cell(summary_col::kEstQty, row).isEmpty() && Grid->Cell(summary_col::kPrice, row).isEmpty();
    return !heading && !Grid->Cell(summary_col::kCode, row).trimmed().isEmpty();
}

bool TFrmQr6::MaterialRowsFollow() const {
    // Scans from StrCnt to the grid's end. At foot time StrCnt is already past the page's last
    // printed row.
    for (int row = StrCnt; Grid && row <= Grid->RowCount() - 1; ++row)
        if (IsMaterialRow(row)) return true;
    return false;
}

void TFrmQr6::PassRow(int row) {
    // Only heading rows change PrtHinsyu, taking their code as a number. A non-heading row with a
    // blank code passes without effect.
    if (Grid->Cell(summary_col::kEstQty, row).isEmpty() && Grid->Cell(summary_col::kPrice, row).isEmpty())
        PrtHinsyu = Grid->Cell(summary_col::kCode, row).trimmed().toInt();
}

void TFrmQr6::PrintMyReport() {
    // The destination: the code before the first blank of the box's text.
    const int code = HatText.section(QLatin1Char(' '), 0, 0).toInt();
    db::Table hat(dbm_.DbTbl, QStringLiteral("M6HAT.db"));
    hat.Open();
    // Code and name are stored only when a code above 0 finds a record, and each page head reuses
    // them.
    hatFound_ = code > 0 && hat.FindKey({code});
    if (hatFound_) {
        hatCode_ = hat.FieldByName("fCD").AsString();
        hatName_ = hat.FieldByName("fMei").AsString();
    }
    BeginReport();
    StrCnt = 1;
    LCnt = 1;
    LayoutNo = 1;
    GyoNo = 1;
    PrtHinsyu = 0;
    // The running sums cover the whole order and are never reset per page.
    wRuiKin = wRuiGen = wRuiKou = 0;
    oldfMei = QString(QChar(0x0100));
    const int rows = Grid ? Grid->RowCount() : 1;
    while (StrCnt <= rows - 1) {
        // Rows that are not material rows are passed before a page is started, so a page begins
        // only when a material row is next.
        if (!IsMaterialRow(StrCnt)) {
            PassRow(StrCnt++);
            continue;
        }
        if (!NextRowPage([&] { PrintRowPageHead(); }, [&] { PrintFootBand(RowsTop()); })) break;
        int y = RowsTop();
        // StrCnt advances for every row, LCnt only for printed ones. Past the grid's end, the
        // first condition fails, so blank rows fill the page.
        for (; LCnt <= PageRows() && PollRow(); ++StrCnt) {
            if (StrCnt <= rows - 1 && !IsMaterialRow(StrCnt)) {
                PassRow(StrCnt);
                continue;
            }
            PrintDetailBand(y);
            ++LCnt;
            y += GyoHeight;
        }
        PrintFootBand(y);
        FinishPage();
    }
    EndReport();
}

void TFrmQr6::PrintPageHead(int posY) {
    if (hatFound_) {
        // Written into page-head band 10 plus the head number before the base class draws the
        // head.
        const int key = 10 + Page.PgHeadNo[LayoutNo];
        SetItemText(*this, key, 142, hatCode_);
        SetItemText(*this, key, 143, hatName_);
    }
    TFrmQr2::PrintPageHead(posY);
}

void TFrmQr6::SetDetailValues() {
    // Every item of the detail and foot bands starts blank, pictures too.
    ClearDetailItems(*this, QStringLiteral("KPr"), true);
    TFrmQr2::SetDetailValues();
    const int key = 20 + BandDigit(Page.Pg2DFlg);
    if (!Grid || StrCnt > Grid->RowCount() - 1) {
        // Blank fill rows also advance the line number.
        ++GyoNo;
        return;
    }
    // GyoNo numbers the printed rows across all pages. PrtHinsyu is the code of the latest heading
    // row passed, and is omitted while it is 0.
    SetItemText(*this, key, 24, QString::number(GyoNo++));
    if (PrtHinsyu != 0) SetItemText(*this, key, 67, QString::number(PrtHinsyu));
    wRuiKin += ParseAmountText(Grid->Cell(summary_col::kAmount, StrCnt));
    wRuiGen += ParseAmountText(Grid->Cell(summary_col::kCostAmount, StrCnt));
    wRuiKou += ParseAmountText(Grid->Cell(summary_col::kManHours, StrCnt));
}

void TFrmQr6::SetFootValues() {
    const int key = 30 + BandDigit(Page.Pg2FFlg);
    const QString amountFormat = Page.rKin0 != 0 ? QStringLiteral("#") : QStringLiteral("#0");
    // Sums are held in ten-thousandths. Item 105 is the profit, kin minus gen.
    const double kin = double(wRuiKin) / 10000, gen = double(wRuiGen) / 10000;
    SetItemText(*this, key, 103, FormatFloat(amountFormat, kin));
    SetItemText(*this, key, 104, FormatFloat(amountFormat, gen));
    SetItemText(*this, key, 105, FormatFloat(amountFormat, kin - gen));
    // The margin percent is written only for a nonzero total, e.g. kin 1000 and gen 800 give 20.0.
    if (wRuiKin != 0) SetItemText(*this, key, 106, FormatFloat(QStringLiteral("0.0"), (kin - gen) / kin * 100));
    // Man-hours keep four decimals, under a format chosen by rKin0.
    SetItemText(*this, key, 107,
                FormatFloat(Page.rKin0 != 0 ? QStringLiteral("0.0000;;#") : QStringLiteral("0.0000"),
                            double(wRuiKou) / 10000));
    // The foot's text: the layout's next-page text while the order goes on,
    // its last-page text under the order's total.
    SetItemText(*this, key, 32, MaterialRowsFollow() ? Page.rJiyoM1 : Page.rJiyoM2);
    // These three items receive a single blank.
    for (int item : {33, 34, 141}) SetItemText(*this, key, item, QStringLiteral(" "));
}

}  // namespace nm
