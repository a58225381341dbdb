// Entry of the non-code fields of a detail line; see field_entry.h.
#include "app/entry/field_entry.h"

#include "app/calc/calc_support.h"
#include "app/calc/lines/expense_split.h"
#include "app/calc/lines/line_amounts.h"
#include "app/data_module.h"
#include "common/formula.h"
#include "common/rounding.h"
#include "platform/cp932.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/utf8_text.h"

#include <QLocale>
#include <cmath>
#include <optional>

namespace nm {

namespace {


int codeOf(db::Table& line) { return LineCode(line.FieldByName("fHinCD")); }

// Uses the window's label callback when one is set, otherwise the raw field name.
QString labelOf(const FieldEntryContext& ctx, const db::Field& f) {
    return ctx.label ? ctx.label(f.FieldName()) : f.FieldName();
}

// Numbers typed as text are kept in the platform's float-to-text form.
QString numberText(double v) { return QString::number(v, 'g', 15); }

// Half up to `decimals`, through the fixed-point form of the rounding routine.
double roundHalfUp(double v, int decimals) { return HasuCalc(kHasuRound, decimals, Cur(v)); }

bool allowed(db::Table& line, const db::Field& f, const FieldEntryContext& ctx) {
    return CheckMeiEdit(ctx.tableForm, LineKindOf(line), codeOf(line), f.FieldName());
}

// The formula entry: commas removed (quantities and prices), the syntax
// checked, a leading operator applied to the current value. nullopt when the
// syntax is wrong (the message was shown).
std::optional<double> formulaValue(const QString& typed, const db::Field& f, bool removeCommas,
                                   const FieldEntryContext& ctx) {
    QString t = typed;
    if (removeCommas) DelComma(t);
    // A nonzero result from CheckSiki is taken as a syntax error; the field is left unchanged and
    // the caller gets nullopt.
    if (CheckSiki(t) != 0) {
        showError(labelOf(ctx, f) + u("入力の誤り"));
        return std::nullopt;
    }
    QString expression = t;
    // A leading operator continues the current value: with the field at 10, typing "*2" evaluates
    // "10*2" and gives 20; with the field blank it evaluates "0*2".
    if (!t.isEmpty() && QStringLiteral("*+-/").contains(t[0])) {
        // An empty current value counts as 0 as a null one does.
        const QString current = f.AsString().trimmed();
        expression = (current.isEmpty() ? QStringLiteral("0") : current) + t;
    }
    return CalcSiki(expression);
}

void runAutoCode(db::Table& line, const FieldEntryContext& ctx) {
    if (ctx.setAutoHinCD) ctx.setAutoHinCD(line);
}

void compositeFollow(db::Table& line, const FieldEntryContext& ctx) {
    // Only composite lines follow, and only when composite editing is on and a data module is
    // given; every other line is left alone.
    if (ctx.compositeEdit && ctx.dbm && LineKindOf(line) == kKindComposite)
        FukuTanSet(*ctx.dbm, ctx.calc, ctx.misNo, line, 0);
}

// A typed whole number; a text that is none raises the conversion error.
int wholeNumber(const QString& text) {
    // The text is trimmed before conversion, so " 12 " is 12; any other non-number throws
    // nm::Error instead of showing a message.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok) throw Error(QStringLiteral("'%1' は整数ではありません").arg(text));
    return n;
}

bool allDigits(const QString& t) {
    // Unlike the code check, an empty text is not all digits here, so SetTaniText stores an empty
    // unit as plain text.
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// The row of `code` in a master of the master folder, looked up by its key.
template <typename Use>
bool withMasterRow(const FieldEntryContext& ctx, const char* file, int code, Use use) {
    // Without a data module the lookup is skipped and false is returned, so callers treat it as a
    // missing row; `use` runs only on a found row.
    if (!ctx.dbm) return false;
    db::Table t(ctx.dbm->DbTbl, QLatin1String(file));
    t.Open();
    if (!t.FindKey({code})) return false;
    use(t);
    return true;
}

}  // namespace

// ---- Rules of the detail grid ------------------------------------------------------------

bool CheckMeiEdit(bool tableForm, int kind, int code, const QString& field) {
    // Outside the table form every field is editable. In the table form tax and subtotal lines
    // accept nothing, remark lines everything but fHatCD, price-text lines everything but fMGen,
    // and normal lines neither fKin nor any field of a line whose code is a call code.
    if (!tableForm) return true;
    switch (kind) {
    case kKindTax:
    case kKindSubtotal: return false;
    case kKindRemark: return !db::SameFieldName(field, "fHatCD");
    case kKindPriceText: return !db::SameFieldName(field, "fMGen");
    case kKindNormal: return !(IsCallCode(code) || db::SameFieldName(field, "fKin"));
    default: return true;
    }
}

// True means the cursor skips the column. Read-only columns and fGyoNo are always skipped,
// whatever the mode or line kind.
bool PassesOverColumn(const QString& field, bool readOnly, bool tableForm, int kouFLG, int kind) {
    if (readOnly || db::SameFieldName(field, "fGyoNo")) return true;
    // In construction-item mode outside the table form, the price, master, rate and supplier
    // columns are skipped, together with every fMKake and fKaMei column.
    if (!tableForm && kouFLG == 0) {
        static const char* const callLine[] = {"fMTan", "fMGen", "fKake", "fHinban", "fHinsyu",
                                               "fHatCD", "fHatMei", "fRitsu1", "fRitsu2", "fHokyu",
                                               "fMasTan", "fMasGen", "fTeiTan"};
        for (const char* n : callLine)
            if (db::SameFieldName(field, n)) return true;
        if (field.contains(QLatin1String("fMKake"), Qt::CaseInsensitive) ||
            field.contains(QLatin1String("fKaMei"), Qt::CaseInsensitive))
            return true;
    }
    // Outside the table form a tax or subtotal line stops only at the code, name, quantity and the
    // two remark columns.
    if (!tableForm && (kind == kKindTax || kind == kKindSubtotal)) {
        if (!(db::SameFieldName(field, "fHinCD") || db::SameFieldName(field, "fMei") || db::SameFieldName(field, "fMSu") || db::SameFieldName(field, "fBikou") ||
              db::SameFieldName(field, "fBikou2")))
            return true;
    }
    if (!tableForm && kind == kKindPriceText && (db::SameFieldName(field, "fMGen") || db::SameFieldName(field, "fTeiTan"))) return true;
    // fKin is skipped on every line kind except price-text lines, where it holds the amount in
    // words.
    return db::SameFieldName(field, "fKin") && kind != kKindPriceText;
}

// Narrows a line range around line p: first 3, last 10, p 5 gives 3..5; p 3 gives 4..10; a p at
// last or outside the range leaves it unchanged.
LineRange FitRangeAroundLine(int first, int last, int p) {
    if (first < p && p < last) last = p;
    if (first == p && p < last) first = first + 1;
    return {first, last};
}

// ---- Set-text routines --------------------------------------------------------------------

EntryResult SetQuantityText(db::Table& line, db::Field& field, const QString& text, const FieldEntryContext& ctx) {
    const int kind = LineKindOf(line);
    if (ctx.tableForm && (kind == kKindTax || kind == kKindSubtotal)) return EntryResult::Ignored;
    if (text.isEmpty()) {
        field.Clear();
    } else {
        const std::optional<double> v = formulaValue(text, field, true, ctx);
        if (!v) return EntryResult::Held;
        // The range is checked on the unrounded value; the stored value is rounded half up to
        // three decimals, so 1.2345 becomes 1.235.
        if (*v < -999999.999 || *v > 999999.999) {
            showError(u("項目 '") + labelOf(ctx, field) + QLatin1Char('\'') +
                      u(" は6桁以内（少数点以下最大3桁）で入力してください"));
            return EntryResult::Held;
        }
        field.SetAsString(numberText(roundHalfUp(*v, 3)));
        runAutoCode(line, ctx);
    }
    // fGSu mirrors fMSu whenever its column is hidden or it is empty. This also runs after a
    // clear, so clearing fMSu clears a hidden fGSu, and a typed fGSu in a hidden column is
    // overwritten by fMSu.
    db::Field& gsu = line.FieldByName("fGSu");
    if (!ctx.gsuVisible || gsu.AsString().isEmpty()) {
        db::Field& msu = line.FieldByName("fMSu");
        if (msu.IsNull())
            gsu.Clear();
        else
            gsu.SetAsString(msu.AsString());
    }
    return EntryResult::Stored;
}

EntryResult SetPriceText(db::Table& line, db::Field& field, const QString& text, const FieldEntryContext& ctx) {
    if (!allowed(line, field, ctx)) return EntryResult::Ignored;
    const bool unitPrice = db::SameFieldName(field, "fMTan");
    if (LineKindOf(line) == kKindPriceText) {
        // The price or amount shown as words ("見積", "別途").
        if (cp932::byteLength(text) > 12) {
            showWarning(u("\r\n漢字６文字以内で入力してください"));
            return EntryResult::Abandoned;
        }
        line.FieldByName(unitPrice ? "fTanStr" : "fKinStr").SetAsString(text);
        line.FieldByName("fMTan").SetAsString(QStringLiteral("0"));
        line.FieldByName("fMGen").SetAsString(QStringLiteral("0"));
        line.FieldByName("fTeiTan").SetAsFloat(0);
        return EntryResult::Stored;
    }
    if (text.isEmpty()) {
        field.Clear();
        // Clearing the unit price also zeroes the tax-inclusive price that was derived from it.
        if (unitPrice) line.FieldByName("fSouTan").SetAsFloat(0);
        return EntryResult::Stored;
    }
    const std::optional<double> v = formulaValue(text, field, true, ctx);
    if (!v) return EntryResult::Held;
    if (*v < -9999999999.9 || *v > 9999999999.9) {
        showError(u("項目 '") + labelOf(ctx, field) + QLatin1Char('\'') +
                  u(" は10桁以内（少数点以下最大1桁）で入力してください"));
        return EntryResult::Held;
    }
    const double value = roundHalfUp(*v, 1);
    // Only the unit price refreshes fSouTan: the price with tax is derived with the estimate's tax
    // rounding, unit-price decimals and tax rate. Payment lines copy the price unchanged.
    if (unitPrice) {
        const double withTax = LineKindOf(line) == kKindPayment
                                   ? value
                                   : HasuCalcPer(ctx.calc.zHasu, ctx.calc.tanSyo, ctx.calc.zRitsu, Cur(value));
        line.FieldByName("fSouTan").SetAsFloat(withTax);
    }
    // Text-typed fields get the number as text, numeric fields get it as a float.
    if (field.DataType() == db::FieldType::Alpha)
        field.SetAsString(numberText(value));
    else
        field.SetAsFloat(value);
    runAutoCode(line, ctx);
    return EntryResult::Stored;
}

EntryResult SetKakeText(db::Table& line, db::Field& field, const QString& text, const FieldEntryContext& ctx) {
    if (!allowed(line, field, ctx)) return EntryResult::Ignored;
    if (text.isEmpty()) {
        // An empty rate is stored as 0, not null. Commas are kept in the formula here, unlike for
        // quantities and prices.
        field.SetAsFloat(0);
        return EntryResult::Stored;
    }
    const std::optional<double> v = formulaValue(text, field, false, ctx);
    if (!v) return EntryResult::Held;
    field.SetAsFloat(Cur4(*v));
    return EntryResult::Stored;
}

EntryResult SetKake1Text(db::Table& line, db::Field& field, const QString& text, const FieldEntryContext& ctx) {
    field.SetAsString(text);
    // The typed text is read back as a column number: "3" copies fMKake3 into fKake, while values
    // outside 1-5 leave fKake as it was.
    const int column = field.AsInteger();
    if (column >= 1 && column <= 5)
        line.FieldByName("fKake").SetAsFloat(line.FieldByName(QStringLiteral("fMKake%1").arg(column)).AsFloat());
    compositeFollow(line, ctx);
    return EntryResult::Stored;
}

EntryResult SetSouTanText(db::Table& line, db::Field& field, const QString& text, const FieldEntryContext& ctx) {
    double typed = 0;
    // A blank text counts as 0; commas are removed before parsing, and any other non-number throws
    // nm::Error.
    if (!text.trimmed().isEmpty()) {
        QString t = text.trimmed();
        DelComma(t);
        bool ok = false;
        typed = t.toDouble(&ok);
        if (!ok) throw Error(QStringLiteral("'%1' は浮動小数点数ではありません").arg(text));
    }
    const double withTax = roundHalfUp(typed, ctx.souTanSyo);
    field.SetAsFloat(withTax);
    double price = withTax;
    // The price before tax is taken back out of the typed price: with a tax rate of 10, 1100 gives
    // 1100*100/110 = 1000 before rounding. Payment lines take the typed value as the price.
    if (LineKindOf(line) != kKindPayment)
        price = HasuCalc(ctx.calc.zHasu, ctx.calc.tanSyo, Cur(withTax * 100.0 / (ctx.calc.zRitsu + 100)));
    line.FieldByName("fMTan").SetAsString(numberText(price));
    return EntryResult::Stored;
}

EntryResult SetHinsyuText(db::Table& line, db::Field& field, const QString& text, const FieldEntryContext& ctx) {
    if (!allowed(line, field, ctx)) return EntryResult::Ignored;
    const int n = text.trimmed().isEmpty() ? 0 : wholeNumber(text);
    const int kind = LineKindOf(line);
    const bool special = kind == kKindTax || kind == kKindSubtotal || kind == kKindRemark ||
                         kind == kKindHeading || kind == kKindPayment;
    // 0 is accepted only on tax, subtotal, remark, heading and payment lines; every other value
    // must lie in 100-9999.
    if (!(n == 0 && special) && (n < 100 || n > 9999)) {
        showError(u("\r\n項目 '") + labelOf(ctx, field) + QLatin1Char('\'') +
                  u(" は 100 から 9999 の範囲が許されます"));
        return EntryResult::Abandoned;
    }
    field.SetAsInteger(n);
    if (!ctx.dbm) return EntryResult::Stored;
    // The expense split is applied before the master values are taken over.
    KeihiSetMod(*ctx.dbm, line);
    const bool found = withMasterRow(ctx, "M7HINCD.DB", n, [&](db::Table& k) {
        auto takeOver = [&](const char* from, const char* to) {
            db::Field& source = k.FieldByName(from);
            db::Field& target = line.FieldByName(to);
            // Master values fill only the line's rates that are still 0, so rates typed on the
            // line are kept; null master values are skipped.
            if (!source.IsNull() && target.AsFloat() == 0) target.SetValue(source.Value());
        };
        takeOver("fRi1", "fRitsu1");
        takeOver("fRi2", "fRitsu2");
        takeOver("fHokyu", "fHokyu");
    });
    // A kind missing from M7HINCD.DB resets both rates to 0, but fHokyu keeps its value.
    if (!found) {
        line.FieldByName("fRitsu1").SetAsInteger(0);
        line.FieldByName("fRitsu2").SetAsInteger(0);
    }
    compositeFollow(line, ctx);
    return EntryResult::Stored;
}

EntryResult SetTaniText(db::Table& line, db::Field& field, const QString& text, const FieldEntryContext& ctx) {
    const int kind = LineKindOf(line);
    if (ctx.tableForm && (kind == kKindTax || kind == kKindSubtotal)) return EntryResult::Ignored;
    if (!allDigits(text)) {
        field.SetAsString(text);
        return EntryResult::Stored;
    }
    bool ok = false;
    const int code = text.toInt(&ok);
    QString name;
    // Digits are taken as a unit code of M6TANI.DB. A code above 32767, or one without a row,
    // stores an empty unit; "5" stores the name of unit 5.
    if (ok && code <= 32767)
        withMasterRow(ctx, "M6TANI.DB", code, [&](db::Table& t) { name = t.FieldByName("fMei").AsString(); });
    field.SetAsString(name);
    return EntryResult::Stored;
}

EntryResult SetMeiText(db::Table& line, db::Field& field, const QString& text, const FieldEntryContext& ctx) {
    // In construction-item mode an empty text, or up to three digits, is a name code of M6KOM.DB,
    // and an unknown code stores an empty name. "1234" or any other text is stored as typed and
    // fires the automatic code.
    if (ctx.kouFLG == 0 && (text.isEmpty() || (text.size() <= 3 && allDigits(text)))) {
        QString name;
        if (!text.isEmpty())
            withMasterRow(ctx, "M6KOM.DB", text.toInt(), [&](db::Table& t) { name = t.FieldByName("fMei").AsString(); });
        field.SetAsString(name);
        return EntryResult::Stored;
    }
    field.SetAsString(text);
    runAutoCode(line, ctx);
    return EntryResult::Stored;
}

EntryResult SetHatCDText(db::Table& line, db::Field& field, const QString& text, const FieldEntryContext& ctx) {
    if (!allowed(line, field, ctx)) return EntryResult::Ignored;
    // A blank supplier is stored as 0 and is not looked up.
    if (text.trimmed().isEmpty()) {
        field.SetAsInteger(0);
        return EntryResult::Stored;
    }
    const int code = wholeNumber(text);
    if (code > 999) {
        showError(u("\r\n項目 '") + labelOf(ctx, field) + QLatin1Char('\'') + u(" は 0 から 999 の範囲が許されます"));
        return EntryResult::Abandoned;
    }
    // The code is stored only when M6HAT.db has a row for it; otherwise the field keeps its old
    // value.
    if (!withMasterRow(ctx, "M6HAT.db", code, [](db::Table&) {})) {
        showError(u("発注先コードがありません！"));
        return EntryResult::Abandoned;
    }
    field.SetAsInteger(code);
    return EntryResult::Stored;
}

EntryResult SetPlainText(db::Table& line, db::Field& field, const QString& text, const FieldEntryContext& ctx) {
    if (!allowed(line, field, ctx)) return EntryResult::Ignored;
    // On numeric fields an empty text makes the field null; on text fields it stores the empty
    // text.
    if (text.isEmpty() && field.DataType() != db::FieldType::Alpha)
        field.Clear();
    else
        field.SetAsString(text);
    // Only the master prices, rates and fMKake columns make a composite line follow.
    const bool masterValue = db::SameFieldName(field, "fMasTan") || db::SameFieldName(field, "fMasGen") || db::SameFieldName(field, "fRitsu1") ||
                             db::SameFieldName(field, "fRitsu2") || db::SameFieldName(field, "fHokyu") ||
                             field.FieldName().startsWith(QLatin1String("fMKake"), Qt::CaseInsensitive);
    if (masterValue) compositeFollow(line, ctx);
    return EntryResult::Stored;
}

SetTextRoutine SetTextRoutineFor(const QString& f) {
    if (db::SameFieldName(f, "fMSu") || db::SameFieldName(f, "fGSu")) return &SetQuantityText;
    if (db::SameFieldName(f, "fMTan") || db::SameFieldName(f, "fMGen") || db::SameFieldName(f, "fKin") || db::SameFieldName(f, "fTeiTan")) return &SetPriceText;
    if (db::SameFieldName(f, "fKake")) return &SetKakeText;
    if (db::SameFieldName(f, "fKake1")) return &SetKake1Text;
    if (db::SameFieldName(f, "fSouTan")) return &SetSouTanText;
    if (db::SameFieldName(f, "fHinsyu")) return &SetHinsyuText;
    if (db::SameFieldName(f, "fTani")) return &SetTaniText;
    if (db::SameFieldName(f, "fMei")) return &SetMeiText;
    if (db::SameFieldName(f, "fHatCD")) return &SetHatCDText;
    static const char* const plain[] = {"fHinban", "fMasTan", "fMasGen", "fRitsu1", "fRitsu2", "fHokyu", "fDate"};
    for (const char* n : plain)
        if (db::SameFieldName(f, n)) return &SetPlainText;
    if (f.startsWith(QLatin1String("fKaMei"), Qt::CaseInsensitive) ||
        f.startsWith(QLatin1String("fMKake"), Qt::CaseInsensitive))
        return &SetPlainText;
    // Fields without a routine, fHinCD among them, get nullptr.
    return nullptr;
}

// ---- Validate routines --------------------------------------------------------------------

void ValidateAmounts(db::Table& line, const FieldEntryContext& ctx) {
    // The line amount is recalculated only with a data module; the split amount is recalculated in
    // any case.
    if (ctx.dbm) MeiKinCalc(*ctx.dbm, ctx.calc, ctx.misNo, line);
    BuKinCalc(line);
}

void ValidateKake(db::Table& line) { BuKinCalc(line); }

void ValidateTani(db::Table& line, const FieldEntryContext& ctx) {
    const QString unit = line.FieldByName("fTani").AsString().trimmed();
    // With per-cent units on, a % or full-width ％ unit on a construction-item line only warns; the
    // line amount is still recalculated.
    if (ctx.calc.taniPer == 1 && (unit == QLatin1String("%") || unit == u("％")) && IsCallCode(codeOf(line)))
        showWarning(u("工事項目行の単位に％を指定しても金額はパーセント計算されません。"));
    if (ctx.dbm) MeiKinCalc(*ctx.dbm, ctx.calc, ctx.misNo, line);
}

// ---- Display ------------------------------------------------------------------------------

QString GroupedNumber(double value, int decimals) {
    QLocale c(QLocale::C);
    // DefaultNumberOptions turns group separators on for the C locale, so 1234.5 with one decimal
    // gives "1,234.5". Trailing zeros after the point are then dropped, so 2.000 gives "2".
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    QString text = c.toString(value, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    // A small negative value that rounds to zero, such as -0.04 with one decimal, is shown as "0".
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    return text;
}

QString LineFieldDisplay(db::Table& record, const db::Field& f) {
    const int kind = LineKindOf(record);
    auto numericText = [&](int decimals) -> QString {
        const QString t = f.AsString().trimmed();
        // Null, blank and "0" values show as empty cells; a value that does not parse as a number
        // shows as stored.
        if (f.IsNull() || t.isEmpty() || t == QLatin1String("0")) return {};
        bool ok = false;
        const double v = t.toDouble(&ok);
        return ok ? GroupedNumber(v, decimals) : t;
    };
    const bool subtotalOrTax = kind == kKindTax || kind == kKindSubtotal;
    if (db::SameFieldName(f, "fMSu")) {
        if (f.IsNull()) return {};
        // Tax and subtotal lines show the quantity columns as a line range, fMSu～fGSu followed by
        // 行, and leave fGSu blank.
        if (subtotalOrTax) return f.AsString() + u("～") + record.FieldByName("fGSu").AsString() + u("行");
        return numericText(3);
    }
    if (db::SameFieldName(f, "fGSu")) return subtotalOrTax ? QString() : numericText(3);
    if (db::SameFieldName(f, "fMTan") || db::SameFieldName(f, "fMGen") || db::SameFieldName(f, "fKin") || db::SameFieldName(f, "fTeiTan")) {
        // Price-text lines show the words instead of numbers in fMTan and fKin, and an empty cell
        // in fMGen and fTeiTan.
        if (kind == kKindPriceText) {
            if (db::SameFieldName(f, "fMTan")) return record.FieldByName("fTanStr").AsString();
            if (db::SameFieldName(f, "fKin")) return record.FieldByName("fKinStr").AsString();
            return {};
        }
        return numericText(1);
    }
    const bool master = db::SameFieldName(f, "fMasTan") || db::SameFieldName(f, "fMasGen");
    const bool rate = f.FieldName().startsWith(QLatin1String("fMKake"), Qt::CaseInsensitive);
    if (master || rate) {
        // Master prices and rates are blank on construction-item lines, tax lines and where they
        // are 0. Rates show four decimals without grouping.
        if (IsCallCode(codeOf(record)) || kind == kKindTax) return {};
        const double v = f.AsFloat();
        if (v == 0) return {};
        if (master) return GroupedNumber(v, 1);
        return QString::number(v, 'f', 4);
    }
    // The picture column shows ○ only when the field holds bytes.
    if (db::SameFieldName(f, "fImage")) return f.IsNull() || f.AsBytes().isEmpty() ? QString() : u("○");
    return f.AsString();
}

}  // namespace nm
