// A scratch settings folder with the estimate work tables, their table
// components as the data module holds them, and helpers that put rows of an
// estimate into them.
#pragma once

#include "app/schema/work_tables.h"
#include "estimatefile/nm8/nm8_reader.h"
#include "estimatefile/nm8/nm8_writer.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "support/scratch.h"

#include <QDateTime>
#include <QVariant>

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <vector>
#include <utility>

namespace nm::test {

using Columns = std::initializer_list<std::pair<const char*, QVariant>>;

class WorkTables {
public:
    WorkTables() : db(dir.path(), db::Durability::Scratch) {
        schema::CreateData0(db);
        for (db::Table* t : all()) t->Open();
    }

    std::vector<db::Table*> all() { return {&ken, &mei, &kbn, &grd, &mem, &rep, &mlog}; }

    // Appends a row with fMisNo = key and the given columns.
    static void add(db::Table& t, const QString& key, Columns columns) {
        t.Append();
        t.FieldByName("fMisNo").SetAsString(key);
        for (const auto& [name, value] : columns) t.FieldByName(name).SetValue(value);
        t.Post();
    }

    // Positions the header table on the estimate's row.
    void onHeader(const QString& key) {
        if (!ken.Locate("fMisNo", {key})) throw std::logic_error("no header row");
    }

    // Number of rows of the estimate in a table.
    int rows(db::Table& t, const QString& key) {
        db::Table c(db, t.TableName());
        c.Open();
        int n = 0;
        for (c.First(); !c.Eof(); c.Next())
            if (c.FieldByName("fMisNo").AsString() == key) ++n;
        return n;
    }
    int rowsOfEstimate(const QString& key) {
        int n = 0;
        for (db::Table* t : all()) n += rows(*t, key);
        return n;
    }

    nm8::SaveContext saveContext(std::optional<QString> reportFolder = QString()) {
        nm8::SaveContext c{grd, mem, rep};
        c.saveLog = &mlog;
        c.reportFolder = std::move(reportFolder);
        return c;
    }
    nm8::LoadTargets loadTargets() { return {ken, mei, kbn, mlog, grd, mem, rep}; }

    // Saves the estimate `key` into the scratch folder.
    QString save(const QString& key, const QString& name, int mode = nm8::kModeWindow,
                 std::optional<QString> reportFolder = QString()) {
        onHeader(key);
        const QString file = dir.file(name);
        nm8::SaveMisFile8(file, mode, ken, mei, kbn, saveContext(std::move(reportFolder)));
        return file;
    }

    ScratchDir dir;
    db::Database db;
    db::Table ken{db, "M10KENMEI.DB"};
    db::Table mei{db, "M9MEISAI.DB"};
    db::Table kbn{db, "M10KBN.DB"};
    db::Table grd{db, "M7Grid.DB"};
    db::Table mem{db, "M9memo.db"};
    db::Table rep{db, "M10RepName.DB"};
    db::Table mlog{db, "M10MisLog.db"};
};

}  // namespace nm::test
