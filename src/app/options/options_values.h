// What the options dialog shows besides the columns of the settings row: the
// folders and report files of NM101.ini, the preferences of the registry, and
// the working values that OK stores into runs of the settings row (line-kind
// colours, grid font, detail pattern names, unit-price rounding). Loading
// applies every default of the stores; nothing here touches a widget.
#pragma once

#include "app/options/settings_row.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace nm {

inline constexpr int kLineKinds = 9;          // 1 to 8 and 11, in list order
inline constexpr int kReportSlots = 10;
inline constexpr int kUserPatterns = 5;
inline constexpr int kPriceBands = 6;
inline constexpr int kCheckedExpenseRanges = 10;  // ranges 11 to 14 are stored unchecked

// Captions of the line kinds in the colour list.
const QStringList& lineKindCaptions();

// A colour as the settings table keeps it: a 32-bit integer 0x00BBGGRR.
int toTColor(const QColor& color);
// nullopt for NULL or a value that is no plain colour (a system colour of
// the old platform), so that the reader uses its default.
std::optional<QColor> fromTColor(const QVariant& stored);

// Look of a guide window.
struct GuideLook {
    QString font;  // empty: not set
    int size = 0;  // 0: not set
    QColor back;
    QColor text;
    QColor select;
    bool operator==(const GuideLook&) const = default;
};

// The ini file and the registry as the dialog shows them.
struct OptionsStores {
    // NM101.ini, section "Path": folders with a trailing "/" (empty when unset,
    // except hbkDir, which shows the program's folder then).
    QString mstDir, datDir, repDir, hbkDir;
    std::array<QString, kReportSlots> reportFiles;  // section "ReportFiles", "1" to "10"

    // Registry.
    int iniFName = 0;                        // rFName item
    bool dEdit = false;                      // CbDirect
    std::array<QString, 3> hyodai;           // EdHyodai1-3
    std::array<QString, 2> memo;             // EdMemo1-2
    QString hyoMaxCnt = QStringLiteral("0");  // EdHyoMax
    QString sumStr;                          // EdSum
    int kakeKu = 0;                          // cKakeKu item: 0 常に選択, 1-5
    int taniPer = 1;                         // rTaniPer item
    bool hinUBFlg = true;                    // CbHin1
    // Fonts: an empty name or a size of 0 is not set; the dialog shows its
    // own font then.
    QString hinFont;                         // cbFont2
    int hinFSize = 0;                        // cbSize2
    QString kenFont;                         // CbKenFont
    int kenFSize = 0;                        // CbKenSize
    GuideLook zai;                           // material guide
    GuideLook code;                          // code guide
    QColor gyoFColor, gyoBColor;             // line-number column
    bool gyoBold = false;
};

// Reads NM101.ini and the registry with their defaults. `programDir` is
// shown for an unset master backup folder.
OptionsStores loadOptionsStores(const QString& programDir);

// Colours, font and names that OK stores into the settings row.
struct LineKindLook {
    QColor text;
    QColor back;
    bool bold = false;
};
struct RowWorkingValues {
    std::array<LineKindLook, kLineKinds> lineKinds;  // MeiColor, MeiBColor, MeiBold
    QColor autoColor;                                // shAuto
    QString gridFont;                                // Combo1
    int gridFontSize = 9;                            // Combo2
    std::array<QString, kUserPatterns> patterns;     // CbMeiPat entries 1-5
    std::array<int, kPriceBands> tHasu{};            // ComboT1-6 item indexes
};

// The working values as the dialog opens them: colours of the row where
// they are not null (else `windowText`, `window`, not bold; red for the
// automatic master), the grid font of the row or the dialog's own, the
// pattern names of the row where not empty ("ユーザーパターン1" ...), and
// the unit-price rounding indexes (0 for null).
RowWorkingValues loadRowWorkingValues(const SettingsRow& row, const QColor& windowText, const QColor& window,
                                      const QString& ownFont, int ownFontSize);

// The name of the column `offset` places after `first` in the settings row
// (the runs that are reached by position).
QString runColumn(const SettingsRow& row, const QString& first, int offset);
// The start and end column of expense range k (1 to 14): fBunS1, fBunE1, ...
QString expenseStartColumn(const SettingsRow& row, int range);
QString expenseEndColumn(const SettingsRow& row, int range);

}  // namespace nm
