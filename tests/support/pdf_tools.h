// Reading a PDF back with poppler's command-line tools.
#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QProcess>
#include <QRect>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace nm::test {

// The tool's standard output; empty when the tool is missing or fails.
inline QString RunPdfTool(const QString& tool, const QStringList& args) {
    const QString path = QStandardPaths::findExecutable(tool);
    if (path.isEmpty()) return QString();
    QProcess p;
    p.start(path, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline bool HavePdfTools() {
    return !QStandardPaths::findExecutable("pdftotext").isEmpty() &&
           !QStandardPaths::findExecutable("pdfinfo").isEmpty();
}

// Page `page` of the PDF as a picture at `dpi` (pdftoppm), or only the
// part of it in `area` (pixels at that resolution from the page's upper
// left corner); a null picture when the tool is missing or fails.
inline QImage PdfPageImage(const QString& file, int page, int dpi, const QRect& area = QRect()) {
    const QString prefix = file + QStringLiteral(".page%1").arg(page);
    QStringList args = {"-png", "-singlefile", "-r", QString::number(dpi), "-f", QString::number(page), "-l",
                        QString::number(page)};
    if (!area.isEmpty())
        args << "-x" << QString::number(area.x()) << "-y" << QString::number(area.y()) << "-W"
             << QString::number(area.width()) << "-H" << QString::number(area.height());
    RunPdfTool("pdftoppm", args << file << prefix);
    return QImage(prefix + ".png");
}

// Page size of the first page in millimetres.
inline QSizeF PdfPageSizeMm(const QString& file) {
    const QString info = RunPdfTool("pdfinfo", {file});
    const auto m = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(info);
    if (!m.hasMatch()) return {};
    return {m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72};
}

// The boxes (points from their page's upper left corner) of the words
// equal to `word`, page after page in reading order.
inline QList<QRectF> PdfWordBoxes(const QString& file, const QString& word) {
    const QString html = RunPdfTool("pdftotext", {"-bbox", file, "-"});
    const QRegularExpression re(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QList<QRectF> boxes;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(5) == word)
            boxes << QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
    }
    return boxes;
}

// Top left corner (mm) of the first word equal to `word`, or (-1, -1).
inline QPointF PdfWordTopLeftMm(const QString& file, const QString& word) {
    const QList<QRectF> boxes = PdfWordBoxes(file, word);
    return boxes.isEmpty() ? QPointF(-1, -1) : boxes.first().topLeft() * 25.4 / 72;
}

}  // namespace nm::test
