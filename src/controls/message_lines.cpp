// Breaking a message into a box's lines; see message_lines.h.
#include "controls/message_lines.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace nm {

namespace {

// Marks that may not start a line: closing brackets and quotes, the
// punctuation, the prolonged sound mark, the repetition marks and the small
// kana, full-width and half-width.
const QString& noLineStart() {
    static const QString marks = QString::fromUtf8(
        "、。，．・：；？！゛゜ヽヾゝゞ々〻ー―‐〜～…‥"
        "ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
        "）］｝〕〉》」』】〙〗〟’”｠"
        ",.:;?!)]}%"
        "｡｣､･ｰｧｨｩｪｫｬｭｮｯﾞﾟ");
    return marks;
}

// Opening brackets and quotes, which may not end a line.
const QString& noLineEnd() {
    static const QString marks = QString::fromUtf8("（［｛〔〈《「『【〘〖〝‘“｟([{｢");
    return marks;
}

// The places a paragraph may break before, in order: `opportunities` where
// the text allows a break, `anywhere` between any two characters; both keep
// the marks above off the wrong end of a line.
struct BreakPlaces {
    std::vector<int> opportunities;
    std::vector<int> anywhere;
};

BreakPlaces breakPlaces(const QString& paragraph) {
    const auto allowed = [&](int at) {
        return at > 0 && at < paragraph.size() && !noLineStart().contains(paragraph[at]) &&
               !noLineEnd().contains(paragraph[at - 1]);
    };
    BreakPlaces places;
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, paragraph);
    for (qsizetype at = lines.toNextBoundary(); at > 0; at = lines.toNextBoundary())
        if ((lines.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity) && allowed(int(at)))
            places.opportunities.push_back(int(at));
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, paragraph);
    for (qsizetype at = characters.toNextBoundary(); at > 0; at = characters.toNextBoundary())
        if (allowed(int(at))) places.anywhere.push_back(int(at));
    return places;
}

// What a way of breaking a paragraph costs, compared in this order: its
// breaks inside a word (a word wider than a line has to have them), its
// lines, then how much the lines differ in width (the squares of what each
// leaves of the widest line, the last line's too, so that the lines come
// out about equally wide).
struct Cost {
    int inWord = 0;
    int lines = 0;
    qint64 ragged = 0;

    bool operator<(const Cost& other) const {
        return std::tie(inWord, lines, ragged) < std::tie(other.inWord, other.lines, other.ragged);
    }
};

// One paragraph: whole when it fits, else broken where it costs least.
QStringList paragraphLines(const QString& paragraph, const QFontMetrics& metrics, int maxWidth) {
    const auto width = [&](int from, int to) {
        while (to > from && paragraph[to - 1].isSpace()) --to;
        return metrics.horizontalAdvance(paragraph.mid(from, to - from));
    };
    const int length = int(paragraph.size());
    if (width(0, length) <= maxWidth) return {paragraph};

    // The places a line may start, the paragraph's start first and its end
    // last, each with whether a break there is inside a word.
    const BreakPlaces places = breakPlaces(paragraph);
    std::vector<std::pair<int, bool>> starts{{0, false}};
    for (int at : places.anywhere) {
        const bool opportunity =
            std::binary_search(places.opportunities.begin(), places.opportunities.end(), at);
        starts.push_back({at, !opportunity});
    }
    starts.push_back({length, false});

    // best[k]: the cheapest way to break the part before starts[k]; from[k]:
    // the start of its last line.
    const size_t count = starts.size();
    std::vector<Cost> best(count);
    std::vector<int> from(count, -1);
    from[0] = 0;
    for (size_t k = 0; k + 1 < count; ++k) {
        if (from[k] < 0) continue;
        int begin = starts[k].first;
        while (begin < length && paragraph[begin].isSpace()) ++begin;
        for (size_t next = k + 1; next < count; ++next) {
            const int w = width(begin, starts[next].first);
            // A single character wider than the box still makes a line.
            if (w > maxWidth && next > k + 1) break;
            const qint64 slack = std::max(0, maxWidth - w);
            Cost cost = best[k];
            cost.lines += 1;
            cost.inWord += starts[next].second ? 1 : 0;
            cost.ragged += slack * slack;
            if (from[next] < 0 || cost < best[next]) {
                best[next] = cost;
                from[next] = int(k);
            }
        }
    }
    std::vector<int> lineStarts;
    for (size_t k = count - 1; k > 0;) {
        k = size_t(from[k]);
        lineStarts.insert(lineStarts.begin(), starts[k].first);
    }
    // The spaces at a break go; the paragraph's own indent stays.
    QStringList lines;
    for (size_t k = 0; k < lineStarts.size(); ++k) {
        int begin = lineStarts[k];
        int end = k + 1 < lineStarts.size() ? lineStarts[k + 1] : length;
        while (k > 0 && begin < end && paragraph[begin].isSpace()) ++begin;
        while (end > begin && paragraph[end - 1].isSpace()) --end;
        lines << paragraph.mid(begin, end - begin);
    }
    return lines;
}

}  // namespace

QStringList messageLines(const QString& text, const QFontMetrics& metrics, int maxWidth) {
    QStringList out;
    for (const QString& paragraph : text.split(QLatin1Char('\n')))
        out << paragraphLines(paragraph, metrics, std::max(maxWidth, 1));
    return out;
}

int messageLineWidth(const QFontMetrics& metrics, int screenWidth) {
    constexpr int kCharacters = 40;
    const int widest = kCharacters * metrics.horizontalAdvance(QChar(0x3042));  // "あ"
    return screenWidth > 0 ? std::min(widest, screenWidth * 3 / 5) : widest;
}

}  // namespace nm
