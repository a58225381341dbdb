// The ground that the calculation and summary fixtures share: a data module
// whose databases live in scratch folders, the calculation settings of the
// estimate, and writers and readers of single rows and a dump of the
// estimate's header, item and line tables. Each fixture makes the tables it
// needs in its own SetUp.
#pragma once

#include "app/calc/estimate_context.h"
#include "app/data_module.h"
#include "platform/db/table.h"
#include "support/scratch.h"

#include <QDir>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace nm::test {

using Values = std::vector<std::pair<QString, QVariant>>;

// A table dump: one text per row, keyed by table and primary key.
using Dump = std::map<QString, QString>;

class EstimateTablesFixture : public ::testing::Test {
protected:
    void SetUp() override { dbm = std::make_unique<TFrmDbm>(); }
    void TearDown() override { dbm.reset(); }

    // Points the database alias at a new folder of that name in the scratch
    // folder.
    void useFolder(const char* alias, const char* folder) {
        QDir().mkpath(scratch.file(folder));
        dbm->SetDatabaseFolder(alias, scratch.file(folder));
    }

    // Sets the values in the row being appended or edited and posts it.
    static void post(db::Table& t, const Values& values) {
        for (const auto& [name, value] : values) t.FieldByName(name).SetValue(value);
        t.Post();
    }

    static void append(db::Database& database, const QString& file, const Values& values) {
        db::Table t(database, file);
        t.Open();
        t.Append();
        post(t, values);
    }

    // Writes the values into the work-table row of the key.
    void setRow(const QString& file, const QVariantList& key, const Values& values) {
        db::Table t(dbm->DbIni, file);
        t.Open();
        ASSERT_TRUE(t.FindKey(key)) << file.toStdString();
        t.Edit();
        post(t, values);
    }

    // One field of the work-table row of the key.
    QVariant rowValue(const QString& file, const QVariantList& key, const QString& field) {
        db::Table t(dbm->DbIni, file);
        t.Open();
        if (!t.FindKey(key)) {
            ADD_FAILURE() << "no row in " << file.toStdString();
            return {};
        }
        return t.FieldByName(field).Value();
    }

    // Every row of the header, item and line tables as text.
    Dump dump() {
        Dump d;
        for (const char* file : {"M10KENMEI.DB", "M10KBN.DB", "M9MEISAI.DB"}) {
            db::Table t(dbm->DbIni, file);
            t.Open();
            const QStringList key = t.Definition().primaryKey;
            for (; !t.Eof(); t.Next()) {
                QStringList k{QString::fromLatin1(file)};
                for (const QString& f : key) k << t.FieldByName(f).AsString();
                QStringList row;
                for (db::Field* f : t.Fields())
                    row << f->FieldName() + "=" + (f->IsNull() ? "<null>" : f->AsString());
                d[k.join('/')] = row.join(' ');
            }
        }
        return d;
    }

    ScratchDir scratch;
    MessageRecorder recorder;
    std::unique_ptr<TFrmDbm> dbm;
    EstimateContext ctx;
};

}  // namespace nm::test
