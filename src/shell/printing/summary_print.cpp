// The material summary page's print command.
#include "shell/printing/summary_print.h"

#include "app/data_module.h"
#include "editor/summary/material_summary_page.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/estimate_window.h"
#include "estimatefile/report_names.h"
#include "platform/errors.h"
#include "platform/ini_settings.h"
#include "platform/messages.h"
#include "print/documents/document_run.h"
#include "print/documents/material_summary_report.h"
#include "shell/settings_globals.h"

#include <memory>

namespace nm {

namespace {

// The slot a slot field names: "A" slot 10, a digit 1-9 its slot, else none.
int SlotOf(const QString& field) {
    if (field == QLatin1String("A")) return 10;
    const int n = field.toInt();
    return field > QLatin1String("0") && n >= 1 && n <= 9 ? n : 0;
}

void PrintSummary(TFrmMis& window) {
    TFrmDbm& dbm = *FrmDbm;
    const QString misNo = window.Name();
    db::Table ken(dbm.DbIni, QStringLiteral("M10KENMEI.DB"));
    ken.Open();
    if (!ken.FindKey({misNo})) return;
    const auto header = [&ken](const char* field) { return ken.FieldByName(field).Value(); };
    db::Table rep(dbm.DbIni, QStringLiteral("M10RepName.DB"));
    rep.Open();

    const SummaryGrid& grid = window.SummaryPage->grid();
    db::Table lines(dbm.DbIni, QStringLiteral("M9MEISAI.DB"));
    lines.Open();
    const FillOptions::Summary summary{
        grid.Cell(summary_col::kAmount, grid.RowCount() - 1),
        grid.Cell(summary_col::kCostAmount, grid.RowCount() - 1),
        SummarisedItemsText(window.ZaiKNos, [&](const QString& item) {
            return lines.Locate(QStringLiteral("fMisNo;fHinCD"), {misNo, item})
                       ? lines.FieldByName("fMei").AsString()
                       : QString();
        })};

    LayoutLoadContext context;
    context.estimatePrintKind = ken.FieldByName("fPHyo").AsString().toInt();
    context.suSyo = gSuSyo;
    context.tanSyo = gTanSyo;
    context.fillPrintItems = [&](TLayoutForm& form, int band) {
        FillOptions options;
        options.repKind = form.Page.RepKind;
        options.zeroBlank = form.Page.rKin0;
        options.summary = summary;
        FillPrintItems(form, header, options, band);
    };

    QList<int> order;
    if (const int last = SlotOf(ken.FieldByName("fZPatNo").AsString().trimmed())) order << last;
    for (int slot = 1; slot <= 10; ++slot)
        if (!order.contains(slot)) order << slot;
    std::unique_ptr<TFrmQr2> form;
    for (int slot : order) {
        QString name = GetRepName(rep, misNo, quint16(slot));
        if (name.isEmpty()) name = IniSettings::ReportFile(slot);
        const QString path = FindLayoutFile(IniSettings::RepDir(), name);
        if (path.isEmpty()) continue;
        auto candidate = std::make_unique<TFrmQr2>();
        QString error;
        if (LoadDocumentLayout(*candidate, path, context, &error) && candidate->Page.RepKind == 2) {
            form = std::move(candidate);
            break;
        }
    }
    if (!form) {
        showWarning(QStringLiteral("\r\nレポートファイルが見つかりません"));
        return;
    }
    form->Grid = &grid;
    form->gSuSyo = gSuSyo;
    form->gTanSyo = gTanSyo;
    form->JobTitle = misNo + QStringLiteral("：材料集計表");
    form->PrevFlg = true;
    form->PrintMyReport();
    if (form->Tag == kRunPrintAgain) {
        form->PrevFlg = false;
        form->PrintMyReport();
    }
}

}  // namespace

void registerSummaryPrintCommand() {
    estimateCommands().add(QStringLiteral("BtnPrt1Click"),
                           [](TFrmMis& window, const QString&) { PrintSummary(window); });
}

}  // namespace nm
