// Where the estimate program's data lives on this machine, and the stand-in
// for the installer.
//
// On Windows an installer defines the database aliases NMRAINI8 and
// NMRATBL8 and leaves the folders of the item master, the estimates, the
// master backups and the layouts in the registry (HinDir, DatDir, HbkDir,
// RepDir); the first start then takes them over in its update mode. Here,
// when no alias file exists yet, the program makes a default data folder
// with those subfolders and registers the same aliases and registry values
// itself, and the update mode runs as after an installation.
#pragma once

#include <QStringList>

#include <functional>

#include <QString>

namespace nm {

namespace db {
class Session;
}

// The alias file of the program's database aliases, beside the program.
QString AliasConfigPath();

// The default data folder: $NM_DATA_DIR when set, else ~/.local/share/Nemoria.
QString DefaultDataFolder();

// Subfolders of a data folder made by InstallDataFolder.
inline const QString kSettingsSubfolder = QStringLiteral("Settings");        // NMRAINI8
inline const QString kMastersSubfolder = QStringLiteral("Masters");          // NMRATBL8
inline const QString kItemMasterSubfolder = QStringLiteral("ItemMaster");    // HinDir
inline const QString kEstimatesSubfolder = QStringLiteral("Estimates");      // DatDir
inline const QString kLayoutsSubfolder = QStringLiteral("Layouts");          // RepDir
inline const QString kMasterBackupSubfolder = QStringLiteral("MasterBackup");  // HbkDir

// The installer's part: makes the data folder and its subfolders, registers
// the aliases NMRAINI8 and NMRATBL8 in `aliases` and writes HinDir, DatDir,
// HbkDir and RepDir (with a trailing "/") into the registry. Existing folders
// and their files are kept. Raises nm::Error when a folder cannot be made.
void InstallDataFolder(db::Session& aliases, const QString& dataFolder);

// Writes the report layouts of a new data folder into its layout folder and
// returns their names in slot order (raising nm::Error when it cannot). The
// layouts are made above this floor: the program registers the writer before
// the data module starts; InstallDataFolder then names them in the ini
// section "ReportFiles" where a slot is still empty.
using DefaultLayoutWriter = std::function<QStringList(const QString& folder)>;
void SetDefaultLayoutWriter(DefaultLayoutWriter writer);

// True for a folder that exists and is not the root of the file system; an
// empty name, or one longer than a path can be, is no folder.
bool IsUsableDataFolder(const QString& folder);

// Makes `folder` (and its missing parents) and hides it from file managers:
// Linux has no hidden attribute for a name that does not begin with ".", so
// the folder's name is listed in the ".hidden" file of its parent, which the
// common file managers honour. Returns false when the folder cannot be made.
bool MakeHiddenFolder(const QString& folder);

}  // namespace nm
