// The code column's handlers; see code_entry.h.
#include "editor/lines/code_entry.h"

#include "app/calc/calc_support.h"
#include "app/calc/estimate_context.h"
#include "app/data_module.h"
#include "app/entry/code_check.h"
#include "app/entry/line_fill.h"
#include "editor/lines/entry_services.h"
#include "editor/window/faces/line_host.h"
#include "editor/window/main_window_port.h"
#include "editor/window/window_estimate_context.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/settings/registry_settings.h"

#include <QAction>
#include <QLabel>

namespace nm {

namespace {

// Status hint 27: the material guide shows the items to choose from.
constexpr int kHintGuideChoice = 27;

}  // namespace

// Scans the grid's columns for fHinCD, ignoring case, and returns -1 when the grid does not show
// it; the set-text handler stores this index in errIX or PrevIX, and DBGrd1ColEnter then sends the
// cursor back to that column.
int codeColumnIndex(const LineHost& w) {
    const auto& columns = w.DBGrd1->Columns();
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].FieldName.compare(QLatin1String("fHinCD"), Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

// Both lambdas keep a reference to the window, so these handlers must not outlive it;
// detachFieldHandlers skips fHinCD and leaves them installed.
void attachCodeEntry(LineHost& w) {
    db::Field& code = w.TblMei.FieldByName("fHinCD");
    code.OnSetText = [&w](db::Field& field, const QString& text) { TblMeifHinCDSetText(w, field, text); };
    code.OnValidate = [&w](db::Field&) { TblMeifHinCDValidate(w); };
}

void TblMeifHinCDSetText(LineHost& w, db::Field& code, const QString& text) {
    // Tag 1 marks a digit typed into the code column (DBGrd1KeyPress), and errIX 999 means no
    // refusal is pending; each new text starts with both cleared.
    code.Tag = 0;
    w.state().errIX = 999;
    // An empty text returns before any check, so PrevIX, KouFLG and the field are left as they
    // were.
    if (text.isEmpty()) return;
    if (!FrmDbm) return;
    const CodeCheck check = CheckCodeText(*FrmDbm, w.Name(), w.TblKen, text, w.state().KouFLG);
    // A pending return column (PrevIX) survives only a search or a refusal; a refusal of five
    // characters or fewer clears it as well, so a refused "12345" clears it and a refused "123456"
    // keeps it.
    if (check.action != CodeAction::Search && check.action != CodeAction::Refuse) w.state().PrevIX = 0;
    w.state().KouFLG = check.kouFLG;
    EntryServices& services = entryServices();
    switch (check.action) {
    case CodeAction::Nothing: return;
    case CodeAction::Refuse:
        if (text.size() <= 5) w.state().PrevIX = 0;
        messages().beep();
        showMessage(check.message, check.icon);
        w.state().errIX = codeColumnIndex(w);
        return;
    case CodeAction::MissingClass:
        messages().beep();
        showMessage(check.message, MsgIcon::Warning);
        // Abort abandons the set-text, so the typed code is not stored.
        throw Abort();
    case CodeAction::ShowClass:
        // The material guide shows the class's items, and PrevIX brings the cursor back to the
        // code column after the user chooses.
        services.DisplayMod(check.code);
        w.state().PrevIX = codeColumnIndex(w);
        mainWindowPort().SetStatusMsg(kHintGuideChoice);
        return;
    case CodeAction::Accept:
        if (check.itemExists) services.DisplayMod(check.code);
        code.SetAsString(QString::number(check.code));
        return;
    case CodeAction::Search: {
        // Only a single hit whose hinban equals the text, ignoring case, is stored: "ab-1" with
        // the one hit "AB-1" takes that hit's code, while two hits or the one hit "AB-10" leave
        // the guide listing them and hold the column.
        const GuideSearchResult found = services.SearchGuide(text);
        if (found.count == 1 && found.hinban.compare(text, Qt::CaseInsensitive) == 0) {
            code.SetAsString(QString::number(found.code));
            services.DisplayMod(found.code);
        } else {
            w.state().PrevIX = codeColumnIndex(w);
            mainWindowPort().SetStatusMsg(kHintGuideChoice);
        }
        return;
    }
    }
}

void TblMeifHinCDValidate(LineHost& w) {
    db::Field& code = w.TblMei.FieldByName("fHinCD");
    code.Tag = 0;
    if (code.AsString().trimmed().isEmpty() || !FrmDbm) return;
    // The code is converted once; the callbacks below capture the window and services by reference
    // and are used only during FillLineFromCode.
    const int c = LineCode(code);
    EstimateContext ctx = estimateContextOf(w);
    LineFillEnv env(*FrmDbm, ctx, w.TblKen);
    env.misNo = w.Name();
    env.kouNo = w.ShownItem();
    const int gyoNo = w.TblMei.FieldByName("fGyoNo").AsInteger();
    // A line that is still being appended or inserted has no positive fGyoNo yet, so the number it
    // will get, InsGyoNo, is used instead.
    env.gyoNo = gyoNo > 0 ? gyoNo : w.state().InsGyoNo;
    env.isProtected = [&w](const QString& name) { return w.CheckJyogaiHin(name); };
    env.compositeOn = w.menuChecked("MnFuk");
    env.gKakeKu = RegSettings::KakeKu();
    EntryServices& services = entryServices();
    env.selectKakeKu = [&w, &services] { return services.SelectKakeKu(w); };
    env.chooseFormulaLabourRate = [&w, &services](const LabourRateQuestion& q) {
        return services.ChooseFormulaLabourRate(w, q);
    };
    env.askSetCount = [&w, &services] { return services.AskSetCount(w); };
    env.expandSet = [&w, &services](double count) { services.ExpandSetHin(w, count); };
    env.setMeiImage = [&w, &services] { services.SetMeiImage(w); };
    FillLineFromCode(env, w.TblMei, c, w.state().KouFLG);
    // After a fill the column is in mode 2, which enterCodeColumn shows with status hint 27.
    w.state().KouFLG = 2;
    w.DBGrd1->viewport()->update();
}

}  // namespace nm
