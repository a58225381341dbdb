// The enabling rules of the estimate window's file and estimate menus, case
// by case: each case names the state that differs from a browsing detail
// page with lines, and the items it must enable or disable.
#include "editor/window/estimate_menus.h"

#include <QStringList>

#include <gtest/gtest.h>
#include <functional>
#include <map>

namespace nm {
namespace {

// The base state every case starts from: the detail page with lines, an item line coded 1001, the
// root item "0", zSyori "1" and pHyo "1"; a case only sets what differs from it.
EstimateMenuState detailWithLines() {
    EstimateMenuState s;
    s.page = kPageDetail;
    s.hasLines = true;
    s.lineCode = 1001;
    s.lKouNo = "0";
    s.zSyori = "1";
    s.pHyo = "1";
    return s;
}

// If an item appears more than once in the rules, the last value listed wins.
std::map<QString, bool> asMap(const MenuEnabling& rules) {
    std::map<QString, bool> m;
    for (const auto& [item, on] : rules) m[item] = on;
    return m;
}

// name labels failures, change turns the base state into the case, and expect lists only the items
// the case checks; other items are not looked at.
struct Case {
    const char* name;
    std::function<void(EstimateMenuState&)> change;
    std::map<QString, bool> expect;
};

TEST(EstimateMenus, EstimateMenuEnabling) {
    // Cases that set what the base already holds, such as zSyori "1", or that change nothing, such
    // as "estimate" and "normal display", check the base state itself.
    const std::vector<Case> cases = {
        {"code column on the detail page", [](auto& s) { s.selectedField = "fHinCD"; },
         {{"MnToksyu", true}, {"MnKake", false}, {"MnTan", false}, {"MnSuSum", false}}},
        {"code column on the cover page",
         [](auto& s) { s.selectedField = "fHinCD"; s.page = kPageCover; },
         {{"MnToksyu", false}, {"MnHSet", false}, {"MnMEdit", false}, {"MnHani1", false}}},
        {"labour-rate column", [](auto& s) { s.selectedField = "fKake"; }, {{"MnKake", true}, {"MnToksyu", false}}},
        {"price on an item line", [](auto& s) { s.selectedField = "fMTan"; }, {{"MnTan", true}}},
        {"cost on an item line", [](auto& s) { s.selectedField = "fMGen"; }, {{"MnTan", true}}},
        {"price on a tax line",
         [](auto& s) { s.selectedField = "fMTan"; s.lineKind = 4; }, {{"MnTan", false}}},
        {"price on a subtotal line",
         [](auto& s) { s.selectedField = "fMTan"; s.lineKind = 5; }, {{"MnTan", false}}},
        {"price on a call line",
         [](auto& s) { s.selectedField = "fMTan"; s.lineCode = 12; }, {{"MnTan", false}, {"MnTou", false}}},
        {"quantity column", [](auto& s) { s.selectedField = "fMSu"; }, {{"MnSuSum", true}}},
        {"price commands follow their submenu", [](auto& s) { s.selectedField = "fMGen"; },
         {{"MnZai1", true}, {"MnKakeP", true}, {"MnTMoji", false}}},
        {"price as text on the price column", [](auto& s) { s.selectedField = "fMTan"; }, {{"MnTMoji", true}}},
        {"price commands on a subtotal line", [](auto& s) { s.selectedField = "fMTan"; s.lineKind = 5; },
         {{"MnZai1", false}, {"MnKei", false}, {"MnTMoji", false}}},
        {"composite bulk edit", [](auto& s) { s.compositeEdit = true; },
         {{"MnMeiPat", false}, {"MnMeiPatIni", false}}},
        {"normal display", [](auto&) {}, {{"MnMeiPat", true}, {"MnMeiPatIni", true}}},
        {"tax computed automatically", [](auto& s) { s.zSyori = "1"; }, {{"MnZei", false}}},
        {"tax lines by hand", [](auto& s) { s.zSyori = "2"; }, {{"MnZei", true}}},
        {"tax treatment null", [](auto& s) { s.zSyoriNull = true; s.zSyori.clear(); }, {{"MnZei", false}}},
        {"invoice without payment kind", [](auto& s) { s.pHyo = "2"; },
         {{"MnNyu", true}, {"MnKuri", true}}},
        {"invoice with payment kind", [](auto& s) { s.pHyo = "2"; s.nyuKu = 1; },
         {{"MnNyu", false}, {"MnKuri", true}}},
        {"estimate", [](auto&) {}, {{"MnNyu", false}, {"MnKuri", false}}},
        {"row mode with lines", [](auto&) {},
         {{"MnHani1", true}, {"MnURL1", true}, {"MnMEdit", true}, {"MnTou", true}, {"MnHSet", true}}},
        {"no lines", [](auto& s) { s.hasLines = false; },
         {{"MnHani1", false}, {"MnURL1", false}, {"MnMEdit", false}, {"MnTou", false}}},
        {"table form, browsing", [](auto& s) { s.tableForm = true; },
         {{"MnHani1", true}, {"MnMEdit", false}, {"MnURL1", true}}},
        {"table form, editing", [](auto& s) { s.tableForm = true; s.lineBrowse = false; },
         {{"MnHani1", false}, {"MnDEdit", false}, {"MnUeKai", false}, {"MnSitaKai", false}}},
        {"subtotal line", [](auto& s) { s.lineCode = 91001; }, {{"MnMEdit", false}}},
        {"tax line", [](auto& s) { s.lineCode = 91002; }, {{"MnMEdit", false}}},
        {"heading line", [](auto& s) { s.lineCode = 91000; }, {{"MnMEdit", true}}},
        {"buttons followed", [](auto& s) { s.spKinSet = true; s.spSai = false; s.spKin = true; },
         {{"MnKin", true}, {"K11", false}, {"K6", true}}},
        {"root shown", [](auto&) {}, {{"MnUeKai", false}, {"MnLayout", false}}},
        {"item shown", [](auto& s) { s.lKouNo = "12"; }, {{"MnUeKai", true}, {"MnLayout", true}}},
        {"item label empty", [](auto& s) { s.lKouNo = ""; }, {{"MnLayout", false}}},
        {"down in row mode follows the button", [](auto& s) { s.spSitakai = true; }, {{"MnSitaKai", true}}},
        {"down in table form on a call line",
         [](auto& s) { s.tableForm = true; s.lineCode = 5; }, {{"MnSitaKai", true}}},
        {"down in table form on an item line",
         [](auto& s) { s.tableForm = true; s.spSitakai = true; }, {{"MnSitaKai", false}}},
        {"levels off the detail page", [](auto& s) { s.page = kPageSummary; s.lKouNo = "3"; s.spSitakai = true; },
         {{"MnUeKai", false}, {"MnSitaKai", false}}},
        {"summary price change follows its button", [](auto& s) { s.page = kPageSummary; s.btnTan1 = true; },
         {{"MnZaiTan", true}}},
        {"summary button elsewhere", [](auto& s) { s.btnTan1 = true; }, {{"MnZaiTan", false}}},
    };
    // A fresh base state for each case keeps one case's changes out of the next.
    for (const Case& c : cases) {
        EstimateMenuState state = detailWithLines();
        c.change(state);
        const auto rules = asMap(k1Enabling(state));
        for (const auto& [item, on] : c.expect) {
            // ASSERT stops at an item missing from the rules, before rules.at would throw.
            ASSERT_TRUE(rules.count(item)) << c.name << ": " << item.toStdString();
            EXPECT_EQ(rules.at(item), on) << c.name << ": " << item.toStdString();
        }
    }
}

// Each case gives the page, the browse flag and cbHatIndex, and the expected state of MnExp2,
// MnInpMei and MnExp3; among these cases MnInpMei is on only while browsing the detail page,
// MnExp3 only on the summary page, and MnExp2 only on the summary page with index 2.
TEST(EstimateMenus, FileMenuEnabling) {
    struct FileCase {
        int page;
        bool browse;
        int hat;
        bool exp2, inpMei, exp3;
    };
    const FileCase cases[] = {
        {kPageCover, true, 0, false, false, false},
        {kPageDetail, true, 0, false, true, false},
        {kPageDetail, false, 0, false, false, false},
        {kPageSummary, true, 0, false, false, true},
        {kPageSummary, true, 2, true, false, true},
        {kPageDetail, true, 2, false, true, false},
    };
    for (const FileCase& c : cases) {
        // Everything besides page, browse and index keeps its default, unlike the estimate menu
        // cases, which start from detailWithLines.
        EstimateMenuState s;
        s.page = c.page;
        s.lineBrowse = c.browse;
        s.cbHatIndex = c.hat;
        const auto rules = asMap(file1Enabling(s));
        // at throws if file1Enabling leaves out one of the three items.
        EXPECT_EQ(rules.at("MnExp2"), c.exp2) << c.page << c.browse << c.hat;
        EXPECT_EQ(rules.at("MnInpMei"), c.inpMei) << c.page << c.browse << c.hat;
        EXPECT_EQ(rules.at("MnExp3"), c.exp3) << c.page << c.browse << c.hat;
    }
}

// Every item of the table names a menu that exists, and every component
// appears once, so that the window can find each item by its name.
TEST(EstimateMenus, TableNamesEachItemOnce) {
    // Only top-level menus are known at first; a submenu is added once its own entry is read, so
    // an item listed before its submenu's entry fails.
    QStringList menus;
    for (const auto& m : estimateMenus()) menus << QLatin1String(m.component);
    QStringList seen;
    for (const auto& item : estimateMenuItems()) {
        EXPECT_TRUE(menus.contains(QLatin1String(item.menu))) << item.menu;
        // Separators are skipped for uniqueness because they are not found by name, though their
        // menu is still checked.
        if (item.flags & kMenuSeparator) continue;
        const QString c = QLatin1String(item.component);
        EXPECT_FALSE(seen.contains(c)) << item.component;
        seen << c;
        if (item.flags & kMenuSubmenu) menus << c;
    }
}

}  // namespace
}  // namespace nm
