// The price-book imports; see pricebook_import.h.
#include "app/exchange/pricebooks/pricebook_import.h"

#include "app/data_module.h"
#include "app/exchange/pricebooks/half_width.h"
#include "app/exchange/pricebooks/new_item_codes.h"
#include "app/exchange/pricebooks/unit_codes.h"

#include "app/exchange/pricebooks/price_lines.h"
#include "app/exchange/text_lines.h"
#include "platform/cp932.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/errors.h"
#include "platform/utf8_text.h"

#include <QDateTime>
#include <QFile>
#include <cstring>

namespace nm {

namespace {

constexpr int kShiftJis = 932;
constexpr int kNameBytes = 80;
constexpr int kUnitBytes = 4;

const QString kUnchanged = QStringLiteral("\r\n品名マスタは変更されていません。");

// A text file written line by line, CP932 with CR LF.
class LineFile {
public:
    explicit LineFile(const QString& path) : file_(path) {
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Error(QStringLiteral("ファイル %1 を作成できません。").arg(path));
    }
    void write(const QString& line) {
        const QByteArray bytes = cp932::encode(line) + "\r\n";
        if (file_.write(bytes) != bytes.size())
            throw Error(QStringLiteral("ファイル %1 に書き込めません。").arg(file_.fileName()));
    }
    void close() {
        if (!file_.flush()) throw Error(QStringLiteral("ファイル %1 に書き込めません。").arg(file_.fileName()));
        file_.close();
    }

private:
    QFile file_;
};

// "work.dat", removed when the run ends however it ends.
class WorkFile {
public:
    explicit WorkFile(const QString& folder) : path_(folder + QStringLiteral("work.dat")), file_(path_) {}
    ~WorkFile() { QFile::remove(path_); }
    const QString& path() const { return path_; }
    LineFile& lines() { return file_; }

private:
    QString path_;
    LineFile file_;
};

[[noreturn]] void lineError(int line, const QString& why) {
    throw Error(QStringLiteral("%1 行目: %2").arg(line).arg(why));
}

double priceOf(int line, const QString& text, int divisor) {
    const std::optional<double> price = ParsePrice(text, divisor);
    if (!price) lineError(line, QStringLiteral("単価「%1」は数値ではありません。").arg(text.left(40)));
    return *price;
}

// Before or after in the part-number index ix2: part numbers by their CP932
// bytes with ASCII letters folded, then item codes.
bool ix2Before(const QString& hinbanA, int codeA, const QString& hinbanB, int codeB) {
    const QByteArray a = cp932::encode(hinbanA).toLower(), b = cp932::encode(hinbanB).toLower();
    const int c = std::memcmp(a.constData(), b.constData(), static_cast<size_t>(std::min(a.size(), b.size())));
    if (c != 0) return c < 0;
    if (a.size() != b.size()) return a.size() < b.size();
    return codeA < codeB;
}

// How far the pass over `lines` has come.
void tell(const ImportProgress& progress, const TextFileLines& lines) {
    if (progress) progress(lines.bytesRead(), lines.size());
}

// What the update pass takes of a line once the import has read and checked
// it: the code that links it to items, its price, and why it could not be
// added as a new item (empty: it could).
struct CheckedLine {
    QString code;
    double price;
    QString notAddable;
};

// What both imports share: the item cursor on the link field's index, the
// transaction, the log, the counts and the two passes.
class ImportRun {
public:
    ImportRun(TFrmDbm& dbm, const char* linkField, const QString& logPath)
        : link_(QString::fromLatin1(linkField)), items_(dbm.DbHin, QStringLiteral("M9HINMEI.DB")),
          log_(logPath) {
        log_.write(LogHeading(QDateTime::currentDateTime()));
        items_.Open();
        items_.SetIndexName(link_);
        for (db::Field* f : items_.Fields()) {
            const db::FieldType t = f->DataType();
            if (t == db::FieldType::Short || t == db::FieldType::Long || t == db::FieldType::Number ||
                t == db::FieldType::Money)
                numeric_.push_back(f);
        }
        transaction_.emplace(dbm.DbHin);
    }

    // Update pass over the input's lines: blank lines passed over, every
    // other line read by `check` (which raises on a line that cannot be
    // read) and counted; the item linked to its code gets its price and
    // `update` (on the item in edit), a line without one is written to
    // "work.dat" when it could be added and ends the run otherwise.
    template <class Check, class Update>
    void updatePass(TextFileLines& lines, WorkFile& work, const ImportProgress& progress, bool byHinban,
                    Check check, Update update) {
        QString text;
        while (lines.next(text)) {
            tell(progress, lines);
            if (IsBlankLine(text)) continue;
            const int lineNo = lines.lineNumber();
            const CheckedLine c = check(lineNo, text);
            ++result.read;
            if (!findLinked(c.code, byHinban)) {
                if (!c.notAddable.isEmpty()) lineError(lineNo, c.notAddable);
                work.lines().write(text);
                continue;
            }
            items_.Edit();
            items_.FieldByName("fTanka").SetAsFloat(c.price);
            update(text);
            post(false);
            ++result.updated;
        }
        work.lines().close();
    }

    // Add pass over "work.dat": `codeFor` gives a line's new item code (0:
    // none left, the line goes to the log); `fill` sets the new item's fields.
    template <class CodeFor, class Fill>
    void addPass(const WorkFile& work, const ImportProgress& progress, CodeFor codeFor, Fill fill) {
        TextFileLines rest(work.path(), kShiftJis);
        QString text;
        while (rest.next(text)) {
            tell(progress, rest);
            const int code = codeFor(text);
            if (code == 0) {
                log_.write(text);
                ++result.unprocessed;
                continue;
            }
            append(code);
            fill(code, text);
            post(true);
            ++result.added;
        }
    }

    db::Table& items() { return items_; }
    void commit() {
        transaction_->Commit();
        log_.close();
    }

    PriceBookResult result;

private:
    // Stands on the item linked to `code`, the first in part-number order
    // when `byHinban`, else the first by item code; false when none is.
    bool findLinked(const QString& code, bool byHinban) {
        if (!items_.FindKey({code})) return false;
        db::Bookmark best = items_.GetBookmark();
        QString bestHinban = items_.FieldByName("fHinban").AsString();
        int bestCode = items_.FieldByName("fCD").AsInteger();
        if (!byHinban) return true;
        for (items_.Next(); !items_.Eof() && items_.FieldByName(link_).AsString() == code; items_.Next()) {
            const QString hinban = items_.FieldByName("fHinban").AsString();
            const int cd = items_.FieldByName("fCD").AsInteger();
            if (ix2Before(hinban, cd, bestHinban, bestCode)) {
                best = items_.GetBookmark();
                bestHinban = hinban;
                bestCode = cd;
            }
        }
        // The look past the last linked item left the cursor elsewhere.
        items_.GotoBookmark(best);
        return true;
    }

    // A new item with the code; the caller sets its fields and calls post().
    void append(int code) {
        items_.Append();
        items_.FieldByName("fCD").SetAsInteger(code);
    }
    void post(bool added) {
        if (added) {
            for (db::Field* f : numeric_)
                if (f->IsNull()) f->SetAsInteger(0);
            items_.FieldByName("fColor").Clear();
        }
        items_.Post();
    }

    QString link_;
    db::Table items_;
    LineFile log_;
    std::vector<db::Field*> numeric_;
    std::optional<db::Database::Transaction> transaction_;
};

// Runs `body`; an Error leaves the item master as it was and says so.
template <class Body>
PriceBookResult refusedUnchanged(Body body) {
    try {
        return body();
    } catch (const Error& e) {
        throw Error(e.message() + kUnchanged);
    }
}

}  // namespace

QString KensetsuLogName() { return QStringLiteral("建設物価未処理データ.txt"); }
QString SekisanLogName() { return QStringLiteral("積算資料未処理データ.txt"); }
QString SekisanOverName() { return QStringLiteral("積算資料品名オーバーデータ.txt"); }

QString LogHeading(const QDateTime& when) {
    return QStringLiteral("更新開始　") + when.toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
}

void EnsurePriceBookIndexes(TFrmDbm& dbm) {
    for (const char* field : {"fExpCD1", "fExpCD2"}) {
        db::IndexDef index;
        index.name = QString::fromLatin1(field);
        index.fields = QStringList{index.name};
        dbm.DbHin.EnsureIndex(QStringLiteral("M9HINMEI.DB"), index);
    }
}

PriceBookResult LoadKensetsu(TFrmDbm& dbm, const QString& input, PriceFileKind kind, const QString& workFolder,
                             const PriceBookSettings& s, const ImportProgress& progress) {
    return refusedUnchanged([&] {
        EnsurePriceBookIndexes(dbm);
        TextFileLines lines(input, kShiftJis);
        ImportRun run(dbm, "fExpCD1", workFolder + KensetsuLogName());
        WorkFile work(workFolder);
        PriceBookResult& result = run.result;
        result.rows = s.rows;
        const QString link = LinkText(s);
        QString text;
        if (!lines.next(text)) {
            run.commit();
            return result;
        }
        const KbLayout layout = KbLayoutOf(kind, text);
        const bool isLong = layout == KbLayout::Long;
        const QHash<int, QString> units = ReadUnitCodes(dbm.DbIni);

        // Every line is checked in the update pass, so the add pass reads
        // only lines that can be added.
        KbLineRead r;
        run.updatePass(
            lines, work, progress, true,
            [&](int lineNo, const QString& line) {
                r = ReadKbLine(kind, layout, line);
                if (!r.error.isEmpty()) lineError(lineNo, r.error);
                const double price = priceOf(lineNo, r.line.price, 100);
                return CheckedLine{r.line.code, price,
                                   AllDigits(r.line.code.left(6))
                                       ? QString()
                                       : QStringLiteral("建設物価コード「%1」の先頭６桁が数字ではありません。").arg(r.line.code)};
            },
            [&](const QString&) {
                if (s.hinmei == 0 && isLong) run.items().FieldByName("fMei").SetAsString(r.line.name + link + r.line.grade);
            });

        NewItemCodes codes(dbm.DbHin, PriceBook::Kensetsu, result.rows);
        run.addPass(
            work, progress,
            [&](const QString& line) {
                r = ReadKbLine(kind, layout, line);
                return codes.ForKensetsu(r.line.code.left(6).toInt());
            },
            [&](int, const QString&) {
                db::Table& items = run.items();
                if (isLong) items.FieldByName("fMei").SetAsString(r.line.name + link + r.line.grade);
                items.FieldByName("fExpCD1").SetAsString(r.line.code);
                items.FieldByName("fTanka").SetAsFloat(*ParsePrice(r.line.price, 100));
                items.FieldByName("fTani").SetAsString(GetTaniName(r.line.unit, units));
            });
        run.commit();
        return result;
    });
}

PriceBookResult LoadSekisan(TFrmDbm& dbm, const QString& input, const QString& workFolder,
                            const PriceBookSettings& s, const ImportProgress& progress) {
    return refusedUnchanged([&] {
        EnsurePriceBookIndexes(dbm);
        TextFileLines lines(input, kShiftJis);
        ImportRun run(dbm, "fExpCD2", workFolder + SekisanLogName());
        LineFile over(workFolder + SekisanOverName());
        over.write(QStringLiteral("品名ｺｰﾄﾞ        読込データ"));
        WorkFile work(workFolder);
        PriceBookResult& result = run.result;
        result.rows = s.rows;
        const QString link = LinkText(s);
        // The name of fields 3 and 4 as stored; a name too long is listed.
        auto setName = [&](int code, const QStringList& f, const QString& text) {
            const QString name = ConvertHinmei(f[3] + link + f[4], s.kind, kNameBytes);
            if (cp932::byteLength(name) > kNameBytes) {
                over.write(QString::number(code) + u("\t") + text);
                ++result.over;
            }
            run.items().FieldByName("fMei").SetAsString(name);
        };

        QStringList f;
        run.updatePass(
            lines, work, progress, false,
            [&](int lineNo, const QString& line) {
                f = SplitPriceLine(line);
                if (f.size() < 7)
                    lineError(lineNo, QStringLiteral("項目が %1 個しかありません（7 個必要です）。").arg(f.size()));
                if (f[2].isEmpty()) lineError(lineNo, QStringLiteral("積算資料コードがありません。"));
                const double price = priceOf(lineNo, f[6], 1);
                return CheckedLine{
                    f[2], price,
                    f.size() < 19 ? QStringLiteral("項目が %1 個しかありません（新規追加には 19 個必要です）。").arg(f.size())
                                  : QString()};
            },
            [&](const QString& line) {
                if (s.hinmei == 0) setName(run.items().FieldByName("fCD").AsInteger(), f, line);
            });

        NewItemCodes codes(dbm.DbHin, PriceBook::Sekisan, result.rows);
        run.addPass(
            work, progress,
            [&](const QString& line) {
                f = SplitPriceLine(line);
                return codes.ForSekisan(f[17] + f[18]);
            },
            [&](int code, const QString& line) {
                db::Table& items = run.items();
                setName(code, f, line);
                items.FieldByName("fExpCD2").SetAsString(f[2]);
                items.FieldByName("fTanka").SetAsFloat(*ParsePrice(f[6], 1));
                items.FieldByName("fTani").SetAsString(cp932::byteLength(f[5]) <= kUnitBytes ? f[5] : ToHankaku(f[5]));
                items.FieldByName("fTiiki").SetAsString(f[9]);
            });
        over.close();
        run.commit();
        return result;
    });
}

}  // namespace nm
