// Choosing the reader of an old file and its rules for the tool.
#include "migrate/tool_readers.h"

#include "estimatefile/legacy/dos_reader.h"
#include "estimatefile/legacy/legacy_reader.h"
#include "platform/errors.h"

#include <QFileInfo>

namespace nm::migrate {

namespace {

// Decimals of the DOS items' rate totals in the tool.
constexpr int kToolRateDecimals = 3;

legacy::LoadTargets targets(ConvTables& t) {
    return {t.TblKen, t.TblMei, t.TblKbn, t.TblGrd, t.TblMem, t.TblRep};
}

}  // namespace

ReadOutcome ReadOldFile(const QString& fileName, ConvTables& tables, ToolState& state) {
    state.MeiPatNo = 1;
    state.fMem1Str.clear();
    state.fMem2Str.clear();
    ReadOutcome outcome;
    legacy::ReadingRules rules;
    rules.refusal = &outcome.refusal;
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
            legacy::LoadLegacyFile(format, fileName, kMyMisName, targets(tables), &window, nullptr, rules);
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
                                              modes, rules);
        outcome.version = read ? kDosVersion : kRefused;
        return outcome;
    }
    // HOOK (versions 1 to 4): the readers of .nm4 and of .nm3, .nma and .nem
    // (LoadMisFile4, LoadMisFile3) join the estimate file code on another
    // branch; until then the tool names the file as one it cannot read.
    throw Error(QStringLiteral("このバージョンの見積書はまだ変換できません。\r\n") + fileName);
}

}  // namespace nm::migrate
