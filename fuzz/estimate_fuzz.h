// What the estimate-file targets share: another open estimate whose rows no
// file may touch, and the check of one input through a format's reader and
// writer:
// - a refused file leaves no row under its key and the other estimate's
//   rows as they were;
// - an accepted file, written again by the format's writer and read again
//   under a third key, gives the same rows and window state (texts that the
//   first read replaced, holding U+FFFD, aside; a column the first read
//   left unset comes back as whatever the format's empty value reads as).
#pragma once

#include "estimate_rows.h"
#include "estimatefile/nm8/nm8_window.h"
#include "fuzz_support.h"

#include <QDateTime>
#include <QVariant>

#include <functional>

namespace nm::fuzz {

// A format under test.
struct EstimateFormat {
    QString extension;  // ".nm8"
    // Reads the file under the key; false when the format refuses it
    // without raising (a size that is not whole records).
    std::function<bool(WorkTables&, const QString& file, const QString& key, nm8::WindowState*)> load;
    // Writes the estimate whose header row is current.
    std::function<void(WorkTables&, const QString& file, const nm8::WindowState&)> save;
};

class EstimateFuzz {
public:
    EstimateFuzz() {
        WorkTables::add(w.ken, kOpen, {{"fMisNo2", "open"}});
        WorkTables::add(w.mei, kOpen, {{"fKouNo", 1}, {"fGyoNo", 1}, {"fHinCD", "1001"}, {"fMei", "keep"}});
        WorkTables::add(w.kbn, kOpen, {{"fKouNo", 0}});
        WorkTables::add(w.grd, kOpen, {{"fPHyo", 1}, {"fNo", 1}, {"fFldName", "fMei"}});
        WorkTables::add(w.mem, kOpen, {{"fPage", 0}, {"fMemo", "memo"}});
        WorkTables::add(w.rep, kOpen, {{"fGyoNo", 1}, {"fName", "rep"}});
        WorkTables::add(w.mlog, kOpen, {{"fSaveDate", QDateTime(QDate(2020, 1, 1), QTime(1, 1))}});
        open_ = snapshot(w);
    }

    void check(const EstimateFormat& format, const uint8_t* data, size_t size) {
        const QString file = writeInput("in" + format.extension, data, size);
        nm8::WindowState window;
        const bool accepted = load(format, file, kRead, &window);
        Snapshot read = snapshot(w);
        const bool rows = read.count(kRead) > 0;
        read.erase(kRead);
        // Whatever the file, the open estimate's rows alone are under other keys.
        require(read == open_, "the open estimate changed, or rows under another key");
        if (!accepted) require(!rows, "a refused file left rows");
        if (!rows) {
            messages.clear();
            return;
        }

        // Written again by our writer and read again: the same rows.
        require(w.ken.Locate("fMisNo", {kRead}), "no header row");
        const QString again = scratchPath("again" + format.extension);
        try {
            format.save(w, again, window);
        } catch (const Error& e) {
            fail("an accepted file cannot be written again", e.message());
        }
        nm8::WindowState windowAgain;
        if (!load(format, again, kAgain, &windowAgain)) fail("a file written again is refused");
        Snapshot both = snapshot(w);
        const QString difference = describe(both[kRead], both[kAgain]);
        if (!difference.isEmpty()) fail("written and read again, the rows differ", difference);
        const auto readable = [](const QString& t) { return t.contains(QChar(0xFFFD)) ? QVariant() : QVariant(t); };
        require(windowAgain.detailPattern == window.detailPattern && windowAgain.treeHidden == window.treeHidden &&
                    sameValue(readable(window.memoTab1), windowAgain.memoTab1) &&
                    sameValue(readable(window.memoTab2), windowAgain.memoTab2),
                "written and read again, the window state differs");
        removeRead(w, kOpen);
        messages.clear();
    }

    test::MessageRecorder messages;
    WorkTables w;

private:
    static inline const QString kOpen = QStringLiteral("FrmMis");     // the estimate already open
    static inline const QString kRead = QStringLiteral("FrmMis_1");   // the file under test
    static inline const QString kAgain = QStringLiteral("FrmMis_2");  // the same written and read again

    bool load(const EstimateFormat& format, const QString& file, const QString& key, nm8::WindowState* window) {
        w.ken.Locate("fMisNo", {kOpen});  // the open estimate's header is current
        try {
            return format.load(w, file, key, window);
        } catch (const Error& e) {
            // NM_FUZZ_VERBOSE=1 tells why an input was refused.
            if (qEnvironmentVariableIsSet("NM_FUZZ_VERBOSE")) qWarning("refused: %s", qUtf8Printable(e.message()));
            return false;
        }
    }

    Snapshot open_;  // the open estimate's rows alone
};

}  // namespace nm::fuzz
