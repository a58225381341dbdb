// Choosing the reader of an old file and its rules for the tool.
#include "migrate/tool_readers.h"

#include "estimatefile/legacy/dos_reader.h"
#include "estimatefile/legacy/legacy_reader.h"
#include "platform/db/database.h"

#include <QFileInfo>

namespace nm::migrate {

namespace {

// Decimals of the DOS items' rate totals in the tool.
constexpr int kToolRateDecimals = 3;

legacy::LoadTargets targets(ConvTables& t) {
    return {t.TblKen, t.TblMei, t.TblKbn, t.TblGrd, t.TblMem, t.TblRep};
}

// The window's grid columns of a file of versions 1 to 4 as print kind 1 of
// the estimate, numbered from 1 in file order, widths as stored.
void appendGridColumns(ConvTables& t, const std::vector<nm8::GridColumnState>& columns) {
    if (columns.empty()) return;
    const QString key = t.TblKen.FieldByName(QStringLiteral("fMisNo")).AsString();
    db::Database::Transaction transaction(t.DB1);
    int no = 0;
    for (const nm8::GridColumnState& c : columns) {
        t.TblGrd.Append();
        t.TblGrd.FieldByName(QStringLiteral("fMisNo")).SetAsString(key);
        t.TblGrd.FieldByName(QStringLiteral("fPHyo")).SetAsInteger(1);
        t.TblGrd.FieldByName(QStringLiteral("fNo")).SetAsInteger(++no);
        t.TblGrd.FieldByName(QStringLiteral("fFldName")).SetAsString(c.fieldName);
        t.TblGrd.FieldByName(QStringLiteral("fWidth")).SetAsInteger(c.width);
        t.TblGrd.FieldByName(QStringLiteral("fRead")).SetAsBoolean(c.readOnly);
        t.TblGrd.FieldByName(QStringLiteral("fTAlign")).SetAsInteger(c.titleAlignment);
        t.TblGrd.Post();
    }
    transaction.Commit();
}

}  // namespace

ReadOutcome ReadOldFile(const QString& fileName, ConvTables& tables, ToolState& state,
                        const std::function<void(legacy::LineBeingRead&)>& completeLine) {
    state.MeiPatNo = 1;
    state.fMem1Str.clear();
    state.fMem2Str.clear();
    ReadOutcome outcome;
    legacy::ReadingRules rules;
    rules.completeLine = completeLine;
    // A refusal is logged with the file's name; the run goes on.
    FileRefusal refused;
    const auto logRefusal = [&] {
        if (!refused.message.isEmpty())
            outcome.refusal = refused.message + QStringLiteral(" (") + fileName + QStringLiteral(")");
    };
    const QString ext = QLatin1Char('.') + QFileInfo(fileName).suffix().toLower();

    if (ext == QLatin1String(".nm7") || ext == QLatin1String(".nm6") || ext == QLatin1String(".nm5")) {
        const legacy::LegacyFormat& format = ext == QLatin1String(".nm7")   ? legacy::nm7Format()
                                             : ext == QLatin1String(".nm6") ? legacy::nm6Format()
                                                                            : legacy::nm5Format();
        // Version 7 is read as a stream, as the estimate program reads it.
        rules.wholeRecordsOnly = rules.memoOneRow = ext != QLatin1String(".nm7");
        nm8::WindowState window;
        window.detailPattern = state.MeiPatNo;
        outcome.version =
            legacy::LoadLegacyFile(format, fileName, kMyMisName, targets(tables), &window, nullptr, rules, &refused);
        logRefusal();
        state.MeiPatNo = window.detailPattern;
        state.fMem1Str = window.memoTab1;
        state.fMem2Str = window.memoTab2;
        return outcome;
    }
    if (ext == QLatin1String(".nv4")) {
        rules.wholeRecordsOnly = rules.headerColoursZero = true;
        dos::TotalsModes modes;
        modes.kinHa = state.gKinHa;
        modes.gSyori = state.gGenKei;
        modes.rateDecimals = kToolRateDecimals;
        modes.costRateBySide = true;
        const bool read = dos::LoadMisFileNv4(fileName, kMyMisName, {tables.TblKen, tables.TblMei, tables.TblKbn},
                                              modes, rules, &refused);
        logRefusal();
        outcome.version = read ? kDosVersion : kRefused;
        return outcome;
    }
    // Versions 4 and 1 to 3 (".nm4"; ".nm3", ".nma", ".nem" and any other
    // name): the grid columns the file names for the window go to M7Grid.
    const legacy::LegacyFormat& format = ext == QLatin1String(".nm4") ? legacy::nm4Format() : legacy::nm3Format();
    rules.wholeRecordsOnly = rules.memoOneRow = true;
    std::vector<nm8::GridColumnState> columns;
    outcome.version =
        legacy::LoadLegacyFile(format, fileName, kMyMisName, targets(tables), nullptr, &columns, rules, &refused);
    logRefusal();
    appendGridColumns(tables, columns);
    return outcome;
}

}  // namespace nm::migrate
