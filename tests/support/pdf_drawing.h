// What the pages of a PDF draw, as a reader of the printed page needs it:
// the font sizes of its texts, the areas they are clipped to and its
// vertical rules, read from the pages' own drawing operators (as
// LibreOffice's export writes them: "11 Tf", "x y w h re W* n",
// "x y m x y l S", no scaling of the page), and its words with their boxes
// from poppler's `pdftotext -bbox`, each with the size and clip of the text
// it starts in. Positions are in points from the page's upper-left corner.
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
    double size = 0;  // of the text drawn where the word starts; 0 when none is found
    QRectF clip;      // the area that text is clipped to; null for none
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
    // The words that run past the area their text is clipped to: a text cut
    // at the edge of its cell or merged area, or of the printed area.
    QStringList WordsCutAtClips() const {
        QStringList cut;
        for (const PdfWord& w : words)
            if (!w.clip.isNull() && (w.box.left() < w.clip.left() - 0.5 || w.box.right() > w.clip.right() + 0.5))
                cut << w.text;
        return cut;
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

// A text the operators draw: where it starts, its size, its clip.
struct TextDraw {
    QPointF origin;
    double size = 0;
    QRectF clip;
};

// The texts of a page's operators in drawing order, positions from the
// upper-left corner of a page `height` points high. Follows the states
// saved and restored ("q", "Q"), the clips of rectangles ("re" then "W" or
// "W*"), the text positions ("Td", "TD", "Tm") and sizes ("Tf"); strings,
// arrays and dictionaries are passed over as operands.
inline std::vector<TextDraw> TextDraws(const QByteArray& ops, double height) {
    std::vector<TextDraw> draws;
    std::vector<double> numbers;  // the operands before the operator
    std::vector<QRectF> saved;
    QRectF clip, rect;
    QPointF line;
    double size = 0;
    const qsizetype n = ops.size();
    for (qsizetype i = 0; i < n;) {
        const char c = ops[i];
        if (QChar::isSpace(uchar(c)) || c == '[' || c == ']') {
            ++i;
        } else if (c == '%') {
            while (i < n && ops[i] != '\n' && ops[i] != '\r') ++i;
        } else if (c == '(') {
            int depth = 0;
            for (; i < n; ++i) {
                if (ops[i] == '\\') ++i;
                else if (ops[i] == '(') ++depth;
                else if (ops[i] == ')' && --depth == 0) break;
            }
            ++i;
        } else if (c == '<' || c == '>') {
            // "<<" and ">>" of a dictionary, or a string in hexadecimal.
            const qsizetype end = ops.indexOf('>', i);
            if (i + 1 < n && ops[i + 1] == c) i += 2;
            else if (c == '<') i = end < 0 ? n : end + 1;
            else ++i;
        } else if (c == '/') {
            ++i;
            while (i < n && !QChar::isSpace(uchar(ops[i])) && !QByteArray("/[]<>()").contains(ops[i])) ++i;
        } else if ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+') {
            qsizetype end = i + 1;
            while (end < n && ((ops[end] >= '0' && ops[end] <= '9') || ops[end] == '.')) ++end;
            numbers.push_back(ops.mid(i, end - i).toDouble());
            i = end;
        } else {
            qsizetype end = i + 1;
            while (end < n && !QChar::isSpace(uchar(ops[end])) && !QByteArray("/[]<>()%").contains(ops[end]))
                ++end;
            const QByteArray op = ops.mid(i, end - i);
            i = end;
            const auto last = [&](size_t k) { return numbers.size() >= k ? numbers[numbers.size() - k] : 0.0; };
            if (op == "q") {
                saved.push_back(clip);
            } else if (op == "Q" && !saved.empty()) {
                clip = saved.back();
                saved.pop_back();
            } else if (op == "re") {
                rect = QRectF(last(4), height - last(3) - last(1), last(2), last(1)).normalized();
            } else if (op == "W" || op == "W*") {
                clip = clip.isNull() ? rect : clip.intersected(rect);
            } else if (op == "BT") {
                line = {};
            } else if (op == "Td" || op == "TD") {
                line += QPointF(last(2), last(1));
            } else if (op == "Tm") {
                line = {last(2), last(1)};
            } else if (op == "Tf") {
                size = last(1);
            } else if (op == "Tj" || op == "TJ" || op == "'" || op == "\"") {
                draws.push_back({QPointF(line.x(), height - line.y()), size, clip});
            }
            numbers.clear();
        }
    }
    return draws;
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
                                      m.captured(5), 0, QRectF()});
            }
        }
        const QByteArray& object = objects.value(kids[i]);
        const qsizetype at = object.indexOf("/Contents");
        QByteArray drawing;
        if (at >= 0)
            for (const int content : References(object.mid(at, object.indexOf('/', at + 1) - at)))
                drawing += Stream(objects.value(content)) + '\n';
        const std::vector<TextDraw> draws = TextDraws(drawing, page.height);
        for (const TextDraw& d : draws) page.fontSizes.push_back(d.size);
        // Each word in the text that starts on its line at its left or
        // nearest before it.
        for (PdfWord& w : page.words) {
            const TextDraw* in = nullptr;
            for (const TextDraw& d : draws)
                if (d.origin.x() <= w.box.left() + 0.5 && d.origin.y() >= w.box.top() - 0.5 &&
                    d.origin.y() <= w.box.bottom() + 0.5 && (!in || d.origin.x() >= in->origin.x()))
                    in = &d;
            if (in) {
                w.size = in->size;
                w.clip = in->clip;
            }
        }
        const QString ops = QString::fromLatin1(drawing);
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
