// The line property dialogs; see line_property_dialogs.h.
#include "editortools/lines/line_property_dialogs.h"

#include "app/calc/calc_support.h"
#include "app/data_module.h"
#include "app/sets/item_master_write.h"
#include "controls/data_source.h"
#include "controls/bound/db_combobox.h"
#include "controls/bound/db_edit.h"
#include "editortools/lines/formula_display.h"
#include "editortools/common/shown_errors.h"
#include "platform/messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

TFrMeiEd1* FrMeiEd1 = nullptr;

namespace {

// The master update button is enabled only for lines whose code is at most this value.
constexpr int kLastItemCodeForMaster = 90999;
const QString kMsgMasterUpdate = QStringLiteral("入力中の品名情報を品名マスタに保存しますか？");

QLineEdit* plainBox(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: silver; }"));
    return e;
}

// Rows of captioned boxes in two columns.
class FormGrid {
public:
    // Cells fill across first. Each add takes three columns (caption, box, optional extra) on the
    // left or the right half. For example, the third add goes to row 1, columns 0-2, and the
    // fourth to row 1, columns 3-5.
    explicit FormGrid(QWidget* parent) : layout_(new QGridLayout(parent)) {}
    void add(const QString& caption, QWidget* box, QWidget* extra = nullptr) {
        const int col = (count_ % 2) * 3;
        const int row = count_ / 2;
        layout_->addWidget(new QLabel(caption, layout_->parentWidget()), row, col);
        layout_->addWidget(box, row, col + 1);
        if (extra) layout_->addWidget(extra, row, col + 2);
        ++count_;
    }

private:
    QGridLayout* layout_;
    int count_ = 0;
};

}  // namespace

// Kinds 9, 10 and any others not listed give an empty name.
QString LineKindName(int kind) {
    switch (kind) {
    case 0: return QStringLiteral("通常");
    case 1: return QStringLiteral("複合単価");
    case 2: return QStringLiteral("計算式");
    case 3: return QStringLiteral("自動計算式");
    case 4: return QStringLiteral("消費税");
    case 5: return QStringLiteral("小計");
    case 6: return QStringLiteral("注釈");
    case 7: return QStringLiteral("単価文字");
    case 8: return QStringLiteral("工事項目名");
    case 11: return QStringLiteral("入金");
    default: return {};
    }
}

// ---------------------------------------------------------------------------
// LinePropertyDialog

LinePropertyDialog::LinePropertyDialog(QWidget* owner, TDataSource& source) : QDialog(owner), source_(source) {
    EdKuMei = plainBox(this, "EdKuMei");
    EdKomMei = plainBox(this, "EdKomMei");
    // The buttons are only created here. buttonRow places them, and each derived dialog calls it.
    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
}

LinePropertyDialog::~LinePropertyDialog() {
    // Each bound edit's filter is removed and its exit handler is cleared before the edits are
    // destroyed with the dialog.
    for (auto& [name, e] : edits_) {
        e->removeEventFilter(this);
        e->OnExit = nullptr;
    }
}

TDBEdit* LinePropertyDialog::edit(const QString& field) const {
    const auto it = edits_.find(field);
    return it == edits_.end() ? nullptr : it->second;
}

void LinePropertyDialog::setReadOnly(QLineEdit* e, bool readOnly) {
    e->setReadOnly(readOnly);
    // Read-only boxes are drawn silver; an editable box goes back to its default look.
    e->setStyleSheet(readOnly ? QStringLiteral("QLineEdit { background: silver; }") : QString());
}

TDBEdit* LinePropertyDialog::addEdit(QWidget* parent, const char* field, bool editable) {
    auto* e = new TDBEdit(parent);
    // The edit is named "Db" plus the field without its "f", for example "DbMei". It is registered
    // under the field name, so edit() and applyKind can find it.
    e->setObjectName(QStringLiteral("Db") + QLatin1String(field).mid(1));
    e->SetDataSource(&source_);
    e->SetDataField(QLatin1String(field));
    setReadOnly(e, !editable);
    e->installEventFilter(this);
    edits_[QLatin1String(field)] = e;
    return e;
}

void LinePropertyDialog::applyKind(std::initializer_list<const char*> readOnlyOnPriceText) {
    db::Table* line = source_.DataSet();
    // With no table, the kind is taken as 0.
    const int kind = line ? line->FieldByName(QStringLiteral("fGyoKu")).AsInteger() : 0;
    EdKuMei->setText(LineKindName(kind));
    // Only a price-text line changes the read-only state. Its amount fKin becomes editable, and
    // the listed fields become read-only.
    if (kind != kKindPriceText) return;
    if (TDBEdit* kin = edit(QStringLiteral("fKin"))) setReadOnly(kin, false);
    for (const char* f : readOnlyOnPriceText)
        if (TDBEdit* e = edit(QLatin1String(f))) setReadOnly(e, true);
}

QWidget* LinePropertyDialog::headRows() {
    auto* head = new QWidget(this);
    FormGrid h(head);
    h.add(QStringLiteral("行"), addEdit(head, "fGyoNo", false));
    h.add(QStringLiteral("区分"), addEdit(head, "fGyoKu", false), EdKuMei);
    h.add(QStringLiteral("品ｺｰﾄﾞ"), addEdit(head, "fHinCD", false));
    h.add(QStringLiteral("工事項目"), addEdit(head, "fKouNo", false), EdKomMei);
    return head;
}

QWidget* LinePropertyDialog::buttonRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->addStretch(1);
    layout->addWidget(BtnOk);
    layout->addWidget(BtnCancel);
    return row;
}

void LinePropertyDialog::BtnOkClick() {
    // When posting fails, the error is shown and the dialog stays open with the edit still
    // pending.
    if (!runShowingErrors([this] { source_.Post(); })) return;
    accept();
}

void LinePropertyDialog::BtnCancelClick() {
    // Cancel always cancels the data source, then closes through QDialog::reject rather than the
    // override below.
    source_.Cancel();
    QDialog::reject();
}

// Esc and the title bar: the edit is cancelled while the line is still being
// edited, so nothing typed here stays behind unposted.
void LinePropertyDialog::reject() {
    // The edit is cancelled only while the source is editing or inserting; a browsing source is
    // left alone.
    if (source_.State() == db::DataSetState::Edit || source_.State() == db::DataSetState::Insert) source_.Cancel();
    QDialog::reject();
}

// Enter moves to the next box, Shift+Enter to the previous one.
bool LinePropertyDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter moves forward and Shift+Enter moves back. The key is consumed, so it never
            // reaches the dialog's default-button handling.
            focusNextPrevChild(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// TFrMeiEd1

TFrMeiEd1::TFrMeiEd1(QWidget* owner, TDataSource& source, TFrmDbm& dbm)
    : LinePropertyDialog(owner, source), dbm_(dbm) {
    setObjectName(QStringLiteral("FrMeiEd1"));
    setWindowTitle(QStringLiteral("明細プロパティ"));
    EdHsyMei = plainBox(this, "EdHsyMei");
    EdKSiki1 = plainBox(this, "EdKSiki1");
    EdKSiki2 = plainBox(this, "EdKSiki2");
    BtnHinMas = new QPushButton(QStringLiteral("品名マスタ更新"), this);
    BtnHinMas->setObjectName(QStringLiteral("BtnHinMas"));

    QWidget* head = headRows();

    auto* body = new QWidget(this);
    FormGrid b(body);
    b.add(QStringLiteral("品名"), addEdit(body, "fMei", true));
    b.add(QStringLiteral("品種"), addEdit(body, "fHinsyu", true), EdHsyMei);
    b.add(QStringLiteral("単位"), addEdit(body, "fTani", true));
    b.add(QStringLiteral("品番"), addEdit(body, "fHinban", true));
    b.add(QStringLiteral("見積数量"), addEdit(body, "fMSu", true));
    b.add(QStringLiteral("単価"), addEdit(body, "fMTan", true));
    b.add(QStringLiteral("見積金額"), addEdit(body, "fKin", false));
    b.add(QStringLiteral("原価数量"), addEdit(body, "fGSu", true));
    b.add(QStringLiteral("原価"), addEdit(body, "fMGen", true));
    b.add(QStringLiteral("原価金額"), addEdit(body, "fGen", false));
    b.add(QStringLiteral("定価"), addEdit(body, "fTeiTan", true));
    b.add(QStringLiteral("定価金額"), addEdit(body, "fTeiKin", false));
    b.add(QStringLiteral("歩掛"), addEdit(body, "fKake", true));
    DbKake1 = new TDBComboBox(body);
    DbKake1->setObjectName(QStringLiteral("DbKake1"));
    DbKake1->SetStyle(csDropDownList);
    DbKake1->SetItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                       QStringLiteral("5")});
    DbKake1->SetDataSource(&source);
    DbKake1->SetDataField(QStringLiteral("fKake1"));
    // The rate column choice 1-5 is bound to fKake1, and its rate name fKaMei0 is shown beside it.
    b.add(QStringLiteral("歩区"), DbKake1, addEdit(body, "fKaMei0", true));
    auto* hatCD = addEdit(body, "fHatCD", true);
    b.add(QStringLiteral("発注先"), hatCD);
    b.add(QStringLiteral("備考"), addEdit(body, "fBikou", true));
    b.add(QStringLiteral("備考２"), addEdit(body, "fBikou2", true));
    b.add(QStringLiteral("日付"), addEdit(body, "fDate", true));
    b.add(QStringLiteral("ﾏｽﾀ単価"), addEdit(body, "fMasTan", true));
    b.add(QStringLiteral("ﾏｽﾀ原価"), addEdit(body, "fMasGen", true));
    // The list price shown a second time, read-only, beside the master quantity.
    auto* teika2 = new TDBEdit(body);
    teika2->setObjectName(QStringLiteral("DbTeiTan2"));
    teika2->SetDataSource(&source);
    teika2->SetDataField(QStringLiteral("fTeiTan"));
    setReadOnly(teika2, true);
    b.add(QStringLiteral("ﾏｽﾀ数量"), addEdit(body, "fHinSu", true), teika2);
    for (int n = 1; n <= 5; ++n) {
        const QByteArray rate = "fMKake" + QByteArray::number(n);
        const QByteArray name = "fKaMei" + QByteArray::number(n);
        // Each row pairs master rate n (fMKake n) with its name (fKaMei n).
        TDBEdit* rateEdit = addEdit(body, rate.constData(), true);
        TDBEdit* nameEdit = addEdit(body, name.constData(), true);
        b.add(QStringLiteral("ﾏｽﾀ歩掛%1").arg(n), rateEdit, nameEdit);
    }
    b.add(QStringLiteral("補給率"), addEdit(body, "fHokyu", true));
    b.add(QStringLiteral("率1"), addEdit(body, "fRitsu1", true));
    b.add(QStringLiteral("率2"), addEdit(body, "fRitsu2", true));
    b.add(QStringLiteral("外部ｺｰﾄﾞ1"), addEdit(body, "fExpCD1", true));
    b.add(QStringLiteral("外部ｺｰﾄﾞ2"), addEdit(body, "fExpCD2", true));
    b.add(QStringLiteral("URL"), addEdit(body, "fURL", true));
    b.add(QStringLiteral("地域名"), addEdit(body, "fTiiki", true));
    EdFTanCD = plainBox(body, "EdFTanCD");
    EdFSiki1 = plainBox(body, "EdFSiki1");
    EdFSiki2 = plainBox(body, "EdFSiki2");
    b.add(QStringLiteral("複合単価ｺｰﾄﾞ"), EdFTanCD);
    b.add(QStringLiteral("式（単価）"), EdFSiki1);
    b.add(QStringLiteral("式（原価）"), EdFSiki2);

    auto* formula = new QGroupBox(QStringLiteral("計算式"), this);
    FormGrid f(formula);
    f.add(QStringLiteral("式（単価）"), EdKSiki1);
    f.add(QStringLiteral("式（原価）"), EdKSiki2);

    auto* buttons = buttonRow();
    // The master update button goes before the stretch, so it sits at the left end of the button
    // row.
    static_cast<QHBoxLayout*>(buttons->layout())->insertWidget(0, BtnHinMas);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(head);
    layout->addWidget(body);
    layout->addWidget(formula);
    layout->addWidget(buttons);

    // For a price-text line, the cost and list price become read-only and the amount becomes
    // editable.
    applyKind({"fMGen", "fTeiTan"});
    db::Table* line = source.DataSet();
    // With no table the button is disabled. There is no lower bound on the code here.
    BtnHinMas->setEnabled(line && LineCode(line->FieldByName(QStringLiteral("fHinCD"))) <= kLastItemCodeForMaster);
    connect(BtnHinMas, &QPushButton::clicked, this, [this] { BtnHinMasClick(); });

    // 歩区: entering remembers the rate name; a chosen column takes its
    // name; Esc puts the remembered name back.
    DbKake1->OnEnter = [this] {
        // The name is kept so Esc can put it back later.
        if (db::Table* t = source_.DataSet()) kaMei0OnEnter_ = t->FieldByName(QStringLiteral("fKaMei0")).AsString();
    };
    DbKake1->OnChange = [this] {
        db::Table* t = source_.DataSet();
        // The combo index is 0-based, so choosing "3" (index 2) gives n = 3 and copies fKaMei3
        // into fKaMei0.
        const int n = DbKake1->ItemIndex() + 1;
        if (!t || n < 1 || n > 5) return;
        // A browsing record is put into edit state first, so the field can be written.
        // RecordChanged then refreshes the bound edits.
        if (t->State() == db::DataSetState::Browse) source_.Edit();
        t->FieldByName(QStringLiteral("fKaMei0")).SetAsString(t->FieldByName(QStringLiteral("fKaMei%1").arg(n)).AsString());
        source_.RecordChanged();
    };
    DbKake1->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        db::Table* t = source_.DataSet();
        // The name is restored only for Esc while the record is being edited. Key is zeroed after
        // the restore.
        if (key != Qt::Key_Escape || !t || t->State() == db::DataSetState::Browse) return;
        t->FieldByName(QStringLiteral("fKaMei0")).SetAsString(kaMei0OnEnter_);
        source_.RecordChanged();
        key = 0;
    };
    // Both formula areas are filled once, from the line current when the dialog opens.
    showFormula(dbm);
    showComposite(dbm);
}

// The composite price formula of the line's item kind (fFTanCD of
// M7HINCD.DB, its row in M9FUK.DB).
void TFrMeiEd1::showComposite(TFrmDbm& dbm) {
    db::Table* line = source_.DataSet();
    if (!line) return;
    db::Table kinds(dbm.DbTbl, QStringLiteral("M7HINCD.DB"));
    kinds.Open();
    if (!kinds.FindKey({line->FieldByName(QStringLiteral("fHinsyu")).AsInteger()})) return;
    const int code = kinds.FieldByName(QStringLiteral("fFTanCD")).AsInteger();
    // A kind with composite code 0 leaves all three composite boxes empty. A code with no M9FUK.DB
    // row still shows the code, but its two formulas stay empty.
    if (code == 0) return;
    EdFTanCD->setText(QString::number(code));
    db::Table fuk(dbm.DbTbl, QStringLiteral("M9FUK.DB"));
    fuk.Open();
    if (!fuk.FindKey({code})) return;
    EdFSiki1->setText(fuk.FieldByName(QStringLiteral("fSiki1")).AsString());
    EdFSiki2->setText(fuk.FieldByName(QStringLiteral("fSiki2")).AsString());
}

// The line's calculation formula from M9KIS.DB (key kind;code), readable.
void TFrMeiEd1::showFormula(TFrmDbm& dbm) {
    db::Table* line = source_.DataSet();
    if (!line) return;
    db::Table kis(dbm.DbTbl, QStringLiteral("M9KIS.DB"));
    kis.Open();
    const int kind = line->FieldByName(QStringLiteral("fHinsyu")).AsInteger();
    const int code = LineCode(line->FieldByName(QStringLiteral("fHinCD")));
    // When no formula row matches the line's kind and code, both formula boxes stay empty.
    if (!kis.FindKey({kind, code})) return;
    const int column = line->FieldByName(QStringLiteral("fKake1")).AsInteger();
    // The line's column fKake1 decides what "T" becomes. For example, column 2 turns "T" into "D",
    // which then reads as 歩2.
    EdKSiki1->setText(SikiToText(kis.FieldByName(QStringLiteral("fSiki1")).AsString(), column));
    EdKSiki2->setText(SikiToText(kis.FieldByName(QStringLiteral("fSiki2")).AsString(), column));
}

void TFrMeiEd1::BtnHinMasClick() {
    messages().beep();
    if (showMessage(kMsgMasterUpdate, MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes) return;
    db::Table* line = source_.DataSet();
    if (!line) return;
    runShowingErrors([&] {
        // Text typed in the edit boxes is moved into the record first, so HinMasUpdate reads the
        // values as shown. Any error from either step is shown.
        source_.UpdateRecord();
        HinMasUpdate(dbm_, *line);
    });
}

// ---------------------------------------------------------------------------
// TFrMeiEd2

TFrMeiEd2::TFrMeiEd2(QWidget* owner, TDataSource& source) : LinePropertyDialog(owner, source) {
    setObjectName(QStringLiteral("FrMeiEd2"));
    setWindowTitle(QStringLiteral("工事項目ﾌﾟﾛﾊﾟﾃｨ"));
    QWidget* head = headRows();

    auto* body = new QWidget(this);
    FormGrid b(body);
    b.add(QStringLiteral("工事項目名"), addEdit(body, "fMei", true));
    b.add(QStringLiteral("単位"), addEdit(body, "fTani", true));
    b.add(QStringLiteral("見積数量"), addEdit(body, "fMSu", true));
    // On a construction item line, the unit price, cost and rate are shown read-only; the
    // quantities, name and notes stay editable.
    b.add(QStringLiteral("単価"), addEdit(body, "fMTan", false));
    b.add(QStringLiteral("見積金額"), addEdit(body, "fKin", false));
    b.add(QStringLiteral("原価数量"), addEdit(body, "fGSu", true));
    b.add(QStringLiteral("原価"), addEdit(body, "fMGen", false));
    b.add(QStringLiteral("原価金額"), addEdit(body, "fGen", false));
    b.add(QStringLiteral("歩掛"), addEdit(body, "fKake", false));
    b.add(QStringLiteral("備考"), addEdit(body, "fBikou", true));
    b.add(QStringLiteral("備考２"), addEdit(body, "fBikou2", true));
    b.add(QStringLiteral("日付"), addEdit(body, "fDate", true));
    b.add(QStringLiteral("外部ｺｰﾄﾞ1"), addEdit(body, "fExpCD1", true));
    b.add(QStringLiteral("外部ｺｰﾄﾞ2"), addEdit(body, "fExpCD2", true));
    b.add(QStringLiteral("URL"), addEdit(body, "fURL", true));
    b.add(QStringLiteral("地域名"), addEdit(body, "fTiiki", true));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(head);
    layout->addWidget(body);
    layout->addWidget(buttonRow());
    // For a price-text line, only the cost becomes read-only, and fKin becomes editable.
    applyKind({"fMGen"});
}

}  // namespace nm
