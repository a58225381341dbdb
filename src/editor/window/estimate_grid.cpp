// The estimate window's detail grid: the lines of one construction item with
// the totals in the page's header panel, and the grid's column layouts.
#include "app/calc/calc_support.h"
#include "app/data_module.h"
#include "editor/window/estimate_window.h"
#include "editor/window/main_window_port.h"
#include "platform/settings/registry_settings.h"
#include "platform/utf8_text.h"

#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QTabWidget>
#include <cmath>

namespace nm {

namespace {


// "#,##0": whole number, half away from zero, thousands separated by ",".
QString thousands(double value) {
    QLocale c(QLocale::C);
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    // std::round sends halves away from zero before the cast: 1234567.5 becomes "1,234,568" and
    // -2.5 becomes "-3".
    return c.toString(static_cast<qlonglong>(std::round(value)));
}

bool rightAligned(db::Table& lines, const QString& field) {
    const db::Field* f = lines.FindField(field);
    // An existing field is judged by what it holds; a field the table lacks (or any field while
    // the table is closed) is judged by its name alone.
    return f ? HoldsNumber(*f) : IsNumberTextField(field);
}

}  // namespace

// ---- Lines of one item ----------------------------------------------------------

void TFrmMis::SetMeisai(int KouNo) {
    const QString key = Name();
    // Controls stay disabled while the index and range change, so the grid does not follow each
    // step.
    DsrMei.DisableControls();
    LKouNo->setText(QString::number(KouNo));
    if (KouNo != 0) {
        LTitle1->setText(u("項目計"));
        // The range of the item shown before is cancelled, so FindKey searches every line of the
        // estimate and not only that item's lines.
        TblMei.CancelRange();
        TblMei.SetIndexName(QStringLiteral("MeiIX2"));
        // Under MeiIX2 the key is the estimate name and the item number as text; the row found is
        // the item's own line, whose prices fill the header totals. When no row is found, the
        // labels keep their previous text.
        if (TblMei.FindKey({key, QString::number(KouNo)})) {
            LKouName->setText(TblMei.FieldByName("fMei").AsString());
            LKin->setText(thousands(Num(TblMei, "fMTan")) + QLatin1Char(' '));
            LGen->setText(thousands(Num(TblMei, "fMGen")) + QLatin1Char(' '));
            LSKin->setText(thousands(Num(TblMei, "fSouTan")) + QLatin1Char(' '));
            LTKin->setText(thousands(Num(TblMei, "fTeiTan")) + QLatin1Char(' '));
        }
        // The default index is restored before SetRange below, so the range is set on the default
        // index's key of name and item number.
        TblMei.SetIndexName({});
    } else if (!TblKen.IsEmpty()) {
        LKouName->setText(TblKen.FieldByName("fKMei").AsString());
        LKin->setText(thousands(Num(TblKen, "fKin")) + QLatin1Char(' '));
        LGen->setText(thousands(Num(TblKen, "fGenka")) + QLatin1Char(' '));
        LSKin->setText(thousands(Num(TblKen, "fSouKin")) + QLatin1Char(' '));
        LTKin->setText(thousands(Num(TblKen, "fTeiKin")));
        LTitle1->setText(u("合  計"));
    }
    // Whatever the branch above, the grid then shows only the lines whose key is this estimate and
    // item.
    TblMei.SetRange({key, KouNo}, {key, KouNo});
    // Enabling tells the controls that the rows changed (the source was
    // enabled before this call) or leaves it to the caller that disabled it.
    DsrMei.EnableControls();
    // The count is taken after the range is set, so it is the number of lines of this item only.
    const int count = TblMei.RecordCount();
    LGyo->setText(QString::number(count));
    SetMeisaiHeader();
    if (count == 0) state_.InsGyoNo = 1;
}

void TFrmMis::SetMeisaiHeader() {
    const int kouNo = ShownItem();
    // Without a TblKbn row for the estimate and the item shown, the header labels keep what they
    // showed before.
    if (!TblKbn.FindKey({Name(), kouNo})) return;
    if (Int(TblKbn, "fPrtFlg") != 0) {
        LPNo->hide();
        LMHead->setText(u("内訳印刷しない"));
        return;
    }
    LMHead->setText(u("明細ﾍｯﾀﾞ："));
    LPNo->show();
    const int pNo = Int(TblKbn, "fPNo");
    // pNo 0, 98 and 99 show 自動, 項目 and 明細; any other number is shown as it is. For example, pNo 5
    // with layout 2 gives "5  ﾚｲｱｳﾄ：2"; a layout of 0 adds nothing.
    QString text = pNo == 0 ? u("自動") : pNo == 98 ? u("項目") : pNo == 99 ? u("明細") : QString::number(pNo);
    const int layout = Int(TblKbn, "fLayout");
    if (layout != 0) text += u("  ﾚｲｱｳﾄ：") + QString::number(layout);
    LPNo->setText(text);
}

// ---- Column layouts ----------------------------------------------------------------

int TFrmMis::GetMeisaiPattern() const {
    auto checked = [this](const QString& item) {
        QAction* a = menuItem(item);
        return a && a->isChecked();
    };
    // The order decides: composite bulk edit wins over everything, then a closed estimate table
    // gives 1, then fPHyo "2" gives 2, and only after these are the user patterns looked at.
    if (checked(QStringLiteral("MnFuEdit"))) return 4;
    if (!TblKen.Active()) return 1;
    // The const method reads the estimate row through a non-const reference.
    auto& ken = const_cast<db::Table&>(TblKen);
    if (!ken.IsEmpty() && ken.FieldByName("fPHyo").AsString() == QStringLiteral("2")) return 2;
    // User patterns map to 11 to 15, and the highest ticked one is taken: with MnPat3 ticked the
    // result is 13.
    for (int n = 5; n >= 1; --n)
        if (checked(QStringLiteral("MnPat%1").arg(n))) return 10 + n;
    return 1;
}

QString TFrmMis::fieldLabel(const QString& field) const {
    // labels_ is keyed by lower-case names, so the lookup ignores case. Its labels come before the
    // built-in captions; a field found nowhere is shown under its own name.
    const auto it = labels_.find(field.toLower());
    if (it != labels_.end()) return it->second;
    if (field.compare(QLatin1String("fGyoNo"), Qt::CaseInsensitive) == 0) return u("行");
    if (field.compare(QLatin1String("fHinCD"), Qt::CaseInsensitive) == 0) return u("コード");
    if (field.compare(QLatin1String("fGyoKu"), Qt::CaseInsensitive) == 0) return u("区");
    if (const CatalogueColumn* c = catalogueColumn(field)) return u(c->caption);
    return field;
}

// CreateMeiGrid: the grid's columns from the estimate's layout rows.
bool TFrmMis::CreateMeiGrid(int pattern) {
    // Returning false without the database form or without layout rows leaves the grid's columns
    // as they were.
    if (!FrmDbm) return false;
    const std::vector<GridLayoutRow> rows = readGridLayout(FrmDbm->TblGrd, Name(), pattern);
    if (rows.empty()) return false;
    // The tax setting is read as text and becomes 0 when the estimate is empty or the text is not
    // a number.
    const int zSyori = TblKen.IsEmpty() ? 0 : TblKen.FieldByName("fZSyori").AsString().toInt();
    const std::vector<GridColumnDef> defs = gridColumnsFor(rows, zSyori, mainWindowPort().screenDpi());
    std::vector<TColumn> columns;
    // columnExtras_ is rebuilt alongside the columns; currentGridColumns and removeGridColumns
    // pair its entries with the grid's columns by position.
    columnExtras_.clear();
    for (const GridColumnDef& column : defs) {
        // A layout row may name a field that the detail lines lack (a
        // damaged or foreign pattern file): no column for it.
        if (TblMei.Active() && !TblMei.FindField(column.field)) continue;
        TColumn c;
        c.FieldName = column.field;
        c.Title = fieldLabel(column.field);
        c.Width = column.width;
        c.ReadOnly = column.readOnly;
        c.Alignment = rightAligned(TblMei, column.field) ? Qt::AlignRight : Qt::AlignLeft;
        c.ImeMode = column.japaneseInput ? imHira : imSAlpha;
        columns.push_back(c);
        // The first layout row naming the column's field is kept as its extra data.
        for (const GridLayoutRow& r : rows)
            if (r.field == column.field) {
                columnExtras_.push_back(r);
                break;
            }
    }
    // The line-number colours are read before the columns are set, so paintGridCell draws the new
    // grid with them.
    gyoFont_ = RegSettings::GyoFColor();
    gyoBack_ = RegSettings::GyoBColor();
    gyoBold_ = RegSettings::GyoBold();
    DBGrd1->SetColumns(std::move(columns));
    state_.GridPattern = pattern;
    // The detail page's caption names the user pattern shown.
    QString caption = u("明細");
    // A ticked user pattern whose name field exists in TblDrv's first row adds that name to the
    // caption: with MnPat2 ticked and fMeiPat2 "A", the tab reads "明細 [A]".
    for (int n = 1; n <= 5; ++n) {
        QAction* a = menuItem(QStringLiteral("MnPat%1").arg(n));
        if (!a || !a->isChecked() || !FrmDbm->TblDrv.Active() || FrmDbm->TblDrv.IsEmpty()) continue;
        FrmDbm->TblDrv.First();
        if (db::Field* f = FrmDbm->TblDrv.FindField(QStringLiteral("fMeiPat%1").arg(n)))
            caption += QStringLiteral(" [") + f->AsString() + QLatin1Char(']');
    }
    PgcMis->setTabText(kPageDetail, caption);
    return true;
}

void TFrmMis::LoadGridIniData(const QString& file, int pattern) {
    if (FrmDbm) nm::LoadGridIniData(FrmDbm->TblGrd, Name(), file, pattern);
}

std::vector<GridLayoutRow> TFrmMis::currentGridColumns() const {
    // Widths are turned back into stored units at the current screen DPI. Columns beyond the kept
    // extras start from a default row; field, width and read-only always come from the grid.
    const int dpi = mainWindowPort().screenDpi();
    std::vector<GridLayoutRow> out;
    const auto& columns = DBGrd1->Columns();
    for (size_t i = 0; i < columns.size(); ++i) {
        GridLayoutRow r = i < columnExtras_.size() ? columnExtras_[i] : GridLayoutRow{};
        r.field = columns[i].FieldName;
        r.width = toStoredWidth(columns[i].Width, dpi);
        r.readOnly = columns[i].ReadOnly;
        out.push_back(r);
    }
    return out;
}

void TFrmMis::SaveGridData(int pattern) {
    if (FrmDbm) nm::SaveGridData(FrmDbm->TblGrd, Name(), pattern, currentGridColumns(), true);
}

void TFrmMis::GridDataToFileMod() {
    // Unlike SaveGridData, the pattern is the one the menus choose now, not one passed in.
    if (FrmDbm) nm::SaveGridData(FrmDbm->TblGrd, Name(), GetMeisaiPattern(), currentGridColumns(), false);
}

void TFrmMis::SetTeikaGridHeader() {
    bool tei = false;
    // PnTei is shown exactly when some column, by any case of its name, shows fTeiKin.
    for (const TColumn& c : DBGrd1->Columns())
        tei = tei || c.FieldName.compare(QLatin1String("fTeiKin"), Qt::CaseInsensitive) == 0;
    PnTei->setVisible(tei);
}

void TFrmMis::SetFukuGridTitle() {
    QAction* composite = menuItem(QStringLiteral("MnFuk"));
    const bool on = composite && composite->isChecked();
    std::vector<TColumn> columns = DBGrd1->Columns();
    bool changed = false;
    for (TColumn& c : columns) {
        for (const char* field : {"fMTan", "fMGen"}) {
            if (c.FieldName.compare(QLatin1String(field), Qt::CaseInsensitive) != 0) continue;
            // The two price columns get （複合） after their label while MnFuk is ticked, and the bare
            // label otherwise.
            const QString title = fieldLabel(c.FieldName) + (on ? u("（複合）") : QString());
            changed = changed || c.Title != title;
            c.Title = title;
        }
    }
    // The columns are replaced only when a title really changed; the selected column is read
    // before and set again after.
    if (!changed) return;
    const int selected = DBGrd1->SelectedIndex();
    DBGrd1->SetColumns(std::move(columns));
    DBGrd1->SetSelectedIndex(selected);
}

bool TFrmMis::CheckJyogaiHin(const QString& field) const {
    QAction* restrict = menuItem(QStringLiteral("MnInHin"));
    // Hands the shared check whether a line is being edited, whether the overwrite restriction is
    // ticked, and the program's gOffHin setting.
    return nm::CheckJyogaiHin(DsrMei.State() == db::DataSetState::Edit, restrict && restrict->isChecked(),
                              mainWindowPort().settings().gOffHin, field);
}

// The grid's columns as the window is designed: the standard pattern.
void TFrmMis::setDesignColumns() {
    const int dpi = mainWindowPort().screenDpi();
    designColumns_.clear();
    columnExtras_.clear();
    // Columns come from the standard pattern at the current DPI; the read-only, alignment and
    // input-mode choices are made by field name.
    for (const PatternColumn& p : defaultPattern(1)) {
        TColumn c;
        c.FieldName = p.field;
        c.Title = fieldLabel(p.field);
        c.Width = toScreenWidth(p.width, dpi);
        c.ReadOnly = isComputedColumn(p.field);
        c.Alignment = rightAligned(TblMei, p.field) ? Qt::AlignRight : Qt::AlignLeft;
        c.ImeMode = isJapaneseInputColumn(p.field) ? imHira : imSAlpha;
        designColumns_.push_back(c);
        // The extra row keeps the pattern's stored width, no colours, and a title alignment of 0
        // for text columns and 2 for the others.
        columnExtras_.push_back({p.field, p.width, c.ReadOnly, 0, 0, isTextColumn(p.field) ? 0 : 2});
    }
    DBGrd1->SetColumns(designColumns_);
}

void TFrmMis::removeGridColumns(const QStringList& fields) {
    std::vector<TColumn> columns;
    std::vector<GridLayoutRow> extras;
    const auto& shown = DBGrd1->Columns();
    for (size_t i = 0; i < shown.size(); ++i) {
        // Names match regardless of case; an extra row is kept only with the column it belongs to,
        // so both lists stay in step.
        if (fields.contains(shown[i].FieldName, Qt::CaseInsensitive)) continue;
        columns.push_back(shown[i]);
        if (i < columnExtras_.size()) extras.push_back(columnExtras_[i]);
    }
    columnExtras_ = std::move(extras);
    DBGrd1->SetColumns(std::move(columns));
}

void TFrmMis::setFileColumns(const std::vector<nm8::GridColumnState>& file, int screenDpi) {
    // An empty list leaves the grid's columns as they are.
    if (file.empty()) return;
    std::vector<TColumn> columns;
    std::vector<GridLayoutRow> extras;
    for (const nm8::GridColumnState& f : file) {
        const bool amount = f.fieldName == QLatin1String("fKin");
        TColumn c;
        c.FieldName = f.fieldName;
        c.Title = fieldLabel(f.fieldName);
        c.Width = toScreenWidth(f.width, screenDpi);
        // fKin never becomes read-only, whatever the file says.
        c.ReadOnly = f.readOnly && !amount;
        c.Alignment = rightAligned(TblMei, f.fieldName) ? Qt::AlignRight : Qt::AlignLeft;
        // Only fMei and fBikou take hiragana input; every other column gets imClose.
        c.ImeMode = f.fieldName == QLatin1String("fMei") || f.fieldName == QLatin1String("fBikou") ? imHira : imClose;
        columns.push_back(c);
        // The extra row keeps the file's own width, not the screen width computed above.
        extras.push_back({f.fieldName, f.width, c.ReadOnly, f.colour, f.fontColour, f.titleAlignment});
    }
    columnExtras_ = std::move(extras);
    DBGrd1->SetColumns(std::move(columns));
}

// The line-number column in the registry's colours.
void TFrmMis::paintGridCell(const TDrawCellArgs& args, TCellPaint& paint) {
    if (args.ColumnDef.FieldName.compare(QLatin1String("fGyoNo"), Qt::CaseInsensitive) != 0) return;
    // Selected cells are left to the grid, so the selection stays visible on the line-number
    // column.
    if (args.Selected) return;
    // An invalid colour keeps the grid's own colour; the bold setting, by contrast, is applied to
    // every unselected line-number cell.
    if (gyoFont_.isValid()) paint.TextColor = gyoFont_;
    if (gyoBack_.isValid()) paint.Background = gyoBack_;
    paint.Font.setBold(gyoBold_);
}

// Row mode or entry mode (wEditFLG 1).
void TFrmMis::setEntryMode(int flg) {
    state_.wEditFLG = flg;
    applyGridMode();
}

void TFrmMis::applyGridMode() {
    TGridOptions options = TGridOptions(dgTitles) | dgTabs | dgCancelOnExit;
    // Entry mode edits in place without row selection; every other value selects whole rows,
    // several at a time, which the range selection of MnHani2Click needs.
    if (state_.wEditFLG == 1)
        options |= dgEditing;
    else
        options |= TGridOptions(dgRowSelect) | dgMultiSelect;
    DBGrd1->SetOptions(options);
}

}  // namespace nm
