// The estimate program's registry values (see registry_settings.h).
#include "platform/settings/registry_settings.h"

#include "platform/settings/registry.h"

#include <QtEndian>

namespace nm::RegSettings {

namespace {

// The same path that sectionKey(gRegVer) builds on regIni(). Direct Registry calls (binary values,
// presence checks, deletions) use it, so they reach the key the ini-style helpers use.
QString valueKey() { return gRegKey + QLatin1Char('\\') + gRegVer; }

// A new view per call holds only the key string; each read goes to the file anyway.
RegistryIniFile regIni() { return RegistryIniFile(gRegKey); }

// Every named setting in this file goes through section gRegVer, the key that valueKey names.
QString text(const QString& name, const QString& def) {
    return regIni().ReadString(gRegVer, name, def);
}
int integer(const QString& name, int def) { return regIni().ReadInteger(gRegVer, name, def); }
bool flag(const QString& name, bool def) { return regIni().ReadBool(gRegVer, name, def); }

// Each setter rewrites the file once, so saving several settings rewrites it several times.
void setText(const QString& name, const QString& value) {
    regIni().WriteString(gRegVer, name, value);
}
void setInteger(const QString& name, int value) { regIni().WriteInteger(gRegVer, name, value); }
void setFlag(const QString& name, bool value) { regIni().WriteBool(gRegVer, name, value); }

// An integer whose stored empty text means 0 rather than the default.
int integerEmptyZero(const QString& name, int def) {
    // The direct read tells a blank value apart from a missing one. A stored "" or whitespace
    // reads 0. A missing value, a binary value or non-integer text falls through to def. For
    // TaniPer, "" reads 0, a missing value reads 1 and "x" reads 1.
    const std::optional<QString> stored = Registry::ReadString(valueKey(), name);
    if (stored && stored->trimmed().isEmpty()) return 0;
    return integer(name, def);
}

std::optional<int> fontSize(const QString& name) {
    bool ok = false;
    // An empty default makes a missing value, a binary value or text like "10pt" fail toInt and
    // return nullopt; " 12 " gives 12.
    const int size = text(name, {}).trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(size) : std::nullopt;
}

std::optional<QByteArray> binary(const QString& name, qsizetype length) {
    // A stored value of any other length reads as missing.
    return Registry::ReadBinary(valueKey(), name, length);
}
void setBinary(const QString& name, const QByteArray& bytes) {
    Registry::WriteBinary(valueKey(), name, bytes);
}

// A colour is stored as a Windows colour value: 0x00BBGGRR, little-endian.
// A value with a high byte set names a system colour, which the colour
// dialogs never produce; it reads as missing.
QColor color(const QString& name, const QColor& def) {
    const std::optional<QByteArray> bytes = binary(name, 4);
    if (!bytes) return def;
    // Bytes 00,80,80,00 give v = 0x00808000, so red 0, green 128, blue 128. A nonzero fourth byte
    // makes v >> 24 nonzero, and the default is returned.
    const quint32 v = qFromLittleEndian<quint32>(bytes->constData());
    if (v >> 24) return def;
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}
void setColor(const QString& name, const QColor& c) {
    // Alpha is not stored and the high byte stays 0, so the value reads back through color. Pure
    // red gives bytes ff,00,00,00.
    const quint32 v = quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
    QByteArray bytes(4, '\0');
    qToLittleEndian(v, bytes.data());
    setBinary(name, bytes);
}

std::optional<WindowRect> rect(const QString& name) {
    // Sixteen bytes hold four little-endian signed 32-bit integers in the order Left, Top, Right,
    // Bottom, the same order setRect writes.
    const std::optional<QByteArray> bytes = binary(name, 16);
    if (!bytes) return std::nullopt;
    const char* p = bytes->constData();
    return WindowRect{qFromLittleEndian<qint32>(p), qFromLittleEndian<qint32>(p + 4),
                      qFromLittleEndian<qint32>(p + 8), qFromLittleEndian<qint32>(p + 12)};
}
void setRect(const QString& name, const WindowRect& r) {
    QByteArray bytes(16, '\0');
    char* p = bytes.data();
    qToLittleEndian(r.Left, p);
    qToLittleEndian(r.Top, p + 4);
    qToLittleEndian(r.Right, p + 8);
    qToLittleEndian(r.Bottom, p + 12);
    setBinary(name, bytes);
}

std::optional<BandBytes> bandBytes(const QString& name) {
    // The five bytes are copied one per element; any other stored length yields nullopt.
    const std::optional<QByteArray> bytes = binary(name, 5);
    if (!bytes) return std::nullopt;
    BandBytes result{};
    for (size_t i = 0; i < result.size(); ++i) result[i] = static_cast<quint8>(bytes->at(i));
    return result;
}
void setBandBytes(const QString& name, const BandBytes& values) {
    QByteArray bytes;
    // BandBytes is a fixed array of five, so exactly five bytes are written, the length bandBytes
    // asks for.
    for (quint8 b : values) bytes.append(static_cast<char>(b));
    setBinary(name, bytes);
}

// These values lie outside gRegKey, in the subkey kLayoutProSection of this key.
const QString kLayoutProKey = QStringLiteral("Software\\QUARVEL Software");
const QString kLayoutProSection = QStringLiteral("NMLayoutPro");

}  // namespace

int IniFName() { return integer(QStringLiteral("IniFName"), 0); }
void SetIniFName(int value) { setInteger(QStringLiteral("IniFName"), value); }
bool DEdit() { return flag(QStringLiteral("DEdit"), false); }
void SetDEdit(bool value) { setFlag(QStringLiteral("DEdit"), value); }
// Default 1 when missing, but a blank stored string reads 0 through integerEmptyZero.
int TaniPer() { return integerEmptyZero(QStringLiteral("TaniPer"), 1); }
int TaniPerOr(int whenMissing) {
    // The presence test uses ReadString, so a binary TaniPer counts as missing. Any stored string,
    // even a blank or malformed one, goes through TaniPer: blank reads 0, malformed reads 1. The
    // file is read at least twice.
    return Registry::ReadString(valueKey(), QStringLiteral("TaniPer")) ? TaniPer() : whenMissing;
}
void SetTaniPer(int value) { setInteger(QStringLiteral("TaniPer"), value); }
// Names match without case, so a value stored as "Kakeku" is read here too.
int KakeKu() { return integerEmptyZero(QStringLiteral("KakeKu"), 0); }
void SetKakeKu(int value) { setInteger(QStringLiteral("KakeKu"), value); }

// whenMissing applies only when the value is absent or binary; a stored empty string stays empty.
QString SumStr(const QString& whenMissing) { return text(QStringLiteral("SumStr"), whenMissing); }
void SetSumStr(const QString& value) { setText(QStringLiteral("SumStr"), value); }
QString Hyodai1Str() { return text(QStringLiteral("Hyodai1Str"), kHyodai1StrDefault); }
QString Hyodai2Str() { return text(QStringLiteral("Hyodai2Str"), kHyodai2StrDefault); }
QString Hyodai3Str() { return text(QStringLiteral("Hyodai3Str"), {}); }
void SetHyodai1Str(const QString& value) { setText(QStringLiteral("Hyodai1Str"), value); }
void SetHyodai2Str(const QString& value) { setText(QStringLiteral("Hyodai2Str"), value); }
void SetHyodai3Str(const QString& value) { setText(QStringLiteral("Hyodai3Str"), value); }
QString Memo1Str() { return text(QStringLiteral("Memo1Str"), kMemo1StrDefault); }
QString Memo2Str() { return text(QStringLiteral("Memo2Str"), kMemo2StrDefault); }
void SetMemo1Str(const QString& value) { setText(QStringLiteral("Memo1Str"), value); }
void SetMemo2Str(const QString& value) { setText(QStringLiteral("Memo2Str"), value); }
int HyoMaxCnt() { return integer(QStringLiteral("HyoMaxCnt"), 0); }
void SetHyoMaxCnt(int value) { setInteger(QStringLiteral("HyoMaxCnt"), value); }
bool HinUBFlg() { return flag(QStringLiteral("HinUBFlg"), true); }
void SetHinUBFlg(bool value) { setFlag(QStringLiteral("HinUBFlg"), value); }
// Read-only here; no setter writes this value.
bool HinRTFlg() { return flag(QStringLiteral("HinRTFlg"), false); }

QString HinFont() { return text(QStringLiteral("HinFont"), {}); }
// Sizes are written as decimal text through setInteger and read back through fontSize, which
// supplies no default.
std::optional<int> HinFSize() { return fontSize(QStringLiteral("HinFSize")); }
void SetHinFont(const QString& name) { setText(QStringLiteral("HinFont"), name); }
void SetHinFSize(int size) { setInteger(QStringLiteral("HinFSize"), size); }
QString KenFont() { return text(QStringLiteral("KenFont"), {}); }
std::optional<int> KenFSize() { return fontSize(QStringLiteral("KenFSize")); }
void SetKenFont(const QString& name) { setText(QStringLiteral("KenFont"), name); }
void SetKenFSize(int size) { setInteger(QStringLiteral("KenFSize"), size); }
QString CodeFont() { return text(QStringLiteral("CodeFont"), {}); }
std::optional<int> CodeFSize() { return fontSize(QStringLiteral("CodeFSize")); }
void SetCodeFont(const QString& name) { setText(QStringLiteral("CodeFont"), name); }
void SetCodeFSize(int size) { setInteger(QStringLiteral("CodeFSize"), size); }
QString ZaiFont() { return text(QStringLiteral("ZaiFont"), {}); }
std::optional<int> ZaiFSize() { return fontSize(QStringLiteral("ZaiFSize")); }
void SetZaiFont(const QString& name) { setText(QStringLiteral("ZaiFont"), name); }
void SetZaiFSize(int size) { setInteger(QStringLiteral("ZaiFSize"), size); }

bool HinPic() { return flag(QStringLiteral("HinPic"), false); }
void SetHinPic(bool value) { setFlag(QStringLiteral("HinPic"), value); }
bool GrpFlg() { return flag(QStringLiteral("GrpFlg"), false); }
void SetGrpFlg(bool value) { setFlag(QStringLiteral("GrpFlg"), value); }

// Colours are 4-byte binary values, unlike the string-stored integers and flags above.
QColor CodeFColor() { return color(QStringLiteral("CodeFColor"), kGuideTextColor); }
QColor CodeBColor() { return color(QStringLiteral("CodeBColor"), kGuideBackColor); }
QColor CodeFSColor() { return color(QStringLiteral("CodeFSColor"), kGuideSelectColor); }
QColor ZaiFColor() { return color(QStringLiteral("ZaiFColor"), kGuideTextColor); }
QColor ZaiBColor() { return color(QStringLiteral("ZaiBColor"), kGuideBackColor); }
QColor ZaiFSColor() { return color(QStringLiteral("ZaiFSColor"), kGuideSelectColor); }
QColor GyoFColor() { return color(QStringLiteral("GyoFColor"), kGyoTextColor); }
QColor GyoBColor() { return color(QStringLiteral("GyoBColor"), kGyoBackColor); }
void SetCodeFColor(const QColor& c) { setColor(QStringLiteral("CodeFColor"), c); }
void SetCodeBColor(const QColor& c) { setColor(QStringLiteral("CodeBColor"), c); }
void SetCodeFSColor(const QColor& c) { setColor(QStringLiteral("CodeFSColor"), c); }
void SetZaiFColor(const QColor& c) { setColor(QStringLiteral("ZaiFColor"), c); }
void SetZaiBColor(const QColor& c) { setColor(QStringLiteral("ZaiBColor"), c); }
void SetZaiFSColor(const QColor& c) { setColor(QStringLiteral("ZaiFSColor"), c); }
void SetGyoFColor(const QColor& c) { setColor(QStringLiteral("GyoFColor"), c); }
void SetGyoBColor(const QColor& c) { setColor(QStringLiteral("GyoBColor"), c); }
bool GyoBold() { return flag(QStringLiteral("GyoBold"), false); }
void SetGyoBold(bool value) { setFlag(QStringLiteral("GyoBold"), value); }

std::optional<WindowRect> Gide1Rect() { return rect(QStringLiteral("Gide1Rect")); }
std::optional<WindowRect> Gide2Rect() { return rect(QStringLiteral("Gide2Rect")); }
void SetGide1Rect(const WindowRect& r) { setRect(QStringLiteral("Gide1Rect"), r); }
void SetGide2Rect(const WindowRect& r) { setRect(QStringLiteral("Gide2Rect"), r); }
// After deletion the rect reader returns nullopt again. DeleteValue causes no rewrite when the
// value is already absent.
void DeleteGide1Rect() { Registry::DeleteValue(valueKey(), QStringLiteral("Gide1Rect")); }
void DeleteGide2Rect() { Registry::DeleteValue(valueKey(), QStringLiteral("Gide2Rect")); }
int Gide2Col() { return integer(QStringLiteral("Gide2Col"), 0); }
void SetGide2Col(int value) { setInteger(QStringLiteral("Gide2Col"), value); }

bool AutoG() { return flag(QStringLiteral("AutoG"), false); }
void SetAutoG(bool value) { setFlag(QStringLiteral("AutoG"), value); }
bool StBar() { return flag(QStringLiteral("StBar"), true); }
void SetStBar(bool value) { setFlag(QStringLiteral("StBar"), value); }
bool BarCaps() { return flag(QStringLiteral("BarCaps"), false); }
void SetBarCaps(bool value) { setFlag(QStringLiteral("BarCaps"), value); }

std::optional<BandWidths> BarWidth() {
    // Ten bytes hold five little-endian signed 16-bit widths, widths[i] at offset 2*i. Bytes 64,00
    // at offset 0 give widths[0] = 100.
    const std::optional<QByteArray> bytes = binary(QStringLiteral("BarWidth"), 10);
    if (!bytes) return std::nullopt;
    BandWidths widths{};
    for (size_t i = 0; i < widths.size(); ++i)
        widths[i] = qFromLittleEndian<qint16>(bytes->constData() + 2 * i);
    return widths;
}
void SetBarWidth(const BandWidths& widths) {
    QByteArray bytes(10, '\0');
    // Each qint16 takes two bytes at offset 2*i, the layout BarWidth reads.
    for (size_t i = 0; i < widths.size(); ++i) qToLittleEndian(widths[i], bytes.data() + 2 * i);
    setBinary(QStringLiteral("BarWidth"), bytes);
}
std::optional<BandBytes> BarVisible() { return bandBytes(QStringLiteral("BarVisible")); }
std::optional<BandBytes> BarBreak() { return bandBytes(QStringLiteral("BarBreak")); }
std::optional<BandBytes> BarName() { return bandBytes(QStringLiteral("BarName")); }
void SetBarVisible(const BandBytes& b) { setBandBytes(QStringLiteral("BarVisible"), b); }
void SetBarBreak(const BandBytes& b) { setBandBytes(QStringLiteral("BarBreak"), b); }
void SetBarName(const BandBytes& b) { setBandBytes(QStringLiteral("BarName"), b); }

bool TanHenOp1Tan() { return flag(QStringLiteral("TanHenOp1Tan"), true); }
bool TanHenOp1Gen() { return flag(QStringLiteral("TanHenOp1Gen"), true); }
bool TanHenOp1MSu() { return flag(QStringLiteral("TanHenOp1MSu"), true); }
bool TanHenOp1GSu() { return flag(QStringLiteral("TanHenOp1GSu"), true); }
void SetTanHenOp1Tan(bool value) { setFlag(QStringLiteral("TanHenOp1Tan"), value); }
void SetTanHenOp1Gen(bool value) { setFlag(QStringLiteral("TanHenOp1Gen"), value); }
void SetTanHenOp1MSu(bool value) { setFlag(QStringLiteral("TanHenOp1MSu"), value); }
void SetTanHenOp1GSu(bool value) { setFlag(QStringLiteral("TanHenOp1GSu"), value); }

// Returned as stored: nullopt tells a missing folder apart from an empty string, which the
// ini-style ReadString would replace with a default.
std::optional<QString> HinDir() { return Registry::ReadString(valueKey(), QStringLiteral("HinDir")); }
std::optional<QString> DatDir() { return Registry::ReadString(valueKey(), QStringLiteral("DatDir")); }
std::optional<QString> HbkDir() { return Registry::ReadString(valueKey(), QStringLiteral("HbkDir")); }
std::optional<QString> RepDir() { return Registry::ReadString(valueKey(), QStringLiteral("RepDir")); }

// Reads section "4.0" of gRegKey, the key beside the gRegVer key, and gives empty when the value
// is missing.
QString RepDir40() { return regIni().ReadString(QStringLiteral("4.0"), QStringLiteral("RepDir"), {}); }

QString LayoutProDataDir() {
    // Gives an empty string when the value is missing or binary.
    return RegistryIniFile(kLayoutProKey).ReadString(kLayoutProSection, QStringLiteral("DataDir"), {});
}
void SetLayoutProDataDir(const QString& folder) {
    RegistryIniFile(kLayoutProKey).WriteString(kLayoutProSection, QStringLiteral("DataDir"), folder);
}
int LayoutProGrid() {
    // Missing or malformed text gives the default 2.
    return RegistryIniFile(kLayoutProKey).ReadInteger(kLayoutProSection, QStringLiteral("Grid"), 2);
}
void SetLayoutProGrid(int value) {
    RegistryIniFile(kLayoutProKey).WriteInteger(kLayoutProSection, QStringLiteral("Grid"), value);
}

}  // namespace nm::RegSettings
