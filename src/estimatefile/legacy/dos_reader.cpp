// The .nv4 reader: the records converted and the item totals derived in
// memory, then applied to the work tables in one transaction.
#include "estimatefile/legacy/dos_reader.h"

#include "common/rounding.h"
#include "estimatefile/legacy/dos_layouts.h"
#include "estimatefile/nm8/nm8_content.h"
#include "estimatefile/records/delphi_values.h"
#include "estimatefile/records/record_file.h"
#include "platform/cp932.h"
#include "platform/db/database.h"
#include "platform/db/row_appender.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <unordered_map>

namespace nm::dos {

namespace {

const QString kMisNo = QStringLiteral("fMisNo");
constexpr int kRoundHalfUp = 1;
constexpr int kFactorDecimals = 4;

// Line kinds with a meaning of their own.
constexpr int kTaxLine = 4;
constexpr int kSubtotalLine = 5;
constexpr int kRemarkLine = 6;
constexpr int kPriceTextLine = 7;

// Line codes: the DOS program's special codes and the codes they stand for.
constexpr int kHeadingCode = 91000;
constexpr int kRemarkCode = 91003;
constexpr int kFirstItemCode = 1000;  // codes below call construction items
int mappedCode(int stored) {
    switch (stored) {
    case 25000: return kHeadingCode;
    case 25001: return 91001;  // subtotal
    case 25002: return kRemarkCode;
    case 25003: return 91002;  // tax
    default: return stored;
    }
}

// The columns a detail line sets, in the table's column order.
enum LineColumn : int {
    cHinCD, cGyoKu, cHinsyu, cSHin, cHinban, cMei, cMSu, cGSu, cTani, cKake, cMTan, cMasTan, cMGen,
    cMasGen, cMKake1, cMKake2, cKin, cGen, cZai, cZGen, cRoumu, cRGen, cKeihi, cKGen, cEKei, cEGen,
    cEKei1, cEGen1, cEKei2, cEGen2, cBikou, cRitsu1, cRitsu2, cKake1, cTanStr, cKinStr, kLineColumns
};
constexpr const char* kLineColumnNames[kLineColumns] = {
    "fHinCD", "fGyoKu", "fHinsyu", "fSHin",  "fHinban", "fMei",   "fMSu",    "fGSu",    "fTani",
    "fKake",  "fMTan",  "fMasTan", "fMGen",  "fMasGen", "fMKake1", "fMKake2", "fKin",   "fGen",
    "fZai",   "fZGen",  "fRoumu",  "fRGen",  "fKeihi",  "fKGen",  "fEKei",   "fEGen",   "fEKei1",
    "fEGen1", "fEKei2", "fEGen2",  "fBikou", "fRitsu1", "fRitsu2", "fKake1", "fTanStr", "fKinStr"};
// The floating-point columns after fKake, which a tax line holds at 0.
constexpr LineColumn kTaxLineZeros[] = {cMasTan, cMasGen, cMKake1, cMKake2, cGen,  cZai,   cZGen,  cRoumu,
                                        cRGen,   cKeihi,  cKGen,   cEKei,   cEGen, cEKei1, cEGen1, cEKei2, cEGen2};
// The quantity, price and amount texts.
constexpr LineColumn kLineTexts[] = {cMSu, cGSu, cMTan, cMGen, cKin};
// Widths of the number texts (their table columns).
constexpr int kQuantityWidth = 11;
constexpr int kPriceWidth = 13;
constexpr int kAmountWidth = 15;
constexpr int kLabourRateWidth = 6;

// The unit totals of an item, in the items table.
enum ItemTotal : int {
    tTKin, tTZai, tTRou, tTKei, tTEKei, tTEKei1, tTEKei2, tTKake1, tTZei,
    tTGen, tTZGen, tTRGen, tTKGen, tTEGen, tTEGen1, tTEGen2, tTKake2, kItemTotals
};
constexpr const char* kItemTotalNames[kItemTotals] = {
    "fTKin",  "fTZai",  "fTRou",  "fTKei",  "fTEKei",  "fTEKei1", "fTEKei2", "fTKake1", "fTZei",
    "fTGen",  "fTZGen", "fTRGen", "fTKGen", "fTEGen",  "fTEGen1", "fTEGen2", "fTKake2"};
// Amount side: the item total and the calling line's column it comes from.
constexpr std::pair<ItemTotal, LineColumn> kAmountTotals[] = {
    {tTKin, cKin}, {tTZai, cZai}, {tTRou, cRoumu}, {tTKei, cKeihi},
    {tTEKei, cEKei}, {tTEKei1, cEKei1}, {tTEKei2, cEKei2}};
constexpr std::pair<ItemTotal, LineColumn> kCostTotals[] = {
    {tTGen, cGen}, {tTZGen, cZGen}, {tTRGen, cRGen}, {tTKGen, cKGen},
    {tTEGen, cEGen}, {tTEGen1, cEGen1}, {tTEGen2, cEGen2}};

using LineValues = std::array<QVariant, kLineColumns>;

struct Line {
    int kouNo = 0;
    int gyoNo = 0;
    LineValues v;
};

struct Item {
    int kouNo = 0;
    int flg = 0;
    std::optional<int> parent;
    std::optional<int> pageNo;
    std::array<std::optional<double>, kItemTotals> totals;
};

struct Content {
    std::vector<std::pair<QString, QVariant>> header;
    std::vector<QString> codeTexts;  // header columns holding a stored number as text
    std::vector<Item> items;
    std::vector<Line> lines;
};

// A text field's bytes as text; a lead byte left without its trail byte at
// the end is dropped.
QString fieldText(const QVariant& bytes) { return cp932::decode(cp932::wholeCharacters(bytes.toByteArray())); }

// Index of a field of a layout, for the values decoded by it.
size_t at(const RecordLayout& l, const char* name) { return static_cast<size_t>(l.indexOf(name)); }

class Parser {
public:
    Parser(const RecordFileReader& file, TotalsModes modes) : file_(file), modes_(modes) {}

    Content run() {
        const int count = file_.recordCount();
        if (count < kHeaderRecords) damaged();  // the header is cut short
        readHeader();
        for (int i = kHeaderRecords; i < count; ++i) {
            const RecordBuffer record = file_.record(i);
            if (i == kHeaderRecords || record.u8(0) >= kItemMarker)
                readItem(record);
            else
                readLine(record);
        }
        checkItemTree();
        deriveItemTotals();
        return std::move(content_);
    }

private:
    [[noreturn]] void damaged() const { throw nm8::Nm8DamagedError(file_.fileName()); }

    // A value as currency: amounts beyond the currency range mark a damaged
    // file.
    qint64 currency(double value) const {
        if (!HasCurrencyForm(value)) damaged();
        return ToCurrency(value);
    }
    qint64 currencyOf(const QVariant& value) const {
        if (value.isNull()) return 0;
        if (value.typeId() == QMetaType::QString) return currency(numericTextValue(value.toString()));
        return currency(value.toDouble());
    }
    // A currency value as the text of a column of `width` characters.
    QString amountText(qint64 value, int width) const {
        const auto text = formatGeneralWithin(fromDelphiCurrency(value), width);
        if (!text) damaged();
        return *text;
    }
    // A difference of currency amounts kept exact in fixed point beyond the
    // currency range, for the float columns that take it.
    class Difference {
    public:
        explicit Difference(qint64 start) : sum_(start) {}
        Difference& operator-=(qint64 amount) {
            sum_ -= amount;
            return *this;
        }
        double value() const { return static_cast<double>(sum_) / 10000.0; }

    private:
        __int128 sum_;
    };
    // Rounded half up to 4 decimals, as labour factors are.
    static double factor(qint64 value) { return HasuCalc(kRoundHalfUp, kFactorDecimals, value); }

    void readHeader() {
        RecordValues v;
        const RecordLayout* parts[] = {&header1Layout(), &header2Layout(), &header3Layout()};
        for (int record = 0; record < kHeaderRecords; ++record) {
            const RecordLayout* l = parts[record];
            decodeSlotInto(*l, file_.record(record), 0, v);
            for (size_t i = 0; i < l->fields.size(); ++i) {
                const SlotField& f = l->fields[i];
                QVariant value = v[i];
                if (f.encoding == SlotEncoding::RawText) value = fieldText(value);
                if (f.encoding == SlotEncoding::Mbf8Reversed) {
                    const qint64 c = currency(value.toDouble());
                    value = l == &header2Layout() ? QVariant(amountText(c, kLabourRateWidth))
                                                  : QVariant(fromDelphiCurrency(c));
                }
                if (qstrcmp(f.name, kTaxRateTimes10) == 0) {
                    // The integer column keeps the quotient.
                    content_.header.emplace_back(QStringLiteral("fZRitsu"), value.toInt() / 10.0);
                    continue;
                }
                content_.header.emplace_back(QLatin1String(f.name), value);
                if (f.form == ColumnForm::IntOfText) content_.codeTexts.emplace_back(QLatin1String(f.name));
            }
        }
        auto find = [&](const char* name) -> QVariant& {
            for (auto& [column, value] : content_.header)
                if (column == QLatin1String(name)) return value;
            throw std::logic_error("no such header column");
        };
        // The print kind's title and the honorific code's honorific.
        const int printKind = find("fPHyo").toString().toInt();
        if (printKind == 1) find("fHyodai") = QStringLiteral("御見積書");
        if (printKind == 2) find("fHyodai") = QStringLiteral("御請求書");
        static const QString honorifics[] = {QStringLiteral("御中"), QStringLiteral("様"), QStringLiteral("殿")};
        const int honorific = find("fKeiCD").toString().toInt();
        if (honorific >= 1 && honorific <= 3) find("fKeisyo") = honorifics[honorific - 1];
        content_.header.emplace_back(QStringLiteral("fPPatNo"), QStringLiteral("1"));
        // Materials: the total less labour, expenses, the other classes and
        // tax; the cost side likewise. The stored totals are currency; the
        // difference goes into a float column, so it may pass the currency
        // range (a total of 9E14 less a negative tax) without harm.
        auto cur = [&](const char* name) { return currencyOf(find(name)); };
        Difference zai(cur("fKin"));
        for (const char* n : {"fRKin", "fKKin", "fTa0Kin", "fTa1Kin", "fTa2Kin", "fZei"}) zai -= cur(n);
        Difference zgen(cur("fGenka"));
        for (const char* n : {"fRGen", "fKGen", "fTa0Gen", "fTa1Gen", "fTa2Gen"}) zgen -= cur(n);
        content_.header.emplace_back(QStringLiteral("fZai"), zai.value());
        content_.header.emplace_back(QStringLiteral("fZGen"), zgen.value());
    }

    void readItem(const RecordBuffer& record) {
        const RecordLayout& l = itemLayout();
        static const size_t marker = at(l, kMarker), kou = at(l, "fKouNo"), parent = at(l, "fOKouNo");
        static const SlotField& pageNo = l.field(u"fPNo");
        decodeSlotInto(l, record, 0, values_);
        Item item;
        item.kouNo = values_[kou].toInt();
        if (item.kouNo < 0 || item.kouNo > kLargestItem) damaged();
        if (!kouNos_.insert(item.kouNo).second) damaged();  // an item number twice
        item.flg = values_[marker].toInt() == kShownItemMarker ? 1 : 0;
        if (item.kouNo != 0) {
            const int p = values_[parent].toInt();
            // A parent outside the item numbers (above 999, or negative)
            // is the root: saved as .nm8 it could not be read again.
            item.parent = p < 0 || p > kLargestItem ? 0 : p;
        }
        // Two blanks leave the page number unset.
        if (!(record.u8(pageNo.offset) == ' ' && record.u8(pageNo.offset + 1) == ' '))
            item.pageNo = decodeField(pageNo, record).toInt();
        content_.items.push_back(item);
        currentItem_ = item.kouNo;
        nextLine_ = 1;
    }

    void readLine(const RecordBuffer& record) {
        const RecordLayout& l = lineLayout();
        static const size_t atKind = at(l, "fGyoKu"), atCode = at(l, "fHinCD"), atHinsyu = at(l, "fHinsyu"),
                            atHinban = at(l, "fHinban"), atMei = at(l, "fMei"), atRemark = at(l, kRemarkName),
                            atMsu = at(l, "fMSu"), atGsu = at(l, "fGSu"), atFirst = at(l, kRangeFirst),
                            atLast = at(l, kRangeLast), atTani = at(l, "fTani"), atKake = at(l, "fKake"),
                            atMtan = at(l, "fMTan"), atMastan = at(l, "fMasTan"), atMgen = at(l, "fMGen"),
                            atMasgen = at(l, "fMasGen"), atMkake1 = at(l, "fMKake1"), atMkake2 = at(l, "fMKake2"),
                            atKin = at(l, "fKin"), atGen = at(l, "fGen"), atTanHead = at(l, kTanHead),
                            atTanTail = at(l, kTanTail), atKinHead = at(l, kKinHead), atKinTail = at(l, kKinTail),
                            atBikou = at(l, "fBikou"), atRitsu1 = at(l, "fRitsu1"), atRitsu2 = at(l, "fRitsu2"),
                            atKake1 = at(l, "fKake1"), atBlock = at(l, kAmountBlock[0]);
        if (nextLine_ > kLargestLineNumber) damaged();
        decodeSlotInto(l, record, 0, values_);
        const auto& in = values_;
        Line line;
        line.kouNo = currentItem_;
        line.gyoNo = nextLine_++;
        LineValues& v = line.v;
        const int kind = in[atKind].toInt();
        const int code = mappedCode(in[atCode].toInt());
        v[cHinCD] = QString::number(code);
        v[cGyoKu] = kind;
        v[cMei] = fieldText(kind == kRemarkLine ? in[atRemark] : in[atMei]);
        const bool heading = code == kHeadingCode || code == kRemarkCode;
        auto cur = [&](size_t i) { return currency(in[i].toDouble()); };
        auto amount = [&](LineColumn c) { return currencyOf(v[c]); };
        auto setAmount = [&](LineColumn c, qint64 value) { v[c] = fromDelphiCurrency(value); };
        if (!heading) {
            v[cHinban] = fieldText(in[atHinban]);
            // A remark line's name covers the numbers up to byte 86: it
            // takes no number from its record but those behind its name.
            if (kind != kRemarkLine) {
                v[cHinsyu] = in[atHinsyu];
                if (kind == kTaxLine || kind == kSubtotalLine) {
                    v[cMSu] = QString::number(in[atFirst].toInt());
                    v[cGSu] = QString::number(in[atLast].toInt());
                } else {
                    v[cMSu] = amountText(cur(atMsu), kQuantityWidth);
                    v[cGSu] = amountText(cur(atGsu), kQuantityWidth);
                }
                v[cTani] = fieldText(in[atTani]);
                v[cKake] = factor(cur(atKake));
                if (kind == kPriceTextLine) {
                    v[cTanStr] = priceText(in[atTanHead], in[atTanTail]);
                    v[cKinStr] = priceText(in[atKinHead], in[atKinTail]);
                } else {
                    v[cMTan] = amountText(cur(atMtan), kPriceWidth);
                    v[cMGen] = amountText(cur(atMgen), kPriceWidth);
                    v[cKin] = amountText(cur(atKin), kAmountWidth);
                }
                setAmount(cMasTan, cur(atMastan));
                setAmount(cMasGen, cur(atMasgen));
                const bool product = code >= kFirstItemCode;
                v[cMKake1] = product ? factor(cur(atMkake1)) : fromDelphiCurrency(cur(atMkake1));
                v[cMKake2] = product ? factor(cur(atMkake2)) : fromDelphiCurrency(cur(atMkake2));
                setAmount(cGen, cur(atGen));
                const int hinsyu = v[cHinsyu].toInt();
                if (hinsyu > 0 && hinsyu < 9900 && kind != kPriceTextLine) {
                    v[cZai] = fromDelphiCurrency(amount(cKin));
                    v[cZGen] = v[cGen];
                }
                for (int i = 0; i < cEGen2 - cRoumu + 1; ++i) setAmount(LineColumn(cRoumu + i), cur(atBlock + size_t(i)));
                // A call of an item and a subtotal: materials are what the
                // other classes leave.
                // The difference goes into a float column, as the header's.
                if (code < kFirstItemCode || kind == kSubtotalLine) {
                    Difference zai(amount(cKin));
                    for (LineColumn c : {cMKake1, cRoumu, cKeihi, cEKei, cEKei1}) zai -= amount(c);
                    Difference zgen(amount(cGen));
                    for (LineColumn c : {cRGen, cKGen, cEGen, cEGen1}) zgen -= amount(c);
                    v[cZai] = zai.value();
                    v[cZGen] = zgen.value();
                }
            }
            v[cBikou] = fieldText(in[atBikou]);
            v[cRitsu1] = in[atRitsu1];
            v[cRitsu2] = in[atRitsu2];
            v[cKake1] = in[atKake1];
        }
        v[cSHin] = code;
        if (kind == kTaxLine)
            for (LineColumn c : kTaxLineZeros) v[c] = 0.0;
        if (kind == kSubtotalLine) v[cMasTan] = v[cMasGen] = 0.0;
        for (LineColumn c : kLineTexts)
            if (heading || v[c].isNull()) v[c] = QStringLiteral("0");
        content_.lines.push_back(std::move(line));
    }

    // Eight bytes of one field and two of another, up to the first zero byte.
    static QString priceText(const QVariant& head, const QVariant& tail) {
        QByteArray bytes = head.toByteArray() + tail.toByteArray();
        const qsizetype end = bytes.indexOf('\0');
        if (end >= 0) bytes.truncate(end);
        return fieldText(bytes);
    }

    // Every chain of parents ends at the root or at an item the file does
    // not hold; one that comes back to itself would make the tree endless.
    void checkItemTree() const {
        std::map<int, int> parents;
        for (const Item& item : content_.items) parents[item.kouNo] = item.parent.value_or(0);
        for (const auto& [item, parent] : parents) {
            int here = item;
            for (size_t steps = 0; here != 0; ++steps) {
                const auto it = parents.find(here);
                if (it == parents.end()) break;
                if (steps > parents.size()) damaged();
                here = it->second;
            }
        }
    }

    // Each item's unit totals from the first line that calls it: the
    // line's values per unit of its quantity.
    void deriveItemTotals() {
        std::unordered_map<QString, size_t> caller;
        for (size_t i = 0; i < content_.lines.size(); ++i) caller.try_emplace(content_.lines[i].v[cHinCD].toString(), i);
        for (Item& item : content_.items) {
            const auto it = caller.find(QString::number(item.kouNo));
            if (it == caller.end()) continue;
            const LineValues& v = content_.lines[it->second].v;
            const double quantity = fromDelphiCurrency(currencyOf(v[cMSu]));
            const double costQuantity = fromDelphiCurrency(currencyOf(v[cGSu]));
            // The quotient as currency, rounded by `mode` to `decimals`.
            auto per = [&](const QVariant& value, double divisor, int mode, int decimals) {
                return HasuCalc(mode, decimals, currency(fromDelphiCurrency(currencyOf(value)) / divisor));
            };
            if (quantity != 0) {
                for (const auto& [total, column] : kAmountTotals)
                    item.totals[total] = per(v[column], quantity, modes_.kinHa, 0);
                item.totals[tTKake1] = per(v[cMasTan], quantity, kRoundHalfUp, modes_.rateDecimals);
                item.totals[tTZei] = per(v[cMKake1], quantity, modes_.kinHa, 0);
            }
            const double costDivisor = modes_.gSyori == 1 ? costQuantity : quantity;
            if (costDivisor != 0)
                for (const auto& [total, column] : kCostTotals)
                    item.totals[total] = per(v[column], costDivisor, modes_.kinHa, 0);
            const double rateDivisor = modes_.costRateBySide ? costDivisor : costQuantity;
            if (rateDivisor != 0) item.totals[tTKake2] = per(v[cMasGen], rateDivisor, kRoundHalfUp, modes_.rateDecimals);
        }
    }

    const RecordFileReader& file_;
    const TotalsModes modes_;
    Content content_;
    RecordValues values_;
    std::set<int> kouNos_;
    int currentItem_ = 0;
    int nextLine_ = 1;
};

// The table's numeric fields outside `set` (names in lower case).
std::vector<const db::Field*> numericFieldsBesides(db::Table& t, const std::set<QString>& set) {
    std::vector<const db::Field*> out;
    for (db::Field* f : t.Fields())
        if (db::IsNumericType(f->DataType()) && !set.count(f->FieldName().toLower())) out.push_back(f);
    return out;
}

// Lower-case names of the columns.
template <typename Names> std::set<QString> lowerNames(const Names& names, std::initializer_list<const char*> more) {
    std::set<QString> set;
    for (const char* name : names) set.insert(QString::fromLatin1(name).toLower());
    for (const char* name : more) set.insert(QString::fromLatin1(name).toLower());
    return set;
}

void appendHeader(const Content& c, const QString& key, const QString& fileName, db::Table& header,
                  bool coloursZero) {
    header.Append();
    header.FieldByName(kMisNo).SetAsString(key);
    for (const auto& [column, value] : c.header) header.FieldByName(column).SetValue(value);
    header.FieldByName(QStringLiteral("fPass")).SetAsString(fileName);
    // The estimate program leaves the print colours unset: "none" is given
    // them when the estimate is completed.
    for (db::Field* f : header.Fields())
        if (db::IsNumericType(f->DataType()) && f->IsNull() &&
            (coloursZero || !db::SameFieldName(f->FieldName(), {"fPrtColor1", "fPrtColor2"})))
            f->SetAsInteger(0);
    header.Post();
}

void appendItems(const Content& c, const QString& key, db::Table& items) {
    if (c.items.empty()) return;
    const auto zeros =
        numericFieldsBesides(items, lowerNames(kItemTotalNames, {"fMisNo", "fKouNo", "fFLG", "fOKouNo", "fPNo"}));
    const db::Field& misNo = items.FieldByName(kMisNo);
    const db::Field& kouNo = items.FieldByName(QStringLiteral("fKouNo"));
    const db::Field& flg = items.FieldByName(QStringLiteral("fFLG"));
    const db::Field& parent = items.FieldByName(QStringLiteral("fOKouNo"));
    const db::Field& pageNo = items.FieldByName(QStringLiteral("fPNo"));
    std::array<const db::Field*, kItemTotals> totals{};
    for (int i = 0; i < kItemTotals; ++i) totals[size_t(i)] = &items.FieldByName(QLatin1String(kItemTotalNames[i]));
    db::RowAppender rows(items);
    for (const Item& item : c.items) {
        rows.SetAsString(misNo, key);
        rows.SetInteger(kouNo, item.kouNo);
        rows.SetInteger(flg, item.flg);
        rows.SetInteger(parent, item.parent.value_or(0));
        rows.SetInteger(pageNo, item.pageNo.value_or(0));
        for (size_t i = 0; i < totals.size(); ++i) rows.SetFloat(*totals[i], item.totals[i].value_or(0.0));
        for (const db::Field* f : zeros) rows.SetInteger(*f, 0);
        rows.Post();
    }
    rows.Finish();
}

void appendLines(const Content& c, const QString& key, db::Table& lines) {
    if (c.lines.empty()) return;
    const auto zeros = numericFieldsBesides(lines, lowerNames(kLineColumnNames, {"fMisNo", "fKouNo", "fGyoNo"}));
    const db::Field& misNo = lines.FieldByName(kMisNo);
    const db::Field& kouNo = lines.FieldByName(QStringLiteral("fKouNo"));
    const db::Field& gyoNo = lines.FieldByName(QStringLiteral("fGyoNo"));
    std::array<const db::Field*, kLineColumns> fields{};
    std::array<bool, kLineColumns> numeric{};
    for (int i = 0; i < kLineColumns; ++i) {
        fields[size_t(i)] = &lines.FieldByName(QLatin1String(kLineColumnNames[i]));
        numeric[size_t(i)] = db::IsNumericType(fields[size_t(i)]->DataType());
    }
    db::RowAppender rows(lines);
    for (const Line& line : c.lines) {
        rows.SetAsString(misNo, key);
        rows.SetInteger(kouNo, line.kouNo);
        rows.SetInteger(gyoNo, line.gyoNo);
        for (size_t i = 0; i < fields.size(); ++i) {
            const QVariant& value = line.v[i];
            if (!value.isNull())
                rows.SetValue(*fields[i], value);
            else if (numeric[i])
                rows.SetInteger(*fields[i], 0);
        }
        for (const db::Field* f : zeros) rows.SetInteger(*f, 0);
        rows.Post();
    }
    rows.Finish();
}

}  // namespace

bool LoadMisFileNv4(const QString& fileName, const QString& key, const LoadTargets& t, TotalsModes modes,
                    const legacy::ReadingRules& rules, FileRefusal* refused) {
    // Read only: a file on read-only media or held open by another program
    // opens all the same.
    const RecordFileReader file(fileName, kRecordSize);
    if (rules.wholeRecordsOnly ? file.recordCount() == 0 : !file.wholeRecords()) {
        refuse(refused, rules.wholeRecordsOnly ? legacy::kEmptyFileMessage : kNotDosFileMessage,
               RefusalKind::WarningYes);
        return false;
    }
    const Content content = Parser(file, modes).run();
    // A code whose digits its column cannot hold was never typed there.
    for (const auto& [column, value] : content.header)
        if (std::find(content.codeTexts.begin(), content.codeTexts.end(), column) != content.codeTexts.end() &&
            !t.header.FieldByName(column).Holds(value))
            throw nm8::Nm8DamagedError(fileName);
    try {
        db::Database::Transaction transaction(t.header.GetDatabase());
        appendHeader(content, key, fileName, t.header, rules.headerColoursZero);
        appendLines(content, key, t.lines);
        appendItems(content, key, t.items);
        transaction.Commit();
    } catch (...) {
        for (db::Table* table : {&t.header, &t.lines, &t.items})
            if (table->Active() && table->Editing()) table->Cancel();
        throw;
    }
    return true;
}

}  // namespace nm::dos
