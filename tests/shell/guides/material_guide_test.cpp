// The material guide: classes and their items, positioning by code, the
// choice into the code column, the part-number search, the kind tree and
// its fixed sort columns, and the layout files.
#include "guides_fixture.h"

#include "controls/program_pictures.h"
#include "shell/guides/guide_layout_files.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace nm::test {
namespace {

TEST(MaterialGuideKindTree, KindsOfOneHundredGroupUnderTheFirst) {
    const std::vector<KindNode> tree = buildKindTree(
        {{100, "管"}, {101, "鋼管"}, {105, "配管"}, {200, "弁"}, {210, "仕切弁"}, {300, "器具"}, {305, "水栓"}});
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_EQ(tree[0].text, QStringLiteral("100 管"));
    ASSERT_EQ(tree[0].children.size(), 2u);
    EXPECT_EQ(tree[0].children[1].text, QStringLiteral("105 配管"));
    EXPECT_EQ(tree[1].children.size(), 1u);
    EXPECT_EQ(tree[2].children.size(), 1u);
    // The number before the first blank, when the blank comes early enough.
    EXPECT_EQ(kindOfNodeText(QStringLiteral("105 配管")), 105);
    EXPECT_EQ(kindOfNodeText(QStringLiteral("1234 x")), 1234);
    EXPECT_EQ(kindOfNodeText(QStringLiteral("12345 x")), std::nullopt);
    EXPECT_EQ(kindOfNodeText(QStringLiteral("配管")), std::nullopt);
}

TEST(MaterialGuideKindTree, SortColumnsComeFromAFixedList) {
    EXPECT_TRUE(kindItemsQuery(105, {5}, QStringLiteral("fTanka")).has_value());
    for (const char* bad : {"fMei; drop table x", "fImage", "1", "fCD desc"})
        EXPECT_FALSE(kindItemsQuery(105, {5}, QLatin1String(bad)).has_value()) << bad;
}

class MaterialGuideTest : public GuidesFixture {
protected:
    void SetUp() override {
        GuidesFixture::SetUp();
        master("M7HINCD.DB", {{"fCD", 100}, {"fMei", QStringLiteral("管")}});
        master("M7HINCD.DB", {{"fCD", 105}, {"fMei", QStringLiteral("配管")}});
        master("M7HINCD.DB", {{"fCD", 200}, {"fMei", QStringLiteral("弁")}});
        itemClass(4, 200);
        itemClass(5, 105);
        itemClass(6, 100);
        std::vector<Item> list;
        for (int n = 1; n <= 300; ++n) list.push_back({4000 + n, QStringLiteral("V-%1").arg(n), QStringLiteral("弁%1").arg(n)});
        for (int n = 0; n <= 999; ++n)
            list.push_back({5000 + n, QStringLiteral("P-%1").arg(n, 3, 10, QLatin1Char('0')),
                            QStringLiteral("管%1").arg(n), n % 10 == 0 ? 105 : 0, double(n)});
        list.push_back({6001, QStringLiteral("AB-100"), QStringLiteral("継手"), 105, 250});
        list.push_back({6002, QStringLiteral("XAB"), QStringLiteral("継手"), 0, 300});
        list.push_back({6003, QStringLiteral("ab-200"), QStringLiteral("Elbow 50%"), 0, 400});
        list.push_back({6004, QStringLiteral("Q_1"), QStringLiteral("ソケット"), 0, 500});
        items(list);
        guides->ShowGide2();
    }
    TFrmGid2& gid() { return *guides->FrmGid2(); }
    QList<int> shownCodes() {
        QList<int> out;
        for (int r = 0; r < gid().TblGHin().count(); ++r) out << gid().TblGHin().value(r, 0).toInt();
        return out;
    }
    void search(const char* prefix, const char* contains = "", const char* name = "", const char* from = "",
                const char* to = "") {
        gid().Edit1->setText(QString::fromUtf8(prefix));
        gid().Edit2->setText(QString::fromUtf8(contains));
        gid().EdMei->setText(QString::fromUtf8(name));
        gid().Edit5->setText(QString::fromUtf8(from));
        gid().Edit6->setText(QString::fromUtf8(to));
        gid().Button1Click();
    }
};

// The four view buttons show pictures with their names as tooltips; the
// buttons of the window's design that carry captions keep them.
TEST_F(MaterialGuideTest, ViewButtonsShowPicturesAndTheOthersTheirCaptions) {
    const struct {
        QAction* button;
        const char* picture;
        const char* tip;
    } views[] = {{gid().SpChg, "view-list-icons", "ﾊﾟﾈﾙ"},
                 {gid().SpGrid, "view-list-details", "一覧"},
                 {gid().SpView4, "view-split-left-right", "分類別"},
                 {gid().SpView5, "view-list-tree", "品種別"}};
    const int size = gid().Panel3->iconSize().width();
    EXPECT_EQ(size, 18);
    auto image = [size](const QIcon& icon) { return icon.pixmap(QSize(size, size)).toImage(); };
    for (const auto& v : views) {
        ASSERT_FALSE(v.button->icon().isNull()) << v.picture;
        EXPECT_EQ(image(v.button->icon()), image(programPicture(QString::fromLatin1(v.picture), kToolPictureInset)))
            << v.picture;
        EXPECT_EQ(v.button->toolTip(), QString::fromUtf8(v.tip));
    }
    for (QAction* captioned : {gid().SpBtn1, gid().SpBtn2, gid().SpBtn4, gid().SpSortCD, gid().SpeedButton1}) {
        EXPECT_TRUE(captioned->icon().isNull()) << captioned->objectName().toStdString();
        auto* button = qobject_cast<QToolButton*>(gid().Panel3->widgetForAction(captioned));
        ASSERT_NE(button, nullptr);
        EXPECT_GT(button->sizeHint().width(), button->fontMetrics().horizontalAdvance(captioned->text()))
            << captioned->objectName().toStdString();
    }
}

TEST_F(MaterialGuideTest, AClassListsItsItemsAndACodePositionsTheGuide) {
    EXPECT_FALSE(gid().showingItems());
    gid().DisplayMod(5);
    ASSERT_TRUE(gid().showingItems());
    const QList<int> codes = shownCodes();
    ASSERT_EQ(codes.size(), 1000);
    EXPECT_EQ(codes.first(), 5000);
    EXPECT_EQ(codes.last(), 5999);
    gid().DisplayMod(5734);
    EXPECT_EQ(gid().currentItemCode(), 5734);
    gid().DisplayMod(5);  // the class already shown: position kept
    EXPECT_EQ(gid().currentItemCode(), 5734);
    gid().DisplayMod(4123);  // another class
    EXPECT_EQ(gid().currentItemCode(), 4123);
    EXPECT_EQ(gid().TblGHin().count(), 300);
    gid().DisplayMod(4999);  // missing item: the list of its class, position kept
    EXPECT_EQ(gid().currentItemCode(), 4123);
    gid().DisplayMod(0);
    EXPECT_FALSE(gid().showingItems());
    EXPECT_FALSE(gid().SpSortCD->isEnabled());
}

TEST_F(MaterialGuideTest, SortingByPartNumberKeepsTheItem) {
    gid().DisplayMod(6003);
    gid().SpSortHin->trigger();
    EXPECT_EQ(gid().currentItemCode(), 6003);
    EXPECT_EQ(shownCodes(), (QList<int>{6001, 6003, 6004, 6002}));  // AB-100, ab-200, Q_1, XAB
    gid().SpSortCD->trigger();
    EXPECT_EQ(shownCodes(), (QList<int>{6001, 6002, 6003, 6004}));
    EXPECT_EQ(gid().currentItemCode(), 6003);
}

TEST_F(MaterialGuideTest, EnterDrillsIntoAClassOrFillsTheCodeColumn) {
    TFrmMis* w = New1Click();
    ASSERT_NE(w, nullptr);
    FrmMis = w;
    // On the class list Enter opens the current class.
    gid().DBCtrGrd2->setCurrentRecord(1);  // class 5
    QTest::keyClick(gid().DBCtrGrd2, Qt::Key_Return);
    EXPECT_TRUE(gid().showingItems());
    EXPECT_EQ(gid().shownClass(), 5);
    gid().DisplayMod(5042);
    // The focus is not in the code column: nothing is written.
    w->showPage(kPageCover);
    QTest::keyClick(gid().DBCtrGrd2, Qt::Key_Return);
    EXPECT_EQ(focusBacks, 0);
    // In the code column the item's code fills the line.
    w->showPage(kPageDetail);
    w->DsrMei.Append();  // a new line being typed
    const int codeColumn = column(*w, QStringLiteral("fHinCD"));
    ASSERT_GE(codeColumn, 0);
    w->DBGrd1->SetSelectedIndex(codeColumn);
    w->DBGrd1->setFocus();
    QTest::keyClick(gid().DBCtrGrd2, Qt::Key_Return);
    EXPECT_EQ(w->state().KouFLG, 2);
    EXPECT_EQ(w->TblMei.FieldByName("fHinCD").AsString(), QStringLiteral("5042"));
    EXPECT_EQ(focusBacks, 1);
}

TEST_F(MaterialGuideTest, SearchByPrefixContainedTextNameAndPrice) {
    struct Case {
        const char *prefix, *contains, *name, *from, *to;
        QList<int> expected;
    };
    const Case cases[] = {
        {"ab", "", "", "", "", {6001, 6003}},      // not XAB
        {"AB-1", "", "", "", "", {6001}},
        {"", "ab", "", "", "", {6001, 6002, 6003}},
        {"", "", "elbow", "", "", {6003}},
        {"", "", "50%", "", "", {6003}},
        {"", "", "%", "", "", {6003}},             // a typed % is looked for itself
        {"Q_", "", "", "", "", {6004}},
        {"", "_", "", "", "", {6004}},
        {"", "", "継手", "260", "1000", {6002}},
        {"", "", "継手", "", "300", {6001, 6002}},
        {"", "", "継手", "abc", "250", {6001}},  // no number: 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefix) + "|" + c.contains + "|" + c.name + "|" + c.from + "|" + c.to);
        search(c.prefix, c.contains, c.name, c.from, c.to);
        EXPECT_TRUE(gid().searchActive());
        EXPECT_EQ(shownCodes(), c.expected);
    }
    // Clearing the conditions ends the search.
    gid().Button3Click();
    EXPECT_FALSE(gid().searchActive());
}

// The search panel opens upwards: the guide, placed on the main window's
// status bar, never covers the bar's input hints; closed, it keeps its
// bottom.
TEST_F(MaterialGuideTest, TheSearchPanelOpensUpwards) {
    TFrmGid2& g = gid();
    g.move(0, 300);
    g.show();
    QCoreApplication::processEvents();
    const int bottom = g.frameGeometry().bottom();
    const int height = g.height();
    g.SpBtn2Click();
    EXPECT_GT(g.height(), height);
    EXPECT_EQ(g.frameGeometry().bottom(), bottom);
    g.SpBtn2Click();
    EXPECT_EQ(g.height(), height);
    EXPECT_EQ(g.frameGeometry().bottom(), bottom);
}

TEST_F(MaterialGuideTest, ASearchFromTheClassViewSwitchesToTheGrid) {
    gid().SpView4Click();
    ASSERT_EQ(gid().view(), TFrmGid2::View::ClassItems);
    search("ab");
    EXPECT_EQ(gid().view(), TFrmGid2::View::Grid);
    EXPECT_TRUE(gid().SpGrid->isChecked());
    EXPECT_EQ(shownCodes(), (QList<int>{6001, 6003}));
}

TEST_F(MaterialGuideTest, ClassAndItemViewFollowsTheCode) {
    gid().SpView4Click();
    gid().DisplayMod(6002);
    EXPECT_EQ(gid().currentClass(), 6);
    EXPECT_EQ(gid().currentItemCode(), 6002);
    EXPECT_EQ(gid().QryHin2().count(), 4);
    gid().DisplayMod(5100);
    EXPECT_EQ(gid().currentItemCode(), 5100);
    EXPECT_EQ(gid().QryHin2().count(), 1000);
}

TEST_F(MaterialGuideTest, TheKindTreeListsTheKindAndItemsWithoutOneInItsClasses) {
    gid().DisplayMod(5010);  // kind 105 of its own
    gid().SpView5Click();
    ASSERT_EQ(gid().view(), TFrmGid2::View::KindTree);
    ASSERT_EQ(gid().TreeView1->topLevelItemCount(), 2);  // 100 (105 under it), 200
    EXPECT_EQ(gid().TreeView1->currentItem()->text(0), QStringLiteral("105 配管"));
    EXPECT_EQ(gid().currentItemCode(), 5010);
    // Kind 105: every item of class 5 (kind 105 or none) and 6001 of class 6
    // with its own kind 105; not 6002-6004 (no kind, class 6 has kind 100).
    PagedRecords& list = gid().QryHin1();
    EXPECT_EQ(list.count(), 1001);
    QList<int> lastCodes;
    for (int r = list.count() - 2; r < list.count(); ++r) lastCodes << list.value(r, 0).toInt();
    EXPECT_EQ(lastCodes, (QList<int>{5999, 6001}));
    // A class number while the tree is shown only beeps.
    boxes.clear();
    gid().DisplayMod(4);
    EXPECT_EQ(gid().QryHin1().count(), 1001);
    // A title click sorts by that column: the price, highest last.
    const int priceColumn = 4;  // ｺｰﾄﾞ, 品番, 品　名, 単位, 単価
    ASSERT_EQ(gid().DbGrdHin1->model()->headerData(priceColumn, Qt::Horizontal).toString(), QStringLiteral("単価"));
    gid().DbGrdHin1TitleClick(priceColumn);
    EXPECT_EQ(list.value(list.count() - 1, 0).toInt(), 5999);
    EXPECT_EQ(list.value(0, 0).toInt(), 5000);
}

TEST_F(MaterialGuideTest, PanelColumnsWrapAround) {
    gid().DBCtrGrd2->setColCount(5);
    gid().SpBtn4Click();
    EXPECT_EQ(gid().DBCtrGrd2->ColCount(), 1);
    gid().SpBtn5Click();
    EXPECT_EQ(gid().DBCtrGrd2->ColCount(), 5);
}

TEST_F(MaterialGuideTest, ColumnLayoutsAreSavedOnCloseAndRestored) {
    const QString folder = dbm->GetAliasPath(QStringLiteral("NMRAINI8"));
    gid().DisplayMod(5);
    gid().SpChgClick(true);  // grid view of items
    gid().HinGrd1->horizontalHeader()->resizeSection(3, 211);
    gid().HinGrd1->horizontalHeader()->moveSection(3, 0);  // fMei first
    gid().SpView4Click();
    gid().ZaiGrd1->horizontalHeader()->resizeSection(2, 177);
    guides->saveAndClose();  // the class and item view writes its files
    EXPECT_TRUE(QFile::exists(guideLayoutPath(folder, 5)));
    EXPECT_TRUE(QFile::exists(guideLayoutPath(folder, 2)));
    EXPECT_TRUE(QFile::exists(guideLayoutPath(folder, 1)));
    EXPECT_EQ(RegSettings::Gide2Col(), 2);

    guides->ShowGide2();
    EXPECT_EQ(gid().ZaiGrd1->horizontalHeader()->sectionSize(2), 177);
    gid().DisplayMod(5);
    gid().SpChgClick(true);
    QHeaderView* header = gid().HinGrd1->horizontalHeader();
    EXPECT_EQ(header->logicalIndex(0), 3);
    EXPECT_EQ(header->sectionSize(3), 211);
}

TEST_F(MaterialGuideTest, DamagedOrForeignLayoutFilesAreIgnored) {
    guides->saveAndClose();
    const QString folder = dbm->GetAliasPath(QStringLiteral("NMRAINI8"));
    const QByteArray bad[] = {
        "",                                   // empty
        "NMGUIDECOLS 1\r\n",                  // no column
        "NMGUIDECOLS 2\r\nfMei,100\r\n",      // another version
        "fCD,50\r\nfMei,100\r\n",             // no signature
        "NMGUIDECOLS 1\r\nfMei,-4\r\n",       // width below 0
        "NMGUIDECOLS 1\r\nfMei,99999999\r\n", // absurd width
        "NMGUIDECOLS 1\r\n../x,10\r\n",       // not a field name
        QByteArray("\x00\x01\x02TPF0", 7),    // a binary file of another program
    };
    for (const QByteArray& bytes : bad) {
        QFile f(guideLayoutPath(folder, 2));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        EXPECT_FALSE(readGridColumns(guideLayoutPath(folder, 2)).has_value()) << bytes.toStdString();
    }
    for (const char* panes : {"120", "1,2,3", "a,b", "-5,10"}) {
        QFile f(guideLayoutPath(folder, 1));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(panes);
        f.close();
        EXPECT_FALSE(readPaneWidths(guideLayoutPath(folder, 1)).has_value()) << panes;
    }
    ASSERT_TRUE(writePaneWidths(guideLayoutPath(folder, 1), 120, 150));
    EXPECT_EQ(readPaneWidths(guideLayoutPath(folder, 1)), (std::pair{120, 150}));
    // A guide made over such files opens with its design columns.
    QFile f(guideLayoutPath(folder, 2));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("NMGUIDECOLS 1\r\nfNoSuchField,300\r\n");
    f.close();
    guides->ShowGide2();
    EXPECT_EQ(gid().ZaiGrd1->horizontalHeader()->logicalIndex(0), 0);
    EXPECT_NE(gid().ZaiGrd1->horizontalHeader()->sectionSize(0), 300);
}

}  // namespace
}  // namespace nm::test
