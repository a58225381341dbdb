// The readers of versions 7 to 1 under libFuzzer, as the estimate window
// opens a file, beside another open estimate; the checks of estimate_fuzz.h
// with the version's writer. An input goes to the version whose records it
// is a whole number of (the sample generator's files of each version seed
// it; versions 5 and 4 share their size, and the version word of a third
// record decides); an input of none of these sizes goes to one of them by
// its size, which refuses it. The window's grid columns that versions 1 to
// 4 hand back are written again and must read back the same.
#include "estimate_fuzz.h"

#include "estimatefile/legacy/legacy_reader.h"
#include "estimatefile/legacy/legacy_writer.h"

#include <optional>
#include <utility>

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

// What the version's writer leaves out or sets by rule is put as it will
// write it, so that the comparison sees what the file can hold: payment
// lines before version 5, the rate of a line whose code is a fixed line
// kind's, a tax handling the version does not know.
void asTheWriterWrites(const legacy::LegacyFormat& f, fuzz::WorkTables& w, const QString& key) {
    db::Table& lines = w.mei;
    const db::Field& misNo = lines.FieldByName(QStringLiteral("fMisNo"));
    lines.First();
    while (!lines.Eof()) {
        if (misNo.AsString() != key) {
            lines.Next();
            continue;
        }
        if (f.lastLineKind > 0 && lines.FieldByName(QStringLiteral("fGyoKu")).AsInteger() > f.lastLineKind) {
            lines.Delete();
            continue;
        }
        bool whole = false;
        const qint64 code = lines.FieldByName(QStringLiteral("fHinCD")).AsString().trimmed().toLongLong(&whole);
        db::Field& kake = lines.FieldByName(QStringLiteral("fKake"));
        if (f.kakeCodeLimit > 0 && whole && code <= f.kakeCodeLimit && kake.AsFloat() != 0.0) {
            lines.Edit();
            kake.SetAsFloat(0.0);
            lines.Post();
        }
        lines.Next();
    }
    const SlotField& zSyori = f.header1.field(u"fZSyori");
    if (zSyori.capAbove && w.ken.Locate(QStringLiteral("fMisNo"), {key})) {
        db::Field& field = w.ken.FieldByName(QStringLiteral("fZSyori"));
        if (field.AsString().trimmed().toLongLong() > *zSyori.capAbove) {
            w.ken.Edit();
            field.SetAsString(QString::number(zSyori.capValue));
            w.ken.Post();
        }
    }
}

// The window's columns of the last read, and those a file written from
// them must give back.
std::vector<nm8::GridColumnState> columnsRead;
std::optional<std::vector<nm8::GridColumnState>> columnsWritten;

bool sameColumns(const std::vector<nm8::GridColumnState>& a, const std::vector<nm8::GridColumnState>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].fieldName != b[i].fieldName || a[i].width != b[i].width || a[i].readOnly != b[i].readOnly ||
            a[i].titleAlignment != b[i].titleAlignment)
            return false;
    return true;
}

fuzz::EstimateFormat formatOf(const legacy::LegacyFormat& f) {
    return {
        f.extension,
        [&f](fuzz::WorkTables& w, const QString& file, const QString& key, nm8::WindowState* window) {
            columnsRead.clear();
            const auto expected = std::exchange(columnsWritten, std::nullopt);
            const bool accepted = legacy::LoadLegacyFile(f, file, key, {w.ken, w.mei, w.kbn, w.grd, w.mem, w.rep},
                                                         window, &columnsRead) != legacy::kLoadNotThisVersion;
            dropUnwrittenGridKinds(f, w.grd, key);
            if (accepted) asTheWriterWrites(f, w, key);
            if (expected && !sameColumns(*expected, columnsRead))
                fuzz::fail("written and read again, the window's grid columns differ", {});
            return accepted;
        },
        [&f](fuzz::WorkTables& w, const QString& file, const nm8::WindowState& window) {
            legacy::SaveLegacyFile(f, file, w.ken, w.mei, w.kbn, {w.grd, w.mem, w.rep, window, {}, columnsRead});
            if (!f.gridFromWindow) return;
            // The columns the version cannot show are not written.
            std::vector<nm8::GridColumnState> kept;
            for (const nm8::GridColumnState& c : columnsRead)
                if (f.gridKeeps(c.fieldName)) kept.push_back(c);
            columnsWritten = kept;
        },
    };
}

const fuzz::EstimateFormat& formatFor(const uint8_t* data, size_t size) {
    static const fuzz::EstimateFormat nm7 = formatOf(legacy::nm7Format()), nm6 = formatOf(legacy::nm6Format()),
                                      nm5 = formatOf(legacy::nm5Format()), nm4 = formatOf(legacy::nm4Format()),
                                      nm3 = formatOf(legacy::nm3Format());
    if (size % 844 == 0) return nm7;
    if (size % 788 == 0) return nm6;
    if (size % 586 == 0) {
        constexpr size_t kVersionWord = 2 * 586 + 453;
        return size > kVersionWord + 1 && (data[kVersionWord] | data[kVersionWord + 1] << 8) == 400 ? nm4 : nm5;
    }
    if (size % 346 == 0) return nm3;
    static const fuzz::EstimateFormat* const all[] = {&nm7, &nm6, &nm5, &nm4, &nm3};
    return *all[size % 5];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication();
    state = new fuzz::EstimateFuzz;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    state->check(formatFor(data, size), data, size);
    return 0;
}
