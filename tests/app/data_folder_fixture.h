// A scratch data folder for a data module that the test starts and stops:
// program folder (NM101.ini), registry file and data folder all live in one
// scratch folder, and the folders, the module and the backup folder are put
// back after each test. Readers and writers of table files by folder.
#pragma once

#include "app/data_module.h"
#include "platform/app_paths.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/settings/registry.h"
#include "support/scratch.h"

#include <QDir>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace nm::test {

class ScratchDataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(programDir());
        SetProgramDirForTesting(programDir());
        Registry::SetStorePathForTesting(scratch.file("registry.conf"));
        savedDataDir_ = qgetenv("NM_DATA_DIR");
        qputenv("NM_DATA_DIR", dataDir().toUtf8());
    }
    void TearDown() override {
        stop();
        gBackUpDir.clear();
        qputenv("NM_DATA_DIR", savedDataDir_);
        Registry::SetStorePathForTesting({});
        SetProgramDirForTesting({});
    }

    QString programDir() const { return scratch.path() + "/prog/"; }
    QString dataDir() const { return scratch.path() + "/data/"; }
    QString settingsDir() const { return dataDir() + "Settings/"; }
    QString mastersDir() const { return dataDir() + "Masters/"; }
    QString itemDir() const { return dataDir() + "ItemMaster/"; }

    // Starts a new data module (stopping a running one first) and gives the
    // result of its creation; the messages recorded are those of this start.
    int start() {
        stop();
        recorder.clear();
        dbm = std::make_unique<TFrmDbm>();
        FrmDbm = dbm.get();
        return dbm->Create();
    }
    void stop() {
        FrmDbm = nullptr;
        dbm.reset();
    }

    using Rows = QList<QVariantList>;

    // The rows of a table file, the given fields of each, in key order.
    static Rows rows(const QString& folder, const QString& file, const QStringList& fields) {
        db::Database database(folder, db::Durability::Durable);
        db::Table table(database, file);
        table.Open();
        Rows out;
        for (table.First(); !table.Eof(); table.Next()) {
            QVariantList row;
            for (const QString& field : fields) row << table.FieldByName(field).Value();
            out << row;
        }
        return out;
    }
    static int rowCount(const QString& folder, const QString& file) {
        db::Database database(folder, db::Durability::Durable);
        db::Table table(database, file);
        table.Open();
        return table.RecordCount();
    }
    // Sets one field of the first row of a table file.
    static void setFirst(const QString& folder, const QString& file, const QString& field,
                         const QVariant& value) {
        db::Database database(folder, db::Durability::Durable);
        db::Table table(database, file);
        table.Open();
        table.Edit();
        table.FieldByName(field).SetValue(value);
        table.Post();
    }
    static void appendRow(const QString& folder, const QString& file,
                          const std::vector<std::pair<QString, QVariant>>& values) {
        db::Database database(folder, db::Durability::Durable);
        db::Table table(database, file);
        table.Open();
        table.Append();
        for (const auto& [field, value] : values) table.FieldByName(field).SetValue(value);
        table.Post();
    }

    ScratchDir scratch;
    MessageRecorder recorder;
    std::unique_ptr<TFrmDbm> dbm;

private:
    QByteArray savedDataDir_;
};

}  // namespace nm::test
