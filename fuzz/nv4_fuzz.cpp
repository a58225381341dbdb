// The .nv4 reader under libFuzzer, through LoadMisFileNv4 as the estimate
// window opens a file, beside another open estimate; seeded by the sample
// generator (sample_files). For every input:
// - a refused file leaves no row under its key and the other estimate's
//   rows as they were;
// - an accepted file, written as .nm8 by SaveMisFile8 and read again under
//   a third key, gives the same rows. The .nm8 format has rules of its own
//   that the comparison allows: a code or number of 0 reads back as the
//   format's empty value (an empty text, 0, "1" for fJyuKu), so does a
//   column the DOS file leaves unset, and a signed byte of the DOS file lies
//   in an unsigned byte of the .nm8 record.
#include "fuzz_support.h"

#include "estimate_rows.h"
#include "estimatefile/legacy/dos_reader.h"
#include "estimatefile/work_tables_fixture.h"

#include <QDateTime>
#include <QVariant>

using namespace nm;

namespace {

const QString kOpen = QStringLiteral("FrmMis");     // the estimate already open
const QString kRead = QStringLiteral("FrmMis_1");   // the file under test
const QString kAgain = QStringLiteral("FrmMis_2");  // the same written and read again

using fuzz::Rows;
using fuzz::snapshot;
using fuzz::Snapshot;
using test::WorkTables;

struct State {
    State() {
        // Another open estimate, whose rows no file may touch.
        WorkTables::add(w.ken, kOpen, {{"fMisNo2", "open"}});
        WorkTables::add(w.mei, kOpen, {{"fKouNo", 1}, {"fGyoNo", 1}, {"fHinCD", "1"}, {"fMei", "keep"}});
        WorkTables::add(w.kbn, kOpen, {{"fKouNo", 1}, {"fTKin", 5.0}});
        WorkTables::add(w.mlog, kOpen, {{"fSaveDate", QDateTime(QDate(2020, 1, 1), QTime(1, 1))}});
        open = snapshot(w);
    }
    test::MessageRecorder messages;
    WorkTables w;
    Snapshot open;  // the open estimate's rows alone
};

bool loadNv4(State& s, const QString& file, const QString& key) {
    try {
        return dos::LoadMisFileNv4(file, key, {s.w.ken, s.w.mei, s.w.kbn}, {});
    } catch (const Error& e) {
        // NM_FUZZ_VERBOSE=1 tells why an input was refused.
        if (qEnvironmentVariableIsSet("NM_FUZZ_VERBOSE")) qWarning("refused: %s", qUtf8Printable(e.message()));
        return false;
    }
}

bool isZero(const QVariant& v) {
    if (v.isNull()) return true;
    if (v.typeId() == QMetaType::QString) return v.toString().isEmpty() || v.toString() == QLatin1String("0");
    return v.toDouble() == 0;
}
bool isWhole(const QVariant& v) { return v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong; }

bool sameAfterNm8(const QVariant& first, const QVariant& again) {
    if (fuzz::sameValue(first, again) || isZero(first)) return true;
    if (isWhole(first) && isWhole(again) && first.toLongLong() < 0) return (first.toLongLong() & 0xFF) == again.toLongLong();
    if (first.typeId() == QMetaType::QString && first.toString().startsWith(QLatin1Char('-')))
        return (first.toString().toInt() & 0xFF) == again.toString().toInt();
    return false;
}

QString difference(const std::vector<Rows>& a, const std::vector<Rows>& b) {
    if (a.size() != b.size()) return QStringLiteral("no rows when read again");
    for (size_t t = 0; t < a.size(); ++t) {
        if (a[t].size() != b[t].size())
            return QStringLiteral("table %1: %2 rows, then %3").arg(t).arg(a[t].size()).arg(b[t].size());
        for (size_t r = 0; r < a[t].size(); ++r)
            for (qsizetype i = 0; i < a[t][r].size(); ++i)
                if (!sameAfterNm8(a[t][r][i], b[t][r][i]))
                    return QStringLiteral("table %1 row %2 field %3: '%4' then '%5'")
                        .arg(t).arg(r).arg(i).arg(a[t][r][i].toString(), b[t][r][i].toString());
    }
    return {};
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
    const QString file = fuzz::writeInput("in.nv4", data, size);
    const bool accepted = loadNv4(s, file, kRead);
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

    // Written as .nm8 and read again: the same rows.
    fuzz::require(s.w.ken.Locate("fMisNo", {kRead}), "no header row");
    const QString again = fuzz::scratchPath("again.nm8");
    try {
        nm8::SaveMisFile8(again, nm8::kModeWindow, s.w.ken, s.w.mei, s.w.kbn, s.w.saveContext());
        s.w.ken.Locate("fMisNo", {kOpen});
        if (nm8::LoadMisFile8(again, kAgain, s.w.loadTargets()) == nm8::kLoadNotNm8)
            fuzz::fail("a file written again is refused");
    } catch (const Error& e) {
        fuzz::fail("an accepted file cannot be written and read again", e.message());
    }
    Snapshot both = snapshot(s.w);
    // The save history row of the .nm8 file aside.
    both[kAgain].back().clear();
    both[kRead].back().clear();
    const QString different = difference(both[kRead], both[kAgain]);
    if (!different.isEmpty()) fuzz::fail("written and read again, the rows differ", different);
    fuzz::removeRead(s.w, kOpen);
    s.messages.clear();
    return 0;
}
