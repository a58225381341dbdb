// The migration tool's readers under libFuzzer. The first byte of an input
// chooses the kind of old file (and so its record size): 0 .nm7 (844), 1
// .nm6 (788), 2 .nm5 (586), 3 .nv4 (256), 4 .nm4 (586), 5 .nm3 (346), by
// its value modulo 6; the rest is the file. For every input, on the tool's own tables:
// - the conversion (reader, repairs, extraction) raises nothing but the
//   program's errors and never shows a box; a refused file leaves no row;
// - the embedded layouts of a file go into a scratch folder, never outside
//   it;
// - a file converted is written by the tool's .nm8 writer, and the written
//   file is accepted by the estimate program's .nm8 reader.
#include "fuzz_support.h"

#include "estimate_rows.h"

#include "app/schema/catalogue.h"
#include "estimatefile/nm8/nm8_reader.h"
#include "estimatefile/work_tables_fixture.h"
#include "migrate/conversion.h"
#include "migrate/converted_file.h"
#include "migrate/scratch_layouts.h"

#include <QDir>
#include <QDirIterator>

#include <iterator>

using namespace nm;

namespace {

struct State {
    State() : tables(fuzz::scratchPath("work")), converter(tables, tool, fuzz::scratchPath("work") + "/") {
        QDir().mkpath(fuzz::scratchPath("work"));
        schema::CreateMissingTables(tables.DB1, schema::DatabaseKind::WorkAndSettings);
        tables.openWorkTables();
    }
    int rowsOfEstimate() {
        int n = 0;
        for (db::Table* t : {&tables.TblKen, &tables.TblKbn, &tables.TblMei, &tables.TblGrd, &tables.TblMem,
                             &tables.TblRep})
            for (t->First(); !t->Eof(); t->Next()) n += t->FieldByName("fMisNo").AsString() == migrate::kMyMisName;
        return n;
    }
    void emptyEstimate() {
        fuzz::removeRead({&tables.TblKen, &tables.TblKbn, &tables.TblMei, &tables.TblGrd, &tables.TblMem,
                          &tables.TblRep},
                         QString());
    }

    test::MessageRecorder messages;
    migrate::ConvTables tables;
    migrate::ToolState tool;
    migrate::FileConverter converter;
    test::WorkTables back;  // where the written file is read back
};

State* state = nullptr;

const char* const kExtensions[] = {".nm7", ".nm6", ".nm5", ".nv4", ".nm4", ".nm3"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication();
    state = new State;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    State& s = *state;
    s.emptyEstimate();
    const QString ext = QString::fromLatin1(kExtensions[data[0] % std::size(kExtensions)]);
    const QString file = fuzz::writeInput("in" + ext, data + 1, size - 1);
    const QString destination = fuzz::scratchPath("dest");
    const QString layouts = migrate::layoutScratchFolder(destination);
    migrate::ConvertOutcome converted;
    converted.version = migrate::kRefused;
    bool raised = false;
    try {
        converted = s.converter.ConvertOneFile(file, layouts);
    } catch (const Error& e) {
        raised = true;
        if (qEnvironmentVariableIsSet("NM_FUZZ_VERBOSE")) qWarning("refused: %s", qUtf8Printable(e.message()));
    }
    fuzz::require(s.messages.shown.empty(), "the conversion showed a box");
    // Nothing extracted lies outside the scratch folder.
    for (QDirIterator it(destination, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        fuzz::require(it.next().startsWith(layouts), "an extracted file outside the scratch folder", it.filePath());
    fuzz::require(QDir(destination).entryList(QDir::Files | QDir::Hidden).isEmpty(),
                  "an extracted file in the destination itself");
    s.tables.openWorkTables();
    const int rows = s.rowsOfEstimate();
    // A file refused leaves no row; one whose layouts turn out damaged after
    // the tables were written is not written either.
    if (!raised && converted.version == migrate::kRefused) fuzz::require(rows == 0, "a refused file left rows");
    if (raised || converted.version < 100 || converted.unversioned ||
        !s.tables.TblKen.Locate("fMisNo", {migrate::kMyMisName})) {
        migrate::removeLayoutScratch(destination);
        s.messages.clear();
        return 0;
    }

    const QString out = fuzz::scratchPath("out.nm8");
    try {
        migrate::WriteConvertedFile(out, s.tables, s.tool, layouts);
        if (nm8::LoadMisFile8(out, QStringLiteral("FrmMis_back"), s.back.loadTargets()) == nm8::kLoadNotNm8)
            fuzz::fail("the written file is refused");
        fuzz::removeRead(s.back, QString());
    } catch (const Error& e) {
        fuzz::fail("a file read cannot be written and read back", e.message());
    }
    migrate::removeLayoutScratch(destination);
    s.messages.clear();
    return 0;
}
