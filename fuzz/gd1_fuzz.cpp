// The .gd1, .gd2 and .gd3 readers under libFuzzer, through ReadGaldanV1 to
// ReadGaldanV3 as the import calls them, each input read by all three, beside an
// open estimate and an earlier import; seeded by the sample generator
// (sample_files). For every input and version, the rows under other keys
// stay as they were, and a refused file leaves no row in the import tables,
// the work tables or the grid and memo tables.
#include "fuzz_support.h"

#include "app/schema/import_tables.h"
#include "estimate_rows.h"
#include "estimatefile/foreign/galdan_reader.h"
#include "estimatefile/work_tables_fixture.h"

#include <vector>

using namespace nm;

namespace {

const QString kOpen = QStringLiteral("FrmMis");       // the estimate already open
const QString kRead = QStringLiteral("FrmMis_gton");  // the file under test

using fuzz::snapshot;
using fuzz::Snapshot;
using test::WorkTables;

struct State {
    State() {
        for (const db::TableDef& def : schema::ImportTables()) w.db.CreateTable(def);
        for (db::Table* t : {&kken, &kmei, &kkbn, &krep, &kmemo}) t->Open();
        WorkTables::add(w.ken, kOpen, {{"fMisNo2", "open"}});
        WorkTables::add(w.mei, kOpen, {{"fKouNo", 1}, {"fGyoNo", 1}, {"fHinCD", "1001"}, {"fMei", "keep"}});
        WorkTables::add(w.grd, kOpen, {{"fPHyo", 1}, {"fNo", 1}, {"fFldName", "fMei"}});
        WorkTables::add(w.mem, kOpen, {{"fPage", 0}, {"fMemo", "memo"}});
        WorkTables::add(kken, kOpen, {{"fMisNo2", "import"}});
        WorkTables::add(kmei, kOpen, {{"fKouNo", 1}, {"fGyoNo", 1}, {"fMei", "keep"}});
        WorkTables::add(krep, kOpen, {{"fGyoNo", 1}, {"fName", "rep"}});
        open = snapshot(tables());
    }
    std::vector<db::Table*> tables() {
        std::vector<db::Table*> all = w.all();
        all.insert(all.end(), {&kken, &kmei, &kkbn, &krep, &kmemo});
        return all;
    }
    test::MessageRecorder messages;
    WorkTables w;
    db::Table kken{w.db, "P3KENMEI.DB"};
    db::Table kmei{w.db, "P3MEISAI.DB"};
    db::Table kkbn{w.db, "P2KBN.DB"};
    db::Table krep{w.db, "P2RepName.DB"};
    db::Table kmemo{w.db, "P3Memo.DB"};
    Snapshot open;  // the open estimate's rows alone
};

// Made before the first input, so that no input's time includes it.
State* state = nullptr;

using Reader = int (*)(const QString&, const QString&, bool, const foreign::ImportTargets&);

void readAs(Reader reader, const uint8_t* data, size_t size) {
    State& s = *state;
    const QString file = fuzz::writeInput("in.gd", data, size);
    bool accepted = false;
    try {
        // Version 3 keeps its memo pages in the import's memo table.
        db::Table& memo = reader == foreign::ReadGaldanV3 ? s.kmemo : s.w.mem;
        const foreign::ImportTargets targets{s.kken, s.kmei, s.kkbn, s.krep, s.w.grd, memo};
        accepted = reader(file, kRead, false, targets) != foreign::kReadNotGaldan;
    } catch (const Error& e) {
        if (qEnvironmentVariableIsSet("NM_FUZZ_VERBOSE")) qWarning("refused: %s", qUtf8Printable(e.message()));
    }
    Snapshot read = snapshot(s.tables());
    const bool rows = read.count(kRead) > 0;
    read.erase(kRead);
    fuzz::require(read == s.open, "the open estimate or the earlier import changed");
    if (!accepted) fuzz::require(!rows, "a refused file left rows");
    if (rows) fuzz::removeRead(s.tables(), kOpen);
    s.messages.clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication();
    state = new State;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (Reader reader : {foreign::ReadGaldanV1, foreign::ReadGaldanV2, foreign::ReadGaldanV3}) readAs(reader, data, size);
    return 0;
}
