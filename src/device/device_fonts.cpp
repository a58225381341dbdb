// Installed faces and the Japanese fallback.
#include "device/device_fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include <initializer_list>

namespace nm {

Q_LOGGING_CATEGORY(lcDevice, "nm.device")

namespace {

bool Installed(const QString& family) {
    return !family.isEmpty() && QFontDatabase::hasFamily(family);
}

// An installed upright style of at least semi-bold weight.
bool HasBoldStyle(const QString& family) {
    for (const QString& style : QFontDatabase::styles(family))
        if (QFontDatabase::weight(family, style) >= QFont::DemiBold && !QFontDatabase::italic(family, style))
            return true;
    return false;
}

// A thickened bold widens each stroke by this fraction of the character
// height, half on either side, at least one device pixel: about the stem of
// a bold face beside the regular one.
constexpr double kSyntheticBoldShare = 1.0 / 20;

// The faces that layouts name, each with the installed faces that draw it
// where it is missing, best first.
struct LayoutFace {
    const char* name;
    std::initializer_list<const char*> drawnBy;
};
const LayoutFace kLayoutFaces[] = {
    {"ＭＳ 明朝", {"IPAMincho", "Noto Serif CJK JP"}},
    {"ＭＳ Ｐ明朝", {"IPAPMincho", "IPAMincho", "Noto Serif CJK JP"}},
    {"ＭＳ ゴシック", {"IPAGothic", "Noto Sans Mono CJK JP", "Noto Sans CJK JP"}},
    {"ＭＳ Ｐゴシック", {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP"}},
};

// The row of the table for `name`: its own, or the one of the same kind
// (mincho or gothic, proportional or fixed).
const LayoutFace& FaceOfKind(const QString& name) {
    for (const LayoutFace& face : kLayoutFaces)
        if (name == QString::fromUtf8(face.name)) return face;
    const bool mincho = name.contains(QStringLiteral("明朝")) ||
                        name.contains(QStringLiteral("Mincho"), Qt::CaseInsensitive) ||
                        name.contains(QStringLiteral("Serif"), Qt::CaseInsensitive);
    // "ＭＳ Ｐゴシック", "MS PGothic", "IPAPMincho": the proportional faces.
    const bool proportional = name.contains(QChar(0xFF30)) ||
                              name.contains(QStringLiteral("PGothic"), Qt::CaseInsensitive) ||
                              name.contains(QStringLiteral("PMincho"), Qt::CaseInsensitive);
    return kLayoutFaces[(mincho ? 0 : 2) + (proportional ? 1 : 0)];
}

// The installed face closest in kind to `name`: its row's faces, then any
// face of the table, then the platform's default.
QString JapaneseFallback(const QString& name) {
    for (const char* family : FaceOfKind(name).drawnBy)
        if (Installed(QString::fromUtf8(family))) return QString::fromUtf8(family);
    for (const char* kind : {"ＭＳ ゴシック", "ＭＳ 明朝"})
        for (const char* family : FaceOfKind(QString::fromUtf8(kind)).drawnBy)
            if (Installed(QString::fromUtf8(family))) return QString::fromUtf8(family);
    return QFont().defaultFamily();
}

// The installed family that draws `name` in bold: an installed face named
// draws its own bold when it has one; a face that is not installed takes
// the first face of its row that has one. Empty when there is none: the
// regular face is then thickened.
QString BoldFamily(const QString& name) {
    static QMutex mutex;
    static QHash<QString, QString> resolved;
    QMutexLocker lock(&mutex);
    const auto it = resolved.constFind(name);
    if (it != resolved.constEnd()) return *it;
    QString family;
    if (Installed(name)) {
        if (HasBoldStyle(name)) family = name;
    } else {
        for (const char* face : FaceOfKind(name).drawnBy) {
            const QString candidate = QString::fromUtf8(face);
            if (Installed(candidate) && HasBoldStyle(candidate)) {
                family = candidate;
                break;
            }
        }
    }
    if (family.isEmpty())
        qCInfo(lcDevice).noquote() << "font" << (name.isEmpty() ? QStringLiteral("(none)") : name)
                                   << "has no bold face; bold is drawn thickened";
    resolved.insert(name, family);
    return family;
}

}  // namespace

QStringList LayoutFontNames() {
    QStringList names;
    for (const LayoutFace& face : kLayoutFaces) names << QString::fromUtf8(face.name);
    return names;
}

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

DeviceFace ResolveDeviceFace(const DeviceFont& font) {
    DeviceFace face;
    QString family;
    bool realBold = false;
    if (font.bold) {
        family = BoldFamily(font.name);
        realBold = !family.isEmpty();
        if (!realBold) face.boldStroke = std::max(1.0, font.height * kSyntheticBoldShare);
    }
    if (!realBold) family = ResolveFontFamily(font.name);
    QFont& q = face.font;
    q.setFamily(family);
    q.setPixelSize(std::max(1, font.height));
    q.setBold(realBold);
    q.setItalic(font.italic);
    q.setUnderline(font.underline);
    q.setStrikeOut(font.strikeOut);
    q.setKerning(false);
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setStyleStrategy(QFont::PreferOutline);
    return face;
}

FaceLine LayOutFaceText(const QFont& font, const QPaintDevice* device, const QString& text, int extra) {
    const QFontMetricsF metrics(font, device);
    FaceLine line;
    if (extra == 0) {
        line.pieces.append({text, 0});
        line.width = metrics.horizontalAdvance(text);
        return line;
    }
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    qreal x = 0;
    while (start < text.size()) {
        qsizetype end = clusters.toNextBoundary();
        if (end <= start) end = text.size();
        const QString piece = text.mid(start, end - start);
        line.pieces.append({piece, x});
        x += metrics.horizontalAdvance(piece) + qreal(extra) * piece.size();
        start = end;
    }
    line.width = x;
    return line;
}

void DrawFaceText(QPainter& painter, const DeviceFace& face, QPointF origin, const FaceLine& line,
                  const QColor& color) {
    painter.setFont(face.font);
    painter.setPen(color);
    for (const FaceLine::Piece& piece : line.pieces) painter.drawText(origin + QPointF(piece.x, 0), piece.text);
    if (face.boldStroke <= 0) return;
    // The outline is laid out as drawText laid out the text: with the font
    // as the painter's device resolves it and without hinting (design
    // metrics both ways). It is smoothed like the glyphs.
    const QFont font(face.font, painter.device());
    QPainterPath outline;
    for (const FaceLine::Piece& piece : line.pieces) outline.addText(origin + QPointF(piece.x, 0), font, piece.text);
    const bool smooth = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(outline, QPen(color, face.boldStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setRenderHint(QPainter::Antialiasing, smooth);
}

QFont ToQFont(const DeviceFont& font) {
    return ResolveDeviceFace(font).font;
}

}  // namespace nm
