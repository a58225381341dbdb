// The totals check message and the calculation settings text; see
// koji_check.h.
#include "app/calc/totals/koji_check.h"

#include "app/calc/totals/kou_totals.h"
#include "platform/messages.h"

namespace nm {

// -1 yields the empty string, which CheckKoujiGoukei takes as the only sign that the totals agree;
// for example, a result of 12 names item code 12.
QString KoujiGoukeiMessage(int checkResult) {
    if (checkResult == -1) return {};
    const QString what = checkResult == 0
                             ? QStringLiteral("総合計と明細の合計が違います。")
                             : QStringLiteral("工事項目計（コード= ") + QString::number(checkResult) +
                                   QStringLiteral("）と明細の合計が違います。");
    // The CRLF puts the advice on its own line of the error box.
    return what + QStringLiteral("\r\n") + QStringLiteral("明細を修正するか再計算を行ってください。");
}

bool CheckKoujiGoukei(TFrmDbm& dbm, const QString& misNo) {
    const QString message = KoujiGoukeiMessage(CheckGoukei(dbm, misNo));
    if (message.isEmpty()) return false;
    showError(message);
    return true;
}

QString KeisanSetteiText(int kinHa, int taniPer) {
    QString mode;
    switch (kinHa) {
    case 1: mode = QStringLiteral("四捨五入"); break;
    case 2: mode = QStringLiteral("切り捨て"); break;
    case 3: mode = QStringLiteral("切り上げ"); break;
    // Any other kinHa leaves the mode empty, so the text shows "[金額端数：]".
    default: break;
    }
    // Any taniPer other than 0 selects the divided-by-100 wording.
    return QStringLiteral("[金額端数：") + mode + QStringLiteral("] [単位が％の場合、") +
           (taniPer != 0 ? QStringLiteral("金額＝数量×単価÷100]") : QStringLiteral("金額＝数量×単価]"));
}

}  // namespace nm
