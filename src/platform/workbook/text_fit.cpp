// The width of a cell's text and its fit; see text_fit.h.
#include "platform/workbook/text_fit.h"

#include <cmath>

namespace nm::xlsx {
namespace {

// Widths in thousandths of an em of the printable ASCII characters from
// the blank on: the widest of DejaVu Sans, IPAPGothic and IPAGothic's fixed
// half width of 500, wider than ＭＳ Ｐゴシック's digit of 0.55 ems (8 pixels
// at 11 points), in which the column widths are counted.
constexpr short kAsciiWidths[95] = {
    500, 500, 500, 838, 636, 950, 780, 500, 500, 500, 500, 838, 500, 500, 500, 500,  // blank to /
    636, 636, 636, 636, 636, 636, 636, 636, 636, 636, 500, 500, 838, 838, 838, 551,  // 0 to ?
    1000, 684, 686, 725, 770, 632, 575, 775, 752, 500, 500, 656, 557, 902, 760, 797,  // @ to O
    621, 797, 695, 635, 611, 747, 684, 989, 686, 619, 685, 500, 500, 500, 838, 500,  // P to _
    500, 613, 635, 550, 635, 615, 500, 635, 634, 500, 500, 579, 500, 974, 634, 612,  // ` to o
    635, 635, 500, 521, 500, 634, 592, 818, 592, 592, 525, 636, 500, 636, 838,  // p to ~
};

// Lines are counted one em shorter than their room: the programs keep some
// characters off the start or end of a line and carry them over.
constexpr double kLineSlackEms = 1;
// A line's height in ems: Excel gives ＭＳ Ｐゴシック 11 a row of 13.5 points
// (1.23 ems), DejaVu Sans takes 1.16 ems, the IPA faces 1.08.
constexpr double kLineHeightEms = 1.25;

bool SingleByte(char16_t c) { return c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F); }

double CharEms(char16_t c) {
    if (c >= 0x20 && c < 0x7F) return kAsciiWidths[c - 0x20] / 1000.0;
    if (SingleByte(c)) return 0.5;
    return 1;
}

}  // namespace

double TextEms(const QString& text) {
    double ems = 0;
    for (const QChar c : text) ems += CharEms(c.unicode());
    return ems;
}

int WrappedLines(const QString& text, double lineEms) {
    if (text.isEmpty()) return 0;
    int lines = 1;
    double used = 0;
    // Places a piece that cannot be broken: on this line, or on the next.
    const auto place = [&](double ems) {
        if (used > 0 && used + ems > lineEms) {
            ++lines;
            used = 0;
        }
        used += ems;
    };
    for (qsizetype i = 0; i < text.size();) {
        const char16_t c = text[i].unicode();
        if (c == u' ') {
            // A blank where the line ends starts no line of its own.
            used += CharEms(c);
            ++i;
            continue;
        }
        if (!SingleByte(c)) {
            place(CharEms(c));
            ++i;
            continue;
        }
        // A word of single-byte characters up to the next blank or
        // double-byte character: whole where a line holds it, else from the
        // start of a line on, broken anywhere.
        qsizetype end = i;
        double word = 0;
        while (end < text.size() && text[end] != u' ' && SingleByte(text[end].unicode()))
            word += CharEms(text[end++].unicode());
        if (word <= lineEms) {
            place(word);
        } else {
            if (used > 0) {
                ++lines;
                used = 0;
            }
            for (; i < end; ++i) place(CharEms(text[i].unicode()));
        }
        i = end;
    }
    return lines;
}

TextFit FitText(const QString& text, double points, double widthPoints, double heightPoints, double minPoints) {
    const double ems = TextEms(text);
    if (ems * points <= widthPoints || points <= minPoints) return {points, false};
    const double oneLine = std::floor(widthPoints / ems * 2) / 2;
    if (oneLine >= minPoints) return {oneLine, false};
    // Below the smallest size on one line: in lines, as large as the room's
    // height lets their number stand.
    for (double size = std::floor(points * 2) / 2; size >= minPoints; size -= 0.5) {
        const int lines = WrappedLines(text, widthPoints / size - kLineSlackEms);
        if (lines * size * kLineHeightEms <= heightPoints) return {size, true};
    }
    return {minPoints, true};
}

}  // namespace nm::xlsx
