// The conversion of an imported ガルダン estimate; see galdan_conversion.h.
#include "app/galdan/galdan_conversion.h"

#include "app/data_module.h"
#include "app/eras.h"
#include "common/amount_text.h"
#include "platform/cp932.h"
#include "platform/db/database.h"
#include "platform/db/row_appender.h"
#include "platform/db/table.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace nm {

namespace {

// The limit is counted in CP932 bytes, not characters. A joined name over it is cut to this
// length, and a line about it is added to the log.
constexpr int kImportNameBytes = 80;
// Other-product item numbers above this are set items that were never expanded. renumberSetItems
// moves them to free numbers no larger than this.
constexpr int kLargestItem = 999;
constexpr int kOtherLineKind = 10;  // the other product's line kind that is ours 0

// A table's row as values by the target's field index.
using ImportRow = std::vector<QVariant>;

// For each field of `target`, the field of `source` of the same name.
class ColumnsByName {
public:
    // Pairs each target field index with the source field of the same name. Target fields without
    // a match get no pair, so copy() fills them with defaults.
    ColumnsByName(db::Table& target, db::Table& source) : target_(target) {
        const std::vector<db::Field*>& fields = target.Fields();
        for (size_t i = 0; i < fields.size(); ++i)
            if (db::Field* s = source.FindField(fields[i]->FieldName())) pairs_.emplace_back(i, s);
    }

    // The source's current row; numbers left empty become 0.
    ImportRow copy() const {
        const std::vector<db::Field*>& fields = target_.Fields();
        ImportRow v(fields.size());
        // Only paired fields are read. An unpaired field stays an invalid QVariant until the loop
        // below replaces it.
        for (const auto& [i, s] : pairs_) v[i] = s->Value();
        // Unpaired and null fields become 0 when numeric and stay null otherwise. writeRows and
        // putRow skip null values, so a text field left out keeps whatever the table gives it.
        for (size_t i = 0; i < fields.size(); ++i)
            if (!v[i].isValid() || v[i].isNull())
                v[i] = db::IsNumericType(fields[i]->DataType()) ? QVariant(0) : QVariant();
        return v;
    }

    size_t at(const char* name) const { return static_cast<size_t>(target_.FieldByName(name).Index()); }

private:
    db::Table& target_;
    std::vector<std::pair<size_t, db::Field*>> pairs_;
};

// Each row is positional by target field index and must hold one entry per field of `target`.
// Entries that are null or invalid are not set, and every row is posted through one appender that
// is finished at the end.
void writeRows(db::Table& target, const std::vector<ImportRow>& rows) {
    if (rows.empty()) return;
    const std::vector<db::Field*>& fields = target.Fields();
    db::RowAppender appender(target);
    for (const ImportRow& row : rows) {
        for (size_t i = 0; i < fields.size(); ++i)
            if (row[i].isValid() && !row[i].isNull()) appender.SetValue(*fields[i], row[i]);
        appender.Post();
    }
    appender.Finish();
}

// Edits the row of the key, or appends it, with the values of equal name.
void putRow(db::Table& target, const QString& keyFields, const QVariantList& key, const ColumnsByName& columns) {
    // The row is copied before Locate, because Locate moves the target's cursor and not the
    // source's. On Edit, every numeric field that has no source value is overwritten with 0,
    // because copy() turned it into a valid 0.
    const ImportRow v = columns.copy();
    if (target.Locate(keyFields, key))
        target.Edit();
    else
        target.Append();
    const std::vector<db::Field*>& fields = target.Fields();
    for (size_t i = 0; i < fields.size(); ++i)
        if (v[i].isValid() && !v[i].isNull()) fields[i]->SetValue(v[i]);
    target.Post();
}

// Treats null as 0. Any other value goes through QVariant::toInt, which also yields 0 for a text
// that is not a number.
int wholeOf(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }

// A text that is a whole number, and that number.
std::optional<int> numberIn(const QVariant& v) {
    bool ok = false;
    // Blanks around the text are trimmed first, so " 12 " gives 12. An empty or non-numeric text
    // gives nullopt, and that never equals an item number in the comparisons below.
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The expense map: the other product's item kind to the expense kind.
std::map<int, int> readExpenseMap(TFrmDbm& dbm) {
    // Reads the whole map, fCD to fSubCD. A duplicate fCD keeps the value of the last row read.
    db::Table map(dbm.DbIni, dbm.TblGtoN.TableName());
    map.Open();
    std::map<int, int> out;
    for (map.First(); !map.Eof(); map.Next())
        out[map.FieldByName("fCD").AsInteger()] = map.FieldByName("fSubCD").AsInteger();
    return out;
}

// The other product's set items above 999 take the smallest free numbers
// from 1 on. Each takes along the items that hang on it, the first line that
// calls it (which becomes a plain call) and all its own lines.
void renumberSetItems(const std::vector<int>& sourceItems, std::vector<ImportRow>& items, size_t itemNo,
                      size_t itemParent, std::vector<ImportRow>& lines, const ColumnsByName& line) {
    const size_t kou = line.at("fKouNo"), gyo = line.at("fGyoNo"), code = line.at("fHinCD"),
                 lineKind = line.at("fGyoKu"), itemKind = line.at("fHinsyu");
    // Items are handled in the order the import listed them. Each one looks for a free number only
    // after the earlier ones have taken theirs. Example: with items 1, 2, 1005 and 1010, item 1005
    // becomes 3 and item 1010 becomes 4.
    for (const int old : sourceItems) {
        if (old <= kLargestItem) continue;
        int fresh = 1;
        // Searches from 1 upward for the first number that no item holds. The old number is still
        // among the items while the search runs, but it is above 999, so it never equals a free
        // number found from 1.
        while (std::any_of(items.begin(), items.end(), [&](const ImportRow& i) { return wholeOf(i[itemNo]) == fresh; }))
            ++fresh;
        for (ImportRow& item : items) {
            if (wholeOf(item[itemNo]) == old) item[itemNo] = fresh;
            if (wholeOf(item[itemParent]) == old) item[itemParent] = fresh;
        }
        ImportRow* caller = nullptr;
        // The caller is the line that calls the item (its fHinCD is the old number) with the
        // smallest (construction number, line number) pair. Only that one line is renumbered and
        // turned into a plain call. Other callers keep the old number.
        for (ImportRow& l : lines) {
            if (numberIn(l[code]) != old) continue;
            if (!caller || std::pair(wholeOf(l[kou]), wholeOf(l[gyo])) <
                               std::pair(wholeOf((*caller)[kou]), wholeOf((*caller)[gyo])))
                caller = &l;
        }
        if (caller) {
            (*caller)[code] = QString::number(fresh);
            (*caller)[lineKind] = 0;
            (*caller)[itemKind] = 0;
        }
        // Moves every line that belongs to the old item to its new number. This runs after the
        // caller search, so a caller inside the set item's own lines is found under the old
        // number.
        for (ImportRow& l : lines)
            if (wholeOf(l[kou]) == old) l[kou] = fresh;
    }
}

}  // namespace

QString ExpenseKindName(int subCD) {
    static const char* const names[] = {"労務費", "諸経費", "その他１", "その他２", "その他３", "その他４", "その他"};
    // Only 1 to 7 index the table; any other value gives an empty string.
    return subCD >= 1 && subCD <= 7 ? QString::fromUtf8(names[subCD - 1]) : QString();
}

// Reorders the kinds into categories: kinds 1 to 4 keep their number, kinds 5 and 6 (その他３, その他４)
// become 6 and 7, and kind 7 (その他) becomes 5.
int ExpenseCategoryOf(int subCD) {
    // その他３ and その他４ are categories 6 and 7; その他 is category 5.
    static const int categories[] = {1, 2, 3, 4, 6, 7, 5};
    return subCD >= 1 && subCD <= 7 ? categories[subCD - 1] : 0;
}

ExpenseRanges ExpenseRanges::Of(db::Table& settings) {
    ExpenseRanges r;
    // Reads fBunS1 to fBunS14 and fBunE1 to fBunE14 from the row the table stands on. Range k goes
    // into index k - 1.
    for (int k = 1; k <= 14; ++k) {
        r.start[k - 1] = settings.FieldByName(QStringLiteral("fBunS%1").arg(k)).AsInteger();
        r.end[k - 1] = settings.FieldByName(QStringLiteral("fBunE%1").arg(k)).AsInteger();
    }
    return r;
}

ExpenseCodes::ExpenseCodes(const ExpenseRanges& ranges) : ranges_(ranges) {
    for (int c = 1; c <= 7; ++c) {
        // Category c owns indices 2c - 2 and 2c - 1, so category 3 owns ranges 5 and 6. The
        // counter starts at the first of these ranges whose end is positive. If neither end is
        // positive, the counter stays 0, which AssignExpenseCode reports as "no range".
        const int first = 2 * c - 2, second = 2 * c - 1;
        if (ranges_.end[first] > 0)
            counters_[c - 1] = ranges_.start[first];
        else if (ranges_.end[second] > 0)
            counters_[c - 1] = ranges_.start[second];
    }
}

// `range` counts from 1, as the ranges are named in the settings.
bool ExpenseCodes::inRange(int range, int code) const {
    return code >= ranges_.start[range - 1] && code <= ranges_.end[range - 1];
}

std::optional<int> ExpenseCodes::AssignExpenseCode(int kind, const QString& otherCode, GivenExpenseCodes& given,
                                                   QStringList& log) {
    // A code already given to the same other code is returned again, with no new line in the log
    // and no counter moved. Because of this, a repeated item keeps one code within one import.
    if (const auto it = given.find(otherCode); it != given.end()) return it->second;
    const int c = ExpenseCategoryOf(kind);
    if (c == 0) return std::nullopt;
    const QString kindText = QStringLiteral("経費区分") + QString::number(kind);
    int& counter = counters_[c - 1];
    // A counter of 0 means the category has no range. The line then stays a material line, and
    // nothing is recorded in `given`, so the next line of the same code logs again.
    if (counter == 0) {
        log << kindText + QStringLiteral("の品名コードは初期設定で設定されていません。材料明細として出力します。");
        return std::nullopt;
    }
    const bool ok = inRange(2 * c - 1, counter) || inRange(2 * c, counter);
    if (!ok)
        log << kindText + QStringLiteral("で設定されている品名コードの範囲をこえました。範囲内の最大品名コードで出力します。");
    const int code = ok ? counter : counter - 1;
    given[otherCode] = code;
    // The counter moves past the end of the first range by jumping to the start of the second.
    // Example with ranges 100–102 and 200–201: the codes go 100, 101, 102, 200, 201. After that,
    // 202 is out of range, so 201 is given again with a log line and the counter stays at 202.
    if (ok) counter = code == ranges_.end[2 * c - 2] ? ranges_.start[2 * c - 1] : counter + 1;
    return code;
}

// Blanks are trimmed only when a grade is present. A name given alone is returned exactly as it
// came.
QString JoinedGaldanName(const QString& name, const QString& grade) {
    if (grade.isEmpty()) return name;
    const QString joined = name + QLatin1Char('_') + grade;
    // Blanks and control characters, as the other product's texts hold them.
    qsizetype from = 0, to = joined.size();
    while (from < to && joined[from].unicode() <= 0x20) ++from;
    while (to > from && joined[to - 1].unicode() <= 0x20) --to;
    return joined.mid(from, to - from);
}

// Each table is ranged from `key` to `key` on its open index and only that range is deleted. Other
// estimates' rows stay.
void ClearWorkEstimate(TFrmDbm& dbm, const QString& key) {
    db::Database::Transaction transaction(dbm.DbIni);
    for (const db::Table* source : {&dbm.TblWMei, &dbm.TblWKbn, &dbm.TblWKen, &dbm.TblMem, &dbm.TblRep, &dbm.TblGrd}) {
        db::Table t(dbm.DbIni, source->TableName());
        t.Open();
        t.SetRange({key}, {key});
        t.DeleteRange();
    }
    transaction.Commit();
}

void EmptyImportTables(TFrmDbm& dbm) {
    db::Database::Transaction transaction(dbm.DbIni);
    for (const db::Table* source : {&dbm.TblKKen, &dbm.TblKMei, &dbm.TblKKbn, &dbm.TblKMem, &dbm.TblKRep, &dbm.TblWGtoN}) {
        db::Table t(dbm.DbIni, source->TableName());
        t.Open();
        t.EmptyTable();
    }
    transaction.Commit();
}

// The order of steps matters. Lines are built in memory first, then set items are renumbered
// across items and lines together, and only then are both written. Because of this, no row is
// stored under a number that is still changing.
void ConvertGaldanTables(TFrmDbm& dbm, ExpenseCodes& codes, QStringList& log) {
    const auto table = [&dbm](const db::Table& component) { return db::Table(dbm.DbIni, component.TableName()); };
    db::Table kKen = table(dbm.TblKKen), kMei = table(dbm.TblKMei), kKbn = table(dbm.TblKKbn),
              kRep = table(dbm.TblKRep), kMem = table(dbm.TblKMem);
    db::Table wKen = table(dbm.TblWKen), wMei = table(dbm.TblWMei), wKbn = table(dbm.TblWKbn), rep = table(dbm.TblRep),
              mem = table(dbm.TblMem), workMap = table(dbm.TblWGtoN);
    for (db::Table* t : {&kKen, &kMei, &kKbn, &kRep, &kMem, &wKen, &wMei, &wKbn, &rep, &mem, &workMap}) t->Open();
    // With no header row nothing is converted and no transaction is opened, so every table stays
    // as it was.
    if (kKen.IsEmpty()) return;
    kKen.First();
    // Only the first header's fMisNo is used. Items, lines, reports and memos are all ranged on
    // this key.
    const QString key = kKen.FieldByName("fMisNo").AsString();
    const std::map<int, int> expenseMap = readExpenseMap(dbm);

    db::Database::Transaction transaction(dbm.DbIni);

    // The header, with this program's defaults for what the other product
    // does not know.
    const ColumnsByName header(wKen, kKen);
    ImportRow h = header.copy();
    h[header.at("fYusen")] = QStringLiteral("1");
    h[header.at("fTanKu")] = QStringLiteral("1");
    h[header.at("fPrtColor1")] = 255;       // red
    h[header.at("fPrtColor2")] = 8388608;   // navy
    writeRows(wKen, {h});

    // Report names and memo pages.
    const ColumnsByName repColumns(rep, kRep);
    // Report names and memo pages are edited in place when their key already exists in the target,
    // and appended otherwise. Header, items and lines are always appended.
    kRep.SetRange({key}, {key});
    for (kRep.First(); !kRep.Eof(); kRep.Next())
        putRow(rep, QStringLiteral("fMisNo;fGyoNo"), {key, kRep.FieldByName("fGyoNo").Value()}, repColumns);
    const ColumnsByName memoColumns(mem, kMem);
    kMem.SetRange({key}, {key});
    for (kMem.First(); !kMem.Eof(); kMem.Next())
        putRow(mem, QStringLiteral("fMisNo;fPage"), {key, kMem.FieldByName("fPage").Value()}, memoColumns);

    // Construction items.
    const ColumnsByName item(wKbn, kKbn);
    std::vector<ImportRow> items;
    std::vector<int> sourceItems;
    kKbn.SetRange({key}, {key});
    for (kKbn.First(); !kKbn.Eof(); kKbn.Next()) {
        items.push_back(item.copy());
        sourceItems.push_back(kKbn.FieldByName("fKouNo").AsInteger());
    }

    // Lines.
    const ColumnsByName line(wMei, kMei);
    const size_t code = line.at("fHinCD"), itemKind = line.at("fHinsyu"), lineKind = line.at("fGyoKu"),
                 name = line.at("fMei"), rateName = line.at("fKaMei0");
    const db::Field &kCode = kMei.FieldByName("fHinCD"), &kKind = kMei.FieldByName("fHinsyu"),
                    &kName = kMei.FieldByName("fMei"), &kGrade = kMei.FieldByName("fSiyo"),
                    &kCalled = kMei.FieldByName("fCKouNo"), &kRate = kMei.FieldByName("fBuMei"),
                    &kKou = kMei.FieldByName("fKouNo"), &kGyo = kMei.FieldByName("fGyoNo");
    GivenExpenseCodes given;
    bool longNames = false;
    std::vector<ImportRow> lines;
    kMei.SetRange({key}, {key});
    for (kMei.First(); !kMei.Eof(); kMei.Next()) {
        ImportRow v = line.copy();
        // A line whose item kind is in the expense map becomes an expense line: it gets a code
        // from its category and this program's expense item kind. If no code is given, it keeps
        // its own code and kind.
        if (!kKind.IsNull()) {
            if (const auto kind = expenseMap.find(kKind.AsInteger()); kind != expenseMap.end()) {
                if (const std::optional<int> c = codes.AssignExpenseCode(kind->second, kCode.AsString(), given, log)) {
                    v[code] = QString::number(*c);
                    v[itemKind] = kExpenseItemKind;
                }
            }
        }
        // The other product's line kind 10 is mapped to 0; every other line kind is copied
        // unchanged.
        if (wholeOf(v[lineKind]) == kOtherLineKind) v[lineKind] = 0;
        const QString joined = JoinedGaldanName(kName.AsString(), kGrade.AsString());
        if (cp932::byteLength(joined) > kImportNameBytes) {
            if (!longNames) log << kLongNameHeading << kLongNameColumns;
            longNames = true;
            log << QStringList{kKou.AsString(), kGyo.AsString(), kCode.AsString(), joined}.join(QLatin1Char('\t'));
        }
        v[name] = cp932::cutText(joined, kImportNameBytes);
        // A non-zero called construction number replaces the code, even an expense code just
        // given. This lets renumberSetItems find the caller of a set item by its code.
        if (const int called = kCalled.AsInteger(); called != 0) v[code] = QString::number(called);
        v[rateName] = kRate.IsNull() ? QVariant() : kRate.Value();
        lines.push_back(std::move(v));
    }

    // Takes the key columns of both items and lines: the item number and its parent on the item
    // side, so parents follow a renumbered item.
    renumberSetItems(sourceItems, items, item.at("fKouNo"), item.at("fOKouNo"), lines, line);
    writeRows(wKbn, items);
    writeRows(wMei, lines);

    // The codes given, as the work map keeps them.
    for (const auto& [other, ours] : given) {
        const std::optional<int> otherNumber = numberIn(other);
        if (!otherNumber) continue;  // the map's column holds numbers only
        // Rows are appended without checking for existing ones. The work map is cleared by
        // EmptyImportTables, not here.
        workMap.Append();
        workMap.FieldByName("fCD").SetAsInteger(*otherNumber);
        workMap.FieldByName("fSubCD").SetAsInteger(ours);
        workMap.Post();
    }
    transaction.Commit();
}

void SetOlderImportHeader(TFrmDbm& dbm, const QString& key, const ImportedHeaderSettings& settings) {
    db::Table ken(dbm.DbIni, dbm.TblWKen.TableName());
    db::Table rki(dbm.DbTbl, dbm.TblRki.TableName());
    ken.Open();
    // Nothing is changed when the estimate has no header under `key`.
    if (!ken.FindKey({key})) return;
    db::Database::Transaction transaction(dbm.DbIni);
    // SetRekiKubun runs before Edit and takes the calendar table as its second table. The creation
    // date and the settings values are set afterwards in one posted edit.
    SetRekiKubun(ken, rki);
    ken.Edit();
    SetCreateDate(ken);
    ken.FieldByName("fKinHa").SetAsInteger(settings.gKinHa);
    ken.FieldByName("fTaniPer").SetAsInteger(settings.gTaniPer);
    ken.Post();
    transaction.Commit();
}

QStringList TotalDifferenceLines(double before, double after) {
    // Totals are compared as whole numbers of ten-thousandths, so values that round alike are
    // equal. Example: 1234.50004 and 1234.5 both give 12345000 and produce no lines.
    const int64_t from = std::llround(before * 10000.0), to = std::llround(after * 10000.0);
    if (from == to) return {};
    return {QStringLiteral("保存ファイルの金額と読込後の金額が違います"),
            QStringLiteral("保存ファイルの金額 = ") + PlainAmountText(from),
            QStringLiteral("読込後、再計算した金額 = ") + PlainAmountText(to)};
}

}  // namespace nm
