// The print item table: captions and samples byte for byte, sample texts
// under the page settings, the number defaults of new items and of old
// layouts, and the table checked against the expected columns.
#include "layoutfile/item_defaults.h"
#include "layoutfile/printitems/print_item_catalog.h"
#include "layoutfile/printitems/print_item_picker.h"
#include "platform/cp932.h"
#include "layoutfile/printitems/print_item_columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nm::printitems {

namespace {

// The picker lists by their letters (print_item_columns.h), in enum order.
constexpr std::string_view kListLetters = "SCHDTKMGRIJPQULX";

PickerList ListOfLetter(char letter) { return PickerList(kListLetters.find(letter)); }

// Every code of the ranges [from, to].
std::set<int> CodesIn(std::initializer_list<std::pair<int, int>> ranges) {
    std::set<int> codes;
    for (auto [from, to] : ranges)
        for (int c = from; c <= to; ++c) codes.insert(c);
    return codes;
}

}  // namespace

TEST(PrintItemTable, TextsKeepTheirExactCharacters) {
    struct Case { int code; char list; const char* caption; };
    const Case captions[] = {
        {25, 'D', "品\x20\x20番"},  // ASCII spaces in the estimate detail list
        {27, 'D', "数\x20\x20量"},
        {29, 'D', "単\x20\x20価"},
        {29, 'J', "単\u3000価"},    // an ideographic space in the item master list
        {150, 'J', "品\u3000名\u3000２"},
        {299, 'D', "日\u3000付"},
        {293, 'J', "画\u3000像"},
        {2, 'S', "\uFF8D\uFF9F\uFF70\uFF7C\uFF9E番号"},  // half-width kana
    };
    for (const Case& c : captions)
        EXPECT_EQ(PrintItemCaption(c.code, ListOfLetter(c.list)), QString::fromUtf8(c.caption))
            << c.code << c.list;

    // Code 316's caption has its voicing mark after the digit, its sample
    // before it.
    const SampleSettings settings;
    EXPECT_EQ(cp932::encode(PrintItemCaption(316, PickerList::ColumnHeader)),
              QByteArray("\x8a\x4f\x95\x94\xba\xb0\xc4\x31\xde\x97\x93"));
    EXPECT_EQ(cp932::encode(PrintItemSampleText(316, settings)),
              QByteArray("\x8a\x4f\x95\x94\xba\xb0\xc4\xde\x31\x97\x93"));
    // The wave dash of the selected date range is U+FF5E, CP932 0x8160.
    EXPECT_EQ(PrintItemSampleText(165, settings), QString::fromUtf8("99/99/99\uFF5E99/99/99"));
    EXPECT_EQ(cp932::encode(PrintItemSampleText(165, settings)), QByteArray("99/99/99\x81\x60" "99/99/99"));
    EXPECT_EQ(PrintItemSampleText(25, settings), QString::fromUtf8("品\x20\x20\x20\x20番"));
}

TEST(PrintItemSampleText, FollowsThePageSettings) {
    struct Case {
        int code;
        SampleSettings settings;
        const char* text;
    };
    auto style = [](int s) { SampleSettings p; p.pageNumberStyle = s; return p; };
    auto kind = [](int k) { SampleSettings p; p.repKind = k; return p; };
    auto date = [](int format, const char* separator) {
        SampleSettings p;
        p.dateFormat = format;
        p.dateSeparator = QString::fromUtf8(separator);
        return p;
    };
    SampleSettings texts;
    texts.estimateTexts = {QString::fromUtf8("御見積書"), QString(), QString::fromUtf8("以上")};
    const Case cases[] = {
        {2, style(0), "9999"},
        {2, style(1), "(9999)"},
        {2, style(2), "-9999-"},
        {2, style(3), ""},
        {2, style(-1), ""},
        {7, SampleSettings{}, "見積文字１"},
        {7, texts, "御見積書"},
        {8, texts, "見積文字２"},
        {9, texts, "以上"},
        {131, kind(4), "999/99999"},
        {131, kind(1), "999"},
        {299, date(0, ""), "9999/99/99"},
        {299, date(1, ""), "99/99/99"},
        {299, date(2, ""), "99/99/99"},
        {299, date(3, ""), "99/99"},
        {299, date(0, "-"), "9999-99-99"},
        {299, date(1, "-"), "99-99-99"},
        {299, date(2, "-"), "99-99-99"},
        {299, date(3, "-"), "99-99"},
        {299, date(3, "年"), "99年99"},
        {299, date(4, "-"), ""},
        {302, date(0, ""), "9999"},
        {302, date(2, ""), "99"},
        {303, date(0, ""), "99"},
        {164, SampleSettings{}, ""},
        {322, SampleSettings{}, ""},
        {-1, SampleSettings{}, ""},
        {355, SampleSettings{}, ""},
        {273, SampleSettings{}, "項目名"},
        {274, SampleSettings{}, "999999"},
        {275, SampleSettings{}, "99"},
        {6, SampleSettings{}, "敬称"},          // the caption where the sample is the caption
        {0, SampleSettings{}, "印刷表題"},
        {352, SampleSettings{}, "T1234567890123"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintItemSampleText(c.code, c.settings), QString::fromUtf8(c.text)) << c.code;
}

TEST(PrintItemTable, NumberDefaultsOfNewItems) {
    const std::set<int> sep = CodesIn({{11, 14}, {27, 27}, {29, 29}, {30, 30}, {33, 33}, {34, 34},
                                       {44, 48}, {51, 65}, {69, 69}, {71, 71}, {74, 74}, {75, 75},
                                       {77, 77}, {79, 97}, {103, 105}, {107, 126}, {141, 141},
                                       {166, 168}, {170, 173}, {186, 251}, {272, 272}, {274, 274},
                                       {276, 276}, {278, 278}, {296, 298}, {307, 307}, {309, 312},
                                       {325, 330}, {339, 350}});
    const std::set<int> yen = CodesIn({{11, 14}, {44, 44}, {53, 65}, {170, 173}, {186, 251},
                                       {296, 298}, {307, 307}, {309, 312}, {326, 330}, {339, 350}});
    const std::set<int> kindCode = CodesIn({{186, 245}, {252, 271}});
    for (int code = -1; code <= kPrintItemCount; ++code) {
        EXPECT_EQ(DefaultShowKanma(code), sep.count(code) == 1) << code;
        EXPECT_EQ(DefaultShowYen(code), yen.count(code) == 1) << code;
        EXPECT_EQ(IsHsyCDItem(code), kindCode.count(code) == 1) << code;
    }
}

TEST(PrintItemTable, NumberDefaultsOfOldLayouts) {
    // Old layouts without number options have always printed by these.
    const std::set<int> sep = CodesIn({{11, 14}, {27, 27}, {29, 29}, {30, 30}, {33, 33}, {34, 34},
                                       {44, 48}, {51, 65}, {69, 69}, {71, 71}, {74, 74}, {75, 75},
                                       {77, 77}, {79, 97}, {103, 126}, {141, 141}});
    const std::set<int> yen = CodesIn({{11, 14}, {44, 44}, {53, 65}});
    for (int code = -1; code <= kPrintItemCount; ++code) {
        EXPECT_EQ(nm::DefaultShowKanma(code), sep.count(code) == 1) << code;
        EXPECT_EQ(nm::DefaultShowYen(code), yen.count(code) == 1) << code;
    }
}

// Each code against its expected row: the lists that hold it, the report
// kinds whose pickers offer it, and its caption in each of those lists.
TEST(PrintItemTable, AgreesWithTheExpectedColumns) {
    // Lists and kinds as the code finds them, by code.
    std::vector<std::string> lists(kPrintItemCount), kinds(kPrintItemCount);
    for (char letter : kListLetters)
        for (int k = 1; k <= 7; ++k)
            for (int code : PickerListCodes(ListOfLetter(letter), k))
                if (lists[size_t(code)].find(letter) == std::string::npos) lists[size_t(code)] += letter;
    for (int k = 1; k <= 7; ++k)
        for (int band = AllBands; band <= ColumnHeaderBand; ++band)
            for (PickerList list : PickerListsFor(k, band))
                for (int code : PickerListCodes(list, k))
                    if (kinds[size_t(code)].find(char('0' + k)) == std::string::npos)
                        kinds[size_t(code)] += char('0' + k);

    ASSERT_EQ(std::size(test::kExpectedCodes), size_t(kPrintItemCount));
    for (const test::ExpectedCode& e : test::kExpectedCodes) {
        std::string found = lists[size_t(e.code)], foundKinds = kinds[size_t(e.code)];
        std::string wanted = e.lists;
        std::sort(found.begin(), found.end());
        std::sort(wanted.begin(), wanted.end());
        std::sort(foundKinds.begin(), foundKinds.end());
        EXPECT_EQ(found, wanted) << e.code;
        EXPECT_EQ(foundKinds, e.kinds) << e.code;
        for (char letter : std::string_view(e.lists)) {
            QString caption;
            for (const test::ExpectedCaption& c : e.captions)
                if (c.text && (!*c.lists || std::string_view(c.lists).find(letter) != std::string_view::npos))
                    caption = QString::fromUtf8(c.text);
            EXPECT_EQ(PrintItemCaption(e.code, ListOfLetter(letter)), caption) << e.code << letter;
        }
    }
}

}  // namespace nm::printitems
