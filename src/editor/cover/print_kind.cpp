// The print kind of the estimate with its document title, order status and
// grid pattern, the order status check, the condition names taken from the
// condition-name master, and the invoice details button. See cover_sheet.h.
#include "app/cover/cover_masters.h"
#include "app/amounts/amount_summary.h"
#include "app/cover/cover_rules.h"
#include "app/data_module.h"
#include "editor/cover/cover_sheet.h"
#include "editor/window/faces/cover_host.h"
#include "editortools/header/invoice_dialog.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/settings/registry_settings.h"
#include "platform/utf8_text.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace nm {

namespace {


// Kinds 1 and 2 have their own settings. Every other kind, 3 included, takes the third title.
QString documentTitle(int kind) {
    switch (kind) {
    case 1: return RegSettings::Hyodai1Str();
    case 2: return RegSettings::Hyodai2Str();
    default: return RegSettings::Hyodai3Str();
    }
}

}  // namespace

// The constructor runs this after installFieldHandlers, so this validate replaces the generic one,
// including its range check.
void CoverSheet::installPrintKindHandlers() {
    header("fPHyo").OnSetText = [this](db::Field& f, const QString& t) { TblKenfPHyoSetText(f, t); };
    header("fPHyo").OnValidate = [this](db::Field& f) { TblKenfPHyoValidate(f); };
}

// Codes outside 1 to 3 are refused. Leaving kind 2 is also refused while fNyuKu is 0 and fNyukin
// is non-zero, meaning payment lines are in the details.
void CoverSheet::TblKenfPHyoSetText(db::Field& field, const QString& text) {
    if (cover::OutsideCodeRange(text, QStringLiteral("1"), QStringLiteral("3"))) {
        showWarning(u("\r\n印刷表題コードの誤り"));
        throw Abort();
    }
    const bool wasInvoice = field.AsString() == QLatin1String("2");
    if (text != QLatin1String("2") && wasInvoice && header("fNyuKu").AsInteger() == 0 &&
        header("fNyukin").AsFloat() != 0) {
        showWarning(u("明細に入金行が入力されています。入金行を削除してから印刷表題を変更してください。"));
        throw Abort();
    }
    // Read before the assignment below, so it holds the old kind that the grid switch compares
    // against.
    previousKind_ = field.AsString().toInt();
    // Also read before the change, so the grid data saved on entering kind 2 uses the old pattern.
    const int pattern = w_.GetMeisaiPattern();
    editHeader();
    field.SetAsString(text);

    const int kind = text.toInt();
    const int status = header("fJyuKu").AsString().toInt();
    // The order status is adjusted to one that StatusForKind allows for the new kind, and it is
    // written only when it differs.
    const int newStatus = cover::StatusForKind(kind, status);
    if (newStatus != status) header("fJyuKu").SetAsString(QString::number(newStatus));
    showCodeName("EdHyodai2", "fPHyo", kind);
    showCodeName("EditJMei", "fJyuKu", newStatus);
    header("fHyodai").SetAsString(documentTitle(kind));
    if (QPushButton* sei = button(QStringLiteral("BtSei"))) sei->setEnabled(kind == 2);
    if (QMenu* pat = w_.menu(QStringLiteral("MnMeiPat"))) pat->setEnabled(kind != 2);
    if (QAction* pat = w_.menuItem(QStringLiteral("MnMeiPat"))) pat->setEnabled(kind != 2);

    bool rebuilt = false;
    // Leaving kind 2 saves the pattern-2 grid, builds pattern 1 and checks MnPat0. Entering kind 2
    // saves the old pattern's grid and builds pattern 2.
    if (kind != 2 && previousKind_ == 2) {
        w_.SaveGridData(2);
        rebuilt = w_.CreateMeiGrid(1);
        if (QAction* normal = w_.menuItem(QStringLiteral("MnPat0"))) normal->setChecked(true);
    } else if (kind == 2 && previousKind_ != 2) {
        w_.SaveGridData(pattern);
        rebuilt = w_.CreateMeiGrid(2);
    }
    // A rebuilt grid lacks the tax-inclusive columns, so they are added back for tax processing
    // "3".
    if (rebuilt && header("fZSyori").AsString() == QLatin1String("3")) setTaxInclusiveColumns(true);
    w_.DsrKen.RecordChanged();
}

// EditKenFlg is set even when the question is cancelled. On OK, fJyo1 to fJyo6 take the master's
// condition names for this kind. With no master, or no names for the kind, nothing changes.
void CoverSheet::TblKenfPHyoValidate(db::Field& field) {
    w_.state().EditKenFlg = true;
    messages().beep();
    if (showMessage(u("\r\n条件名を変更しますか？"), MsgIcon::Question, MsgButtons::OkCancel) != MsgResult::Ok)
        return;
    editHeader();
    if (!FrmDbm) return;
    const std::optional<std::array<QString, 6>> names = cover::ConditionNames(*FrmDbm, field.AsString().toInt());
    if (!names) return;
    for (int i = 0; i < 6; ++i)
        header(QStringLiteral("fJyo%1").arg(i + 1).toLatin1().constData()).SetAsString((*names)[static_cast<size_t>(i)]);
}

bool CoverSheet::EditJyuKuExit() {
    if (!w_.TblKen.Active() || w_.TblKen.IsEmpty()) return true;
    const QString text = header("fJyuKu").AsString().trimmed();
    // An empty status counts as 1.
    const int status = text.isEmpty() ? 1 : text.toInt();
    const int kind = header("fPHyo").AsString().toInt();
    if (!cover::StatusAllowed(kind, status)) {
        showWarning(u("\r\n受注区分コードの誤り"));
        // Deferred so the focus returns after the focus change that ended the entry.
        if (QLineEdit* e = edit(QStringLiteral("EditJyuKu")))
            QTimer::singleShot(0, e, [e] { e->setFocus(Qt::OtherFocusReason); });
        return false;
    }
    showCodeName("EditJMei", "fJyuKu", status);
    return true;
}

void CoverSheet::BtSeiClick() {
    TFrSeikyu dialog(w_.hostWidget());
    // Reports no payment lines when there is no master module.
    dialog.PaymentLinesExist = [this] { return FrmDbm && HasPaymentLine(FrmDbm->DbIni, w_.Name()); };
    dialog.InitMod(w_.DsrKen);
    dialog.exec();
}

}  // namespace nm
