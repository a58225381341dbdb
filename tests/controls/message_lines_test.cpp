// The lines a message box breaks the program's long messages into, in the
// IPA fonts at a range of box widths: every line fits, none starts with a
// mark that may not start a line or ends with an opening bracket, a Latin
// word breaks only when no line holds it, nothing is lost, a paragraph's
// indent stays on its first line, and the lines of a broken paragraph are
// about equally wide (no lone "い。" at its end). Texts no line holds whole
// are broken at the box's width all the same, in time linear in the text.
#include "controls/message_lines.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

namespace nm {
namespace {

// Long messages of the program as it shows them (paragraphs split at "\n").
const char* const kMessages[] = {
    "元号ファイルに登録されていない元号が使用されています。この元号を登録しますか？",
    "選択したコピー先のフォルダの品名マスタは現在使用中です。使用中の品名マスタは入れ替えできません。",
    "このレコードは削除できません。見積書を作成するには、少なくとも１件の品名マスタが必要です。",
    "印刷枠内に収まらない品名又は備考があります。品名又は備考の文字数を修正してください。",
    "\n表示中の見積書があります。修復作業を行うには全ての見積書を閉じてください。",
    "品名ﾏｽﾀが品名管理ﾌｧｲﾙに登録されていません。使用する品名ﾏｽﾀを品名管理ﾌｧｲﾙ に登録してください。",
    "\nコードを入力してください（行を取り消すには Esc キー）",
    "\nｸﾞﾘｯﾄﾞの大きさは 1 から 10 の範囲で入力してください",
    "品名、分類、セット品番、各種マスタファイルを退避フォルダにコピーします。\nコピー先 /home/user/Nemoria/Backup/20240401",
    "表示を有効にするには一旦画面を閉じてください。",
};

// `piece` repeated to `length` characters.
QString repeated(const QString& piece, int length) {
    QString text;
    while (text.size() < length) text += piece;
    return text.left(length);
}

// A message text, and whether it has a place to break within every line
// (one that has none is broken at the box's width, marks or not).
struct Message {
    QString text;
    bool breakable = true;
};

// The program's messages, then texts it may be handed that no line holds
// whole: a long path, a run of marks no line may start with, paragraphs
// indented with three half-width and five full-width blanks, a word of
// letters outside the basic plane (surrogate pairs), a run of marks
// written with a combining sound mark, and runs of zero-width spaces far
// longer than a line is pixels wide at a paragraph's start, inside and at
// its end.
std::vector<Message> messages() {
    std::vector<Message> out;
    for (const char* message : kMessages) out.push_back({QString::fromUtf8(message)});
    out.push_back({QStringLiteral("コピー先 /home/user/Nemoria") + repeated(QStringLiteral("/Backup/20240401"), 3980)});
    out.push_back({QString(3000, QChar(0x30FC)), false});  // ー
    out.push_back({QStringLiteral("   ") + QString::fromUtf8(kMessages[1])});
    out.push_back({QString(5, QChar(0x3000)) + QString::fromUtf8(kMessages[2])});
    out.push_back({repeated(QString::fromUtf8("𝐀𝐁𝐂𝐃𝐄𝐅𝐆𝐇𝐈𝐉𝐊𝐋𝐌𝐍𝐎𝐏𝐐𝐑𝐒𝐓𝐔𝐕𝐖𝐗𝐘𝐙"), 600)});
    out.push_back({repeated(QString::fromUtf8("ーゝ\u3099"), 900), false});  // ーゞ, the sound mark combining
    const QString a60(60, QChar(0x3042));  // あ
    const auto zeroWidth = [](int length) { return QString(length, QChar(0x200B)); };
    out.push_back({zeroWidth(1000) + a60 + zeroWidth(20000) + a60 + zeroWidth(1000)});
    return out;
}

const QString kNoLineStart = QString::fromUtf8("、。，．・：；？！ー」』）ぁぃぅぇぉっゃゅょァィゥェォッャュョｰｯ｡､");
const QString kNoLineEnd = QString::fromUtf8("「『（［｢");

bool blank(const QString& text) { return text.trimmed().isEmpty(); }

TEST(MessageLines, LongMessagesBreakWhereJapaneseBreaksIntoLinesOfOneWidth) {
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const int em = metrics.horizontalAdvance(QChar(0x3042));
    for (const Message& message : messages()) {
        const QString& text = message.text;
        for (int chars = 6; chars <= 40; ++chars) {
            const int maxWidth = chars * em;
            SCOPED_TRACE(text.left(60).toStdString() + " at " + std::to_string(chars));
            // The text's own line breaks are kept; each paragraph is broken on its own.
            QStringList all;
            for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
                const QStringList lines = messageLines(paragraph, metrics, maxWidth);
                all << lines;
                // The lines are the paragraph as it is, from its first blank
                // on, less the blanks at its breaks and its end, each line
                // starting and ending between whole characters.
                QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, paragraph);
                const auto between = [&](qsizetype at) {
                    characters.setPosition(at);
                    return paragraph.isEmpty() || characters.isAtBoundary();
                };
                qsizetype at = 0;
                for (qsizetype k = 0; k < lines.size(); ++k) {
                    while (k > 0 && at < paragraph.size() && paragraph[at].isSpace()) ++at;
                    ASSERT_EQ(paragraph.mid(at, lines[k].size()), lines[k]) << k;
                    EXPECT_TRUE(between(at)) << lines[k].toStdString();
                    at += lines[k].size();
                    EXPECT_TRUE(between(at)) << lines[k].toStdString();
                    // A broken paragraph makes no empty line, nor one
                    // that draws nothing.
                    EXPECT_TRUE(blank(paragraph) || !blank(lines[k])) << k;
                    EXPECT_TRUE(lines.size() == 1 || metrics.horizontalAdvance(lines[k]) > 0) << k;
                }
                EXPECT_TRUE(blank(paragraph.mid(at)));
                int widest = 0, narrowest = maxWidth;
                for (qsizetype k = 0; k < lines.size(); ++k) {
                    const QString& line = lines[k];
                    const int width = metrics.horizontalAdvance(line);
                    EXPECT_LE(width, maxWidth) << line.toStdString();
                    if (message.breakable && k > 0) {
                        EXPECT_FALSE(kNoLineStart.contains(line.front())) << line.toStdString();
                    }
                    if (message.breakable && k + 1 < lines.size()) {
                        EXPECT_FALSE(kNoLineEnd.contains(line.back())) << line.toStdString();
                    }
                    widest = std::max(widest, width);
                    narrowest = std::min(narrowest, width);
                }
                // A paragraph that fits stays whole; a broken one has no
                // line much narrower than its widest.
                if (metrics.horizontalAdvance(paragraph) <= maxWidth) {
                    EXPECT_EQ(lines.size(), 1);
                }
                if (lines.size() > 1) {
                    EXPECT_GE(2 * narrowest, widest) << lines.join('/').toStdString();
                }
                // A word of Latin letters or digits is broken only when a
                // line cannot hold it.
                const QString joined = lines.join(QChar(1));
                static const QRegularExpression splitWord(QStringLiteral("([A-Za-z0-9]+)\x01([A-Za-z0-9]+)"));
                for (auto m = splitWord.globalMatch(joined); m.hasNext();) {
                    const QString word = m.next().captured(0).remove(QChar(1));
                    EXPECT_GT(metrics.horizontalAdvance(word), maxWidth) << word.toStdString();
                }
            }
            EXPECT_EQ(messageLines(text, metrics, maxWidth), all);
        }
    }
}

// A font that kerns some letters apart ("AA" and "-G" in DejaVu Sans) draws
// a line wider than its characters' advances add up to: the lines are
// measured as drawn all the same, and every one fits.
TEST(MessageLines, LinesFitAsDrawnInAFontThatKernsLettersApart) {
    if (!QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans"))) GTEST_SKIP() << "DejaVu Sans is not installed";
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const QString text = repeated(QStringLiteral("AAAA-GAAA "), 400);
    for (int maxWidth = 30; maxWidth <= 300; ++maxWidth)
        for (const QString& line : messageLines(text, metrics, maxWidth))
            EXPECT_LE(metrics.horizontalAdvance(line), maxWidth) << line.toStdString();
}

// The thread's CPU time of f in seconds (a busy machine stretches the wall
// clock, not this).
double cpuSeconds(const std::function<void()>& f) {
    timespec start{}, end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    f();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    return double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
}

// A text of tens of thousands of characters takes a small part of a
// second: the time grows with the text, not with the text times the line.
// So it does where the characters take no room (a run of zero-width spaces)
// or next to none (letters set closer than their width, 1/64 of a pixel
// each): a line holds no more characters than it is pixels wide. The bound
// leaves a slow machine and the sanitizers a wide margin; measuring every
// growing part of a line took many seconds, and so does trying every
// longer line of such characters.
TEST(MessageLines, LongTextsBreakInAFractionOfASecond) {
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(12);
    QFont closeSet = font;
    closeSet.setLetterSpacing(QFont::AbsoluteSpacing, -12 + 1.0 / 64);
    const int widest = messageLineWidth(QFontMetrics(font), 1920);
    QString japanese;
    for (const char* message : kMessages) japanese += QString::fromUtf8(message).remove(QLatin1Char('\n'));
    const QString a(1, QChar(0x3042));
    const struct {
        QFont font;
        QString text;
        int maxWidth;
        qsizetype lines;  // at least
    } cases[] = {
        {font, repeated(QStringLiteral("/home/user/Nemoria/Backup/20240401"), 20000), widest, 200},
        {font, repeated(japanese, 20000), widest, 200},
        {font, repeated(a, 60) + QString(20000, QChar(0x200B)) + repeated(a, 60), widest, 3},
        // 312 pixels of letters, in lines of no more than 120 of them.
        {closeSet, repeated(a, 20000), 120, 20000 / 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.left(40).toStdString());
        const QFontMetrics metrics(c.font);
        QStringList lines;
        EXPECT_LT(cpuSeconds([&] { lines = messageLines(c.text, metrics, c.maxWidth); }), 2.0);
        EXPECT_GE(lines.size(), c.lines);
    }
}

TEST(MessageLines, TheWidestLineIsFortyCharactersOrThreeFifthsOfTheScreen) {
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const int em = metrics.horizontalAdvance(QChar(0x3042));
    EXPECT_EQ(messageLineWidth(metrics, 1600), 40 * em);
    EXPECT_EQ(messageLineWidth(metrics, 640), 384);
    EXPECT_EQ(messageLineWidth(metrics, 0), 40 * em);
}

}  // namespace
}  // namespace nm
