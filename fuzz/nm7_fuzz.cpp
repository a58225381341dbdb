// The .nm7 reader under libFuzzer, through LoadMisFile7 as the estimate
// window opens a file, beside another open estimate; seeded by the sample
// generator (sample_files). For every input:
// - a refused file leaves no row under its key and the other estimate's
//   rows as they were;
// - an accepted file, written again by SaveMisFile7 and read again under a
//   third key, gives the same rows (texts that the first read replaced,
//   holding U+FFFD, aside; a column the first read left unset comes back
//   as whatever the format's empty value reads as).
#include "fuzz_support.h"

#include "estimate_rows.h"
#include "estimatefile/legacy/nm7_reader.h"
#include "estimatefile/legacy/nm7_writer.h"
#include "estimatefile/work_tables_fixture.h"

#include <QDateTime>
#include <QVariant>

#include <map>
#include <memory>
#include <vector>

using namespace nm;

namespace {

const QString kOpen = QStringLiteral("FrmMis");     // the estimate already open
const QString kRead = QStringLiteral("FrmMis_1");   // the file under test
const QString kAgain = QStringLiteral("FrmMis_2");  // the same written and read again

using fuzz::describe;
using fuzz::sameValue;
using fuzz::snapshot;
using fuzz::Snapshot;
using test::WorkTables;

struct State {
    State() {
        // Another open estimate, whose rows no file may touch.
        WorkTables::add(w.ken, kOpen, {{"fMisNo2", "open"}});
        WorkTables::add(w.mei, kOpen, {{"fKouNo", 1}, {"fGyoNo", 1}, {"fHinCD", "1001"}, {"fMei", "keep"}});
        WorkTables::add(w.kbn, kOpen, {{"fKouNo", 0}});
        WorkTables::add(w.grd, kOpen, {{"fPHyo", 1}, {"fNo", 1}, {"fFldName", "fMei"}});
        WorkTables::add(w.mem, kOpen, {{"fPage", 0}, {"fMemo", "memo"}});
        WorkTables::add(w.rep, kOpen, {{"fGyoNo", 1}, {"fName", "rep"}});
        WorkTables::add(w.mlog, kOpen, {{"fSaveDate", QDateTime(QDate(2020, 1, 1), QTime(1, 1))}});
        open = snapshot(w);
    }
    test::MessageRecorder messages;
    WorkTables w;
    Snapshot open;  // the open estimate's rows alone
};

// Reads the file under the key; false when it is refused.
bool load(State& s, const QString& file, const QString& key, nm8::WindowState* window) {
    s.w.ken.Locate("fMisNo", {kOpen});  // the open estimate's header is current
    try {
        const nm7::LoadTargets targets{s.w.ken, s.w.mei, s.w.kbn, s.w.grd, s.w.mem, s.w.rep};
        return nm7::LoadMisFile7(file, key, targets, window) != nm7::kLoadNotNm7;
    } catch (const Error& e) {
        // NM_FUZZ_VERBOSE=1 tells why an input was refused.
        if (qEnvironmentVariableIsSet("NM_FUZZ_VERBOSE")) qWarning("refused: %s", qUtf8Printable(e.message()));
        return false;
    }
}

// Made before the first input, so that no input's time includes it.
State* state = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication();
    state = new State;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    State& s = *state;
    const QString file = fuzz::writeInput("in.nm7", data, size);
    nm8::WindowState window;
    const bool accepted = load(s, file, kRead, &window);
    Snapshot read = snapshot(s.w);
    const bool rows = read.count(kRead) > 0;
    read.erase(kRead);
    // Whatever the file, the open estimate's rows alone are under other keys.
    fuzz::require(read == s.open, "the open estimate changed, or rows under another key");
    if (!accepted) fuzz::require(!rows, "a refused file left rows");
    if (!rows) {
        s.messages.clear();
        return 0;
    }

    // Written again by our writer and read again: the same rows.
    fuzz::require(s.w.ken.Locate("fMisNo", {kRead}), "no header row");
    const QString again = fuzz::scratchPath("again.nm7");
    try {
        nm7::SaveMisFile7(again, s.w.ken, s.w.mei, s.w.kbn, {s.w.grd, s.w.mem, s.w.rep, window, {}});
    } catch (const Error& e) {
        fuzz::fail("an accepted file cannot be written again", e.message());
    }
    nm8::WindowState windowAgain;
    if (!load(s, again, kAgain, &windowAgain)) fuzz::fail("a file written again is refused");
    Snapshot both = snapshot(s.w);
    const QString difference = describe(both[kRead], both[kAgain]);
    if (!difference.isEmpty()) fuzz::fail("written and read again, the rows differ", difference);
    fuzz::require(windowAgain.detailPattern == window.detailPattern && windowAgain.treeHidden == window.treeHidden &&
                      sameValue(window.memoTab1.contains(QChar(0xFFFD)) ? QVariant() : window.memoTab1,
                                windowAgain.memoTab1) &&
                      sameValue(window.memoTab2.contains(QChar(0xFFFD)) ? QVariant() : window.memoTab2,
                                windowAgain.memoTab2),
                  "written and read again, the window state differs");
    fuzz::removeRead(s.w, kOpen);
    s.messages.clear();
    return 0;
}
