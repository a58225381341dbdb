// The cover sheet's fields: customer and person codes with their masters and
// the registration of new codes when the header is posted, the honorific,
// remark codes in the condition fields, labour-price arithmetic, the key
// filters and length limits of the code edits, the own company, the date
// in an era, and the header's post.
#include "editor/cover_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTest>

namespace nm {
namespace {

// Tests use the fixture's window w, its cover helper, the message-box recorder boxes, master() to
// add a master row, type(), which answers whether an entry was stored, and value() and shown() to
// read back a field or a control.
class CoverSheet : public test::CoverFixture {};

// Customer 12 exists in M8TIS, and its fCD2 of 3 names a group in M8GRP, so typing the code copies
// names, address, phones, postcode, rate, rounding and group into the header without asking
// anything.
TEST_F(CoverSheet, KnownCustomerFillsTheHeader) {
    master("M8TIS.DB", {{"fTeiCD", 12}, {"fTei1", "東都建設株式会社"}, {"fTei2", "工事部"}, {"fAdd1", "東京都港区"},
                        {"fAdd2", "芝1-2-3"}, {"fTel1", "03-1111-2222"}, {"fTel2", "03-1111-3333"},
                        {"fYubin", "105-0014"}, {"fTRitsu", 85}, {"fHasu", 0}, {"fCD2", 3}});
    master("M8GRP.DB", {{"fCD", 3}, {"fMei", "関東"}});
    ASSERT_TRUE(type("fTeiCD", "12"));
    EXPECT_TRUE(boxes.shown.empty());
    const std::pair<const char*, const char*> copied[] = {
        {"fTei1", "東都建設株式会社"}, {"fTei2", "工事部"}, {"fTAdd1", "東京都港区"}, {"fTAdd2", "芝1-2-3"},
        {"fTTel1", "03-1111-2222"}, {"fTTel2", "03-1111-3333"}, {"fTYubin", "105-0014"}, {"fTRitsu", "85"},
        {"fHasu", "1"},  // a customer's rounding 0 becomes 四捨五入
        {"fGrpCD", "3"}, {"fGrpMei", "関東"}};
    // Master fields are renamed on the way, for example fAdd1 to fTAdd1 and fCD2 to fGrpCD, and
    // the group name is looked up by that group code.
    for (const auto& [field, expected] : copied) EXPECT_EQ(value(field), QString::fromUtf8(expected)) << field;
    EXPECT_EQ(shown("EditTanHa"), "四捨五入");
    // The window's EditKenFlg is set once the lookup has filled the header.
    EXPECT_TRUE(w->state().EditKenFlg);
    // Emptying the code clears the names and the address.
    ASSERT_TRUE(type("fTeiCD", ""));
    for (const char* field : {"fTei1", "fTei2", "fTAdd1", "fTAdd2", "fTTel1", "fTTel2", "fTYubin"})
        EXPECT_EQ(value(field), "") << field;
}

// An unknown customer code asks a Yes/No question, and only a Yes queues a registration; M8TIS
// gets its row when the header is posted, not when the code is typed.
TEST_F(CoverSheet, UnknownCustomerAnsweredYesIsRegisteredAtThePost) {
    const QString question = "提出先コードがありません！追加登録しますか？";
    // No: nothing is registered.
    boxes.answers = {MsgResult::No};
    ASSERT_TRUE(type("fTeiCD", "55"));
    ASSERT_EQ(boxes.texts(), QStringList{question});
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
    // Posting after a No answer leaves M8TIS without rows.
    w->DsrKen.Post();
    EXPECT_EQ(masterRows("M8TIS.DB"), 0);

    boxes.clear();
    boxes.answers = {MsgResult::Yes};
    ASSERT_TRUE(type("fTeiCD", "77"));
    ASSERT_TRUE(type("fTei1", "新規商事"));
    ASSERT_TRUE(type("fTRitsu", "90"));
    // Values set straight on the table before the post are carried into the new master row as
    // well.
    w->TblKen.FieldByName("fTAdd1").SetAsString("大阪市北区");
    w->TblKen.FieldByName("fHasu").SetAsInteger(2);
    w->DsrKen.Post();
    db::Table tis(dbm->DbTbl, "M8TIS.DB");
    tis.Open();
    ASSERT_TRUE(tis.FindKey({77}));
    EXPECT_EQ(tis.FieldByName("fTei1").AsString(), "新規商事");
    EXPECT_EQ(tis.FieldByName("fAdd1").AsString(), "大阪市北区");
    EXPECT_EQ(tis.FieldByName("fTRitsu").AsInteger(), 90);
    EXPECT_EQ(tis.FieldByName("fHasu").AsInteger(), 2);
    // The new row's fCD2 is stored as 0 and not left null.
    EXPECT_EQ(tis.FieldByName("fCD2").AsInteger(), 0);
    EXPECT_FALSE(tis.FieldByName("fCD2").IsNull());
    // After the post the code field's Tag reads 0, and the second post below adds no second row.
    EXPECT_EQ(w->TblKen.FieldByName("fTeiCD").Tag, 0);
    // A second post registers nothing again.
    w->DsrKen.Edit();
    w->DsrKen.Post();
    EXPECT_EQ(tis.RecordCount(), 1);
}

// Both unknown codes get Yes, in the order the questions are asked; then rows with the same codes
// appear in the masters before the post.
TEST_F(CoverSheet, CodesRegisteredMeanwhileWarnAndAddNothing) {
    boxes.answers = {MsgResult::Yes, MsgResult::Yes};
    ASSERT_TRUE(type("fTeiCD", "77"));
    ASSERT_TRUE(type("fTanCD", "5"));
    ASSERT_TRUE(type("fTei1", "こちらの名前"));
    ASSERT_TRUE(type("fTMei", "山田"));
    EXPECT_EQ(boxes.texts(), (QStringList{"提出先コードがありません！追加登録しますか？",
                                          "担当者コードがありません！追加登録しますか？"}));
    // Another user registers both codes before this header is posted.
    master("M8TIS.DB", {{"fTeiCD", 77}, {"fTei1", "先の登録"}});
    master("M10TNT.DB", {{"fTanCD", 5}, {"fTMei", "先の担当"}});
    boxes.clear();
    w->DsrKen.Post();
    // The post finds both codes already present, shows one warning for each and beeps, and leaves
    // the rows written by the other user as they were.
    EXPECT_EQ(boxes.texts(), (QStringList{"他のﾕｰｻﾞｰが先に提出先ｺｰﾄﾞ 77 を登録しています",
                                          "他のﾕｰｻﾞｰが先に担当者ｺｰﾄﾞ 5 を登録しています"}));
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
    EXPECT_GE(boxes.beeps, 2);
    EXPECT_EQ(masterRows("M8TIS.DB"), 1);
    EXPECT_EQ(masterRows("M10TNT.DB"), 1);
    db::Table tis(dbm->DbTbl, "M8TIS.DB");
    tis.Open();
    ASSERT_TRUE(tis.FindKey({77}));
    EXPECT_EQ(tis.FieldByName("fTei1").AsString(), "先の登録");
}

// A known person code fills name, phone and mail, with the master's fTel and fMail going to fTTel
// and fTMail; a new code answered Yes is registered at the post with the header's name and mail.
TEST_F(CoverSheet, KnownAndNewPersons) {
    master("M10TNT.DB", {{"fTanCD", 3}, {"fTMei", "佐藤"}, {"fTel", "090-1234-5678"}, {"fMail", "sato@example.jp"}});
    ASSERT_TRUE(type("fTanCD", "3"));
    EXPECT_EQ(value("fTMei"), "佐藤");
    EXPECT_EQ(value("fTTel"), "090-1234-5678");
    EXPECT_EQ(value("fTMail"), "sato@example.jp");
    EXPECT_TRUE(boxes.shown.empty());
    boxes.answers = {MsgResult::Yes};
    ASSERT_TRUE(type("fTanCD", "8"));
    ASSERT_TRUE(type("fTMei", "鈴木"));
    w->TblKen.FieldByName("fTMail").SetAsString("suzuki@example.jp");
    w->DsrKen.Post();
    db::Table tnt(dbm->DbTbl, "M10TNT.DB");
    tnt.Open();
    ASSERT_TRUE(tnt.FindKey({8}));
    EXPECT_EQ(tnt.FieldByName("fTMei").AsString(), "鈴木");
    EXPECT_EQ(tnt.FieldByName("fMail").AsString(), "suzuki@example.jp");
    // Code 0 and an empty code ask nothing.
    boxes.clear();
    ASSERT_TRUE(type("fTanCD", "0"));
    ASSERT_TRUE(type("fTanCD", ""));
    EXPECT_TRUE(boxes.shown.empty());
}

// Codes 1 to 3 set a fixed honorific and make its edit read-only; code 4 keeps whatever honorific
// was there and makes it editable; codes 5 and 0 are refused with a warning.
TEST_F(CoverSheet, HonorificCodes) {
    struct Case {
        const char* code;
        bool stored;
        const char* honorific;  // nullptr: as it was
        bool editable;
    } cases[] = {{"1", true, "御中", false}, {"2", true, "様", false}, {"3", true, "殿", false},
                 {"4", true, nullptr, true}, {"5", false, nullptr, true}, {"0", false, nullptr, true}};
    // The cases run in order on one header: after case 3 the honorific reads 殿, so case 4 expects
    // 殿 kept, and cases 5 and 0 expect the code 4 that case 4 left.
    ASSERT_TRUE(type("fKeisyo", "各位"));
    for (const Case& c : cases) {
        boxes.clear();
        const QString before = value("fKeisyo");
        EXPECT_EQ(type("fKeiCD", c.code), c.stored) << c.code;
        if (!c.stored) {
            EXPECT_EQ(boxes.texts(), QStringList{"\r\n敬称コードの誤り"}) << c.code;
            EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
            EXPECT_EQ(value("fKeiCD"), "4");  // the previous code stays
            continue;
        }
        EXPECT_EQ(value("fKeiCD"), c.code);
        EXPECT_EQ(value("fKeisyo"), c.honorific ? QString::fromUtf8(c.honorific) : before) << c.code;
        EXPECT_EQ(cover->edit("EditKeisyo")->isReadOnly(), !c.editable) << c.code;
    }
}

// Tab out of the honorific code: on to the price rate, or into the
// honorific when it is typed freely.
TEST_F(CoverSheet, HonorificTabMovesOn) {
    // The main window is shown and made active, and the estimate's sub-window is activated, so
    // that focus and Tab reach the cover's edits.
    main.window.show();
    main.mdi->setActiveSubWindow(w->subWindow());
    QApplication::setActiveWindow(&main.window);
    struct Case {
        const char* code;
        const char* next;
    } cases[] = {{"2", "EditTanRistu"}, {"4", "EditKeisyo"}};
    for (const Case& c : cases) {
        QLineEdit* code = cover->edit("EditKeiCD");
        code->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return code->hasFocus(); }));
        // Selecting the old code first makes the typed code replace it.
        code->selectAll();
        QTest::keyClicks(code, c.code);
        QTest::keyClick(code, Qt::Key_Tab);
        EXPECT_TRUE(QTest::qWaitFor([&] { return cover->edit(c.next)->hasFocus(); })) << c.code;
        EXPECT_EQ(value("fKeiCD"), c.code);
    }
    // The last case, code 4, leaves the honorific free but keeps the 様 set by code 2.
    EXPECT_EQ(value("fKeisyo"), "様");
}

// Each field goes through every case in turn: 12 is found in M6BCO and becomes its remark; 99 has
// no remark and empties the field; 1234, 12A and plain text are stored as typed.
TEST_F(CoverSheet, RemarkCodesInTheConditionFields) {
    master("M6BCO.DB", {{"fBikCD", 12}, {"fBikou", "現場渡し"}});
    const std::pair<const char*, const char*> cases[] = {
        {"12", "現場渡し"}, {"1234", "1234"}, {"12A", "12A"}, {"99", ""}, {"", ""}, {"別途協議", "別途協議"}};
    for (const char* field : {"fKMei", "fHarai"})
        for (const auto& [typed, stored] : cases) {
            ASSERT_TRUE(type(field, QString::fromUtf8(typed)));
            EXPECT_EQ(value(field), QString::fromUtf8(stored)) << field << " " << typed;
        }
}

TEST_F(CoverSheet, LabourUnitPrices) {
    // A leading operator works on the price already there: 1000 then +500 gives 1500, and *2 then
    // gives 3000.
    ASSERT_TRUE(type("fRoumu1", "1000"));
    ASSERT_TRUE(type("fRoumu1", "+500"));
    EXPECT_EQ(value("fRoumu1").toDouble(), 1500);
    // The field's text shows a thousands separator, 1,500, while the value stays 1500.
    EXPECT_EQ(w->TblKen.FieldByName("fRoumu1").Text(), "1,500");
    ASSERT_TRUE(type("fRoumu1", "*2"));
    EXPECT_EQ(value("fRoumu1").toDouble(), 3000);
    // Two operators in a row are refused; the price stays.
    for (const char* typed : {"5**2", "**2"}) {
        // Both entries hold two operators in a row, so type returns false, one error box appears
        // and the price stays at 3000.
        boxes.clear();
        EXPECT_FALSE(type("fRoumu1", typed)) << typed;
        EXPECT_EQ(boxes.texts(), QStringList{"\r\n労務単価入力の誤り"});
        EXPECT_EQ(value("fRoumu1").toDouble(), 3000);
    }
    // An empty labour price stores 0 but shows as empty text.
    ASSERT_TRUE(type("fRoumu2", ""));
    EXPECT_EQ(value("fRoumu2"), "0");
    EXPECT_EQ(w->TblKen.FieldByName("fRoumu2").Text(), "");
}

// Each case starts from an empty edit and expects one beep for its one rejected key, such as the
// fifth digit of the customer code, the letter a or the dot in a labour price.
TEST_F(CoverSheet, KeyFiltersAndLengthLimits) {
    struct Case {
        const char* control;
        const char* keys;
        const char* text;
        int beeps;
    } cases[] = {
        {"EditTeiCD", "12345", "1234", 1},  // four characters
        {"EditTeiCD", "1a2", "12", 1},      // digits only
        {"EditTanCD", "4567", "456", 1},
        {"EditKeiCD", "12", "1", 1},
        {"EditTanRistu", "1000", "100", 1},
        {"EditTeiMM", "123", "12", 1},
        {"EditRou1", "1+2*3.5", "1+2*35", 1},  // no decimal point in labour prices
        {"EditRou2", "x", "", 1},
    };
    for (const Case& c : cases) {
        QLineEdit* e = cover->edit(c.control);
        ASSERT_NE(e, nullptr) << c.control;
        e->clear();
        boxes.clear();
        QTest::keyClicks(e, c.keys);
        EXPECT_EQ(e->text(), c.text) << c.control;
        EXPECT_EQ(boxes.beeps, c.beeps) << c.control;
        QTest::keyClick(e, Qt::Key_Escape);
    }
    // With the text selected a digit replaces it.
    QLineEdit* code = cover->edit("EditTeiCD");
    // At the four-character limit a typed digit still goes in when it replaces the whole
    // selection.
    code->setText("1234");
    code->selectAll();
    QTest::keyClicks(code, "9");
    EXPECT_EQ(code->text(), "9");
}

// Company 1 exists in M10SYA, and its name appears in the DbSyaMei label; code 9 does not, so it
// is refused with an error box and the stored code stays 1; an empty entry stores 0, not null.
TEST_F(CoverSheet, OwnCompanyCode) {
    master("M10SYA.db", {{"fCD", 1}, {"fMei1", "株式会社ネモ工務店"}});
    ASSERT_TRUE(type("fSyaCD", "1"));
    EXPECT_EQ(w->TblKen.FieldByName("fSyaCD").AsInteger(), 1);
    EXPECT_EQ(w->coverLabels["DbSyaMei"]->text(), "株式会社ネモ工務店");
    EXPECT_FALSE(type("fSyaCD", "9"));
    EXPECT_EQ(boxes.texts(), QStringList{"自社名コードがありません！"});
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(w->TblKen.FieldByName("fSyaCD").AsInteger(), 1);
    ASSERT_TRUE(type("fSyaCD", ""));
    EXPECT_EQ(w->TblKen.FieldByName("fSyaCD").AsInteger(), 0);
    EXPECT_FALSE(w->TblKen.FieldByName("fSyaCD").IsNull());
}

// The era table gives each era its offset in fSa1: 2018 for 令和 and 1988 for 平成.
TEST_F(CoverSheet, YearShownInTheChosenEra) {
    master("M10Rki.db", {{"fMei1", "令和"}, {"fMei2", "R"}, {"fSa1", 2018}});
    master("M10Rki.db", {{"fMei1", "平成"}, {"fMei2", "H"}, {"fSa1", 1988}});
    setHeader({{"fYY2", 2020}, {"fWa2", 0}, {"fRekiKu", "0"}, {"fNengo2", ""}});
    w->SetRekiComboBox();
    ASSERT_EQ(w->CbGengo1->itemText(0), "西暦");
    ASSERT_EQ(w->CbGengo1->itemText(1), "令和");  // newest era first
    ASSERT_EQ(value("fWa2"), "0");
    ASSERT_EQ(value("fYY2"), "2020");
    ASSERT_EQ(w->TblKen.FieldByName("fYY2").Text(), "2020");
    EXPECT_EQ(shown("EditTeiYY"), "2020");

    // Choosing 令和 shows 2020 − 2018 = 2, and stores the era name, offset and letter in fNengo2,
    // fWa2 and fRekiKu.
    w->CbGengo1->setCurrentIndex(1);
    cover->CbGengo1Change(1);
    EXPECT_EQ(shown("EditTeiYY"), "2");
    EXPECT_EQ(value("fNengo2"), "令和");
    EXPECT_EQ(value("fWa2"), "2018");
    EXPECT_EQ(value("fRekiKu"), "R");
    EXPECT_EQ(value("fYY2"), "2020");  // the stored year stays Western

    // A year typed in the era is stored Western.
    ASSERT_TRUE(type("fYY2", "5"));
    // An entry of 5 typed under 令和 is stored as 2018 + 5 = 2023, while the field's text still
    // shows the era year 5.
    EXPECT_EQ(value("fYY2"), "2023");
    EXPECT_EQ(w->TblKen.FieldByName("fYY2").Text(), "5");

    // Index 0, the Western calendar, shows the full year again and resets the era name, offset and
    // letter.
    cover->CbGengo1Change(0);
    EXPECT_EQ(shown("EditTeiYY"), "2023");
    EXPECT_EQ(value("fNengo2"), "");
    EXPECT_EQ(value("fWa2"), "0");
    EXPECT_EQ(value("fRekiKu"), "0");

    // An era that would put the year before its first year takes this year.
    setHeader({{"fYY2", 1990}});
    // Under 令和, 1990 would be 1990 − 2018 = −28, so the current year takes its place.
    cover->CbGengo1Change(1);
    EXPECT_EQ(value("fYY2").toInt(), QDate::currentDate().year());

    // An empty year stores 0 with the settings' era offset.
    setDrv("fWa", 2018);
    // An empty year stores 0, together with the offset 2018 from the settings row's fWa set just
    // above.
    ASSERT_TRUE(type("fYY2", ""));
    EXPECT_EQ(value("fYY2"), "0");
    EXPECT_EQ(value("fWa2"), "2018");
    EXPECT_EQ(w->TblKen.FieldByName("fYY2").Text(), "");
}

// Posting the header fills the first date fields with today's date and the era from the settings,
// turns the cleared numeric fields into 0, leaves fPrtColor1 null and runs the backup command
// once.
TEST_F(CoverSheet, HeaderPostCompletesTheRow) {
    int backups = 0;
    // The registered command only counts its calls, through a reference to the local counter
    // backups.
    estimateCommands().add("SaveBackupFile", [&](TFrmMis&, const QString&) { ++backups; });
    setDrv("fNengo", "令和");
    setDrv("fWa", 2018);
    w->TblKen.Edit();
    for (const char* f : {"fTRitsu", "fZenSei", "fGrpCD", "fRoumu3", "fPPatNo", "fPrtColor1"})
        w->TblKen.FieldByName(f).Clear();
    w->TblKen.Post();
    const QDate today = QDate::currentDate();
    EXPECT_EQ(value("fNengo1"), "令和");
    EXPECT_EQ(value("fYY1").toInt(), today.year());
    EXPECT_EQ(value("fMM1").toInt(), today.month());
    EXPECT_EQ(value("fDD1").toInt(), today.day());
    EXPECT_EQ(value("fWa1"), "2018");
    for (const char* f : {"fTRitsu", "fZenSei", "fGrpCD"}) {
        EXPECT_FALSE(w->TblKen.FieldByName(f).IsNull()) << f;
        EXPECT_EQ(w->TblKen.FieldByName(f).AsFloat(), 0) << f;
    }
    EXPECT_EQ(value("fRoumu3"), "0");
    EXPECT_EQ(value("fPPatNo"), "0");
    EXPECT_TRUE(w->TblKen.FieldByName("fPrtColor1").IsNull());
    EXPECT_EQ(backups, 1);  // the backup copy follows every header post
    // Removed here, while backups still exists, so no later post calls a lambda whose counter is
    // gone.
    estimateCommands().remove("SaveBackupFile");
}

// A refused entry leaves the last accepted value, so month 13 keeps 12 and rate 501 keeps 500; the
// upper bounds themselves are accepted.
TEST_F(CoverSheet, FieldRangesAreRefused) {
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"fMM2", "12", true}, {"fMM2", "13", false}, {"fDD2", "31", true}, {"fDD2", "32", false},
        {"fTRitsu", "500", true}, {"fTRitsu", "501", false},
    };
    for (const auto& [field, typed, ok] : cases) EXPECT_EQ(type(field, typed), ok) << field << " " << typed;
    EXPECT_EQ(value("fMM2"), "12");
    EXPECT_EQ(value("fTRitsu"), "500");
}

// For each name box, every code from the highest down to 1 must give a name that fits the box's
// text room, with the cursor at position 0 so the name is shown from its start.
TEST_F(CoverSheet, NameBoxesShowTheirNamesWhole) {
    main.window.show();
    const struct {
        const char* box;
        const char* field;
        int codes;
    } boxesOfCodes[] = {
        {"EditZei", "fZSyori", 3}, {"EditHaName", "fZHasu", 3}, {"EditTanHa", "fHasu", 3},
        {"EditJMei", "fJyuKu", 5}, {"EditTankaMei", "fTanKu", 3}, {"EdHyodai2", "fPHyo", 3},
    };
    for (const auto& b : boxesOfCodes) {
        QLineEdit* box = cover->edit(QLatin1String(b.box));
        ASSERT_TRUE(box);
        // The frame and Qt's two pixels of margin on each side of the text.
        const int room = box->width() - 2 * box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) - 4;
        for (int code = b.codes; code >= 1; --code) {
            SCOPED_TRACE(std::string(b.box) + " " + std::to_string(code));
            setHeader({{QLatin1String(b.field), QString::number(code)}});
            const QString name = box->text();
            ASSERT_FALSE(name.isEmpty());
            EXPECT_LE(box->fontMetrics().horizontalAdvance(name), room) << name.toStdString();
            EXPECT_EQ(box->cursorPosition(), 0);
        }
    }
    // Each field's loop ends on code 1, so the tax box shows the name of processing code 1.
    EXPECT_EQ(shown("EditZei"), "自動計算する");
}

// Tab from the estimate number walks the page in its tab order: the
// honorific only when it is free text (code 4), the detail buttons in their
// places, the own company code last.
TEST_F(CoverSheet, TabWalksThePageInItsTabOrder) {
    // Shown and activated so that Tab moves focus between the real widgets.
    main.window.show();
    main.mdi->setActiveSubWindow(w->subWindow());
    QApplication::setActiveWindow(&main.window);
    // Code 1 makes the honorific a fixed name, so EditKeisyo has no place in the order below.
    setHeader({{"fKeiCD", "1"}});
    const QStringList order = {
        "EditMisNo2",   "EditTeiNengou", "EditTeiYY",    "EditTeiMM",   "EditTeiDD",    "EditTeiCD",
        "EdGrpCD",      "EdGrpMei",      "EditTeiSaki",  "EditTeiSaki2", "EditKeiCD",   "EditTanKu",
        "EditTanRistu", "EditHasu",      "BtTis",        "EditTanCD",   "EditTanMei",   "EditInsHyoudai",
        "EditHyodai",   "BtSei",         "EditKouMei",   "EditKouBasyo", "EditYuuKigen", "EditBikou",
        "EdGaiyo",      "EdHarai",       "EditJyuKu",    "EditRou1",    "EditRou2",     "EditRou3",
        "EditRou4",     "EditRou5",      "EditSyoSyori", "EditSyoZei",  "EditSyoHasu",  "EditMemo",
        "DbSyaCD",
    };
    // The invoice button is a stop of its own only for invoices.
    setHeader({{"fPHyo", "2"}, {"fJyuKu", "4"}});
    // SetLabel applies the new codes to the page before the focus starts walking.
    w->SetLabel();
    QWidget* first = cover->edit(order.front());
    first->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->hasFocus(); }));
    // Tab is pressed from whichever widget has focus until as many names are collected as the
    // order lists, which takes one press fewer than there are names.
    QStringList walked{QApplication::focusWidget()->objectName()};
    while (walked.size() < order.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        walked << QApplication::focusWidget()->objectName();
    }
    // Both lists are joined into one string, so a failure prints the whole walked sequence next to
    // the expected one.
    EXPECT_EQ(walked.join(QLatin1Char(' ')).toStdString(), order.join(QLatin1Char(' ')).toStdString());
}

}  // namespace
}  // namespace nm
