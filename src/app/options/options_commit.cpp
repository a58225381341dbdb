// Checks and stores of the options dialog's OK.
#include "app/options/options_commit.h"

#include "platform/app_paths.h"
#include "platform/settings/ini_settings.h"
#include "platform/settings/registry_settings.h"

#include <QDir>
#include <QFileInfo>

namespace nm {

namespace {

const QString kRangeStartMissing = QStringLiteral("\r\n開始ｺｰﾄﾞを入力してください");
const QString kRangeEndMissing = QStringLiteral("\r\n終了ｺｰﾄﾞを入力してください");
const QString kRangeOutside = QStringLiteral("\r\n経費ｺｰﾄﾞは 1001 から 90999 の値が許されます");
const QString kRangeReversed = QStringLiteral("\r\nｺｰﾄﾞ範囲指定の誤り");
// Both bounds are inclusive: 1001 and 90999 pass, while 1000 and 91000 do not.
constexpr int kLowestExpenseCode = 1001;
constexpr int kHighestExpenseCode = 90999;

bool containsFile(const QString& folder, const QString& name) {
    // The folder and the name are joined directly, which relies on the trailing delimiter from
    // masterFolderOf. An exact-case hit is tried first; the listing then catches a different case,
    // such as "m8tis.db", on case-sensitive file systems.
    if (QFileInfo(folder + name).isFile()) return true;
    // Hidden files count as present.
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool outside(int code) { return code < kLowestExpenseCode || code > kHighestExpenseCode; }

}  // namespace

// The text is trimmed before the delimiter is added, so " /m " becomes "/m/".
QString masterFolderOf(const QString& editText) { return IncludeTrailingDelimiter(editText.trimmed()); }

std::optional<OptionsRefusal> checkMasterFolder(const QString& folder) {
    const QString customers = QStringLiteral("M8TIS.DB");
    // The empty and relative checks short-circuit, so the disk is searched only for an absolute
    // folder.
    const bool usable = !folder.isEmpty() && QDir::isAbsolutePath(folder) && containsFile(folder, customers);
    if (usable) return std::nullopt;
    // The message ends with the folder and the file name joined, for example '/m/M8TIS.DB'. The
    // empty field keeps the focus where it is.
    return OptionsRefusal{
        QStringLiteral("提出先ﾏｽﾀが見つかりません。ﾏｽﾀのあるﾌｫﾙﾀﾞを指定してください。'") + folder + customers +
            QStringLiteral("'"),
        QString()};
}

std::optional<OptionsRefusal> checkExpenseRanges(const SettingsRow& row) {
    // The ranges are checked in order, and the first refusal is returned.
    for (int k = 1; k <= kCheckedExpenseRanges; ++k) {
        const QString start = expenseStartColumn(row, k);
        const QString end = expenseEndColumn(row, k);
        const bool noStart = row.isNull(start);
        const bool noEnd = row.isNull(end);
        if (noStart && noEnd) continue;
        if (noStart) return OptionsRefusal{kRangeStartMissing, start};
        if (noEnd) return OptionsRefusal{kRangeEndMissing, end};
        const int from = row.integer(start);
        const int to = row.integer(end);
        // The start is checked before the end, and the limits before the order. Example: 1001 to
        // 900 is refused on the end column as outside. 2000 to 1500 is refused on the start column
        // as reversed.
        if (outside(from)) return OptionsRefusal{kRangeOutside, start};
        if (outside(to)) return OptionsRefusal{kRangeOutside, end};
        if (from > to) return OptionsRefusal{kRangeReversed, start};
    }
    return std::nullopt;
}

void completeSettingsRow(SettingsRow& row) {
    static const std::pair<const char*, const char*> kDefaults[] = {
        {"fZSyori", "1"}, {"fZHasu", "1"}, {"fTaniMd", "2"}, {"fSuHa", "1"},   {"fKinHa", "1"},
        {"fGSyori", "1"}, {"fSuSyo", "3"}, {"fTanSyo", "1"}, {"fKouRen", "2"}, {"fYusen", "1"},
    };
    // Only null columns are filled. A value already stored is kept.
    for (const auto& [field, value] : kDefaults)
        if (row.isNull(QString::fromLatin1(field))) row.set(QString::fromLatin1(field), QString::fromLatin1(value));
    // fWa gets the integer 0, not a text value.
    if (row.isNull(QStringLiteral("fWa"))) row.set(QStringLiteral("fWa"), 0);
}

void storeRowWorkingValues(SettingsRow& row, const RowWorkingValues& values) {
    row.set(QStringLiteral("fAColor"), toTColor(values.autoColor));
    const QColor white(255, 255, 255);
    for (int i = 0; i < kLineKinds; ++i) {
        const LineKindLook& look = values.lineKinds[i];
        const QString text = runColumn(row, QStringLiteral("fMCol1"), i);
        // Comparing rgb() ignores alpha, so any fully white text colour is stored as null.
        if (look.text.rgb() == white.rgb()) row.setNull(text);
        else row.set(text, toTColor(look.text));
        row.set(runColumn(row, QStringLiteral("fMBCol1"), i), toTColor(look.back));
        row.set(runColumn(row, QStringLiteral("fMBold1"), i), look.bold);
    }
    row.set(QStringLiteral("fFName"), values.gridFont);
    row.set(QStringLiteral("fFSize"), values.gridFontSize);
    // The columns are numbered from 1, while the arrays are indexed from 0.
    for (int n = 1; n <= kUserPatterns; ++n) row.set(QStringLiteral("fMeiPat%1").arg(n), values.patterns[n - 1]);
    for (int n = 1; n <= kPriceBands; ++n) row.set(QStringLiteral("fTHasu%1").arg(n), values.tHasu[n - 1]);
}

void writeRegistryOptions(const OptionsStores& s) {
    using namespace RegSettings;
    SetIniFName(s.iniFName);
    SetDEdit(s.dEdit);
    SetSumStr(s.sumStr);
    SetHyodai1Str(s.hyodai[0]);
    SetHyodai2Str(s.hyodai[1]);
    SetHyodai3Str(s.hyodai[2]);
    SetMemo1Str(s.memo[0]);
    SetMemo2Str(s.memo[1]);
    bool ok = false;
    // The text is trimmed before conversion. " 12 " gives 12, while an empty or non-numeric text
    // stores 0.
    const int hyoMax = s.hyoMaxCnt.trimmed().toInt(&ok);
    SetHyoMaxCnt(ok ? hyoMax : 0);
    SetTaniPer(s.taniPer);
    SetKakeKu(s.kakeKu);
    SetHinUBFlg(s.hinUBFlg);
    SetHinFont(s.hinFont);
    SetHinFSize(s.hinFSize);
    SetKenFont(s.kenFont);
    SetKenFSize(s.kenFSize);
    SetZaiFont(s.zai.font);
    SetZaiFSize(s.zai.size);
    SetZaiBColor(s.zai.back);
    SetZaiFColor(s.zai.text);
    SetZaiFSColor(s.zai.select);
    SetCodeFont(s.code.font);
    SetCodeFSize(s.code.size);
    SetCodeBColor(s.code.back);
    SetCodeFColor(s.code.text);
    SetCodeFSColor(s.code.select);
    SetGyoFColor(s.gyoFColor);
    SetGyoBColor(s.gyoBColor);
    SetGyoBold(s.gyoBold);
}

void writeIniOptions(const OptionsStores& s, const QString& masterFolder) {
    // The master folder is stored as passed, with no trimming or delimiter added here.
    IniSettings::SetAliasTbl(masterFolder);
    // An empty edit stays empty after IncludeTrailingDelimiter, as the header states.
    IniSettings::SetDatDir(IncludeTrailingDelimiter(s.datDir.trimmed()));
    IniSettings::SetRepDir(IncludeTrailingDelimiter(s.repDir.trimmed()));
    IniSettings::SetHbkDir(IncludeTrailingDelimiter(s.hbkDir.trimmed()));
    // Slot 1 takes reportFiles[0].
    for (int slot = 1; slot <= kReportSlots; ++slot) IniSettings::SetReportFile(slot, s.reportFiles[slot - 1]);
}

}  // namespace nm
