// What the pages of a PDF draw, as a reader of the printed page needs it:
// the font sizes of its texts and its vertical rules, read from the pages'
// own drawing operators (as LibreOffice's export writes them: "11 Tf",
// "x y m x y l S", no scaling of the page), and its words with their boxes
// from poppler's `pdftotext -bbox`. Positions are in points from the page's
// upper-left corner.
#pragma once

#include "support/pdf_tools.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QtEndian>

#include <vector>

namespace nm::test {

struct PdfWord {
    QRectF box;
    QString text;
};

struct PdfRule {
    double x = 0, top = 0, bottom = 0;
};

struct PdfPage {
    double height = 0;
    std::vector<double> fontSizes;  // every text's, in drawing order
    std::vector<PdfRule> verticalRules;
    std::vector<PdfWord> words;

    double largestFont() const {
        double largest = 0;
        for (const double size : fontSizes) largest = std::max(largest, size);
        return largest;
    }
    double smallestFont() const {
        double smallest = 1e9;
        for (const double size : fontSizes) smallest = std::min(smallest, size);
        return smallest;
    }
    // The words a vertical rule runs through: a text that passes its cell.
    QStringList WordsAcrossRules() const {
        QStringList across;
        for (const PdfWord& w : words)
            for (const PdfRule& rule : verticalRules)
                if (rule.x > w.box.left() + 0.5 && rule.x < w.box.right() - 0.5 && rule.top < w.box.center().y() &&
                    rule.bottom > w.box.center().y()) {
                    across << w.text;
                    break;
                }
        return across;
    }
};

namespace pdf_drawing {

// The objects of the file by number ("12 0 obj ... endobj").
inline QHash<int, QByteArray> Objects(const QByteArray& data) {
    QHash<int, QByteArray> objects;
    for (qsizetype at = data.indexOf(" 0 obj"); at >= 0; at = data.indexOf(" 0 obj", at + 1)) {
        qsizetype start = at;
        while (start > 0 && data[start - 1] >= '0' && data[start - 1] <= '9') --start;
        const qsizetype end = data.indexOf("endobj", at);
        if (start == at || end < 0) continue;
        objects.insert(data.mid(start, at - start).toInt(), data.mid(at + 6, end - at - 6));
    }
    return objects;
}

inline QList<int> References(const QByteArray& list) {
    QList<int> numbers;
    static const QRegularExpression ref(R"((\d+) 0 R)");
    for (auto it = ref.globalMatch(QString::fromLatin1(list)); it.hasNext();) numbers << it.next().captured(1).toInt();
    return numbers;
}

// The inflated stream of an object, or empty.
inline QByteArray Stream(const QByteArray& object) {
    qsizetype start = object.indexOf("stream");
    if (start < 0) return {};
    start += 6;
    if (object.mid(start, 2) == "\r\n") start += 2;
    else if (object[start] == '\n') start += 1;
    const qsizetype end = object.lastIndexOf("endstream");
    QByteArray packed(4, '\0');
    qToBigEndian<quint32>(quint32(std::min<qsizetype>((end - start) * 8, 1 << 26)), packed.data());
    packed += object.mid(start, end - start);
    return qUncompress(packed);
}

}  // namespace pdf_drawing

// The pages of `pdf` in order; empty when it cannot be read.
inline std::vector<PdfPage> ReadPdfDrawing(const QString& pdf) {
    using namespace pdf_drawing;
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QHash<int, QByteArray> objects = Objects(file.readAll());
    QList<int> kids;
    for (const QByteArray& object : objects) {
        const qsizetype at = object.indexOf("/Kids");
        if (object.contains("/Type/Pages") && at >= 0)
            kids = References(object.mid(at, object.indexOf(']', at) - at));
    }
    const QString bbox = RunPdfTool("pdftotext", {"-bbox", pdf, "-"});
    const QStringList bboxPages = bbox.split(QStringLiteral("<page "));
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    static const QRegularExpression heightOf(R"re(height="([\d.]+)")re");
    static const QRegularExpression size(R"(([\d.]+) Tf\b)");
    static const QRegularExpression line(R"(([\d.]+) ([\d.]+) m\s+([\d.]+) ([\d.]+) l S)");
    std::vector<PdfPage> pages;
    for (int i = 0; i < kids.size(); ++i) {
        PdfPage page;
        if (i + 1 < bboxPages.size()) {
            const QString& words = bboxPages[i + 1];
            page.height = heightOf.match(words).captured(1).toDouble();
            for (auto it = word.globalMatch(words); it.hasNext();) {
                const auto m = it.next();
                page.words.push_back({QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                                      m.captured(5)});
            }
        }
        const QByteArray& object = objects.value(kids[i]);
        const qsizetype at = object.indexOf("/Contents");
        QByteArray drawing;
        if (at >= 0)
            for (const int content : References(object.mid(at, object.indexOf('/', at + 1) - at)))
                drawing += Stream(objects.value(content)) + '\n';
        const QString ops = QString::fromLatin1(drawing);
        for (auto it = size.globalMatch(ops); it.hasNext();) page.fontSizes.push_back(it.next().captured(1).toDouble());
        for (auto it = line.globalMatch(ops); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(1) != m.captured(3)) continue;
            const double y1 = page.height - m.captured(2).toDouble(), y2 = page.height - m.captured(4).toDouble();
            page.verticalRules.push_back({m.captured(1).toDouble(), std::min(y1, y2), std::max(y1, y2)});
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

}  // namespace nm::test
