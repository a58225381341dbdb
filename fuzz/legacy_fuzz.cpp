// The readers of versions 7, 6 and 5 under libFuzzer, as the estimate
// window opens a file, beside another open estimate; the checks of
// estimate_fuzz.h with the version's writer. An input goes to the version
// whose records it is a whole number of (the sample generator's files of
// each version seed it); an input of none of these sizes goes to one of
// them by its size, which refuses it.
#include "estimate_fuzz.h"

#include "estimatefile/legacy/legacy_reader.h"
#include "estimatefile/legacy/legacy_writer.h"

using namespace nm;

namespace {

fuzz::EstimateFuzz* state = nullptr;

fuzz::EstimateFormat formatOf(const legacy::LegacyFormat& f) {
    return {
        f.extension,
        [&f](fuzz::WorkTables& w, const QString& file, const QString& key, nm8::WindowState* window) {
            return legacy::LoadLegacyFile(f, file, key, {w.ken, w.mei, w.kbn, w.grd, w.mem, w.rep}, window) !=
                   legacy::kLoadNotThisVersion;
        },
        [&f](fuzz::WorkTables& w, const QString& file, const nm8::WindowState& window) {
            legacy::SaveLegacyFile(f, file, w.ken, w.mei, w.kbn, {w.grd, w.mem, w.rep, window, {}});
        },
    };
}

const fuzz::EstimateFormat& formatFor(size_t size) {
    static const std::vector<fuzz::EstimateFormat> formats = {
        formatOf(legacy::nm7Format()), formatOf(legacy::nm6Format()), formatOf(legacy::nm5Format())};
    static const size_t sizes[] = {844, 788, 586};
    for (size_t i = 0; i < formats.size(); ++i)
        if (size % sizes[i] == 0) return formats[i];
    return formats[size % formats.size()];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication();
    state = new fuzz::EstimateFuzz;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    state->check(formatFor(size), data, size);
    return 0;
}
