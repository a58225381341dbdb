// Layout files of the documents.
#include "print/documents/document_run.h"

#include "layoutobjects/screen_units.h"
#include "print/print_form.h"

#include <QDir>
#include <QFileInfo>

namespace nm {

namespace {

const char* const kLayoutExtensions[] = {".rp8", ".rp6", ".rp5", ".rp4", ".rp2", ".nrp"};

}  // namespace

QString FindLayoutFile(const QString& folder, const QString& name) {
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name == QLatin1String("..") || name == QLatin1String("."))
        return {};
    for (const char* ext : kLayoutExtensions) {
        const QString path = QDir(folder).filePath(name + QLatin1String(ext));
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

bool LoadDocumentLayout(TFrmQr0& form, const QString& path, const LayoutLoadContext& context,
                        QString* error) {
    // The reader of the file's record family: old 193-byte layouts, or the
    // 225-byte family with the 207-byte ".rp1".
    if (LayoutRecordSize(path) == 193) return FileLoad(form, path, kScreenPixelsPerInch, context, error);
    return FileLoadPro(form, path, context, error);
}

}  // namespace nm
