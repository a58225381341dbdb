// Installed faces and the Japanese fallback.
#include "device/device_fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>

namespace nm {

Q_LOGGING_CATEGORY(lcDevice, "nm.device")

namespace {

bool Installed(const QString& family) {
    return !family.isEmpty() && QFontDatabase::hasFamily(family);
}

QString FirstInstalled(const QStringList& families) {
    for (const QString& f : families)
        if (Installed(f)) return f;
    return QString();
}

// The installed Japanese face closest in kind to `name`.
QString JapaneseFallback(const QString& name) {
    const bool mincho = name.contains(QStringLiteral("明朝")) ||
                        name.contains(QStringLiteral("Mincho"), Qt::CaseInsensitive) ||
                        name.contains(QStringLiteral("Serif"), Qt::CaseInsensitive);
    // "ＭＳ Ｐゴシック", "MS PGothic", "IPAPMincho": the proportional faces.
    const bool proportional = name.contains(QChar(0xFF30)) ||
                              name.contains(QStringLiteral("PGothic"), Qt::CaseInsensitive) ||
                              name.contains(QStringLiteral("PMincho"), Qt::CaseInsensitive);
    QStringList order;
    if (mincho) {
        if (proportional) order << QStringLiteral("IPAPMincho");
        order << QStringLiteral("IPAMincho") << QStringLiteral("Noto Serif CJK JP");
    }
    if (proportional) order << QStringLiteral("IPAPGothic");
    order << QStringLiteral("IPAGothic") << QStringLiteral("Noto Sans CJK JP")
          << QStringLiteral("IPAMincho");
    const QString found = FirstInstalled(order);
    return found.isEmpty() ? QFont().defaultFamily() : found;
}

}  // namespace

QString ResolveFontFamily(const QString& name) {
    static QMutex mutex;
    static QHash<QString, QString> resolved;
    QMutexLocker lock(&mutex);
    const auto it = resolved.constFind(name);
    if (it != resolved.constEnd()) return *it;
    QString family = name;
    if (!Installed(name)) {
        family = JapaneseFallback(name);
        qCInfo(lcDevice).noquote() << "font" << (name.isEmpty() ? QStringLiteral("(none)") : name)
                                   << "is not installed; drawing with" << family;
    }
    resolved.insert(name, family);
    return family;
}

QFont ToQFont(const DeviceFont& font) {
    QFont q(ResolveFontFamily(font.name));
    q.setPixelSize(std::max(1, font.height));
    q.setBold(font.bold);
    q.setItalic(font.italic);
    q.setUnderline(font.underline);
    q.setStrikeOut(font.strikeOut);
    q.setKerning(false);
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setStyleStrategy(QFont::PreferOutline);
    return q;
}

}  // namespace nm
