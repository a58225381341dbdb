// Cut and copy of item rows; see row_clipboard.h.
#include "app/masters/bulk/row_clipboard.h"

#include "app/data_module.h"
#include "app/masters/bulk/item_transaction.h"
#include "app/masters/bulk/item_undo.h"
#include "app/masters/item_set_rules.h"
#include "platform/db/table.h"

#include <QSet>

namespace nm {

namespace {

void clipRows(TFrmDbm& dbm, const QString& workFolder, const std::vector<int>& codes, bool cut) {
    ItemTransaction transaction(dbm);
    {
        db::Table items(dbm.DbHin, QStringLiteral("M9HINMEI.DB"));
        items.Open();
        const HinRowBinding row(items);
        HinFileWriter clipboard(workFolder + kRowClipboardFile);
        // A copy adds nothing to the recorder, so its commit leaves empty undo files.
        ItemUndoRecorder undo(workFolder, items);
        QSet<int> chosen(codes.begin(), codes.end());
        struct Gone {
            int code;
            QString flag;
        };
        std::vector<Gone> gone;
        for (int code : codes) {
            // Codes with no row are skipped; the clipboard gets each found row in the order of
            // `codes`, for copy and cut alike.
            if (!items.FindKey({code})) continue;
            clipboard.writeRow(row, HinRecKind::Restore);
            if (!cut) continue;
            const QString flag = items.FieldByName("fSetFlg").AsString();
            undo.addRow(HinRecKind::Restore);
            // Sets that are themselves being cut are skipped here because each one records all of
            // its own rows.
            undo.addSetRowsOf(dbm, code, flag, chosen);
            gone.push_back({code, flag});
        }
        for (const Gone& g : gone) {
            // The components of a cut set may lose their mark.
            if (g.flag == QLatin1String("1")) {
                db::Table sets(dbm.DbHin, QStringLiteral("M9HINSET.DB"));
                sets.Open();
                sets.SetRange({g.code}, {g.code});
                // Each component of a cut set is recorded once as an existing row before any
                // deletion, so the record holds its state from before the operation.
                for (; !sets.Eof(); sets.Next()) undo.addExistingOnce(sets.FieldByName("fHinCD").AsInteger());
            }
        }
        for (const Gone& g : gone) {
            // The cursor was moved by the look-ups above, so each row is found again; a code
            // deleted earlier is skipped.
            if (!items.FindKey({g.code})) continue;
            items.Delete();
            AfterItemDelete(dbm, g.code, g.flag);
        }
        clipboard.commit();
        undo.commit();
    }
    transaction.Commit();
}

}  // namespace

void CopyItemRows(TFrmDbm& dbm, const QString& workFolder, const std::vector<int>& codes) {
    clipRows(dbm, workFolder, codes, false);
}

void CutItemRows(TFrmDbm& dbm, const QString& workFolder, const std::vector<int>& codes) {
    clipRows(dbm, workFolder, codes, true);
}

}  // namespace nm
