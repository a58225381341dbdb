// The print dialog's pipeline.
#include "print/dialog/print_run.h"

#include "app/calc/delete_estimate.h"
#include "app/calc/item_tree.h"
#include "app/data_module.h"
#include "app/summary/expense_category.h"
#include "platform/errors.h"
#include "print/documents/cost_breakdown_report.h"
#include "print/documents/document_run.h"
#include "print/documents/estimate_tree_report.h"
#include "print/documents/purchase_order_report.h"
#include "print/progress_window.h"

#include <QDateTime>
#include <QLabel>

#include <array>
#include <memory>

namespace nm {

namespace {

// The settings that the documents read from the settings table.
struct Settings {
    // True only when the settings row's fJyun is exactly "0"; the same flag picks KbnIX3 in
    // MakeItemForm and makes RunPrintDocument renumber with SetKbnIndex.
    bool treeOrder = false;  // fJyun '0'
    // Read as integers from fSuSyo and fTanSyo; a value that is not a number reads as 0.
    int suSyo = 0, tanSyo = 0;
};

// Only the first row of M10drv.DB counts; an empty table gives the defaults: tree order off and
// both values 0.
Settings ReadSettings(TFrmDbm& dbm) {
    Settings s;
    db::Table drv(dbm.DbIni, QStringLiteral("M10drv.DB"));
    drv.Open();
    if (drv.IsEmpty()) return s;
    drv.First();
    s.treeOrder = drv.FieldByName("fJyun").AsString() == QLatin1String("0");
    s.suSyo = drv.FieldByName("fSuSyo").AsString().toInt();
    s.tanSyo = drv.FieldByName("fTanSyo").AsString().toInt();
    return s;
}

// The purchase order gets a TFrmQr6 that also carries the destination text; the material summary
// gets a plain TFrmQr2. Both share the grid, the two settings values and a job title made of the
// caption plus the document's name.
std::unique_ptr<TFrmQr2> MakeSummaryForm(TFrmDbm& dbm, const PrintRunRequest& r, const Settings& s) {
    std::unique_ptr<TFrmQr2> form;
    if (r.kind == ReportKind::PurchaseOrder) {
        auto order = std::make_unique<TFrmQr6>(dbm);
        order->HatText = r.hatText;
        order->JobTitle = r.caption + QStringLiteral("：発注書");
        form = std::move(order);
    } else {
        form = std::make_unique<TFrmQr2>();
        form->JobTitle = r.caption + QStringLiteral("：材料集計表");
    }
    form->Grid = r.grid;
    form->gSuSyo = s.suSyo;
    form->gTanSyo = s.tanSyo;
    return form;
}

// The cost breakdown uses TFrmQr3; the estimate uses TFrmQr1s when kOptTree is on, else TFrmQr1.
// Indent and first-level bold reach only the tree form.
std::unique_ptr<TItemReport> MakeItemForm(TFrmDbm& dbm, const PrintRunRequest& r, const Settings& s) {
    const PrintOptions& o = r.options;
    std::unique_ptr<TItemReport> form;
    if (r.kind == ReportKind::CostBreakdown) {
        auto costs = std::make_unique<TFrmQr3>(dbm, r.misNo);
        costs->BukakeSW = o[kOptBukake] ? 1 : 0;
        costs->JobTitle = r.caption + QStringLiteral("：原価明細書");
        form = std::move(costs);
    } else {
        form = o[kOptTree] ? std::make_unique<TFrmQr1s>(dbm, r.misNo) : std::make_unique<TFrmQr1>(dbm, r.misNo);
        // An item that never had its print flag set (null) is printed.
        form->KbnFilter = o[kOptAllItems] ? QStringLiteral("fFLG = 1")
                                          : QStringLiteral("(fFLG = 1) and ((fPrtFlg = 0) or (fPrtFlg = null))");
        if (o[kOptTree]) {
            form->myIndent = r.indentMm;
            form->SouBold = o[kOptTreeBold];
        }
        form->JobTitle = r.caption + QStringLiteral("：見積書");
    }
    form->gSuSyo = s.suSyo;
    form->gTanSyo = s.tanSyo;
    // KbnIX3 goes with the renumbering that RunPrintDocument does through SetKbnIndex in tree
    // order; otherwise the KbnIX2 order is used unchanged.
    form->KbnIndex = s.treeOrder ? QStringLiteral("KbnIX3") : QStringLiteral("KbnIX2");
    // The result is 0 when remark colouring is off, 1 for the whole line and 2 otherwise. For
    // example, kOptRem on with kOptRemLine off gives 2. Bold and colour also need kOptRem, so
    // kOptRemBold alone changes nothing.
    form->RemSW = o[kOptRem] ? (o[kOptRemLine] ? 1 : 2) : 0;
    form->RemBold = o[kOptRem] && o[kOptRemBold];
    if (o[kOptRem]) form->RemColor = r.remColor;
    return form;
}

// The switch covers all four report kinds: the two summary documents share one builder and the two
// item documents share the other.
std::unique_ptr<TFrmQr0> MakeForm(TFrmDbm& dbm, const PrintRunRequest& r, const Settings& s) {
    switch (r.kind) {
    case ReportKind::MaterialSummary:
    case ReportKind::PurchaseOrder: return MakeSummaryForm(dbm, r, s);
    case ReportKind::Estimate:
    case ReportKind::CostBreakdown: return MakeItemForm(dbm, r, s);
    }
    return nullptr;
}

// The slot field of the header that a completed run of the document writes.
const char* RunSlotField(ReportKind kind) {
    // The purchase order has no slot field, so its completed runs record nothing in the header.
    switch (kind) {
    case ReportKind::Estimate: return "fPPatNo";
    case ReportKind::MaterialSummary: return "fZPatNo";
    case ReportKind::CostBreakdown: return "fGPatNo";
    case ReportKind::PurchaseOrder: return nullptr;
    }
    return nullptr;
}

}  // namespace

// Any other character, such as '6' (which KindText names 件名一覧表), gives no kind, because no run
// prints it.
std::optional<ReportKind> ReportKindOf(QChar stored) {
    switch (stored.unicode()) {
    case '1': return ReportKind::Estimate;
    case '2': return ReportKind::MaterialSummary;
    case '3': return ReportKind::CostBreakdown;
    case '5': return ReportKind::PurchaseOrder;
    default: return std::nullopt;
    }
}

// True as soon as one row of M10PrtMei.DB carries this estimate number; the table is opened afresh
// on each call.
bool HasOverflowRows(TFrmDbm& dbm, const QString& misNo) {
    db::Table pMei(dbm.DbIni, QStringLiteral("M10PrtMei.DB"));
    pMei.Open();
    return pMei.Locate(QStringLiteral("fMisNo"), {misNo});
}

// A missing estimate returns an error before any table is changed. Otherwise the item flags are
// set and, in tree order, the items are renumbered. This estimate's overflow rows are cleared
// before pMei is opened, and only then is the form built.
PrintRunResult RunPrintDocument(TFrmDbm& dbm, const PrintRunRequest& r) {
    PrintRunResult result;
    const Settings settings = ReadSettings(dbm);
    db::Table ken(dbm.DbIni, QStringLiteral("M10KENMEI.DB"));
    ken.Open();
    if (!ken.FindKey({r.misNo})) {
        result.error = QStringLiteral("\r\n見積書が見つかりません");
        return result;
    }
    SetKouFlgAll(dbm, r.misNo);
    if (settings.treeOrder) {
        int no = 0;
        SetKbnIndex(dbm, r.misNo, 0, no);
    }
    DeletePrtMeiFile(dbm, r.misNo);
    db::Table pMei(dbm.DbIni, QStringLiteral("M10PrtMei.DB"));
    pMei.Open();

    // The own company and the memo pages for the head and foot items.
    db::Table sya(dbm.DbTbl, QStringLiteral("M10SYA.db"));
    sya.Open();
    // The company lambda reads sya's located row by reference, so it only works while this run is
    // still going on.
    const bool hasCompany = sya.Locate(QStringLiteral("fCD"), {ken.FieldByName("fSyaCD").AsInteger()});
    db::Table memo(dbm.DbIni, QStringLiteral("M9memo.db"));
    memo.Open();
    FillOptions fill;
    fill.printDate = !r.options[kOptNoDate];
    fill.expenseNames = ExpenseCategories::Read(dbm).Names();
    if (hasCompany) fill.company = [&sya](const char* field) { return sya.FieldByName(field).Value(); };
    // Page 0 fills memo1 and page 1 fills memo2; a page with no row leaves its text empty.
    for (int page = 0; page <= 1; ++page)
        if (memo.Locate(QStringLiteral("fMisNo;fPage"), {r.misNo, page}))
            (page == 0 ? fill.memo1 : fill.memo2) = memo.FieldByName("fMemo").AsString();
    const bool summary = r.kind == ReportKind::MaterialSummary || r.kind == ReportKind::PurchaseOrder;
    // The totals come from the grid's last row; a null or empty grid leaves fill.summary unset.
    if (summary && r.grid && r.grid->RowCount() > 0) {
        const int last = r.grid->RowCount() - 1;
        fill.summary = FillOptions::Summary{r.grid->Cell(summary_col::kAmount, last),
                                            r.grid->Cell(summary_col::kCostAmount, last), r.summarisedItems};
    }
    LayoutLoadContext context;
    // fPHyo is read as an integer, so a non-numeric value gives 0.
    context.estimatePrintKind = ken.FieldByName("fPHyo").AsString().toInt();
    context.suSyo = settings.suSyo;
    context.tanSyo = settings.tanSyo;
    // The layout changes the orientation on this copy, not on the request's device mode;
    // context.printer points at it for the whole run.
    DeviceMode printer = r.printer;
    context.printer = &printer;
    context.followPrinter = r.options[kOptDefault];
    // On each call, the shared options are copied and then given the page's report kind and
    // zero-blank flag. The header fields come from ken's current row.
    context.fillPrintItems = [&](TLayoutForm& form, int band) {
        FillOptions options = fill;
        options.repKind = form.Page.RepKind;
        options.zeroBlank = form.Page.rKin0;
        FillPrintItems(form, [&ken](const char* field) { return ken.FieldByName(field).Value(); }, options, band);
    };

    std::unique_ptr<TFrmQr0> form = MakeForm(dbm, r, settings);
    const PrintOptions& o = r.options;
    // Image output also runs through the preview path, so PrevFlg is on for it as well.
    form->PrevFlg = r.preview || o[kOptOut];
    form->OutputFileFlg = o[kOptOut];
    form->OutputFileName = r.outputFile;
    form->GrpMeiFlg = o[kOptGroup];
    form->ScaleFlg = o[kOptScale];
    // The purchase order colours no negative values.
    form->FuSW = o[kOptFu] && r.kind != ReportKind::PurchaseOrder ? (o[kOptFuLine] ? 1 : 2) : 0;
    form->FuColor = r.fuColor;
    form->PrinterName = r.printerName;
    form->PdfFileName = r.pdfFile;
    // A copy count of 0 or less prints one copy.
    form->Copies = std::max(1, r.copies);
    // A layout that names no paper of its own prints on the printer's.
    form->Page.Qr0_Page_PaperSize = printer.paperNumber;
    form->Qr0_PrinterSettings_FirstPage = r.fromPage;
    form->Qr0_PrinterSettings_LastPage = r.toPage;
    // Only the estimate gets the overflow table that was cleared above.
    if (r.kind == ReportKind::Estimate) form->TblPMei = &pMei;

    // The progress window lives for the run; the print form reports to it.
    auto progress = std::make_unique<TFrmPMsg2>(r.printerName, r.parent);
    progress->setWindowTitle(r.preview ? QStringLiteral("プレビュー準備中...") : QStringLiteral("印刷中..."));
    progress->LName->setText(form->JobTitle);
    progress->PrtForm = form.get();
    // The global FrmPMsg2 lets the print form reach the progress window; it must not outlive the
    // window.
    FrmPMsg2 = progress.get();
    progress->show();
    progress->repaint();
    // Closing's destructor runs on every return below. It clears the global first and then
    // destroys the window. Because it is declared after form, it runs before the print form is
    // destroyed.
    struct Closing {
        std::unique_ptr<TFrmPMsg2>& window;
        ~Closing() {
            FrmPMsg2 = nullptr;
            window.reset();
        }
    } closing{progress};

    QString error;
    // If the layout fails to load, the loader's message becomes the result and nothing is
    // recorded.
    if (!LoadDocumentLayout(*form, r.layoutPath, context, &error)) {
        result.error = error;
        return result;
    }
    // Only Error exceptions become a result message; other exception types pass on to the caller.
    try {
        form->PrintMyReport();
    } catch (const Error& e) {
        result.error = e.message();
        return result;
    }
    // The tag is kept even when output fails, so the caller can see the form's run state.
    result.tag = form->Tag;
    // An output error is checked before completion, so a failed image file counts as not completed
    // and records nothing.
    if (!form->OutputError.isEmpty()) {
        result.error = form->OutputError;
        return result;
    }
    result.completed = form->Tag != kRunCancelled;
    // What a completed run records in the estimate: the slot it ran on and,
    // for an estimate on the printer, the print date. A cancelled or failed
    // run records nothing.
    const char* slotField = RunSlotField(r.kind);
    // The slot is written as its field, for example slot 10 as "A" and slot 3 as "3".
    if (result.completed && slotField) {
        ken.Edit();
        ken.FieldByName(slotField).SetAsString(ReportSlotField(r.slot));
        // The print date is set only for an estimate that actually went to the printer: not for a
        // preview and not for image output.
        if (r.kind == ReportKind::Estimate && !r.preview && !o[kOptOut])
            ken.FieldByName("fPrDate").SetAsDateTime(QDateTime::currentDateTime());
        ken.Post();
    }
    return result;
}

}  // namespace nm
