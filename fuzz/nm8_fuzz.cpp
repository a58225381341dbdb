// The .nm8 reader under libFuzzer, through LoadMisFile8 as the estimate
// window opens a file, beside another open estimate; the checks of
// estimate_fuzz.h with SaveMisFile8 as the writer.
#include "estimate_fuzz.h"

using namespace nm;

namespace {

// Made before the first input, so that no input's time includes it.
fuzz::EstimateFuzz* state = nullptr;

const fuzz::EstimateFormat kNm8{
    QStringLiteral(".nm8"),
    [](fuzz::WorkTables& w, const QString& file, const QString& key, nm8::WindowState* window) {
        return nm8::LoadMisFile8(file, key, w.loadTargets(), window) != nm8::kLoadNotNm8;
    },
    [](fuzz::WorkTables& w, const QString& file, const nm8::WindowState& window) {
        nm8::SaveContext context = w.saveContext();
        context.window = window;
        nm8::SaveMisFile8(file, nm8::kModeWindow, w.ken, w.mei, w.kbn, context);
    },
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication();
    state = new fuzz::EstimateFuzz;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    state->check(kNm8, data, size);
    return 0;
}
