// The conversion dialog over the sample estimate: the choices, the name it
// proposes, the format the typed extension picks, the question of what a
// format cannot hold, and what a failed or killed write leaves at the name.
#include "legacy/conversion_dialog.h"

#include "app/schema/import_tables.h"
#include "estimatefile/foreign/foreign_writer.h"
#include "estimatefile/foreign/galdan_reader.h"
#include "estimatefile/legacy/legacy_reader.h"
#include "estimatefile/legacy/nm7_reader.h"
#include "estimatefile/records/chunk_records.h"
#include "estimatefile/work_tables_fixture.h"
#include "platform/errors.h"
#include "platform/replace_file.h"
#include "platform/shell_files.h"
#include "samples/legacy_sample.h"
#include "samples/nm7_sample.h"
#include "samples/sample_model.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace nm {
namespace {

// The estimate key every fixture table row is written under. The read-back tests use FrmMis_9
// keys, and another estimate uses FrmMis_3, so those rows can sit in the same tables without
// mixing.
const QString kKey = "FrmMis_2";

// The sample estimate read from its version 7 file into the work tables,
// with the layout of its first print pattern in the layout folder: written
// again as version 7 it gives the sample's bytes.
class Conversion : public ::testing::Test {
protected:
    // Every test starts from the version 7 sample. Tests that need another version call load
    // again, which replaces the work tables wholesale.
    void SetUp() override { load(); }
    // A fresh copy of the sample estimate, in fresh work tables, read from
    // its file of `version`; its layouts in the layout folder under the
    // first extension the version embeds.
    // Versions 4 and 3 give the window's grid columns of their file.
    void load(samples::SampleVersion version = samples::SampleVersion::V7) {
        using samples::SampleVersion;
        // Any version not matched by the earlier branches falls through to the version 3 format.
        const legacy::LegacyFormat& format = version == SampleVersion::V7   ? legacy::nm7Format()
                                             : version == SampleVersion::V6 ? legacy::nm6Format()
                                             : version == SampleVersion::V5 ? legacy::nm5Format()
                                             : version == SampleVersion::V4 ? legacy::nm4Format()
                                                                            : legacy::nm3Format();
        // Versions 1 to 3 embed no layout: it lies there as for version 5.
        const QString layoutExtension =
            format.layoutExtensions.isEmpty() ? QStringLiteral(".rp5") : format.layoutExtensions[0];
        // Replacing w drops all rows and files of a previous load. Each case that calls load
        // therefore starts from the unchanged sample.
        w = std::make_unique<test::WorkTables>();
        QDir().mkpath(w->dir.file("trash"));
        // TearDown clears the trash folder again, so no later test keeps a folder that has been
        // removed.
        SetTrashDirForTesting(w->dir.file("trash"));
        QDir().mkpath(w->dir.file("out"));
        QDir().mkpath(w->dir.file("layouts"));
        // The layouts are renamed on a copy. model.layouts keeps its names, and the tests later
        // build paths from them with completeBaseName.
        samples::SampleModel m = model;
        for (auto& layout : m.layouts) {
            // With a version 5 format, for example, every layout ends in ".rp5", whatever
            // extension it had in the model.
            layout.name = QFileInfo(layout.name).completeBaseName() + layoutExtension;
            w->dir.write("layouts/" + layout.name, layout.bytes);
        }
        // sampleBytes is replaced by the bytes of the loaded version. The byte-for-byte checks
        // therefore compare against that version, not version 7.
        sampleBytes = samples::legacyBytes(m, version);
        w->dir.write("in" + format.extension, sampleBytes);
        std::vector<nm8::GridColumnState> read;
        // The loader must return the format's own version code. It fills window and, for versions
        // taking their grid from the window, read.
        ASSERT_EQ(legacy::LoadLegacyFile(format, w->dir.file("in" + format.extension), kKey,
                                         {w->ken, w->mei, w->kbn, w->grd, w->mem, w->rep}, &window, &read),
                  format.versionCode);
        w->onHeader(kKey);
        // These four columns are the detail grid used for versions that do not take their grid
        // from the window. gridFromWindow versions replace them with the columns their file gave.
        columns = {{"fHinban", 80, false, 255, 0, 0}, {"fMei", 120, true, 0, 65280, 2}, {"fKaMei0", 70, false, 0, 0, 0},
                   {"fKin", 90, false, 0, 0, 1}};
        if (format.gridFromWindow) columns = read;
    }
    // The trash folder and the save step hook are process-wide settings. Both are reset so no test
    // inherits another's.
    void TearDown() override {
        SetTrashDirForTesting({});
        SetSaveStepHookForTesting({});
    }

    // Built on each call, so it sees the current w and any change a case has made to columns
    // before the dialog is made.
    ConversionSource source() {
        return {w->ken, w->mei, w->kbn, w->grd, w->mem, w->rep, &w->mlog, window, w->dir.file("layouts"), columns};
    }

    // The dialog; its save dialog answers `typed` (empty: Cancel) and
    // records what it was given.
    std::unique_ptr<TFrmCvt1> dialog(const QString& typed, const ConversionFormats& formats = conversionFormats()) {
        // The save dialog callback copies typed by value and stores what the dialog offered into
        // asked. Returning an empty QString acts as Cancel.
        auto d = std::make_unique<TFrmCvt1>(
            source(),
            [this, typed](QWidget*, const QString& filter, const QString& defaultExt, const QString& proposed) {
                asked = {filter, defaultExt, proposed};
                return typed;
            },
            nullptr, formats);
        return d;
    }

    // Saves the sample through choice `item` as `name` and reads the file
    // back with `read`.
    void savedAndReadBack(int item, const QString& name, const ChunkFormat& chunks,
                          int (*read)(const QString&, const QString&, bool, const foreign::ImportTargets&),
                          int version);

    // The files of the output folder, sorted.
    QStringList written() const { return QDir(w->dir.file("out")).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // What the dialog passed to the save dialog on its last call. Each case checks it against its
    // expected proposal, filter and default extension.
    struct Asked {
        QString filter, defaultExt, proposed;
    };

    // Records every message box shown and its beeps. Its answers list supplies the replies to
    // questions.
    test::MessageRecorder boxes;
    std::unique_ptr<test::WorkTables> w;
    samples::SampleModel model = samples::smallModel();
    QByteArray sampleBytes = samples::nm7Bytes(model);
    nm8::WindowState window;
    // Passed to every ConversionSource. Cases for versions 4 and 3 append to it to add a window
    // column.
    std::vector<nm8::GridColumnState> columns;  // the window's detail grid
    Asked asked;
};

// Captions, default choice 0 and button texts are checked exactly. The loop then ties each
// choice's enabled state to whether its format has a writer.
TEST_F(Conversion, TheDialogOffersNineFormatsWithOnlyThoseWrittenEnabled) {
    auto d = dialog({});
    EXPECT_EQ(d->windowTitle(), "見積書変換");
    EXPECT_EQ(d->RgFile1->title(), "見積書の種類");
    QStringList captions;
    for (QRadioButton* item : d->RgFile1Items) captions << item->text();
    EXPECT_EQ(captions, (QStringList{"ネモリア V7 (*.nm7)", "ネモリア V6 (*.nm6)", "ネモリア V5 (*.nm5)",
                                     "ネモリア V4 (*.nm4)", "ネモリア V3 (*.nm3)", "ガルダン V3 (*.gd3)",
                                     "ガルダン V2 (*.gd2)", "ガルダン (*.gd1)", "ペルカ (*.pk1)"}));
    EXPECT_EQ(d->ItemIndex(), 0);
    EXPECT_EQ(d->Button1->text(), "OK");
    EXPECT_EQ(d->Button2->text(), "ｷｬﾝｾﾙ");
    // A choice is enabled exactly when its format has a writer.
    for (size_t i = 0; i < d->RgFile1Items.size(); ++i)
        EXPECT_EQ(d->RgFile1Items[i]->isEnabled(), conversionFormats()[i].write != nullptr) << i;
    EXPECT_TRUE(d->RgFile1Items[0]->isEnabled());
}

// One save run per case: the choice and the name before it, the name typed
// in the save dialog; what the save dialog was offered, the file written,
// the box shown and whether the dialog closed.
TEST_F(Conversion, TheTypedExtensionDecidesWhatIsWritten) {
    // Counted first, so the end of the test can show that no save changed the estimate's own rows.
    const int rows = w->rowsOfEstimate(kKey);
    struct Case {
        int item;
        QString before, typed;  // typed relative to the output folder; empty: Cancel
        QString proposed, filter, defaultExt;
        QString file;  // the version 7 file written, or none
        QString message;
        bool closed;
    };
    // With an empty name before, the proposal is the bare extension. "見積A.nm8" has its extension
    // replaced by the choice's. A Cancel with items 5 and 8 still shows their proposal and filter
    // but writes nothing and keeps the dialog. Extensions not in the list, and a double extension,
    // are refused with a box.
    const Case cases[] = {
        {0, "", "a.nm7", ".nm7", "ネモリアV7 (*.nm7)", "nm7", "a.nm7", "", true},
        {0, "見積A.nm8", "見積A.nm7", "見積A.nm7", "ネモリアV7 (*.nm7)", "nm7", "見積A.nm7", "", true},
        {5, "a.nm8", "", "a.gd3", "ガルダンV3 (*.gd3)", "gd3", "", "", false},
        {8, "b", "", "b.pk1", "ペルカ (*.pk1)", "pk1", "", "", false},
        // Capitals name the same file type.
        {0, "", "B.NM7", ".nm7", "ネモリアV7 (*.nm7)", "nm7", "B.NM7", "", true},
        // A name without an extension gets the choice's.
        {0, "", "c", ".nm7", "ネモリアV7 (*.nm7)", "nm7", "c.nm7", "", true},
        {0, "", "d.txt", ".nm7", "ネモリアV7 (*.nm7)", "nm7", "", "保存できないファイルの種類です。", false},
        {0, "", "e.nv4", ".nm7", "ネモリアV7 (*.nm7)", "nm7", "", "保存できないファイルの種類です。", false},
        {0, "", "f.nm7.bak", ".nm7", "ネモリアV7 (*.nm7)", "nm7", "", "保存できないファイルの種類です。", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.before + " -> " + c.typed).toStdString());
        // The output folder is emptied so that written() shows only this case's file.
        for (const QString& f : written()) QFile::remove(w->dir.file("out/" + f));
        boxes.clear();
        // An empty typed name becomes a null QString, which the callback returns as Cancel.
        auto d = dialog(c.typed.isEmpty() ? QString() : w->dir.file("out/" + c.typed));
        d->SetItemIndex(c.item);
        d->FileName = c.before;
        d->Button1Click();
        EXPECT_EQ(asked.proposed, c.proposed);
        EXPECT_EQ(asked.filter, c.filter);
        EXPECT_EQ(asked.defaultExt, c.defaultExt);
        EXPECT_EQ(d->result() == QDialog::Accepted, c.closed);
        EXPECT_EQ(boxes.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(written(), c.file.isEmpty() ? QStringList() : QStringList{c.file});
        if (!c.file.isEmpty()) {
            // The written version 7 file must equal the bytes the sample was read from.
            EXPECT_EQ(w->dir.read("out/" + c.file), sampleBytes);
        }
        // The next try starts from the name chosen.
        if (!c.typed.isEmpty() && !c.closed) {
            // After a refused name, the dialog keeps it so that the save dialog proposes it again.
            EXPECT_TRUE(d->FileName.endsWith(c.typed));
        }
    }
    EXPECT_EQ(w->rowsOfEstimate(kKey), rows);  // the estimate itself unchanged
}

// The estimate is read back from the file written the same as it was.
TEST_F(Conversion, TheWrittenFileReadsBackAsTheEstimate) {
    // The default choice is version 7. The file is read back under a second key, so both copies
    // sit in the same work tables and can be compared row against row.
    auto d = dialog(w->dir.file("out/back.nm7"));
    d->Button1Click();
    ASSERT_EQ(d->result(), QDialog::Accepted);
    nm8::WindowState read;
    // The version 7 loader returns 703 for a version 7 file.
    ASSERT_EQ(nm7::LoadMisFile7(w->dir.file("out/back.nm7"), "FrmMis_9", {w->ken, w->mei, w->kbn, w->grd, w->mem, w->rep},
                                &read),
              703);
    // Every work table must hold the same number of rows for the read copy as for the original.
    for (db::Table* t : w->all()) EXPECT_EQ(w->rows(*t, "FrmMis_9"), w->rows(*t, kKey)) << t->TableName().toStdString();
    ASSERT_TRUE(w->mei.Locate("fMisNo;fKouNo;fGyoNo", {"FrmMis_9", 1, 2}));
    const QString name = w->mei.FieldByName("fMei").AsString();
    ASSERT_TRUE(w->mei.Locate("fMisNo;fKouNo;fGyoNo", {kKey, 1, 2}));
    EXPECT_EQ(w->mei.FieldByName("fMei").AsString(), name);
    // The window state travels too: the memo tab caption and the tree's hidden flag come back
    // unchanged.
    EXPECT_EQ(read.memoTab1, window.memoTab1);
    EXPECT_EQ(read.treeHidden, window.treeHidden);
}

// Writers joined in the table: the extension picks its row's writer whatever
// the choice, and an estimate with item numbers of 200 and more may only be
// written in the formats that hold them.
TEST_F(Conversion, AWriterInTheTableIsPickedByItsExtensionWithinTheItemNumberLimit) {
    // Static because the writers below are lambdas without captures and can only reach a static to
    // report which of them ran.
    static QString wrote;
    ConversionFormats formats = conversionFormats();
    formats[1].write = [](const QString& path, const ConversionSource&) {
        wrote = "nm6";
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write("six");
    };
    formats[1].losses = nullptr;  // the stand-in writer loses nothing
    formats[5].write = [](const QString& path, const ConversionSource&) {
        wrote = "gd3";
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write("galdan");
    };
    formats[5].losses = nullptr;
    struct Case {
        quint16 verNo;
        QString typed;
        QString writer;  // empty: nothing written
        QString message;
        std::vector<int> enabled;
    };
    // With verNo 0, every choice is enabled and either extension runs its writer. With verNo 6,
    // only choices 0 and 1 stay enabled. Typing .nm6 still writes, while typing .gd3 is refused
    // with the item number message and one beep, and nothing is written.
    const Case cases[] = {
        {0, "x.gd3", "gd3", "", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {0, "x.nm6", "nm6", "", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {6, "x.nm6", "nm6", "", {0, 1}},
        {6, "x.gd3", "", kItemNumbersOver199Message, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " " + std::to_string(c.verNo));
        for (const QString& f : written()) QFile::remove(w->dir.file("out/" + f));
        boxes.clear();
        wrote.clear();
        auto d = dialog(w->dir.file("out/" + c.typed), formats);
        // FormShow reads myVerNo to enable the choices, so it has to be set first.
        d->myVerNo = c.verNo;
        d->FormShow();
        std::vector<int> enabled;
        for (size_t i = 0; i < d->RgFile1Items.size(); ++i)
            if (d->RgFile1Items[i]->isEnabled()) enabled.push_back(int(i));
        EXPECT_EQ(enabled, c.enabled);
        d->Button1Click();  // with item 1 chosen
        EXPECT_EQ(wrote, c.writer);
        EXPECT_EQ(written(), c.writer.isEmpty() ? QStringList() : QStringList{c.typed});
        EXPECT_EQ(boxes.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(boxes.beeps, c.message.isEmpty() ? 0 : 1);
        // The dialog closes exactly when a writer ran.
        EXPECT_EQ(d->result() == QDialog::Accepted, c.writer.size() > 0);
    }
}

// ConversionVersionLimit looks at the highest item number of kKey only. 199 gives 0, meaning no
// limit. 200 and 999 give 6 and show the message with a beep. An estimate without items gives 0,
// and the other estimate's 500 is ignored.
TEST_F(Conversion, ItemNumbersOf200AndMoreLimitTheVersions) {
    struct Case {
        int highest;  // -1: no item
        quint16 verNo;
    };
    for (const Case c : {Case{199, 0}, Case{200, 6}, Case{999, 6}, Case{-1, 0}}) {
        SCOPED_TRACE(c.highest);
        boxes.clear();
        // Tables of their own per case, so items added by one case do not raise the next case's
        // highest number.
        test::WorkTables t;
        if (c.highest >= 0) {
            test::WorkTables::add(t.kbn, kKey, {{"fKouNo", 0}});
            test::WorkTables::add(t.kbn, kKey, {{"fKouNo", c.highest}});
        }
        test::WorkTables::add(t.kbn, "FrmMis_3", {{"fKouNo", 500}});  // another estimate's
        EXPECT_EQ(ConversionVersionLimit(t.kbn, kKey), c.verNo);
        EXPECT_EQ(boxes.texts(), c.verNo ? QStringList{kItemNumbersOver199Message} : QStringList());
        EXPECT_EQ(boxes.beeps, c.verNo ? 1 : 0);
    }
}

// What version 7 cannot hold is asked about first; No writes nothing and
// keeps the dialog, Yes writes the file.
TEST_F(Conversion, WhatTheFormatCannotHoldIsAskedFirst) {
    struct Case {
        const char* what;
        std::function<void(test::WorkTables&)> change;
        QString line;
    };
    // Positions the header on kKey before editing, so the change lands on this estimate's header
    // row.
    auto editHeader = [](test::WorkTables& t, const char* column, const QVariant& value) {
        t.onHeader(kKey);
        t.ken.Edit();
        t.ken.FieldByName(column).SetValue(value);
        t.ken.Post();
    };
    // Edits the first row of kKey in the given table. The assertion stops the case if the estimate
    // has no row there.
    auto editFirst = [](db::Table& table, const char* column, const QVariant& value) {
        ASSERT_TRUE(table.Locate("fMisNo", {kKey}));
        table.Edit();
        table.FieldByName(column).SetValue(value);
        table.Post();
    };
    const Case cases[] = {
        {"person's mail", [&](auto& t) { editHeader(t, "fTMail", "a@example.jp"); editHeader(t, "fTTel", "03"); },
         "見積書: この形式にない項目 fTTel, fTMail"},
        {"long number", [&](auto& t) { editHeader(t, "fMisNo2", "見積番号は十二バイトより長い"); },
         "見積書: 切り詰められる文字 fMisNo2（1件）"},
        {"rounding mode beyond a byte", [&](auto& t) { editHeader(t, "fKinHa", 300); },
         "見積書: 桁があふれる数値 fKinHa（1件）"},
        {"line without code", [&](auto& t) { editFirst(t.mei, "fHinCD", ""); },
         "品コードのない明細行 1行（その画像と長い文字も）"},
        {"grid colour", [&](auto& t) { editFirst(t.grd, "fCColor", 255); },
         "明細の列: この形式にない項目 fCColor"},
        {"save history", [&](auto& t) { test::WorkTables::add(t.mlog, kKey, {{"fPCName", "pc"}}); },
         "保存履歴 1件"},
        {"newer layout",
         [&](auto& t) {
             // The sample's layouts are taken away and a version 8 layout is put in their place,
             // which version 7 cannot embed.
             for (const auto& layout : model.layouts) QFile::remove(t.dir.file("layouts/" + layout.name));
             t.dir.write("layouts/見積書ソ.rp8", "layout of version 8");
         },
         "見積書に添付されないレイアウト 見積書ソ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on the sample as read, which loses nothing.
        load();
        c.change(*w);
        // Called after the change so that the source built by dialog sees the edited header.
        w->onHeader(kKey);
        // No must leave the folder empty and the dialog open. Yes then writes lossy.nm7 and closes
        // it.
        for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
            boxes.clear();
            boxes.answers = {answer};
            auto d = dialog(w->dir.file("out/lossy.nm7"));
            d->Button1Click();
            // Exactly one box is shown: the Yes/No question, with one "・" line ending in "\r\n".
            ASSERT_EQ(boxes.shown.size(), 1u);
            const ShownMessage& q = boxes.shown[0];
            EXPECT_EQ(q.buttons, MsgButtons::YesNo);
            EXPECT_TRUE(q.text.startsWith("選択した形式では次の内容が保存されません。")) << q.text.toStdString();
            EXPECT_TRUE(q.text.endsWith("保存しますか？")) << q.text.toStdString();
            EXPECT_TRUE(q.text.contains("・" + c.line + "\r\n")) << q.text.toStdString();
            EXPECT_EQ(q.text.count("・"), 1) << q.text.toStdString();
            EXPECT_EQ(d->result() == QDialog::Accepted, answer == MsgResult::Yes);
            EXPECT_EQ(written(), answer == MsgResult::Yes ? QStringList{"lossy.nm7"} : QStringList());
        }
    }
}

// The sample read from a file of version 6 to 3 is written again as that
// version without a question, byte for byte; what the version itself
// cannot hold of a change is asked about first.
TEST_F(Conversion, Versions6To3AskAboutWhatTheyCannotHold) {
    using samples::SampleVersion;
    struct Case {
        SampleVersion version;
        const char* what;
        std::function<void(test::WorkTables&)> change;
        QString line;  // empty: no question
    };
    // Adds a grid row of print kind kind at column number 90, naming the field it shows.
    auto addGridColumn = [](test::WorkTables& t, int kind, const char* field) {
        test::WorkTables::add(t.grd, kKey, {{"fPHyo", kind}, {"fNo", 90}, {"fFldName", field}, {"fWidth", 40}});
    };
    // Renames every sample layout in the layout folder, for example from .rp5 to .rp6, so the
    // target version finds no layout it can embed.
    auto moveLayout = [&](test::WorkTables& t, const QString& from, const QString& to) {
        for (const auto& layout : model.layouts) {
            const QString base = QFileInfo(layout.name).completeBaseName();
            ASSERT_TRUE(QFile::rename(t.dir.file("layouts/" + base + from), t.dir.file("layouts/" + base + to)));
        }
    };
    // A layout name that version 6 has to cut short. The expected line repeats the whole name.
    const QString longName = QStringLiteral("見積書のレイアウトは三十二バイトより長い名前");
    // Version 5 cannot hold print kind 4 and lists "1列", while version 6 holds it with no
    // question. The window column cases push to columns because versions 4 and 3 take their grid
    // from the window.
    const Case cases[] = {
        {SampleVersion::V6, "as read", [](auto&) {}, ""},
        {SampleVersion::V5, "as read", [](auto&) {}, ""},
        {SampleVersion::V6, "second memo page",
         [](auto& t) { test::WorkTables::add(t.mem, kKey, {{"fPage", 1}, {"fMemo", "二頁目"}}); }, "メモの2ページ目"},
        {SampleVersion::V5, "second memo page",
         [](auto& t) { test::WorkTables::add(t.mem, kKey, {{"fPage", 1}, {"fMemo", "二頁目"}}); }, "メモの2ページ目"},
        {SampleVersion::V6, "long layout name",
         [&](auto& t) {
             ASSERT_TRUE(t.rep.Locate("fMisNo;fGyoNo", {kKey, 1}));
             t.rep.Edit();
             t.rep.FieldByName("fName").SetValue(longName);
             t.rep.Post();
         },
         "切り詰められるレイアウト名 " + longName},
        {SampleVersion::V6, "layout of version 7",
         [&](auto& t) { moveLayout(t, ".rp5", ".rp6"); }, "見積書に添付されないレイアウト 見積書ソ"},
        {SampleVersion::V5, "layout of version 7",
         [&](auto& t) { moveLayout(t, ".rp5", ".rp6"); }, "見積書に添付されないレイアウト 見積書ソ"},
        {SampleVersion::V6, "expense column", [&](auto& t) { addGridColumn(t, 1, "fBuKin"); },
         "明細の列: この形式で表示できない列 fBuKin"},
        {SampleVersion::V5, "line field column", [&](auto& t) { addGridColumn(t, 2, "fKaMei2"); },
         "明細の列: この形式で表示できない列 fKaMei2"},
        {SampleVersion::V5, "print kind 4", [&](auto& t) { addGridColumn(t, 4, "fMTan"); },
         "明細の列: 印刷種類2より後の列 1列"},
        {SampleVersion::V6, "print kind 4", [&](auto& t) { addGridColumn(t, 4, "fMTan"); }, ""},
        {SampleVersion::V4, "as read", [](auto&) {}, ""},
        {SampleVersion::V3, "as read", [](auto&) {}, ""},
        {SampleVersion::V4, "window column", [&](auto&) { columns.push_back({"fHokyu", 40}); },
         "明細の列: この形式で表示できない列 fHokyu"},
        {SampleVersion::V3, "window column", [&](auto&) { columns.push_back({"fSouTan", 40}); },
         "明細の列: この形式で表示できない列 fSouTan"},
        {SampleVersion::V4, "payment line",
         [](auto& t) {
             test::WorkTables::add(t.mei, kKey, {{"fKouNo", 0}, {"fGyoNo", 90}, {"fHinCD", "9"}, {"fGyoKu", 11}});
         },
         "支払の行 1行（その画像と長い文字も）"},
        {SampleVersion::V3, "layout names of patterns 7 to 10",
         [](auto& t) { test::WorkTables::add(t.rep, kKey, {{"fGyoNo", 9}, {"fName", "様式九"}}); },
         "印刷パターン 9 のレイアウト名"},
    };
    for (const Case& c : cases) {
        const QString ext = samples::sampleFormat(c.version).extension;
        SCOPED_TRACE(ext.toStdString() + " " + c.what);
        // Reloading from this version makes sampleBytes that version's bytes and, for versions 4
        // and 3, resets columns to the file's grid.
        load(c.version);
        c.change(*w);
        w->onHeader(kKey);
        boxes.clear();
        // Yes answers a possible question, so the file is written in every case, which the
        // following assertion requires.
        boxes.answers = {MsgResult::Yes};
        auto d = dialog(w->dir.file("out/x." + ext));
        d->Button1Click();
        EXPECT_EQ(d->result(), QDialog::Accepted);
        ASSERT_EQ(written(), QStringList{"x." + ext});
        if (c.line.isEmpty()) {
            EXPECT_TRUE(boxes.shown.empty()) << boxes.texts().join("|").toStdString();
            // Only the unchanged cases are compared byte for byte, since a change alters the
            // written bytes.
            if (QString(c.what) == "as read") {
                EXPECT_EQ(w->dir.read("out/x." + ext), sampleBytes);
            }
        } else {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
            EXPECT_TRUE(boxes.shown[0].text.contains("・" + c.line + "\r\n")) << boxes.shown[0].text.toStdString();
            EXPECT_EQ(boxes.shown[0].text.count("・"), 1) << boxes.shown[0].text.toStdString();
        }
        // Removed so that the next case's written() sees only its own file.
        QFile::remove(w->dir.file("out/x." + ext));
    }
}

// Versions 1 to 3 hold no pictures, long texts or embedded layouts: an
// estimate read from version 4 is asked about all three before it is
// written as .nm3.
TEST_F(Conversion, Version3AsksAboutPicturesLongTextsAndLayouts) {
    // An estimate read from version 4 holds pictures and long texts. Choice 4 is version 3, which
    // holds neither them nor embedded layouts.
    load(samples::SampleVersion::V4);
    boxes.answers = {MsgResult::Yes};
    auto d = dialog(w->dir.file("out/x.nm3"));
    d->SetItemIndex(4);
    d->Button1Click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    ASSERT_EQ(boxes.shown.size(), 1u);
    const QString question = boxes.shown[0].text;
    for (const QString& line : {QStringLiteral("明細行の画像 2件"), QStringLiteral("明細行の長い文字 3件"),
                                QStringLiteral("見積書に添付されないレイアウト 見積書ソ")})
        EXPECT_TRUE(question.contains("・" + line + "\r\n")) << question.toStdString();
    ASSERT_EQ(written(), QStringList{"x.nm3"});
    // The written length must be a whole multiple of 346 bytes.
    EXPECT_EQ(w->dir.read("out/x.nm3").size() % 346, 0);
}

// The sample as read from version 7 holds nothing version 7 loses: no
// question.
TEST_F(Conversion, AnEstimateReadFromTheFormatIsWrittenWithoutAQuestion) {
    // The sample as read from version 7 gives no question, and the file is written on the first
    // click.
    auto d = dialog(w->dir.file("out/same.nm7"));
    d->Button1Click();
    EXPECT_TRUE(boxes.shown.empty()) << boxes.texts().join("|").toStdString();
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

// A write that fails at any point leaves the file that was there, shows
// the error and keeps the dialog open for another try.
TEST_F(Conversion, AFailedWriteLeavesTheOldFileAndKeepsTheDialog) {
    // The old bytes must survive every failure. Choice 1's writer writes 5000 bytes and then
    // throws, so the error comes after a partly written work file.
    const QByteArray old = "the file written before";
    ConversionFormats formats = conversionFormats();
    formats[1].write = [](const QString& path, const ConversionSource&) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(5000, 'x'));
        throw Error("書き込み中に失敗しました。");
    };
    formats[1].losses = nullptr;  // the stand-in writer loses nothing
    struct Case {
        const char* what;
        QString typed;
        rlim_t sizeLimit;  // 0: none
        QString message;
    };
    // The first case uses the throwing .nm6 writer and expects its message. The others use the
    // version 7 writer under a file size limit of 100 bytes, half the sample, and one byte short,
    // so the write fails early, midway and at the end.
    const Case cases[] = {
        {"writer's error half-way", "k.nm6", 0, "書き込み中に失敗しました。"},
        {"disk full in the first record", "k.nm7", 100, ""},
        {"disk full in the middle", "k.nm7", rlim_t(sampleBytes.size() / 2), ""},
        {"disk full before the last byte", "k.nm7", rlim_t(sampleBytes.size() - 1), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& f : written()) QFile::remove(w->dir.file("out/" + f));
        w->dir.write("out/" + c.typed, old);
        boxes.clear();
        auto d = dialog(w->dir.file("out/" + c.typed), formats);
        {
            // The limit lives only inside this block, so the result files are read without it.
            std::unique_ptr<test::FileSizeLimit> limit;
            if (c.sizeLimit) limit = std::make_unique<test::FileSizeLimit>(c.sizeLimit);
            d->Button1Click();
        }
        ASSERT_EQ(boxes.shown.size(), 1u);
        // Every failure shows one error box. Only the writer's own error has a known text.
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(boxes.shown[0].text, c.message);
        }
        EXPECT_NE(d->result(), QDialog::Accepted);
        EXPECT_EQ(w->dir.read("out/" + c.typed), old);
        // Only the old file remains in the folder: no work file is left beside it.
        EXPECT_EQ(written(), QStringList{c.typed});  // no work file left
    }
}

TEST_F(Conversion, AFolderThatCannotTakeTheFileIsRefusedWithItsMessage) {
    // The parent folder does not exist, so the work file cannot be created. The box names that,
    // and nothing appears at the name.
    auto d = dialog(w->dir.file("missing/a.nm7"));
    d->Button1Click();
    EXPECT_EQ(boxes.texts(), QStringList{"ファイルの保存に失敗しました。ワークファイルを作成できませんでした。"});
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_FALSE(QFile::exists(w->dir.file("missing/a.nm7")));
}

// Killed at each step of the replacement, the name holds the old file or
// the whole new one.
TEST_F(Conversion, AWriteKilledAtAnyStepLeavesAWholeFileAtTheName) {
    // The old file is a valid version 7 file of an empty estimate, so the check at the name can
    // tell old from new.
    const QByteArray old = samples::nm7Bytes(samples::emptyModel());
    const SaveStep steps[] = {SaveStep::WorkFileCreated, SaveStep::WorkFileWritten, SaveStep::OldVersionKept,
                              SaveStep::Renamed, SaveStep::FolderSynced};
    for (const SaveStep killedAt : steps) {
        SCOPED_TRACE(static_cast<int>(killedAt));
        w->dir.write("out/k.nm7", old);
        auto d = dialog(w->dir.file("out/k.nm7"));
        // The child makes the save and kills itself at the chosen step, while the parent keeps the
        // dialog and the folder to inspect. The hook is set only in the child, so the parent's own
        // save later runs without it.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SetSaveStepHookForTesting([killedAt](SaveStep step) {
                if (step == killedAt) ::kill(::getpid(), SIGKILL);
            });
            d->Button1Click();
            // Reached only if the step never came. The SIGKILL assertion below then fails the
            // case.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // Up to the kept old version the name still holds the old file. From the rename on, it
        // holds the whole new one.
        const bool renamed = killedAt == SaveStep::Renamed || killedAt == SaveStep::FolderSynced;
        EXPECT_EQ(w->dir.read("out/k.nm7"), renamed ? sampleBytes : old);
        // The next conversion goes through and leaves only the name.
        d->Button1Click();
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(w->dir.read("out/k.nm7"), sampleBytes);
        EXPECT_EQ(written(), QStringList{"k.nm7"});
    }
}

// The partner formats' choices: a name typed without an extension gets the
// choice's and Yes to the question writes the file. The .gd1 file reads
// back to the estimate and the window's grid; the .pk1 file, which nothing
// reads, is what its writer makes of the same tables and grid.
TEST_F(Conversion, ThePartnerFormatsWriteTheEstimateAndTheWindowsGrid) {
    boxes.answers = {MsgResult::Yes};
    // "p" has no extension, so choice 8 adds .pk1. The first queued Yes answers its question.
    auto pk = dialog(w->dir.file("out/p"));
    pk->SetItemIndex(8);
    pk->Button1Click();
    ASSERT_EQ(pk->result(), QDialog::Accepted);
    ASSERT_EQ(written(), QStringList{"p.pk1"});
    w->onHeader(kKey);
    // The same tables and grid are written straight through the writer, and the dialog's file must
    // match it byte for byte.
    foreign::WritePk1File(w->dir.file("direct.pk1"), w->ken, w->mei, w->kbn, {w->mem, w->rep, columns});
    EXPECT_EQ(w->dir.read("out/p.pk1"), w->dir.read("direct.pk1"));

    boxes.answers = {MsgResult::Yes};
    auto gd = dialog(w->dir.file("out/g"));
    gd->SetItemIndex(7);
    gd->Button1Click();
    ASSERT_EQ(gd->result(), QDialog::Accepted);
    ASSERT_EQ(written(), (QStringList{"g.gd1", "p.pk1"}));

    // The import tables receive the .gd1 file under the key FrmMis_9. ReadGaldanV1 returns 100 for
    // this format.
    for (const db::TableDef& def : schema::ImportTables()) w->db.CreateTable(def);
    db::Table kken{w->db, "P3KENMEI.DB"}, kmei{w->db, "P3MEISAI.DB"}, kkbn{w->db, "P2KBN.DB"},
        krep{w->db, "P2RepName.DB"};
    for (db::Table* t : {&kken, &kmei, &kkbn, &krep}) t->Open();
    const QString back = "FrmMis_9";
    ASSERT_EQ(foreign::ReadGaldanV1(w->dir.file("out/g.gd1"), back, false, {kken, kmei, kkbn, krep, w->grd, w->mem}),
              100);
    w->onHeader(kKey);
    ASSERT_TRUE(kken.Locate("fMisNo", {back}));
    for (const char* column : {"fKMei", "fKBasyo", "fTei1"})
        EXPECT_EQ(kken.FieldByName(column).AsString(), w->ken.FieldByName(column).AsString()) << column;
    ASSERT_GT(w->rows(kmei, back), 0);
    for (kmei.First(); !kmei.Eof(); kmei.Next()) {
        if (kmei.FieldByName("fMisNo").AsString() != back) continue;
        const int k = kmei.FieldByName("fKouNo").AsInteger(), g = kmei.FieldByName("fGyoNo").AsInteger();
        SCOPED_TRACE(QString("line %1-%2").arg(k).arg(g).toStdString());
        ASSERT_TRUE(w->mei.Locate("fMisNo;fKouNo;fGyoNo", {kKey, k, g}));
        EXPECT_EQ(kmei.FieldByName("fMei").AsString(), w->mei.FieldByName("fMei").AsString());
        EXPECT_EQ(kmei.FieldByName("fKin").AsFloat(), w->mei.FieldByName("fKin").AsFloat());
        // A line's rate name comes back in fBuMei and may be cut short, so only its beginning is
        // compared.
        EXPECT_TRUE(w->mei.FieldByName("fKaMei0").AsString().startsWith(kmei.FieldByName("fBuMei").AsString()));
    }
    QStringList grid;
    for (w->grd.First(); !w->grd.Eof(); w->grd.Next())
        if (w->grd.FieldByName("fMisNo").AsString() == back) {
            grid << w->grd.FieldByName("fFldName").AsString();
            if (grid.last() == "fMei") {
                // The fMei entry of columns has width 120 and its flag set, and both must come
                // back in the grid rows.
                EXPECT_EQ(w->grd.FieldByName("fWidth").AsInteger(), 120);
                EXPECT_TRUE(w->grd.FieldByName("fRead").AsBoolean());
            }
        }
    // The rate name column travels in the partner's rate name field.
    EXPECT_EQ(grid, (QStringList{"fHinban", "fMei", "fKaMei0", "fKin"}));
    // Memo page 0 of the read estimate must equal the original's.
    ASSERT_TRUE(w->mem.Locate("fMisNo;fPage", {kKey, 0}));
    const QString memo = w->mem.FieldByName("fMemo").AsString();
    ASSERT_TRUE(w->mem.Locate("fMisNo;fPage", {back, 0}));
    EXPECT_EQ(w->mem.FieldByName("fMemo").AsString(), memo);
}

// ガルダン V2 and V3 keep what version 1 loses: saved through their
// choices, the estimate's pictures, long texts, report names and its
// switched-on layout come back from the file.
TEST_F(Conversion, TheGaldanV2AndV3ChoicesKeepPicturesLongTextsAndLayouts) {
    using Reader = int (*)(const QString&, const QString&, bool, const foreign::ImportTargets&);
    struct Case {
        int item;
        const char* name;
        const ChunkFormat& chunks;
        Reader read;
        int version;
    };
    // Choice 6 writes .gd2, whose reader returns 200. Choice 5 writes .gd3, whose reader returns
    // 300.
    for (const Case& c : {Case{6, "g2.gd2", kGd2Chunks, foreign::ReadGaldanV2, 200},
                          Case{5, "g3.gd3", kGd3Chunks, foreign::ReadGaldanV3, 300}})
        savedAndReadBack(c.item, c.name, c.chunks, c.read, c.version);
}

// Reloads the sample, types the name without its extension ("g2.gd2" gives "g2") and accepts the
// question. It then checks the embedded layouts and reads the file back under "FrmMis_9" plus the
// name's last character, for example "FrmMis_92".
void Conversion::savedAndReadBack(int item, const QString& name, const ChunkFormat& chunks,
                                  int (*read)(const QString&, const QString&, bool, const foreign::ImportTargets&),
                                  int version) {
    SCOPED_TRACE(name.toStdString());
    load();
    boxes.answers = {MsgResult::Yes};
    auto d = dialog(w->dir.file("out/" + name.left(name.indexOf('.'))));
    d->SetItemIndex(item);
    d->Button1Click();
    ASSERT_EQ(d->result(), QDialog::Accepted);
    ASSERT_EQ(written(), QStringList{name});

    const EmbeddedLayouts embedded = embeddedFiles(chunks, w->dir.read("out/" + name));
    // The chunks must hold exactly the sample's first layout, with its name and bytes, and no
    // skipped entry.
    EXPECT_TRUE(embedded.skipped.empty());
    ASSERT_EQ(embedded.files.size(), 1u);
    EXPECT_EQ(embedded.files[0].name, model.layouts[0].name);
    EXPECT_EQ(embedded.files[0].bytes, model.layouts[0].bytes);

    for (const db::TableDef& def : schema::ImportTables()) w->db.CreateTable(def);
    db::Table kken{w->db, "P3KENMEI.DB"}, kmei{w->db, "P3MEISAI.DB"}, kkbn{w->db, "P2KBN.DB"},
        krep{w->db, "P2RepName.DB"}, kmemo{w->db, "P3Memo.DB"};
    for (db::Table* t : {&kken, &kmei, &kkbn, &krep, &kmemo}) t->Open();
    const QString back = "FrmMis_9" + name.right(1);
    nm8::WindowState tabs;
    ASSERT_EQ(read(w->dir.file("out/" + name), back, false, {kken, kmei, kkbn, krep, w->grd, kmemo, &tabs}), version);
    // Version 3 also carries the memo tab captions.
    if (version == 300) {
        EXPECT_EQ(tabs.memoTab1, window.memoTab1);
        EXPECT_EQ(tabs.memoTab2, window.memoTab2);
    }
    int pictures = 0, texts = 0;
    // Only lines with an item code of kKey are compared. The counters prove that the sample really
    // had at least one picture and one long text to carry.
    for (w->mei.First(); !w->mei.Eof(); w->mei.Next()) {
        if (w->mei.FieldByName("fMisNo").AsString() != kKey || w->mei.FieldByName("fHinCD").AsString().isEmpty())
            continue;
        const int k = w->mei.FieldByName("fKouNo").AsInteger(), g = w->mei.FieldByName("fGyoNo").AsInteger();
        SCOPED_TRACE(QString("line %1-%2").arg(k).arg(g).toStdString());
        ASSERT_TRUE(kmei.Locate("fMisNo;fKouNo;fGyoNo", {back, k, g}));
        EXPECT_EQ(kmei.FieldByName("fURL").AsString(), w->mei.FieldByName("fURL").AsString());
        EXPECT_EQ(kmei.FieldByName("fImage").Value().toByteArray(), w->mei.FieldByName("fImage").Value().toByteArray());
        pictures += !w->mei.FieldByName("fImage").IsNull();
        texts += !w->mei.FieldByName("fURL").AsString().isEmpty();
    }
    EXPECT_GT(pictures, 0);
    EXPECT_GT(texts, 0);
    // Report name slots 1 to 10 follow model.repNames. A slot is found in the read tables exactly
    // when its name is not empty.
    for (int n = 1; n <= 10; ++n) {
        const QString name = model.repNames[size_t(n - 1)];
        SCOPED_TRACE(n);
        EXPECT_EQ(krep.Locate("fMisNo;fGyoNo", {back, n}), !name.isEmpty());
        if (!name.isEmpty()) {
            EXPECT_EQ(krep.FieldByName("fName").AsString(), name);
        }
    }
}

// What the partner formats cannot hold, one change at a time on an estimate
// of one line and one item that loses nothing: the partner's own fields
// keep nothing of the columns of their names, the rate name travels in the
// .gd1 rate field, ペルカ lacks more than ガルダン, and ガルダン's version 2
// keeps pictures, long texts, slots 7 to 10 and its own layout files.
TEST_F(Conversion, WhatThePartnerFormatsCannotHoldIsListed) {
    // Choice indexes of the partner formats in conversionFormats().
    const int gd3 = 5, gd2 = 6, gd1 = 7, pk1 = 8;
    using Change = std::function<void(test::WorkTables&, std::vector<nm8::GridColumnState>&)>;
    using Values = std::vector<std::pair<const char*, QVariant>>;
    // The estimate's first row of a table with other values.
    auto row = [](db::Table test::WorkTables::*table, Values more) {
        return [table, more](test::WorkTables& t, auto&) {
            db::Table& rows = t.*table;
            ASSERT_TRUE(rows.Locate("fMisNo", {kKey}));
            rows.Edit();
            for (const auto& [name, value] : more) rows.FieldByName(name).SetValue(value);
            rows.Post();
        };
    };
    auto line = [&](Values more) { return row(&test::WorkTables::mei, std::move(more)); };
    // Returns a change that appends a grid column of the given field, with width 64.
    auto column = [](const char* name) {
        return [name](test::WorkTables&, std::vector<nm8::GridColumnState>& grid) { grid.push_back({name, 64}); };
    };
    struct Case {
        const char* what;
        int item;
        Change change;
        QStringList lines;  // empty: nothing lost
    };
    // Each row is one change and the loss lines expected from the chosen format, in order. For
    // example, .gd1 keeps price factor 1, rate, rate name and slot 6, but loses factors 3 to 5,
    // slot 7 and a long rate name's tail. .gd2 keeps .rp3 layouts but not .rp7 ones, while .gd3
    // keeps .rp7 ones.
    const Case cases[] = {
        {"partner's own price factor", gd1, line({{"fMKake3", 1.5}}), {"明細行: この形式にない項目 fMKake3"}},
        {"partner's own factor 4", gd1, line({{"fMKake4", 2.0}}), {"明細行: この形式にない項目 fMKake4"}},
        {"price factor 1", gd1, line({{"fMKake1", 1.5}}), {}},
        {"rate name", gd1, line({{"fKaMei0", "材工共"}}), {}},
        {"long rate name", gd1, line({{"fKaMei0", "あいうえおかきくけこさしすせそた"}}),
         {"明細行: 切り詰められる文字 fKaMei0（1件）"}},
        {"rate name", pk1, line({{"fKaMei0", "材工共"}}), {"明細行: この形式にない項目 fKaMei0"}},
        {"rate", gd1, line({{"fKake", 0.8}}), {}},
        {"rate", pk1, line({{"fKake", 0.8}}), {"明細行: この形式にない項目 fKake"}},
        {"labour", gd1, line({{"fRoumu", 100.0}}), {"明細行: この形式にない項目 fRoumu"}},
        {"labour rate", gd1, row(&test::WorkTables::ken, {{"fRoumu1", "12.5"}}), {}},
        {"labour rate", pk1, row(&test::WorkTables::ken, {{"fRoumu1", "12.5"}}), {"見積書: この形式にない項目 fRoumu1"}},
        {"item factor total", gd1, row(&test::WorkTables::kbn, {{"fTKake1", 100.0}}), {}},
        {"item factor total", pk1, row(&test::WorkTables::kbn, {{"fTKake1", 100.0}}),
         {"工事項目: この形式にない項目 fTKake1"}},
        {"picture", gd1, line({{"fImage", QByteArray("\xff\xd8jpeg")}}), {"明細行の画像 1件"}},
        {"long text", pk1, line({{"fURL", "https://example.jp/a"}}), {"明細行の長い文字 1件"}},
        {"payment line", gd1, line({{"fGyoKu", 11}}), {"品コードのない明細行と支払の行 1行"}},
        {"line without code", pk1, line({{"fHinCD", ""}}), {"品コードのない明細行と支払の行 1行"}},
        {"slot 7", gd1, [](auto& t, auto&) { test::WorkTables::add(t.rep, kKey, {{"fGyoNo", 7}, {"fName", "様式7"}}); },
         {"印刷パターン 7 の名前"}},
        {"slot 6", gd1, [](auto& t, auto&) { test::WorkTables::add(t.rep, kKey, {{"fGyoNo", 6}, {"fName", "様式6"}}); },
         {}},
        {"grid column", gd1, column("fURL"), {"明細の列: この形式にない列 fURL"}},
        {"grid column", gd1, column("fKake"), {}},
        {"rate name column", gd1, column("fKaMei0"), {}},
        {"grid column", pk1, column("fKake"), {"明細の列: この形式にない列 fKake"}},
        {"second memo page", gd1,
         [](auto& t, auto&) { test::WorkTables::add(t.mem, kKey, {{"fPage", 1}, {"fMemo", "二枚目"}}); },
         {"2ページ目以降のメモ 1件"}},
        {"price factor 3", gd2, line({{"fMKake3", 1.5}}), {}},
        {"price factor 5", gd1, line({{"fMKake5", 1.5}}), {"明細行: この形式にない項目 fMKake5"}},
        {"price factor 5", gd2, line({{"fMKake5", 1.5}}), {}},
        {"picture", gd2, line({{"fImage", QByteArray("\xff\xd8jpeg")}}), {}},
        {"long text", gd2, line({{"fURL", "https://example.jp/a"}}), {}},
        {"slot 10", gd2, [](auto& t, auto&) { test::WorkTables::add(t.rep, kKey, {{"fGyoNo", 10}, {"fName", "様式10"}}); },
         {}},
        {"grid column", gd2, column("fURL"), {}},
        {"grid column", gd2, column("fKake"), {}},
        {"second memo page", gd2,
         [](auto& t, auto&) { test::WorkTables::add(t.mem, kKey, {{"fPage", 1}, {"fMemo", "二枚目"}}); },
         {"2ページ目以降のメモ 1件"}},
        {"layout of a print pattern", gd2,
         [&](auto& t, auto& grid) {
             // Switches on print pattern 1 and names its layout, so the layout file written next
             // is the one the format would have to embed.
             row(&test::WorkTables::ken, {{"fPPatS1", true}})(t, grid);
             test::WorkTables::add(t.rep, kKey, {{"fGyoNo", 1}, {"fName", "様式"}});
             t.dir.write("layouts/様式.rp3", "layout");
         },
         {}},
        {"a layout it does not know", gd2,
         [&](auto& t, auto& grid) {
             row(&test::WorkTables::ken, {{"fPPatS1", true}})(t, grid);
             test::WorkTables::add(t.rep, kKey, {{"fGyoNo", 1}, {"fName", "様式"}});
             t.dir.write("layouts/様式.rp7", "layout");
         },
         {"見積書に添付されないレイアウト 様式"}},
        {"line region", gd2, line({{"fTiiki", "関東"}}), {"明細行: この形式にない項目 fTiiki"}},
        {"line region", gd3, line({{"fTiiki", "関東"}}), {}},
        {"grid column", gd3, column("fBikou2"), {}},
        {"grid column", gd3, column("fTeiKin"), {"明細の列: この形式にない列 fTeiKin"}},
        {"second memo page", gd3,
         [](auto& t, auto&) { test::WorkTables::add(t.mem, kKey, {{"fPage", 1}, {"fMemo", "二枚目"}}); }, {}},
        {"third memo page", gd3,
         [](auto& t, auto&) { test::WorkTables::add(t.mem, kKey, {{"fPage", 2}, {"fMemo", "三枚目"}}); },
         {"3ページ目以降のメモ 1件"}},
        {"its own layout", gd3,
         [&](auto& t, auto& grid) {
             row(&test::WorkTables::ken, {{"fPPatS1", true}})(t, grid);
             test::WorkTables::add(t.rep, kKey, {{"fGyoNo", 1}, {"fName", "様式"}});
             t.dir.write("layouts/様式.rp7", "layout");
         },
         {}},
        {"save history", pk1, [](auto& t, auto&) { test::WorkTables::add(t.mlog, kKey, {{"fPCName", "pc"}}); },
         {"保存履歴 1件"}},
        {"layout of a print pattern", gd1,
         [&](auto& t, auto& grid) {
             row(&test::WorkTables::ken, {{"fPPatS1", true}})(t, grid);
             test::WorkTables::add(t.rep, kKey, {{"fGyoNo", 1}, {"fName", "様式"}});
             t.dir.write("layouts/様式.rp7", "layout");
         },
         {"見積書: この形式にない項目 fPPatS1", "見積書に添付されないレイアウト 様式"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) +
                     (c.item == gd1 ? " gd1" : c.item == gd2 ? " gd2" : c.item == gd3 ? " gd3" : " pk1"));
        // A minimal estimate of one header, one coded line and one item, whose single grid column
        // is fMei. Only the case's change can cause a loss line.
        test::WorkTables t;
        QDir().mkpath(t.dir.file("layouts"));
        test::WorkTables::add(t.ken, kKey, {{"fKMei", "工事"}});
        test::WorkTables::add(t.mei, kKey, {{"fKouNo", 0}, {"fGyoNo", 1}, {"fHinCD", "1001"}, {"fMei", "品"}});
        test::WorkTables::add(t.kbn, kKey, {{"fKouNo", 0}});
        std::vector<nm8::GridColumnState> grid = {{"fMei", 120}};
        c.change(t, grid);
        t.onHeader(kKey);
        // The losses function is called directly, without the dialog, with an empty window state
        // and the case's grid.
        const ConversionSource s{t.ken, t.mei, t.kbn, t.grd, t.mem, t.rep, &t.mlog, {}, t.dir.file("layouts"), grid};
        EXPECT_EQ(conversionFormats()[size_t(c.item)].losses(s), c.lines);
    }
}

}  // namespace
}  // namespace nm
