// The reader of 225-byte layouts (".rp8" to ".rp2") under libFuzzer,
// through FileLoadPro.
#include "layout_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    nm::fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nm::fuzz::checkLayoutInput("layout.rp8", data, size, &nm::FileLoadPro);
    return 0;
}
