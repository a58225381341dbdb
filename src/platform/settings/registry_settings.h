// The estimate program's registry values, one function per value, each read
// where it is used (nothing is cached) and answering its default when the
// value is missing or cannot be read.
//
// All values lie in the current user's key gRegKey + "\" + gRegVer
// ("Software\QUARVEL Software\NMRA\8.0"). Strings, integers and Booleans are
// strings through the ini-style view (section gRegVer); colours, bounds and
// the toolbar layout are binary values of a fixed length, and one of another
// length counts as missing. Writers throw nm::Error when the store cannot be
// written.
#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <optional>

namespace nm {

inline const QString gRegKey = QStringLiteral("Software\\QUARVEL Software\\NMRA");
inline const QString gRegVer = QStringLiteral("8.0");

namespace RegSettings {

// Defaults of the texts.
inline const QString kSumStrDefault = QStringLiteral("小      計");
inline const QString kHyodai1StrDefault = QStringLiteral("御見積書");
inline const QString kHyodai2StrDefault = QStringLiteral("御請求書");
inline const QString kMemo1StrDefault = QStringLiteral("メモ1");
inline const QString kMemo2StrDefault = QStringLiteral("メモ2");

// Default colours of the guides (text, background, selection) and of the
// detail grid's line-number column (text, background).
inline const QColor kGuideTextColor = QColor(255, 255, 255);    // white
inline const QColor kGuideBackColor = QColor(0, 128, 128);      // teal
inline const QColor kGuideSelectColor = QColor(255, 255, 0);    // yellow
inline const QColor kGyoTextColor = QColor(255, 255, 255);      // white
inline const QColor kGyoBackColor = QColor(128, 0, 0);          // maroon

// Bounds of a window as stored: left, top, right, bottom (signed 32-bit).
struct WindowRect {
    qint32 Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const WindowRect&) const = default;
};
using BandWidths = std::array<qint16, 5>;  // BarWidth
using BandBytes = std::array<quint8, 5>;   // BarVisible, BarBreak, BarName

// Proposed file name of Save As: 0 estimate number, 1 construction name,
// 2 blank, 3 date, 4 none (default 0).
int IniFName();
void SetIniFName(int value);
// Detail lines entered in table form (default false).
bool DEdit();
void SetDEdit(bool value);
// Amount of a "%" line: 0 quantity x price, 1 divided by 100. Default 1; a
// value that is present but empty reads 0.
int TaniPer();
// The stored value read as TaniPer reads it; `whenMissing` when none is
// stored (the migration tool's default is 0).
int TaniPerOr(int whenMissing);
void SetTaniPer(int value);
// Default labour-rate column: 0 ask, 1-5 (default 0; empty reads 0).
// Stored under the name "Kakeku" too, which is the same value.
int KakeKu();
void SetKakeKu(int value);

// Text of subtotal lines; `whenMissing` is "小      計" where a subtotal line
// is made, empty in the options dialog.
QString SumStr(const QString& whenMissing = kSumStrDefault);
void SetSumStr(const QString& value);
// Document titles of print kinds 1 to 3 ("御見積書", "御請求書", empty).
QString Hyodai1Str();
QString Hyodai2Str();
QString Hyodai3Str();
void SetHyodai1Str(const QString& value);
void SetHyodai2Str(const QString& value);
void SetHyodai3Str(const QString& value);
// Titles of the two memo tabs ("メモ1", "メモ2").
QString Memo1Str();
QString Memo2Str();
void SetMemo1Str(const QString& value);
void SetMemo2Str(const QString& value);
// Estimate file list: most files read at once, 0 = no limit (default 0).
int HyoMaxCnt();
void SetHyoMaxCnt(int value);
// "_" in item names printed as a blank (default true).
bool HinUBFlg();
void SetHinUBFlg(bool value);
// Print option of the estimate print (default false; never written).
bool HinRTFlg();

// Fonts: a name (empty when not set) and a size (nullopt when not set or not
// a number); each reader applies its own fallback.
QString HinFont();
std::optional<int> HinFSize();
void SetHinFont(const QString& name);
void SetHinFSize(int size);
QString KenFont();
std::optional<int> KenFSize();
void SetKenFont(const QString& name);
void SetKenFSize(int size);
QString CodeFont();
std::optional<int> CodeFSize();
void SetCodeFont(const QString& name);
void SetCodeFSize(int size);
QString ZaiFont();
std::optional<int> ZaiFSize();
void SetZaiFont(const QString& name);
void SetZaiFSize(int size);

// Item master window shows pictures; customer master shows groups (default false).
bool HinPic();
void SetHinPic(bool value);
bool GrpFlg();
void SetGrpFlg(bool value);

// Colours (4 bytes each), with the defaults above.
QColor CodeFColor();
QColor CodeBColor();
QColor CodeFSColor();
QColor ZaiFColor();
QColor ZaiBColor();
QColor ZaiFSColor();
QColor GyoFColor();
QColor GyoBColor();
void SetCodeFColor(const QColor& color);
void SetCodeBColor(const QColor& color);
void SetCodeFSColor(const QColor& color);
void SetZaiFColor(const QColor& color);
void SetZaiBColor(const QColor& color);
void SetZaiFSColor(const QColor& color);
void SetGyoFColor(const QColor& color);
void SetGyoBColor(const QColor& color);
// Line-number column in bold (default false).
bool GyoBold();
void SetGyoBold(bool value);

// Bounds of the code guide and the material guide (nullopt: design bounds).
std::optional<WindowRect> Gide1Rect();
std::optional<WindowRect> Gide2Rect();
void SetGide1Rect(const WindowRect& rect);
void SetGide2Rect(const WindowRect& rect);
void DeleteGide1Rect();
void DeleteGide2Rect();
// Column count of the material guide's grid (default 0).
int Gide2Col();
void SetGide2Col(int value);

// Main window: guides shown automatically (false), status bar (true),
// toolbar captions (false), toolbar band layout (nullopt: design layout).
bool AutoG();
void SetAutoG(bool value);
bool StBar();
void SetStBar(bool value);
bool BarCaps();
void SetBarCaps(bool value);
std::optional<BandWidths> BarWidth();
std::optional<BandBytes> BarVisible();
std::optional<BandBytes> BarBreak();
std::optional<BandBytes> BarName();
void SetBarWidth(const BandWidths& widths);
void SetBarVisible(const BandBytes& bytes);
void SetBarBreak(const BandBytes& bytes);
void SetBarName(const BandBytes& bytes);

// Option check boxes of the batch price and quantity changes (default true).
bool TanHenOp1Tan();
bool TanHenOp1Gen();
bool TanHenOp1MSu();
bool TanHenOp1GSu();
void SetTanHenOp1Tan(bool value);
void SetTanHenOp1Gen(bool value);
void SetTanHenOp1MSu(bool value);
void SetTanHenOp1GSu(bool value);

// Folders left by the installer, as stored (nullopt when missing).
std::optional<QString> HinDir();
std::optional<QString> DatDir();
std::optional<QString> HbkDir();
std::optional<QString> RepDir();

// "RepDir" of the older key gRegKey + "\4.0": the layout designer's fallback
// for the layout folder; empty when missing.
QString RepDir40();

// The layout designer's own values, key "Software\QUARVEL Software\NMLayoutPro":
// the folder of the current file (empty) and the snap grid in mm (default 2).
QString LayoutProDataDir();
void SetLayoutProDataDir(const QString& folder);
int LayoutProGrid();
void SetLayoutProGrid(int value);

}  // namespace RegSettings
}  // namespace nm
