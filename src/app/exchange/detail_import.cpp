// The CSV import of detail lines; see detail_import.h.
#include "app/exchange/detail_import.h"

#include "app/data_module.h"
#include "app/exchange/csv_records.h"
#include "app/exchange/export_file.h"
#include "app/exchange/import_numbers.h"
#include "common/comma_text.h"
#include "common/sanumedit_text.h"
#include "platform/cp932.h"
#include "platform/db/table.h"
#include "platform/errors.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

namespace nm {

namespace {

// These fields hold numbers as text; IsNumericField counts them as numeric on top of its own list.
bool numberText(const QString& field) { return db::SameFieldName(field, {"fMSu", "fGSu", "fMTan", "fMGen", "fKin", "fHinCD"}); }

bool isIntegerType(db::FieldType t) {
    return t == db::FieldType::Short || t == db::FieldType::Long || t == db::FieldType::AutoInc;
}
bool isNumberType(db::FieldType t) {
    // Number and Money count as numbers but not integers; convert stores doubles for them.
    return isIntegerType(t) || t == db::FieldType::Number || t == db::FieldType::Money;
}

const db::TableDef& detailDefinition(TFrmDbm& dbm) {
    // The detail table is opened when needed just to read its definition; ImportMeisai closes it
    // again on exit.
    if (!dbm.TblMei.Active()) dbm.TblMei.Open();
    return dbm.TblMei.Definition();
}

QDateTime parseDate(const QString& text) {
    const QString t = text.trimmed();
    // The formats are tried in order and the first valid one wins; M and d take one or two digits.
    // Text that fits none gives an invalid QDateTime.
    for (const char* format : {"yyyy/M/d", "yyyy/M/d H:mm:ss", "yyyy/M/d H:mm", "yyyy-M-d", "yyyy-M-d H:mm:ss",
                               "yyyy-M-d H:mm", "yyyy-M-dTH:mm:ss"}) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(format));
        if (d.isValid()) return d;
    }
    return {};
}

// One line as it will be appended: a value for each field of the table's
// definition, invalid where the field is left as the table makes it.
using LineValues = std::vector<QVariant>;

class LineBuilder {
public:
    // def_ and request_ are references, so the builder must not outlive the definition or the
    // request it was built from.
    LineBuilder(const db::TableDef& def, const DetailImport& request) : def_(def), request_(request) {
        auto indexOf = [&](const QString& name) -> int {
            for (size_t i = 0; i < def.fields.size(); ++i)
                if (def.fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
            return -1;
        };
        for (size_t r = 0; r < request.catalogue.size(); ++r) {
            // Catalogue row r takes position r of the settings. A blank, zero or non-numeric
            // position gives 0 and leaves the field unmapped; for example, position 3 on fKin's
            // row maps the file's third value to fKin.
            const int p = request.settings.positions.value(qsizetype(r)).trimmed().toInt();
            const int field = indexOf(request.catalogue[r].field);
            // A catalogue field the table definition lacks is left out as well.
            if (p >= 1 && field >= 0) mapped_.push_back({p, field, request.catalogue[r].label});
        }
        // What a field the file leaves unset gets.
        defaults_.resize(def.fields.size());
        for (size_t i = 0; i < def.fields.size(); ++i) {
            const db::FieldDef& f = def.fields[i];
            // Number fields start at 0 and the numeric text fields at "0"; every other field stays
            // invalid, so the table's own value is kept.
            if (isNumberType(f.type))
                defaults_[i] = 0;
            else if (db::SameFieldName(f.name, {"fMSu", "fGSu", "fMTan", "fMGen", "fKin"}))
                defaults_[i] = QStringLiteral("0");
        }
        hinCD_ = indexOf(QStringLiteral("fHinCD"));
        hinsyu_ = indexOf(QStringLiteral("fHinsyu"));
        // These are only defaults, so a mapped column can still replace them; fKake1 falls back to
        // 1 when kakeKu is 0. The indexing relies on the definition holding fMisNo, fKouNo and
        // fKake1.
        defaults_[size_t(indexOf(QStringLiteral("fMisNo")))] = request.misNo;
        defaults_[size_t(indexOf(QStringLiteral("fKouNo")))] = request.kouNo;
        defaults_[size_t(indexOf(QStringLiteral("fKake1")))] = request.kakeKu != 0 ? request.kakeKu : 1;
        sHin_ = indexOf(QStringLiteral("fSHin"));
        gyoNo_ = indexOf(QStringLiteral("fGyoNo"));
        // The settings texts give the fallback item code and kind that build uses.
        defaultCode_ = request.settings.hinCD.toInt();
        defaultKind_ = request.settings.hsyCD.toInt();
    }

    LineValues build(const QStringList& values, int fileLine, int gyoNo) const {
        // Each line starts from a copy of the defaults.
        LineValues line = defaults_;
        for (const Mapped& m : mapped_) {
            // A position past the end of a short record is skipped, so that field keeps its
            // default.
            if (m.position > values.size()) continue;
            const QVariant v = convert(def_.fields[size_t(m.field)], m.label, values[m.position - 1], fileLine);
            if (v.isValid()) line[size_t(m.field)] = v;
        }
        // Item code and kind: the defaults where the file brings none or one
        // outside the ranges.
        const QVariant& code = line[size_t(hinCD_)];
        // Example: a file code of 500 is outside 1001–90999, so the settings code is used; 2001 is
        // kept. fHinCD stores the code as text and fSHin as a number.
        const int given = code.isValid() ? code.toString().toInt() : 0;
        const int hinCD = given >= 1001 && given <= 90999 ? given : defaultCode_;
        line[size_t(hinCD_)] = QString::number(hinCD);
        line[size_t(sHin_)] = hinCD;
        // A kind the file leaves unset reads as 0 and also takes the settings kind.
        const int kind = line[size_t(hinsyu_)].toInt();
        line[size_t(hinsyu_)] = kind >= 100 && kind <= 9999 ? kind : defaultKind_;
        // fGyoNo is set last, so a file column mapped to it never wins.
        line[size_t(gyoNo_)] = gyoNo;
        return line;
    }

private:
    [[noreturn]] void fail(int fileLine, const QString& label, const QString& value, const QString& why) const {
        // The message shows at most 40 characters of the value, with an ellipsis when it was
        // longer, and names the file without its folder.
        QString shown = value.left(40);
        if (value.size() > 40) shown += QStringLiteral("…");
        throw Error(QStringLiteral("\r\n%1 の %2 行目、「%3」の値 '%4' %5\r\n取り込みを中止しました。")
                        .arg(QFileInfo(request_.path).fileName())
                        .arg(fileLine)
                        .arg(label, shown, why));
    }

    // The value to store, or an invalid QVariant when the field stays unset.
    QVariant convert(const db::FieldDef& def, const QString& label, const QString& raw, int fileLine) const {
        // An empty value leaves the field at its default; whitespace does not count as empty here.
        if (raw.isEmpty()) return {};
        // Any control character is refused, including a line break from a multi-line quoted value
        // and a tab.
        for (QChar c : raw)
            if (c.unicode() < 0x20 || c.unicode() == 0x7F) fail(fileLine, label, raw, QStringLiteral("は改行や制御文字を含んでいます。"));
        // A character that CP932 cannot hold is refused, and the first such character is named.
        if (!cp932::firstUnstorable(raw).isEmpty())
            fail(fileLine, label, raw, QStringLiteral("はこの文字を含められません: ") + cp932::firstUnstorable(raw));
        if (IsNumericField(def.name)) {
            // Text that holds no number gives an empty result, which leaves the field unset
            // instead of failing.
            if (const QString why = ForeignNumberRefusal(raw); !why.isEmpty()) fail(fileLine, label, raw, why);
            const QString num = ImportNumText(raw);
            if (num.isEmpty()) return {};
            // A numeric field stored as text keeps the cleaned number text; its limit is counted
            // in CP932 bytes, not characters.
            if (def.type == db::FieldType::Alpha) {
                if (db::SameFieldName(def.name, {"fHinCD"}) && num.contains(QLatin1Char('.')))
                    fail(fileLine, label, raw, QStringLiteral("は整数ではありません。"));
                if (cp932::byteLength(num) > def.size)
                    fail(fileLine, label, raw, QStringLiteral("は桁数が多すぎます。"));
                return num;
            }
            // Integer fields refuse a point, then range-check the whole number against the field
            // type.
            if (isIntegerType(def.type)) {
                if (num.contains(QLatin1Char('.'))) fail(fileLine, label, raw, QStringLiteral("は整数ではありません。"));
                const qlonglong n = num.toLongLong();
                if (const QString why = NumberRefusal(double(n), def.type); !why.isEmpty())
                    fail(fileLine, label, raw, why);
                return n;
            }
            return num.toDouble();  // at most 9 digits before the point
        }
        if (def.type == db::FieldType::Date || def.type == db::FieldType::DateTime) {
            // For dates, blank text leaves the field unset, and anything parseDate cannot read
            // fails.
            if (raw.trimmed().isEmpty()) return {};
            const QDateTime d = parseDate(raw);
            if (!d.isValid()) fail(fileLine, label, raw, QStringLiteral("は日付ではありません。"));
            return d;
        }
        // A text longer than its field is cut at a character's end.
        return def.size > 0 ? cp932::cutText(raw, def.size) : raw;
    }

    struct Mapped {
        int position;  // 1-based column of the file
        int field;     // index in the definition
        QString label;
    };

    const db::TableDef& def_;
    const DetailImport& request_;
    std::vector<Mapped> mapped_;
    LineValues defaults_;
    int hinCD_ = -1, hinsyu_ = -1, sHin_ = -1, gyoNo_ = -1;
    int defaultCode_ = 0;
    int defaultKind_ = 0;
};

}  // namespace

bool IsNumericField(const QString& field) {
    static const char* const numeric[] = {
        "fKouNo", "fGyoNo", "fGyoKu", "fHinsyu", "fSHin", "fKake", "fMasTan", "fMasGen", "fMKake1", "fMKake2",
        "fGen", "fZai", "fZGen", "fRoumu", "fRGen", "fKeihi", "fKGen", "fEKei", "fEGen", "fEKei1", "fEGen1",
        "fEKei2", "fEGen2", "fEKei3", "fEGen3", "fEKei4", "fEGen4", "fRitsu1", "fRitsu2", "fKake1", "fHikCD",
        "fHatCD", "fRouTan", "fRouGen", "fSouTan", "fSouKin", "fMKake3", "fMKake4", "fMKake5", "fHokyu",
        "fTeiTan", "fTeiKin", "fBuKin", "fBuGen", "fHinSu"};
    // Names compare case-insensitively.
    for (const char* n : numeric)
        if (field.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
    return numberText(field);
}

QString ImportNumText(const QString& text) {
    // The numeric edit reads ASCII only: a full-width character ends the number.
    qsizetype ascii = 0;
    while (ascii < text.size() && text[ascii].unicode() < 0x80) ++ascii;
    // Only the ASCII prefix is checked, so 12３ is read as 12. The format allows up to 9 integer
    // digits, 3 decimals and a minus sign.
    sanum::NumTextFormat f;
    f.integerLength = 9;
    f.decimalLength = 3;
    f.minus = true;
    const QString kept = sanum::CheckNumText(text.left(ascii), f);
    // A lone minus sign counts as no number.
    if (kept.isEmpty() || kept == QLatin1String("-")) return {};
    return sanum::DelLeadZero(kept);
}

QByteArray meiLoadBytes(const MeiLoadSettings& s) {
    // The first line is the caption 位置 followed by the positions as comma text. The second line
    // holds start, end, kind, item code and kind code joined by bare commas.
    QStringList positions{QStringLiteral("位置")};
    positions += s.positions;
    const QString text = CommaText(positions) + QStringLiteral("\r\n") +
                         QStringList{s.start, s.end, QString::number(s.kind), s.hinCD, s.hsyCD}.join(QLatin1Char(',')) +
                         QStringLiteral("\r\n");
    return cp932::encode(text);
}

void readMeiLoad(const QByteArray& bytes, int rows, MeiLoadSettings& s) {
    QString text = cp932::decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    // An empty first line leaves the settings untouched.
    if (lines.isEmpty() || lines[0].isEmpty()) return;
    // Cell 0 is the caption, so the position for catalogue row r is cell r; missing cells give
    // blank positions.
    const QStringList cells = ParseCommaText(lines[0]);
    s.positions.clear();
    for (int r = 1; r <= rows; ++r) {
        QString p = cells.value(r).trimmed();
        for (QChar c : p)
            if (!c.isDigit() || c.unicode() > 0x7F) {
                p.clear();
                break;
            }
        s.positions << p;
    }
    // Without a second line the positions are already replaced, but the other settings keep their
    // values.
    if (lines.size() < 2 || lines[1].isEmpty()) return;
    const QStringList v = lines[1].split(QLatin1Char(','));
    // A value with any non-digit becomes empty, not its leading digits.
    auto digits = [](const QString& t) {
        const QString d = t.trimmed();
        for (QChar c : d)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return QString();
        return d;
    };
    s.start = digits(v.value(0));
    s.end = digits(v.value(1));
    // Only "1" selects kind 1; anything else gives 0.
    s.kind = v.value(2).trimmed() == QLatin1String("1") ? 1 : 0;
    s.hinCD = digits(v.value(3));
    s.hsyCD = digits(v.value(4));
}

void loadMeiLoad(const QString& path, int rows, MeiLoadSettings& settings) {
    QFile file(path);
    // A missing file leaves the settings as they were; at most 1 MiB is read.
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) throw Error(QStringLiteral("\r\nファイル %1 を開けません。").arg(path));
    readMeiLoad(file.read(1 << 20), rows, settings);
}

void saveMeiLoad(const QString& path, const MeiLoadSettings& settings) { writeWholeFile(path, meiLoadBytes(settings)); }

QString checkImportSettings(MeiLoadSettings& s) {
    bool anyPosition = false;
    for (const QString& p : s.positions)
        if (p.trimmed().toInt() > 0) anyPosition = true;
    if (!anyPosition) return QStringLiteral("\r\n入力ファイルの項目位置を設定してください。");
    // A blank start or end is written back into the settings as 1 or 999 before the order check.
    if (s.start.trimmed().isEmpty()) s.start = QStringLiteral("1");
    if (s.end.trimmed().isEmpty()) s.end = QStringLiteral("999");
    // Start and end are compared as numbers, so "5" to "3" is refused.
    if (s.end.toLongLong() < s.start.toLongLong()) return QStringLiteral("\r\n入力レコードの開始行が終了行より大きい。");
    const qlonglong code = s.hinCD.trimmed().toLongLong();
    // A blank or non-numeric item code reads as 0 and fails this range check, as does the kind
    // code below.
    if (code < 1001 || code > 90999) return QStringLiteral("\r\n品ｺｰﾄﾞは1001～90999の範囲で入力して下さい。");
    const qlonglong kind = s.hsyCD.trimmed().toLongLong();
    if (kind < 100 || kind > 9999) return QStringLiteral("\r\n品種ｺｰﾄﾞは100～9999の範囲で入力して下さい。");
    return {};
}

DetailImportResult ImportMeisai(TFrmDbm& dbm, const DetailImport& request, const std::function<void()>& beforeWrite,
                                const ImportProgress& progress) {
    // The guard closes the detail table on every way out, errors included; a failure in Close is
    // swallowed so the destructor never throws while unwinding.
    struct CloseLines {
        TFrmDbm& dbm;
        ~CloseLines() {
            try {
                dbm.TblMei.Close();
            } catch (...) {
            }
        }
    } closeLines{dbm};

    const db::TableDef def = detailDefinition(dbm);
    const LineBuilder builder(def, request);
    // Start and end count records, not file lines: a quoted value spanning lines is one record.
    const qlonglong start = request.settings.start.toLongLong();
    const qlonglong end = request.settings.end.toLongLong();

    // Every line is read and checked before anything is written.
    TextFileLines lines(request.path, request.codePage);
    CsvRecords records(lines, request.settings.kind == 0);
    std::vector<LineValues> built;
    DetailImportResult result;
    QStringList values;
    qlonglong number = 1;
    // Records before start are passed over; a file that ends first gives an empty result.
    for (; number < start; ++number)
        if (!records.skip()) return {};
    for (; number <= end && records.next(values); ++number) {
        // Line numbers follow on from firstGyoNo; past kMaxGyoNo the import keeps the lines it has
        // and reports capped.
        const int gyoNo = request.firstGyoNo + static_cast<int>(built.size());
        if (gyoNo > kMaxGyoNo) {
            result.capped = true;
            break;
        }
        // build raises Error on a bad value, and always before anything has been written.
        built.push_back(builder.build(values, records.firstLine(), gyoNo));
        // While reading, progress reports the bytes read against the file size.
        if (progress) progress(lines.bytesRead(), lines.size());
    }
    // With nothing built, beforeWrite is not called and nothing is written.
    if (built.empty()) return result;

    if (beforeWrite) beforeWrite();
    db::Table& mei = dbm.TblMei;
    if (!mei.Active()) mei.Open();
    std::vector<db::Field*> fields;
    // Fields are looked up once, in definition order, so index i matches the built values.
    for (const db::FieldDef& f : def.fields) fields.push_back(&mei.FieldByName(f.name));
    // All appends go into one transaction, which is committed only after every line has posted.
    db::Database::Transaction transaction(dbm.DbIni);
    for (size_t n = 0; n < built.size(); ++n) {
        const LineValues& line = built[n];
        mei.Append();
        for (size_t i = 0; i < fields.size(); ++i)
            if (line[i].isValid()) fields[i]->SetValue(line[i]);
        mei.Post();
        // While writing, progress counts the lines written against the lines built.
        if (progress) progress(qint64(n + 1), qint64(built.size()));
    }
    transaction.Commit();
    result.imported = static_cast<int>(built.size());
    return result;
}

}  // namespace nm
