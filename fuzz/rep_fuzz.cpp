// The walk over the layout files an estimate file carries ("rep" records)
// under libFuzzer: the first input byte chooses the file version (its
// record size, kind and offsets), the rest is the file. For every input the
// walk ends without reading past the input or holding more than it; every
// layout it yields has a plain file name of 1 to 255 bytes, its bytes
// together are no more than the input, and the layouts written again as
// "rep" records are found again the same.
#include "fuzz_support.h"

#include "estimatefile/layout_extraction.h"
#include "platform/cp932.h"

using namespace nm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto variants = layoutVariants();
    const LayoutVariant& variant = variants[data[0] % variants.size()];
    const QByteArray file(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const EmbeddedLayouts layouts = embeddedFiles(variant.chunks, file);
    const auto& files = layouts.files;

    qsizetype total = 0;
    QByteArray again;
    std::vector<EmbeddedFile> kept;
    for (const EmbeddedFile& f : files) {
        fuzz::require(isPlainFileName(f.name), "a name that is no plain file name", f.name);
        const qsizetype length = cp932::encode(f.name).size();
        fuzz::require(length >= 1 && length <= 255, "a name of another length than 1 to 255 bytes", f.name);
        total += f.bytes.size();
        // An empty layout has no records of its own to write.
        if (f.bytes.isEmpty()) continue;
        const auto records = layoutChunks(variant.chunks, f.name, f.bytes);
        fuzz::require(records.has_value(), "a layout that cannot be written again", f.name);
        again += *records;
        kept.push_back(f);
    }
    fuzz::require(total <= file.size(), "layouts larger than the file");

    const EmbeddedLayouts read = embeddedFiles(variant.chunks, again);
    fuzz::require(read.skipped.empty() && read.files.size() == kept.size(), "the layouts written again are not found");
    for (size_t i = 0; i < kept.size(); ++i)
        fuzz::require(read.files[i].name == kept[i].name && read.files[i].bytes == kept[i].bytes,
                      "a layout written again reads back otherwise", kept[i].name);
    return 0;
}
