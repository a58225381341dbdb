// The start-up checks: printer, settings folder in the ini file, database
// aliases.
#include "app/startup_checks.h"

#include "platform/messages.h"

#include <QPrinterInfo>

namespace nm {

QString noPrinterMessage() {
    return QStringLiteral("プリンタが見つかりません。プリンタドライバをインストールしてください。");
}

QString aliasMissingMessage() {
    return QStringLiteral("ネモリアのエリアスが見つかりません。\r\n"
                          "アップデートを行う場合はネモリアを管理者としで実行してください。");
}

// "PDF" is appended, so the list built here is never empty and CheckAlias's printer check passes
// for it.
QStringList availablePrinters() {
    QStringList names = QPrinterInfo::availablePrinterNames();
    names << QStringLiteral("PDF");
    return names;
}

int CheckAlias(const StartupCheckInputs& inputs) {
    // The printer check comes first. An empty list stops the start before any alias is looked at.
    if (inputs.printers.isEmpty()) {
        showError(noPrinterMessage());
        return kStartNoPrinter;
    }
    // When AliasIni is set, the start is normal and neither alias is checked.
    if (!inputs.aliasIni.isEmpty())
        return kStartGoOn;

    // Update mode: the installation must have defined both aliases.
    const auto exists = [&](const QString& alias) {
        // If no aliasExists function is supplied, every alias counts as missing.
        return inputs.aliasExists && inputs.aliasExists(alias);
    };
    // The ini alias is checked before the table alias. The first one missing returns its own code.
    if (!exists(QStringLiteral("NMRAINI8"))) {
        showMessage(aliasMissingMessage(), MsgIcon::Error);
        return kStartNoIniAlias;
    }
    if (!exists(QStringLiteral("NMRATBL8"))) {
        showMessage(aliasMissingMessage(), MsgIcon::Error);
        return kStartNoTblAlias;
    }
    return kStartUpdateMode;
}

}  // namespace nm
