// The designer's layout reader under libFuzzer: the input, read as an
// ".rp8" onto a design surface, is refused with a message or accepted;
// an accepted layout written, read and written again gives the same bytes
// (the first read renumbered its objects).
#include "fuzz_support.h"

#include "designer/files/layout_loader.h"
#include "designer/files/layout_writer.h"
#include "designer/surface/design_surface.h"
#include "layoutfile/layout_file.h"
#include "layoutobjects/layout_font.h"

using namespace nm;
using namespace nm::designer;

namespace {

// The layout of `file` opened on a fresh surface and written as ".rp8";
// false when the reader refused it.
bool OpenAndWrite(const LayoutFile& file, QByteArray* written, QString* error) {
    DesignSurface surface;
    TDesignPage page;
    PageHead head;
    LoadRequest request;
    request.folder = fuzz::scratchPath(QString());
    LoadedLayout loaded;
    if (!ReadLayoutObjects(file, request, surface, page, head, &loaded, error)) return false;
    if (loaded.takeOff) {
        *written = QByteArray();
        return true;
    }
    AdoptLayoutObjects(surface, loaded, request, loaded.page, loaded.head.repKind);
    SetPageLayout(loaded.page);
    LayoutWriteOptions options;
    options.charHeight = [](const LayoutFont& f) { return f.Size * 4 / 3; };
    *written = LayoutFileBytes(BuildLayoutFile(surface, loaded.page, loaded.head, options));
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    LayoutFile file;
    QString error;
    if (!ParseLayoutRecords(bytes, 225, &file, &error)) {
        fuzz::require(!error.isEmpty(), "a refused layout without a message");
        return 0;
    }
    QByteArray first;
    if (!OpenAndWrite(file, &first, &error)) {
        fuzz::require(!error.isEmpty(), "a refused layout without a message");
        return 0;
    }
    if (first.isEmpty()) return 0;  // a take-off layout, refused by the designer
    LayoutFile again;
    fuzz::require(ParseLayoutRecords(first, 225, &again, &error), "the written layout does not parse", error);
    QByteArray second;
    fuzz::require(OpenAndWrite(again, &second, &error), "the written layout is refused", error);
    fuzz::require(second == first, "a layout written, read and written again changes");
    return 0;
}
