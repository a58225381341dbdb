// The report slots and print options of the print dialog.
#include "print/dialog/report_slots.h"

#include "estimatefile/records/report_names.h"
#include "layoutfile/layout_fields.h"
#include "layoutfile/nrp_fields.h"
#include "platform/db/table.h"
#include "platform/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace nm {

namespace {

const char* const kExtensions[] = {".rp8", ".rp6", ".rp5", ".rp4", ".rp2", ".nrp"};

// Numbers get one decimal with a trailing ".0" removed: 210.0 gives "210" and 297.5 gives "297.5".
QString Millimetres(double mm) { return QString::number(mm, 'f', 1).remove(QRegularExpression("\\.0$")); }

}  // namespace

void ReadSlotNames(db::Table& rep, const QString& misNo, ReportSlots& all) {
    // Array index i holds slot i + 1, so the ten rows are numbered 1 to 10.
    for (int i = 0; i < kReportSlotCount; ++i) all[size_t(i)] = {GetRepName(rep, misNo, quint16(i + 1))};
}

void WriteSlotNames(db::Table& rep, const QString& misNo, const ReportSlots& all) {
    for (int i = 0; i < kReportSlotCount; ++i) LoadRepName(rep, misNo, qint16(i + 1), all[size_t(i)].name);
}

void ReadRepHeaders(const QString& folder, ReportSlots& all) {
    // Each slot's file details are cleared first, so a slot that is renamed, emptied or missing
    // keeps no stale details.
    for (ReportSlot& s : all) {
        s.ext.clear();
        s.found = false;
        s.kind = QChar();
        s.paper.clear();
        // A name with a path separator or equal to ".." is skipped and stays not found, so the
        // lookup stays inside the folder.
        if (s.name.isEmpty() || s.name.contains('/') || s.name.contains('\\') || s.name == "..") continue;
        for (const char* ext : kExtensions) {
            if (QFileInfo(QDir(folder).filePath(s.name + ext)).isFile()) {
                s.ext = QString::fromLatin1(ext);
                break;
            }
        }
        if (s.ext.isEmpty()) continue;
        s.found = true;
        LayoutHeaderInfo info;
        // A header that cannot be read leaves the slot found but with no kind and no paper.
        if (!ReadLayoutHeader(QDir(folder).filePath(s.name + s.ext), s.ext == QLatin1String(".nrp"), info)) continue;
        s.kind = info.kind;
        s.paper = info.paper;
    }
}

bool ReadLayoutHeader(const QString& path, bool old, LayoutHeaderInfo& info) {
    QFile file;
    // The byte sizes also decide which field table applies: nrp for old layouts, layout otherwise.
    const int size = old ? 193 : 225;
    if (!OpenRegularFile(file, path)) return false;
    const QByteArray h = file.read(size);
    if (h.size() < size) return false;
    const LayoutRecord r = LayoutRecord::FromBytes(h.constData(), size);
    if (old) {
        info.kind = QChar(uchar(r.Int(nrp::header::ReportKind)));
        info.paper = PaperText(int(r.Int(nrp::header::Paper)), r.Real(nrp::header::PageWidth),
                               r.Real(nrp::header::PageLength));
        info.version = int(r.Int(nrp::header::Version));
    } else {
        info.kind = QChar(uchar(r.Int(layout::header::ReportKind)));
        // The newer header keeps page sizes as integers in tenths of a millimetre, so dividing by
        // 10.0 gives millimetres; for example, 2100 gives 210.
        info.paper = PaperText(int(r.Int(layout::header::Paper)), r.Int(layout::header::PageWidth) / 10.0,
                               r.Int(layout::header::PageLength) / 10.0);
        info.version = 0;
    }
    return true;
}

QString PaperText(int code, double widthMm, double lengthMm) {
    static const char* const kNames[] = {"B5", "A4", "B4", "A3", "B5横", "A4横", "B4横", "A3横",
                                         "10×11ｲﾝﾁ", "15×11ｲﾝﾁ"};
    // Codes 0 to 9 index the name table directly; code 10 builds a custom text such as "ｶｽﾀﾑ
    // 210×297.5"; any other code gives "".
    if (code >= 0 && code <= 9) return QString::fromUtf8(kNames[code]);
    if (code == 10) return QStringLiteral("ｶｽﾀﾑ ") + Millimetres(widthMm) + "×" + Millimetres(lengthMm);
    return {};
}

QString KindText(QChar kind) {
    switch (kind.unicode()) {
    case '1': return QStringLiteral("見積書");
    case '2': return QStringLiteral("材料集計表");
    case '3': return QStringLiteral("原価明細表");
    case '5': return QStringLiteral("発注書");
    case '6': return QStringLiteral("件名一覧表");
    default: return {};
    }
}

int SlotOfField(const QString& field) {
    if (field == QLatin1String("A")) return 10;
    // Only a single character from '1' to '9' counts, so "0", "10" and "" all give 0.
    return field.size() == 1 && field[0] >= '1' && field[0] <= '9' ? field.toInt() : 0;
}

// This is the reverse of SlotOfField for slots 1 to 10.
QString ReportSlotField(int slot) { return slot == 10 ? QStringLiteral("A") : QString::number(slot); }

QString RegisteredName(const QString& fileName) {
    const QString base = QFileInfo(fileName).fileName();
    // A name shorter than four characters gives "" instead of a negative length.
    return base.left(std::max<qsizetype>(0, base.size() - 4));
}

PrintOptions ParsePrintOptions(const QString& text) {
    PrintOptions options{};
    // Missing characters leave their options off; characters past the fourteenth, including the
    // fixed trailing '0', are ignored.
    for (int i = 0; i < kPrintOptionCount && i < text.size(); ++i) options[size_t(i)] = text[i] == '1';
    return options;
}

QString PrintOptionsText(const PrintOptions& options) {
    QString text;
    for (bool on : options) text += on ? '1' : '0';
    // The fourteen option characters are followed by a '0', which makes the stored text fifteen
    // characters long.
    return text + '0';
}

}  // namespace nm
