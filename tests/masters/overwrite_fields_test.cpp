// The overwrite-protected detail fields: the comma text they are stored in,
// the choice of the dialog "明細上書き項目の設定" and its grids.
#include "masters/overwrite_fields_dialog.h"

#include "common/comma_text.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QApplication>

#include <gtest/gtest.h>

namespace nm {
namespace {

// Converts a UTF-8 literal to QString, so the Japanese captions in this source compare equal to
// the captions held by the items.
QString u(const char* s) { return QString::fromUtf8(s); }

// The comma text expected after selecting all 17 items, in table order; the two elements that list
// two fields are quoted because they hold a comma.
const char* const kAllStored =
    "fHinban,fMei,\"fMSu,fGSu\",fTani,\"fMTan,fSouTan\",fMGen,fTeika,fKake1,fHinsyu,fRi1,fRi2,fHokyu,fURL,"
    "fImage,fTiiki,fExpCD1,fExpCD2";

// Linear search of overwriteItems() by caption; returns the item's index, or -1 when no caption
// matches.
int itemOf(const char* caption) {
    const auto& items = overwriteItems();
    for (size_t i = 0; i < items.size(); ++i)
        if (u(items[i].caption) == u(caption)) return int(i);
    return -1;
}

// The captions of the choice's rows in row order, so a choice can be compared with an expected
// list.
QStringList captions(const OverwriteChoice& c) {
    QStringList out;
    for (const auto& row : c.rows()) out << row.caption;
    return out;
}

// The stored choice names field lists such as "fMSu,fGSu" as one element.
TEST(OverwriteFields, FieldListsSurviveCommaText) {
    struct Case {
        QStringList items;
        const char* text;
    };
    // The last case doubles an embedded quote, quotes the element with a space, and leaves a
    // trailing comma for the empty last element.
    const Case cases[] = {
        {{}, ""},
        {{"fMei"}, "fMei"},
        {{"fMSu,fGSu", "fTani"}, "\"fMSu,fGSu\",fTani"},
        {{"a\"b", "c d", ""}, "\"a\"\"b\",\"c d\","},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommaText(c.items), QString::fromUtf8(c.text));
        EXPECT_EQ(ParseCommaText(QString::fromUtf8(c.text)), c.items) << c.text;
    }
    // An empty element between two commas is kept as "" rather than dropped.
    EXPECT_EQ(ParseCommaText("a,,b"), (QStringList{"a", "", "b"}));
}

TEST(OverwriteChoice, SelectAllStoresTheSeventeenTextsInTableOrder) {
    // Guards the comparison below: kAllStored has exactly 17 elements, one per item.
    ASSERT_EQ(overwriteItems().size(), 17u);
    OverwriteChoice c;
    c.selectAll();
    EXPECT_EQ(c.offHin(), QString::fromLatin1(kAllStored));
    // Read back, every item is chosen again in the same order.
    OverwriteChoice again;
    again.load(c.offHin());
    EXPECT_EQ(again.rows(), c.rows());
    again.clear();
    EXPECT_EQ(again.offHin(), "");
    // Clearing leaves the single empty row, not zero rows.
    EXPECT_EQ(again.rows().size(), 1u);
}

TEST(OverwriteChoice, SelectingAndDeselecting) {
    OverwriteChoice c;
    // An empty choice is one empty row; the first selection fills it.
    c.select(itemOf("数量"));
    // Selecting an item already chosen adds no second row, so 数量 appears once.
    c.select(itemOf("数量"));
    c.select(itemOf("品名"));
    EXPECT_EQ(captions(c), (QStringList{u("数量"), u("品名")}));
    // 数量 stands for two fields, so its element is quoted.
    EXPECT_EQ(c.offHin(), "\"fMSu,fGSu\",fMei");
    c.deselect(0);
    EXPECT_EQ(captions(c), (QStringList{u("品名")}));
    // Removing the only row leaves one empty row, and the next selection
    // goes into it.
    c.deselect(0);
    ASSERT_EQ(c.rows().size(), 1u);
    EXPECT_EQ(c.rows()[0], OverwriteChoice::Row{});
    EXPECT_EQ(c.offHin(), "");
    c.select(itemOf("単価"));
    EXPECT_EQ(captions(c), (QStringList{u("単価")}));
}

TEST(OverwriteChoice, AStoredListKeepsItsOrderAndLosesUnknownElements) {
    OverwriteChoice c;
    // fOldField matches no item and is dropped; fMSu alone is not 数量's full field list, so it is
    // dropped too.
    c.load("fURL,fOldField,\"fMTan,fSouTan\",fMSu,fHinban");
    EXPECT_EQ(captions(c), (QStringList{"URL", u("単価"), u("品番")}));
    EXPECT_EQ(c.offHin(), "fURL,\"fMTan,fSouTan\",fHinban");
    OverwriteChoice none;
    none.load("fOldField");
    EXPECT_EQ(none.rows().size(), 1u);
    EXPECT_EQ(none.offHin(), "");
}

TEST(OverwriteFieldsDialog, GridsAndButtons) {
    TFrMIni3 d;
    EXPECT_EQ(d.windowTitle(), u("明細上書き項目の設定"));
    // Column 1 holds each item's field list and is hidden; row 2 is 数量.
    ASSERT_EQ(d.StrGrd1->rowCount(), 17);
    EXPECT_EQ(d.StrGrd1->item(2, 0)->text(), u("数量"));
    EXPECT_EQ(d.StrGrd1->item(2, 1)->text(), "fMSu,fGSu");
    EXPECT_TRUE(d.StrGrd1->isColumnHidden(1));
    EXPECT_EQ(d.StrGrd1->columnWidth(0), 80);
    EXPECT_EQ(d.StrGrd2->rowCount(), 1);

    d.StrGrd1->setCurrentCell(2, 0);
    d.BtSelHinClick();
    // The repeated click adds nothing; row 16, the last item, becomes the second row.
    d.BtSelHinClick();
    d.StrGrd1->setCurrentCell(16, 0);
    d.BtSelHinClick();
    ASSERT_EQ(d.StrGrd2->rowCount(), 2);
    EXPECT_EQ(d.StrGrd2->item(1, 0)->text(), u("外部コード2"));
    d.StrGrd2->setCurrentCell(0, 0);
    // Removing row 0 moves the remaining choice, fExpCD2, up to row 0.
    d.BtOffHinClick();
    ASSERT_EQ(d.StrGrd2->rowCount(), 1);
    EXPECT_EQ(d.StrGrd2->item(0, 1)->text(), "fExpCD2");
    d.BtAllClick();
    EXPECT_EQ(d.StrGrd2->rowCount(), 17);
    d.BtClearClick();
    EXPECT_EQ(d.StrGrd2->rowCount(), 1);
    EXPECT_EQ(d.StrGrd2->item(0, 0)->text(), "");
}

TEST(OverwriteFieldsDialog, OkAnswersTheCommaTextAndCancelNothing) {
    for (bool ok : {true, false}) {
        // Fires once editOverwriteFields has started its modal loop, then finds the visible dialog
        // among the top-level widgets, selects all and presses OK or Cancel.
        QTimer::singleShot(0, [ok] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<TFrMIni3*>(top); d && d->isVisible()) {
                    d->BtAllClick();
                    (ok ? d->BtnOk : d->BtnCan)->click();
                }
        });
        // With OK, the answer is kAllStored whatever the starting text; with Cancel, no answer at
        // all.
        const std::optional<QString> answer = editOverwriteFields(nullptr, "fOldField,fMei");
        if (ok)
            EXPECT_EQ(answer, QString::fromLatin1(kAllStored));
        else
            EXPECT_EQ(answer, std::nullopt);
    }
}

}  // namespace
}  // namespace nm
