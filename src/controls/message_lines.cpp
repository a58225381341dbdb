// Breaking a message into a box's lines; see message_lines.h.
#include "controls/message_lines.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <tuple>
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

// A paragraph as the characters a line is made of (grapheme clusters: a
// surrogate pair, a letter with its combining marks, never split), each
// measured once: at[c] is where cluster c starts (at.back() is the
// paragraph's length), x[c] the advance of the clusters before it, so that a
// line's width is a subtraction and costs no measuring of its text; blank[c]
// whether it is a blank, textEnd the end of the paragraph's text (its
// trailing blanks left out).
struct Clusters {
    std::vector<int> at;
    std::vector<qreal> x;
    std::vector<bool> blank;
    int textEnd = 0;

    int count() const { return int(blank.size()); }
    int width(int from, int to) const { return qRound(x[size_t(to)] - x[size_t(from)]); }
};

Clusters clusters(const QString& paragraph, const QFontMetricsF& metrics) {
    Clusters out;
    out.at.push_back(0);
    out.x.push_back(0);
    QHash<QStringView, qreal> advances;  // a message repeats few characters
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, paragraph);
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        const QStringView cluster = QStringView(paragraph).mid(out.at.back(), end - out.at.back());
        auto advance = advances.constFind(cluster);
        if (advance == advances.constEnd())
            advance = advances.insert(cluster, metrics.horizontalAdvance(cluster.toString()));
        out.at.push_back(int(end));
        out.x.push_back(out.x.back() + *advance);
        out.blank.push_back(cluster.size() == 1 && cluster.front().isSpace());
        if (!out.blank.back()) out.textEnd = out.count();
    }
    return out;
}

// A place a line may start: the cluster it starts with, the end of the line
// before it (the blanks at a break go), and what a break there costs: a mark
// on the wrong end of a line (`forced`), or a word broken (`inWord`).
struct Place {
    int start = 0;
    int end = 0;
    bool forced = false;
    bool inWord = false;
};

// The places of a paragraph, in order: its start, a place before every
// cluster of its text but the first (a break among blanks is the break
// before the text after them), its end. A cluster that takes no room on a
// line (a zero-width space, a format character) makes no place: it stays
// with the text before it, so that no line is made of such clusters alone
// and draws nothing. The paragraph's indent (the blanks it starts with)
// stays on the first line as far as that line holds it with a character
// after it.
std::vector<Place> places(const QString& paragraph, const Clusters& text, int maxWidth) {
    std::vector<bool> opportunity(size_t(paragraph.size()) + 1, false);
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, paragraph);
    for (qsizetype at = lines.toNextBoundary(); at > 0; at = lines.toNextBoundary())
        if (lines.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity) opportunity[size_t(at)] = true;
    const auto takesRoom = [&](int c) { return text.x[size_t(c) + 1] > text.x[size_t(c)]; };

    int first = 0;
    while (text.blank[size_t(first)]) ++first;
    // The first line's first character that takes room (the clusters before
    // it without room are its own).
    int drawn = first;
    while (drawn + 1 < text.textEnd && !takesRoom(drawn)) ++drawn;
    int indent = 0;
    while (indent < first && text.width(indent, drawn + 1) > maxWidth) ++indent;
    std::vector<Place> out{{indent, 0, false, false}};
    int end = drawn + 1;  // the end of the text before the place
    for (int c = drawn + 1; c < text.textEnd; ++c) {
        if (text.blank[size_t(c)]) continue;
        if (!takesRoom(c)) {
            end = c + 1;
            continue;
        }
        const QChar starts = paragraph[text.at[size_t(c)]];
        const QChar ends = paragraph[text.at[size_t(drawn)]];
        const bool forced = noLineStart().contains(starts) || noLineEnd().contains(ends);
        out.push_back({c, end, forced, !forced && !opportunity[size_t(text.at[size_t(c)])]});
        end = c + 1;
        drawn = c;
    }
    out.push_back({text.count(), text.textEnd, false, false});
    return out;
}

// What a way of breaking a paragraph costs, compared in this order: its
// marks on the wrong end of a line (only a run of such marks wider than a
// line has to have them), its breaks inside a word (a word wider than a line
// has to have them), its lines, then how much the lines differ in width (the
// squares of what each leaves of the widest line, the last line's too, so
// that the lines come out about equally wide).
struct Cost {
    int forced = 0;
    int inWord = 0;
    int lines = 0;
    qint64 ragged = 0;

    bool operator<(const Cost& other) const {
        return std::tie(forced, inWord, lines, ragged) <
               std::tie(other.forced, other.inWord, other.lines, other.ragged);
    }
};

// The cheapest way to break a paragraph into lines no wider than `limit`:
// the places its lines start at, in order, then its end. A line holds at
// least one place's text (a single character wider than the box still makes
// a line) and never more places (characters that take room) than the box
// is pixels wide, so that the time stays linear in the paragraph even where
// its characters take next to no room.
std::vector<size_t> cheapestBreaks(const Clusters& text, const std::vector<Place>& places, int limit) {
    const size_t n = places.size();
    std::vector<Cost> best(n);
    std::vector<size_t> from(n, n);  // the place the last line of best[k] starts at
    for (size_t k = 0; k + 1 < n; ++k) {
        const int begin = places[k].start;
        for (size_t next = k + 1; next < n; ++next) {
            const Place& place = places[next];
            const int w = text.width(begin, place.end);
            if (next > k + 1 && (w > limit || next - k > size_t(limit))) break;
            const qint64 slack = std::max(0, limit - w);
            Cost cost = best[k];
            cost.forced += place.forced ? 1 : 0;
            cost.inWord += place.inWord ? 1 : 0;
            cost.lines += 1;
            cost.ragged += slack * slack;
            if (from[next] == n || cost < best[next]) {
                best[next] = cost;
                from[next] = k;
            }
        }
    }
    std::vector<size_t> starts{n - 1};
    while (starts.back() > 0) starts.push_back(from[starts.back()]);
    std::reverse(starts.begin(), starts.end());
    return starts;
}

// One paragraph: whole when it fits, else broken where it costs least.
// The sums of the clusters' advances leave out the kerning between them:
// whether the paragraph fits is measured as drawn (where it could: kerning
// never takes back half a paragraph's width), and so are the lines once they
// are chosen; in the rare font that kerns characters apart enough to carry a
// line past the box, they are broken again that much narrower.
QStringList paragraphLines(const QString& paragraph, const QFontMetricsF& metrics, int maxWidth) {
    const Clusters text = clusters(paragraph, metrics);
    const auto measured = [&](int from, int to) {
        const int begin = text.at[size_t(from)];
        return qRound(metrics.horizontalAdvance(paragraph.mid(begin, text.at[size_t(to)] - begin)));
    };
    if (text.textEnd == 0 || (text.width(0, text.textEnd) <= 2 * maxWidth && measured(0, text.textEnd) <= maxWidth))
        return {paragraph};

    const std::vector<Place> all = places(paragraph, text, maxWidth);
    for (int limit = maxWidth;;) {
        const std::vector<size_t> starts = cheapestBreaks(text, all, limit);
        QStringList lines;
        int over = 0;
        for (size_t k = 0; k + 1 < starts.size(); ++k) {
            const Place& start = all[starts[k]];
            const Place& end = all[starts[k + 1]];
            const int begin = text.at[size_t(start.start)];
            lines << paragraph.mid(begin, text.at[size_t(end.end)] - begin);
            if (text.width(start.start, end.end) <= limit)
                over = std::max(over, measured(start.start, end.end) - maxWidth);
        }
        if (over <= 0 || over >= limit) return lines;
        limit -= over;
    }
}

}  // namespace

QStringList messageLines(const QString& text, const QFontMetrics& metrics, int maxWidth) {
    const QFontMetricsF exact(metrics);
    QStringList out;
    for (const QString& paragraph : text.split(QLatin1Char('\n')))
        out << paragraphLines(paragraph, exact, std::max(maxWidth, 1));
    return out;
}

int messageLineWidth(const QFontMetrics& metrics, int screenWidth) {
    constexpr int kCharacters = 40;
    const int widest = kCharacters * metrics.horizontalAdvance(QChar(0x3042));  // "あ"
    return screenWidth > 0 ? std::min(widest, screenWidth * 3 / 5) : widest;
}

}  // namespace nm
