// Save and Save As of the estimate window over the work-file sequence of
// save_estimate.h.
#include "editor/files/save_commands.h"

#include "app/calc/totals/koji_check.h"
#include "app/data_module.h"
#include "app/entry/line_post.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/estimate_windows.h"
#include "editor/window/faces/file_host.h"
#include "app/calc/item_tree.h"
#include "editor/window/main_window_port.h"
#include "editor/files/open_estimate.h"
#include "editor/files/save_as_name.h"
#include "estimatefile/save_estimate.h"
#include "estimatefile/nm8/nm8_writer.h"
#include "platform/db/db_errors.h"
#include "platform/settings/registry_settings.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QStatusBar>
#include <QSysInfo>
#include <QTabBar>
#include <utility>

namespace nm {
namespace {

SaveDialog& dialogOverride() {
    static SaveDialog dialog;
    return dialog;
}

QString askFileName(const QString& folder, const QString& proposed) {
    if (dialogOverride()) return dialogOverride()(folder, proposed);
    QFileDialog dialog(nullptr, QString(), folder, QStringLiteral("ﾈﾓﾘｱ 8 (*.nm8)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("nm8"));
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

void setPanel(FileHost& w, int panel, const QString& text) {
    if (auto* l = w.StBar5->findChild<QLabel*>(QStringLiteral("Panel%1").arg(panel))) l->setText(text);
}

QString dateText(const QDateTime& when) { return when.date().toString(QStringLiteral("yyyy/MM/dd")); }

}  // namespace

void postPendingEdits(FileHost& w) {
    if (w.TblKen.Editing()) w.DsrKen.Post();
    if (w.lineEditing()) {
        // Text still in the grid's editor belongs to the line: a code typed
        // but not yet entered is entered now (a refused one stops the
        // command with its message, the line kept as typed). Only a new line
        // that holds nothing is dropped; one typed into without a code is
        // posted, which asks for its code and stops the command.
        w.DsrMei.UpdateRecord();
        if (w.TblMei.State() == db::DataSetState::Insert && w.state().errIX == 999 &&
            w.TblMei.FieldByName("fHinCD").AsString().trimmed().isEmpty() && !LineHasEntries(w.TblMei))
            w.DsrMei.Cancel();
        else
            w.DsrMei.Post();
    }
    if (w.TblKbn.Active() && w.TblKbn.Editing()) w.TblKbn.Post();
    if (w.TblMem.Active() && w.TblMem.Editing()) w.DsrMem.Post();
}

namespace {

// Milliseconds a save-history row may move on to find a free key.
constexpr int kSaveTimeTries = 1000;

QString headerPass(FileHost& w) { return w.TblKen.FieldByName("fPass").AsString(); }

bool isEstimateExtension(const QString& path) { return path.endsWith(QStringLiteral(".nm8"), Qt::CaseInsensitive); }

// A date-time column that holds no date (Null, or the zero date 1899-12-30).
bool noDate(db::Field& f) {
    if (f.IsNull()) return true;
    const QDateTime d = f.AsDateTime();
    return !d.isValid() || d.date() <= QDate(1899, 12, 30);
}

// The steps common to both commands between the header edit and the file.
void prepareAndReplace(FileHost& w, SaveCommand command, const QString& target) {
    WriteMisLog(w);
    w.GridDataToFileMod();
    SetKouFlgAll(*FrmDbm, w.Name());
    w.TblKbn.Refresh();
    replaceEstimateFile(command, target, [&w](const QString& path) { SaveWindowEstimate(w, path); });
}

// The end of every Save attempt: the undo snapshot is dropped and the line
// controls follow again, also after an abort or an error of the writer.
class SaveGuard {
public:
    explicit SaveGuard(FileHost& w) : w_(w) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        w_.DsrMei.DisableControls();
    }
    ~SaveGuard() {
        mainWindowPort().setUndoFlg(false);
        QGuiApplication::restoreOverrideCursor();
        w_.DBGrd1->ClearSelectedRows();
        w_.DsrMei.EnableControls();
    }
    SaveGuard(const SaveGuard&) = delete;
    SaveGuard& operator=(const SaveGuard&) = delete;

private:
    FileHost& w_;
};

}  // namespace

void setSaveDialogForTesting(SaveDialog dialog) { dialogOverride() = std::move(dialog); }

nm8::WindowState windowStateOf(FileHost& w) {
    nm8::WindowState state;
    state.treeHidden = !w.treeVisible();
    state.detailPattern = quint16(w.GetMeisaiPattern());
    state.memoTab1 = w.TabCtl1->tabText(0);
    state.memoTab2 = w.TabCtl1->tabText(1);
    return state;
}

std::vector<nm8::GridColumnState> gridColumnStatesOf(GridLayoutHost& w) {
    std::vector<nm8::GridColumnState> columns;
    for (const GridLayoutRow& r : w.currentGridColumns())
        columns.push_back({r.field, r.width, r.readOnly, r.columnColor, r.fontColor, r.titleAlign});
    return columns;
}

void SaveWindowEstimate(FileHost& w, const QString& path) {
    TFrmDbm& dbm = *FrmDbm;
    nm8::SaveContext context(dbm.TblGrd, dbm.TblMem, dbm.TblRep);
    context.saveLog = &w.TblMLog;
    context.window = windowStateOf(w);
    nm8::SaveMisFile8(path, nm8::kModeWindow, w.TblKen, w.TblMei, w.TblKbn, context);
}

void WriteMisLog(FileHost& w) {
    const QString pass = headerPass(w);
    const bool passNull = w.TblKen.FieldByName("fPass").IsNull();
    db::Table& log = w.TblMLog;
    if (!log.Active()) log.Open();
    log.Append();
    log.FieldByName("fMisNo").SetAsString(w.Name());
    log.FieldByName("fPCName").SetAsString(QSysInfo::machineHostName().left(64));
    log.FieldByName("fNewMisKu").SetAsString(w.TblKen.FieldByName("fPHyo").AsString());
    if (!passNull) log.FieldByName("fOldFName").SetAsString(QFileInfo(pass).fileName());
    log.FieldByName("fKenEdit").SetAsBoolean(w.state().EditKenFlg);
    log.FieldByName("fMeiEdit").SetAsBoolean(w.state().EditMeiFlg);
    log.FieldByName("fPrtMis").SetAsString(w.state().PrtRepName);
    log.FieldByName("fPrtTa").SetAsString(w.state().PrtTaName);
    log.FieldByName("fSaveKin").SetAsFloat(w.TblKen.FieldByName("fKin").AsFloat());
    // The save time is the row's key with the estimate's: a save within the
    // millisecond of the one before (a failed save tried again at once)
    // takes the next free millisecond instead of failing on the key.
    const QDateTime now = QDateTime::currentDateTime();
    for (int later = 0;; ++later) {
        log.FieldByName("fSaveDate").SetAsDateTime(now.addMSecs(later));
        try {
            log.Post();
            break;
        } catch (const db::KeyViolation&) {
            if (later == kSaveTimeTries) throw;
        }
    }
    log.Close();
    w.state().EditKenFlg = false;
    w.state().EditMeiFlg = false;
    w.state().PrtMisFlg = false;
    w.state().PrtRepName.clear();
    w.state().PrtTaName.clear();
}

void Save1Click(FileHost& w) {
    const QString pass = headerPass(w);
    if (pass.isEmpty() || !isEstimateExtension(pass) || w.hostWidget()->windowTitle().startsWith(QStringLiteral("~="))) {
        SaveAs1Click(w);
        return;
    }
    // The pending edits go first: a line that cannot be stored stops the
    // save before it changed anything, the line left as typed in its open
    // editor, the header's dates and SaveFlg as they were.
    postPendingEdits(w);
    SaveGuard guard(w);
    const QDateTime now = QDateTime::currentDateTime();
    w.DsrKen.Edit();
    w.TblKen.FieldByName("fEdDate").SetAsDateTime(now);
    w.DsrKen.Post();
    if (refuseReadOnlyTarget(pass)) return;
    prepareAndReplace(w, SaveCommand::Overwrite, pass);
    // Only a replaced file makes the estimate unchanged: after any failure
    // closing the window still asks.
    w.state().SaveFlg = false;
    setPanel(w, 1, QStringLiteral("修正　") + dateText(now));
}

void SaveAs1Click(FileHost& w) {
    if (CheckKoujiGoukei(*FrmDbm, w.Name())) return;
    const QString pass = headerPass(w);
    const QString caption = FrmMis ? hostOf(*FrmMis).hostWidget()->windowTitle() : w.hostWidget()->windowTitle();
    const SaveAsSource source{w.TblKen.FieldByName("fMisNo2").AsString(),
                              w.TblKen.FieldByName("fKMei").AsString(), pass, caption};
    const QString proposed =
        dialogProposal(proposeSaveAsName(RegSettings::IniFName(), source, QDate::currentDate()));
    QString chosen = askFileName(QDir::currentPath(), proposed);
    if (chosen.isEmpty()) return;
    chosen = withEstimateExtension(chosen);
    refuseChosenName(chosen);

    postPendingEdits(w);
    const QDateTime now = QDateTime::currentDateTime();
    w.DsrKen.Edit();
    db::Field& crDate = w.TblKen.FieldByName("fCrDate");
    if (pass.isEmpty() || noDate(crDate)) crDate.SetAsDateTime(now);
    if (!pass.isEmpty()) w.TblKen.FieldByName("fEdDate").SetAsDateTime(now);
    w.DsrKen.Post();
    if (refuseReadOnlyTarget(chosen)) return;
    prepareAndReplace(w, SaveCommand::SaveAs, chosen);

    mainWindowPort().setUndoFlg(false);
    w.state().SaveFlg = false;
    QDir::setCurrent(QFileInfo(chosen).absolutePath());
    if (chosen == pass) return;
    {
        // The path is no change of the header the user made.
        auto beforePost = std::exchange(w.TblKen.BeforePost, nullptr);
        struct Reattach {
            db::Table& t;
            decltype(beforePost)& fn;
            ~Reattach() { t.BeforePost = std::move(fn); }
        } reattach{w.TblKen, beforePost};
        w.TblKen.Edit();
        w.TblKen.FieldByName("fPass").SetAsString(chosen);
        w.TblKen.Post();
    }
    w.DsrKen.RecordChanged();
    w.hostWidget()->setWindowTitle(estimateCaption(chosen));
    w.refreshRootNode();
    w.state().SaveFlg = false;
    setPanel(w, 0, QStringLiteral("作成　") + dateText(w.TblKen.FieldByName("fCrDate").AsDateTime()));
    if (!w.TblKen.FieldByName("fEdDate").IsNull())
        setPanel(w, 1, QStringLiteral("修正　") + dateText(w.TblKen.FieldByName("fEdDate").AsDateTime()));
}

void registerSaveCommands() {
    estimateCommands().addOn<FileHost>(QStringLiteral("Save1Click"), [](FileHost& w, const QString&) { Save1Click(w); });
    estimateCommands().addOn<FileHost>(QStringLiteral("SaveAs1Click"), [](FileHost& w, const QString&) { SaveAs1Click(w); });
}

}  // namespace nm
