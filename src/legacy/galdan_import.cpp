// The import of a ガルダン estimate file; see galdan_import.h.
#include "legacy/galdan_import.h"

#include "app/data_module.h"
#include "editortools/common/wait_cursor.h"
#include "estimatefile/foreign/galdan_reader.h"
#include "estimatefile/nm8/nm8_writer.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace nm {

namespace {

using Reader = int (*)(const QString&, const QString&, bool, const foreign::ImportTargets&);

// The reader of a file's extension, in any case; null for another one.
Reader readerOf(const QString& file) {
    const QString extension = QFileInfo(file).suffix().toLower();
    if (extension == QLatin1String("gd3")) return foreign::ReadGaldanV3;
    if (extension == QLatin1String("gd2")) return foreign::ReadGaldanV2;
    if (extension == QLatin1String("gd1")) return foreign::ReadGaldanV1;
    return nullptr;
}

// Reads the file into the import tables; memo pages of .gd3 files go to the
// import's own memo table, those of the older versions straight to M9memo.
int readFile(TFrmDbm& dbm, Reader read, const QString& file, nm8::WindowState& window, FileRefusal& refused) {
    const auto table = [&dbm](const db::Table& component) { return db::Table(dbm.DbIni, component.TableName()); };
    db::Table header = table(dbm.TblKKen), lines = table(dbm.TblKMei), items = table(dbm.TblKKbn),
              repNames = table(dbm.TblKRep), grid = table(dbm.TblGrd),
              memo = table(read == foreign::ReadGaldanV3 ? dbm.TblKMem : dbm.TblMem);
    for (db::Table* t : {&header, &lines, &items, &repNames, &grid, &memo}) t->Open();
    return read(file, kGaldanImportKey, false, {header, lines, items, repNames, grid, memo, &window, &refused});
}

// SaveImportedEstimate: the copy tables' estimate written to `target`, with
// the memo tab captions the file carried.
void saveImportedEstimate(TFrmDbm& dbm, int version, const nm8::WindowState& window,
                          const GaldanImportSettings& settings, const QString& target) {
    if (version < 300) SetOlderImportHeader(dbm, kGaldanImportKey, settings.header);
    const auto table = [&dbm](const db::Table& component) { return db::Table(dbm.DbIni, component.TableName()); };
    db::Table header = table(dbm.TblWKen), lines = table(dbm.TblWMei), items = table(dbm.TblWKbn),
              grid = table(dbm.TblGrd), memo = table(dbm.TblMem), repNames = table(dbm.TblRep);
    for (db::Table* t : {&header, &lines, &items, &grid, &memo, &repNames}) t->Open();
    if (!header.FindKey({kGaldanImportKey})) throw Error(QStringLiteral("\r\n見積書がありません"));
    nm8::SaveContext context(grid, memo, repNames);
    context.reportFolder = settings.reportFolder;
    // The tab captions go into the file as a window's would; no save history.
    nm8::WindowState captions;
    captions.memoTab1 = window.memoTab1;
    captions.memoTab2 = window.memoTab2;
    context.window = captions;
    nm8::SaveMisFile8(target, nm8::kModeWindow, header, lines, items, context);
}

}  // namespace

ImportedEstimateFile::ImportedEstimateFile(const QString& workFolder, const QString& chosenFile)
    : folder_(QDir(workFolder).filePath(QStringLiteral("~=gton-XXXXXX"))) {
    if (!folder_.isValid())
        throw Error(QStringLiteral("\r\n作業フォルダにファイルを作成できません。\r\n") + folder_.errorString());
    path_ = QDir(folder_.path()).filePath(QFileInfo(chosenFile).completeBaseName() + QStringLiteral(".nm8"));
}

GaldanImportResult ImportGaldanFile(TFrmDbm& dbm, const QString& file, ExpenseCodes& codes,
                                    const GaldanImportSettings& settings, QStringList& log) {
    WaitCursor wait;
    GaldanImportResult result;
    log.clear();
    EmptyImportTables(dbm);
    ClearWorkEstimate(dbm, kGaldanImportKey);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    nm8::WindowState window;
    const Reader read = readerOf(file);
    FileRefusal refused;
    if (read) result.version = readFile(dbm, read, file, window, refused);
    if (result.version == foreign::kReadNotGaldan) {
        showRefusal(refused);
        return result;
    }
    // A file without an estimate would become an empty one: refused as a
    // version this program cannot use.
    if (result.version == 2 || result.version == 0) {
        messages().beep();
        showMessage(kGaldanOtherVersionMessage, MsgIcon::Warning, MsgButtons::Ok);
        return result;
    }

    ConvertGaldanTables(dbm, codes, log);
    auto estimate = std::make_unique<ImportedEstimateFile>(settings.workFolder, file);
    saveImportedEstimate(dbm, result.version, window, settings, estimate->path());
    result.estimate = std::move(estimate);
    result.ok = log.isEmpty();
    return result;
}

}  // namespace nm
