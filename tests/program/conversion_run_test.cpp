// The real NM101 under Xvfb, typed at with real keys: the small version 7
// sample opened by its typed name and saved again as version 7 through the
// estimate window's "見積書変換" gives the file it was read from, its lines,
// memo pages, tree switch and embedded layout included; saved as a
// ガルダン file it reads back through the partner file reader; saved as
// ペルカ's file it holds the sample's header and lines. Saved through the
// ガルダン V3 choice, the lines' pictures and long texts and the layout of
// print slot 3 read back from the partner's file. The small version 3
// sample opens with its file's grid columns and, saved as version 4 and
// opened again, keeps its lines, totals and columns.
#include "app/data_module.h"
#include "app/schema/import_tables.h"
#include "common/old_fields.h"
#include "estimatefile/foreign/foreign_layouts.h"
#include "estimatefile/foreign/galdan_reader.h"
#include "estimatefile/legacy/legacy_formats.h"
#include "estimatefile/records/chunk_records.h"
#include "estimatefile/work_tables_fixture.h"
#include "platform/settings/ini_settings.h"
#include "program/program_run.h"
#include "program/x_session.h"
#include "samples/legacy_sample.h"
#include "samples/nm7_sample.h"
#include "samples/sample_model.h"
#include "support/scratch.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace nm::test {
namespace conversion_run {


class ConversionRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Running()) << "Xvfb and xdotool are needed (scripts/install-deps.sh)";
        ASSERT_TRUE(run.Ready());
        run.WithData([this](TFrmDbm&) {
            QFile f(sample());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(sampleBytes);
            const QString layouts = IniSettings::RepDir();
            QDir().mkpath(layouts);
            for (const auto& layout : model.layouts) {
                QFile l(QDir(layouts).filePath(layout.name));
                ASSERT_TRUE(l.open(QIODevice::WriteOnly));
                l.write(layout.bytes);
            }
        });
        ASSERT_TRUE(run.Start(x));
        mainWindow = x.WaitForWindow(QString::fromUtf8(kEstimateProgramWindow), 120000);
        ASSERT_FALSE(mainWindow.isEmpty()) << run.Log().toStdString();
        ASSERT_TRUE(run.Activate(x, mainWindow));
    }

    QString sample() const { return run.File(QStringLiteral("sample.nm7")); }

    // Opens the sample (or `file`) by its typed name, keeping its tax rate.
    void openSample(const QString& file = {}) {
        ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+o")).Arguments()));
        ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("開く|Open"), 30000).isEmpty());
        ASSERT_TRUE(x.Xdo(KeyScript(20).Keys(QStringLiteral("ctrl+a")).Text(file.isEmpty() ? sample() : file)
                              .Keys(QStringLiteral("Return")).Arguments()));
        // The sample's tax rate is not today's: kept as it is (いいえ).
        ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("^ネモリア8$"), 30000).isEmpty());
        ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("n")).Arguments()));
        ASSERT_TRUE(run.Activate(x, mainWindow));
    }

    // ファイル → 見積書変換(&C) from the estimate window's file menu, OK on
    // the first choice (or on the one `downs` presses of the arrow key
    // below it), `typed` as the name; the question of what the format
    // cannot hold, when it comes, answered Yes (`mayAsk`: answered if it
    // comes). Waits for `out`.
    void convert(const QString& typed, const QString& out, bool question = false, int downs = 0,
                 bool mayAsk = false) {
        ASSERT_TRUE(x.Xdo({QStringLiteral("mousemove"), QStringLiteral("30"), QStringLiteral("8"),
                           QStringLiteral("click"), QStringLiteral("1")}));
        ASSERT_TRUE(run.WaitForMenu());
        ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("c")).Arguments()));
        ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("^見積書変換$"), 30000).isEmpty()) << run.Log().toStdString();
        KeyScript keys(50);
        // The arrow passes over disabled choices and stops at the last.
        for (int i = 0; i < downs; ++i) keys.Keys(QStringLiteral("Down"));
        ASSERT_TRUE(x.Xdo(keys.Keys(QStringLiteral("Return")).Arguments()));
        ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("保存|Save"), 30000).isEmpty());
        ASSERT_TRUE(x.Xdo(KeyScript(20).Keys(QStringLiteral("ctrl+a")).Text(typed)
                              .Keys(QStringLiteral("Return")).Arguments()));
        if (question) {
            ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("^ネモリア8$"), 30000).isEmpty()) << run.Log().toStdString();
            ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("y")).Arguments()));
        } else if (mayAsk) {
            // The question comes before the file is written, or never.
            const auto asked = [&] { return x.VisibleWindows(QStringLiteral("^ネモリア8$")) > 0; };
            ASSERT_TRUE(WaitUntil([&] { return QFile::exists(out) || asked(); }, 120000)) << run.Log().toStdString();
            if (!QFile::exists(out)) {
                ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("^ネモリア8$"), 30000).isEmpty());
                ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("y")).Arguments()));
            }
        }
        ASSERT_TRUE(WaitForWrittenFile(out)) << run.Log().toStdString();
        ASSERT_TRUE(run.Activate(x, mainWindow));
    }

    void quit() {
        ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+q")).Arguments()));
        // A question about changes, should the opening have made any, is answered No.
        if (!run.WindowBeforeExit(x, QStringLiteral("^ネモリア8$")).isEmpty()) {
            ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("n")).Arguments()));
        }
        EXPECT_EQ(run.WaitForExit(120000), 0) << run.Log().toStdString();
    }

    MessageRecorder messages;
    XSession x;
    QString mainWindow;
    ProgramRun run;
    samples::SampleModel model = samples::smallModel();
    QByteArray sampleBytes = samples::nm7Bytes(model);
};

TEST_F(ConversionRun, TheSampleOpenedAndConvertedAgainIsTheSameFile) {
    openSample();
    const QString out = run.File(QStringLiteral("again.nm7"));
    convert(out, out);
    quit();

    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    ASSERT_EQ(written.size(), sampleBytes.size());
    const int size = samples::kNm7RecordSize;
    // The header of record 0 value by value: opening sets the year of the
    // estimate date again from its era, and the window shows a display
    // pattern it does not offer (3) as pattern 1. The tree switch and the
    // memo tab captions come back as they were.
    const RecordLayout& head = legacy::nm7Format().header0;
    const RecordValues got = decodeRecord(head, RecordBuffer::fromBytes(written.left(size)));
    const RecordValues was = decodeRecord(head, RecordBuffer::fromBytes(sampleBytes.left(size)));
    QStringList changed;
    for (size_t k = 0; k < got.size(); ++k)
        if (got[k] != was[k]) changed << QString::fromLatin1(head.fields[k].name);
    EXPECT_EQ(changed, (QStringList{"fYY2", "fWa2", "MeiPatNo"}));
    EXPECT_EQ(got[size_t(head.indexOf(kTreeHiddenValue))].toInt(), model.treeHidden ? 1 : 0);
    EXPECT_EQ(got[size_t(head.indexOf(kMemoTab1Value))].toString(), model.memoTab1);
    // Every other record, the lines with their pictures and long texts, the
    // items of the tree, the grid, the memo pages and the layout, byte for byte.
    for (int i = 1; i * size < sampleBytes.size(); ++i)
        EXPECT_EQ(written.mid(i * size, size), sampleBytes.mid(i * size, size))
            << "record " << i << " kind " << int(sampleBytes[i * size]);
}

// Saved as ガルダン's file by the typed extension: the question of what
// the format cannot hold answered Yes, the file reads back to the sample's
// header, lines and memo, with the window's grid columns the format knows.
TEST_F(ConversionRun, TheSampleSavedAsAGaldanFileReadsBack) {
    openSample();
    const QString out = run.File(QStringLiteral("partner.gd1"));
    convert(out, out, true);
    quit();

    test::WorkTables t;
    for (const db::TableDef& def : schema::ImportTables()) t.db.CreateTable(def);
    db::Table kken{t.db, "P3KENMEI.DB"}, kmei{t.db, "P3MEISAI.DB"}, kkbn{t.db, "P2KBN.DB"}, krep{t.db, "P2RepName.DB"};
    for (db::Table* table : {&kken, &kmei, &kkbn, &krep}) table->Open();
    const QString key = QStringLiteral("FrmMis_1");
    ASSERT_EQ(foreign::ReadGaldanV1(out, key, false, {kken, kmei, kkbn, krep, t.grd, t.mem}), 100);

    ASSERT_TRUE(kken.Locate("fMisNo", {key}));
    for (const char* column : {"fKMei", "fKBasyo", "fTei1"}) {
        const QString was = model.header.at(column).toString();
        const QString read = kken.FieldByName(column).AsString();
        EXPECT_FALSE(read.isEmpty()) << column;
        EXPECT_TRUE(was.startsWith(read)) << column;  // cut to the field at most
    }
    ASSERT_GT(t.rows(kmei, key), 0);
    for (kmei.First(); !kmei.Eof(); kmei.Next()) {
        const int k = kmei.FieldByName("fKouNo").AsInteger(), g = kmei.FieldByName("fGyoNo").AsInteger();
        const auto line = std::find_if(model.lines.begin(), model.lines.end(), [&](const samples::SampleLine& l) {
            return l.fields.at("fKouNo").toInt() == k && l.fields.at("fGyoNo").toInt() == g;
        });
        ASSERT_NE(line, model.lines.end()) << k << "-" << g;
        EXPECT_TRUE(line->fields.at("fMei").toString().startsWith(kmei.FieldByName("fMei").AsString())) << k << "-" << g;
        EXPECT_EQ(kmei.FieldByName("fKin").AsFloat(), line->fields.at("fKin").toDouble()) << k << "-" << g;
    }
    ASSERT_TRUE(t.mem.Locate("fMisNo;fPage", {key, 0}));
    EXPECT_EQ(t.mem.FieldByName("fMemo").AsString(), model.memo[0]);
    QStringList grid;
    for (t.grd.First(); !t.grd.Eof(); t.grd.Next()) grid << t.grd.FieldByName("fFldName").AsString();
    EXPECT_TRUE(grid.contains(QStringLiteral("fMei"))) << grid.join(',').toStdString();
    for (const QString& name : grid) EXPECT_TRUE(UseGaldanMeiField(name) || name == "fKaMei0") << name.toStdString();
}

// The last choice, ペルカ, under a name typed without an extension: the
// file gets the choice's extension and holds the sample's header and lines.
TEST_F(ConversionRun, TheSampleSavedAsAPerukaFileUnderANameWithoutExtension) {
    openSample();
    const QString out = run.File(QStringLiteral("light.pk1"));
    convert(run.File(QStringLiteral("light")), out, true, 9);
    quit();

    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    const foreign::ForeignFormat& format = foreign::pk1();
    ASSERT_GT(written.size(), 0);
    ASSERT_EQ(written.size() % format.recordSize, 0);
    const RecordValues head = decodeRecord(*format.header0, RecordBuffer::fromBytes(written.left(format.recordSize)));
    const QString name = head[size_t(format.header0->indexOf("fKMei"))].toString();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_TRUE(model.header.at("fKMei").toString().startsWith(name)) << name.toStdString();
    int lines = 0;
    for (int i = 0; i < written.size(); i += format.recordSize) {
        if (quint8(written[i]) != foreign::kLine) continue;
        const RecordValues line = decodeRecord(*format.line, RecordBuffer::fromBytes(written.mid(i, format.recordSize)));
        const QString text = line[size_t(format.line->indexOf("fMei"))].toString();
        ++lines;
        if (text.isEmpty()) continue;
        EXPECT_TRUE(std::any_of(model.lines.begin(), model.lines.end(), [&](const samples::SampleLine& l) {
            return l.fields.at("fMei").toString().startsWith(text);
        })) << text.toStdString();
    }
    EXPECT_GT(lines, 0);
}

// The sample with print slot 3 alone switched on; its layout lies in the
// report folder as a .rp7 and, with other bytes, as a .rp3 of the same name.
class ConversionRunWithSlot3 : public ConversionRun {
protected:
    ConversionRunWithSlot3() {
        for (int n = 1; n <= 10; ++n) model.header[QStringLiteral("fPPatS%1").arg(n)] = n == 3;
        layout.resize(1500);  // four chunks
        for (int i = 0; i < layout.size(); ++i) layout[i] = char((i * 7 + 3) & 0xFF);
        model.layouts = {{model.repNames[2] + QStringLiteral(".rp7"), layout},
                         {model.repNames[2] + QStringLiteral(".rp3"), QByteArray(300, 'x')}};
        sampleBytes = samples::nm7Bytes(model);
    }
    QByteArray layout;
};

// The ガルダン V3 choice, five arrow presses below the first, under a name
// typed without extension: the file gets ".gd3" and reads back with the
// lines' pictures byte for byte, their long texts, the name of slot 3 and
// its .rp7 layout embedded whole.
TEST_F(ConversionRunWithSlot3, PicturesLongTextsAndTheSlotsLayoutReadBackFromAGaldanV3File) {
    openSample();
    const QString out = run.File(QStringLiteral("partner3.gd3"));
    convert(run.File(QStringLiteral("partner3")), out, true, 5);
    quit();

    test::WorkTables t;
    for (const db::TableDef& def : schema::ImportTables()) t.db.CreateTable(def);
    db::Table kken{t.db, "P3KENMEI.DB"}, kmei{t.db, "P3MEISAI.DB"}, kkbn{t.db, "P2KBN.DB"}, krep{t.db, "P2RepName.DB"},
        kmem{t.db, "P3Memo.DB"};
    for (db::Table* table : {&kken, &kmei, &kkbn, &krep, &kmem}) table->Open();
    const QString key = QStringLiteral("FrmMis_1");
    ASSERT_EQ(foreign::ReadGaldanV3(out, key, false, {kken, kmei, kkbn, krep, t.grd, kmem}), 300);

    for (const samples::SampleLine& line : model.lines) {
        const int k = line.fields.at("fKouNo").toInt(), g = line.fields.at("fGyoNo").toInt();
        SCOPED_TRACE(testing::Message() << k << "-" << g);
        ASSERT_TRUE(kmei.Locate("fMisNo;fKouNo;fGyoNo", {key, k, g}));
        const db::Field& image = kmei.FieldByName("fImage");
        EXPECT_EQ(image.IsNull() ? QByteArray() : image.AsBytes(), line.picture.value_or(QByteArray()));
        EXPECT_EQ(kmei.FieldByName("fURL").AsString(), line.url);
    }

    ASSERT_TRUE(krep.Locate("fMisNo;fGyoNo", {key, 3}));
    EXPECT_EQ(krep.FieldByName("fName").AsString(), model.repNames[2]);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const EmbeddedLayouts embedded = embeddedFiles(kGd3Chunks, f.readAll());
    EXPECT_TRUE(embedded.skipped.empty());
    ASSERT_EQ(embedded.files.size(), 1u);
    EXPECT_EQ(embedded.files.front().name, model.repNames[2] + QStringLiteral(".rp7"));
    EXPECT_EQ(embedded.files.front().bytes, layout);
}

// The records of one kind of a file, decoded by `layout` slot by slot (the
// grid's columns up to the first without a name).
std::vector<RecordValues> recordsOf(const QByteArray& file, const RecordLayout& layout) {
    std::vector<RecordValues> out;
    for (int at = 0; at + layout.recordSize <= file.size(); at += layout.recordSize) {
        if (quint8(file[at]) != layout.type) continue;
        const RecordBuffer record = RecordBuffer::fromBytes(file.mid(at, layout.recordSize));
        for (int slot = 0; slot < layout.slotCount; ++slot) {
            RecordValues v = decodeSlot(layout, record, slot);
            if (layout.slotCount > 1 && v[size_t(layout.indexOf("fFldName"))].toString().isEmpty()) break;
            out.push_back(std::move(v));
        }
    }
    return out;
}

QByteArray readAll(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The small version 3 sample opens with its file's grid columns; saved as
// version 4 and that file opened and saved again, the lines, the totals and
// the columns (names, widths at 96 dots per inch, alignment) stay the
// sample's.
TEST_F(ConversionRun, AVersion3SampleSavedAsVersion4KeepsLinesTotalsAndColumns) {
    // Amounts the recalculation of an older version's estimate can carry.
    samples::SampleModel modest = model;
    auto modestRow = [](samples::Row& row) {
        for (auto& [name, value] : row)
            if (value.typeId() == QMetaType::Double && std::abs(value.toDouble()) > 1e6) value = 12.5;
    };
    modestRow(modest.header);
    for (auto& line : modest.lines) modestRow(line.fields);
    for (auto& item : modest.items) modestRow(item);
    const QByteArray nm3 = samples::legacyBytes(modest, samples::SampleVersion::V3);
    const QString in = run.File(QStringLiteral("sample3.nm3"));
    {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(nm3);
    }
    openSample(in);
    const QString first = run.File(QStringLiteral("first.nm4")), second = run.File(QStringLiteral("second.nm4"));
    convert(first, first, false, 0, true);
    openSample(first);
    convert(second, second, false, 0, true);
    quit();

    const legacy::LegacyFormat &v3 = legacy::nm3Format(), &v4 = legacy::nm4Format();
    const QByteArray once = readAll(first), twice = readAll(second);
    ASSERT_EQ(once.size() % 586, 0);
    ASSERT_EQ(twice, once);
    // Columns: the file's, as the window showed them.
    const auto columns3 = recordsOf(nm3, v3.grid), columns4 = recordsOf(once, v4.grid);
    ASSERT_EQ(columns4.size(), columns3.size());
    ASSERT_FALSE(columns3.empty());
    for (size_t i = 0; i < columns3.size(); ++i)
        for (const char* field : {"fFldName", "fWidth", "fTAlign"})
            EXPECT_EQ(columns4[i][size_t(v4.grid.indexOf(field))], columns3[i][size_t(v3.grid.indexOf(field))])
                << i << " " << field;
    // Lines and totals.
    const auto lines3 = recordsOf(nm3, v3.line), lines4 = recordsOf(once, v4.line);
    ASSERT_EQ(lines4.size(), lines3.size());
    for (size_t i = 0; i < lines3.size(); ++i)
        for (const char* field : {"fKouNo", "fGyoNo", "fHinCD", "fMei", "fMSu", "fMTan", "fKin", "fGen"})
            EXPECT_EQ(lines4[i][size_t(v4.line.indexOf(field))], lines3[i][size_t(v3.line.indexOf(field))])
                << i << " " << field;
    const auto head3 = recordsOf(nm3, v3.header2), head4 = recordsOf(once, v4.header2);
    ASSERT_EQ(head3.size(), 1u);
    ASSERT_EQ(head4.size(), 1u);
    for (const char* field : {"fKin", "fGenka", "fZei"})
        EXPECT_EQ(head4[0][size_t(v4.header2.indexOf(field))], head3[0][size_t(v3.header2.indexOf(field))]) << field;
}

}  // namespace conversion_run
}  // namespace nm::test
