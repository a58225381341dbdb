// Display patterns of the estimate window's detail grid.
#include "editor/files/column_patterns.h"

#include "app/data_module.h"
#include "editor/files/column_pattern_dialog.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/estimate_windows.h"
#include "editor/window/faces/file_host.h"
#include "editor/window/grid_layout.h"
#include "editor/window/main_window_port.h"

#include <QAction>

namespace nm {
namespace {

// The folder is looked up through the alias NMRAINI8 of the data module.
QString settingsFolder() { return FrmDbm->GetAliasPath(QStringLiteral("NMRAINI8")); }

QString patternFile(int pattern) { return findPatternFile(settingsFolder(), patternFileName(pattern)); }

bool taxInclusivePrices(FileHost& w) {
    // An empty header table counts as not tax-inclusive; fZSyori is compared after trimming.
    return !w.TblKen.IsEmpty() && w.TblKen.FieldByName("fZSyori").AsString().trimmed() == QStringLiteral("3");
}

// Looks for the layout row with fNo 1 for the estimate and pattern. The grid table is opened only
// when it was closed, and only then closed again, so its open state is kept.
bool hasLayoutRow(const QString& key, int pattern) {
    db::Table& grid = FrmDbm->TblGrd;
    const bool wasOpen = grid.Active();
    if (!wasOpen) grid.Open();
    const bool found = grid.Locate(QStringLiteral("fMisNo;fPHyo;fNo"), {key, pattern, 1});
    if (!wasOpen) grid.Close();
    return found;
}

int indexOf(const std::vector<GridLayoutRow>& rows, const QString& field) {
    // Matches field names case-insensitively; the first match wins.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].field.compare(field, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

void rebuild(FileHost& w, int pattern) {
    w.CreateMeiGrid(pattern);
    w.SetTeikaGridHeader();
}

}  // namespace

int patternOfMenuItem(const QString& component) {
    // "MnPat0" gives 1 and "MnPat3" gives 13. "MnPat9", "MnPatX" (digitValue -1) and any name not
    // six characters long give 0.
    if (component.size() != 6 || !component.startsWith(QStringLiteral("MnPat"))) return 0;
    const int n = component.at(5).digitValue();
    if (n < 0 || n > 5) return 0;
    return n == 0 ? 1 : n + 10;
}

void AddTaxInclusiveColumns(FileHost& w) {
    // Works on a copy of the grid's current columns; the grid changes only through the store and
    // rebuild at the end.
    std::vector<GridLayoutRow> rows = w.currentGridColumns();
    bool added = false;
    const struct {
        const char* field;
        const char* after;
        bool readOnly;
    } columns[] = {{"fSouTan", "fMTan", false}, {"fSouKin", "fKin", true}};
    // fSouTan is placed before fSouKin is looked at, and indexOf runs again for each entry, so the
    // second position accounts for the first insertion.
    for (const auto& c : columns) {
        if (indexOf(rows, QLatin1String(c.field)) >= 0) continue;
        const CatalogueColumn* entry = catalogueColumn(QLatin1String(c.field));
        GridLayoutRow row;
        row.field = QLatin1String(c.field);
        row.width = entry ? entry->width : 64;
        row.readOnly = c.readOnly;
        row.titleAlign = 2;
        const int after = indexOf(rows, QLatin1String(c.after));
        // When the column to follow is last, appending puts the new column right after it, the
        // same as inserting would.
        if (after < 0 || after + 1 >= int(rows.size()))
            rows.push_back(row);
        else
            rows.insert(rows.begin() + after + 1, row);
        added = true;
    }
    // Nothing is stored or rebuilt when both columns were already there.
    if (!added) return;
    // The grid is built from the estimate's layout rows: the columns go
    // there first, as the next store of the grid would put them.
    const int pattern = w.state().GridPattern ? w.state().GridPattern : w.GetMeisaiPattern();
    SaveGridData(FrmDbm->TblGrd, w.Name(), pattern, rows, false);
    w.CreateMeiGrid(pattern);
}

void MnPat0Click(FileHost& w, const QString& sender) {
    const int p = patternOfMenuItem(sender);
    if (p == 0 || !FrmDbm) return;
    // The menu has already moved its check mark: the pattern being left is
    // the one the grid was built from.
    const int left = w.state().GridPattern ? w.state().GridPattern : 1;
    if (left == p) return;
    // The layout being left is stored before anything switches, from the grid that is still
    // showing it.
    SaveGridData(FrmDbm->TblGrd, w.Name(), left, w.currentGridColumns(), false);
    if (QAction* item = w.menuItem(sender)) item->setChecked(true);
    // Only user patterns (above 10) are loaded from their file, and only while the estimate has no
    // layout row for them.
    if (p > 10 && !hasLayoutRow(w.Name(), p)) w.LoadGridIniData(patternFile(p), p);
    rebuild(w, p);
    // Runs after the rebuild, because AddTaxInclusiveColumns reads the columns of the grid as
    // rebuilt for the new pattern.
    if (taxInclusivePrices(w)) AddTaxInclusiveColumns(w);
}

void MnMeiPatIniClick(FileHost& w) {
    if (!FrmDbm) return;
    const int p = w.GetMeisaiPattern();
    // The file is loaded even when a layout row exists, replacing it. Pattern 4 never receives the
    // tax-inclusive columns here.
    w.LoadGridIniData(patternFile(p), p);
    rebuild(w, p);
    if (p != 4 && taxInclusivePrices(w)) AddTaxInclusiveColumns(w);
}

void MnFuEditClick(FileHost& w) {
    if (!FrmDbm) return;
    // The layout shown is stored before the switch changes the pattern.
    w.GridDataToFileMod();
    QAction* item = w.menuItem(QStringLiteral("MnFuEdit"));
    if (!item) return;
    const bool on = !item->isChecked();
    item->setChecked(on);
    mainWindowPort().setButtonDown(QStringLiteral("SpFuEdit"), on);
    w.K1Click();  // 明細表示切換 and its reset follow the tick
    if (!FrmDbm->TblFuk.Active()) FrmDbm->TblFuk.Open();
    const int p = w.GetMeisaiPattern();
    // The pattern file is loaded only when switching on and the estimate holds no layout row for
    // the pattern.
    if (on && !hasLayoutRow(w.Name(), p)) w.LoadGridIniData(patternFile(p), p);
    rebuild(w, p);
    w.SetFukuGridTitle();
    if (TableFormInput(w)) {
        const std::vector<TColumn>& columns = w.DBGrd1->Columns();
        // If several columns carry fHinCD, the last one stays selected. The grid takes the focus
        // even when none does.
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].FieldName.compare(QLatin1String("fHinCD"), Qt::CaseInsensitive) == 0)
                w.DBGrd1->SetSelectedIndex(int(i));
        w.DBGrd1->setFocus();
    }
}

// Only MnPat0Click passes the sender on; the other handlers ignore it.
void registerColumnPatternCommands() {
    estimateCommands().addOn<FileHost>(QStringLiteral("MnPat0Click"),
                           [](FileHost& w, const QString& sender) { MnPat0Click(w, sender); });
    estimateCommands().addOn<FileHost>(QStringLiteral("MnMeiPatIniClick"),
                           [](FileHost& w, const QString&) { MnMeiPatIniClick(w); });
    estimateCommands().addOn<FileHost>(QStringLiteral("MnFuEditClick"), [](FileHost& w, const QString&) { MnFuEditClick(w); });
    estimateCommands().addOn<FileHost>(QStringLiteral("K4Click"), [](FileHost& w, const QString&) { K4Click(w); });
}

}  // namespace nm
