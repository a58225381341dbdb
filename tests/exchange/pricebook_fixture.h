// Price-book files built from the layouts of the two price books, and an
// item master to import them into: items with price-book codes, classes,
// the work folder where the logs and "work.dat" go.
#pragma once

#include "app/calc/calc_master_fixture.h"
#include "app/exchange/pricebooks/pricebook_import.h"
#include "platform/cp932.h"
#include "platform/db/table.h"
#include "platform/errors.h"
#include "support/scratch.h"

#include <QDir>
#include <QFile>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace nm::test {

// One 建設物価 record's fields.
struct KbRecord {
    const char* code;
    const char* name = "";
    const char* grade = "";
    const char* unit = "";
    const char* price = "0";
};

// A CSV line of the short (8 fields) or long (12 fields) layout.
inline QString kbCsvLine(const KbRecord& r, bool isLong) {
    QStringList f = isLong ? QStringList(12, QStringLiteral("x")) : QStringList(8, QStringLiteral("x"));
    f[0] = QString::fromUtf8(r.code);
    if (isLong) {
        f[1] = QString::fromUtf8(r.name);
        f[2] = QString::fromUtf8(r.grade);
    }
    f[isLong ? 6 : 4] = QString::fromUtf8(r.unit);
    f[isLong ? 9 : 7] = QString::fromUtf8(r.price);
    return f.join(QLatin1Char(','));
}

// A fixed-length record of the short (32 bytes) or long (92 bytes) layout:
// the code in bytes 1-10, name 11-40 and size or grade 41-70 padded with
// full-width spaces, the unit code in 14-15 or 74-75, the price right-aligned
// in 22-32 or 82-92; blanks elsewhere.
inline QString kbFixedLine(const KbRecord& r, bool isLong) {
    QByteArray b(isLong ? 92 : 32, ' ');
    auto put = [&b](int first, int width, const QByteArray& value) {
        const QByteArray v = value.left(width);
        b.replace(first - 1, v.size(), v);
    };
    auto zenPadded = [](const char* text, int width) {
        QByteArray v = cp932::encode(QString::fromUtf8(text));
        while (v.size() + 2 <= width) v += cp932::encode(QStringLiteral("　"));
        return v;
    };
    put(1, 10, QByteArray(r.code).leftJustified(10, ' '));
    if (isLong) {
        put(11, 30, zenPadded(r.name, 30));
        put(41, 30, zenPadded(r.grade, 30));
    }
    put(isLong ? 74 : 14, 2, QByteArray(r.unit).leftJustified(2, ' '));
    put(isLong ? 82 : 22, 11, QByteArray(r.price).rightJustified(11, ' '));
    return cp932::decode(b);
}

// The first `bytes` bytes of a record.
inline QString firstBytes(const QString& record, int bytes) { return cp932::decode(cp932::encode(record).left(bytes)); }

// A 積算資料 line of 19 fields: code 2, name 3, grade 4, unit 5, price 6,
// region 9, 分類２ 17, 表コード 18.
struct SkRecord {
    const char* code;
    const char* name = "";
    const char* grade = "";
    const char* unit = "";
    const char* price = "0";
    const char* region = "";
    const char* bunrui = "0012";
    const char* hyo = "AB001";
};

inline QString skLine(const SkRecord& r) {
    QStringList f(19, QStringLiteral("x"));
    f[2] = QString::fromUtf8(r.code);
    f[3] = QString::fromUtf8(r.name);
    f[4] = QString::fromUtf8(r.grade);
    f[5] = QString::fromUtf8(r.unit);
    f[6] = QString::fromUtf8(r.price);
    f[9] = QString::fromUtf8(r.region);
    f[17] = QString::fromUtf8(r.bunrui);
    f[18] = QString::fromUtf8(r.hyo);
    return f.join(QLatin1Char(','));
}

class PriceBookFixture : public CalcMasterFixture {
protected:
    void addItem(int code, const Values& values) {
        Values row = {{"fCD", code}};
        row.insert(row.end(), values.begin(), values.end());
        append(dbm->DbHin, "M9HINMEI.DB", row);
    }
    void addClass(int k) { append(dbm->DbHin, "M9HIMST.DB", {{"fCD", k}, {"fMei", QStringLiteral("分類")}}); }
    void addUnit(int code, const char* unit) {
        append(dbm->DbIni, "TaniTbl.db", {{"fCD", code}, {"fTan", QString::fromUtf8(unit)}});
    }

    QString workFolder() { return dbm->GetAliasPath("NMRAINI8"); }

    // The lines as a Shift-JIS file with CR LF.
    QString writeLines(const QStringList& lines, const char* name = "book.csv") {
        QByteArray bytes;
        for (const QString& l : lines) bytes += cp932::encode(l) + "\r\n";
        return writeBytes(bytes, name);
    }
    QString writeBytes(const QByteArray& bytes, const char* name = "book.csv") {
        const QString path = scratch.file(QString::fromUtf8(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }

    QString item(int code, const char* field) {
        db::Table t(dbm->DbHin, "M9HINMEI.DB");
        t.Open();
        return t.FindKey({code}) ? t.FieldByName(field).AsString() : QStringLiteral("<none>");
    }
    // Every item as "code:fMei|fTani|fTanka|fExpCD1|fExpCD2|fTiiki".
    QStringList items() {
        QStringList out;
        db::Table t(dbm->DbHin, "M9HINMEI.DB");
        t.Open();
        for (t.First(); !t.Eof(); t.Next()) {
            QString row = QString::number(t.FieldByName("fCD").AsInteger()) + QLatin1Char(':');
            for (const char* f : {"fMei", "fTani", "fTanka", "fExpCD1", "fExpCD2", "fTiiki"})
                row += t.FieldByName(f).AsString() + QLatin1Char('|');
            out << row;
        }
        return out;
    }
    // The lines of a text file in the work folder (CP932, CR LF).
    QStringList workLines(const QString& name) {
        QFile f(workFolder() + name);
        if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<missing>")};
        QStringList lines = cp932::decode(f.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }
    bool workDatExists() { return QFile::exists(workFolder() + "work.dat"); }

    // The run cancelled at its first step, then at its second, and so on
    // until it completes: a cancel anywhere, in the update pass or the add
    // pass, leaves the item master as it was and no "work.dat"; the steps of
    // the completed run tell how far the pass over the input (of
    // `inputSize` bytes), then over the smaller "work.dat", has come.
    template <class Run>
    void expectProgressAndCancelAnywhere(qint64 inputSize, Run run) {
        const QStringList before = items();
        for (size_t at = 0; at < 100; ++at) {
            SCOPED_TRACE(at);
            std::vector<std::pair<qint64, qint64>> steps;
            try {
                run([&steps, at](qint64 done, qint64 total) {
                    steps.emplace_back(done, total);
                    if (steps.size() == at + 1) throw Abort();
                });
            } catch (const Abort&) {
                EXPECT_EQ(items(), before);
                EXPECT_FALSE(workDatExists());
                continue;
            }
            EXPECT_GE(at, 4u);
            EXPECT_EQ(steps.front().second, inputSize);
            EXPECT_EQ(steps.back().first, steps.back().second);
            EXPECT_LT(steps.back().second, inputSize) << "the add pass runs over work.dat";
            for (size_t i = 1; i < steps.size(); ++i)
                if (steps[i].second == steps[i - 1].second) {
                    EXPECT_GT(steps[i].first, steps[i - 1].first);
                }
            EXPECT_NE(items(), before);
            return;
        }
        ADD_FAILURE() << "the run never completed";
    }

    // A range row of the 建設物価 table: codes first..last (six digits), classes f..l.
    static QStringList kbRow(const char* first, const char* last, const char* f, const char* l) {
        return {"1", "", "→", "", first, last, f, l};
    }
    static QStringList skRow(const char* first, const char* last, const char* f, const char* l) {
        return {"1", "", "→", "", first, last, f, l, ""};
    }
};

}  // namespace nm::test
