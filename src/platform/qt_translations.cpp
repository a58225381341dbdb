// Qt's own texts in Japanese (see qt_translations.h).
#include "platform/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace nm {

bool InstallQtTranslations(QCoreApplication& app) {
    // Parented to the application, the translator lives as long as the application does; when the
    // catalogue fails to load, nothing holds it, so it is deleted at once.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace nm
