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

// A version that ends its grid columns at a print kind writes no column of a
// greater kind (nor the kind-3 columns it reads, which it writes only as
// copies of kind 1); a file may still hold some, which are read. What the
// version cannot write again is left out of the comparison.
void dropUnwrittenGridKinds(const legacy::LegacyFormat& f, db::Table& grid, const QString& key) {
    if (f.lastGridKind == 0) return;
    const db::Field& misNo = grid.FieldByName(QStringLiteral("fMisNo"));
    const db::Field& kind = grid.FieldByName(QStringLiteral("fPHyo"));
    grid.First();
    while (!grid.Eof()) {
        if (misNo.AsString() == key && kind.AsInteger() > f.lastGridKind) grid.Delete();
        else grid.Next();
    }
}

fuzz::EstimateFormat formatOf(const legacy::LegacyFormat& f) {
    return {
        f.extension,
        [&f](fuzz::WorkTables& w, const QString& file, const QString& key, nm8::WindowState* window) {
            const bool accepted =
                legacy::LoadLegacyFile(f, file, key, {w.ken, w.mei, w.kbn, w.grd, w.mem, w.rep}, window) !=
                legacy::kLoadNotThisVersion;
            dropUnwrittenGridKinds(f, w.grd, key);
            return accepted;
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
