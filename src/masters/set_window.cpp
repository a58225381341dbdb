// The set window; see set_window.h.
#include "masters/set_window.h"

#include "app/data_module.h"
#include "app/masters/item_fields.h"
#include "app/masters/set_lines.h"
#include "controls/control_errors.h"
#include "masters/db_navigator.h"
#include "masters/item_master_window.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace nm {

namespace {

// The field name is read as Latin-1 and the title as UTF-8, because the titles are Japanese
// literals. Columns are editable with no IME preference unless stated.
TColumn column(const char* field, const char* title, int width, bool readOnly = false,
               TImeMode ime = imDontCare) {
    TColumn c;
    c.FieldName = QString::fromLatin1(field);
    c.Title = QString::fromUtf8(title);
    c.Width = width;
    c.ReadOnly = readOnly;
    c.ImeMode = ime;
    return c;
}

}  // namespace

// Both tables sit on the item database: TblSet1 on the item master, TblSet2 on the set lines. The
// editor is the parent, so the window belongs to it.
TFrmSet1::TFrmSet1(TFrmDbm& dbm, TFrmHin& editor)
    : QDialog(&editor),
      TblSet1(dbm.DbHin, QStringLiteral("M9HINMEI.DB")),
      TblSet2(dbm.DbHin, QStringLiteral("M9HINSET.DB")),
      dbm_(dbm),
      editor_(editor) {
    setObjectName(QStringLiteral("FrmSet1"));
    setWindowTitle(QStringLiteral("ｾｯﾄ品番登録"));
    // Non-modal, so the item editor stays usable while set lines are edited.
    setModal(false);
    resize(640, 520);

    DsrSet1 = new TDataSource(this);
    DsrSet1->SetDataSet(&TblSet1);
    DsrSet2 = new TDataSource(this);
    DsrSet2->SetDataSet(&TblSet2);

    auto* split = new QSplitter(Qt::Vertical, this);
    DBGrd8 = new TNMGrid(split);
    DBGrd8->setObjectName(QStringLiteral("DBGrd8"));
    DBGrd8->SetDataSource(DsrSet1);
    DBGrd8->SetWholeTitles(true);
    DBGrd8->SetOptions(dgTitles | dgRowSelect);
    // The set grid is read-only with whole-row selection. In the lines grid only the code,
    // quantity mode and quantity can be typed; the code and quantity close the IME.
    DBGrd8->SetColumns({column("fCD", "ｾｯﾄ品番", 70, true), column("fMei", "名  称", 385, true)});
    DBGrd7 = new TNMGrid(split);
    DBGrd7->setObjectName(QStringLiteral("DBGrd7"));
    DBGrd7->SetDataSource(DsrSet2);
    DBGrd7->SetWholeTitles(true);
    DBGrd7->SetColumns({column("fGyo", "行", 36, true), column("fHinCD", "品ｺｰﾄﾞ", 70, false, imClose),
                        column("fMei2", "名  称", 385, true, imHira), column("fKu1", "数量区分", 90),
                        column("fbai", "数量", 80, false, imClose)});
    DBNav2 = new TDBNavigator(this);
    DBNav2->setObjectName(QStringLiteral("DBNav2"));
    DBNav2->SetDataSource(DsrSet2);
    // Any navigator button clears appending_, so only a Down key pressed in the grid right before
    // an insert makes that insert append.
    DBNav2->BeforeAction = [this](TDBNavigator::Button) { appending_ = false; };
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(DBNav2);
    bottom->addStretch(1);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addLayout(bottom);
    // As wide as the lines' columns, 数量 the last of them, with room for the
    // grid's scroll bar: nothing to scroll sideways for at the first look.
    const QMargins margins = layout->contentsMargins();
    // If the header length is the sum of the column widths (36+70+385+90+80 = 661), then with a
    // 1-pixel frame, a 17-pixel scroll bar and 11-pixel margins the window widens to 702 from 640.
    const int linesWidth = DBGrd7->horizontalHeader()->length() + 2 * DBGrd7->frameWidth() +
                           DBGrd7->verticalScrollBar()->sizeHint().width();
    resize(std::max(width(), linesWidth + margins.left() + margins.right()), height());

    // The filter is set before the tables open, so only set items are ever listed.
    TblSet1.SetFilter(QStringLiteral("fSetFlg = '1'"));
    TblSet1.SetFiltered(true);
    // The line events are in place before the tables open and the first records are shown.
    installLineEvents();
    RunReported([&] {
        TblSet1.Open();
        TblSet2.Open();
        // The lines follow the current set item by fCD, so the lower grid shows only its lines.
        TblSet2.Follow(&TblSet1, QStringLiteral("fCD"));
        // The editor's current item, when it is a set item.
        if (editor_.TblHin.Active() && !editor_.TblHin.IsEmpty() &&
            editor_.TblHin.FieldByName("fSetFlg").AsString() == QLatin1String("1"))
            TblSet1.Locate(QStringLiteral("fCD"), {editor_.TblHin.FieldByName("fCD").Value()});
    });
    // The grids are told the tables changed even when opening failed.
    DsrSet1->DataSetChanged();
    DsrSet2->DataSetChanged();
    DsrSet1->OnDataChange = [this](TDataSource&) {
        // The lines grid is redrawn only while the lines browse, so a line being edited is not
        // disturbed when the set item moves.
        if (TblSet2.State() == db::DataSetState::Browse) DsrSet2->DataSetChanged();
    };
    DsrSet2->OnDataChange = [this](TDataSource&) {
        if (TblSet2.Active() && TblSet2.State() == db::DataSetState::Browse)
            browseGyo_ = TblSet2.IsEmpty() ? 0 : TblSet2.FieldByName("fGyo").AsInteger();
    };
    // Only a Down key sets appending_; any other key clears it.
    DBGrd7->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) { appending_ = key == Qt::Key_Down; };
}

TFrmSet1::~TFrmSet1() {
    // Lines are cancelled and closed before the set items they follow.
    for (db::Table* t : {&TblSet2, &TblSet1}) {
        if (t->Editing()) t->Cancel();
        t->Close();
    }
}

void TFrmSet1::RefreshTables() {
    for (db::Table* t : {&TblSet1, &TblSet2})
        if (t->Active() && t->State() == db::DataSetState::Browse) t->Refresh();
    DsrSet1->DataSetChanged();
    DsrSet2->DataSetChanged();
}

void TFrmSet1::CloseTables() {
    for (db::Table* t : {&TblSet2, &TblSet1}) {
        if (t->Editing()) t->Cancel();
        t->Close();
    }
    DsrSet1->DataSetChanged();
    DsrSet2->DataSetChanged();
}

void TFrmSet1::ReopenTables() {
    RunReported([&] {
        TblSet1.Open();
        TblSet2.Open();
    });
    DsrSet1->DataSetChanged();
    DsrSet2->DataSetChanged();
}

void TFrmSet1::installLineEvents() {
    // fMei2 holds no stored data: it shows the component's name. The name is found by fHinCD in a
    // separately opened master table, for the record each grid row displays.
    db::Field& name = TblSet2.AddDisplayField({QStringLiteral("fMei2"), db::FieldType::Alpha, 64});
    name.OnGetText = [this](const db::Field&) -> QString {
        const QVariant code = DsrSet2->DisplayRecord().FieldByName("fHinCD").Value();
        if (code.isNull()) return {};
        db::Table items(dbm_.DbHin, TblSet1.TableName());
        items.Open();
        return items.FindKey({code}) ? items.FieldByName("fMei").AsString() : QString();
    };
    TblSet2.FieldByName("fGyo").OnGetText = [this](const db::Field& f) -> QString {
        if (TblSet2.State() != db::DataSetState::Insert) return f.AsString();
        if (f.IsNull()) return QString::number(setInsGyo_);  // the line being inserted
        const int n = f.AsInteger();
        return QString::number(n >= setInsGyo_ ? n + 1 : n);
    };
    TblSet2.FieldByName("fHinCD").OnSetText = [this](db::Field& f, const QString& text) {
        bool ok = false;
        const int code = text.trimmed().toInt(&ok);
        double quantity = 1;
        // Text that is not a number is refused before any lookup. CheckComponent may refuse too,
        // and may change the default quantity of 1.
        const QString message = ok ? CheckComponent(dbm_, code, quantity)
                                   : QStringLiteral("品名ﾏｽﾀ ｺｰﾄﾞ '") + text + QStringLiteral("' は存在しません。");
        if (!message.isEmpty()) {
            showWarning(message);
            throw Abort();
        }
        // Abort leaves the old code in place; an accepted code also resets the quantity.
        TblSet2.FieldByName("fbai").SetAsFloat(quantity);
        f.SetAsInteger(code);
    };
    TblSet2.FieldByName("fKu1").OnGetText = [](const db::Field& f) {
        // A mode with no text shows its stored number.
        return f.IsNull() ? QString() : QuantityModeTexts().value(f.AsInteger(), f.AsString());
    };
    TblSet2.FieldByName("fKu1").OnSetText = [](db::Field& f, const QString& text) {
        const int mode = QuantityModeOf(text);
        if (mode < 0) {
            showError(QStringLiteral("「%1」は項目「数量区分」の数値として正しくありません。").arg(text));
            throw Abort();
        }
        f.SetAsInteger(mode);
    };
    TblSet2.FieldByName("fbai").OnGetText = [this](const db::Field& f) {
        db::Table& row = DsrSet2->DisplayRecord();
        return SetLineQuantityText(dbm_, row.FieldByName("fKu1").AsInteger(), row.FieldByName("fHinCD").AsInteger(),
                                   f.AsFloat());
    };
    TblSet2.FieldByName("fbai").OnSetText = [this](db::Field& f, const QString& text) {
        // Only mode 0 lets the quantity be typed.
        if (TblSet2.FieldByName("fKu1").AsInteger() != 0) {  // the quantity comes from the master
            messages().beep();
            throw Abort();
        }
        // Commas are removed: "1,234.5" stores 1234.5, and empty text stores 0.
        const QString t = text.trimmed().remove(QLatin1Char(','));
        bool ok = t.isEmpty();
        const double v = ok ? 0 : t.toDouble(&ok);
        if (!ok) {
            showError(QStringLiteral("「%1」は項目「数量」の数値として正しくありません。").arg(text));
            throw Abort();
        }
        f.SetAsFloat(v);
    };

    TblSet2.AfterInsert = [this](db::Table&) {
        db::Table lines(dbm_.DbHin, TblSet2.TableName());
        lines.Open();
        const int set = TblSet1.IsEmpty() ? 0 : TblSet1.FieldByName("fCD").AsInteger();
        lines.SetRange({set}, {set});
        const int count = lines.RecordCount();
        setInsGyo_ = count == 0 || appending_ || browseGyo_ == 0 ? count + 1 : browseGyo_;
        appending_ = false;
        setOldHinCD_ = 0;
    };
    // The component before the edit is kept, so MarkComponents can update both the old and the new
    // one.
    TblSet2.AfterEdit = [this](db::Table& t) { setOldHinCD_ = t.FieldByName("fHinCD").AsInteger(); };
    TblSet2.AfterCancel = [this](db::Table&) { setOldHinCD_ = 0; };
    TblSet2.BeforePost = [this](db::Table& t) {
        if (TblSet1.IsEmpty()) {
            showWarning(QStringLiteral(
                "ｾｯﾄ品番が設定されていません。ｾｯﾄ品番を設定してから子品番を登録してください。"));
            throw Abort();
        }
        CheckRequiredFields(t, SetLineFieldRules());
        PrepareSetLinePost(t);
        // A line posted with a number below 1 is a new one, which AfterPost numbers at setInsGyo_.
        lineBeingPosted_ = t.FieldByName("fGyo").AsInteger();
    };
    TblSet2.AfterPost = [this](db::Table& t) {
        const int set = t.FieldByName("fCD").AsInteger();
        MarkComponents(dbm_, t.FieldByName("fHinCD").AsInteger(), setOldHinCD_);
        setOldHinCD_ = 0;
        if (lineBeingPosted_ < 1) NumberInsertedLine(dbm_, set, setInsGyo_);
        afterLinesChanged();
    };
    TblSet2.BeforeDelete = [this](db::Table& t) {
        // setInsGyo_ takes the deleted line's number, so CloseUpLines can renumber the lines after
        // it.
        setInsGyo_ = t.FieldByName("fGyo").AsInteger();
        setOldHinCD_ = t.FieldByName("fHinCD").AsInteger();
    };
    TblSet2.AfterDelete = [this](db::Table&) {
        // The set code comes from TblSet1, because the deleted row is gone.
        const int set = TblSet1.FieldByName("fCD").AsInteger();
        MarkComponents(dbm_, 0, setOldHinCD_);
        setOldHinCD_ = 0;
        CloseUpLines(dbm_, set, setInsGyo_);
        if (TblSet2.IsEmpty()) setInsGyo_ = 1;
        afterLinesChanged();
    };
}

void TFrmSet1::afterLinesChanged() {
    editor_.EndUndo();  // the item editor's undo no longer matches the set rows
    // The refresh is deferred until the table's event has returned, so it does not run inside a
    // post or delete.
    QTimer::singleShot(0, this, [this] {
        if (TblSet2.Active() && TblSet2.State() == db::DataSetState::Browse) TblSet2.Refresh();
        DsrSet2->DataSetChanged();
        editor_.ItemsChanged();
    });
}

}  // namespace nm
