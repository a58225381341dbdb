// Formatted-text line breaking.
#include "device/formatted_text.h"

#include "device/drawing_device.h"

namespace nm {

namespace {

// Characters after and before which a line may break without a space:
// Japanese (and other wide) characters break anywhere.
bool IsWide(QChar c) {
    const ushort u = c.unicode();
    return u >= 0x2E80 && !(u >= 0xFF61 && u <= 0xFF9F) && !(u >= 0xD800 && u <= 0xDFFF);
}

// Splits one paragraph into pieces that may not be broken: runs of narrow
// non-space characters, single spaces and single wide characters.
QStringList Pieces(const QString& paragraph) {
    QStringList pieces;
    QString word;
    for (QChar c : paragraph) {
        if (c == ' ' || IsWide(c)) {
            if (!word.isEmpty()) pieces << word;
            word.clear();
            pieces << QString(c);
        } else {
            word += c;
        }
    }
    if (!word.isEmpty()) pieces << word;
    return pieces;
}

QStringList BreakParagraph(const QString& paragraph, int width,
                           const std::function<int(const QString&)>& measure) {
    QStringList lines;
    QString line;
    for (const QString& piece : Pieces(paragraph)) {
        if (line.isEmpty() && piece == " " && !lines.isEmpty()) continue;
        const QString longer = line + piece;
        if (!line.isEmpty() && measure(longer) > width) {
            while (line.endsWith(' ')) line.chop(1);
            lines << line;
            line = piece == " " ? QString() : piece;
        } else {
            line = longer;
        }
    }
    lines << line;
    return lines;
}

}  // namespace

QStringList BreakTextLines(const QString& text, unsigned format, int width,
                           const std::function<int(const QString&)>& measure) {
    if (format & kTextSingleLine) {
        QString line = text;
        line.remove('\r');
        line.replace('\n', ' ');
        return {line};
    }
    QString normal = text;
    normal.replace("\r\n", "\n");
    QStringList lines;
    for (const QString& paragraph : normal.split('\n')) {
        if (format & kTextWordBreak) lines << BreakParagraph(paragraph, width, measure);
        else lines << paragraph;
    }
    return lines;
}

}  // namespace nm
