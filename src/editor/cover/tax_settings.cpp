// The price basis, tax and rounding settings of the estimate on the cover
// sheet: their entry handlers, the recalculation offers when the tax settings
// change under existing tax lines or amounts, the grid's tax-inclusive
// columns, the tax-inclusive total of the totals bar and the calculation
// settings dialog. See cover_sheet.h.
#include "app/cover/cover_masters.h"
#include "app/cover/cover_rules.h"
#include "app/data_module.h"
#include "controls/control_errors.h"
#include "editor/cover/cover_sheet.h"
#include "editor/window/faces/cover_host.h"
#include "editor/window/grid_layout.h"
#include "editor/window/main_window_port.h"
#include "editortools/recalc/calc_settings_dialog.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/utf8_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <utility>

namespace nm {

namespace {


// Field names are compared without regard to case, so a grid column named "FSOUTAN" still matches
// "fSouTan".
bool sameField(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Returns the index of the first column whose field matches, or -1 if none does. It is used both
// to find an existing tax-inclusive column and to find the column to insert it after.
int columnOf(const std::vector<TColumn>& columns, const char* field) {
    for (size_t i = 0; i < columns.size(); ++i)
        if (sameField(columns[i].FieldName, field)) return static_cast<int>(i);
    return -1;
}

}  // namespace

// Both the rate and the rounding field share one validator. It checks the 1..100 range only for
// fZRitsu, but it makes the recalculation offer for either field.
void CoverSheet::installTaxHandlers() {
    header("fTanKu").OnSetText = [this](db::Field& f, const QString& t) { TblKenfTanKuSetText(f, t); };
    header("fHasu").OnSetText = [this](db::Field& f, const QString& t) { TblKenfHasuSetText(f, t); };
    header("fZHasu").OnSetText = [this](db::Field& f, const QString& t) { TblKenfZHasuSetText(f, t); };
    header("fZRitsu").OnSetText = [this](db::Field& f, const QString& t) { TblKenfZRitsuSetText(f, t); };
    header("fZSyori").OnSetText = [this](db::Field& f, const QString& t) { TblKenfZSyoriSetText(f, t); };
    for (const char* name : {"fZRitsu", "fZHasu"})
        header(name).OnValidate = [this](db::Field& f) { TblKenfZRitsuValidate(f); };
}

void CoverSheet::TblKenfTanKuSetText(db::Field& field, const QString& text) {
    bool ok = true;
    // An empty entry counts as 1. Non-numeric text or a value outside 1..3 is refused: for example
    // "4" warns, puts the focus back on EditTanKu and throws Abort, so nothing is stored.
    const int value = text.trimmed().isEmpty() ? 1 : text.trimmed().toInt(&ok);
    if (!ok || value < 1 || value > 3) {
        showWarning(u("\r\n単価区分の誤り"));
        if (QLineEdit* e = edit(QStringLiteral("EditTanKu"))) e->setFocus(Qt::OtherFocusReason);
        throw Abort();
    }
    editHeader();
    // The normalized number is stored, not the raw text, so "" becomes "1" and " 2 " becomes "2".
    field.SetAsString(QString::number(value));
    showCodeName("EditTankaMei", "fTanKu", value);
}

void CoverSheet::TblKenfHasuSetText(db::Field& field, const QString& text) {
    editHeader();
    // Unlike the price basis, the header goes into edit state before the check, and the text is
    // stored exactly as entered.
    if (cover::OutsideCodeRange(text, QStringLiteral("1"), QStringLiteral("3"))) {
        showWarning(u("\r\n端数入力の誤り"));
        throw Abort();
    }
    field.SetAsString(text);
    showCodeName("EditTanHa", "fHasu", text.toInt());
}

void CoverSheet::TblKenfZHasuSetText(db::Field& field, const QString& text) {
    editHeader();
    if (cover::OutsideCodeRange(text, QStringLiteral("1"), QStringLiteral("3"))) {
        showWarning(u("\r\n端数入力の誤り"));
        throw Abort();
    }
    field.SetAsString(text);
    showCodeName("EditHaName", "fZHasu", text.toInt());
}

void CoverSheet::TblKenfZRitsuSetText(db::Field& field, const QString& text) {
    editHeader();
    // A non-empty rate is stored as trimmed text. Its range is checked afterwards by
    // TblKenfZRitsuValidate.
    if (!text.trimmed().isEmpty()) {
        field.SetAsString(text.trimmed());
        return;
    }
    // An empty rate takes fZRitsu from the first row of TblDrv. It stays 0 when FrmDbm is null or
    // TblDrv is inactive or empty.
    int rate = 0;
    if (FrmDbm && FrmDbm->TblDrv.Active() && !FrmDbm->TblDrv.IsEmpty()) {
        FrmDbm->TblDrv.First();
        rate = FrmDbm->TblDrv.FieldByName("fZRitsu").AsInteger();
    }
    field.SetAsInteger(rate);
}

void CoverSheet::TblKenfZSyoriSetText(db::Field& field, const QString& text) {
    editHeader();
    if (cover::OutsideCodeRange(text, QStringLiteral("1"), QStringLiteral("3"))) {
        showWarning(u("\r\n消費税処理区分の誤り"));
        throw Abort();
    }
    // Code 1 is refused while the header's fZei is non-zero, before anything is stored.
    if (text == QLatin1String("1") && header("fZei").AsFloat() != 0) {
        showWarning(u("明細に消費税が入力されています。自動計算設定できません"));
        throw Abort();
    }
    const QString before = field.AsString().trimmed();
    // An empty old value counts as 3, so moving from an unset field to 3 does not count as a
    // change to 3.
    const int previous = before.isEmpty() ? 3 : before.toInt();
    field.SetAsString(text);
    const int value = text.toInt();
    showCodeName("EditZei", "fZSyori", value);
    // The grid's tax-inclusive columns and the totals bar's tax-inclusive total are shown only for
    // code 3 and hidden for 1 and 2.
    setTaxInclusiveColumns(value == 3);
    SetZeikomiLabel(value);
    // The offer is made only when switching to 3 from another code while the estimate has an
    // amount. For example, 1→3 with fKin 1000 asks; 3→3, or fKin 0, returns here.
    if (value != 3 || previous == 3 || header("fKin").AsFloat() == 0) return;
    messages().beep();
    // On Yes the recalculation is queued rather than run now, because the field is still in the
    // middle of being set.
    if (showMessage(u("\r\n見積書を再計算して税込単価、税込金額を設定しますか？"), MsgIcon::Information,
                    MsgButtons::YesNo) == MsgResult::Yes)
        recalcLater(QStringLiteral("fZSyori"), false);
}

void CoverSheet::TblKenfZRitsuValidate(db::Field& field) {
    // A null rate passes, and the range check does not apply to fZHasu.
    if (sameField(field.FieldName(), "fZRitsu") && !field.IsNull()) {
        const int rate = field.AsInteger();
        if (rate < 1 || rate > 100)
            throw Error(QStringLiteral("'%1' はフィールド 'fZRitsu' の値として不正です。有効な範囲は 1 から 100 です。")
                            .arg(rate));
    }
    // The edited flag is set for both fields before any offer, so it stays set even when the offer
    // is declined.
    w_.state().EditKenFlg = true;
    // The offer applies only when fZSyori is "2", FrmDbm exists and cover::HasTaxLine finds a tax
    // line for this window.
    if (header("fZSyori").AsString() != QLatin1String("2") || !FrmDbm) return;
    if (!cover::HasTaxLine(*FrmDbm, w_.Name())) return;
    messages().beep();
    if (showMessage(u("この見積書は消費税行を含んでいます。新しい消費税の設定で見積書を再計算しますか？"),
                    MsgIcon::Question, MsgButtons::OkCancel) == MsgResult::Ok)
        recalcLater(field.FieldName(), true);
}

// The recalculation runs once the value that asked for it has been stored
// and its edit has finished writing (the recalculation posts the header).
// With detachBeforePost the header's before-post handler stays away during
// the recalculation; the header is in edit state again afterwards.
void CoverSheet::recalcLater(const QString& sender, bool detachBeforePost) {
    // The zero-delay single shot runs the lambda from the event loop after the current handler
    // returns. Using `this` as the context drops the call if the sheet is destroyed first.
    QTimer::singleShot(0, this, [this, sender, detachBeforePost] {
        if (!w_.hasHandler(QStringLiteral("K11Click"))) return;
        std::function<void(db::Table&)> beforePost;
        // std::exchange takes the before-post handler out and leaves null in its place, so the
        // post made by K11Click does not run it.
        if (detachBeforePost) beforePost = std::exchange(w_.TblKen.BeforePost, nullptr);
        // RunReported reports any failure and returns whether the handler ran. The detached
        // handler is put back in either case.
        const bool ran = RunReported([&] { w_.runHandler(QStringLiteral("K11Click"), sender); });
        if (detachBeforePost) {
            w_.TblKen.BeforePost = std::move(beforePost);
            // Edit state is re-entered only after a successful run.
            if (ran) RunReported([this] { editHeader(); });
        }
    });
}

void CoverSheet::SetZeikomiLabel(int zSyori) {
    const bool show = zSyori == 3;
    // isHidden() equal to !show means the label is already in the wanted state, so nothing is
    // touched.
    if (w_.LSKin->isHidden() == !show) return;  // shown or hidden already
    w_.LSKin->setVisible(show);
    // The caption is looked up by name in PnSum and is simply skipped if it is missing.
    if (QWidget* lb = w_.PnSum->findChild<QWidget*>(QStringLiteral("LbSKin"))) lb->setVisible(show);
}

// The tax-inclusive price after the price column and the read-only
// tax-inclusive amount after the amount column (at the end where that
// column is missing or last); only one of each.
void CoverSheet::setTaxInclusiveColumns(bool show) {
    // The columns are edited as a copy and written back only when something changed, so a grid
    // already in the wanted state is not reset.
    std::vector<TColumn> columns = w_.DBGrd1->Columns();
    // Each pair is a tax-inclusive field followed by the field it is placed after.
    const std::pair<const char*, const char*> pairs[] = {{"fSouTan", "fMTan"}, {"fSouKin", "fKin"}};
    bool changed = false;
    for (const auto& [field, after] : pairs) {
        const int at = columnOf(columns, field);
        if (!show) {
            if (at >= 0) {
                columns.erase(columns.begin() + at);
                changed = true;
            }
            continue;
        }
        if (at >= 0) continue;
        TColumn c;
        c.FieldName = QLatin1String(field);
        c.Title = w_.fieldLabel(c.FieldName);
        const CatalogueColumn* cat = catalogueColumn(c.FieldName);
        // The width comes from the catalogue entry, or 80 when the field has none, and is scaled
        // to the main window's screen DPI.
        c.Width = toScreenWidth(cat ? cat->width : 80, mainWindowPort().screenDpi());
        c.ReadOnly = sameField(c.FieldName, "fSouKin");
        c.Alignment = Qt::AlignRight;
        c.ImeMode = imClose;
        const int base = columnOf(columns, after);
        // For example, with fMTan at index 4, fSouTan goes in at index 5, and fSouKin is then
        // placed after fKin wherever fKin now stands.
        const auto pos = base < 0 ? columns.end() : columns.begin() + base + 1;
        columns.insert(pos, c);
        changed = true;
    }
    if (changed) w_.DBGrd1->SetColumns(std::move(columns));
}

void CoverSheet::BtMisDrvClick() {
    TFrMisDrv dialog(w_.hostWidget());
    // fKinHa is stored 1-based and the dialog index is 0-based, so 1 is subtracted here and added
    // back when it is saved. fTaniPer passes through unchanged.
    dialog.setKinHaIndex(header("fKinHa").AsInteger() - 1);
    dialog.setTaniPerIndex(header("fTaniPer").AsInteger());
    const ProgramSettings settings = mainWindowPort().settings();
    dialog.defaultKinHa = settings.gKinHa;
    dialog.defaultTaniPer = settings.gTaniPer;
    // Cancel leaves the header untouched.
    if (dialog.exec() != QDialog::Accepted) return;
    editHeader();
    header("fKinHa").SetAsInteger(dialog.kinHaIndex() + 1);
    header("fTaniPer").SetAsInteger(dialog.taniPerIndex());
    w_.DsrKen.RecordChanged();
    w_.DisplayKeisanSettei();
    // K11Click runs at once with "BtMisDrv" as sender, not deferred as in recalcLater, and the
    // before-post handler stays attached.
    if (w_.hasHandler(QStringLiteral("K11Click"))) w_.runHandler(QStringLiteral("K11Click"), QStringLiteral("BtMisDrv"));
}

}  // namespace nm
