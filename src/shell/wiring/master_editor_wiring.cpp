// The small master editors wired into the main window; see
// master_editor_wiring.h.
#include "shell/wiring/master_editor_wiring.h"

#include "app/data_module.h"
#include "controls/control_errors.h"
#include "editor/guides/guide_port.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/estimate_window.h"
#include "masters/grid/master_editor_opener.h"
#include "shell/guides/guide_windows.h"
#include "shell/window/command_register.h"

#include <QLabel>

namespace nm {

namespace {

// The code guide list that reads a master after its editor closed; the
// detail remarks and the groups are not requeried.
int guideKindOf(const QString& table) {
    static const std::pair<const char*, int> kinds[] = {
        {"M8TIS.DB", kGuideCustomers}, {"M10TNT.DB", kGuidePersons},   {"M6BCO.DB", kGuideRemarks},
        {"M6KOM.DB", kGuideItemNames}, {"M6TANI.DB", kGuideUnits},     {"M10SYA.db", kGuideOwnCompany},
        {"M6HAT.db", kGuideOrderDest},
    };
    for (const auto& [file, kind] : kinds)
        if (table.compare(QLatin1String(file), Qt::CaseInsensitive) == 0) return kind;
    return kNoGuide;
}

void openMasterEditor(const CommandContext& ctx, const QString& handler) {
    if (!FrmDbm) return;
    const int guide = guideKindOf(OpenMasterEditor(*FrmDbm, ctx.main, handler, ctx.sender));
    if (guide == kNoGuide) return;
    if (TFrmGid* gid = guideWindowsOf(*ctx.main).FrmGid(); gid && gid->TblIndex == guide) gid->requery();
}

// "条件名選択": the chosen names become the estimate's condition labels.
void MnJyoClick(TFrmMis& w) {
    if (!FrmDbm) return;
    const std::optional<QStringList> names = PickConditionNames(*FrmDbm, &w);
    if (!names) return;
    RunReported([&] {
        w.DsrKen.Edit();
        for (int i = 0; i < 6 && i < names->size(); ++i)
            w.TblKen.FieldByName(QStringLiteral("fJyo%1").arg(i + 1)).SetAsString((*names)[i]);
        w.DsrKen.RecordChanged();
    });
}

// "明細印刷ﾍｯﾀﾞ選択": the chosen header (0 "自動") for the construction item shown.
void MnHSetClick(TFrmMis& w) {
    if (!FrmDbm || !w.TblKbn.Active()) return;
    if (!w.TblKbn.FindKey({w.Name(), w.LKouNo->text().toInt()})) return;
    const std::optional<int> code = PickPrintHeader(*FrmDbm, &w);
    if (!code) return;
    if (RunReported([&] {
            if (!w.TblKbn.FindKey({w.Name(), w.LKouNo->text().toInt()})) return;
            w.TblKbn.Edit();
            w.TblKbn.FieldByName("fPNo").SetAsInteger(*code);
            w.TblKbn.Post();
        }))
        w.SetMeisaiHeader();
}

}  // namespace

void addMasterEditorServices(MainWindowServices& services) {
    CommandRegister& commands = services.commands ? *services.commands : programCommands();
    for (const char* handler : {"K8Click", "K12Click", "K11Click", "K10Click", "K9Click", "K2Click", "KM1Click",
                                "MnHatClick", "MnSyaClick", "K15Click", "K13Click", "MnTaniKBClick",
                                "MnGtoNClick", "MnGengoClick"}) {
        const QString name = QString::fromLatin1(handler);
        commands.add(name, [name](const CommandContext& ctx) { openMasterEditor(ctx, name); });
    }
    // An era that an opened estimate uses and the table lacks; the opening
    // refreshes the window's era list afterwards.
    estimateCommands().add(QStringLiteral("RegisterEra"), [](TFrmMis& w, const QString&) {
        if (!FrmDbm || w.TblKen.IsEmpty()) return;
        RegisterEra(*FrmDbm, &w, w.TblKen.FieldByName("fNengo2").AsString(),
                    w.TblKen.FieldByName("fWa2").AsInteger());
    });
    estimateCommands().add(QStringLiteral("MnJyoClick"), [](TFrmMis& w, const QString&) { MnJyoClick(w); });
    estimateCommands().add(QStringLiteral("MnHSetClick"), [](TFrmMis& w, const QString&) { MnHSetClick(w); });
}

}  // namespace nm
