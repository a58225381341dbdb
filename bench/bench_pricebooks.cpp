// Benchmark of the price-book imports.
//
// A price book of 100,000 records, half of them linked to items of the
// master (fExpCD1 or fExpCD2) and half new, is imported by each kind:
// 建設物価 as CSV and as fixed-length records, and 積算資料. Each runs on two
// masters: every item code taken (89,999 items, the most the codes 1001 to
// 90999 hold; the new records all go to the log), and 50,000 items, where
// the new records fill the free codes of classes 51 to 90 and the rest go
// to the log.
//
// Targets: each run under 10 s of the thread's CPU time, and the peak
// resident memory growing by less than 64 MB over all runs (the files are
// read line by line, "work.dat" lies on disk). Exits with 1 when a target is
// missed.
#include "app/data_module.h"
#include "app/exchange/pricebooks/pricebook_import.h"
#include "estimate_fixture.h"
#include "platform/cp932.h"

#include <QCoreApplication>
#include <QFile>
#include <sys/resource.h>

#include <cstdio>

using namespace nm;
using namespace nm::bench;

namespace {

constexpr int kRecords = 100000;
constexpr int kLinked = kRecords / 2;

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

QString linkedCode(int i) { return QStringLiteral("0101%1").arg(i, 6, 10, QLatin1Char('0')); }
QString newCode(int i) { return QStringLiteral("0202%1").arg(i, 6, 10, QLatin1Char('0')); }

// The master: `count` items from 1001 on, class by class, the first kLinked
// of them linked to the price book.
void makeMaster(TFrmDbm& dbm, int count) {
    db::Table hin(dbm.DbHin, "M9HINMEI.DB");
    hin.Open();
    hin.EmptyTable();
    db::Table hme(dbm.DbHin, "M9HIMST.DB");
    hme.Open();
    db::Database::Transaction transaction(dbm.DbHin);
    if (hme.IsEmpty())
        for (int k = 1; k <= 90; ++k) {
            hme.Append();
            hme.FieldByName("fCD").SetAsInteger(k);
            hme.Post();
        }
    int code = 1000;
    for (int i = 0; i < count; ++i) {
        if (++code % 1000 == 0) ++code;
        hin.Append();
        hin.FieldByName("fCD").SetAsInteger(code);
        hin.FieldByName("fMei").SetAsString(QStringLiteral("配管用炭素鋼鋼管_%1A").arg(i % 300));
        hin.FieldByName("fHinban").SetAsString(QStringLiteral("SGP-%1").arg(code));
        hin.FieldByName("fTanka").SetAsFloat(100);
        if (i < kLinked) {
            hin.FieldByName("fExpCD1").SetAsString(linkedCode(i));
            hin.FieldByName("fExpCD2").SetAsString(QStringLiteral("S%1").arg(i));
        }
        hin.Post();
    }
    transaction.Commit();
}

enum class Kind { KensetsuCsv, KensetsuFixed, Sekisan };

// The price book: linked and new records in turn.
QByteArray priceBook(Kind kind) {
    QByteArray out;
    out.reserve(kRecords * 100);
    auto fixed = [](const QString& code, int price) {
        QByteArray b(92, ' ');
        const QByteArray c = code.toLatin1();
        b.replace(0, c.size(), c);
        const QByteArray name = cp932::encode(QStringLiteral("鋼管"));
        b.replace(10, name.size(), name);
        b.replace(73, 2, "07");
        const QByteArray p = QByteArray::number(price).rightJustified(11, ' ');
        b.replace(81, 11, p);
        return b;
    };
    if (kind != Kind::Sekisan)
        out += kind == Kind::KensetsuCsv ? QByteArray("h,h,h,h,h,h,h,h,h,h,h,h\r\n") : fixed(QStringLiteral("0"), 0) + "\r\n";
    for (int i = 0; i < kRecords; ++i) {
        const int n = i / 2;
        const bool linked = i % 2 == 0;
        const int price = 100000 + i;
        switch (kind) {
        case Kind::KensetsuCsv:
            out += cp932::encode((linked ? linkedCode(n) : newCode(n)) +
                                 QStringLiteral(",鋼管,50A,x,x,x,07,x,x,%1,x,x\r\n").arg(price));
            break;
        case Kind::KensetsuFixed: out += fixed(linked ? linkedCode(n) : newCode(n), price) + "\r\n"; break;
        case Kind::Sekisan:
            out += cp932::encode(QStringLiteral("x,x,%1,ＡＢＣ鋼管,%2,ｍ,%3,x,x,東京,x,x,x,x,x,x,x,0012,%4\r\n")
                                     .arg(linked ? QStringLiteral("S%1").arg(n) : QStringLiteral("N%1").arg(n))
                                     .arg(n % 100)
                                     .arg(price)
                                     .arg(QStringLiteral("A%1").arg(n % 10000, 4, 10, QLatin1Char('0'))));
            break;
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    DataBench bench;
    TFrmDbm& dbm = bench.dbm;
    const QString work = dbm.GetAliasPath("NMRAINI8");
    bool ok = true;
    double firstPeak = 0;
    const struct {
        Kind kind;
        const char* name;
    } kinds[] = {{Kind::KensetsuCsv, "建設物価 CSV"}, {Kind::KensetsuFixed, "建設物価 固定長"}, {Kind::Sekisan, "積算資料"}};
    for (const auto& k : kinds) {
        const QString path = bench.dir.filePath("book.txt");
        {
            QFile f(path);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(priceBook(k.kind));
        }
        for (int masterSize : {89999, 50000}) {
            makeMaster(dbm, masterSize);
            PriceBookSettings s;
            s.rows = {k.kind == Kind::Sekisan ? QStringList{"1", "", "→", "", "0012A0000", "0012A9999", "1", "90", ""}
                                              : QStringList{"1", "", "→", "", "020200", "020299", "1", "90"}};
            PriceBookResult r;
            const Millis took = millis([&] {
                r = k.kind == Kind::Sekisan ? LoadSekisan(dbm, path, work, s)
                                            : LoadKensetsu(dbm, path,
                                                           k.kind == Kind::KensetsuCsv ? PriceFileKind::Csv : PriceFileKind::Fixed,
                                                           work, s);
            });
            const double peak = peakMegabytes();
            if (firstPeak == 0) firstPeak = peak;
            std::printf("%s, %d items: %.0f ms wall, %.0f ms CPU; read %d, updated %d, added %d, unprocessed %d; "
                        "peak %.0f MB\n",
                        k.name, masterSize, took.wall, took.cpu, r.read, r.updated, r.added, r.unprocessed, peak);
            const int expectedAdded = masterSize == 89999 ? 0 : 90 * 999 - masterSize;
            // Linked item n (code 1001 + n within class 1) took record 2n's price.
            bool pricesRight = true;
            {
                db::Table hin(dbm.DbHin, "M9HINMEI.DB");
                hin.Open();
                for (int n : {0, 1, 500, 998}) {
                    const double price = 100000 + 2 * n;
                    pricesRight = pricesRight && hin.FindKey({1001 + n}) &&
                                  hin.FieldByName("fTanka").AsFloat() == (k.kind == Kind::Sekisan ? price : price / 100);
                }
            }
            if (took.cpu > 10000 || r.read != kRecords || r.updated != kLinked || r.added != expectedAdded ||
                !pricesRight) {
                std::printf("FAILED: %s\n", k.name);
                ok = false;
            }
        }
    }
    if (peakMegabytes() - firstPeak > 64) {
        std::printf("FAILED: memory grew from %.0f MB to %.0f MB\n", firstPeak, peakMegabytes());
        ok = false;
    }
    return ok ? 0 : 1;
}
