// The cover sheet's fields, key filters, hints, master look-ups, date and era
// fields, header post and detail dialogs; see cover_sheet.h.
#include "editor/cover/cover_sheet.h"

#include "app/cover/cover_masters.h"
#include "app/cover/cover_rules.h"
#include "app/data_module.h"
#include "controls/control_errors.h"
#include "controls/bound/db_edit.h"
#include "editor/lines/editor_undo.h"
#include "editor/window/faces/cover_host.h"
#include "editor/window/main_window_port.h"
#include "editortools/header/info_dialogs.h"
#include "editortools/header/save_history_dialog.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/utf8_text.h"

#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <map>

namespace nm {

namespace {


// Hint number and whether the field has a guide table, by control.
struct EntryHint {
    // Status message number that enterField passes to SetStatusMsg when the edit gains focus.
    int hint;
    // When false and the auto-guide menu item MnAutoG is checked, entering the edit hides the code
    // guide.
    bool guide;
};

// Built once on first call. installEditBehaviour skips any name that has no TDBEdit in coverEdits.
// The five EditRou edits share hint 18.
const std::map<QString, EntryHint>& entryHints() {
    static const std::map<QString, EntryHint> hints = {
        {"EditMisNo2", {1, false}},    {"EditTeiNengou", {22, false}}, {"EditTeiYY", {2, false}},
        {"EditTeiMM", {2, false}},     {"EditTeiDD", {2, false}},      {"EditTeiCD", {3, true}},
        {"EdGrpCD", {60, true}},       {"EdGrpMei", {61, false}},      {"EditTeiSaki", {4, false}},
        {"EditTeiSaki2", {5, false}},  {"EditKeiCD", {6, false}},      {"EditKeisyo", {21, false}},
        {"EditTanKu", {64, false}},    {"EditTanRistu", {7, false}},   {"EditHasu", {8, false}},
        {"EditTanCD", {9, true}},      {"EditTanMei", {10, false}},    {"EditInsHyoudai", {15, false}},
        {"EditHyodai", {16, false}},   {"EditKouMei", {11, true}},     {"EditKouBasyo", {12, true}},
        {"EditYuuKigen", {13, true}},  {"EditBikou", {14, true}},      {"EdGaiyo", {44, true}},
        {"EdHarai", {45, true}},       {"EditJyuKu", {17, false}},     {"EditRou1", {18, false}},
        {"EditRou2", {18, false}},     {"EditRou3", {18, false}},      {"EditRou4", {18, false}},
        {"EditRou5", {18, false}},     {"EditSyoSyori", {19, false}},  {"EditSyoZei", {50, false}},
        {"EditSyoHasu", {51, false}},  {"EditMemo", {20, false}},      {"DbSyaCD", {41, true}},
    };
    return hints;
}

// EditTeiMMKeyPress: the code and number edits.
const QStringList& numericEdits() {
    // Edits that installEditBehaviour gives the key filter, which accepts digits only. Each also
    // gets the width limit when its field has an entry width.
    static const QStringList edits = {"EditTeiYY",   "EditTeiMM",      "EditTeiDD", "EditTeiCD",
                                      "EdGrpCD",     "EditKeiCD",      "EditTanKu", "EditTanRistu",
                                      "EditHasu",    "EditTanCD",      "EditInsHyoudai", "EditJyuKu",
                                      "EditSyoSyori", "EditSyoHasu",   "DbSyaCD"};
    return edits;
}

// A prefix match, so it covers EditRou1 to EditRou5. eventFilter allows these edits the characters
// * + - / as well as digits.
bool isLabourEdit(const QString& name) { return name.startsWith(QLatin1String("EditRou")); }

// Range limits of header fields, as their field definitions refuse values.
struct FieldRange {
    const char* field;
    int low, high;
};
// Fields not listed here pass checkRange unchecked. Names are compared case-insensitively. Note
// that fZRitsu starts at 1, so 0 is refused for it but allowed for the others.
constexpr FieldRange kRanges[] = {
    {"fMM2", 0, 12}, {"fDD2", 0, 31}, {"fTRitsu", 0, 500}, {"fGrpCD", 0, 999}, {"fZRitsu", 1, 100},
};

// A null value passes. Otherwise the value must lie inside its field's bounds or an Error is
// thrown. For example, fMM2 = 13 throws with 13, fMM2, 0 and 12 in the message. The validate
// lambdas call this before setting EditKenFlg, so a refused value never marks the header edited.
void checkRange(const db::Field& field) {
    for (const FieldRange& r : kRanges) {
        if (field.FieldName().compare(QLatin1String(r.field), Qt::CaseInsensitive) != 0) continue;
        if (field.IsNull()) return;
        const int v = field.AsInteger();
        if (v < r.low || v > r.high)
            throw Error(QStringLiteral("'%1' はフィールド '%2' の値として不正です。有効な範囲は %3 から %4 です。")
                            .arg(v).arg(field.FieldName()).arg(r.low).arg(r.high));
    }
}

// Fields whose typed text goes through TblKenfMisNoSetText: the header is put into edit state and
// the text is stored as typed.
const char* const kGenericText[] = {"fMisNo", "fNengo2", "fMM2",  "fDD2",    "fTeiCD", "fTei1", "fTei2",
                                    "fTRitsu", "fTanCD", "fTMei", "fHyodai", "fKeisyo", "fMemo"};
// Fields whose typed text goes through TblKenfKMeiSetText, which swaps a remark code for the
// remark's text.
const char* const kConditionFields[] = {"fKMei", "fKBasyo", "fKigen", "fBikou", "fGaiyo", "fHarai"};

}  // namespace

// The host widget becomes the Qt parent, so the sheet is destroyed with it. The install order
// matters: installFieldHandlers gives bound fields a generic OnValidate, and the handlers set
// after it for specific fields (here and in the later installers) replace that generic one.
CoverSheet::CoverSheet(CoverHost& window) : QObject(window.hostWidget()), w_(window) {
    // of() finds the sheet by this name.
    setObjectName(QStringLiteral("CoverSheet"));
    installFieldHandlers();
    installEditBehaviour();
    installButtons();
    installTaxHandlers();
    installPrintKindHandlers();
    installMemoPages();
}

// Every installed lambda captures this, so all field, table, data-source and edit handlers are
// cleared before the object goes.
CoverSheet::~CoverSheet() { removeHandlers(); }

// Looks only at direct children of the host widget. It returns nullptr when no sheet has been
// made.
CoverSheet* CoverSheet::of(CoverHost& window) {
    return window.hostWidget()->findChild<CoverSheet*>(QStringLiteral("CoverSheet"), Qt::FindDirectChildrenOnly);
}

// Returns nullptr for names missing from coverEdits; every caller checks for that.
QLineEdit* CoverSheet::edit(const QString& name) const {
    const auto it = w_.coverEdits.find(name);
    return it == w_.coverEdits.end() ? nullptr : it->second;
}

// Searches the whole Tbs1 page recursively. It returns nullptr when the page does not exist or no
// button has that name.
QPushButton* CoverSheet::button(const QString& name) const {
    return w_.Tbs1 ? w_.Tbs1->findChild<QPushButton*>(name) : nullptr;
}

db::Field& CoverSheet::header(const char* field) const {
    return w_.TblKen.FieldByName(QLatin1String(field));
}

// Only the Browse state moves to Edit. A header already in Insert or Edit is left as it is, so the
// callers can call this freely before any assignment.
void CoverSheet::editHeader() {
    if (w_.TblKen.State() == db::DataSetState::Browse) w_.TblKen.Edit();
}

// Writes the name of code in the given field's code list into the edit, if that edit exists.
void CoverSheet::showCodeName(const char* box, const char* field, int code) {
    if (QLineEdit* e = edit(QLatin1String(box))) e->setText(cover::CodeName(QLatin1String(field), code));
}

// ---- Set-up ---------------------------------------------------------------------

void CoverSheet::installFieldHandlers() {
    db::Table& ken = w_.TblKen;
    // TblKenfMisNo2Validate: a field of the sheet marks the header edited.
    for (const auto& [name, e] : w_.coverEdits) {
        auto* bound = qobject_cast<TDBEdit*>(e);
        // Edits that are not TDBEdit, and data fields unknown to TblKen, are skipped.
        db::Field* f = bound ? ken.FindField(bound->DataField()) : nullptr;
        if (!f) continue;
        f->OnValidate = [this](db::Field& field) {
            checkRange(field);
            w_.state().EditKenFlg = true;
        };
    }
    for (const char* name : kGenericText)
        ken.FieldByName(QLatin1String(name)).OnSetText = [this](db::Field& f, const QString& t) {
            TblKenfMisNoSetText(f, t);
        };
    // "明細第１画面": a choice marks the header edited like a typed field.
    header("fYusen").OnValidate = [this](db::Field&) { w_.state().EditKenFlg = true; };
    // This handler, and the fTanCD one below, replace the generic validate and do no range check.
    // fGrpCD keeps its 0 to 999 check before the look-up.
    header("fTeiCD").OnValidate = [this](db::Field& f) { TblKenfTeiCDValidate(f); };
    header("fTanCD").OnValidate = [this](db::Field& f) { TblKenfTanCDValidate(f); };
    header("fGrpCD").OnValidate = [this](db::Field& f) {
        checkRange(f);
        TblKenfGrpCDValidate(f);
    };
    header("fSyaCD").OnSetText = [this](db::Field& f, const QString& t) { TblKenfSyaCDSetText(f, t); };
    header("fKeiCD").OnSetText = [this](db::Field& f, const QString& t) { TblKenfKeiCDSetText(f, t); };
    for (const char* name : kConditionFields)
        ken.FieldByName(QLatin1String(name)).OnSetText = [this](db::Field& f, const QString& t) {
            TblKenfKMeiSetText(f, t);
        };
    // fRoumu1 to fRoumu5 share one entry handler. Their display text comes from LabourPriceDisplay
    // of the stored string.
    for (int n = 1; n <= 5; ++n) {
        db::Field& f = ken.FieldByName(QStringLiteral("fRoumu%1").arg(n));
        f.OnSetText = [this](db::Field& field, const QString& t) { TblKenfRoumu1SetText(field, t); };
        f.OnGetText = [](const db::Field& field) { return cover::LabourPriceDisplay(field.AsString()); };
    }
    // fYY2 stores the fWa2 offset plus the typed year, and OnGetText turns it back through
    // YearDisplay. For example, with fWa2 = 1000, typing 5 stores 1005.
    header("fYY2").OnSetText = [this](db::Field& f, const QString& t) { TblKenfYY2SetText(f, t); };
    header("fYY2").OnGetText = [this](const db::Field& f) {
        return cover::YearDisplay(f.Value(), header("fWa2").AsInteger());
    };
    ken.BeforePost = [this](db::Table&) { TblKenBeforePost(); };
    ken.AfterPost = [this](db::Table&) { TblKenAfterPost(); };
    // The own company's name and the honorific edit follow the header.
    auto previous = w_.DsrKen.OnDataChange;
    w_.DsrKen.OnDataChange = [this, previous](TDataSource& source) {
        if (previous) previous(source);
        // Nothing is refreshed while the header is closed or has no record.
        if (!w_.TblKen.Active() || w_.TblKen.IsEmpty()) return;
        if (QLabel* name = w_.coverLabels[QStringLiteral("DbSyaMei")]) {
            const int code = header("fSyaCD").AsInteger();
            // Code 0, no master module, or a code unknown to the master all leave the label empty.
            name->setText(code == 0 || !FrmDbm ? QString() : cover::CompanyName(*FrmDbm, code).value_or(QString()));
        }
        if (QLineEdit* keisyo = edit(QStringLiteral("EditKeisyo"))) {
            // Honorific code "4" is the free-text one. Only then is the honorific edit writable
            // and reachable by Tab; otherwise it is read-only and takes focus only by click.
            // TblKenfKeiCDSetText applies the same rule when a code is typed.
            const bool free = header("fKeiCD").AsString() == QLatin1String("4");
            keisyo->setReadOnly(!free);
            keisyo->setFocusPolicy(free ? Qt::StrongFocus : Qt::ClickFocus);
        }
    };
}

void CoverSheet::installEditBehaviour() {
    for (const auto& [name, hint] : entryHints()) {
        auto* e = qobject_cast<TDBEdit*>(edit(name));
        if (!e) continue;
        // These are copied so the lambda keeps its own values after the loop iteration ends.
        const QString control = name;
        const EntryHint h = hint;
        e->OnEnter = [this, control, h] {
            enterField(control, h.hint, h.guide);
            // The year is typed within its era.
            if (control == QLatin1String("EditTeiYY"))
                if (db::Field* f = w_.TblKen.Active() && !w_.TblKen.IsEmpty() ? &header("fYY2") : nullptr)
                    edit(control)->setText(f->Text());
        };
        // Edits not in these two groups get no key filtering at all.
        if (numericEdits().contains(name) || isLabourEdit(name)) e->installEventFilter(this);
    }
    // The bool result of EditJyuKuExit is not used here; on refusal it moves the focus back
    // itself.
    if (auto* jyuKu = qobject_cast<TDBEdit*>(edit(QStringLiteral("EditJyuKu"))))
        jyuKu->OnExit = [this] { EditJyuKuExit(); };
    // QComboBox::activated fires only on a user's choice, so setting the combo from code does not
    // rerun the era change.
    connect(w_.CbGengo1, &QComboBox::activated, this, [this](int index) { CbGengo1Change(index); });
}

void CoverSheet::installButtons() {
    // Each button is skipped when the page lacks it. Its handler runs inside RunReported.
    if (QPushButton* b = button(QStringLiteral("BtTis")))
        connect(b, &QPushButton::clicked, this, [this] { RunReported([this] { BtTisClick(); }); });
    if (QPushButton* b = button(QStringLiteral("BtTnt")))
        connect(b, &QPushButton::clicked, this, [this] { RunReported([this] { BtTntClick(); }); });
    if (QPushButton* b = button(QStringLiteral("BtMisDrv")))
        connect(b, &QPushButton::clicked, this, [this] { RunReported([this] { BtMisDrvClick(); }); });
    if (QPushButton* b = button(QStringLiteral("BtSei")))
        connect(b, &QPushButton::clicked, this, [this] { RunReported([this] { BtSeiClick(); }); });
    // The condition-name picker is the menu's "条件名変更(&J)..." where the
    // program registered it.
    if (QPushButton* b = button(QStringLiteral("BtJyo"))) {
        // BtJyo stays disabled unless the host registered a MnJyoClick handler. The click then
        // runs that handler with BtJyo as sender.
        const bool pick = w_.hasHandler(QStringLiteral("MnJyoClick"));
        b->setEnabled(pick);
        if (pick)
            connect(b, &QPushButton::clicked, this,
                    [this] { w_.runHandler(QStringLiteral("MnJyoClick"), QStringLiteral("BtJyo")); });
    }
    if (QPushButton* b = button(QStringLiteral("BtMLog")))
        connect(b, &QPushButton::clicked, this, [this] { RunReported([this] { BtMLogClick(); }); });
}

// This clears every field of TblKen, including the handlers set by the tax and print-kind
// installers. The chained data-change handler is cleared too. Qt connections made with this as
// context are broken by Qt when the object is destroyed.
void CoverSheet::removeHandlers() {
    for (db::Field* f : w_.TblKen.Fields()) {
        f->OnSetText = nullptr;
        f->OnGetText = nullptr;
        f->OnValidate = nullptr;
    }
    w_.TblKen.BeforePost = nullptr;
    w_.TblKen.AfterPost = nullptr;
    w_.TblMem.AfterEdit = nullptr;
    w_.TblMem.AfterInsert = nullptr;
    w_.TblMem.BeforePost = nullptr;
    w_.DsrKen.OnDataChange = nullptr;
    w_.DsrMem.OnDataChange = nullptr;
    for (const auto& [name, e] : w_.coverEdits)
        if (auto* db = qobject_cast<TDBEdit*>(e)) {
            db->OnEnter = nullptr;
            db->OnExit = nullptr;
        }
}

// ---- Entry and keys -------------------------------------------------------------

void CoverSheet::enterField(const QString& control, int hint, bool hasGuide) {
    // The hint of EditJyuKu follows the print kind. For fPHyo "2" it is 67, for "3" it is 68, and
    // for anything else it stays 17.
    MainWindowPort& main = mainWindowPort();
    if (control == QLatin1String("EditJyuKu") && w_.TblKen.Active() && !w_.TblKen.IsEmpty()) {
        const QString kind = header("fPHyo").AsString();
        hint = kind == QLatin1String("2") ? 67 : kind == QLatin1String("3") ? 68 : 17;
    }
    main.SetStatusMsg(hint);
    // The guide is hidden only for fields without a guide table, and only while auto-guide is on.
    if (!hasGuide && main.menuChecked(QStringLiteral("MnAutoG"))) main.hideCodeGuide();
}

bool CoverSheet::eventFilter(QObject* watched, QEvent* event) {
    // Non-key events go to the base filter unchanged.
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* e = qobject_cast<TDBEdit*>(watched);
    // Only TDBEdit watched objects are filtered; anything else passes through.
    if (!e) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // EditKeiCD is filtered as a numeric edit too. The key and whether Shift was the only modifier
    // are kept for TblKenfKeiCDSetText, so Shift+Tab does not move forward.
    if (e->objectName() == QLatin1String("EditKeiCD")) {
        // EditKeiCDKeyDown.
        w_.state().LastKey = key->key();
        shiftFlg_ = key->modifiers() == Qt::ShiftModifier;
    }
    const QString text = key->text();
    if (text.isEmpty() || !text[0].isPrint()) return false;  // Backspace, Enter, Esc, arrows ...
    const QChar c = text[0];
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    // For labour edits, digits and the four operator signs pass. Anything else beeps, and
    // returning true swallows the key.
    if (isLabourEdit(e->objectName())) {
        if (digit || QStringLiteral("*+-/").contains(c)) return false;
        messages().beep();
        return true;
    }
    if (!digit) {
        messages().beep();
        return true;
    }
    db::Field* field = e->Field();
    // EntryWidth gets the field size only for Alpha fields and 0 otherwise. A width of 0, or an
    // edit with no field, means no length limit.
    const int width = field ? cover::EntryWidth(field->FieldName(),
                                                field->DataType() == db::FieldType::Alpha ? field->Size() : 0)
                            : 0;
    // With a width of 3 and the text "123", a further digit beeps and is dropped. When text is
    // selected, the digit replaces it, so it is allowed.
    if (width > 0 && !e->hasSelectedText() && e->text().size() >= width) {
        messages().beep();
        return true;
    }
    return false;
}

// ---- Field handlers ----------------------------------------------------------------

void CoverSheet::TblKenfMisNoSetText(db::Field& field, const QString& text) {
    // The header must be in edit state before the assignment, or the typed text could not be
    // stored.
    editHeader();
    field.SetAsString(text);
}

// Tag 1 means "register this code at the next post", and TblKenAfterPost consumes it. It is reset
// on every validation. An empty code clears the customer's names, addresses, phones and postal
// code. A code found in the master copies the customer in and shows the name of its rounding code.
void CoverSheet::TblKenfTeiCDValidate(db::Field& field) {
    w_.state().EditKenFlg = true;
    field.Tag = 0;
    const QString code = field.AsString().trimmed();
    if (code.isEmpty()) {
        for (const char* f : {"fTei1", "fTei2", "fTAdd1", "fTAdd2", "fTTel1", "fTTel2", "fTYubin"})
            header(f).SetAsString(QString());
        return;
    }
    if (FrmDbm && cover::CopyCustomer(*FrmDbm, code, w_.TblKen)) {
        showCodeName("EditTanHa", "fHasu", header("fHasu").AsInteger());
        return;
    }
    // toInt gives 0 for text such as "0", "00" or non-digits, so these keep their value without
    // the registration question.
    if (code.toInt() == 0) return;
    messages().beep();
    if (showMessage(u("提出先コードがありません！追加登録しますか？"), MsgIcon::Question, MsgButtons::YesNo) ==
        MsgResult::Yes)
        field.Tag = 1;
}

// Same flow as the customer code, except an empty code leaves the copied person fields as they
// are.
void CoverSheet::TblKenfTanCDValidate(db::Field& field) {
    w_.state().EditKenFlg = true;
    field.Tag = 0;
    const QString code = field.AsString().trimmed();
    if (code.isEmpty()) return;
    if (FrmDbm && cover::CopyPerson(*FrmDbm, code, w_.TblKen)) return;
    if (code.toInt() == 0) return;
    messages().beep();
    if (showMessage(u("担当者コードがありません！追加登録しますか？"), MsgIcon::Question, MsgButtons::YesNo) ==
        MsgResult::Yes)
        field.Tag = 1;
}

// Code 0 clears the group name. A known code fills it in. An unknown one asks whether to register
// it at the post.
void CoverSheet::TblKenfGrpCDValidate(db::Field& field) {
    w_.state().EditKenFlg = true;
    field.Tag = 0;
    const int code = field.AsInteger();
    if (code == 0) {
        header("fGrpMei").SetAsString(QString());
        return;
    }
    if (const std::optional<QString> name = FrmDbm ? cover::GroupName(*FrmDbm, code) : std::nullopt) {
        header("fGrpMei").SetAsString(*name);
        return;
    }
    messages().beep();
    if (showMessage(u("グループコードがありません！追加登録しますか？"), MsgIcon::Question, MsgButtons::YesNo) ==
        MsgResult::Yes)
        field.Tag = 1;
}

// Empty text stores 0. A code unknown to the master, or no master at all, shows an error and
// throws Abort, so the field keeps its old value.
void CoverSheet::TblKenfSyaCDSetText(db::Field& field, const QString& text) {
    editHeader();
    if (text.trimmed().isEmpty()) {
        field.SetAsInteger(0);
        return;
    }
    const int code = text.trimmed().toInt();
    if (!FrmDbm || !cover::CompanyName(*FrmDbm, code)) {
        showError(u("自社名コードがありません！"));
        throw Abort();
    }
    field.SetAsInteger(code);
}

// The 1 to 4 range check comes before editHeader, so a refused code leaves the header's state
// untouched. A code with a fixed honorific writes that honorific into fKeisyo and locks the edit.
void CoverSheet::TblKenfKeiCDSetText(db::Field& field, const QString& text) {
    if (cover::OutsideCodeRange(text, QStringLiteral("1"), QStringLiteral("4"))) {
        showWarning(u("\r\n敬称コードの誤り"));
        throw Abort();
    }
    editHeader();
    field.SetAsString(text);
    const std::optional<QString> honorific = cover::HonorificFor(text.toInt());
    if (honorific) header("fKeisyo").SetAsString(*honorific);
    QLineEdit* keisyo = edit(QStringLiteral("EditKeisyo"));
    if (keisyo) {
        keisyo->setReadOnly(honorific.has_value());
        keisyo->setFocusPolicy(honorific ? Qt::ClickFocus : Qt::StrongFocus);
    }
    // Focus moves ahead only when Tab, Return or Enter without Shift ended the entry. It goes to
    // the honorific edit when that edit is free, otherwise to EditTanRistu.
    const bool forward = (w_.state().LastKey == Qt::Key_Tab || w_.state().LastKey == Qt::Key_Return ||
                          w_.state().LastKey == Qt::Key_Enter) && !shiftFlg_;
    if (!forward) return;
    QLineEdit* next = honorific || !keisyo ? edit(QStringLiteral("EditTanRistu")) : keisyo;
    // After the focus change that ended the entry.
    if (next) QTimer::singleShot(0, next, [next] { next->setFocus(Qt::TabFocusReason); });
}

// Only text that IsRemarkCode accepts is replaced. An unknown remark code, or no master, stores an
// empty string.
void CoverSheet::TblKenfKMeiSetText(db::Field& field, const QString& text) {
    editHeader();
    if (text.isEmpty() || !cover::IsRemarkCode(text)) {
        field.SetAsString(text);
        return;
    }
    field.SetAsString(FrmDbm ? cover::RemarkText(*FrmDbm, text.toInt()).value_or(QString()) : QString());
}

// Empty text stores "0". LabourPriceEntry combines the stored value with the typed text, which may
// hold the operator signs the key filter lets through. When it cannot produce a value, a warning
// is shown and Abort keeps the old value.
void CoverSheet::TblKenfRoumu1SetText(db::Field& field, const QString& text) {
    editHeader();
    if (text.isEmpty()) {
        field.SetAsString(QStringLiteral("0"));
        return;
    }
    const std::optional<double> value = cover::LabourPriceEntry(field.AsString(), text);
    if (!value) {
        showWarning(u("\r\n労務単価入力の誤り"));
        throw Abort();
    }
    field.SetAsFloat(*value);
}

// ---- Date and era ---------------------------------------------------------------------

void CoverSheet::TblKenfYY2SetText(db::Field& field, const QString& text) {
    editHeader();
    // Non-numeric text also counts as 0.
    const int n = text.trimmed().toInt();
    if (n != 0) {
        field.SetAsInteger(header("fWa2").AsInteger() + n);
        return;
    }
    // A year of 0 resets fWa2 to fWa of the first row of TblDrv, or to 0 when that table is closed
    // or empty.
    field.SetAsInteger(0);
    int wa = 0;
    if (FrmDbm && FrmDbm->TblDrv.Active() && !FrmDbm->TblDrv.IsEmpty()) {
        FrmDbm->TblDrv.First();
        wa = FrmDbm->TblDrv.FieldByName("fWa").AsInteger();
    }
    header("fWa2").SetAsInteger(wa);
}

// Index 0 or item data "0" clears the era: no name, offset 0, fRekiKu "0". A letter not found in
// the era table returns after editHeader without changing anything.
void CoverSheet::CbGengo1Change(int index) {
    RunReported([&] {
        editHeader();
        const QString letter = w_.CbGengo1->itemData(index).toString();
        if (index <= 0 || letter == QLatin1String("0")) {
            header("fNengo2").SetAsString(QString());
            header("fWa2").SetAsInteger(0);
            header("fRekiKu").SetAsString(QStringLiteral("0"));
        } else {
            // A table object of its own, so FindKey moves this cursor and not FrmDbm->TblRki's.
            db::Table rki(FrmDbm->DbTbl, FrmDbm->TblRki.TableName());
            rki.Open();
            if (!rki.FindKey({letter})) return;
            header("fNengo2").SetAsString(rki.FieldByName("fMei1").AsString());
            header("fWa2").SetAsInteger(rki.FieldByName("fSa1").AsInteger());
            header("fRekiKu").SetAsString(letter);
        }
        // The year is replaced by the current year when it falls before the era's first year. For
        // example, with fWa2 = 1000 and fYY2 = 1000, 1000 − 1000 = 0 < 1.
        if (header("fYY2").AsInteger() - header("fWa2").AsInteger() < 1)
            header("fYY2").SetAsInteger(QDate::currentDate().year());
        // Bound controls are refreshed first; the year edit is then set from the era-form Text.
        w_.DsrKen.RecordChanged();
        if (QLineEdit* year = edit(QStringLiteral("EditTeiYY"))) year->setText(header("fYY2").Text());
        if (QLineEdit* nengo = edit(QStringLiteral("EditTeiNengou"))) nengo->setFocus(Qt::OtherFocusReason);
    });
}

// ---- Header post ------------------------------------------------------------------------

void CoverSheet::TblKenBeforePost() {
    // The era name and offset come from the first row of TblDrv, or are empty and 0 without one.
    // fYY1, fMM1 and fDD1 get today's date on every post.
    db::Table* drv = FrmDbm && FrmDbm->TblDrv.Active() && !FrmDbm->TblDrv.IsEmpty() ? &FrmDbm->TblDrv : nullptr;
    if (drv) drv->First();
    header("fNengo1").SetAsString(drv ? drv->FieldByName("fNengo").AsString() : QString());
    const QDate today = QDate::currentDate();
    header("fYY1").SetAsInteger(today.year());
    header("fMM1").SetAsInteger(today.month());
    header("fDD1").SetAsInteger(today.day());
    header("fWa1").SetAsInteger(drv ? drv->FieldByName("fWa").AsInteger() : 0);
    for (db::Field* f : w_.TblKen.Fields()) {
        const db::FieldType type = f->DataType();
        const bool numeric = db::IsNumericType(type);
        const QString& name = f->FieldName();
        // Null numeric fields become 0, except the two print colours, which stay null.
        if (!numeric || !f->IsNull() || name == QLatin1String("fPrtColor1") || name == QLatin1String("fPrtColor2"))
            continue;
        f->SetAsInteger(0);
    }
    // These are set through strings regardless of type. A numeric one is already 0 from the loop
    // above.
    for (const char* name : {"fRoumu1", "fRoumu2", "fRoumu3", "fRoumu4", "fRoumu5", "fPPatNo"})
        if (header(name).IsNull()) header(name).SetAsString(QStringLiteral("0"));
}

// Without a master module, nothing is registered and no backup copy is written.
void CoverSheet::TblKenAfterPost() {
    if (!FrmDbm) return;
    db::Field& tei = header("fTeiCD");
    if (tei.Tag == 1) {
        // Tag is cleared before registering, so a later post cannot register the same code again.
        // TakenMeanwhile only warns; the header keeps the code.
        tei.Tag = 0;
        if (cover::RegisterCustomer(*FrmDbm, w_.TblKen) == cover::Registration::TakenMeanwhile)
            showWarning(u("他のﾕｰｻﾞｰが先に提出先ｺｰﾄﾞ ") + tei.AsString() + u(" を登録しています"));
    }
    db::Field& tan = header("fTanCD");
    if (tan.Tag == 1) {
        tan.Tag = 0;
        if (cover::RegisterPerson(*FrmDbm, w_.TblKen) == cover::Registration::TakenMeanwhile)
            showWarning(u("他のﾕｰｻﾞｰが先に担当者ｺｰﾄﾞ ") + tan.AsString() + u(" を登録しています"));
    }
    // Runs after every post that reaches this point.
    WriteBackupCopy(w_);
}

// ---- Detail dialogs ----------------------------------------------------------------------

void CoverSheet::BtTisClick() {
    // The dialog is bound to the header's data source, so its edits land in TblKen. Its hints go
    // to the main window's status bar. After the modal dialog closes, status message 49 is shown.
    TFrTisInfo dialog(w_.hostWidget());
    dialog.LbMei1->setText(header("fTei1").AsString());
    dialog.LbMei2->setText(header("fTei2").AsString());
    dialog.BindHeader(&w_.DsrKen);
    dialog.ShowHint = [](const QString& text) { mainWindowPort().setStatusHint(text); };
    if (w_.Tbs1) dialog.TakeFont(w_.Tbs1->font());
    dialog.exec();
    mainWindowPort().SetStatusMsg(49);
}

void CoverSheet::BtTntClick() {
    // Same pattern as BtTisClick for the person, ending with status message 66.
    TFrTntInfo dialog(w_.hostWidget());
    dialog.LbMei1->setText(header("fTMei").AsString());
    dialog.BindHeader(&w_.DsrKen);
    dialog.ShowHint = [](const QString& text) { mainWindowPort().setStatusHint(text); };
    if (w_.Tbs1) dialog.TakeFont(w_.Tbs1->font());
    dialog.exec();
    mainWindowPort().SetStatusMsg(66);
}

void CoverSheet::BtMLogClick() {
    TFrMisLog dialog(w_.hostWidget());
    // Shows the history rows of TblMLog for this window's Name.
    dialog.ShowHistory(w_.TblMLog, w_.Name());
    dialog.exec();
}

}  // namespace nm
