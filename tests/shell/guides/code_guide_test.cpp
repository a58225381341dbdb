// The code guide: following the estimate window's focus, choices written
// back into the header and the current line, customer orders and groups.
#include "guides_fixture.h"

#include <QAction>
#include <QTableView>
#include <QToolBar>

namespace nm::test {
namespace {

// Forty customers are named in reverse of their codes (code 1 is 提出先40, code 40 is 提出先01), so
// sorting by name reverses the list. Even codes are in group 2 and odd codes in group 1, so either
// group holds 20.
class CodeGuideTest : public GuidesFixture {
protected:
    void SetUp() override {
        GuidesFixture::SetUp();
        for (int code = 1; code <= 40; ++code)
            master("M8TIS.DB", {{"fTeiCD", code},
                                {"fTei1", QStringLiteral("提出先%1").arg(41 - code, 2, 10, QLatin1Char('0'))},
                                {"fTei2", QStringLiteral("支店")},
                                {"fCD2", code % 2 == 0 ? 2 : 1}});
        master("M10TNT.DB", {{"fTanCD", 3}, {"fTMei", QStringLiteral("佐藤")}});
        master("M6TANI.DB", {{"fCode", 1}, {"fMei", QStringLiteral("m")}});
        master("M6TANI.DB", {{"fCode", 2}, {"fMei", QStringLiteral("kg")}});
        master("M7HINCD.DB", {{"fCD", 105}, {"fMei", QStringLiteral("配管")}});
        master("M6HAT.db", {{"fCD", 12}, {"fMei", QStringLiteral("東京商事")}});
        master("M8GRP.DB", {{"fCD", 1}, {"fMei", QStringLiteral("官公庁")}});
        master("M8GRP.DB", {{"fCD", 2}, {"fMei", QStringLiteral("民間")}});
        // The new estimate window is also made the global FrmMis, which the guide writes its
        // choices into. The guide windows are created only after that.
        w = New1Click();
        ASSERT_NE(w, nullptr);
        FrmMis = w;
        guides->ensureGuides();
    }

    TFrmGid& gid() { return *guides->FrmGid(); }
    QWidget* cover(const char* name) { return w->coverEdits.at(QLatin1String(name)); }
    // The ASSERT_GE leaves only this helper, not the calling test. followDetailColumn runs after
    // entering the grid so the guide learns which column was selected.
    void enterColumn(const QString& field) {
        w->showPage(kPageDetail);
        const int c = column(*w, field);
        ASSERT_GE(c, 0) << field.toStdString();
        w->DBGrd1->SetSelectedIndex(c);
        enter(w->DBGrd1);
        followDetailColumn(*w);
    }
    // Reads the first column of each row of the guide's query, in list order, as strings.
    QStringList codes() {
        QStringList out;
        for (int r = 0; r < gid().Qry1().count(); ++r) out << gid().Qry1().value(r, 0).toString();
        return out;
    }

    TFrmMis* w = nullptr;
};

// Each field either shows the guide with its caption and panel count, or hides it when the field
// has no guide. The focus must stay on the field or the grid.
TEST_F(CodeGuideTest, AutomaticDisplayFollowsTheFocusedFieldWithoutTakingTheFocus) {
    setAuto(true);
    gid().hide();
    struct Case {
        const char* control;  // cover-sheet control, or a detail column
        bool detail;
        const char* caption;  // empty: hidden
        int panelsAcross;
    };
    const Case cases[] = {
        {"EditTeiCD", false, "コード ガイド [提出先]", 1},
        {"EditKeiCD", false, "", 0},
        {"EditTanCD", false, "コード ガイド [担当者]", 1},
        {"EdHarai", false, "コード ガイド [備考]", 1},
        {"fTani", true, "コード ガイド [単位]", 3},
        {"fMSu", true, "", 0},
        {"fHinsyu", true, "コード ガイド [品種]", 1},
        {"fBikou", true, "コード ガイド [明細備考]", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        if (c.detail) {
            enterColumn(QLatin1String(c.control));
        } else {
            w->showPage(kPageCover);
            enter(cover(c.control));
        }
        // An empty caption marks a field without a guide.
        if (*c.caption == 0) {
            EXPECT_FALSE(gid().isVisible());
            continue;
        }
        EXPECT_TRUE(gid().isVisible());
        EXPECT_EQ(gid().windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(gid().DBCtrGrd1->ColCount(), c.panelsAcross);
        // Shown without activation: the focus stays in the estimate window.
        EXPECT_TRUE(gid().testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_FALSE(gid().isActiveWindow());
        // The static_cast gives both branches of the conditional a common type.
        QWidget* expected = c.detail ? static_cast<QWidget*>(w->DBGrd1) : cover(c.control);
        EXPECT_EQ(w->focusWidget(), expected);
    }
    // Units and customers side by side: the toolbar belongs to customers only.
    enterColumn(QStringLiteral("fTani"));
    EXPECT_TRUE(gid().ToolBar1->isHidden());
}

// With automatic display off, entering a field does not show a hidden guide, but TblIndex still
// records its kind. A visible guide switches its title, and a field with no guide leaves it as it
// is.
TEST_F(CodeGuideTest, ByHandAHiddenGuideStaysHiddenAndAVisibleOneSwitches) {
    setAuto(false);
    gid().hide();
    enter(cover("EditTeiCD"));
    EXPECT_FALSE(gid().isVisible());
    EXPECT_EQ(gid().TblIndex, kGuideCustomers);  // the kind is stored for later
    gid().show();
    enter(cover("EditTanCD"));
    EXPECT_EQ(gid().windowTitle(), QStringLiteral("コード ガイド [担当者]"));
    enter(cover("EditKeiCD"));  // no guide: left as it is without automatic display
    EXPECT_TRUE(gid().isVisible());
}

// Passing through a field without a guide keeps record 19. Another master in between resets the
// position to the first record.
TEST_F(CodeGuideTest, EnteringTheSameKindAgainKeepsThePosition) {
    setAuto(true);
    enter(cover("EditTeiCD"));
    gid().DBCtrGrd1->setCurrentRecord(19);
    enter(cover("EditKeiCD"));
    enter(cover("EditTeiCD"));
    EXPECT_EQ(gid().DBCtrGrd1->currentRecord(), 19);
    // Another master in between lists from its start again.
    enter(cover("EditTanCD"));
    enter(cover("EditTeiCD"));
    EXPECT_EQ(gid().DBCtrGrd1->currentRecord(), 0);
}

// locateCode moves the guide only when the kind matches the master being shown and the code
// exists.
TEST_F(CodeGuideTest, ATypedCodeMovesAVisibleGuideShowingThatMaster) {
    setAuto(true);
    enter(cover("EditTeiCD"));
    guidePort()->locateCode(kGuideCustomers, 33);
    EXPECT_EQ(gid().currentCode().toInt(), 33);
    guidePort()->locateCode(kGuidePersons, 3);  // another master: nothing
    EXPECT_EQ(gid().currentCode().toInt(), 33);
    guidePort()->locateCode(kGuideCustomers, 999);  // unknown code: position kept
    EXPECT_EQ(gid().currentCode().toInt(), 33);
}

// Return on the grid writes code 7 into the header, moves the focus to EditKeiCD, and calls
// focusMain once.
TEST_F(CodeGuideTest, ACustomerChoiceWritesTheCodeAndMovesToTheHonorific) {
    setAuto(true);
    enter(cover("EditTeiCD"));
    guidePort()->locateCode(kGuideCustomers, 7);
    QTest::keyClick(gid().DBCtrGrd1, Qt::Key_Return);
    EXPECT_EQ(w->TblKen.FieldByName("fTeiCD").AsInteger(), 7);
    EXPECT_EQ(w->focusWidget(), cover("EditKeiCD"));
    EXPECT_EQ(focusBacks, 1);
}

// A detail line as the code guide sees it; records what a choice writes.
class FakeTarget : public GuideTarget {
public:
    QString focusedCoverControl() const override { return {}; }
    bool detailGridActive() const override { return true; }
    QString selectedColumn() const override { return column; }
    std::optional<int> lineCode() const override { return code; }
    int lineKind() const override { return kind; }
    void setCoverText(const QString&, const QString&) override {}
    void focusHeaderField(const QString&) override {}
    void setLineField(const QString& field, const QVariant& value) override { written[field] = value; }
    void setItemCode(int) override {}

    QString column;
    std::optional<int> code;
    int kind = 0;
    std::map<QString, QVariant> written;
};

TEST_F(CodeGuideTest, LineChoicesRespectTheLineKind) {
    FakeTarget target;
    // The guide is built directly on this host, not taken from the guides object, so FakeTarget
    // receives its choices.
    GuideHost host;
    host.masters = [this] { return &dbm->DbTbl; };
    host.target = [&] { return &target; };
    host.focusMain = [this] { ++focusBacks; };
    TFrmGid guide(host);
    struct Case {
        const char* name;
        std::optional<int> code;  // fHinCD of the line
        int gyoKu;
        const char* column;
        int kind;
        QVariant row;       // code of the row chosen
        QVariant written;   // what the line's field gets; null: nothing
        bool focusBack;
    };
    // Per these rows, lines with code 5 or 7 and lines with kind 4 or 5 receive nothing and get no
    // focus back. A unit is written by its name. A unit chosen for another column writes nothing
    // but still hands the focus back.
    const Case cases[] = {
        {"item kind on an item line", 1001, 0, "fHinsyu", kGuideItemKinds, 105, 105, true},
        {"item kind on a new line", std::nullopt, 0, "fHinsyu", kGuideItemKinds, 105, 105, true},
        {"item kind on a call line", 5, 0, "fHinsyu", kGuideItemKinds, 105, {}, false},
        {"order destination on an item line", 1001, 0, "fHatCD", kGuideOrderDest, 12, 12, true},
        {"order destination on a subtotal line", std::nullopt, 5, "fHatCD", kGuideOrderDest, 12, {}, false},
        {"order destination on a tax line", 1001, 4, "fHatCD", kGuideOrderDest, 12, {}, false},
        {"order destination on a call line", 7, 0, "fHatCD", kGuideOrderDest, 12, {}, false},
        {"unit by its name", 1001, 0, "fTani", kGuideUnits, 2, QStringLiteral("kg"), true},
        {"unit into another column", 1001, 0, "fMei", kGuideUnits, 2, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target.column = QLatin1String(c.column);
        target.code = c.code;
        target.kind = c.gyoKu;
        target.written.clear();
        // GuideChange reloads the list for the kind just set, so locateCode searches the right
        // master.
        guide.TblIndex = short(c.kind);
        guide.GuideChange();
        guide.locateCode(c.kind, c.row);
        // Makes sure the chosen row exists before the choice is judged.
        ASSERT_EQ(guide.currentCode(), c.row);
        focusBacks = 0;
        guide.SetGuideValue();
        // A null expected value means nothing may be written.
        if (c.written.isNull()) {
            EXPECT_TRUE(target.written.empty());
        } else {
            ASSERT_EQ(target.written.size(), 1u);
            EXPECT_EQ(target.written.begin()->first, QLatin1String(c.column));
            EXPECT_EQ(target.written.begin()->second.toString(), c.written.toString());
        }
        EXPECT_EQ(focusBacks, c.focusBack ? 1 : 0);
    }
}

// Clearing FrmMis leaves the choice with no window to write into, so nothing happens and the focus
// is not handed back.
TEST_F(CodeGuideTest, AChoiceWithoutAnEstimateWindowDoesNothing) {
    enter(cover("EditTeiCD"));
    FrmMis = nullptr;
    gid().SetGuideValue();
    EXPECT_EQ(focusBacks, 0);
}

// Sorting by name puts code 40 first. The group filter shows the group grid and lists the 20 odd
// codes. Choosing row 1 selects group 2, and re-sorting keeps that filter. Turning the filter off
// restores all 40 customers in code order.
TEST_F(CodeGuideTest, CustomerOrdersAndTheGroupFilter) {
    setAuto(true);
    enter(cover("EditTeiCD"));
    EXPECT_EQ(codes().first(), QStringLiteral("1"));
    gid().ToolButton2->trigger();  // by name 1: 提出先01 belongs to code 40
    EXPECT_EQ(codes().first(), QStringLiteral("40"));
    gid().BtGrp->trigger();  // group filter on, the first group (1) selected
    EXPECT_TRUE(gid().DBGrid1->isVisibleTo(&gid()));
    EXPECT_EQ(codes().size(), 20);
    gid().DBGrid1->setCurrentIndex(gid().DBGrid1->model()->index(1, 0));  // group 2
    gid().ToolButton2->trigger();  // sorting keeps the filter
    const QStringList even = codes();
    ASSERT_EQ(even.size(), 20);
    EXPECT_EQ(even.first(), QStringLiteral("40"));
    for (const QString& c : even) EXPECT_EQ(c.toInt() % 2, 0);
    gid().BtGrp->trigger();  // off: every customer in code order
    EXPECT_EQ(codes().size(), 40);
    EXPECT_EQ(codes().first(), QStringLiteral("1"));
    EXPECT_TRUE(gid().DBGrid1->isHidden());
}

// With automatic display on, close is refused. With it off, close only hides the window, so FrmGid
// stays non-null.
TEST_F(CodeGuideTest, ClosingIsRefusedWhileTheGuidesFollowTheFocus) {
    gid().show();
    setAuto(true);
    gid().close();
    EXPECT_TRUE(gid().isVisible());
    setAuto(false);
    gid().close();
    EXPECT_FALSE(gid().isVisible());
    EXPECT_NE(guides->FrmGid(), nullptr);  // closing only hides
}

// On the summary page, following the focus hides both guides. After automatic display is switched
// on, focusing EditTanCD on the cover page shows the persons guide while the material guide stays
// hidden.
TEST_F(CodeGuideTest, SwitchingAutomaticDisplayOnFollowsThePage) {
    guides->showMaterialGuide(false);
    gid().show();
    w->showPage(kPageSummary);
    guidesFollowFocus(*w);
    EXPECT_FALSE(gid().isVisible());
    EXPECT_FALSE(guides->FrmGid2()->isVisible());
    setAuto(true);
    w->showPage(kPageCover);
    w->coverEdits.at(QStringLiteral("EditTanCD"))->setFocus();
    guides->showMaterialGuide(false);
    guidesFollowFocus(*w);
    EXPECT_EQ(gid().windowTitle(), QStringLiteral("コード ガイド [担当者]"));
    EXPECT_TRUE(gid().isVisible());
    EXPECT_FALSE(guides->FrmGid2()->isVisible());
}

}  // namespace
}  // namespace nm::test
