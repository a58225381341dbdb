// The import of a ガルダン estimate file (.gd1, .gd2, .gd3) without widgets:
// the import tables emptied, the file read by the reader of its extension,
// the conversion into the copy tables under "FrmMis_gton", and the estimate
// written as a temporary .nm8 file that the main window then opens.
//
// The temporary file lies in a folder of its own made uniquely in the work
// folder, and goes with it whatever happens; a refused, damaged or failing
// import leaves no file and nothing to open. The open estimates, the masters
// and the expense map are never written.
#pragma once

#include "app/galdan/galdan_conversion.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace nm {

class TFrmDbm;

inline const QString kGaldanOtherVersionMessage =
    QStringLiteral("選択した見積書のﾌｧｲﾙはﾊﾞｰｼﾞｮﾝが違います。このｱﾌﾟﾘｹｰｼｮﾝでは使用できません。");

// The temporary .nm8 file of one import, named as the chosen file with the
// extension ".nm8" (so the window opened on it takes the file's name as its
// caption), in a fresh folder of the work folder. The folder and the file are
// removed when this object goes.
class ImportedEstimateFile {
public:
    // Raises Error when no folder can be made in `workFolder`.
    ImportedEstimateFile(const QString& workFolder, const QString& chosenFile);
    QString path() const { return path_; }

private:
    QTemporaryDir folder_;
    QString path_;
};

struct GaldanImportSettings {
    ImportedHeaderSettings header;  // for files before version 3
    QString workFolder;             // where the temporary file is made
    // The layout folder whose files the estimate embeds; unset: "RepDir" of
    // NM101.ini.
    std::optional<QString> reportFolder;
};

struct GaldanImportResult {
    // The reader's result (myVerNo): 1 refused, 2 another version, 0 no
    // estimate (no header record or another extension), else the file's
    // version code.
    int version = 0;
    // The conversion ran and wrote nothing into the log.
    bool ok = false;
    // The estimate to open; null when nothing is to be opened.
    std::unique_ptr<ImportedEstimateFile> estimate;
};

// ImportGaldanFile: the hourglass for its length; a refused file stops after
// the reader's message, a file of another version or without an estimate
// after the version warning. `log` is emptied first and receives the
// conversion's messages. Errors of the
// reader, the conversion and the writer are raised, the temporary file
// removed.
GaldanImportResult ImportGaldanFile(TFrmDbm& dbm, const QString& file, ExpenseCodes& codes,
                                    const GaldanImportSettings& settings, QStringList& log);

}  // namespace nm
