// The estimate window's side of two links to lower floors: confirmed options
// change its look at once (OptionsListener), and the hidden diagnostic
// commands reach its summary grid, memo and change flag (EstimateDiagnostics).
#include "editor/window/estimate_window.h"

#include "editor/lines/detail_grid.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTableView>

namespace nm {

void TFrmMis::optionsApplied(const AppliedOptions& o) {
    // Expense column captions, in the labels later layouts read and in the
    // columns the grid shows now.
    std::vector<TColumn> columns = DBGrd1->Columns();
    for (size_t k = 0; k < 4; ++k) {
        const QString kei = QStringLiteral("fEKei%1").arg(k + 1), gen = QStringLiteral("fEGen%1").arg(k + 1);
        labels_[kei.toLower()] = o.expenseCaptions[k];
        labels_[gen.toLower()] = o.expenseCostCaptions[k];
        for (TColumn& c : columns) {
            if (c.FieldName.compare(kei, Qt::CaseInsensitive) == 0) c.Title = o.expenseCaptions[k];
            if (c.FieldName.compare(gen, Qt::CaseInsensitive) == 0) c.Title = o.expenseCostCaptions[k];
        }
    }
    DBGrd1->SetColumns(std::move(columns));

    // The line-number column and the grid font.
    gyoFont_ = o.lineNumberText;
    gyoBack_ = o.lineNumberBack;
    gyoBold_ = o.lineNumberBold;
    QFont gridFont = DBGrd1->font();
    if (!o.gridFont.isEmpty() && gridFont.family() != o.gridFont) gridFont.setFamily(o.gridFont);
    if (o.gridFontSize > 0 && gridFont.pointSize() != o.gridFontSize) gridFont.setPointSize(o.gridFontSize);
    if (gridFont != DBGrd1->font()) DBGrd1->setFont(gridFont);
    DBGrd1->viewport()->update();

    // The cover sheet: its layouts grow with the font; the date panels of the
    // status bar widen with it.
    QFont coverFont = Tbs1->font();
    if (!o.coverFont.isEmpty() && coverFont.family() != o.coverFont) coverFont.setFamily(o.coverFont);
    if (o.coverFontSize > 0 && coverFont.pointSize() != o.coverFontSize) {
        coverFont.setPointSize(o.coverFontSize);
        for (int i = 0; i <= 2; ++i)
            if (auto* l = StBar5->findChild<QLabel*>(QStringLiteral("Panel%1").arg(i)))
                l->setFixedWidth(coverPanelWidth(o.coverFontSize));
    }
    if (coverFont != Tbs1->font()) Tbs1->setFont(coverFont);

    for (int n = 1; n <= 5; ++n)
        if (QAction* a = menuItem(QStringLiteral("MnPat%1").arg(n)))
            a->setText(o.patternCaptions[static_cast<size_t>(n - 1)]);
    SetGridTitleColor(*this);
}

void TFrmMis::hideSummaryColumns(const std::vector<int>& columns) {
    if (!StrGrd1) return;
    for (int c : columns) StrGrd1->setColumnWidth(c, 0);
}

void TFrmMis::appendHeaderMemoLines(const QStringList& lines) {
    if (TblKen.State() == db::DataSetState::Browse && !TblKen.IsEmpty()) DsrKen.Edit();
    for (const QString& line : lines) DBMemo1->appendPlainText(line);
}

}  // namespace nm
