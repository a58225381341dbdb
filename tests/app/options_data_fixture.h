// A running data module on a scratch data folder, for the tests of the
// options and of the maintenance commands: started before each test, with
// the registry values of that first start removed; readers and writers of
// the settings row.
#pragma once

#include "app/startup_checks.h"
#include "app/data_folder_fixture.h"

#include <QDir>
#include <QVariant>

namespace nm::test {

class DataModuleScratch : public ScratchDataFolder {
protected:
    void SetUp() override {
        ScratchDataFolder::SetUp();
        ASSERT_EQ(start(), kStartGoOn) << recorder.texts().join("|").toStdString();
        // What the first start left behind is no part of the test.
        Registry::DeleteKey(QStringLiteral("Software\\QUARVEL Software\\NMRA\\8.0"));
        recorder.clear();
        savedCurrent_ = QDir::currentPath();
    }
    void TearDown() override {
        QDir::setCurrent(savedCurrent_);
        ScratchDataFolder::TearDown();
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

private:
    QString savedCurrent_;
};

}  // namespace nm::test
