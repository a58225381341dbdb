// The trial copy of the amount setting; see amount_trial.h.
#include "editortools/amounts/amount_trial.h"

#include "app/data_module.h"
#include "estimatefile/nm8/nm8_reader.h"
#include "estimatefile/nm8/nm8_writer.h"
#include "platform/db/database.h"
#include "platform/errors.h"

#include <QDir>
#include <QFile>

namespace nm {

namespace {

// Removes the file when the scope ends.
struct RemoveFileOnExit {
    QString fileName;
    // Runs on every exit from MakeTrialCopy, including an exception from the writer or the loader,
    // so the trial file does not outlive the call; if the file was never created, QFile::remove
    // just returns false.
    ~RemoveFileOnExit() { QFile::remove(fileName); }
};

}  // namespace

QString TrialFileName(const QString& workFolder) {
    // The name is fixed, so every trial in the same work folder writes to and removes the same
    // file.
    return QDir(workFolder).filePath(QStringLiteral("~=temp000.nm8"));
}

void WriteEstimateFile(TFrmDbm& dbm, const QString& key, const QString& fileName) {
    db::Table header(dbm.DbIni, dbm.TblKen.TableName());
    db::Table lines(dbm.DbIni, dbm.TblMei.TableName());
    db::Table items(dbm.DbIni, dbm.TblKbn.TableName());
    db::Table grid(dbm.DbIni, dbm.TblGrd.TableName());
    db::Table memo(dbm.DbIni, dbm.TblMem.TableName());
    db::Table repNames(dbm.DbIni, dbm.TblRep.TableName());
    // Every table is opened before the header lookup, so the save sees the lines, items, grid,
    // memo and report names of the same estimate.
    for (db::Table* t : {&header, &lines, &items, &grid, &memo, &repNames}) t->Open();
    // An unknown key raises before SaveMisFile8 runs, so no file is written for it.
    if (!header.FindKey({key})) throw Error(QStringLiteral("\r\n見積書がありません"));
    nm8::SaveContext context(grid, memo, repNames);
    // The header is passed positioned on `key` by the FindKey above; grid, memo and report names
    // go through the save context, the other three tables directly.
    nm8::SaveMisFile8(fileName, nm8::kModeImport, header, lines, items, context);
}

void MakeTrialCopy(TFrmDbm& dbm, const QString& misNo, const QString& workFolder) {
    // Rows left by an earlier trial are deleted in their own committed transaction before the copy
    // is loaded under the same key.
    RemoveTrialCopy(dbm);
    const QString file = TrialFileName(workFolder);
    // This is declared before the write, so a half-written file is removed too when
    // WriteEstimateFile throws.
    RemoveFileOnExit remove{file};
    WriteEstimateFile(dbm, misNo, file);
    db::Table header(dbm.DbIni, dbm.TblKen.TableName());
    db::Table lines(dbm.DbIni, dbm.TblMei.TableName());
    db::Table items(dbm.DbIni, dbm.TblKbn.TableName());
    db::Table saveLog(dbm.DbIni, dbm.TblMLog.TableName());
    db::Table grid(dbm.DbIni, dbm.TblGrd.TableName());
    db::Table memo(dbm.DbIni, dbm.TblMem.TableName());
    db::Table repNames(dbm.DbIni, dbm.TblRep.TableName());
    for (db::Table* t : {&header, &lines, &items, &saveLog, &grid, &memo, &repNames}) t->Open();
    // Commit is reached only when the load returns; an exception leaves the scope without it.
    db::Database::Transaction transaction(dbm.DbIni);
    // The copy was just written in whole records; a refusal is shown all
    // the same.
    FileRefusal refused;
    // The copy is loaded under kTrialKey, so the rows of misNo are not touched. Only the
    // kLoadNotNm8 result shows the refusal, and every result goes on to commit.
    if (nm8::LoadMisFile8(file, kTrialKey, {header, lines, items, saveLog, grid, memo, repNames}, nullptr, &refused) ==
        nm8::kLoadNotNm8)
        showRefusal(refused);
    transaction.Commit();
}

void RemoveTrialCopy(TFrmDbm& dbm) {
    db::Database::Transaction transaction(dbm.DbIni);
    for (db::Table* source : {&dbm.TblKen, &dbm.TblMei, &dbm.TblKbn, &dbm.TblGrd, &dbm.TblMem, &dbm.TblMLog,
                              &dbm.TblRep}) {
        db::Table t(dbm.DbIni, source->TableName());
        t.Open();
        // The same start and end key limit DeleteRange to the rows of kTrialKey in each of the
        // seven tables.
        t.SetRange({kTrialKey}, {kTrialKey});
        t.DeleteRange();
    }
    transaction.Commit();
}

TrialCopyScope::~TrialCopyScope() {
    try {
        // A destructor must not throw, above all while an exception is already unwinding, so every
        // failure is swallowed here.
        RemoveTrialCopy(dbm_);
    } catch (...) {
        // The rows stay; the next trial removes them first.
    }
}

}  // namespace nm
