// The automatic master, the default item code and the picture copy; see
// auto_master.h.
#include "app/sets/auto_master.h"

#include "app/calc/calc_fields.h"
#include "app/calc/calc_support.h"
#include "app/data_module.h"
#include "app/sets/item_master_write.h"

#include <utility>

namespace nm {

namespace {

// Only item codes from 1000 to 89999 inclusive reach the item master. With an item code of class ×
// 1000 + n, this is class 1 up to class 89. A code of 999 or 90000 leaves the master untouched.
constexpr int kFirstAutoCode = 1000;
constexpr int kLastAutoCode = 89999;
// A line whose unit is this ditto mark keeps the item's own unit; the mark is never copied into
// fTani.
const QString kDittoUnit = QStringLiteral("〃");

// Copies a line field into an item field when the two differ (texts as
// texts, numbers as numbers; an empty value counts as "" or 0).
class ItemUpdate {
public:
    // Holds references, so both tables must outlive the object. The item table must be in edit or
    // append state before copy writes to it.
    ItemUpdate(db::Table& item, db::Table& line) : item_(item), line_(line) {}

    // The item field's type decides how values compare. Text compares exactly, so a change of case
    // or of spacing counts as a change.
    void copy(const QString& itemField, const QString& lineField) {
        db::Field& to = item_.FieldByName(itemField);
        const db::Field& from = line_.FieldByName(lineField);
        if (to.DataType() == db::FieldType::Alpha || to.DataType() == db::FieldType::Memo) {
            if (to.AsString() == from.AsString()) return;
            to.SetAsString(from.AsString());
        } else {
            // A null item number counts as equal to 0. For example, with the item null, a line
            // value of 0 writes nothing, while a line value of 5 writes 5 and sets changed.
            const double value = NumValue(from);
            if (!to.IsNull() && to.AsFloat() == value) return;
            if (to.IsNull() && value == 0) return;
            to.SetAsFloat(value);
        }
        changed = true;
    }

    // Once set, changed stays set across calls. It is public so the caller can also record the
    // changes it makes without copy.
    bool changed = false;

private:
    db::Table& item_;
    db::Table& line_;
};

}  // namespace

// Writes a line's texts, prices, rate and picture back into the item of the same code in the
// current item master. The item row is appended when missing, and it is posted only when at least
// one value differs.
void AutoMasterMod(TFrmDbm& dbm, db::Table& line, int customerRate) {
    const int code = LineCode(Fld(line, "fHinCD"));
    if (code < kFirstAutoCode || code > kLastAutoCode) return;
    db::Table& drv = calc::SettingsRow(dbm);
    // A line taken from an item master other than the current one in the settings row leaves the
    // master alone.
    if (Int(line, "fHikCD") != Int(drv, "fHikCD")) return;
    const QString unit = Fld(line, "fTani").AsString().trimmed();
    // keepPrices is true for the kind kKindPriceText, or for a quantity of exactly 1 in the lump
    // unit. When it is true, fTanka and fGenka are not copied.
    const bool keepPrices = Int(line, "fGyoKu") == kKindPriceText ||
                            (Num(line, "fMSu") == 1 && unit == kLumpUnit);

    db::Table& hin = dbm.TblHin;
    ReopenOnIndex(hin, QString());
    ItemUpdate update(hin, line);
    // FindKey looks up by the code alone. A new row gets zeroed prices, rates and kind, and
    // changed is set, so an appended item is always posted.
    if (hin.FindKey({code})) {
        hin.Edit();
    } else {
        hin.Append();
        Fld(hin, "fCD").SetAsInteger(code);
        for (const char* f : {"fTanka", "fGenka", "fKake1", "fKake2", "fKake3", "fKake4", "fKake5",
                              "fHinsyu"})
            Fld(hin, f).SetAsInteger(0);
        update.changed = true;
    }
    try {
        update.copy(QStringLiteral("fMei"), QStringLiteral("fMei"));
        update.copy(QStringLiteral("fHinban"), QStringLiteral("fHinban"));
        if (unit != kDittoUnit) update.copy(QStringLiteral("fTani"), QStringLiteral("fTani"));
        // fKake1 on the line selects which of the item's five rate columns receives the line's
        // fKake. The same value is also written into the line's matching fMKake column. For
        // example, with column 3 and rate 0.8, both the item's fKake3 and the line's fMKake3
        // become 0.8.
        const int column = Int(line, "fKake1");
        if (column >= 1 && column <= 5) {
            const double rate = Num(line, "fKake");
            db::Field& itemRate = hin.FieldByName(calc::Numbered("fKake", column));
            if (itemRate.IsNull() || itemRate.AsFloat() != rate) {
                itemRate.SetAsFloat(rate);
                line.FieldByName(calc::Numbered("fMKake", column)).SetAsFloat(rate);
                update.changed = true;
            }
        }
        // Unit price and cost go to the item only when customerRate is 100. At any other rate, the
        // item keeps its prices.
        if (customerRate == 100 && !keepPrices) {
            update.copy(QStringLiteral("fTanka"), QStringLiteral("fMTan"));
            update.copy(QStringLiteral("fGenka"), QStringLiteral("fMGen"));
        }
        for (const char* f : {"fURL", "fTiiki", "fExpCD1", "fExpCD2"})
            update.copy(QLatin1String(f), QLatin1String(f));
        const QByteArray picture = Fld(line, "fImage").AsBytes();
        // The pictures are compared only by byte count. A different picture of the same size is
        // not copied.
        if (Fld(hin, "fImage").AsBytes().size() != picture.size()) {
            if (Fld(line, "fImage").IsNull())
                Fld(hin, "fImage").Clear();
            else
                Fld(hin, "fImage").SetAsBytes(picture);
            update.changed = true;
        }
        update.copy(QStringLiteral("fHokyu"), QStringLiteral("fHokyu"));
        update.copy(QStringLiteral("fRi1"), QStringLiteral("fRitsu1"));
        update.copy(QStringLiteral("fRi2"), QStringLiteral("fRitsu2"));
        update.copy(QStringLiteral("fTeika"), QStringLiteral("fTeiTan"));
        // Cancelled when nothing differs, so fColor is left unchanged too.
        if (!update.changed) {
            hin.Cancel();
            return;
        }
        // The item is marked with the settings' fAColor only when it is written.
        Fld(hin, "fColor").SetAsInteger(Int(drv, "fAColor"));
        ZeroEmptyNumbers(hin);
        hin.Post();
    } catch (...) {
        // If the failure came before Post, the pending edit or append is cancelled. After that,
        // the error is passed on to the caller.
        if (hin.State() != db::DataSetState::Browse) hin.Cancel();
        throw;
    }
}

// Fills a blank fHinCD with the settings' default code fAHinCD. Nothing happens when the line
// already has a code or when fAHinCD is 0.
void SetAutoHinCD(TFrmDbm& dbm, db::Table& line) {
    db::Field& hinCD = Fld(line, "fHinCD");
    if (!hinCD.AsString().trimmed().isEmpty()) return;
    db::Table& drv = calc::SettingsRow(dbm);
    const int code = Int(drv, "fAHinCD");
    if (code == 0) return;
    {
        // The field's OnValidate handler is detached while the default is set. The destructor puts
        // it back even if SetAsString throws.
        struct Reattach {
            db::Field& f;
            std::function<void(db::Field&)> handler;
            ~Reattach() { f.OnValidate = std::move(handler); }
        } reattach{hinCD, std::exchange(hinCD.OnValidate, nullptr)};
        hinCD.SetAsString(QString::number(code));
    }
    // The kind comes from fAHsyCD when that is non-zero. Otherwise it comes from the class row
    // with number code / 1000. For example, a code of 12034 looks up class 12.
    const int kind = Int(drv, "fAHsyCD");
    if (kind != 0) {
        Fld(line, "fHinsyu").SetAsInteger(kind);
        return;
    }
    db::Table classes(dbm.DbHin, QStringLiteral("M9HIMST.DB"));
    classes.Open();
    // When no class row has that number, fHinsyu keeps its previous value.
    if (classes.FindKey({code / 1000}))
        Fld(line, "fHinsyu").SetAsInteger(Int(classes, "fHinsyu"));
}

// Copies the item's picture to the line. A null item picture clears the line's picture instead of
// copying empty bytes.
void SetMeiImage(db::Table& item, db::Table& line) {
    db::Field& from = Fld(item, "fImage");
    if (from.IsNull())
        Fld(line, "fImage").Clear();
    else
        Fld(line, "fImage").SetAsBytes(from.AsBytes());
}

}  // namespace nm
