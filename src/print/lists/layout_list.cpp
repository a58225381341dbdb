// The layout files of the list prints.
#include "print/lists/layout_list.h"

#include "print/dialog/report_slots.h"

#include <QDir>
#include <QFileInfo>

namespace nm {

namespace {

// The five extensions of the 225-byte layouts; IsNewLayout matches them case-sensitively at the
// end of the file name, so a file ending in ".RP8" is neither a new nor an old layout.
const char* const kNewExtensions[] = {".rp8", ".rp6", ".rp5", ".rp4", ".rp2"};

bool IsNewLayout(const QString& fileName) {
    for (const char* ext : kNewExtensions)
        if (fileName.endsWith(QLatin1String(ext), Qt::CaseSensitive)) return true;
    return false;
}

bool IsOldLayout(const QString& fileName) { return fileName.endsWith(QLatin1String(".nrp"), Qt::CaseSensitive); }

}  // namespace

// Walks the folder's files sorted by name and keeps those with a known extension whose header
// reads and whose kind character equals '0' plus repKind (kind 4 keeps headers of kind '4'); every
// other file is skipped, not reported.
std::vector<ListedLayout> ListLayoutFiles(const QString& folder, int repKind) {
    std::vector<ListedLayout> listed;
    if (folder.isEmpty()) return listed;
    const QChar kind = QChar(u'0' + repKind);
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        const QString name = file.fileName();
        const bool old = IsOldLayout(name);
        if (!old && !IsNewLayout(name)) continue;
        LayoutHeaderInfo header;
        if (!ReadLayoutHeader(file.filePath(), old, header) || header.kind != kind) continue;
        // Every new layout gets the resolution option; an old one only from header version 202 on.
        listed.push_back({name, header.paper, !old || header.version >= 202});
    }
    return listed;
}

QString PixelOptionCaption(int dpi) {
    if (dpi == 96) return QStringLiteral("大きいﾌｫﾝﾄ(120dpi)で設計したﾚﾎﾟｰﾄ");
    if (dpi == 120) return QStringLiteral("小さいﾌｫﾝﾄ(96dpi)で設計したﾚﾎﾟｰﾄ");
    return {};
}

// With the option on, 96 becomes 120 and 120 becomes 96; any other resolution, such as 144, is
// returned unchanged.
int LayoutResolution(int dpi, bool optionOn) {
    if (optionOn && dpi == 96) return 120;
    if (optionOn && dpi == 120) return 96;
    return dpi;
}

bool LoadListLayout(TLayoutForm& form, const QString& path, int fPixel, const LayoutLoadContext& context,
                    QString* error) {
    if (IsNewLayout(QFileInfo(path).fileName())) return FileLoadPro(form, path, context, error);
    return FileLoad(form, path, fPixel, context, error);
}

}  // namespace nm
