// The detail column pattern dialog: its list rules, its reading and writing
// of pattern files, default mode over the settings folder and view mode over
// an open estimate.
#include "editor/files/column_pattern_dialog.h"
#include "editor/files/column_patterns.h"
#include "editor/window/grid_layout.h"
#include "editor/files/open_estimate.h"
#include "editor/window/estimate_commands.h"
#include "editor/column_pattern_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QFileInfo>
#include <QtEndian>

namespace nm {
namespace {

// Turns UTF-8 literals into QString, so the captions written in the source compare equal to the
// catalogue's.
QString u(const char* s) { return QString::fromUtf8(s); }

// One single-letter item per character, so "ABCDE" gives A, B, C, D, E: the rows that the
// block-move cases act on.
QStringList split(const char* letters) {
    QStringList out;
    for (const char* p = letters; *p; ++p) out << QString(QLatin1Char(*p));
    return out;
}

// One 220-byte record of (name bytes, width) slots.
QByteArray record(std::initializer_list<std::pair<QByteArray, qint16>> cells) {
    // The record starts zero-filled, so a name shorter than nine bytes ends in a zero byte and
    // unused slots read as empty. Twenty slots fill the 220 bytes, so callers pass at most twenty
    // cells.
    QByteArray rec(kPatternRecordSize, '\0');
    int i = 0;
    for (const auto& [name, width] : cells) {
        // Slot i's name starts at byte i*9, so slot 2 starts at byte 18. The name is copied
        // without a terminator, so a nine-byte name fills its slot with no zero byte.
        std::copy(name.begin(), name.end(), rec.begin() + i * 9);
        // Widths follow the twenty 9-byte name slots, starting at byte 180. Each is two bytes
        // little-endian, so slot 2's width sits at bytes 184–185 and slot 19's ends at byte 219.
        qToLittleEndian(width, rec.data() + 180 + i * 2);
        ++i;
    }
    return rec;
}

TEST(ColumnPatternList, TheCatalogueOfSixtySixColumns) {
    const auto& c = columnCatalogue();
    // The size is checked first, so indexing by r.no below stays inside the catalogue.
    ASSERT_EQ(c.size(), size_t(kCatalogueColumns));
    struct Row {
        int no;
        const char* caption;
        const char* field;
        int width;
        bool readOnly;
        int align;
    };
    // Rows that pin the ends, every read-only and left-aligned kind, and the
    // columns the dialog treats apart.
    const Row rows[] = {
        {0, "行番号", "fGyoNo", 28, false, 2},        {1, "品ｺｰﾄﾞ", "fHinCD", 46, false, 2},
        {2, "名称", "fMei", 244, false, 0},           {9, "原価金額", "fGen", 70, true, 2},
        {11, "歩区", "fKake1", 30, true, 2},          {15, "行区分", "fGyoKu", 22, true, 2},
        {17, "備考２", "fBikou2", 184, false, 0},     {33, "その他４原価", "fEGen4", 64, true, 2},
        {35, "発注先名", "fHatMei", 184, false, 0},   {40, "税込単価", "fSouTan", 70, false, 2},
        {41, "税込金額", "fSouKin", 70, false, 2},    {47, "ﾏｽﾀ歩掛１", "fMKake1", 60, false, 2},
        {56, "ﾏｽﾀ歩掛名称５", "fKaMei5", 92, false, 2}, {59, "複合単価ｺｰﾄﾞ", "fFTanCD", 46, true, 2},
        {61, "複合単価式(原価)", "fFSiki2", 184, true, 2}, {62, "定価", "fTeiTan", 70, false, 2},
        {65, "原価数×歩掛", "fBuGen", 70, true, 2},
    };
    // Each pinned row is checked against the catalogue entry and also against the lookup helpers
    // the loader and dialog use.
    for (const Row& r : rows) {
        const CatalogueColumn& col = c[size_t(r.no)];
        EXPECT_EQ(u(col.caption), u(r.caption)) << r.no;
        EXPECT_STREQ(col.field, r.field) << r.no;
        EXPECT_EQ(col.width, r.width) << r.no;
        EXPECT_EQ(col.readOnly, r.readOnly) << r.no;
        EXPECT_EQ(col.titleAlign, r.align) << r.no;
        // What the loader makes of the column agrees with the catalogue.
        EXPECT_EQ(isComputedColumn(QLatin1String(r.field)), r.readOnly) << r.no;
        // Title alignment is 0 for text columns such as fMei and 2 for every other kind in these
        // rows.
        EXPECT_EQ(isTextColumn(QLatin1String(r.field)) ? 0 : 2, r.align) << r.no;
        EXPECT_EQ(catalogueIndexOfCaption(u(r.caption)), r.no);
        // The field is looked up upper-cased and still found, so lookup by field does not depend
        // on the case used here.
        EXPECT_EQ(catalogueIndexOfField(QString::fromLatin1(r.field).toUpper()), r.no);
    }
    // Captions and fields are unique, so a caption names one column.
    QStringList captions, fields;
    for (const CatalogueColumn& col : c) {
        captions << u(col.caption);
        fields << QString::fromLatin1(col.field).toLower();
    }
    // removeDuplicates returns how many entries it dropped, so zero means no two columns share a
    // caption. Fields are lowercased first, so names differing only in case would count as
    // duplicates.
    EXPECT_EQ(captions.removeDuplicates(), 0);
    EXPECT_EQ(fields.removeDuplicates(), 0);
}

TEST(ColumnPatternList, FixedAndGreyCaptions) {
    const QStringList list = {u("行番号"), u("品ｺｰﾄﾞ"), u("名称")};
    struct Case {
        const char* caption;
        bool fixed, grey;
    };
    const Case cases[] = {
        {"行番号", true, true},   {"品ｺｰﾄﾞ", true, true},  {"税込単価", true, true},
        {"税込金額", true, true}, {"名称", false, true},   {"単価", false, false},
    };
    // Per these cases, a caption is grey when it is fixed or already in the list. 名称 is grey only
    // because the list holds it, and 単価 is neither.
    for (const Case& c : cases) {
        EXPECT_EQ(isFixedCaption(u(c.caption)), c.fixed) << c.caption;
        EXPECT_EQ(isGreyCaption(u(c.caption), list), c.grey) << c.caption;
    }
}

TEST(ColumnPatternList, BlockMoves) {
    enum Kind { Up, Down, Drop };
    struct Case {
        Kind kind;
        std::vector<int> selected;
        int target;
        const char* result;
        std::vector<int> after;
    };
    // The selected rows are gathered into one block in their order. For Up on rows 1 and 3 of
    // ABCDE, the block B,D goes to row 0, giving BDACE. For Down, the block is removed (leaving
    // A,C,E) and reinserted at row 2, giving ACBDE. The returned vector holds the block's new
    // rows.
    const Case cases[] = {
        {Up, {1, 3}, 0, "BDACE", {0, 1}},
        {Down, {1, 3}, 0, "ACBDE", {2, 3}},
        {Drop, {1, 3}, 4, "ACEBD", {3, 4}},      // onto E, from above: after it
        {Drop, {3, 4}, 1, "ADEBC", {1, 2}},      // onto B, from below: before it
        {Up, {0, 2}, 0, "ABCDE", {0, 2}},        // first row selected: nothing
        {Down, {2, 4}, 0, "ABCDE", {2, 4}},      // last row selected: nothing
        {Down, {1, 2}, 0, "ADBCE", {2, 3}},      // a contiguous block passes D
        {Drop, {1, 3}, 3, "ABCDE", {1, 3}},      // onto a selected row: nothing
        {Up, {}, 0, "ABCDE", {}},
    };
    // Each case starts again from ABCDE, so one move never feeds the next.
    for (const Case& c : cases) {
        QStringList items = split("ABCDE");
        std::vector<int> after;
        switch (c.kind) {
        case Up: after = moveSelectionUp(items, c.selected); break;
        case Down: after = moveSelectionDown(items, c.selected); break;
        case Drop: after = dropSelectionOn(items, c.selected, c.target); break;
        }
        // The kind is streamed with the expected string, so a failure names its case.
        EXPECT_EQ(items.join(QString()), QLatin1String(c.result)) << c.kind << " " << c.result;
        EXPECT_EQ(after, c.after) << c.result;
    }
}

TEST(ColumnPatternList, ReadingSkipsWhatTheDialogCannotShow) {
    test::ScratchDir dir;
    // Tax pair, an unknown name, a name without its zero byte, a negative
    // width; then a second record and a torn third one.
    const QByteArray file =
        record({{"fGyoNo", 30}, {"fSouTan", 71}, {"fXyz", 50}, {"fMeiXXXXX", 40}, {"fMTan", -5}, {"fSouKin", 72}}) +
        record({{"fKin", 90}}) + QByteArray(100, 'x');
    // The file is 540 bytes: two whole 220-byte records and a 100-byte tail that holds no whole
    // record.
    dir.write("p.dat", file);
    // DialogPattern holds the shown captions and a widths array indexed by catalogue number,
    // covering listed and unlisted columns alike.
    DialogPattern p;
    readDialogPattern(dir.file("p.dat"), p);
    // Only known, showable names survive. The unit price survives despite its negative width, and
    // the amount comes from the second record. The tax pair, the unknown name and the nine-byte
    // name without a zero byte are dropped. The loader below still counts seven names: six from
    // the first record plus fKin.
    EXPECT_EQ(p.captions, (QStringList{u("行番号"), u("単価"), u("金額")}));
    EXPECT_EQ(p.widths[0], 30);
    EXPECT_EQ(p.widths[6], 70);  // negative: the catalogue width
    // Index 8 is fKin from the second record, so reading carries on past the first 220 bytes.
    EXPECT_EQ(p.widths[8], 90);
    EXPECT_EQ(p.widths[40], 70);  // the skipped tax column keeps its width
    // The loader of the estimate's rows still takes every name.
    EXPECT_EQ(readPatternFile(dir.file("p.dat")).size(), 7u);
}

TEST(ColumnPatternList, WritingTwentyOneColumnsGivesTwoRecords) {
    test::ScratchDir dir;
    DialogPattern p;
    // These are the captions of catalogue columns 0 to 20 in catalogue order, with fRoumu as the
    // twenty-first.
    for (int i = 0; i < 21; ++i) p.captions << u(columnCatalogue()[size_t(i)].caption);
    // Only column 20's width is changed. The others are written at the widths the pattern starts
    // with, which the expected record shows are the catalogue widths (28, 46, 244…).
    p.widths[20] = 99;
    writeDialogPattern(dir.file("p.dat"), p);
    QByteArray want;
    {
        std::initializer_list<std::pair<QByteArray, qint16>> first = {
            {"fGyoNo", 28}, {"fHinCD", 46}, {"fMei", 244}, {"fMSu", 58},    {"fGSu", 58},
            {"fTani", 28},  {"fMTan", 70},  {"fMGen", 70}, {"fKin", 70},    {"fGen", 70},
            {"fKake", 46},  {"fKake1", 30}, {"fKaMei0", 92}, {"fHinban", 100}, {"fHinsyu", 34},
            {"fGyoKu", 22}, {"fBikou", 184}, {"fBikou2", 184}, {"fZai", 64},  {"fZGen", 64}};
        // Twenty columns fill a record, so the twenty-first starts a second record holding one
        // slot, for 440 bytes in all.
        want = record(first) + record({{"fRoumu", 99}});
    }
    EXPECT_EQ(dir.read("p.dat"), want);
    // An empty pattern writes no records and leaves a zero-length file.
    writeDialogPattern(dir.file("p.dat"), DialogPattern{});
    EXPECT_EQ(dir.read("p.dat").size(), 0);
}

class ColumnPatternDialogTest : public test::ColumnPatternFixture {
protected:
    // Rows are selected and the first is made current without touching the selection. LDis1Click
    // is then called so the buttons and width box update as they would after a real click. At
    // least one row must be given.
    static void select(TFrmMIni& d, std::initializer_list<int> rows) {
        d.LDis1->clearSelection();
        for (int r : rows) d.LDis1->item(r)->setSelected(true);
        d.LDis1->setCurrentRow(*rows.begin(), QItemSelectionModel::Current);
        d.LDis1Click();
    }
    // The caption must already be in the dialog's list, since its index there picks the row.
    static void selectCaption(TFrmMIni& d, const char* caption) {
        select(d, {int(d.patternCaptions().indexOf(u(caption)))});
    }
    // This relies on the source list LSrc1 holding the catalogue in its order, so a caption's
    // catalogue index is also its row.
    static void chooseSource(TFrmMIni& d, const char* caption) {
        d.LSrc1->setCurrentRow(catalogueIndexOfCaption(u(caption)));
    }
};

TEST_F(ColumnPatternDialogTest, DefaultModeTitlesAndTheBuiltInList) {
    struct Case {
        int pattern;
        const char* name;
        const char* title;
        int columns;
        bool renames;
    };
    const Case cases[] = {
        {1, "", "明細項目の初期設定 [見積書 通常]", 15, false},
        {2, "", "明細項目の初期設定 [請求書]", 15, false},
        {4, "", "明細項目の初期設定 [複合単価入力用]", 18, false},
        {12, "現場用", "明細項目の初期設定 [見積書 現場用]", 15, true},
    };
    // A fresh dialog is built per case, since SetIniMod sets up the title, list and buttons for a
    // single pattern.
    for (const Case& c : cases) {
        TFrmMIni d(nullptr, scratch.file("ini"));
        d.myMeiPat = u(c.name);
        d.SetIniMod(c.pattern);
        EXPECT_EQ(d.windowTitle(), u(c.title));
        EXPECT_EQ(d.patternCaptions().size(), c.columns) << c.pattern;
        EXPECT_EQ(d.BtMeiPat->isVisibleTo(&d), c.renames);
        EXPECT_TRUE(d.BtnOk->isVisibleTo(&d));
        EXPECT_FALSE(d.CbDef->isVisibleTo(&d));
    }
    // Pattern 4's three extra columns follow the first fifteen, which gives the eighteen counted
    // above.
    TFrmMIni composite(nullptr, scratch.file("ini"));
    composite.SetIniMod(4);
    EXPECT_EQ(composite.patternCaptions().mid(15),
              (QStringList{u("複合単価ｺｰﾄﾞ"), u("複合単価式(単価)"), u("複合単価式(原価)")}));
}

TEST_F(ColumnPatternDialogTest, DefaultModeReadsAndWritesOnlyTheSettingsFile) {
    writePattern(2, {"fGyoNo", "fHinCD", "fMei", "fSouTan", "fKin"}, 55);
    TFrmMIni d(nullptr, scratch.file("ini"));
    d.SetIniMod(2);
    // fSouTan from the file is not listed, and the three columns read from the file carry the
    // file's width 55.
    EXPECT_EQ(d.patternCaptions(), (QStringList{u("行番号"), u("品ｺｰﾄﾞ"), u("名称"), u("金額")}));
    EXPECT_EQ(d.kHaba[2], 55);

    // Add "単価"; "税込単価" and a column already listed cannot be added.
    chooseSource(d, "税込単価");
    // A fixed caption cannot be added, and clicking the disabled button does nothing.
    EXPECT_FALSE(d.BtnIn->isEnabled());
    d.BtnInClick();
    chooseSource(d, "名称");
    EXPECT_FALSE(d.BtnIn->isEnabled());
    chooseSource(d, "単価");
    ASSERT_TRUE(d.BtnIn->isEnabled());
    d.BtnInClick();
    // Once added, the caption is listed, so the same source row can no longer be added.
    EXPECT_FALSE(d.BtnIn->isEnabled());
    EXPECT_EQ(d.patternCaptions().back(), u("単価"));

    // The fixed columns stay, others go.
    for (const char* fixed : {"行番号", "品ｺｰﾄﾞ"}) {
        selectCaption(d, fixed);
        // Fixed columns cannot be removed, so the click that follows leaves the list as it was.
        EXPECT_FALSE(d.BtnOut->isEnabled());
        d.BtnOutClick();
    }
    selectCaption(d, "金額");
    EXPECT_TRUE(d.BtnOut->isEnabled());
    d.BtnOutClick();
    EXPECT_EQ(d.patternCaptions(), (QStringList{u("行番号"), u("品ｺｰﾄﾞ"), u("名称"), u("単価")}));

    d.BtnOkClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The three columns read from the file keep 55. The added unit price is stored as fMTan at its
    // catalogue width of 70.
    const std::vector<PatternColumn> want = {{"fGyoNo", 55}, {"fHinCD", 55}, {"fMei", 55}, {"fMTan", 70}};
    EXPECT_EQ(readPatternFile(settingsFile(2)), want);
    // Only the settings folder's file is written, and nothing is written in the program folder.
    EXPECT_FALSE(QFile::exists(scratch.file("prog/" + patternFileName(2))));

    // "初期状態に戻す" in default mode: the built-in list at catalogue widths.
    d.BtnResClick();
    EXPECT_EQ(d.patternCaptions(), builtInCaptions(2));
    EXPECT_EQ(d.kHaba, defaultColumnWidths());
}

TEST_F(ColumnPatternDialogTest, UserPatternName) {
    TFrmMIni d(nullptr, scratch.file("ini"));
    d.myMeiPat = u("旧名");
    d.SetIniMod(13);
    QStringList prompts;
    // askText is replaced by a lambda that records caption, prompt and initial text and returns
    // answer. An empty string and nullopt are told apart.
    std::optional<QString> answer = QString();
    d.askText = [&](QWidget*, const QString& caption, const QString& prompt, const QString& initial) {
        prompts << caption << prompt << initial;
        return answer;
    };
    // An empty answer gives pattern 13 its default name, whose number is the pattern number less
    // ten.
    d.BtMeiPatClick();
    EXPECT_EQ(prompts, (QStringList{u("明細パターン名入力"), u("明細パターンの名称を入力してください。"), u("旧名")}));
    EXPECT_EQ(d.myMeiPat, u("ユーザーパターン3"));
    EXPECT_EQ(d.windowTitle(), u("明細項目の初期設定 [見積書 ユーザーパターン3]"));
    answer = u("倉庫");
    d.BtMeiPatClick();
    EXPECT_EQ(d.myMeiPat, u("倉庫"));
    answer = std::nullopt;
    // nullopt counts as cancel, so the name set before stays.
    d.BtMeiPatClick();
    EXPECT_EQ(d.myMeiPat, u("倉庫"));
    EXPECT_EQ(d.windowTitle(), u("明細項目の初期設定 [見積書 倉庫]"));
}

TEST_F(ColumnPatternDialogTest, WidthBoxScalesWithTheScreenAndTakesDigitsOnly) {
    test::MessageRecorder recorder;
    TFrmMIni d(nullptr, scratch.file("ini"));
    d.ScreenDpi = 120;
    d.SetIniMod(1);
    d.show();
    // Nothing selected: every key beeps.
    QTest::keyClick(d.eHaba, Qt::Key_5);
    // With no column selected, even a digit key is refused with a beep and the box stays empty.
    EXPECT_EQ(recorder.beeps, 1);
    EXPECT_EQ(d.eHaba->text(), "");

    selectCaption(d, "単価");
    EXPECT_EQ(d.eHaba->text(), "88");  // 70 at 120 dpi: 87.5, half to even
    d.eHaba->clear();
    // The letter and the minus sign each beep, taking the count from 1 to 3. Only the digits reach
    // the box.
    QTest::keyClicks(d.eHaba, "9a-0");
    EXPECT_EQ(d.eHaba->text(), "90");
    EXPECT_EQ(recorder.beeps, 3);
    d.eHaba->setText("88");
    // The shown width is turned back to stored units at 120 dpi: 88 × 96 / 120 = 70.4 stores 70,
    // and 90 gives exactly 72.
    d.eHabaExit();
    EXPECT_EQ(d.kHaba[6], 70);
    d.eHaba->setText("90");
    d.eHabaExit();
    EXPECT_EQ(d.kHaba[6], 72);
    // The file holds 16-bit widths: a larger one is cut, never wrapped.
    d.eHaba->setText("99999");
    // 99999 × 96 / 120 = 79999.2, which is above the 16-bit maximum, so it is stored as 32767.
    d.eHabaExit();
    EXPECT_EQ(d.kHaba[6], 32767);
}

TEST_F(ColumnPatternDialogTest, AFailedWriteShowsAMessageAndKeepsTheDialogOpen) {
    test::MessageRecorder recorder;
    TFrmMIni d(nullptr, scratch.file("ini"));
    d.SetIniMod(1);
    // Adding 備考２ to pattern 1's fifteen columns makes sixteen.
    chooseSource(d, "備考２");
    d.BtnInClick();
    // The pattern file's name is taken by a folder: the write fails.
    QDir().mkpath(settingsFile(1));
    d.BtnOkClick();
    // The dialog stays open with one message shown. The list keeps its sixteen columns and the
    // folder is left in place.
    EXPECT_NE(d.result(), QDialog::Accepted);
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(d.patternCaptions().size(), 16);
    EXPECT_TRUE(QFileInfo(settingsFile(1)).isDir());
}

TEST_F(ColumnPatternDialogTest, ViewModeAppliesTheColumnsToTheEstimate) {
    writePattern(1, {"fGyoNo", "fHinCD", "fMei", "fMSu", "fKin"}, 60);
    TFrmMis* w = open();
    ASSERT_TRUE(w);
    main.dpi = 120;
    // CreateMeiGrid stores the window's layout for pattern 1 from the settings file written above.
    w->CreateMeiGrid(1);
    const QByteArray defaultBefore = scratch.read("ini/" + patternFileName(1));
    ASSERT_EQ(stored(w, 1).size(), 5);

    TFrmMIni d(w, scratch.file("ini"));
    d.SetViewMod(1, *w);
    EXPECT_EQ(d.windowTitle(), u("表示中の明細項目設定 [見積書]"));
    EXPECT_TRUE(d.CbDef->isVisibleTo(&d));
    EXPECT_TRUE(d.BtnViewOk->isVisibleTo(&d));
    EXPECT_FALSE(d.BtnOk->isVisibleTo(&d));
    EXPECT_EQ(d.patternCaptions(), (QStringList{u("行番号"), u("品ｺｰﾄﾞ"), u("名称"), u("見積数"), u("金額")}));
    // The stored width is 60, which shows as 75 because 60 × 120 / 96 = 75.
    EXPECT_EQ(d.kHaba[2], 60);  // shown as 75, stored back as 60

    // Two columns fewer, "定価金額" added: the surplus rows go, the grid and
    // the list-price panel follow.
    for (const char* gone : {"見積数", "金額"}) {
        selectCaption(d, gone);
        d.BtnOutClick();
    }
    chooseSource(d, "定価金額");
    d.BtnInClick();
    // Applying replaces the window's stored layout and rebuilds its grid. Adding fTeiKin makes the
    // list-price panel PnTei visible.
    d.BtnViewOkClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const QStringList want = {"fGyoNo", "fHinCD", "fMei", "fTeiKin"};
    EXPECT_EQ(stored(w, 1), want);
    EXPECT_EQ(shown(w), want);
    EXPECT_FALSE(w->PnTei->isHidden());
    // The default stays, and no pattern file is left behind anywhere.
    EXPECT_EQ(scratch.read("ini/" + patternFileName(1)), defaultBefore);
    EXPECT_FALSE(QFile::exists(scratch.file("prog/" + patternFileName(1))));

    // "初期状態に戻す" in view mode: the default file's columns, catalogue
    // widths; with "デフォルトにする" the default file is written too.
    TFrmMIni again(w, scratch.file("ini"));
    again.SetViewMod(1, *w);
    // Resetting in view mode reads the default file's fields but uses catalogue widths, not the 60
    // written there.
    again.BtnResClick();
    EXPECT_EQ(again.patternCaptions(), (QStringList{u("行番号"), u("品ｺｰﾄﾞ"), u("名称"), u("見積数"), u("金額")}));
    EXPECT_EQ(again.kHaba, defaultColumnWidths());
    again.CbDef->setChecked(true);
    // With CbDef checked, the default file is rewritten at catalogue widths and the window's
    // stored layout follows it.
    again.BtnViewOkClick();
    const std::vector<PatternColumn> defaults = {{"fGyoNo", 28}, {"fHinCD", 46}, {"fMei", 244}, {"fMSu", 58}, {"fKin", 70}};
    EXPECT_EQ(readPatternFile(settingsFile(1)), defaults);
    EXPECT_EQ(stored(w, 1), (QStringList{"fGyoNo", "fHinCD", "fMei", "fMSu", "fKin"}));
}

TEST_F(ColumnPatternDialogTest, ViewModeFailureLeavesTheEstimateAsItWas) {
    test::MessageRecorder recorder;
    writePattern(1, {"fGyoNo", "fHinCD", "fMei", "fKin"});
    TFrmMis* w = open();
    ASSERT_TRUE(w);
    TFrmMIni d(w, scratch.file("ini"));
    d.SetViewMod(1, *w);
    selectCaption(d, "金額");
    d.BtnOutClick();
    d.CbDef->setChecked(true);
    // The default file cannot be replaced: a folder stands in its place.
    QFile::remove(settingsFile(1));
    QDir().mkpath(settingsFile(1));
    // Writing the default file fails, so neither the stored layout nor the grid takes the dialog's
    // list. Both keep the four columns from before.
    d.BtnViewOkClick();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(stored(w, 1), (QStringList{"fGyoNo", "fHinCD", "fMei", "fKin"}));
    EXPECT_EQ(shown(w), stored(w, 1));
}

TEST_F(ColumnPatternDialogTest, DamagedFileRowsAndAFieldTheLinesLack) {
    TFrmMis* w = open();
    ASSERT_TRUE(w);
    QByteArray file = record({{"fGyoNo", 28}, {"fNoSuch", 40}, {"fMei", 200}, {"fMTan", -5}});
    scratch.write("ini/x.dat", file);
    // LoadGridIniData stores every name from the file, including fNoSuch, which the catalogue
    // lacks.
    w->LoadGridIniData(scratch.file("ini/x.dat"), 1);
    EXPECT_EQ(stored(w, 1), (QStringList{"fGyoNo", "fNoSuch", "fMei", "fMTan"}));
    EXPECT_EQ(readGridLayout(dbm->TblGrd, w->Name(), 1).back().width, 70);  // negative: the catalogue's
    // Building the grid drops the field the estimate's lines do not have, while the stored layout
    // still lists it.
    EXPECT_TRUE(w->CreateMeiGrid(1));
    EXPECT_EQ(shown(w), (QStringList{"fGyoNo", "fMei", "fMTan"}));
}

TEST_F(ColumnPatternDialogTest, TheWindowsCommandOpensViewMode) {
    TFrmMis* w = open();
    ASSERT_TRUE(w);
    QString title;
    // The dialog runs its own event loop inside clickMenuItem, so this zero-delay timer fires
    // there. It records the visible dialog's title and rejects the dialog so the click can return.
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TFrmMIni*>(top); d && d->isVisible()) {
                title = d->windowTitle();
                d->reject();
            }
    });
    w->clickMenuItem("K4");
    EXPECT_EQ(title, u("表示中の明細項目設定 [見積書]"));
}

}  // namespace
}  // namespace nm
