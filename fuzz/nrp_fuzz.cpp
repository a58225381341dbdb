// The reader of old 193-byte layouts (".nrp") under libFuzzer, through
// FileLoad at the usual screen resolution.
#include "layout_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    nm::fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nm::fuzz::checkLayoutInput("layout.nrp", data, size,
                               [](nm::TLayoutForm& form, const QString& path, const nm::LayoutLoadContext& c,
                                  QString* error) { return nm::FileLoad(form, path, 96, c, error); });
    return 0;
}
