// The toolbar buttons and the forwarding of their commands.
#include "shell/window/toolbar_table.h"

#include <cstring>

namespace nm {

namespace {
constexpr unsigned Est = ToolNeedsEstimate;
// Short names for the flag sets the table rows repeat. EstChk marks a toggle button that also
// needs an open estimate window.
constexpr unsigned EstChk = ToolNeedsEstimate | ToolCheck;
// A separator row carries only its toolbar number and the ToolSeparator flag; every text is "".
#define TSEP(bar) {bar, "", "", "", "", ToolSeparator}
}  // namespace

const std::vector<ToolButtonDef>& toolButtons() {
    // Built once, on the first call. Several rows share a handler name: the five buttons SpBtn21
    // to SpBtn25 all name SpBtn21Click, and the four line buttons of toolbar 5 all name
    // SpSumClick. SpAuto is the one button that is a toggle yet stays usable with no estimate
    // window.
    static const std::vector<ToolButtonDef> buttons = {
        {1, "SpBtn3", "新規", "", "New1Click", 0},
        {1, "SpBtn4", "開く", "", "Open1Click", 0},
        {1, "SpHyo", "一覧で開く", "", "Open2Click", 0},
        {1, "SpSave", "上書き保存", "", "SpSaveClick", Est},
        {1, "SpMail", "ﾒｰﾙ送信", "", "SpMailClick", Est},
        TSEP(1),
        {1, "SpPrt", "印刷", "", "SpPrtClick", Est},

        {2, "SpUekai", "上の階層へ", "", "SpUekaiClick", Est},
        {2, "SpSitakai", "下の階層へ", "", "SpSitaKaiClick", Est},
        TSEP(2),
        {2, "SpHaba", "横幅を最大", "", "SpHabaClick", Est},
        {2, "SpTree", "工事階層", "工事階層の表示", "MnTreeClick", EstChk},
        TSEP(2),
        {2, "SpKin", "金額表示", "", "SpKinClick", Est},
        {2, "SpKinSet", "金額設定", "", "SpKinSetClick", Est},
        {2, "SpSai", "再計算", "", "SpSaiClick", Est},
        {2, "SpDEdit", "入力切換", "表形式入力", "SpDEditClick", EstChk},
        {2, "SpPEdit", "明細詳細", "明細ﾌﾟﾛﾊﾟﾃｨ", "SpPEditClick", Est},
        TSEP(2),
        {2, "SpFuku", "複合単価", "", "SpFukuClick", EstChk},
        {2, "SpFuEdit", "複合修正", "複合単価一括修正", "SpFuEditClick", EstChk},
        TSEP(2),
        {2, "SpAuto", "ｵｰﾄﾏｽﾀ", "", "SpAutoClick", ToolCheck},

        {3, "SpSort", "ソート", "ｿｰﾄ", "SpSortClick", Est},
        {3, "SpTanHen", "単価変換", "単価一括変換", "SpTanHenClick", Est},
        {3, "SpGenHen", "原価変換", "原価一括変換", "SpGenHenClick", Est},
        {3, "SpSuHen", "数量変換", "数量一括変換", "SpSuHenClick", Est},
        {3, "SpMSuHen", "見積数変換", "見積数量一括変換", "SpMSuHenClick", Est},
        {3, "SpGSuHen", "原価数変換", "原価数量一括変換", "SpGSuHenClick", Est},
        {3, "SpKakeHen", "歩掛変換", "歩掛一括変換", "SpKakeHenClick", Est},

        {4, "SpBtn24", "雑材率１", "", "SpBtn21Click", Est},
        {4, "SpBtn25", "雑材率２", "", "SpBtn21Click", Est},
        {4, "SpBtn21", "労務費", "", "SpBtn21Click", Est},
        {4, "SpBtn22", "合計×％", "", "SpBtn21Click", Est},
        {4, "SpBtn23", "範囲×％", "", "SpBtn21Click", Est},
        {4, "SpKinP", "金額×％", "", "SpKinPClick", Est},
        {4, "SpTanP", "単価×％", "", "SpTanPClick", Est},
        {4, "SpGenP", "原価×％", "", "SpGenPClick", Est},
        {4, "SpTeiP", "定価×％", "", "SpTeiPClick", Est},
        {4, "SpKakeP", "歩掛×％", "", "SpKakePClick", Est},
        {4, "SpTMoji", "単価文字", "", "SpTMojiClick", Est},

        {5, "SpSum", "小計行", "", "SpSumClick", Est},
        {5, "SpZei", "消費税行", "", "SpSumClick", Est},
        {5, "SpRem", "注釈行", "", "SpSumClick", Est},
        {5, "SpNyu", "入金行", "", "SpSumClick", Est},
        TSEP(5),
        {5, "SBKake1", "歩掛切換", "", "SBKake1Click", Est},
    };
    return buttons;
}

const ToolButtonDef* findToolButton(const char* component) {
    // Linear search comparing C strings, returning the first match. component must not be null,
    // since strcmp cannot take one.
    for (const auto& b : toolButtons())
        if (std::strcmp(b.component, component) == 0) return &b;
    return nullptr;
}

const char* toolbarMenuItem(int toolbar) {
    static const char* const items[] = {"SBStnd", "SBKai", "SBHani", "SBTan", "SBToku"};
    // Toolbar n maps to entry n - 1, so 3 gives "SBHani". Numbers outside 1 to 5 give "", never a
    // null pointer.
    return toolbar >= 1 && toolbar <= 5 ? items[toolbar - 1] : "";
}

const std::vector<ForwardDef>& forwardedCommands() {
    using C = ForwardCondition;
    // Where two buttons forward to the same estimate handler, the sender tells them apart. For
    // example, SpTanHen and SpGenHen both call MnTanHenClick, with the senders MnTanHen and
    // MnGenHen. The buttons of toolbar 4 from SpKinP on are forwarded with no field test.
    static const std::vector<ForwardDef> table = {
        {"SpSave", C::ActiveEstimate, "Save1Click", ""},
        {"SpUekai", C::ActiveEstimate, "MnUeKaiClick", ""},
        {"SpSitakai", C::ActiveEstimate, "MnSitaKaiClick", ""},
        {"SpHaba", C::ActiveEstimate, "MnYokoMaxClick", ""},
        {"SpKin", C::ActiveEstimate, "K6Click", ""},
        {"SpKinSet", C::ActiveEstimate, "MnKinClick", ""},
        {"SpSai", C::ActiveEstimate, "K11Click", "K11"},
        {"SpDEdit", C::ActiveEstimate, "MnDEditClick", ""},
        {"SpPEdit", C::DetailPage, "MnMEditClick", ""},
        {"SpFuku", C::ActiveEstimate, "MnFukClick", ""},
        {"SpFuEdit", C::ActiveEstimate, "MnFuEditClick", ""},
        {"SpSort", C::ActiveEstimate, "SMnSort1Click", ""},
        {"SpTanHen", C::ActiveEstimate, "MnTanHenClick", "MnTanHen"},
        {"SpGenHen", C::ActiveEstimate, "MnTanHenClick", "MnGenHen"},
        {"SpSuHen", C::ActiveEstimate, "MnSuHenClick", ""},
        {"SpMSuHen", C::ActiveEstimate, "MnMSuHenClick", "MnMSuHen"},
        {"SpGSuHen", C::ActiveEstimate, "MnMSuHenClick", "MnGSuHen"},
        {"SpKakeHen", C::ActiveEstimate, "MnKakeHenClick", ""},
        {"SpBtn21", C::PriceField, "MnRoumClick", ""},
        {"SpBtn22", C::PriceField, "MnKeiClick", ""},
        {"SpBtn23", C::PriceField, "MnHaniPClick", ""},
        {"SpBtn24", C::PriceField, "MnZai1Click", "MnZai1"},
        {"SpBtn25", C::PriceField, "MnZai1Click", "MnZai2"},
        {"SpKinP", C::NoTest, "MnKinPClick", "MnKinP"},
        {"SpTanP", C::NoTest, "MnKinPClick", "MnTanP"},
        {"SpGenP", C::NoTest, "MnKinPClick", "MnGenP"},
        {"SpTeiP", C::NoTest, "MnKinPClick", "MnTeiP"},
        {"SpKakeP", C::NoTest, "MnKinPClick", "MnKakeP"},
        {"SpTMoji", C::NoTest, "MnTMojiClick", ""},
        {"SpSum", C::CodeField, "MnSyouClick", ""},
        {"SpZei", C::CodeField, "MnZeiClick", ""},
        {"SpRem", C::CodeField, "MnRemClick", ""},
        {"SpNyu", C::CodeField, "MnNyuClick", ""},
        {"SBKake1", C::KakeField, "MnKakeClick", ""},
        {"SpMail", C::NoTest, "Send1Click", ""},
        {"SpPrt", C::ClickPrintItem, "PrintSetup1", ""},
    };
    return table;
}

const ForwardDef* findForward(const char* button) {
    for (const auto& f : forwardedCommands())
        if (std::strcmp(f.button, button) == 0) return &f;
    return nullptr;
}

}  // namespace nm
