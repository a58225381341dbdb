// Copy and carry-over of an estimate written to a temporary file.
#include "editor/files/duplicate_estimate.h"

#include "app/data_module.h"
#include "common/rounding.h"
#include "editor/window/estimate_windows.h"
#include "editor/window/faces/file_host.h"
#include "editor/files/open_estimate.h"
#include "estimatefile/undo_backup.h"

#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

namespace nm {
namespace {

// A line with this code is kept, with the call lines, when deleteSW is 1.
constexpr int kHeadingCode = 91000;

// The line code read as an integer (Delphi's StrToIntDef with 0).
int lineCode(db::Table& lines) {
    bool ok = false;
    // A blank or non-numeric code reads as 0, which counts as a call line (≤ 999) and is kept
    // under deleteSW 1.
    const int code = lines.FieldByName("fHinCD").AsString().trimmed().toInt(&ok);
    return ok ? code : 0;
}

// Opens the table, limits it to the rows of `key` and moves to the first.
void rangeOnKey(db::Table& table, const QString& key) {
    table.Open();
    table.SetRange({key}, {key});
    table.First();
}

void carryOverLines(db::Table& lines, const QString& key, int deleteSW) {
    rangeOnKey(lines, key);
    const int count = lines.RecordCount();
    // Delete leaves the cursor on the following row, so each pass either advances or deletes. The
    // count and Eof bound the loop.
    for (int i = 0; i < count && !lines.Eof(); ++i) {
        const int code = lineCode(lines);
        // Any deleteSW other than 1 deletes every line.
        const bool keep = deleteSW == 1 && (code <= 999 || code == kHeadingCode);
        if (keep)
            lines.Next();
        else
            lines.Delete();
    }
    if (deleteSW != 1) return;
    // The kept lines, numbered from 1 within each construction item. A new
    // number is never above the old one and the rows are renumbered in key
    // order, so no key is taken twice on the way.
    std::vector<std::pair<int, int>> keys;
    for (lines.First(); !lines.Eof(); lines.Next())
        keys.emplace_back(lines.FieldByName("fKouNo").AsInteger(),
                          lines.FieldByName("fGyoNo").AsInteger());
    int previousKou = -1, number = 0;
    for (const auto& [kou, gyo] : keys) {
        number = kou == previousKou ? number + 1 : 1;
        previousKou = kou;
        // Lines already carrying their new number are left alone.
        if (number == gyo) continue;
        if (!lines.FindKey({key, kou, gyo})) continue;
        lines.Edit();
        lines.FieldByName("fGyoNo").SetAsInteger(number);
        lines.Post();
    }
}

}  // namespace

QString copyCaption(const QString& newCaption, const QString& srcCaption,
                    const QStringList& taken) {
    QString caption;
    // newCaption "X", srcCaption "E" and taken {"X1 ～ E"} give "X2 ～ E". When all 499 are taken,
    // the loop ends with n = 499 in the caption.
    for (int n = 1; n <= 499; ++n) {
        caption = newCaption + QString::number(n) + QStringLiteral(" ～ ") + srcCaption;
        if (!taken.contains(caption)) break;
    }
    return caption;
}

double oldInvoiceAmount(int zSyori, double kin, int zRitsu, int zHasu, double souKin) {
    switch (zSyori) {
    // For fKin 10000 at rate 10, the tax before rounding is 10000 × 10 / 100 = 1000.
    case 1: return kin + HasuCalc(zHasu, 0, ToCurrency(kin * zRitsu / 100.0));
    case 2: return kin;
    case 3: return souKin;
    default: return 0;
    }
}

bool carryOverEstimate(TFrmDbm& dbm, const QString& key, int deleteSW, const QDateTime& now) {
    db::Table& header = dbm.TblKen;
    // All three tables are closed before the header is opened again.
    header.Close();
    dbm.TblKbn.Close();
    dbm.TblMei.Close();
    header.Open();
    // A missing header writes nothing and leaves the header table closed.
    if (!header.Locate(QStringLiteral("fMisNo"), {key})) {
        header.Close();
        return false;
    }
    const auto num = [&](const char* f) { return header.FieldByName(f).AsFloat(); };
    const auto code = [&](const char* f) { return header.FieldByName(f).AsString().trimmed().toInt(); };
    const double amount = oldInvoiceAmount(code("fZSyori"), num("fKin"),
                                           header.FieldByName("fZRitsu").AsInteger(),
                                           code("fZHasu"), num("fSouKin"));
    // Formed in the four-decimal money type, as the stored amounts are.
    const int64_t owed = ToCurrency(num("fZenSei")) - ToCurrency(num("fNyukin")) + ToCurrency(amount);
    header.Edit();
    // Dividing by 10000 turns the four-decimal money value back into the amount that is stored.
    header.FieldByName("fZenSei").SetAsCurrency(static_cast<double>(owed) / 10000.0);
    header.FieldByName("fNyukin").SetAsCurrency(0);
    header.FieldByName("fCrDate").SetAsDateTime(now);
    header.FieldByName("fEdDate").Clear();
    header.FieldByName("fPrDate").Clear();
    header.FieldByName("fJyuKu").SetAsString(QStringLiteral("4"));
    header.FieldByName("fYY2").SetAsInteger(now.date().year());
    header.FieldByName("fMM2").SetAsInteger(now.date().month());
    header.FieldByName("fDD2").SetAsInteger(now.date().day());
    header.Post();
    // The header is closed before the lines are worked on, leaving the tables closed as promised.
    header.Close();

    carryOverLines(dbm.TblMei, key, deleteSW);
    // Only deleteSW 0 removes construction items, keeping item 0. Delete advances by itself, so
    // there is no Next on that branch.
    if (deleteSW == 0) {
        rangeOnKey(dbm.TblKbn, key);
        while (!dbm.TblKbn.Eof()) {
            if (dbm.TblKbn.FieldByName("fKouNo").AsInteger() == 0)
                dbm.TblKbn.Next();
            else
                dbm.TblKbn.Delete();
        }
    }
    // Each table still open is taken out of its key range and closed; inactive ones are skipped.
    for (db::Table* t : {&dbm.TblMei, &dbm.TblKbn}) {
        if (!t->Active()) continue;
        t->CancelRange();
        t->Close();
    }
    return true;
}

TFrmMis* CopyNmraFile(const QString& myFileName, const QString& srcCaption,
                      const QString& newCaption) {
    // The current window is noted so that a failed open can restore it. An open that answers that
    // same window counts as a failure.
    TFrmMis* const before = FrmMis;
    TFrmMis* window = OpenMisFile(myFileName, kOpenAsNew);
    // A failed open answers no window: nothing else may be renamed, and the
    // window that was current stays current.
    if (!window || window == before) {
        const auto& open = estimateWindows();
        // FrmMis is set back only when the open cleared it and the old window is still among the
        // open estimates.
        if (!FrmMis && std::find(open.begin(), open.end(), before) != open.end()) FrmMis = before;
        return nullptr;
    }
    EstimateHost& copy = hostOf(*window);
    if (!srcCaption.isEmpty()) {
        QStringList taken;
        for (TFrmMis* w : estimateWindows())
            if (w != window) taken << hostOf(*w).hostWidget()->windowTitle();
        copy.hostWidget()->setWindowTitle(copyCaption(newCaption, srcCaption, taken));
    }
    // The backup name is built from the caption the window ends with.
    copy.state().BackUpFName = nm8::makeBackUpFName(copy.hostWidget()->windowTitle(), QDateTime::currentDateTime());
    return window;
}

TFrmMis* KurikosiNmraFile(const QString& myFileName, const QString& srcCaption, int deleteSW) {
    TFrmMis* window = CopyNmraFile(myFileName, srcCaption, QStringLiteral("繰越"));
    // Without a data module, the plain copy is answered with no carry-over.
    if (!window || !FrmDbm) return window;
    FileHost& copy = faceOf<FileHost>(*window);
    // When the header row is not found, the copy is answered without the recalculation or the
    // redraw.
    if (!carryOverEstimate(*FrmDbm, copy.Name(), deleteSW, QDateTime::currentDateTime()))
        return window;
    // The full recalculation without its options dialog.
    if (copy.hasHandler(QStringLiteral("K11Click")))
        copy.runHandler(QStringLiteral("K11Click"), QStringLiteral("Open1"));
    // The window's tables and sources are refreshed after the data module's tables were changed
    // underneath them.
    copy.TblKen.Refresh();
    copy.TblKbn.Refresh();
    copy.DsrKen.Resync();
    copy.DsrMei.DataSetChanged();
    copy.buildTree(copy.rootNodeText());
    // The cover's status box and the date panels of the status bar.
    copy.SetLabel();
    return window;
}

}  // namespace nm
