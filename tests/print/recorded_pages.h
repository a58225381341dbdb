// The pages of a page-file run read back: a document form whose preview
// only keeps the page offsets, and the texts drawn on each recorded page
// with their places.
#pragma once

#include "device/emf_player.h"
#include "print/page_file.h"
#include "support/primitive_log.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

namespace nm::test {

template <typename Form>
class RecordedRun : public Form {
public:
    using Form::Form;
    QStringList PreviewPages;

protected:
    bool ShowPreview(const QStringList& metaPos, const QString&) override {
        PreviewPages = metaPos;
        return false;
    }
};

struct PlacedText {
    int x = 0, y = 0;
    QString text;
};

// What was drawn on every recorded page, one primitive per line.
inline QList<QStringList> PagePrimitives(const QString& pageFile, const QStringList& metaPos) {
    PageFileReader reader;
    EXPECT_TRUE(reader.Open(pageFile));
    QList<QStringList> pages;
    for (const QString& offset : metaPos) {
        PrimitiveLog log(96);
        QString error;
        EXPECT_TRUE(PlayEmf(reader.PageAt(offset.toLongLong()), log, &error)) << error.toStdString();
        pages << log.lines;
    }
    return pages;
}

inline QList<PlacedText> PlacedTexts(const QStringList& primitives) {
    static const QRegularExpression re(R"re(^text (-?\d+),(-?\d+) "(.*)" font )re");
    QList<PlacedText> texts;
    for (const QString& line : primitives)
        if (const auto m = re.match(line); m.hasMatch())
            texts.push_back({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3)});
    return texts;
}

// The texts of every recorded page in drawing order.
inline QList<QStringList> PageTexts(const QString& pageFile, const QStringList& metaPos) {
    QList<QStringList> pages;
    for (const QStringList& primitives : PagePrimitives(pageFile, metaPos)) {
        QStringList texts;
        for (const PlacedText& t : PlacedTexts(primitives)) texts << t.text;
        pages << texts;
    }
    return pages;
}

// The texts of a page as lines: texts at one height joined by " " from
// left to right, the lines from top to bottom.
inline QStringList TextLines(const QStringList& primitives) {
    std::map<int, std::map<int, QStringList>> rows;
    for (const PlacedText& t : PlacedTexts(primitives)) rows[t.y][t.x] << t.text;
    QStringList lines;
    for (const auto& [y, cells] : rows) {
        QStringList parts;
        for (const auto& [x, texts] : cells) parts << texts;
        lines << parts.join(' ');
    }
    return lines;
}

}  // namespace nm::test
