// The item master text import; see item_text_import.h.
#include "app/exchange/items/item_text_import.h"

#include "app/data_module.h"
#include "app/exchange/csv_records.h"
#include "app/exchange/import_numbers.h"
#include "app/exchange/pricebooks/unit_codes.h"
#include "app/exchange/text_lines.h"
#include "app/item_code_limits.h"
#include "common/comma_text.h"
#include "platform/cp932.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/errors.h"
#include "platform/utf8_text.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QVariant>
#include <optional>

namespace nm {

namespace {

// Field names are compared without regard to case throughout the import.
bool isField(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// These are the types whose text is converted to a number and whose empty cells become 0; AutoInc
// is not among them.
bool isNumeric(db::FieldType t) {
    return t == db::FieldType::Short || t == db::FieldType::Long || t == db::FieldType::Number ||
           t == db::FieldType::Money;
}

// The ordinary blank and the ASCII control characters; the full-width blank U+3000 is not one, and
// trimZenSpaces handles it.
bool isControlOrBlank(QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x7F; }

QString trimEnd(QString s) {
    qsizetype n = s.size();
    while (n > 0 && isControlOrBlank(s[n - 1])) --n;
    s.truncate(n);
    return s;
}

QString trimStart(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && isControlOrBlank(s[i])) ++i;
    return s.mid(i);
}

// Trailing full-width blanks go when the text's CP932 form has an even
// number of bytes (whole double-byte characters).
QString trimZenSpaces(QString s) {
    // "あ" followed by a full-width blank has 4 bytes, so the blank goes. Text with a half-width
    // character, such as "A" and a full-width blank (3 bytes), keeps it.
    if (cp932::byteLength(s) % 2 != 0) return s;
    while (s.endsWith(QChar(0x3000))) s.chop(1);
    return s;
}

// A setting that is a count or position: its digits, 0 when none.
int number(const QString& s) { return s.trimmed().toInt(); }

// An empty position or "0" means the map row is not read.
bool positionSet(const QString& s) {
    const QString t = s.trimmed();
    return !t.isEmpty() && t != QLatin1String("0");
}

// One record's values, converted, waiting to be written.
struct PendingItem {
    int code = 0;
    // Pairs of an index into hin.Fields() and the value already converted to the column's type.
    std::vector<std::pair<int, QVariant>> values;  // index into the table's fields
    // Set only when a name part is mapped; it then replaces fMei as a whole.
    std::optional<QString> name;
};

}  // namespace

// Row 0 is the code; its index matches the first cell of the settings' positions and bytes lists,
// and ImportItems reads the other rows from index 1.
const std::vector<ItemMapRow>& itemMapRows() {
    static const std::vector<ItemMapRow> rows = {
        {QStringLiteral("コード"), QStringLiteral("fCD")},
        {QStringLiteral("品番"), QStringLiteral("fHinban")},
        {QStringLiteral("品名"), QStringLiteral("fMei")},
        {QStringLiteral("品名２"), QStringLiteral("fMei2")},
        {QStringLiteral("品名３"), QStringLiteral("fMei3")},
        {QStringLiteral("単位"), QStringLiteral("fTani")},
        {QStringLiteral("単価"), QStringLiteral("fTanka")},
        {QStringLiteral("原価"), QStringLiteral("fGenka")},
        {QStringLiteral("歩掛１"), QStringLiteral("fKake1")},
        {QStringLiteral("歩掛２"), QStringLiteral("fKake2")},
        {QStringLiteral("歩掛３"), QStringLiteral("fKake3")},
        {QStringLiteral("歩掛４"), QStringLiteral("fKake4")},
        {QStringLiteral("歩掛５"), QStringLiteral("fKake5")},
        {QStringLiteral("品種"), QStringLiteral("fHinsyu")},
        {QStringLiteral("URL"), QStringLiteral("fURL")},
        {QStringLiteral("地域名"), QStringLiteral("fTiiki")},
        {QStringLiteral("外部ｺｰﾄﾞ1"), QStringLiteral("fExpCD1")},
        {QStringLiteral("外部ｺｰﾄﾞ2"), QStringLiteral("fExpCD2")},
        {QStringLiteral("補給率"), QStringLiteral("fHokyu")},
        {QStringLiteral("率１"), QStringLiteral("fRi1")},
        {QStringLiteral("率２"), QStringLiteral("fRi2")},
        {QStringLiteral("定価"), QStringLiteral("fTeika")},
        {QStringLiteral("数量"), QStringLiteral("fHinSu1")},
    };
    return rows;
}

// The suffix test is case-sensitive, so "ITEMS.TXT" is read as fixed-length.
ItemFileKind itemFileKindOf(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    if (name.endsWith(QLatin1String(".txt"))) return ItemFileKind::Tab;
    if (name.endsWith(QLatin1String(".csv"))) return ItemFileKind::Csv;
    return ItemFileKind::Fixed;
}

// One empty cell per map row. readHinload fills only as many cells as these lists hold, so
// settings must be sized like this before reading.
ItemLoadSettings defaultItemLoadSettings() {
    ItemLoadSettings s;
    const qsizetype n = static_cast<qsizetype>(itemMapRows().size());
    s.positions = QStringList(n, QString());
    s.bytes = QStringList(n, QString());
    return s;
}

// Nine options on the first line. The byte counts line is written only for the fixed kind, since
// delimited files have no byte widths.
QByteArray hinloadBytes(const ItemLoadSettings& s, ItemFileKind kind) {
    QString text = CommaText({s.strRec, s.endRec, s.fileCodes ? QStringLiteral("1") : QStringLiteral("0"), s.hinCD1,
                              s.hinCD2, s.tani ? QStringLiteral("1") : QStringLiteral("0"),
                              QString::number(s.csvKind), QString::number(s.join), s.space}) +
                   kCrLf;
    text += CommaText(QStringList{QStringLiteral("位置")} + s.positions) + kCrLf;
    if (kind == ItemFileKind::Fixed) text += CommaText(QStringList{QStringLiteral("ﾊﾞｲﾄ数")} + s.bytes) + kCrLf;
    return cp932::encode(text);
}

// CRs are stripped and trailing empty lines dropped. Fewer than 2 lines or fewer than 9 options
// leave every setting unchanged.
void readHinload(const QByteArray& bytes, ItemLoadSettings& s) {
    QStringList lines = cp932::decode(bytes).split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (lines.size() < 2) return;
    QStringList opts = ParseCommaText(lines[0]);
    if (opts.size() <= 8) return;
    for (QString& o : opts) o = o.trimmed();
    s.strRec = opts[0];
    s.endRec = opts[1];
    s.fileCodes = opts[2] == QLatin1String("1");
    s.hinCD1 = opts[3];
    s.hinCD2 = opts[4];
    s.tani = opts[5] == QLatin1String("1");
    s.csvKind = opts[6] == QLatin1String("1") ? 1 : 0;
    s.join = opts[7] == QLatin1String("1") ? 1 : 0;
    // The joining text is kept to 10 characters at most.
    s.space = opts[8].left(10);
    QStringList* columns[] = {&s.positions, &s.bytes};
    // The byte counts line is optional. Each list keeps its size; cell 0 of a line is its heading,
    // and cells the file lacks become empty.
    for (int c = 0; c < 2 && c + 1 < lines.size(); ++c) {
        const QStringList cells = ParseCommaText(lines[c + 1]);
        for (qsizetype r = 0; r < columns[c]->size(); ++r)
            (*columns[c])[r] = r + 1 < cells.size() ? cells[r + 1].trimmed() : QString();
    }
}

ItemLoadCheck checkItemLoad(const ItemLoadSettings& s, ItemFileKind kind) {
    ItemLoadCheck c;
    // An empty record range means records 1 to 999999.
    c.firstRecord = s.strRec.trimmed().isEmpty() ? 1 : number(s.strRec);
    c.lastRecord = s.endRec.trimmed().isEmpty() ? 999999 : number(s.endRec);
    // The returned check keeps the record range already set, plus the message and the focus name.
    auto fail = [&c](const char* message, const char* focus) {
        c.message = QString::fromUtf8(message);
        c.focus = QString::fromLatin1(focus);
        return c;
    };
    if (c.lastRecord < c.firstRecord) return fail("入力ﾚｺｰﾄﾞ範囲設定の誤り", "eHinCD1");
    if (!s.fileCodes) {
        // With counted codes, empty bounds mean 1001 to 99999. A start that is a multiple of 1000
        // moves past it: "3000" starts at 3001, and "1000" passes the check and starts at 1001.
        const int first = s.hinCD1.trimmed().isEmpty() ? 1001 : number(s.hinCD1);
        if (first < 1000) return fail("品ｺｰﾄﾞは 1001 から 90999 の値が許されます", "eHinCD1");
        const int last = s.hinCD2.trimmed().isEmpty() ? 99999 : number(s.hinCD2);
        if (last < 1000) return fail("品ｺｰﾄﾞは 1001 から 90999 の値が許されます", "eHinCD2");
        c.startCode = first % 1000 == 0 ? first + 1 : first;
        // The code counter never runs into the special codes above 90999.
        c.lastCode = std::min(last, kLastItemCode);
        if (c.startCode > c.lastCode) return fail("品ｺｰﾄﾞ範囲設定の誤り", "eHinCD1");
    } else {
        const bool fixed = kind == ItemFileKind::Fixed;
        if (!positionSet(s.positions.value(0)) || (fixed && !positionSet(s.bytes.value(0))))
            return fail("入力ファイルの品ｺｰﾄﾞ位置が設定されていません", "StrGrd1");
        // With codes taken from the file, only the code's position (and its width for fixed files)
        // must be set. Each record's code is checked against the code limits when it is read.
        c.startCode = 1001;
        c.lastCode = 99999;
    }
    // Checked last, so a range or code error is reported first.
    if (kind == ItemFileKind::Fixed && number(s.recLn) <= 0) return fail("レコード長を入力してください", "eRecLn");
    return c;
}

QString itemReadCount(int read) { return QString::number(read) + QStringLiteral(" 件目リード"); }

// CR LF breaks the report's lines.
QString itemLoadReport(const ItemLoadResult& r) {
    return QStringLiteral("処理終了\r\n読込み件数＝%1件\r\n更新件数＝%2件\r\n読み飛ばし数＝%3件")
        .arg(r.read)
        .arg(r.posted)
        .arg(r.skipped);
}

namespace {

// The records of the input file, one at a time: a delimited file's lines
// split into fields, or a fixed-length file's records of `recLn` bytes.
class ItemRecords {
public:
    // A fixed-length file is read whole into memory. A delimited file is read line by line in the
    // given code page.
    ItemRecords(const QString& path, int codePage, ItemFileKind kind, const ItemLoadSettings& s)
        : kind_(kind), csvQuotes_(s.csvKind == 1) {
        if (kind == ItemFileKind::Fixed) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                throw Error(QStringLiteral("ファイル %1 を開けません。").arg(path));
            bytes_ = f.readAll();
            recLn_ = number(s.recLn);
        } else {
            lines_.emplace(path, codePage);
        }
    }

    // A fixed-length record is skipped only when a whole one remains.
    bool skip() {
        if (kind_ != ItemFileKind::Fixed) return lines_->skip();
        if (pos_ + recLn_ > bytes_.size()) return false;
        pos_ += recLn_;
        return true;
    }

    // The next record; false at the end (a short last fixed record ends it).
    bool next() {
        // record_ is a view into bytes_, valid until the next call.
        if (kind_ == ItemFileKind::Fixed) {
            if (pos_ + recLn_ > bytes_.size()) return false;
            record_ = QByteArrayView(bytes_).sliced(pos_, recLn_);
            pos_ += recLn_;
            return true;
        }
        if (!lines_->next(line_)) return false;
        // Without the quoted-CSV setting a comma always splits, even inside quotes, and the quotes
        // stay in the values.
        if (kind_ == ItemFileKind::Tab)
            fields_ = line_.split(QLatin1Char('\t'));
        else if (csvQuotes_)
            fields_ = SplitCsvLine(line_, true);
        else
            fields_ = line_.split(QLatin1Char(','));
        return true;
    }

    // The value at the map row's position; nothing when the record does not
    // reach it. Blanks and control characters are trimmed at the end, at
    // both ends for numbers and fixed-length values.
    std::optional<QString> value(int position, int bytes, bool numeric) const {
        if (kind_ == ItemFileKind::Fixed) {
            if (position < 1 || position - 1 >= record_.size()) return std::nullopt;
            QByteArrayView slot = record_.sliced(position - 1, std::min<qsizetype>(bytes, record_.size() - (position - 1)));
            const qsizetype nul = slot.indexOf('\0');
            if (nul >= 0) slot = slot.first(nul);
            return trimStart(trimEnd(cp932::decode(slot.data(), slot.size())));
        }
        // A delimited record shorter than the position gives nothing, so that field is left unset
        // rather than cleared.
        if (position < 1 || position > fields_.size()) return std::nullopt;
        const QString v = trimEnd(fields_[position - 1]);
        return numeric ? trimStart(v) : v;
    }

    // The last delimited line read; a fixed-length file leaves it empty.
    const QString& line() const { return line_; }

private:
    ItemFileKind kind_;
    bool csvQuotes_;
    std::optional<TextFileLines> lines_;
    QString line_;
    QStringList fields_;
    QByteArray bytes_;
    QByteArrayView record_;
    // Byte offset of the next fixed-length record in bytes_.
    qsizetype pos_ = 0;
    int recLn_ = 0;
};

// Always throws. The value is shown to 40 characters plus an ellipsis. The message can say the
// master is unchanged because values are checked before any write.
[[noreturn]] void badValue(int record, const QString& label, const QString& text,
                           const QString& why = QStringLiteral("は数値に変換できません。")) {
    QString shown = text.left(40);
    if (text.size() > 40) shown += QStringLiteral("…");
    throw Error(QStringLiteral("%1 件目のレコード: %2 の値「%3」%4\r\n品名マスタは変更されていません。")
                    .arg(record)
                    .arg(label, shown, why));
}

// A text a text field cannot keep: control characters or characters
// outside CP932.
void checkStorable(int record, const QString& label, const QString& text) {
    // A tab or line break is refused too, as are number columns' texts, since every mapped value
    // passes through here.
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            badValue(record, label, text, QStringLiteral("は改行や制御文字を含んでいます。"));
    if (const QString bad = cp932::firstUnstorable(text); !bad.isEmpty())
        badValue(record, label, text, QStringLiteral("はこの文字を含められません: ") + bad);
}

}  // namespace

// Two phases: every record is read, checked and converted into `pending`, then all are written in
// one transaction. An Error in the first phase leaves the table untouched. Progress is reported
// only for delimited files, once per record.
ItemLoadResult ImportItems(TFrmDbm& dbm, const QString& path, int codePage, ItemFileKind kind,
                           const ItemLoadSettings& s, const ItemLoadCheck& check, const ItemLoadProgress& progress) {
    db::Table hin(dbm.DbHin, QStringLiteral("M9HINMEI.DB"));
    hin.Open();
    const std::vector<db::Field*>& fields = hin.Fields();

    // The unit names by price-book unit code.
    const QHash<int, QString> units = s.tani ? ReadUnitCodes(dbm.DbIni) : QHash<int, QString>();

    // The map rows that are read, with the table field each one sets.
    struct Mapped {
        int row;
        int position;
        int bytes;
        int fieldIndex;  // -1 for the name parts fMei2, fMei3
        int namePart;    // 1..3 for fMei, fMei2, fMei3, else 0
        const db::FieldDef* def;
    };
    const bool fixed = kind == ItemFileKind::Fixed;
    std::vector<Mapped> mapped;
    const auto& rows = itemMapRows();
    bool hinmeiFlg = false;
    // Row 0, the code, is handled apart. A row needs a position, plus a width for fixed files, and
    // a table field other than name parts 2 and 3. When the table holds no field of that name, the
    // row is dropped.
    for (int r = 1; r < static_cast<int>(rows.size()); ++r) {
        if (!positionSet(s.positions.value(r)) || (fixed && !positionSet(s.bytes.value(r)))) continue;
        Mapped m{r, number(s.positions.value(r)), number(s.bytes.value(r)), -1, 0, nullptr};
        const QString& f = rows[r].field;
        m.namePart = isField(f, "fMei") ? 1 : isField(f, "fMei2") ? 2 : isField(f, "fMei3") ? 3 : 0;
        // Once any name part is mapped, fMei is rebuilt from all three parts, and a part that is
        // not mapped counts as empty.
        if (m.namePart) hinmeiFlg = true;
        if (m.namePart == 0 || m.namePart == 1) {
            for (size_t i = 0; i < fields.size(); ++i)
                if (fields[i]->FieldName().compare(f, Qt::CaseInsensitive) == 0) m.fieldIndex = static_cast<int>(i);
            if (m.fieldIndex < 0) continue;
            // Assumes Definition().fields lists the fields in the same order as Fields().
            m.def = &hin.Definition().fields[static_cast<size_t>(m.fieldIndex)];
        }
        mapped.push_back(m);
    }
    const int codePos = number(s.positions.value(0));
    const int codeBytes = number(s.bytes.value(0));
    // With join 0 the parts are joined by "_", otherwise by the text the settings hold.
    const QString joint = s.join == 0 ? QStringLiteral("_") : s.space;

    // Every record is read and converted before anything is written.
    ItemLoadResult result;
    std::vector<PendingItem> pending;
    ItemRecords records(path, codePage, kind, s);
    int recordNo = 1;
    // Records are numbered from 1. A file shorter than the first record gives an empty result and
    // no write.
    for (; recordNo < check.firstRecord; ++recordNo)
        if (!records.skip()) return result;
    int counter = check.startCode;
    // Stops when the code counter passes the last code, at the last record, or at the end of the
    // file, whichever comes first.
    while (counter <= check.lastCode && recordNo <= check.lastRecord && records.next()) {
        ++result.read;
        if (progress && !fixed) progress(result.read, records.line());
        PendingItem item;
        if (s.fileCodes) {
            const std::optional<QString> text = records.value(codePos, codeBytes, true);
            if (!text)
                throw Error(QStringLiteral("%1 件目のレコードに品ｺｰﾄﾞの項目がありません。\r\n品名マスタは変更されていません。")
                                .arg(recordNo));
            bool ok = false;
            const int code = text->toInt(&ok);
            // A code that is not a whole number or lies outside the item code limits skips the
            // record without stopping the import. Skipped records do not move the counter. A file
            // code such as 2000 is accepted, though the counter never produces it.
            if (!ok || code < 1001 || code > kLastItemCode) {
                ++result.skipped;
                if (!fixed) result.skippedLines << records.line();
                ++recordNo;
                continue;
            }
            item.code = code;
        } else {
            item.code = counter;
        }
        // Indexes 1 to 3 hold fMei, fMei2 and fMei3; index 0 is unused.
        QString parts[4];
        for (const Mapped& m : mapped) {
            const bool numeric = m.def && isNumeric(m.def->type);
            std::optional<QString> text = records.value(m.position, m.bytes, numeric);
            if (!text) continue;  // the record does not reach that field
            const QString& label = rows[static_cast<size_t>(m.row)].label;
            checkStorable(recordNo, label, *text);
            if (m.namePart) {
                // Name parts go unconverted to the name built below.
                parts[m.namePart] = trimZenSpaces(*text);
                continue;
            }
            const QString& field = rows[static_cast<size_t>(m.row)].field;
            QString value = isField(field, "fTiiki") ? trimZenSpaces(*text) : *text;
            // The cell holds a unit code; a code missing from the unit table becomes an empty
            // unit, while a cell that is not a number stops the import.
            if (isField(field, "fTani") && s.tani && !value.isEmpty()) {
                bool ok = false;
                const int unit = value.trimmed().toInt(&ok);
                if (!ok) badValue(recordNo, label, value);
                value = units.value(unit);
            }
            QVariant v;
            if (numeric) {
                if (value.isEmpty()) {
                    // An empty numeric cell stores 0 rather than leaving the old value.
                    v = 0;
                } else {
                    // Whole numbers are written as such ("1.5" and "1e3" are
                    // no whole numbers); any number must be finite and fit
                    // its column.
                    bool ok = false;
                    const bool whole = m.def->type == db::FieldType::Short || m.def->type == db::FieldType::Long;
                    // Whole-number columns read with toLongLong, so "1.5" stops the import. A
                    // whole number out of range, such as 40000 for a Short column, is refused by
                    // NumberRefusal, which also refuses a non-finite double.
                    const double n = whole ? double(value.toLongLong(&ok)) : value.toDouble(&ok);
                    if (!ok) badValue(recordNo, label, value);
                    if (const QString why = NumberRefusal(n, m.def->type); !why.isEmpty())
                        badValue(recordNo, label, value, why);
                    // The range check above makes int(n) exact for whole-number columns.
                    v = whole ? QVariant(int(n)) : QVariant(n);
                }
            } else {
                // Text is cut to the column's declared size.
                v = cp932::cutText(value, m.def->size);
            }
            item.values.emplace_back(m.fieldIndex, v);
        }
        // With parts "A", "B" and "C" and joint "_" the name is "A_B_C". With an empty second part
        // it is "A__C", so the third part keeps its place. With only a second part it is "_B".
        if (hinmeiFlg) {
            QString name = parts[1];
            if (!parts[2].isEmpty()) name += joint + parts[2];
            if (!parts[3].isEmpty()) name += (parts[2].isEmpty() ? joint + joint : joint) + parts[3];
            item.name = cp932::cutText(name, 80);
        }
        pending.push_back(std::move(item));
        ++recordNo;
        ++counter;
        // The counter skips multiples of 1000: after 1999 it goes to 2000, then on to 2001.
        if (counter % 1000 == 0) ++counter;
    }

    // Nothing converted means no transaction and no write.
    if (pending.empty()) return result;
    db::Field& fCD = hin.FieldByName("fCD");
    db::Field& fMei = hin.FieldByName("fMei");
    std::vector<db::Field*> numericFields;
    for (size_t i = 0; i < fields.size(); ++i)
        if (isNumeric(hin.Definition().fields[i].type)) numericFields.push_back(fields[i]);
    db::Database::Transaction transaction(dbm.DbHin);
    for (const PendingItem& item : pending) {
        // An existing code is updated, and its fields the map does not set keep their values. A
        // new code is appended with fCD set.
        if (hin.FindKey({item.code})) {
            hin.Edit();
        } else {
            hin.Append();
            fCD.SetAsInteger(item.code);
        }
        for (const auto& [index, value] : item.values) fields[static_cast<size_t>(index)]->SetValue(value);
        if (item.name) fMei.SetAsString(*item.name);
        // Numeric fields still null after the values are set, in new or existing records, are
        // stored as 0.
        for (db::Field* f : numericFields)
            if (f->IsNull()) f->SetAsInteger(0);
        hin.Post();
        // Counts inserts and updates alike.
        ++result.posted;
    }
    // Committed only after every pending item has been posted.
    transaction.Commit();
    return result;
}

}  // namespace nm
