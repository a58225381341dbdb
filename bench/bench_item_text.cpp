// Benchmark of the item master text export and import.
//
// 90,000 items with every exported field filled are exported as fixed-length
// records, tab text and CSV; after each export the item table is emptied and
// the file imported back with the codes from the file, and the rows are
// compared with those written first.
//
// Targets: each export and each import under 5 s of the thread's CPU time
// (a machine busy with other work stretches the wall clock, printed too),
// and the same rows after every round. Exits with 1 when a target is missed.
#include "app/data_module.h"
#include "app/exchange/code_page.h"
#include "app/exchange/items/item_text_export.h"
#include "app/exchange/items/item_text_import.h"
#include "estimate_fixture.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

using namespace nm;
using namespace nm::bench;

namespace {

constexpr int kItemCount = 89999;  // every item code, 1001 to 90999

// Every item as one text, in code order.
QStringList dump(TFrmDbm& dbm) {
    QStringList rows;
    db::Table t(dbm.DbHin, "M9HINMEI.DB");
    t.Open();
    std::vector<db::Field*> fields;
    for (const ItemOutField& f : itemOutFields())
        if (f.field != QLatin1String("fHikCD")) fields.push_back(&t.FieldByName(f.field));
    for (t.First(); !t.Eof(); t.Next()) {
        QString row;
        for (db::Field* f : fields) row += f->AsString() + QLatin1Char('|');
        rows << row;
    }
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    DataBench bench;
    TFrmDbm& dbm = bench.dbm;
    {
        db::Table hin(dbm.DbHin, "M9HINMEI.DB");
        hin.Open();
        db::Database::Transaction transaction(dbm.DbHin);
        for (int i = 0; i < kItemCount; ++i) {
            hin.Append();
            const int code = 1001 + i;
            hin.FieldByName("fCD").SetValue(code);
            hin.FieldByName("fMei").SetValue(QStringLiteral("配管用炭素鋼鋼管_%1A,白").arg(i % 300));
            hin.FieldByName("fTani").SetValue(QStringLiteral("ｍ"));
            hin.FieldByName("fTanka").SetValue(1000 + i % 977 + 0.5);
            hin.FieldByName("fGenka").SetValue(800 + i % 500);
            for (const char* k : {"fKake1", "fKake2", "fKake3", "fKake4", "fKake5"})
                hin.FieldByName(k).SetValue(0.125 * (i % 7));
            hin.FieldByName("fHinsyu").SetValue(100 + i % 50);
            hin.FieldByName("fHinban").SetValue(QStringLiteral("SGP-%1").arg(code));
            hin.FieldByName("fURL").SetValue(QStringLiteral("https://example.com/items/%1").arg(code));
            hin.FieldByName("fTiiki").SetValue(QStringLiteral("東京"));
            hin.FieldByName("fExpCD1").SetValue(QStringLiteral("X%1").arg(code));
            hin.FieldByName("fExpCD2").SetValue(QStringLiteral("Y%1").arg(code));
            hin.FieldByName("fHokyu").SetValue(1.05);
            hin.FieldByName("fRi1").SetValue(i % 100);
            hin.FieldByName("fRi2").SetValue(i % 10);
            hin.FieldByName("fTeika").SetValue(2000 + i % 33);
            hin.FieldByName("fHinSu1").SetValue(1 + i % 4);
            hin.Post();
        }
        transaction.Commit();
    }
    const QStringList before = dump(dbm);

    bool ok = true;
    const char* names[] = {"items.dat", "items.txt", "items.csv"};
    for (int kind = 0; kind < 3; ++kind) {
        ItemOutSettings out = defaultItemOutSettings();
        out.kind = kind;
        std::erase_if(out.rows, [](const ItemOutField& f) { return f.field == QLatin1String("fHikCD"); });
        out.recLn = QString::number(byteSum(out.rows) + 2);
        const QString path = bench.dir.filePath(QString::fromLatin1(names[kind]));
        QByteArray bytes;
        const Millis exported = millis([&] {
            bytes = ItemTextExport(dbm.DbHin, out, 0, 99999, 1);
        });
        {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
        }
        {
            db::Table hin(dbm.DbHin, "M9HINMEI.DB");
            hin.Open();
            hin.EmptyTable();
        }

        ItemLoadSettings in = defaultItemLoadSettings();
        in.fileCodes = true;
        in.csvKind = 1;
        in.recLn = out.recLn;
        const auto& map = itemMapRows();
        int position = 1;
        for (size_t i = 0; i < out.rows.size(); ++i) {
            for (size_t r = 0; r < map.size(); ++r)
                if (map[r].field == out.rows[i].field) {
                    in.positions[qsizetype(r)] = QString::number(kind == 0 ? position : int(i) + 1);
                    in.bytes[qsizetype(r)] = QString::number(out.rows[i].bytes);
                }
            position += out.rows[i].bytes;
        }
        const ItemFileKind fileKind = itemFileKindOf(path);
        ItemLoadResult result;
        const Millis imported = millis([&] {
            const ItemLoadCheck check = checkItemLoad(in, fileKind);
            result = ImportItems(dbm, path, fileKind == ItemFileKind::Fixed ? 0 : DetectFileCodePage(path), fileKind,
                                 in, check);
        });
        const bool same = dump(dbm) == before;
        std::printf("%s: export %.0f ms wall, %.0f ms CPU (%lld bytes); import of %d items %.0f ms wall, %.0f ms CPU; "
                    "rows %s\n",
                    names[kind], exported.wall, exported.cpu, static_cast<long long>(bytes.size()), result.posted,
                    imported.wall, imported.cpu, same ? "the same" : "DIFFER");
        if (!same || result.posted != kItemCount || exported.cpu > 5000 || imported.cpu > 5000) {
            std::printf("FAILED: %s\n", names[kind]);
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
