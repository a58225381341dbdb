// Handler register and the master list numbers.
#include "shell/window/command_register.h"

namespace nm {

// An unregistered name gives an empty std::function. Callers must test it, because calling it
// throws std::bad_function_call.
CommandHandler CommandRegister::find(const QString& handler) const {
    const auto it = handlers_.find(handler);
    return it == handlers_.end() ? CommandHandler{} : it->second;
}

// A function-local static, built on first use, so handlers can be registered before or after the
// main window exists.
CommandRegister& programCommands() {
    static CommandRegister commands;
    return commands;
}

int masterListNumber(const QString& component) {
    bool ok = false;
    // This takes characters 7 and 8. "MnList19" gives "19", and "MnList9" gives "9". A name of six
    // characters or fewer, or "MnList9x", fails toInt and gives 0.
    const int n = component.mid(6, 2).toInt(&ok);
    return ok ? n : 0;
}

QString masterListCaption(int listNumber) {
    // Only lists 5 to 19 have captions; any other number, 0 included, gives an empty string.
    switch (listNumber) {
    case 5: return QStringLiteral("担当者マスタ 印刷");
    case 6: return QStringLiteral("備考マスタ 印刷");
    case 7: return QStringLiteral("工事項目マスタ 印刷");
    case 8: return QStringLiteral("単位マスタ 印刷");
    case 9: return QStringLiteral("提出先マスタ 印刷");
    case 10: return QStringLiteral("複合単価式マスタ 印刷");
    case 11: return QStringLiteral("計算式マスタ 印刷");
    case 12: return QStringLiteral("条件名マスタ 印刷");
    case 13: return QStringLiteral("品種マスタ 印刷");
    case 14: return QStringLiteral("明細印刷ヘッダファイル 印刷");
    case 15: return QStringLiteral("ｾｯﾄ品番マスタ 印刷");
    case 16: return QStringLiteral("発注先マスタ 印刷");
    case 17: return QStringLiteral("自社名マスタ 印刷");
    case 18: return QStringLiteral("分類マスタ 印刷");
    case 19: return QStringLiteral("グループ名マスタ 印刷");
    default: return {};
    }
}

}  // namespace nm
