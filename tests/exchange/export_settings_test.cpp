// The settings file of the estimate export: its lines as written, and what
// reading gives for hand-edited or damaged files.
#include "app/exchange/export_catalogues.h"
#include "app/exchange/export_settings.h"
#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace nm {
namespace {

QStringList linesOf(const QByteArray& bytes) {
    QStringList lines = cp932::decode(bytes).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.last(), QString()) << "every line ends with CR LF";
    lines.removeLast();
    return lines;
}

std::vector<FieldRow> twelveDetailFields() {
    const std::vector<FieldRow> all = detailCatalogue();
    // fMei to fKin.
    return {all.begin() + 6, all.begin() + 18};
}

ExportSettings chosenAll() {
    ExportSettings s;
    s.kind = 1;
    s.header.assign(headerCatalogue());
    s.detail.assign(twelveDetailFields());
    return s;
}

TEST(ExportSettings, WritesCountsAndCommaTextLines) {
    const QStringList lines = linesOf(exportSettingsBytes(chosenAll()));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "1,1");
    EXPECT_EQ(lines[1], "1040");
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("項目名,見積No.,提出日付,")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral(",fMisNo2,fNengo2,")));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(",fTeiKin")));
    EXPECT_EQ(lines[4], "2013");
    // fKin's label holds blanks: quoted.
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("項目名,名称,見積数,")));
    EXPECT_TRUE(lines[5].endsWith(QStringLiteral(",\"金  額\"")));
    EXPECT_TRUE(lines[6].startsWith(QStringLiteral(",fMei,fMSu,")));
    EXPECT_TRUE(lines[6].endsWith(QStringLiteral(",fKin")));
}

TEST(ExportSettings, AnEmptiedHeaderListIsNotWritten) {
    ExportSettings s = chosenAll();
    s.header.remove(0);
    s.header.assign({});
    const QStringList lines = linesOf(exportSettingsBytes(s));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], "2013");
    // Read back: the header list keeps its defaults.
    ExportSettings back;
    back.header.assign(headerCatalogue());
    readExportSettings(exportSettingsBytes(s), back);
    EXPECT_EQ(back.header.rows(), headerCatalogue());
    EXPECT_EQ(back.detail.rows(), s.detail.rows());
}

TEST(ExportSettings, ReadsBackWhatItWrote) {
    ExportSettings s = chosenAll();
    s.kind = 2;
    s.cover = false;
    ExportSettings back;
    readExportSettings(exportSettingsBytes(s), back);
    EXPECT_EQ(back.kind, 2);
    EXPECT_FALSE(back.cover);
    EXPECT_EQ(back.header.rows(), s.header.rows());
    EXPECT_EQ(back.detail.rows(), s.detail.rows());
}

// Files edited by hand: what each gives, from the defaults (kind 0, cover
// on, header list the catalogue, detail list {fMei}).
TEST(ExportSettings, ReadsDamagedOrEditedFiles) {
    const std::vector<FieldRow> detailDefault{{"名称", "fMei"}};
    const struct {
        const char* file;
        int kind;
        bool cover;
        bool headerDefault;
        std::vector<FieldRow> detail;
    } cases[] = {
        {"2,0\r\n", 2, false, true, detailDefault},
        {"x,1\r\n2003\r\n項目名,品番,単位\r\n,fHinban,fTani\r\n", 0, true, true,
         {{"品番", "fHinban"}, {"単位", "fTani"}}},
        {"3,1\r\n", 3, true, true, detailDefault},
        {"4,1\r\n", 0, true, true, detailDefault},
        {"99,1\r\n", 0, true, true, detailDefault},
        {"0\r\n", 0, false, true, detailDefault},
        // A count that is not a number leaves that list and stops reading.
        {"1,1\r\n1abc\r\n項目名,見積No.\r\n,fMisNo2\r\n2002\r\n項目名,品番\r\n,fHinban\r\n", 1, true, true,
         detailDefault},
        {"1,1\r\n20x2\r\n項目名,品番\r\n,fHinban\r\n", 1, true, true, detailDefault},
        // Fewer values than rows: the rows are empty; more: dropped.
        {"0,1\r\n2004\r\n項目名,品番\r\n,fHinban\r\n", 0, true, true,
         {{"品番", "fHinban"}, {"", ""}, {"", ""}}},
        {"0,1\r\n2002\r\n項目名,品番,単位\r\n, fHinban ,fTani\r\n", 0, true, true, {{"品番", "fHinban"}}},
        // A count line without its two lines.
        {"0,1\r\n2003", 0, true, true, {{"", ""}, {"", ""}}},
        // A header block only replaces the header list.
        {"0,1\r\n1002\r\n項目名,工事名\r\n,fKMei\r\n", 0, true, false, detailDefault},
        {"", 0, true, true, detailDefault},
    };
    for (const auto& c : cases) {
        ExportSettings s;
        s.header.assign(headerCatalogue());
        s.detail.assign(detailDefault);
        readExportSettings(cp932::encode(QString::fromUtf8(c.file)), s);
        SCOPED_TRACE(c.file);
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.cover, c.cover);
        EXPECT_EQ(s.header.rows() == headerCatalogue(), c.headerDefault);
        EXPECT_EQ(s.detail.rows(), c.detail);
    }
}

}  // namespace
}  // namespace nm
