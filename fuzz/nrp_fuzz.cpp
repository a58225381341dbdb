// The readers of old 193-byte layouts (".nrp") under libFuzzer: the print
// engine's FileLoad at the usual screen resolution, and beside it the
// designer's reader, which refuses with a message or opens a layout that
// it writes again as ".nrp" in records it parses and reads back (a
// hostile page, such as 255 rows of a 300 mm detail row, may be refused
// then, with its message).
#include "layout_fuzz.h"

#include "designer/files/nrp_layout.h"
#include "designer/surface/design_surface.h"
#include "layoutfile/nrp_fields.h"
#include "layoutobjects/layout_font.h"

using namespace nm;
using namespace nm::designer;

namespace {

bool ReadInDesigner(const LayoutFile& file, LoadedLayout* loaded, QString* error) {
    LoadRequest request;
    request.folder = fuzz::scratchPath(QString());
    return ReadNrpObjects(file, request, TDesignPage{}, PageHead{}, loaded, error);
}

void CheckDesignerReader(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    LayoutFile file;
    QString error;
    if (!ParseLayoutRecords(bytes, nrp::kRecordSize, &file, &error)) {
        fuzz::require(!error.isEmpty(), "a refused layout without a message");
        return;
    }
    LoadedLayout loaded;
    if (!ReadInDesigner(file, &loaded, &error)) {
        fuzz::require(!error.isEmpty(), "a refused layout without a message");
        return;
    }
    DesignSurface surface;
    LoadRequest request;
    AdoptLayoutObjects(surface, loaded, request, loaded.page, loaded.head.repKind);
    SetPageLayout(loaded.page);
    SetBandLayout(loaded.page, 1, loaded.head.repKind);
    LayoutWriteOptions options;
    options.charHeight = [](const LayoutFont& f) { return f.Size * 4 / 3; };
    const LayoutFile written = BuildNrpFile(surface, loaded.page, loaded.head, options);
    LayoutFile again;
    fuzz::require(ParseLayoutRecords(LayoutFileBytes(written), nrp::kRecordSize, &again, &error),
                  "the written layout does not parse", error);
    LoadedLayout reread;
    if (!ReadInDesigner(again, &reread, &error))
        fuzz::require(!error.isEmpty(), "a refused layout without a message");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::checkLayoutInput("layout.nrp", data, size,
                           [](TLayoutForm& form, const QString& path, const LayoutLoadContext& c, QString* error) {
                               return FileLoad(form, path, 96, c, error);
                           });
    CheckDesignerReader(data, size);
    return 0;
}
