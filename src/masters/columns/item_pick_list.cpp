// TFrmSel1; see item_pick_list.h.
#include "masters/columns/item_pick_list.h"

#include "controls/control_errors.h"
#include "controls/data_source.h"
#include "platform/db/table.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

TFrmSel1::TFrmSel1(db::Database& masters, db::Table& items, TDataSource& source, Kind kind, QWidget* owner)
    : QDialog(owner), items_(items), source_(source), kind_(kind) {
    setObjectName(QStringLiteral("FrmSel1"));
    const bool unit = kind == Kind::Unit;
    setWindowTitle(unit ? QStringLiteral("単位選択") : QStringLiteral("品種選択"));
    DBLook1 = new QListWidget(this);
    DBLook1->setObjectName(QStringLiteral("DBLook1"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBLook1, 1);
    layout->addLayout(buttons);

    // The unit list is keyed by `fCode`, but each entry stores the unit name as its data, so the
    // name goes into `fTani`. The kind list stores the integer `fCD`, which goes into `fHinsyu`.
    const char* keyField = unit ? "fCode" : "fCD";
    // Failures while reading the master table go to `RunReported`. The list then keeps whatever
    // entries were added before the failure.
    RunReported([&] {
        db::Table list(masters, unit ? QStringLiteral("M6TANI.DB") : QStringLiteral("M7HINCD.DB"));
        list.Open();
        for (; !list.Eof(); list.Next()) {
            const QString code = list.FieldByName(keyField).AsString();
            const QString name = list.FieldByName("fMei").AsString();
            auto* item = new QListWidgetItem(code + QStringLiteral("  ") + name, DBLook1);
            item->setData(Qt::UserRole, unit ? QVariant(name) : QVariant(list.FieldByName(keyField).AsInteger()));
        }
    });
    // The old value is read only from an open, non-empty item table. A null `fHinsyu` leaves
    // `OldHinsyu` at 0.
    if (items_.Active() && !items_.IsEmpty()) {
        if (unit) {
            OldTani = items_.FieldByName("fTani").AsString();
        } else if (const db::Field& f = items_.FieldByName("fHinsyu"); !f.IsNull()) {
            OldHinsyu = f.AsInteger();
        }
    }
    // The current value's entry is shown selected.
    const QVariant current = unit ? QVariant(OldTani) : QVariant(OldHinsyu);
    // Entries are compared by their stored data. With several matches the last one becomes
    // current. Signals are blocked, so this first selection does not call `Choose` and put the row
    // into edit.
    for (int i = 0; i < DBLook1->count(); ++i)
        if (DBLook1->item(i)->data(Qt::UserRole) == current) {
            const QSignalBlocker block(DBLook1);
            DBLook1->setCurrentRow(i);
        }
    // This is connected only after the first selection, so only rows the user changes write to the
    // field.
    connect(DBLook1, &QListWidget::currentRowChanged, this, [this](int row) { Choose(row); });
    // OK and double-click just close the dialog, because the field already holds the choice made
    // in `Choose`.
    connect(DBLook1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, [this] { CancelClick(); });
}

void TFrmSel1::Choose(int row) {
    // Row -1, a row outside the list, or a closed item table writes nothing.
    if (row < 0 || row >= DBLook1->count() || !items_.Active()) return;
    const QVariant key = DBLook1->item(row)->data(Qt::UserRole);
    RunReported([&] {
        // The row is put into edit before the field is set. `RecordChanged` then lets bound
        // controls show the new value.
        source_.Edit();
        items_.FieldByName(kind_ == Kind::Unit ? "fTani" : "fHinsyu").SetValue(key);
        source_.RecordChanged();
    });
}

void TFrmSel1::CancelClick() {
    // The old value is put back only while the row is still in edit. Otherwise the dialog just
    // closes.
    if (items_.Active() && items_.Editing()) {
        RunReported([&] {
            if (kind_ == Kind::Unit)
                items_.FieldByName("fTani").SetAsString(OldTani);
            else
                items_.FieldByName("fHinsyu").SetAsInteger(OldHinsyu);
            source_.RecordChanged();
        });
    }
    // The dialog closes even when putting the old value back failed.
    reject();
}

}  // namespace nm
