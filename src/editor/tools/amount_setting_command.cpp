// The amount setting command; see amount_setting_command.h.
#include "editor/tools/amount_setting_command.h"

#include "app/data_module.h"
#include "editor/files/new_estimate.h"
#include "editor/files/open_estimate.h"
#include "editor/lines/editor_undo.h"
#include "editor/tools/window_bulk_edit.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/faces/tool_host.h"
#include "editor/window/main_window_port.h"
#include "editor/window/window_estimate_context.h"
#include "editortools/amounts/amount_setting_dialog.h"
#include "editortools/amounts/amount_trial.h"
#include "estimatefile/undo_backup.h"
#include "platform/utf8_text.h"

#include <QDateTime>
#include <QFile>
#include <QWidget>

namespace nm {

namespace {

// The work folder is resolved from the alias each time it is needed.
QString amountWorkFolder() { return GetAliasPath(QStringLiteral("NMRAINI8")); }

}  // namespace

AmountOutcome ApplyAmountInWindow(ToolHost& w, const AmountRequest& request, AdjustmentLine& adjustment) {
    TFrmDbm& d = DataModule();
    EstimateContext ctx = estimateContextOf(w);
    AmountOutcome outcome = AmountOutcome::NothingToDo;
    {
        // The bulk edit is committed only when the setting changed something; otherwise the scope
        // ends without a commit.
        WindowBulkEdit host(w);
        BulkEdit edit(host);
        const ScaleRate rate = CalcScaleRate(d, ctx, w.Name(), request);
        try {
            outcome = ApplyAmountSetting(d, ctx, w.Name(), request, rate, adjustment);
        } catch (...) {
            w.TblMei.Refresh();
            throw;
        }
        if (outcome == AmountOutcome::Changed) edit.commit();
    }
    // A backup copy is written and the rounding setting is kept only after a change; the tables
    // below are reread for every outcome.
    if (outcome == AmountOutcome::Changed) {
        WriteBackupCopy(w);
        w.state().mKinha = ctx.kinHa;
    }
    w.TblKen.Refresh();
    w.TblKbn.Refresh();
    w.DsrKen.Resync();
    w.TblMei.Refresh();
    w.SetMeisai(w.ShownItem());
    w.DsrMei.Resync();
    return outcome;
}

TFrmMis* OpenTrialAsNewEstimate() {
    TFrmDbm& d = DataModule();
    const QString file = TrialFileName(amountWorkFolder());
    // The temporary trial file is removed when the function returns, whether it succeeds, fails or
    // throws.
    struct RemoveFile {
        QString name;
        ~RemoveFile() { QFile::remove(name); }
    } remove{file};
    WriteEstimateFile(d, kTrialKey, file);
    // The copy's rows name the trial file as theirs: gone, they no longer
    // make it look open already.
    RemoveTrialCopy(d);
    TFrmMis* w = OpenMisFile(file, kOpenAsNew);
    // When opening fails, the untitled counter is not advanced.
    if (!w) return nullptr;
    // The caption numbers the next untitled window; for example, a counter of 2 gives "無題3", and
    // countUntitled then advances the counter.
    const QString caption = u("無題") + QString::number(untitledCounter() + 1);
    EstimateHost& opened = hostOf(*w);
    opened.hostWidget()->setWindowTitle(caption);
    opened.state().BackUpFName = nm8::makeBackUpFName(caption, QDateTime::currentDateTime());
    opened.state().SaveFlg = true;
    countUntitled();
    return w;
}

void MnKinClick(ToolHost& w) {
    // Without an open, non-empty header table the dialog is not shown.
    if (!w.TblKen.Active() || w.TblKen.IsEmpty()) return;
    TFrmKin::Host host;
    host.apply = [&w](const AmountRequest& r, AdjustmentLine& a) { return ApplyAmountInWindow(w, r, a); };
    // The window that is opened is not used here; it stays open as its own estimate.
    host.openNew = [] { OpenTrialAsNewEstimate(); };
    // A trial rewrites the work tables: lines copied before it may not be
    // pasted.
    host.beforeTrial = [] { mainWindowPort().setMeiCopyFlg(false); };
    TFrmKin dialog(w.hostWidget(), DataModule(), estimateContextOf(w), amountWorkFolder(), host);
    dialog.SetInitValue(w.TblKen.FieldByName("fMisNo").AsString(), w.ShownItem());
    dialog.exec();
}

void registerAmountSettingCommand() {
    estimateCommands().addOn<ToolHost>(QStringLiteral("MnKinClick"), [](ToolHost& w, const QString&) { MnKinClick(w); });
}

}  // namespace nm
