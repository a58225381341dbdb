// The estimate's price basis, tax and rounding settings on the cover sheet:
// refused codes, the tax-inclusive columns and total, the recalculation
// offers when the tax settings change, and the calculation settings dialog.
#include "editor/cover_fixture.h"
#include "editor/lines/recalc_window_commands.h"
#include "editortools/recalc/calc_settings_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QStatusBar>
#include <QPushButton>
#include <QTimer>

namespace nm {
namespace {

class TaxSettings : public test::CoverFixture {
protected:
    QStringList columns() {
        QStringList names;
        for (const TColumn& c : w->DBGrd1->Columns()) names << c.FieldName;
        return names;
    }
    // Returns the first grid column bound to field, or null when no such column is shown.
    const TColumn* column(const QString& field) {
        for (const TColumn& c : w->DBGrd1->Columns())
            if (c.FieldName == field) return &c;
        return nullptr;
    }
    // A line with fHinCD 9000 and fGyoKu 4, named like a tax line. The rate-change question is
    // asked only once such a line exists.
    void addTaxLine() {
        append("M9MEISAI.DB", {{"fMisNo", w->Name()}, {"fKouNo", 0}, {"fGyoNo", 1}, {"fHinCD", "9000"},
                               {"fGyoKu", 4}, {"fMei", "消 費 税 (10%)"}});
    }
    // Answers the next modal calculation settings dialog with `act`.
    static void answer(std::function<void(TFrMisDrv&)> act) {
        QTimer::singleShot(0, [act] {
            auto* d = qobject_cast<TFrMisDrv*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            act(*d);
        });
    }
};

TEST_F(TaxSettings, RefusedCodes) {
    // Manual tax with no tax total: the state each refused entry starts from.
    setHeader({{"fZSyori", "2"}, {"fZei", 0}});
    struct Case {
        const char* field;
        const char* text;
        const char* message;
    } cases[] = {
        {"fZSyori", "4", "\r\n消費税処理区分の誤り"}, {"fZSyori", "0", "\r\n消費税処理区分の誤り"},
        {"fZSyori", "", "\r\n消費税処理区分の誤り"},  {"fTanKu", "4", "\r\n単価区分の誤り"},
        {"fTanKu", "0", "\r\n単価区分の誤り"},        {"fHasu", "4", "\r\n端数入力の誤り"},
        {"fZHasu", "0", "\r\n端数入力の誤り"},        {"fZHasu", "", "\r\n端数入力の誤り"},
    };
    // Each refused entry raises exactly one box and leaves the field with its previous value.
    for (const Case& c : cases) {
        boxes.clear();
        const QString before = value(c.field);
        EXPECT_FALSE(type(c.field, c.text)) << c.field << " " << c.text;
        EXPECT_EQ(boxes.texts(), QStringList{c.message}) << c.field << " " << c.text;
        EXPECT_EQ(value(c.field), before);
    }
    // Automatic tax is refused while the lines hold a tax total.
    setHeader({{"fZei", 1000}});
    boxes.clear();
    EXPECT_FALSE(type("fZSyori", "1"));
    EXPECT_EQ(boxes.texts(), QStringList{"明細に消費税が入力されています。自動計算設定できません"});
    EXPECT_EQ(value("fZSyori"), "2");
    setHeader({{"fZei", 0}});
    EXPECT_TRUE(type("fZSyori", "1"));
    EXPECT_EQ(shown("EditZei"), "自動計算する");
    // An empty price basis counts as 単価; rates take the settings' default.
    EXPECT_TRUE(type("fTanKu", ""));
    EXPECT_EQ(value("fTanKu"), "1");
    EXPECT_EQ(shown("EditTankaMei"), "単価");
    EXPECT_TRUE(type("fTanKu", "3"));
    EXPECT_EQ(shown("EditTankaMei"), "定価");
    EXPECT_TRUE(type("fZHasu", "2"));
    EXPECT_EQ(shown("EditHaName"), "切り捨て");
    // Sets the default that an empty rate falls back to.
    setDrv("fZRitsu", 8);
    EXPECT_TRUE(type("fZRitsu", ""));
    EXPECT_EQ(value("fZRitsu"), "8");
    // Both 101 and 0 are refused, and the stored 8 is kept.
    EXPECT_FALSE(type("fZRitsu", "101"));
    EXPECT_FALSE(type("fZRitsu", "0"));
    EXPECT_EQ(value("fZRitsu"), "8");
}

TEST_F(TaxSettings, TaxInclusivePricesAddColumnsAndOfferARecalculation) {
    // Automatic tax with an amount of 125,000, so the switch to 3 asks its question.
    setHeader({{"fZSyori", "1"}, {"fKin", 125000}});
    ASSERT_TRUE(columns().contains("fMTan"));
    ASSERT_TRUE(columns().contains("fKin"));
    ASSERT_FALSE(columns().contains("fSouTan"));
    boxes.answers = {MsgResult::Yes};
    ASSERT_TRUE(type("fZSyori", "3"));
    EXPECT_EQ(boxes.texts(), QStringList{"\r\n見積書を再計算して税込単価、税込金額を設定しますか？"});
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Information);
    EXPECT_TRUE(recalcs.isEmpty());  // after the entry has been stored
    // Processing the queued events runs the recalculation accepted with Yes, which records fZSyori
    // as its sender.
    settle();
    EXPECT_EQ(recalcs, QStringList{"fZSyori"});
    const QStringList shownColumns = columns();
    // Each tax-inclusive column sits directly after its base column.
    EXPECT_EQ(shownColumns.indexOf("fSouTan"), shownColumns.indexOf("fMTan") + 1);
    EXPECT_EQ(shownColumns.indexOf("fSouKin"), shownColumns.indexOf("fKin") + 1);
    ASSERT_NE(column("fSouKin"), nullptr);
    // fSouKin cannot be typed into, while fSouTan can.
    EXPECT_TRUE(column("fSouKin")->ReadOnly);
    EXPECT_FALSE(column("fSouTan")->ReadOnly);
    EXPECT_FALSE(w->LSKin->isHidden());
    EXPECT_EQ(shown("EditZei"), "消費税込み");

    // 3 again: no second pair, no question.
    boxes.clear();
    // Typing the current code again adds no second pair of columns and asks nothing.
    ASSERT_TRUE(type("fZSyori", "3"));
    settle();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(columns().count("fSouTan"), 1);
    EXPECT_EQ(columns().count("fSouKin"), 1);
    EXPECT_EQ(recalcs.size(), 1);

    // Back to 2: the columns and the total go.
    ASSERT_TRUE(type("fZSyori", "2"));
    EXPECT_FALSE(columns().contains("fSouTan"));
    EXPECT_FALSE(columns().contains("fSouKin"));
    EXPECT_TRUE(w->LSKin->isHidden());

    // No: nothing recalculated; an estimate without amount is not asked.
    boxes.answers = {MsgResult::No};
    // Answered No, the columns come back but no recalculation runs.
    ASSERT_TRUE(type("fZSyori", "3"));
    settle();
    EXPECT_EQ(recalcs.size(), 1);
    ASSERT_TRUE(type("fZSyori", "2"));
    // With no amount the question is not asked at all, so no box is shown.
    setHeader({{"fKin", 0}});
    boxes.clear();
    ASSERT_TRUE(type("fZSyori", "3"));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TaxSettings, RateChangeWithTaxLinesOffersARecalculation) {
    const QString question = "この見積書は消費税行を含んでいます。新しい消費税の設定で見積書を再計算しますか？";
    // Manual tax at 10 %. Until a tax line exists, a rate change asks nothing.
    setHeader({{"fZSyori", "2"}, {"fZRitsu", 10}});
    // No tax line: nothing asked.
    ASSERT_TRUE(type("fZRitsu", "8"));
    EXPECT_TRUE(boxes.shown.empty());

    addTaxLine();
    // Ok answers the question, which is raised now that the tax line exists.
    boxes.answers = {MsgResult::Ok};
    ASSERT_TRUE(type("fZRitsu", "10"));
    EXPECT_EQ(boxes.texts(), QStringList{question});
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::OkCancel);
    settle();
    EXPECT_EQ(recalcs, QStringList{"fZRitsu"});  // the rate's sender renames the tax lines
    // After the recalculation the header is left in edit state with its BeforePost handler set.
    EXPECT_NE(w->TblKen.State(), db::DataSetState::Browse);
    EXPECT_TRUE(w->TblKen.BeforePost != nullptr);
    EXPECT_EQ(value("fZRitsu"), "10");

    boxes.clear();
    boxes.answers = {MsgResult::Ok};
    // A rounding change asks the same question and recalculates with fZHasu as the sender.
    ASSERT_TRUE(type("fZHasu", "3"));
    settle();
    EXPECT_EQ(recalcs, (QStringList{"fZRitsu", "fZHasu"}));

    // Cancel keeps the lines, with the new setting stored.
    boxes.clear();
    // Cancel runs no recalculation but still stores rate 5.
    boxes.answers = {MsgResult::Cancel};
    ASSERT_TRUE(type("fZRitsu", "5"));
    settle();
    EXPECT_EQ(recalcs.size(), 2);
    EXPECT_EQ(value("fZRitsu"), "5");

    // Other tax processings ask nothing.
    for (const char* processing : {"1", "3"}) {
        // fKin 0 also stops processing 3 from asking its own tax-inclusive question.
        setHeader({{"fZSyori", processing}, {"fZei", 0}, {"fKin", 0}});
        boxes.clear();
        ASSERT_TRUE(type("fZRitsu", "10"));
        EXPECT_TRUE(boxes.shown.empty()) << processing;
    }
}

// With the window's real recalculation: the new rate renames the tax line.
TEST_F(TaxSettings, RateChangeRecalculationRenamesTaxLines) {
    // Replaces the recording handler with the window's real recalculation for this test. TearDown
    // puts back the handler that SetUp saved before installing its recording one.
    estimateCommands().add("K11Click", [](TFrmMis& window, const QString& sender) { RecalcEstimate(window, sender); });
    setHeader({{"fZSyori", "2"}, {"fZRitsu", 10}, {"fZHasu", "1"}});
    // A single line of 1 × 1,000 = 1,000, so at 8 % the tax line should come to 80 whatever the
    // rounding.
    append("M9MEISAI.DB", {{"fMisNo", w->Name()}, {"fKouNo", 0}, {"fGyoNo", 1}, {"fHinCD", "1001"}, {"fGyoKu", 0},
                           {"fMei", "配管"}, {"fMSu", "1"}, {"fGSu", "1"}, {"fMTan", "1000"}, {"fMGen", "0"}});
    append("M9MEISAI.DB", {{"fMisNo", w->Name()}, {"fKouNo", 0}, {"fGyoNo", 2}, {"fHinCD", "9000"}, {"fGyoKu", 4},
                           {"fMei", "消 費 税 (10%)"}, {"fMSu", "1"}, {"fGSu", "1"}});
    boxes.answers = {MsgResult::Ok};
    ASSERT_TRUE(type("fZRitsu", "8"));
    settle();
    db::Table lines(dbm->DbIni, "M9MEISAI.DB");
    lines.Open();
    ASSERT_TRUE(lines.FindKey({w->Name(), 0, 2}));
    EXPECT_EQ(lines.FieldByName("fMei").AsString(), "消 費 税 (8%)");
    EXPECT_EQ(lines.FieldByName("fKin").AsFloat(), 80);
    EXPECT_EQ(value("fZRitsu"), "8");
    EXPECT_NE(w->TblKen.State(), db::DataSetState::Browse);  // back in edit state for the user
    EXPECT_TRUE(main.undo);  // the recalculation left an undo snapshot
}

TEST_F(TaxSettings, CalculationSettingsAlwaysRecalculateOnOK) {
    // fKinHa 1 is shown as index 0, and fTaniPer 0 as index 0.
    setHeader({{"fKinHa", 1}, {"fTaniPer", 0}});
    answer([](TFrMisDrv& d) {
        EXPECT_EQ(d.windowTitle(), "計算設定");
        EXPECT_EQ(d.kinHaIndex(), 0);
        EXPECT_EQ(d.taniPerIndex(), 0);
        d.setKinHaIndex(1);
        d.setTaniPerIndex(1);
        d.BtOK->click();
    });
    cover->BtMisDrvClick();
    // Index 1 stores fKinHa 2 and fTaniPer 1: fKinHa is the index plus one, and fTaniPer is the
    // index itself.
    EXPECT_EQ(value("fKinHa"), "2");
    EXPECT_EQ(value("fTaniPer"), "1");
    EXPECT_EQ(w->statusPanelText(3), "[金額端数：切り捨て] [単位が％の場合、金額＝数量×単価÷100]");
    // The panel shows the text whole.
    const auto* panel = w->StBar5->findChild<QLabel*>(QStringLiteral("Panel3"));
    ASSERT_TRUE(panel);
    // The panel is at least as wide as its text needs.
    EXPECT_GE(panel->width(), panel->sizeHint().width());
    EXPECT_EQ(recalcs, QStringList{"BtMisDrv"});

    // Unchanged: still recalculated.
    answer([](TFrMisDrv& d) {
        EXPECT_EQ(d.kinHaIndex(), 1);
        d.BtOK->click();
    });
    cover->BtMisDrvClick();
    EXPECT_EQ(recalcs.size(), 2);

    // 初期設定読込 takes the program's defaults; Cancel changes nothing.
    main.programSettings.gKinHa = 3;
    main.programSettings.gTaniPer = 0;
    answer([](TFrMisDrv& d) {
        d.BtLoad->click();
        EXPECT_EQ(d.kinHaIndex(), 2);
        EXPECT_EQ(d.taniPerIndex(), 0);
        d.BtCancel->click();
    });
    cover->BtMisDrvClick();
    EXPECT_EQ(value("fKinHa"), "2");
    EXPECT_EQ(recalcs.size(), 2);
}

}  // namespace
}  // namespace nm
