// The lines a message box breaks the program's long messages into, in the
// IPA fonts at a range of box widths: every line fits, none starts with a
// mark that may not start a line or ends with an opening bracket, a Latin
// word breaks only when no line holds it, nothing is lost, and the lines of
// a broken paragraph are about equally wide (no lone "い。" at its end).
#include "controls/message_lines.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QRegularExpression>

#include <gtest/gtest.h>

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

const QString kNoLineStart = QString::fromUtf8("、。，．・：；？！ー」』）ぁぃぅぇぉっゃゅょァィゥェォッャュョｰｯ｡､");
const QString kNoLineEnd = QString::fromUtf8("「『（［｢");

TEST(MessageLines, LongMessagesBreakWhereJapaneseBreaksIntoLinesOfOneWidth) {
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const int em = metrics.horizontalAdvance(QChar(0x3042));
    for (const char* message : kMessages) {
        const QString text = QString::fromUtf8(message);
        for (int chars = 6; chars <= 40; ++chars) {
            const int maxWidth = chars * em;
            SCOPED_TRACE(text.toStdString() + " at " + std::to_string(chars));
            // The text's own line breaks are kept; each paragraph is broken on its own.
            QStringList all;
            for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
                const QStringList lines = messageLines(paragraph, metrics, maxWidth);
                all << lines;
                EXPECT_EQ(lines.join(QString()).remove(QLatin1Char(' ')), QString(paragraph).remove(QLatin1Char(' ')));
                int widest = 0, narrowest = maxWidth;
                for (qsizetype k = 0; k < lines.size(); ++k) {
                    const QString& line = lines[k];
                    const int width = metrics.horizontalAdvance(line);
                    EXPECT_LE(width, maxWidth) << line.toStdString();
                    if (k > 0) EXPECT_FALSE(kNoLineStart.contains(line.front())) << line.toStdString();
                    if (k + 1 < lines.size()) EXPECT_FALSE(kNoLineEnd.contains(line.back())) << line.toStdString();
                    widest = std::max(widest, width);
                    narrowest = std::min(narrowest, width);
                }
                // A paragraph that fits stays whole; a broken one has no
                // line much narrower than its widest.
                if (metrics.horizontalAdvance(paragraph) <= maxWidth) EXPECT_EQ(lines.size(), 1);
                if (lines.size() > 1) EXPECT_GE(2 * narrowest, widest) << lines.join('/').toStdString();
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
