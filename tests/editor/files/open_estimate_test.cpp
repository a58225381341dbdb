// Opening estimate files: the window and its rows, the refusals, the reader
// chosen by extension, the fix-ups of older versions, the questions asked,
// and files that open nothing and leave no rows.
#include "app/calc/calc_support.h"
#include "app/data_module.h"
#include "editor/files/open_estimate.h"
#include "editor/editor_fixture.h"
#include "estimatefile/nm8/nm8_reader.h"
#include "samples/dos_sample.h"
#include "samples/nm7_sample.h"
#include "samples/legacy_sample.h"

#include <QFile>
#include <cmath>
#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>

namespace nm {
namespace {

class OpenEstimate : public test::EditorFixture {
protected:
    // The readers a test replaces come back for the next one.
    void TearDown() override {
        registerEstimateReader(".nm3", builtIn.other);
        registerEstimateReader(".nem", builtIn.other);
        registerEstimateReader(".nm4", builtIn.nm4);
        registerEstimateReader("", builtIn.other);
        EditorFixture::TearDown();
    }
    struct {
        EstimateReader nm4 = estimateReaderFor("x.nm4");
        EstimateReader other = estimateReaderFor("x.nm3");
    } builtIn;
    QString sample(const QString& name = "見積A.nm8", const test::Values& header = {}) {
        return writeEstimate(name,
                             {{0, 1, "12", "屋根工事"}, {0, 2, "1001", "足場"}, {0, 3, "4", "外構"},
                              {12, 1, "30", "防水"}, {12, 2, "1002", "シート"}, {4, 1, "1003", "植栽"}},
                             {{12, 0}, {4, 0}, {30, 12}}, header);
    }
    // Amounts the recalculation of an older version's estimate can carry.
    static void modestAmounts(samples::SampleModel& m) {
        auto modest = [](samples::Row& row) {
            for (auto& [name, value] : row)
                if (value.typeId() == QMetaType::Double && std::abs(value.toDouble()) > 1e6) value = 12.5;
        };
        modest(m.header);
        for (auto& line : m.lines) modest(line.fields);
        for (auto& item : m.items) modest(item);
    }
    static QStringList treeTexts(const QTreeWidgetItem* node) {
        QStringList out{node->text(0)};
        for (int i = 0; i < node->childCount(); ++i) out += treeTexts(node->child(i));
        return out;
    }
};

TEST_F(OpenEstimate, OpensIntoAWindowKeyedByItsName) {
    const QString file = sample();
    TFrmMis* w = OpenMisFile(file, kOpenNormal);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Name(), "FrmMis");
    EXPECT_EQ(FrmMis, w);
    EXPECT_EQ(w->windowTitle(), "見積A");
    EXPECT_TRUE(QRegularExpression("^見積A \\d{4}_\\d{6}$").match(w->state().BackUpFName).hasMatch());
    EXPECT_EQ(value("M10KENMEI.DB", {"FrmMis"}, "fPass").toString(), file);
    EXPECT_EQ(w->coverEdits["EditKouMei"]->text(), "本社ビル改修");
    EXPECT_EQ(treeTexts(w->Tree1->topLevelItem(0)),
              (QStringList{"本社ビル改修", "12  屋根工事", "30  防水", "4   外構"}));
    EXPECT_EQ(w->DBGrd1->Columns().size(), 15u);  // the default pattern
    EXPECT_FALSE(w->state().SaveFlg);
    EXPECT_FALSE(dbm->TblKen.Active());
    EXPECT_FALSE(dbm->TblMei.Active());
    EXPECT_TRUE(boxes.shown.empty());

    // A second estimate gets its own rows under its own name.
    TFrmMis* second = OpenMisFile(sample("見積B.nm8"), kOpenNormal);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Name(), "FrmMis_1");
    EXPECT_EQ(rowsOf("FrmMis"), rowsOf("FrmMis_1"));
}

// A backup copy ("~=" name, as the restore from the backup list opens it)
// holds work never saved: the estimate counts as changed until it is saved,
// so that quitting asks.
TEST_F(OpenEstimate, BackupCopyCountsAsChangedUntilSaved) {
    const QString backupDir = gBackUpDir;
    gBackUpDir = scratch.file("files") + "/";
    TFrmMis* restored = OpenMisFile(sample("~=見積A 20240301_101500.nm8"), kOpenNormal);
    TFrmMis* plain = OpenMisFile(sample("見積B.nm8"), kOpenNormal);
    gBackUpDir = backupDir;
    ASSERT_TRUE(restored);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(restored->state().SaveFlg);
    EXPECT_FALSE(plain->state().SaveFlg);
}

TEST_F(OpenEstimate, TheSameFileIsNotOpenedTwice) {
    const QString file = sample("dup.nm8");
    ASSERT_TRUE(OpenMisFile(file, kOpenNormal));
    for (const QString& again : {file, QString(file).replace("dup.nm8", "DUP.NM8")}) {
        boxes.clear();
        EXPECT_EQ(OpenMisFile(again, kOpenNormal), nullptr);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "ﾌｧｲﾙ " + QFileInfo(again).fileName() + " は既に開かれています");
        EXPECT_EQ(boxes.beeps, 1);
    }
    EXPECT_EQ(estimateWindows().size(), 1u);
}

TEST_F(OpenEstimate, DamagedOrForeignFilesLeaveNoWindowAndNoRows) {
    const QString good = sample("good.nm8");
    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    struct Case {
        const char* name;
        QByteArray content;
    };
    const Case cases[] = {
        {"short.nm8", bytes.left(bytes.size() - 10)},  // not whole records
        {"garbage.nm8", QByteArray(859 * 3, char(0x7f))},  // records of no known kind
    };
    for (const Case& c : cases) {
        boxes.clear();
        scratch.write(QStringLiteral("files/") + c.name, c.content);
        try {
            EXPECT_EQ(OpenMisFile(scratch.file(QStringLiteral("files/") + c.name), kOpenNormal), nullptr) << c.name;
        } catch (const Error&) {
            // Reported by the program's exception handler.
        }
        flush();
        EXPECT_TRUE(estimateWindows().empty()) << c.name;
        EXPECT_EQ(rowsOf("FrmMis"), 0) << c.name;
        EXPECT_EQ(FrmMis, nullptr) << c.name;
    }
}

TEST_F(OpenEstimate, ReaderByExtensionAndFailureAfterTheRowsWereWritten) {
    // A reader of another version that writes rows and then fails half-way:
    // the window goes and its rows with it.
    registerEstimateReader(".nm3", [this](const QString&, const QString& key, TFrmDbm&) -> EstimateReadResult {
        append("M10KENMEI.DB", {{"fMisNo", key}});
        append("M9MEISAI.DB", {{"fMisNo", key}, {"fKouNo", 0}, {"fGyoNo", 1}, {"fHinCD", "1001"}});
        throw Error("読込エラー");
    });
    scratch.write("files/old.nm3", "x");
    EXPECT_THROW(OpenMisFile(scratch.file("files/old.nm3"), kOpenNormal), Error);
    flush();
    EXPECT_TRUE(estimateWindows().empty());
    EXPECT_EQ(rowsOf("FrmMis"), 0);

    // No reader for the extension: the other-version warning.
    registerEstimateReader(".nem", {});
    scratch.write("files/old.nem", "x");
    EXPECT_EQ(OpenMisFile(scratch.file("files/old.nem"), kOpenNormal), nullptr);
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().text,
              "選択したﾈﾓﾘｱのﾌｧｲﾙはﾊﾞｰｼﾞｮﾝが違います。このｱﾌﾟﾘｹｰｼｮﾝでは使用できません。");
    // The reader of every other extension.
    int calls = 0;
    registerEstimateReader("", [&](const QString&, const QString&, TFrmDbm&) {
        ++calls;
        return EstimateReadResult{kReadRefused, {}, {}};
    });
    scratch.write("files/old.xyz", "x");
    EXPECT_EQ(OpenMisFile(scratch.file("files/old.xyz"), kOpenNormal), nullptr);
    EXPECT_EQ(calls, 1);
    flush();
    EXPECT_TRUE(estimateWindows().empty());
}

TEST_F(OpenEstimate, ALoopInTheCallingLinesIsReported) {
    const QString file = writeEstimate("loop.nm8", {{0, 1, "1", "a"}, {1, 1, "2", "b"}, {2, 1, "1", "c"}},
                                       {{1, 0}, {2, 1}});
    EXPECT_THROW(OpenMisFile(file, kOpenNormal), KouTreeDamaged);
    flush();
    EXPECT_TRUE(estimateWindows().empty());
    EXPECT_EQ(rowsOf("FrmMis"), 0);
}

TEST_F(OpenEstimate, TaxRateAskedOnceAndEraRegistrationOffered) {
    setDrv("fZRitsu", 10);
    const QString file = sample("tax.nm8", {{"fZRitsu", 8}, {"fRekiKu", "X"}, {"fNengo2", "未来"}});
    boxes.answers = {MsgResult::No, MsgResult::No};
    TFrmMis* w = OpenMisFile(file, kOpenNormal);
    ASSERT_TRUE(w);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, "\r\n消費税率が現在の値と違います。消費税率を変更しますか？");
    EXPECT_EQ(boxes.shown[1].text, "元号ファイルに登録されていない元号が使用されています。この元号を登録しますか？");
    EXPECT_EQ(value("M10KENMEI.DB", {"FrmMis"}, "fZRitsu").toInt(), 8);

    closeAll();
    boxes.clear();
    boxes.answers = {MsgResult::Yes, MsgResult::No};
    w = OpenMisFile(file, kOpenNormal);
    ASSERT_TRUE(w);
    EXPECT_EQ(value("M10KENMEI.DB", {"FrmMis"}, "fZRitsu").toInt(), 10);
    EXPECT_TRUE(w->state().SaveFlg);  // the changed rate is kept only by saving
}

TEST_F(OpenEstimate, FixUpsOfAnOlderVersion) {
    // A version-5 file: parents 999 detached, a creation date from the last
    // edit, print colours none, the calendar kind derived.
    registerEstimateReader(".nm4", [this](const QString&, const QString& key, TFrmDbm&) {
        append("M10KENMEI.DB", {{"fMisNo", key}, {"fPHyo", "3"}, {"fNengo2", ""}, {"fYY2", 2003}, {"fWa2", 0},
                                {"fEdDate", QDateTime(QDate(2003, 5, 1), QTime(0, 0))}, {"fKinHa", 2},
                                {"fZRitsu", 10}});
        append("M10KBN.DB", {{"fMisNo", key}, {"fKouNo", 5}, {"fOKouNo", 999}, {"fFLG", 1}});
        append("M10KBN.DB", {{"fMisNo", key}, {"fKouNo", 6}, {"fOKouNo", 5}, {"fFLG", 1}});
        return EstimateReadResult{500, {}, {}};
    });
    scratch.write("files/v5.nm4", "x");
    TFrmMis* w = OpenMisFile(scratch.file("files/v5.nm4"), kOpenNormal);
    ASSERT_TRUE(w);
    auto h = [&](const char* f) { return value("M10KENMEI.DB", {"FrmMis"}, QLatin1String(f)); };
    EXPECT_EQ(value("M10KBN.DB", {"FrmMis", 0}, "fFLG").toInt(), 1);  // root added
    EXPECT_EQ(value("M10KBN.DB", {"FrmMis", 5}, "fOKouNo").toInt(), 1000);
    EXPECT_EQ(value("M10KBN.DB", {"FrmMis", 6}, "fFLG").toInt(), 0);
    EXPECT_EQ(h("fCrDate").toDateTime().date(), QDate(2003, 5, 1));
    EXPECT_EQ(h("fPrtColor1").toInt(), 0x1FFFFFFF);
    EXPECT_EQ(h("fRekiKu").toString(), "0");
    EXPECT_EQ(h("fTanKu").toString(), "1");
    EXPECT_EQ(h("fKinHa").toInt(), 1);  // < 700: the program's rounding
    EXPECT_EQ(w->GetMeisaiPattern(), 1);
}

// A version 7 file opens by its extension: lines, memo pages, tree and the
// memo tab captions; an empty file and a file cut short open nothing.
TEST_F(OpenEstimate, Version7FileOpens) {
    const samples::SampleModel m = samples::smallModel();
    scratch.write("files/見積7.nm7", samples::nm7Bytes(m));
    TFrmMis* w = OpenMisFile(scratch.file("files/見積7.nm7"), kOpenNormal);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "見積7");
    EXPECT_EQ(value("M9MEISAI.DB", {"FrmMis", 1, 2}, "fMei").toString(), m.lines[3].fields.at("fMei").toString());
    EXPECT_EQ(value("M9memo.db", {"FrmMis", 0}, "fMemo").toString(), m.memo[0]);
    EXPECT_EQ(value("M10KENMEI.DB", {"FrmMis"}, "fMisNo2").toString(), m.header.at("fMisNo2").toString());
    EXPECT_EQ(treeTexts(w->Tree1->topLevelItem(0)).size(), 4);  // the root calls items 1 and 3, item 1 calls 2
    // Only the questions about the tax rate and the era, no warning.
    for (const auto& b : boxes.shown) EXPECT_EQ(b.icon, MsgIcon::Question) << b.text.toStdString();
    closeAll();

    for (const auto& [name, bytes] : {std::pair{"empty.nm7", QByteArray()},
                                      std::pair{"cut.nm7", samples::nm7Bytes(m).left(844 * 2)}}) {
        boxes.clear();
        scratch.write(QStringLiteral("files/") + name, bytes);
        try {
            EXPECT_EQ(OpenMisFile(scratch.file(QStringLiteral("files/") + name), kOpenNormal), nullptr) << name;
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().startsWith("\n見積ファイルが壊れているため読み込めません。\n")) << name;
        }
        flush();
        EXPECT_TRUE(estimateWindows().empty()) << name;
        EXPECT_EQ(rowsOf("FrmMis"), 0) << name;
    }
}

// Version 6 and 5 files open by their extensions; a version 5 estimate of
// print kind 3 shows the columns its file gives that kind, in order.
TEST_F(OpenEstimate, Version6And5FilesOpen) {
    samples::SampleModel m = samples::smallModel();
    m.header["fPHyo"] = QStringLiteral("3");
    modestAmounts(m);
    for (const auto v : {samples::SampleVersion::V6, samples::SampleVersion::V5}) {
        const QString name = QStringLiteral("files/見積.") + samples::sampleFormat(v).extension;
        SCOPED_TRACE(name.toStdString());
        scratch.write(name, samples::legacyBytes(m, v));
        TFrmMis* w = OpenMisFile(scratch.file(name), kOpenNormal);
        ASSERT_TRUE(w);
        EXPECT_EQ(value("M9MEISAI.DB", {"FrmMis", 1, 2}, "fMei").toString(), m.lines[3].fields.at("fMei").toString());
        EXPECT_EQ(value("M9memo.db", {"FrmMis", 0}, "fMemo").toString(), m.memo[0]);
        EXPECT_EQ(treeTexts(w->Tree1->topLevelItem(0)).size(), 4);
        if (v == samples::SampleVersion::V5) {
            int no = 0;
            for (const auto& c : m.grid) {
                if (c.pHyo != 1) break;
                EXPECT_EQ(value("M7Grid.DB", {"FrmMis", 1, ++no}, "fFldName").toString(), c.fieldName) << no;
            }
            EXPECT_TRUE(value("M7Grid.DB", {"FrmMis", 3, 1}, "fFldName").isNull());
        }
        for (const auto& b : boxes.shown) EXPECT_EQ(b.icon, MsgIcon::Question) << b.text.toStdString();
        closeAll();
        boxes.clear();
    }
}

// A DOS file opens as the oldest version: its creation date from its
// date, the print colours "none", the grid without the amount-block columns
// (and so stored for the estimate), the cover page shown. A file of whole
// records that is no DOS file shows the reader's message alone; a file cut
// short the damaged-file message; neither leaves a window or a row.
TEST_F(OpenEstimate, DosFileOpens) {
    const samples::Nv4Model m = samples::smallNv4Model();
    scratch.write("files/見積D.nv4", samples::nv4Bytes(m));
    TFrmMis* w = OpenMisFile(scratch.file("files/見積D.nv4"), kOpenNormal);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "見積D");
    EXPECT_EQ(value("M10KENMEI.DB", {"FrmMis"}, "fHyodai").toString(), "御見積書");
    EXPECT_EQ(value("M10KENMEI.DB", {"FrmMis"}, "fKeisyo").toString(), "様");
    EXPECT_EQ(value("M10KENMEI.DB", {"FrmMis"}, "fCrDate").toDateTime().date(), QDate(2000, 3, 15));
    EXPECT_EQ(value("M10KENMEI.DB", {"FrmMis"}, "fTanKu").toString(), "1");
    EXPECT_EQ(value("M10KENMEI.DB", {"FrmMis"}, "fPrtColor1").toInt(), 0x1FFFFFFF);
    EXPECT_EQ(value("M9MEISAI.DB", {"FrmMis", 0, 9}, "fTanStr").toString(), "一式ｻｰﾋﾞｽ");
    EXPECT_EQ(w->PgcMis->currentIndex(), int(kPageCover));
    // The root calls items 1 and 2.
    EXPECT_EQ(treeTexts(w->Tree1->topLevelItem(0)).size(), 3);
    QStringList shown;
    for (const TColumn& c : w->DBGrd1->Columns()) shown << c.FieldName;
    for (const char* hidden : {"fZai", "fRoumu", "fEGen2", "fHokyu", "fSouTan", "fSouKin"})
        EXPECT_FALSE(shown.contains(QLatin1String(hidden))) << hidden;
    EXPECT_TRUE(shown.contains("fKin"));
    db::Table grid(dbm->DbIni, "M7Grid.DB");
    grid.Open();
    QStringList stored;
    for (grid.First(); !grid.Eof(); grid.Next())
        if (grid.FieldByName("fMisNo").AsString() == "FrmMis") stored << grid.FieldByName("fFldName").AsString();
    EXPECT_EQ(stored, shown);
    closeAll();

    const QByteArray bytes = samples::nv4Bytes(m);
    for (const auto& [name, content] : {std::pair{"cut.nv4", bytes.left(257)}, std::pair{"two.nv4", bytes.left(512)}}) {
        boxes.clear();
        scratch.write(QStringLiteral("files/") + name, content);
        try {
            EXPECT_EQ(OpenMisFile(scratch.file(QStringLiteral("files/") + name), kOpenNormal), nullptr) << name;
            ASSERT_EQ(boxes.shown.size(), 1u) << name;
            EXPECT_EQ(boxes.shown[0].text, "ネモリアのファイルではありません");
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().startsWith("\n見積ファイルが壊れているため読み込めません。\n")) << name;
        }
        flush();
        EXPECT_TRUE(estimateWindows().empty()) << name;
        EXPECT_EQ(rowsOf("FrmMis"), 0) << name;
    }
}

TEST_F(OpenEstimate, WindowStateOfTheFileAndPresentingUnderAnotherName) {
    const QString file = sample("state.nm8");
    const QString other = scratch.file("files/本番.nm8");
    QFile::copy(file, other);
    TFrmMis* w = OpenMisFile(file, kOpenPresentAs, other);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "本番");
    EXPECT_EQ(value("M10KENMEI.DB", {"FrmMis"}, "fPass").toString(), other);
    EXPECT_TRUE(w->state().SaveFlg);
    closeAll();
    w = OpenMisFile(file, kOpenPresentAs, scratch.file("files/none.nm8"));
    ASSERT_TRUE(w);
    EXPECT_TRUE(value("M10KENMEI.DB", {"FrmMis"}, "fPass").isNull());
    closeAll();
    w = OpenMisFile(file, kOpenAsNew);
    ASSERT_TRUE(w);
    EXPECT_EQ(value("M10KENMEI.DB", {"FrmMis"}, "fPass").toString(), "");
    EXPECT_FALSE(w->state().SaveFlg);
}

}  // namespace
}  // namespace nm

namespace nm {
namespace {

// The columns a file of versions 1 to 4 names replace the grid's: widths
// scaled from 96 dots per inch half to even, "fKin" editable, the fields'
// labels as titles, Japanese input for names and remarks alone.
TEST_F(OpenEstimate, FileColumnsTakeTheGridsPlace) {
    TFrmMis* w = OpenMisFile(sample(), kOpenNormal);
    ASSERT_TRUE(w);
    struct Case {
        int dpi;
        std::vector<int> widths;  // of fMei, fKin, fBikou, fMTan stored 75, 100, 1, 33
    };
    for (const Case& c : {Case{96, {75, 100, 1, 33}}, Case{120, {94, 125, 1, 41}}, Case{144, {112, 150, 2, 50}}}) {
        SCOPED_TRACE(c.dpi);
        w->setFileColumns({{"fMei", 75, true, 0, 0, 2}, {"fKin", 100, true}, {"fBikou", 1}, {"fMTan", 33, true}}, c.dpi);
        const auto& columns = w->DBGrd1->Columns();
        ASSERT_EQ(columns.size(), 4u);
        const QStringList names = {"fMei", "fKin", "fBikou", "fMTan"};
        for (size_t i = 0; i < columns.size(); ++i) {
            SCOPED_TRACE(names[int(i)].toStdString());
            EXPECT_EQ(columns[i].FieldName, names[int(i)]);
            EXPECT_EQ(columns[i].Title, w->fieldLabel(names[int(i)]));
            EXPECT_EQ(columns[i].Width, c.widths[i]);
            EXPECT_EQ(columns[i].ReadOnly, i == 0 || i == 3);
            EXPECT_EQ(columns[i].ImeMode, i == 0 || i == 2 ? imHira : imClose);
        }
    }
    EXPECT_NE(w->fieldLabel("fMei"), "fMei");
    // More columns than the grid held: it takes all of them; none: it stays.
    std::vector<nm8::GridColumnState> twenty;
    for (int i = 0; i < 20; ++i) twenty.push_back({i % 2 ? "fMei" : "fTani", 40 + i});
    w->setFileColumns(twenty, 96);
    EXPECT_EQ(w->DBGrd1->Columns().size(), 20u);
    w->setFileColumns({}, 96);
    EXPECT_EQ(w->DBGrd1->Columns().size(), 20u);
    // Stored at 96 dots per inch, with the file's title alignment.
    main.dpi = 144;
    w->setFileColumns({{"fMei", 75, false, 0, 0, 2}}, 144);
    const std::vector<GridLayoutRow> stored = w->currentGridColumns();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].width, 75);
    EXPECT_EQ(stored[0].titleAlign, 2);
}

// Files of versions 4 and 1 to 3 open with their own grid columns at the
// screen's dots per inch, stored as the estimate's grid rows at 96; a name
// of no known version is read as version 3.
TEST_F(OpenEstimate, OlderVersionsOpenWithTheFilesColumns) {
    samples::SampleModel m = samples::smallModel();
    m.header["fPHyo"] = QStringLiteral("1");
    modestAmounts(m);
    using samples::SampleVersion;
    struct Case {
        const char* name;
        SampleVersion version;
        int dpi;
        const char* caption;
    };
    for (const Case& c : {Case{"見積3.nm3", SampleVersion::V3, 120, "見積3"}, Case{"見積4.nm4", SampleVersion::V4, 144, "見積4"},
                          Case{"古い.nem", SampleVersion::V1, 96, "古い"}, Case{"x.abc", SampleVersion::V3, 96, "x"}}) {
        SCOPED_TRACE(c.name);
        main.dpi = c.dpi;
        scratch.write(QStringLiteral("files/") + c.name, samples::legacyBytes(m, c.version));
        TFrmMis* w = OpenMisFile(scratch.file(QStringLiteral("files/") + c.name), kOpenNormal);
        ASSERT_TRUE(w) << boxes.texts().join("|").toStdString();
        EXPECT_EQ(w->windowTitle(), c.caption);
        EXPECT_EQ(value("M9MEISAI.DB", {"FrmMis", 1, 2}, "fTani").toString(), m.lines[3].fields.at("fTani").toString());
        const std::vector<samples::SampleGridColumn> file = samples::readBack(m, c.version).grid;
        const auto& columns = w->DBGrd1->Columns();
        ASSERT_EQ(columns.size(), file.size());
        for (size_t i = 0; i < file.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(columns[i].FieldName, file[i].fieldName);
            EXPECT_EQ(columns[i].Title, w->fieldLabel(file[i].fieldName));
            EXPECT_EQ(columns[i].Width, int(std::nearbyint(file[i].width * c.dpi / 96.0)));
            EXPECT_EQ(value("M7Grid.DB", {"FrmMis", 1, int(i) + 1}, "fFldName").toString(), file[i].fieldName);
            EXPECT_EQ(value("M7Grid.DB", {"FrmMis", 1, int(i) + 1}, "fWidth").toInt(), file[i].width);
        }
        EXPECT_TRUE(value("M7Grid.DB", {"FrmMis", 1, int(file.size()) + 1}, "fFldName").isNull());
        for (const auto& b : boxes.shown) EXPECT_EQ(b.icon, MsgIcon::Question) << b.text.toStdString();
        closeAll();
        boxes.clear();
    }
}

}  // namespace
}  // namespace nm
