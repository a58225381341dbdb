// Qt's own texts in the program's language: the file dialogs, the buttons of
// the message boxes ("はい", "いいえ", "キャンセル") and the print set-up
// read in Japanese, whatever the desktop's locale. Every program installs
// them at start, right after creating its application object.
#pragma once

class QCoreApplication;

namespace nm {

// Installs Qt's Japanese translations (qtbase_ja from Qt's translations
// folder; Debian's qt6-translations-l10n) on the application. False when
// they are not installed: Qt's texts then stay English.
bool InstallQtTranslations(QCoreApplication& app);

}  // namespace nm
