// The fixed-layout list print on a recording device: columns, captions over
// every column, the row limit, rules, the title band's right-hand labels,
// the rows of every master, and a paper too small for one row.
#include "list_print_fixture.h"

#include "layoutobjects/device_geometry.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/layout_font.h"
#include "platform/errors.h"
#include "support/scratch.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

using namespace nm;
using namespace nm::test;

namespace {

class ListPrintForm : public ListPrintFixture {
protected:
    // A few rows of every master a list prints.
    void addEveryMaster() {
        addPersons(1);
        for (const char* file : {"M6BCO.DB"}) append(dbm->DbTbl, file, {{"fBikCD", 1}, {"fBikou", "備考一"}});
        append(dbm->DbTbl, "M6KOM.DB", {{"fCD", 1}, {"fMei", "仮設工事"}});
        append(dbm->DbTbl, "M6TANI.DB", {{"fCode", 1}, {"fMei", "ｍ"}});
        append(dbm->DbTbl, "M6HAT.db", {{"fCD", 1}, {"fMei", "山田商店"}});
        append(dbm->DbTbl, "M8GRP.DB", {{"fCD", 3}, {"fMei", "官公庁"}});
        append(dbm->DbTbl, "M8TIS.DB", {{"fTeiCD", 1}, {"fTei1", "甲社"}, {"fHasu", 2}, {"fCD2", 3}, {"fTRitsu", 95}});
        append(dbm->DbTbl, "M8TIS.DB", {{"fTeiCD", 2}, {"fTei1", "乙社"}, {"fCD2", 0}});
        append(dbm->DbTbl, "M8TIS.DB", {{"fTeiCD", 3}, {"fTei1", "丙社"}, {"fHasu", 7}});
        append(dbm->DbTbl, "M9FUK.DB", {{"fCD", 12}, {"fMei", "複合式"}, {"fSiki1", "A*B"}});
        append(dbm->DbTbl, "M7HINCD.DB", {{"fCD", 300}, {"fMei", "配管"}, {"fFTanCD", 12}});
        append(dbm->DbTbl, "M7HINCD.DB", {{"fCD", 301}, {"fMei", "電気"}, {"fFTanCD", 99}});
        append(dbm->DbTbl, "M9KIS.DB", {{"fCD1", 5}, {"fCD2", 1}, {"fMei", "範囲外"}, {"fSyuTai", 5}, {"fKeiKu", 2}});
        append(dbm->DbTbl, "M9KIS.DB", {{"fCD1", 50}, {"fCD2", 2}, {"fMei", "材料式"}, {"fSyuTai", 2}});
        append(dbm->DbHin, "M9HINMEI.DB", {{"fCD", 1001}, {"fMei", "セットA"}, {"fSetFlg", "1"}});
        append(dbm->DbHin, "M9HINMEI.DB", {{"fCD", 1002}, {"fMei", "部品B"}, {"fHinSu1", 2.5}});
        append(dbm->DbHin, "M9HINMEI.DB", {{"fCD", 1003}, {"fMei", "部品C"}});
        append(dbm->DbHin, "M9HINSET.DB", {{"fCD", 1001}, {"fGyo", 1}, {"fHinCD", 1002}, {"fbai", 3}, {"fKu1", 1}});
        append(dbm->DbHin, "M9HINSET.DB", {{"fCD", 1001}, {"fGyo", 2}, {"fHinCD", 1003}, {"fbai", 4}, {"fKu1", 0}});
        append(dbm->DbHin, "M9HINSET.DB", {{"fCD", 1001}, {"fGyo", 3}, {"fHinCD", 1009}, {"fbai", 1.5}, {"fKu1", 0}});
        append(dbm->DbHin, "M9HIMST.DB", {{"fCD", 5}, {"fHinsyu", 120}, {"fMei", "鋼材"}});
        append(dbm->DbTbl, "M10SYA.db", {{"fCD", 1}, {"fMei1", "自社"}, {"fTNo", "T1234"}, {"fURL", "https://example.jp"}});
        append(dbm->DbTbl, "M8PRH.db", {{"fCD", 1}, {"fMei", "標準"}, {"fHinM", "品名"}, {"fHBanM", "品番"}});
    }
};

struct ListClip {
    int left = 0, top = 0, right = 0, bottom = 0;
};

QList<ListClip> ListClips(const QStringList& page) {
    static const QRegularExpression re(R"(^clip (-?\d+),(-?\d+),(-?\d+),(-?\d+)$)");
    QList<ListClip> clips;
    for (const QString& line : page)
        if (const auto m = re.match(line); m.hasMatch())
            clips.push_back({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()});
    return clips;
}

// The x of every drawing of `text` on the page.
QList<int> ListXs(const QStringList& page, const QString& text) {
    QList<int> xs;
    for (const PlacedText& t : PlacedTexts(page))
        if (t.text == text) xs << t.x;
    return xs;
}

// The rules as "y width", in drawing order.
QStringList ListRules(const QStringList& page) {
    static const QRegularExpression re(R"(^line -?\d+,(-?\d+)--?\d+,-?\d+ pen (\d+)/)");
    QStringList rules;
    for (const QString& line : page)
        if (const auto m = re.match(line); m.hasMatch()) rules << m.captured(1) + " " + m.captured(2);
    return rules;
}

QStringList ListTexts(const QList<QStringList>& pages) {
    QStringList texts;
    for (const QStringList& page : pages)
        for (const PlacedText& t : PlacedTexts(page)) texts << t.text;
    return texts;
}


TEST_F(ListPrintForm, ColumnsCaptionsRowLimitAndRulesOnA4At600Dpi) {
    // The order destinations' list: code and name, narrow enough for three
    // columns on A4.
    for (int i = 1; i <= 120; ++i) append(dbm->DbTbl, "M6HAT.db", {{"fCD", i}, {"fMei", QStringLiteral("発注%1").arg(i)}});
    struct Case {
        int columns, height;
        int rowsInFirstColumn;
    };
    // Rows start at 20 mm (472 px) and are 5 mm (118 px) high; the limit is
    // the height less 10 mm (236 px). A height of 472 + 10 x 118 + 236 lets
    // the tenth row end exactly on the limit: it goes to the next column.
    const Case cases[] = {
        {3, kA4H600, 53},
        {3, 472 + 10 * 118 + 236, 9},
        {1, 472 + 10 * 118 + 237, 10},
    };
    for (const Case& c : cases) {
        RecordedList list(*dbm, MasterListForm(16, false));
        int start = 0, end = 0;
        list.HaniSet(start, end, c.columns);
        const QList<QStringList> pages = compose(list, 600, kA4W600, c.height);
        const QStringList& page = pages.front();
        const int width = (kA4W600 - MmToDeviceX(600, 200) - (c.columns - 1) * MmToDeviceX(600, 50)) / c.columns;
        EXPECT_EQ(list.ColWidth, width);
        // Captions over every column, each column clipped to its width.
        const QList<int> captionXs = ListXs(page, QStringLiteral("ｺｰﾄﾞ"));
        ASSERT_EQ(captionXs.size(), c.columns) << c.height;
        for (int i = 1; i < c.columns; ++i) EXPECT_EQ(captionXs[i] - captionXs[i - 1], width + 118);
        for (const ListClip& clip : ListClips(page)) EXPECT_EQ(clip.right - clip.left, width);
        // Rows go down the first column, then the second.
        const QList<int> first = ListXs(page, QStringLiteral("発注1"));
        const QList<int> next = ListXs(page, QStringLiteral("発注%1").arg(c.rowsInFirstColumn + 1));
        const QList<int> last = ListXs(page, QStringLiteral("発注%1").arg(c.rowsInFirstColumn));
        ASSERT_EQ(first.size(), 1);
        ASSERT_EQ(last.size(), 1);
        EXPECT_EQ(last[0], first[0]) << c.height;
        if (c.columns > 1) {
            ASSERT_EQ(next.size(), 1);
            EXPECT_EQ(next[0] - first[0], width + 118) << c.height;
        } else {
            // One column: the next row begins the next page.
            ASSERT_GE(pages.size(), 2);
            EXPECT_EQ(ListXs(pages[1], QStringLiteral("発注%1").arg(c.rowsInFirstColumn + 1)), first);
        }
        // Every row's own rule is one pixel; the last row of a column gets a
        // heavier one (600 / 90 pixels) over its own.
        const QStringList rules = ListRules(page);
        const int bottom = 472 + c.rowsInFirstColumn * 118;
        EXPECT_TRUE(rules.contains(QStringLiteral("%1 1").arg(bottom))) << rules.join('|').toStdString();
        EXPECT_TRUE(rules.contains(QStringLiteral("%1 6").arg(bottom))) << rules.join('|').toStdString();
        EXPECT_TRUE(rules.contains(QStringLiteral("354 6")));  // over the captions
        EXPECT_TRUE(rules.contains(QStringLiteral("472 6")));  // under them
    }
}

TEST_F(ListPrintForm, PreviewRulesAreOnePixel) {
    addPersons(3);
    RecordedList list(*dbm, MasterListForm(5, false));
    int start = 0, end = 0;
    list.HaniSet(start, end, 2);
    for (const QString& rule : ListRules(compose(list, 96, 794, 1123).front()))
        EXPECT_TRUE(rule.endsWith(QLatin1String(" 1"))) << rule.toStdString();
}

TEST_F(ListPrintForm, DateAndPageKeepTheirDistanceFromTheRightEdge) {
    addPersons(2);
    append(dbm->DbTbl, "M10SYA.db", {{"fCD", 1}, {"fMei1", QStringLiteral("自社")}});
    struct Case {
        int kind, width, dateLeft, pageLeft;
    };
    // Date 1481 and page 1730 (0.1 mm) on a design page of 210.2 mm (the
    // persons) or 214.9 mm (the own company) move by the paper's width
    // (A4: 210.0 mm, landscape 297.0 mm) less the design width.
    const Case cases[] = {
        {5, kA4W600, 1479, 1728},
        {17, kA4W600, 1432, 1681},  // about 5 mm left
        {5, kA4H600, 2349, 2598},   // landscape: to the right edge
    };
    for (const Case& c : cases) {
        RecordedList list(*dbm, MasterListForm(c.kind, false));
        int start = 0, end = 0;
        list.HaniSet(start, end, 1);
        const QList<QStringList> pages = compose(list, 600, c.width, kA4W600);
        EXPECT_EQ(list.Label("LPrDate")->Size.Left(), c.dateLeft) << c.kind;
        EXPECT_EQ(list.Label("LPrPage")->Size.Left(), c.pageLeft) << c.kind;
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
        const int left = MmToDeviceX(600, 100);
        EXPECT_EQ(ListXs(pages.front(), today), QList<int>{left + MmToDeviceX(600, c.dateLeft)});
        EXPECT_EQ(ListXs(pages.front(), QStringLiteral("P.1")), QList<int>{left + MmToDeviceX(600, c.pageLeft)});
    }
    // The wider paper gives wider columns.
    RecordedList wide(*dbm, MasterListForm(5, false));
    int start = 0, end = 0;
    wide.HaniSet(start, end, 2);
    compose(wide, 600, kA4H600, kA4W600);
    EXPECT_EQ(wide.ColWidth, (kA4H600 - 472 - 118) / 2);
}

TEST_F(ListPrintForm, RightEdgesAreMeasuredOnTheDevice) {
    addPersons(1, 7);
    addPersons(1, 123);
    RecordedList list(*dbm, MasterListForm(5, false));
    int start = 0, end = 0;
    list.HaniSet(start, end, 1);
    const QList<QStringList> pages = compose(list, 600, kA4W600, kA4H600);
    PrimitiveLog measure(600);
    SelectLayoutFont(measure, list.Label("LbCD")->Font());
    // The codes end at 8.4 mm from the column's left, however wide.
    QList<int> rightEdges;
    for (const QString& code : {QStringLiteral("7"), QStringLiteral("123")}) {
        const QList<int> xs = ListXs(pages.front(), code);
        ASSERT_EQ(xs.size(), 1);
        rightEdges << xs[0] + measure.TextWidth(code);
        EXPECT_NEAR(rightEdges.back(), MmToDeviceX(600, 100 + 84), 1) << code.toStdString();
    }
    EXPECT_EQ(rightEdges[0], rightEdges[1]);
}

TEST_F(ListPrintForm, APaperWithoutRoomForOneRowStops) {
    addPersons(3);
    RecordedList list(*dbm, MasterListForm(5, false));
    int start = 0, end = 0;
    list.HaniSet(start, end, 1);
    try {
        compose(list, 600, kA4W600, 472 + 118 + 236);  // the row would end on the limit
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("\r\n用紙が小さすぎて明細を印刷できません。"));
    }
}

TEST_F(ListPrintForm, RowsOfEveryMaster) {
    addEveryMaster();
    struct Case {
        int kind;
        bool b4;
        int start, end;
        std::vector<const char*> present, absent;
    };
    const Case cases[] = {
        {5, false, 0, 0, {"担当者名", "電話", "メール", "担当1", "03-0000-1", "p1@example.jp"}, {}},
        {6, false, 0, 0, {"備考", "備考一", "備考マスターリスト"}, {"電話", "メール"}},
        {7, false, 0, 0, {"工事項目名", "仮設工事"}, {"電話", "メール"}},
        {8, false, 0, 0, {"単位", "ｍ"}, {"電話", "メール"}},
        {16, false, 0, 0, {"発注先名", "山田商店"}, {"電話", "メール"}},
        {19, false, 0, 0, {"グループ名", "官公庁"}, {"電話", "メール"}},
        // Rounding 2 prints its digit and name; 7 and empty no name.
        {9, false, 0, 0, {"2", "切り捨て", "95", "甲社", "乙社", "丙社"}, {"四捨五入", "切り上げ", "官公庁"}},
        {9, true, 0, 0, {"切り捨て", "官公庁", "住所１"}, {"四捨五入", "切り上げ"}},
        {10, false, 0, 0, {"複合式", "A*B"}, {}},
        // The range applies to the item kind; kind 5 outside 1 to 4 prints nothing.
        {11, false, 50, 60, {"材料式", "2.材料", "[範囲指定：50 ～ 60  件数：1]"}, {"範囲外", "2.再計算する"}},
        {11, false, 5, 5, {"範囲外", "2.再計算する"}, {"1.ｺｰﾄﾞ", "2.材料", "3.経費", "4.労務費"}},
        {13, false, 0, 0, {"配管", "複合式", "電気"}, {}},
        {13, true, 0, 0, {"配管", "複合式", "補給率", "歩掛名１"}, {}},
        // Three components give a heading and three rows; the missing one
        // shows a blank name and its multiplier, fKu1 1 the item's quantity.
        {15, false, 0, 0, {"1001", "セットA", "部品B", "2.5", "部品C", "4", "1009", "1.5", "[範囲指定：全件  件数：1]"}, {}},
        {17, false, 0, 0, {"社名", "登録番号", "自社", "T1234", "https://example.jp"}, {}},
        {18, false, 0, 0, {"鋼材", "120"}, {}},
    };
    for (const Case& c : cases) {
        RecordedList list(*dbm, MasterListForm(c.kind, c.b4));
        int start = c.start, end = c.end;
        list.HaniSet(start, end, 1);
        const QStringList texts = ListTexts(compose(list, 600, c.b4 ? kA4H600 : kA4W600, c.b4 ? kA4W600 : kA4H600));
        for (const char* t : c.present)
            EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << c.kind << " lacks " << t << ": "
                                                              << texts.join('|').toStdString();
        for (const char* t : c.absent)
            EXPECT_FALSE(texts.contains(QString::fromUtf8(t))) << c.kind << " shows " << t;
    }
}

// Every A4 list form with every column count the dialog offers, on A4
// portrait and landscape: each caption prints whole inside its column and
// the paper's margins; where the columns asked for are too narrow for the
// captions, fewer stand side by side.
TEST_F(ListPrintForm, CaptionsStayWholeInsideTheirColumns) {
    addEveryMaster();
    PrimitiveLog measure(600);
    LayoutFont listFont;
    listFont.Name = QStringLiteral("ＭＳ Ｐゴシック");
    listFont.Size = 11;
    static const QRegularExpression clipLine(R"(^clip (-?\d+),(-?\d+),(-?\d+),(-?\d+)$)");
    static const QRegularExpression textLine(R"re(^text (-?\d+),(-?\d+) "(.*)" font )re");
    for (int kind = 5; kind <= 19; ++kind) {
        const ListForm form = MasterListForm(kind, false);
        if (form.table.isEmpty()) continue;
        for (const bool landscape : {false, true}) {
            const int width = landscape ? kA4H600 : kA4W600, height = landscape ? kA4W600 : kA4H600;
            for (int columns = 1; columns <= 9; ++columns) {
                SCOPED_TRACE(QStringLiteral("kind %1, %2 columns%3").arg(kind).arg(columns).arg(landscape ? ", landscape" : "").toStdString());
                RecordedList list(*dbm, form);
                int start = 0, end = 0;
                list.HaniSet(start, end, columns);
                const QList<QStringList> pages = compose(list, 600, width, height);
                ASSERT_FALSE(pages.front().isEmpty());
                const int captionTop = MmToDeviceY(600, 100 + form.titleHeight);
                const int rowTop = MmToDeviceY(600, 100 + form.titleHeight + form.captionHeight);
                std::optional<ListClip> clip;
                int captions = 0;
                for (const QString& line : pages.front()) {
                    if (line == QLatin1String("noclip")) clip.reset();
                    if (const auto m = clipLine.match(line); m.hasMatch())
                        clip = ListClip{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
                    const auto t = textLine.match(line);
                    if (!t.hasMatch() || t.captured(2).toInt() < captionTop || t.captured(2).toInt() >= rowTop) continue;
                    ++captions;
                    SelectLayoutFont(measure, listFont);
                    const int left = t.captured(1).toInt(), right = left + measure.TextWidth(t.captured(3));
                    ASSERT_TRUE(clip) << t.captured(3).toStdString();
                    EXPECT_GE(left, clip->left) << t.captured(3).toStdString();
                    EXPECT_LE(right, clip->right) << t.captured(3).toStdString();
                    EXPECT_LE(right, width - MmToDeviceX(600, 100)) << t.captured(3).toStdString();
                }
                const auto printed = std::count_if(form.captions.begin(), form.captions.end(), [&](const ListLabel& l) {
                    return std::any_of(form.printable.begin(), form.printable.end(),
                                       [&](const QString& prefix) { return l.name.startsWith(prefix); });
                });
                EXPECT_EQ(captions, int(printed) * list.ColMax);
            }
        }
    }
}

TEST_F(ListPrintForm, SetHeadingsOnceAcrossColumns) {
    append(dbm->DbHin, "M9HINMEI.DB", {{"fCD", 1001}, {"fMei", "セットA"}, {"fSetFlg", "1"}});
    for (int i = 1; i <= 14; ++i)
        append(dbm->DbHin, "M9HINSET.DB", {{"fCD", 1001}, {"fGyo", i}, {"fHinCD", 2000 + i}, {"fbai", 1}});
    RecordedList list(*dbm, MasterListForm(15, false));
    int start = 0, end = 0;
    list.HaniSet(start, end, 2);
    // Ten rows a column: the heading and nine components, then five more;
    // two columns of the set list side by side on A3 landscape.
    const QList<QStringList> pages = compose(list, 600, 9921, 472 + 10 * 118 + 237);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(ListXs(pages.front(), QStringLiteral("セットA")).size(), 1);
    EXPECT_EQ(ListXs(pages.front(), QStringLiteral("2014")).size(), 1);
    EXPECT_EQ(list.RowCount(), 1);
}

TEST_F(ListPrintForm, FontsAreTheListFontTheTitleBold) {
    addPersons(1);
    RecordedList list(*dbm, MasterListForm(5, false));
    int start = 0, end = 0;
    list.HaniSet(start, end, 1);
    const QStringList page = compose(list, 600, kA4W600, kA4H600).front();
    for (const QString& line : page) {
        if (!line.startsWith(QLatin1String("text "))) continue;
        const bool title = line.contains(QStringLiteral("\"担当者マスターリスト\""));
        EXPECT_EQ(line.contains(QLatin1String(" bold ")), title) << line.toStdString();
    }
    EXPECT_EQ(list.Label("LbMei")->Font().Name, QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(list.Label("LbMei")->Font().Size, 11);
}

}  // namespace
