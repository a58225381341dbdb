// Breaking a message into a box's lines; see message_lines.h.
#include "controls/message_lines.h"

#include <QTextBoundaryFinder>

#include <algorithm>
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

class ParagraphBreaker {
public:
    ParagraphBreaker(const QString& paragraph, const QFontMetrics& metrics)
        : text_(paragraph), metrics_(metrics), places_(breakPlaces(paragraph)) {}

    // The width of the part [from, to), trailing spaces left out.
    int width(int from, int to) const {
        while (to > from && text_[to - 1].isSpace()) --to;
        return metrics_.horizontalAdvance(text_.mid(from, to - from));
    }

    // The line starts when each line takes as much as fits in `lineWidth`.
    std::vector<int> fill(int lineWidth) const {
        std::vector<int> starts{0};
        int start = 0;
        while (width(start, int(text_.size())) > lineWidth) {
            int end = furthest(places_.opportunities, start, lineWidth);
            if (end < 0) end = furthest(places_.anywhere, start, lineWidth);
            if (end < 0) end = nextAfter(start);  // a single character wider than the line
            if (end <= start || end >= text_.size()) break;
            while (end < text_.size() && text_[end].isSpace()) ++end;
            if (end >= text_.size()) break;
            starts.push_back(end);
            start = end;
        }
        return starts;
    }

    QStringList lines(const std::vector<int>& starts) const {
        QStringList out;
        for (size_t k = 0; k < starts.size(); ++k) {
            const int to = k + 1 < starts.size() ? starts[k + 1] : int(text_.size());
            int end = to;
            while (end > starts[k] && text_[end - 1].isSpace()) --end;
            out << text_.mid(starts[k], end - starts[k]);
        }
        return out;
    }

private:
    int furthest(const std::vector<int>& places, int start, int lineWidth) const {
        int best = -1;
        for (int at : places) {
            if (at <= start) continue;
            if (width(start, at) > lineWidth) break;
            best = at;
        }
        return best;
    }

    int nextAfter(int start) const {
        for (int at : places_.anywhere)
            if (at > start) return at;
        return int(text_.size());
    }

    const QString& text_;
    const QFontMetrics& metrics_;
    BreakPlaces places_;
};

// One paragraph: whole when it fits, else in as few lines as the widest line
// allows, each line as narrow as that number of lines allows, so that the
// lines come out about equally wide.
QStringList paragraphLines(const QString& paragraph, const QFontMetrics& metrics, int maxWidth) {
    const ParagraphBreaker breaker(paragraph, metrics);
    const int total = breaker.width(0, int(paragraph.size()));
    if (total <= maxWidth) return {paragraph};
    const size_t count = breaker.fill(maxWidth).size();
    int low = total / int(count);
    int high = maxWidth;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (breaker.fill(middle).size() <= count)
            high = middle;
        else
            low = middle + 1;
    }
    return breaker.lines(breaker.fill(high));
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
