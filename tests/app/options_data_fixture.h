// A running data module on a scratch data folder, for the tests of the
// options and of the maintenance commands: program folder (NM101.ini),
// registry file and data folder all live in one scratch folder.
#pragma once

#include "app/data_module.h"
#include "platform/app_paths.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/registry.h"
#include "support/scratch.h"

#include <QDir>
#include <QList>
#include <QVariantList>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace nm::test {

class DataModuleScratch : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(programDir());
        SetProgramDirForTesting(programDir());
        Registry::SetStorePathForTesting(scratch.file("registry.conf"));
        savedDataDir_ = qgetenv("NM_DATA_DIR");
        qputenv("NM_DATA_DIR", dataDir().toUtf8());
        dbm = std::make_unique<TFrmDbm>();
        FrmDbm = dbm.get();
        ASSERT_EQ(dbm->Create(), 0) << recorder.texts().join("|").toStdString();
        // What the first start left behind is no part of the test.
        Registry::DeleteKey(QStringLiteral("Software\\QUARVEL Software\\NMRA\\8.0"));
        recorder.clear();
        savedCurrent_ = QDir::currentPath();
    }
    void TearDown() override {
        QDir::setCurrent(savedCurrent_);
        FrmDbm = nullptr;
        dbm.reset();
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

    using Rows = QList<QVariantList>;

    // The rows of a table file (the given fields of each), in key order.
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
    static void appendRow(const QString& folder, const QString& file,
                          const std::vector<std::pair<QString, QVariant>>& values) {
        db::Database database(folder, db::Durability::Durable);
        db::Table table(database, file);
        table.Open();
        table.Append();
        for (const auto& [field, value] : values) table.FieldByName(field).SetValue(value);
        table.Post();
    }
    // One column of the settings row as the table holds it.
    QVariant drv(const QString& field) {
        dbm->TblDrv.First();
        return dbm->TblDrv.FieldByName(field).Value();
    }
    void setDrv(const QString& field, const QVariant& value) {
        dbm->TblDrv.First();
        dbm->TblDrv.Edit();
        dbm->TblDrv.FieldByName(field).SetValue(value);
        dbm->TblDrv.Post();
    }

    ScratchDir scratch;
    MessageRecorder recorder;
    std::unique_ptr<TFrmDbm> dbm;

private:
    QByteArray savedDataDir_;
    QString savedCurrent_;
};

}  // namespace nm::test
