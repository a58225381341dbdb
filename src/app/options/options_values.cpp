// Loading what the options dialog shows from NM101.ini, the registry and the
// settings row.
#include "app/options/options_values.h"

#include "platform/errors.h"
#include "platform/settings/ini_settings.h"
#include "platform/settings/registry.h"
#include "platform/settings/registry_settings.h"

namespace nm {

namespace {

// Starting columns of the three runs of line-kind looks (text colour, back colour, bold); each run
// has one column per line kind, reached by position through runColumn.
const QString kLineColourRun = QStringLiteral("fMCol1");
const QString kLineBackRun = QStringLiteral("fMBCol1");
const QString kLineBoldRun = QStringLiteral("fMBold1");

}  // namespace

// One caption per line kind in the order of RowWorkingValues::lineKinds, so caption i and
// lineKinds[i] describe the same kind; kind 11 sits ninth, right after 8.
const QStringList& lineKindCaptions() {
    static const QStringList captions = {
        QStringLiteral("1 複合単価"), QStringLiteral("2 計算式"), QStringLiteral("3 自動計算式"),
        QStringLiteral("4 消費税"),   QStringLiteral("5 小計"),   QStringLiteral("6 注釈"),
        QStringLiteral("7 単価文字"), QStringLiteral("8 工事項目名"), QStringLiteral("11 入金"),
    };
    return captions;
}

// Packs red into the low byte, green into the next and blue into the third: QColor(255, 0, 0)
// gives 0x0000FF, which is 255.
int toTColor(const QColor& color) { return color.red() | (color.green() << 8) | (color.blue() << 16); }

std::optional<QColor> fromTColor(const QVariant& stored) {
    if (!stored.isValid() || stored.isNull()) return std::nullopt;
    bool ok = false;
    const qint64 v = stored.toLongLong(&ok);
    // Negative numbers, anything above 0xFFFFFF (such as 0x1000000) and values that do not convert
    // to a number give nullopt.
    if (!ok || v < 0 || v > 0xFFFFFF) return std::nullopt;
    // Reverses toTColor: 0x0000FF gives red 255, green 0, blue 0.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QString runColumn(const SettingsRow& row, const QString& first, int offset) {
    const QStringList names = row.fieldNames();
    int start = -1;
    // The loop does not stop at the first match, so if two columns differ only in case, the last
    // one is the start.
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(first, Qt::CaseInsensitive) == 0) start = i;
    // Throws nm::Error naming `first` both when `first` is absent and when the run would reach
    // past the last column.
    if (start < 0 || start + offset >= names.size())
        throw Error(QStringLiteral("M10drv.DB にフィールド %1 がありません。").arg(first));
    return names[start + offset];
}

QString expenseStartColumn(const SettingsRow& row, int range) {
    // Start and end columns alternate from fBunS1, so range k starts at offset 2(k-1): range 3
    // gives offset 4, the fifth column of the run.
    return runColumn(row, QStringLiteral("fBunS1"), 2 * (range - 1));
}

QString expenseEndColumn(const SettingsRow& row, int range) {
    return runColumn(row, QStringLiteral("fBunS1"), 2 * (range - 1) + 1);
}

OptionsStores loadOptionsStores(const QString& programDir) {
    OptionsStores s;
    s.mstDir = IniSettings::AliasTbl();
    s.datDir = IniSettings::DatDir();
    s.repDir = IniSettings::RepDir();
    s.hbkDir = IniSettings::HbkDir();
    // An unset backup folder shows the program's folder, so the dialog never shows this path
    // empty.
    if (s.hbkDir.isEmpty()) s.hbkDir = programDir;
    // Slot numbers 1 to 10 fill array indexes 0 to 9.
    for (int slot = 1; slot <= kReportSlots; ++slot) s.reportFiles[slot - 1] = IniSettings::ReportFile(slot);

    s.iniFName = RegSettings::IniFName();
    s.dEdit = RegSettings::DEdit();
    // The dialog shows the stored texts; only the first two titles fall back
    // to their defaults when empty.
    const RegistryIniFile reg(gRegKey);
    s.sumStr = RegSettings::SumStr(QString());
    s.hyodai = {reg.ReadString(gRegVer, QStringLiteral("Hyodai1Str"), {}),
                reg.ReadString(gRegVer, QStringLiteral("Hyodai2Str"), {}),
                reg.ReadString(gRegVer, QStringLiteral("Hyodai3Str"), {})};
    if (s.hyodai[0].isEmpty()) s.hyodai[0] = RegSettings::kHyodai1StrDefault;
    if (s.hyodai[1].isEmpty()) s.hyodai[1] = RegSettings::kHyodai2StrDefault;
    s.memo = {RegSettings::Memo1Str(), RegSettings::Memo2Str()};
    s.taniPer = RegSettings::TaniPer();
    s.hyoMaxCnt = reg.ReadString(gRegVer, QStringLiteral("HyoMaxCnt"), {});
    // A missing or empty HyoMaxCnt shows as "0".
    if (s.hyoMaxCnt.isEmpty()) s.hyoMaxCnt = QStringLiteral("0");
    s.hinUBFlg = RegSettings::HinUBFlg();
    // KakeKu stored but empty shows "歩掛１"; missing shows "常に選択".
    const QString kakeKu = reg.ReadString(gRegVer, QStringLiteral("KakeKu"), QStringLiteral("0"));
    bool ok = false;
    // A missing value reads as its default "0" and becomes 0; an empty one becomes 1; "7" or "x"
    // are then reset to 0 by the next line.
    s.kakeKu = kakeKu.isEmpty() ? 1 : kakeKu.toInt(&ok);
    if (!kakeKu.isEmpty() && (!ok || s.kakeKu < 0 || s.kakeKu > 5)) s.kakeKu = 0;

    s.hinFont = RegSettings::HinFont();
    // Font sizes that are not stored become 0, which marks them as not set.
    s.hinFSize = RegSettings::HinFSize().value_or(0);
    s.kenFont = RegSettings::KenFont();
    s.kenFSize = RegSettings::KenFSize().value_or(0);
    s.zai = {RegSettings::ZaiFont(), RegSettings::ZaiFSize().value_or(0), RegSettings::ZaiBColor(),
             RegSettings::ZaiFColor(), RegSettings::ZaiFSColor()};
    s.code = {RegSettings::CodeFont(), RegSettings::CodeFSize().value_or(0), RegSettings::CodeBColor(),
              RegSettings::CodeFColor(), RegSettings::CodeFSColor()};
    s.gyoFColor = RegSettings::GyoFColor();
    s.gyoBColor = RegSettings::GyoBColor();
    s.gyoBold = RegSettings::GyoBold();
    return s;
}

RowWorkingValues loadRowWorkingValues(const SettingsRow& row, const QColor& windowText, const QColor& window,
                                      const QString& ownFont, int ownFontSize) {
    RowWorkingValues w;
    for (int i = 0; i < kLineKinds; ++i) {
        LineKindLook& look = w.lineKinds[i];
        // Offset i picks the i-th kind's column; NULL or a non-plain colour falls back to the
        // dialog's window text colour.
        look.text = fromTColor(row.value(runColumn(row, kLineColourRun, i))).value_or(windowText);
        look.back = fromTColor(row.value(runColumn(row, kLineBackRun, i))).value_or(window);
        const QVariant bold = row.value(runColumn(row, kLineBoldRun, i));
        // NULL and absent values read as not bold.
        look.bold = bold.isValid() && !bold.isNull() && bold.toBool();
    }
    w.autoColor = fromTColor(row.value(QStringLiteral("fAColor"))).value_or(QColor(255, 0, 0));
    w.gridFont = row.isNull(QStringLiteral("fFName")) ? ownFont : row.text(QStringLiteral("fFName"));
    w.gridFontSize = row.isNull(QStringLiteral("fFSize")) ? ownFontSize : row.integer(QStringLiteral("fFSize"));
    for (int n = 1; n <= kUserPatterns; ++n) {
        const QString name = row.text(QStringLiteral("fMeiPat%1").arg(n));
        w.patterns[n - 1] = name.isEmpty() ? QStringLiteral("ユーザーパターン%1").arg(n) : name;
    }
    // The list of band n has n + 2 entries; anything else shows "初期設定".
    for (int n = 1; n <= kPriceBands; ++n) {
        const int index = row.integer(QStringLiteral("fTHasu%1").arg(n), 0);
        // Band n accepts indexes 0 to n+1: band 1 keeps 0 to 2, so a stored 3 becomes 0; band 6
        // keeps up to 7. Text that is no number also reads as 0 through integer's default.
        w.tHasu[n - 1] = index >= 0 && index < n + 2 ? index : 0;
    }
    return w;
}

}  // namespace nm
