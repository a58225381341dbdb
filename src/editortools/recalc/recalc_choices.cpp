// Options, undo snapshot and dialog choices of the recalculation commands;
// see recalc_choices.h.
#include "editortools/recalc/recalc_choices.h"

#include "app/data_module.h"
#include "estimatefile/line_records.h"
#include "estimatefile/undo_backup.h"
#include "platform/errors.h"

#include <QFile>

namespace nm {

// Only Menu copies the header's tax processing and the composite choice; every other sender keeps
// the RecalcOptions defaults for both. For example, (Menu, 2, 3) gives zSyori 2, fukuSW 3 and no
// renaming, while (TaxRate, 2, 3) keeps the defaults and sets renameTaxLines.
RecalcOptions RecalcOptionsFor(RecalcSender sender, int headerZSyori, int fukuChoice) {
    RecalcOptions options;
    if (sender == RecalcSender::Menu) {
        options.zSyori = headerZSyori;
        options.fukuSW = fukuChoice;
    }
    options.renameTaxLines = sender == RecalcSender::TaxRate;
    return options;
}

// For example, box off with radio 2 gives 0; box on with radio 2 gives 2.
int FukuChoice(bool recompute, int radioButton) { return recompute ? radioButton : 0; }

void TakeRecalcUndoSnapshot(TFrmDbm& dbm, const QString& misNo, nm8::LineRecordCache* cache) {
    const QString folder = dbm.GetAliasPath(QStringLiteral("NMRAINI8"));
    db::Table header(dbm.DbIni, dbm.TblKen.TableName());
    db::Table lines(dbm.DbIni, dbm.TblMei.TableName());
    db::Table items(dbm.DbIni, dbm.TblKbn.TableName());
    header.Open();
    // An estimate missing from the header table aborts before any undo file is written.
    if (!header.Locate(QStringLiteral("fMisNo"), {misNo})) throw Abort();
    lines.Open();
    items.Open();
    // Slot 1 is written from the header at the located record together with the lines and items
    // tables.
    nm8::SaveUndoFile(1, folder, header, lines, items, cache);

    const QString first = nm8::undoFileName(folder, 1);
    const QString second = nm8::undoFileName(folder, 2);
    // The old slot 2 is removed first because QFile::copy does not overwrite an existing file, so
    // without this every snapshot after the first would fail here.
    QFile::remove(second);
    if (!QFile::copy(first, second))
        throw Error(QStringLiteral("ファイル %1 を作成できません。").arg(second));
}

void RecalcWithUndo(TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo,
                    const RecalcOptions& options, db::Table* lines) {
    // The snapshot comes first, so when it throws the recalculation never starts; no cache is
    // passed here.
    TakeRecalcUndoSnapshot(dbm, misNo);
    RunFullRecalc(dbm, ctx, misNo, options, lines);
}

}  // namespace nm
