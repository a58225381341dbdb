// The nine formats of the conversion dialog.
#include "legacy/conversion_formats.h"

#include "estimatefile/foreign/foreign_losses.h"
#include "estimatefile/foreign/foreign_writer.h"
#include "estimatefile/legacy/legacy_losses.h"
#include "estimatefile/legacy/legacy_writer.h"

namespace nm {

namespace {

// The fields are listed in the order SaveSources takes them: grid, memo, repNames, window,
// reportFolder, gridColumns.
legacy::SaveSources legacySources(const ConversionSource& s) {
    return {s.grid, s.memo, s.repNames, s.window, s.reportFolder, s.gridColumns};
}

// The writer and the losses of the rows of versions 7 to 4.
template <const legacy::LegacyFormat& (*format)()>
void writeLegacy(const QString& path, const ConversionSource& s) {
    legacy::SaveLegacyFile(format(), path, s.header, s.lines, s.items, legacySources(s));
}

template <const legacy::LegacyFormat& (*format)()>
QStringList lostInLegacy(const ConversionSource& s) {
    // The losses also get the save log, which the writer does not take.
    return legacy::LostInLegacyFile(format(), s.header, s.lines, s.items, legacySources(s), s.saveLog);
}

// Version 3: the variant by the name.
void writeNm3(const QString& path, const ConversionSource& s) {
    // Version 3 has its own writer, while its losses come from lostInLegacy with nm3Format.
    legacy::SaveMisFile3(path, s.header, s.lines, s.items, legacySources(s));
}

foreign::ForeignSources foreignSources(const ConversionSource& s) {
    // The two memo tab captions are passed separately from the window state.
    return {s.memo, s.repNames, s.gridColumns, s.reportFolder, s.window.memoTab1, s.window.memoTab2};
}

void writeGaldanV1(const QString& path, const ConversionSource& s) {
    foreign::WriteGaldanV1(path, s.header, s.lines, s.items, foreignSources(s));
}

// Each foreign product has its own writer, and all of them share LostInForeignFile, given that
// product's format description.
QStringList lostInGaldanV1(const ConversionSource& s) {
    return foreign::LostInForeignFile(foreign::galdanV1(), s.header, s.lines, s.items, foreignSources(s),
                                      s.saveLog);
}

void writeGaldanV3(const QString& path, const ConversionSource& s) {
    foreign::WriteGaldanV3(path, s.header, s.lines, s.items, foreignSources(s));
}

QStringList lostInGaldanV3(const ConversionSource& s) {
    return foreign::LostInForeignFile(foreign::galdanV3(), s.header, s.lines, s.items, foreignSources(s),
                                      s.saveLog);
}

void writeGaldanV2(const QString& path, const ConversionSource& s) {
    foreign::WriteGaldanV2(path, s.header, s.lines, s.items, foreignSources(s));
}

QStringList lostInGaldanV2(const ConversionSource& s) {
    return foreign::LostInForeignFile(foreign::galdanV2(), s.header, s.lines, s.items, foreignSources(s),
                                      s.saveLog);
}

void writePk1(const QString& path, const ConversionSource& s) {
    foreign::WritePk1File(path, s.header, s.lines, s.items, foreignSources(s));
}

QStringList lostInPk1(const ConversionSource& s) {
    return foreign::LostInForeignFile(foreign::pk1(), s.header, s.lines, s.items, foreignSources(s),
                                      s.saveLog);
}

}  // namespace

// The table is built once on first call and returned by reference. TFrmCvt1 keeps that reference,
// and the static storage outlives any dialog. Items 1 to 9 follow the button order: Galdan V3
// comes before V2 and V1. Only V7 and V6 allow item numbers of 200 and more, and every row has
// both a writer and a losses function.
const ConversionFormats& conversionFormats() {
    // item, caption, filter, default extension, extension, writer, losses, items below 200
    static const ConversionFormats formats = {{
        {1, "ネモリア V7 (*.nm7)", "ネモリアV7 (*.nm7)|*.nm7", "nm7", ".nm7", writeLegacy<legacy::nm7Format>,
         lostInLegacy<legacy::nm7Format>, false},
        {2, "ネモリア V6 (*.nm6)", "ネモリアV6 (*.nm6)|*.nm6", "nm6", ".nm6", writeLegacy<legacy::nm6Format>,
         lostInLegacy<legacy::nm6Format>, false},
        {3, "ネモリア V5 (*.nm5)", "ネモリアV5 (*.nm5)|*.nm5", "nm5", ".nm5", writeLegacy<legacy::nm5Format>,
         lostInLegacy<legacy::nm5Format>, true},
        {4, "ネモリア V4 (*.nm4)", "ネモリアV4 (*.nm4)|*.nm4", "nm4", ".nm4", writeLegacy<legacy::nm4Format>,
         lostInLegacy<legacy::nm4Format>, true},
        {5, "ネモリア V3 (*.nm3)", "ネモリアV3 (*.nm3)|*.nm3", "nm3", ".nm3", writeNm3, lostInLegacy<legacy::nm3Format>,
         true},
        {6, "ガルダン V3 (*.gd3)", "ガルダンV3 (*.gd3)|*.gd3", "gd3", ".gd3", writeGaldanV3, lostInGaldanV3, true},
        {7, "ガルダン V2 (*.gd2)", "ガルダンV2 (*.gd2)|*.gd2", "gd2", ".gd2", writeGaldanV2, lostInGaldanV2, true},
        {8, "ガルダン (*.gd1)", "ガルダン (*.gd1)|*.gd1", "gd1", ".gd1", writeGaldanV1, lostInGaldanV1, true},
        {9, "ペルカ (*.pk1)", "ペルカ (*.pk1)|*.pk1", "pk1", ".pk1", writePk1, lostInPk1, true},
    }};
    return formats;
}

QString extractFileExt(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash belongs to a folder: "a.b/est" gives an empty extension, while
    // "est.nm7" gives ".nm7" with its dot.
    if (dot < 0 || dot < fileName.lastIndexOf(QLatin1Char('/'))) return {};
    return fileName.mid(dot);
}

QString changeFileExt(const QString& fileName, const QString& extension) {
    const QString ext = extractFileExt(fileName);
    // "dir/est.nm7" with ".nm6" gives "dir/est.nm6". "est" gives "est.nm6", and an empty name
    // gives just ".nm6".
    return fileName.left(fileName.size() - ext.size()) + extension;
}

const ConversionFormat* conversionFormatOf(const ConversionFormats& formats, const QString& fileName) {
    // ".NM7" is the same file type as ".nm7" to every program that reads it.
    const QString ext = extractFileExt(fileName);
    // The first row whose extension matches in any case is returned, so "x.NM7" gives row 1. A
    // name with no extension matches no row and yields nullptr.
    for (const ConversionFormat& f : formats)
        if (ext.compare(QLatin1String(f.extension), Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

QString dialogFilter(const ConversionFormat& format) { return dialogFilter(QString::fromUtf8(format.filter)); }

QString dialogFilter(const QString& filter) {
    const QString text = filter.section(QLatin1Char('|'), 0, 0);
    const QString pattern = filter.section(QLatin1Char('|'), 1);
    const QString shown = QStringLiteral("(%1)").arg(pattern);
    // "ネモリアV7 (*.nm7)|*.nm7" keeps its text, since the text already ends in "(*.nm7)". "Text|*.x"
    // becomes "Text (*.x)".
    return text.endsWith(shown) ? text : text + QLatin1Char(' ') + shown;
}

}  // namespace nm
