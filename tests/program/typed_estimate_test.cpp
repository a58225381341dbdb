// The real NM101 in a virtual X server, typed at through the X server's
// test extension as an estimator types: a new estimate of twenty lines
// entered quickly and then at a human pace, with a subtotal and a tax line,
// saved under a new name and the program quit with Ctrl+Q; the file read
// back holds every line where it was typed, and so does the backup copy,
// whose hidden spare is gone with the window; full-width digits are saved as
// ASCII ones. A saved estimate opened through Ctrl+O takes a line inserted
// between two others and is saved over itself. The edit commands' keys work
// from a fresh start with no menu opened. And quitting through the file menu
// with the estimate open and changed asks, and ends cleanly; so does Ctrl+Q
// while a line is being typed, and the line is saved. A new estimate
// of three lines goes to an Excel workbook through the estimate window's
// file menu, the export dialog's OK and a typed file name, and is read back;
// so does one through the estimate export dialog's Excel kind. "送信(&D)..."
// with the subject alone hands the estimate number to a stand-in mail
// program; the Excel kind mailed hands it the workbook written.
#include "app/data_module.h"
#include "layoutfile/default_layouts.h"
#include "platform/settings/ini_settings.h"
#include "platform/db/table.h"
#include "program/program_run.h"
#include "program/x_session.h"
#include "estimatefile/work_tables_fixture.h"
#include "samples/legacy_sample.h"
#include "support/estimate_files.h"
#include "support/pdf_tools.h"
#include "support/scratch.h"
#include "support/workbook_reader.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QUrl>
#include <gtest/gtest.h>

namespace nm::test {
namespace {

const char* const kMaterialGuide = "材料 ガイド";

// A point inside the detail grid's empty area: the estimate window opens at
// the top left of the main window's client area.
const char* const kGridX = "600";
const char* const kGridY = "250";
// The name cell of line 3 of an opened estimate's detail grid.
const char* const kLine3X = "345";
const char* const kLine3Y = "227";

// Item classes 1 and 2 with four items, and estimates whose tax lines are
// typed (tax mode 2: 自動計算しない).
void fillMasters(TFrmDbm& dbm) {
    AppendRow(dbm.DbHin, QStringLiteral("M9HIMST.DB"), {{"fCD", 1}, {"fHinsyu", 0}, {"fMei", QStringLiteral("資材")}});
    AppendRow(dbm.DbHin, QStringLiteral("M9HIMST.DB"), {{"fCD", 2}, {"fHinsyu", 0}, {"fMei", QStringLiteral("労務")}});
    for (int code : {1001, 1002, 1003, 2001})
        AppendRow(dbm.DbHin, QStringLiteral("M9HINMEI.DB"),
               {{"fCD", code}, {"fMei", QStringLiteral("品%1").arg(code)}, {"fTani", QStringLiteral("m")},
                {"fTanka", 500}, {"fGenka", 400}});
    dbm.TblDrv.First();
    dbm.TblDrv.Edit();
    dbm.TblDrv.FieldByName(QStringLiteral("fZSyori")).SetAsString(QStringLiteral("2"));
    dbm.TblDrv.Post();
}

struct TypedLine {
    QString code;
    QString name{};  // empty on the subtotal and tax lines
    int quantity = 0;
    int price = 0;
    int amount() const { return quantity * price; }
};

constexpr int kSubtotalLine = 10;
constexpr int kTaxLine = 19;
constexpr int kLines = 20;

std::vector<TypedLine> twentyLines() {
    const char* const codes[] = {"1001", "1002", "1003", "2001"};
    std::vector<TypedLine> lines;
    for (int n = 1; n <= kLines; ++n) {
        if (n == kSubtotalLine)
            lines.push_back({QStringLiteral("91001")});
        else if (n == kTaxLine)
            lines.push_back({QStringLiteral("91002")});
        else
            lines.push_back({QLatin1String(codes[n % 4]), QStringLiteral("L%1").arg(n, 2, 10, QLatin1Char('0')), n,
                             1000 + 10 * n});
    }
    return lines;
}

// The keys of one line in the detail grid: code, Enter, name, Enter,
// quantity, Enter, Enter, Enter, price, Enter, Down; a subtotal or tax line
// is its code and Down. `pause` seconds follow the Down.
void typeLine(KeyScript& keys, const TypedLine& line, double pause) {
    keys.Text(line.code);
    if (!line.name.isEmpty()) {
        keys.Keys(QStringLiteral("Return")).Text(line.name).Keys(QStringLiteral("Return"));
        keys.Text(QString::number(line.quantity)).Keys(QStringLiteral("Return Return Return"));
        keys.Text(QString::number(line.price)).Keys(QStringLiteral("Return"));
    }
    keys.Keys(QStringLiteral("Down"));
    if (pause > 0) keys.Pause(pause);
}

class TypedEstimate : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Running()) << "Xvfb and xdotool are needed (scripts/install-deps.sh)";
        ASSERT_TRUE(run.Ready());
        run.WithData([this](TFrmDbm& dbm) { fillData(dbm); });
        ASSERT_TRUE(run.Start(x));
        mainWindow = x.WaitForWindow(QString::fromUtf8(kEstimateProgramWindow), 120000);
        ASSERT_FALSE(mainWindow.isEmpty()) << run.Log().toStdString();
        ASSERT_TRUE(run.Activate(x, mainWindow));
    }

    // Opens `path` by Ctrl+O and its name typed into the file dialog; once
    // the estimate window is there (the guides open with it), gives the
    // main window the focus.
    bool openByTypedName(const QString& path) {
        return x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+o")).Arguments()) &&
               run.TypeFileName(x, kOpenDialog, path) &&
               !x.WaitForWindow(QString::fromUtf8(kMaterialGuide), 60000).isEmpty() && run.Activate(x, mainWindow);
    }

    // The data folder before the program starts.
    virtual void fillData(TFrmDbm& dbm) { fillMasters(dbm); }

    // A new estimate's detail page, the first line open for entry.
    void newEstimateLines() {
        ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+n")).Arguments()));
        ASSERT_FALSE(x.WaitForWindow(QString::fromUtf8(kMaterialGuide), 30000).isEmpty());
        ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("F11")).Arguments()));
        ASSERT_TRUE(run.WaitForShown(QStringLiteral("DBGrd1"))) << run.Log().toStdString();
        ASSERT_TRUE(x.Xdo({QStringLiteral("mousemove"), QLatin1String(kGridX), QLatin1String(kGridY),
                           QStringLiteral("click"), QStringLiteral("1")}));
        ASSERT_TRUE(x.Xdo(KeyScript(50).Pause(0.3).Keys(QStringLiteral("Return")).Pause(0.3).Arguments()));
    }

    int exitStatus() {
        const int status = run.WaitForExit(120000);
        EXPECT_EQ(status, 0) << run.Log().toStdString();
        return status;
    }

    MessageRecorder messages;
    XSession x;
    QString mainWindow;
    ProgramRun run;
};

TEST_F(TypedEstimate, TwentyLinesTypedFastThenSlowlyAreSavedAsTyped) {
    newEstimateLines();
    const std::vector<TypedLine> lines = twentyLines();
    // The first half as fast as keys come, the second at a person's pace.
    KeyScript fast(12);
    for (int i = 0; i < kLines / 2; ++i) typeLine(fast, lines[size_t(i)], 0);
    ASSERT_TRUE(x.Xdo(fast.Arguments(), 120000));
    KeyScript human(90);
    for (int i = kLines / 2; i < kLines; ++i) typeLine(human, lines[size_t(i)], 0.4);
    // The line opened after the last one is taken back.
    human.Keys(QStringLiteral("Escape")).Pause(0.3);
    ASSERT_TRUE(x.Xdo(human.Arguments(), 120000));

    // Saved under a new name, then Ctrl+Q.
    const QString file = run.File(QStringLiteral("typed.nm8"));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+s")).Arguments()));
    const QString dialog = run.FocusedWindow(x, QStringLiteral("保存|Save"), 30000);
    ASSERT_FALSE(dialog.isEmpty());
    ASSERT_TRUE(x.Xdo(KeyScript(20).Keys(QStringLiteral("ctrl+a")).Text(file)
                          .Keys(QStringLiteral("Return")).Arguments()));
    ASSERT_TRUE(WaitForWrittenFile(file)) << run.Log().toStdString();
    // Without a window manager nobody gives the focus back when the dialog
    // goes; a user's window manager would.
    ASSERT_TRUE(run.Activate(x, mainWindow));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+q")).Arguments()));
    ASSERT_EQ(exitStatus(), 0);

    const SavedEstimate saved = run.ReadEstimate(file);
    ASSERT_EQ(saved.lines.size(), size_t(kLines));
    double items = 0, taxBase = 0, beforeSubtotal = 0;
    for (int n = 1; n <= kLines; ++n) {
        const TypedLine& typed = lines[size_t(n - 1)];
        const SavedLine& line = saved.lines[size_t(n - 1)];
        SCOPED_TRACE(QStringLiteral("line %1").arg(n).toStdString());
        EXPECT_EQ(line.gyoNo, n);
        EXPECT_EQ(line.code, typed.code);
        if (n == kSubtotalLine) {
            EXPECT_EQ(line.rangeFirst, "1");
            EXPECT_EQ(line.rangeLast, QString::number(n - 1));
            EXPECT_EQ(line.amount, beforeSubtotal);
        } else if (n == kTaxLine) {
            EXPECT_EQ(line.rangeFirst, "1");
            EXPECT_EQ(line.rangeLast, QString::number(n - 1));
            EXPECT_EQ(line.amount, taxBase / 10);
            items += line.amount;
        } else {
            EXPECT_EQ(line.name, typed.name);
            EXPECT_EQ(line.quantity, typed.quantity);
            EXPECT_EQ(line.price, typed.price);
            EXPECT_EQ(line.amount, typed.amount());
            items += typed.amount();
            taxBase += n < kTaxLine ? typed.amount() : 0;
            beforeSubtotal += n < kSubtotalLine ? typed.amount() : 0;
        }
    }
    EXPECT_EQ(saved.total, items);

    // The backup copy, written after every post, holds the last one; its
    // hidden spare went with the window.
    QStringList copies, spares;
    for (QDirIterator it(run.Folder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QFileInfo f(it.next());
        if (f.fileName().endsWith(QLatin1String(".spare"))) spares << f.filePath();
        else if (f.fileName().startsWith(QLatin1String("~=")) && f.dir().dirName() == QLatin1String("BACKUP"))
            copies << f.filePath();
    }
    EXPECT_TRUE(spares.isEmpty()) << spares.join(", ").toStdString();
    ASSERT_EQ(copies.size(), 1) << copies.join(", ").toStdString();
    EXPECT_EQ(run.ReadEstimate(copies.first()).lines.size(), size_t(kLines));
}

// With a Japanese input method on, digits come as full-width characters.
// No input method runs on the virtual X server: the full-width characters
// are typed as keys mapped to their keysyms, which reach the program as key
// events carrying the full-width text. A line typed so, code, quantity and
// price in full-width digits, is saved as the same line typed in ASCII; the
// name, typed in kanji and full-width digits, keeps them.
TEST_F(TypedEstimate, FullWidthDigitsAreSavedAsTheLineTypedInAscii) {
    newEstimateLines();
    const QString name = QStringLiteral("品１");
    KeyScript keys(80);
    for (const QString& digits : {QStringLiteral("1002 12 340"), QStringLiteral("１００２ １２ ３４０")}) {
        const QStringList parts = digits.split(QLatin1Char(' '));
        keys.Text(parts[0]).Keys(QStringLiteral("Return")).Text(name).Keys(QStringLiteral("Return"));
        keys.Text(parts[1]).Keys(QStringLiteral("Return Return Return"));
        keys.Text(parts[2]).Keys(QStringLiteral("Return Down")).Pause(0.3);
    }
    keys.Keys(QStringLiteral("Escape")).Pause(0.3);
    ASSERT_TRUE(x.Xdo(keys.Arguments(), 60000));

    const QString file = run.File(QStringLiteral("fullwidth.nm8"));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+s")).Arguments()));
    ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("保存|Save")).isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(x.Xdo(KeyScript(20).Keys(QStringLiteral("ctrl+a")).Text(file)
                          .Keys(QStringLiteral("Return")).Arguments()));
    ASSERT_TRUE(WaitForWrittenFile(file)) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, mainWindow));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+q")).Arguments()));
    ASSERT_EQ(exitStatus(), 0);

    const SavedEstimate saved = run.ReadEstimate(file);
    ASSERT_EQ(saved.lines.size(), size_t(2));
    for (const SavedLine& line : saved.lines) {
        SCOPED_TRACE(line.gyoNo);
        EXPECT_EQ(line.code, "1002");
        EXPECT_EQ(line.name, name);
        EXPECT_EQ(line.quantity, 12);
        EXPECT_EQ(line.price, 340);
        EXPECT_EQ(line.amount, 12 * 340);
    }
    EXPECT_EQ(saved.total, 2 * 12 * 340);
}

// A saved estimate of five lines on its top level, in the run's folder.
class OpenedEstimate : public TypedEstimate {
protected:
    void fillData(TFrmDbm& dbm) override {
        fillMasters(dbm);
        std::vector<EstimateFileLine> lines;
        for (int n = 1; n <= 5; ++n) lines.push_back({0, n, QStringLiteral("1001"), QStringLiteral("F%1").arg(n)});
        WriteEstimateFile(dbm, file(), lines, {}, {}, run.File(QString()));
    }
    QString file() const { return run.File(QStringLiteral("opened.nm8")); }

    // Ctrl+S on the opened estimate, which saves it over its file, and
    // Ctrl+Q once the file is written again.
    bool saveInPlaceAndQuit() {
        const QString path = file();
        const QDateTime before = QFileInfo(path).lastModified();
        return x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+s")).Arguments()) &&
               WaitUntil([&] { return QFileInfo(path).lastModified() != before; }, 120000) &&
               WaitForWrittenFile(path) && run.Activate(x, mainWindow) &&
               x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+q")).Arguments());
    }
};

TEST_F(OpenedEstimate, ALineInsertedIntoAnOpenedEstimateIsSavedInItsPlace) {
    ASSERT_TRUE(openByTypedName(file()));
    // The detail page, line 3 clicked, a line inserted there (Ins) and typed.
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("F11")).Arguments()));
    ASSERT_TRUE(run.WaitForShown(QStringLiteral("DBGrd1"))) << run.Log().toStdString();
    ASSERT_TRUE(x.Xdo({QStringLiteral("mousemove"), QLatin1String(kLine3X), QLatin1String(kLine3Y),
                       QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(x.Xdo(KeyScript(80).Pause(0.3).Keys(QStringLiteral("Insert")).Pause(0.3).Arguments()));
    KeyScript keys(60);
    typeLine(keys, {QStringLiteral("2001"), QStringLiteral("NEW"), 2, 300}, 0.3);
    ASSERT_TRUE(x.Xdo(keys.Arguments(), 60000));
    ASSERT_TRUE(saveInPlaceAndQuit());
    ASSERT_EQ(exitStatus(), 0);

    const SavedEstimate saved = run.ReadEstimate(file());
    const QStringList expected = {"F1", "F2", "NEW", "F3", "F4", "F5"};
    ASSERT_EQ(saved.lines.size(), size_t(expected.size()));
    for (size_t i = 0; i < saved.lines.size(); ++i) {
        EXPECT_EQ(saved.lines[i].gyoNo, int(i) + 1);
        EXPECT_EQ(saved.lines[i].name, expected[qsizetype(i)]);
    }
    EXPECT_EQ(saved.lines[2].amount, 600);
    EXPECT_EQ(saved.total, 600);
}

// A new line's name typed and confirmed with Enter, the line still open in
// the grid, then Ctrl+P, the estimate layout's slot clicked and the print
// dialog's 印刷(&P) on the built-in PDF printer: the page shows the name the
// grid shows.
// The data folder's default layouts in the report slots, as the first
// start lays them out.
class PrintedEstimate : public TypedEstimate {
protected:
    void fillData(TFrmDbm& dbm) override {
        fillMasters(dbm);
        const QString folder = IniSettings::RepDir();
        QDir().mkpath(folder);
        QStringList names;
        QString error;
        ASSERT_TRUE(WriteDefaultLayouts(folder, &names, &error)) << error.toStdString();
        for (int slot = 1; slot <= names.size(); ++slot) IniSettings::SetReportFile(slot, names[slot - 1]);
    }
};

TEST_F(PrintedEstimate, APrintRightAfterAnEditPrintsTheEditedName) {
    newEstimateLines();
    ASSERT_TRUE(x.Xdo(KeyScript(60).Text(QStringLiteral("1001")).Keys(QStringLiteral("Return"))
                          .Text(QStringLiteral("RENAMED")).Keys(QStringLiteral("Return")).Pause(0.3)
                          .Keys(QStringLiteral("ctrl+p")).Arguments()));
    const QString dialog = run.FocusedWindow(x, QStringLiteral("印刷$"), 30000);
    ASSERT_FALSE(dialog.isEmpty()) << run.Log().toStdString();
    // The first report slot, "見積書", in the dialog's list.
    ASSERT_TRUE(x.Xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), dialog, QStringLiteral("60"),
                       QStringLiteral("165"), QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Pause(0.3).Keys(QStringLiteral("alt+p")).Arguments()));
    const QString pdf = run.File(QStringLiteral("printed.pdf"));
    ASSERT_TRUE(run.TypeFileName(x, QStringLiteral("保存|Save"), pdf)) << run.Log().toStdString();
    // The file is complete when the run is over and the dialog takes keys
    // again (the program waits for input): Escape closes it, and the
    // program quits without saving.
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("保存|Save"), 120000));
    ASSERT_TRUE(WaitForWrittenFile(pdf)) << run.Log().toStdString();
    ASSERT_TRUE(run.Window().WaitFor([&] { return !run.Window().Busy(); }, 120000));
    ASSERT_TRUE(run.Activate(x, dialog, 120000));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("Escape")).Arguments()));
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("印刷$"), 30000));
    ASSERT_TRUE(run.Activate(x, mainWindow));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+q")).Arguments()));
    ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("^ネモリア8$"), 30000).isEmpty());
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("n")).Arguments()));
    ASSERT_EQ(exitStatus(), 0);

    ASSERT_GT(QFileInfo(pdf).size(), 0);
    if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    const QString text = RunPdfTool("pdftotext", {pdf, "-"});
    EXPECT_TRUE(text.contains(QStringLiteral("RENAMED"))) << text.toStdString();
}

// A version 5 estimate of print kind 3 with the sample's header and grid
// columns, no lines (so that its totals agree), its tax rate and eras those
// of the data folder (so that opening it asks nothing), in the run's folder.
class OpenedVersion5Estimate : public TypedEstimate {
protected:
    void fillData(TFrmDbm& dbm) override {
        fillMasters(dbm);
        model = samples::smallModel();
        model.lines.clear();
        model.items.clear();
        model.header["fPHyo"] = QStringLiteral("3");
        dbm.TblDrv.First();
        model.header["fZRitsu"] = dbm.TblDrv.FieldByName(QStringLiteral("fZRitsu")).AsInteger();
        model.header["fNengo1"] = model.header["fNengo2"] = QStringLiteral("令和");
        for (auto& [name, value] : model.header)
            if (value.typeId() == QMetaType::Double) value = 0.0;
        QFile f(run.File(QStringLiteral("small.nm5")));
        const QByteArray bytes = samples::legacyBytes(model, samples::SampleVersion::V5);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    samples::SampleModel model;
};

// Opened by its typed name, the estimate shows the file's columns of print
// kind 3 in order, and saves them (as .nm8, through the save dialog).
TEST_F(OpenedVersion5Estimate, OpensByItsTypedNameWithItsGridColumnsInOrder) {
    ASSERT_TRUE(openByTypedName(run.File(QStringLiteral("small.nm5"))));
    const QString saved = run.File(QStringLiteral("from5.nm8"));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+s")).Arguments()));
    ASSERT_TRUE(run.TypeFileName(x, QStringLiteral("保存|Save"), saved)) << run.Log().toStdString();
    ASSERT_TRUE(WaitForWrittenFile(saved)) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, mainWindow));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+q")).Arguments()));
    ASSERT_EQ(exitStatus(), 0);

    WorkTables w;
    ASSERT_EQ(nm8::LoadMisFile8(saved, QStringLiteral("FrmMis"), w.loadTargets()), 801);
    int no = 0;
    for (const auto& c : model.grid) {
        if (c.pHyo != 1) break;
        ASSERT_TRUE(w.grd.Locate(QStringLiteral("fMisNo;fPHyo;fNo"), {QStringLiteral("FrmMis"), 1, ++no})) << no;
        EXPECT_EQ(w.grd.FieldByName(QStringLiteral("fFldName")).AsString(), c.fieldName) << no;
    }
    EXPECT_GT(no, 0);
    EXPECT_FALSE(w.grd.Locate(QStringLiteral("fMisNo;fPHyo;fNo"), {QStringLiteral("FrmMis"), 1, no + 1}));
}

// The edit commands' keys pressed on line 3 of an opened estimate from a
// fresh start, no menu ever opened: each key finds its command enabled as
// the state left by the keys before it decides (Paste after Copy or Cut,
// Undo after Cut), and Ctrl+S saves what they did.
struct ShortcutCase {
    const char* name;
    const char* keys;      // xdotool keys, pressed 0.4 s apart
    bool confirm;          // the deletion question follows: answered "はい"
    const char* expected;  // the names of the saved lines
};

const ShortcutCase kShortcutCases[] = {
    {"CopyThenPaste", "ctrl+c ctrl+v", false, "F1 F2 F3 F3 F4 F5"},
    {"Cut", "ctrl+x", false, "F1 F2 F4 F5"},
    {"CutThenPasteTwice", "ctrl+x ctrl+v ctrl+v", false, "F1 F2 F3 F3 F4 F5"},
    {"CopyThenPasteTwice", "ctrl+c ctrl+v ctrl+v", false, "F1 F2 F3 F3 F3 F4 F5"},
    {"PasteTwiceThenUndo", "ctrl+c ctrl+v ctrl+v ctrl+z", false, "F1 F2 F3 F3 F4 F5"},
    {"DeleteAfterCopy", "ctrl+c ctrl+Delete", true, "F1 F2 F4 F5"},
};

class ShortcutKeys : public OpenedEstimate, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(ShortcutKeys, WorkWithoutAMenuOpenedFirst) {
    const ShortcutCase& c = GetParam();
    ASSERT_TRUE(openByTypedName(file()));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("F11")).Arguments()));
    ASSERT_TRUE(run.WaitForShown(QStringLiteral("DBGrd1"))) << run.Log().toStdString();
    ASSERT_TRUE(x.Xdo({QStringLiteral("mousemove"), QLatin1String(kLine3X), QLatin1String(kLine3Y),
                       QStringLiteral("click"), QStringLiteral("1")}));
    KeyScript keys(50);
    keys.Pause(0.4);
    for (const QString& key : QString::fromLatin1(c.keys).split(QLatin1Char(' ')))
        keys.Keys(key).Pause(0.4);
    ASSERT_TRUE(x.Xdo(keys.Arguments(), 60000));
    if (c.confirm) {
        ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("^ネモリア8$"), 30000).isEmpty());
        ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("y")).Arguments()));
        ASSERT_TRUE(run.Activate(x, mainWindow));
    }
    ASSERT_TRUE(saveInPlaceAndQuit());
    ASSERT_EQ(exitStatus(), 0);

    QStringList names;
    for (const SavedLine& line : run.ReadEstimate(file()).lines) names << line.name;
    EXPECT_EQ(names.join(QLatin1Char(' ')), QLatin1String(c.expected));
}

INSTANTIATE_TEST_SUITE_P(EditKeys, ShortcutKeys, ::testing::ValuesIn(kShortcutCases),
                         [](const ::testing::TestParamInfo<ShortcutCase>& info) { return info.param.name; });

TEST_F(TypedEstimate, QuittingThroughTheFileMenuWithAChangedEstimateAsksAndEndsCleanly) {
    newEstimateLines();
    KeyScript keys(12);
    for (const TypedLine& line : {TypedLine{"1001", "A", 2, 300}, TypedLine{"2001", "B", 3, 400}})
        typeLine(keys, line, 0);
    keys.Keys(QStringLiteral("Escape")).Pause(0.3);
    ASSERT_TRUE(x.Xdo(keys.Arguments(), 60000));
    // ファイル → 終了 from the estimate window's own file menu (opened with
    // the mouse at the left end of the menu bar), then 「いいえ」 to the
    // save question.
    ASSERT_TRUE(x.Xdo({QStringLiteral("mousemove"), QStringLiteral("30"), QStringLiteral("8"), QStringLiteral("click"),
                       QStringLiteral("1")}));
    ASSERT_TRUE(run.WaitForMenu());
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("x")).Arguments()));
    ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("^ネモリア8$"), 30000).isEmpty());
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("n")).Arguments()));
    exitStatus();
}

// A line being typed is a change: Ctrl+N, the detail page, Enter, item
// number 1, Enter, a name typed, and Ctrl+Q asks whether to save. Escape
// (キャンセル) keeps the program and the line being typed, whose name takes
// one more letter; Ctrl+Q again and 「はい」 save it under a typed name, and
// the program ends.
TEST_F(TypedEstimate, QuittingWhileALineIsTypedAsksAndSavesTheLine) {
    newEstimateLines();
    ASSERT_TRUE(x.Xdo(KeyScript(60).Text(QStringLiteral("1")).Keys(QStringLiteral("Return"))
                          .Text(QStringLiteral("abcdef")).Keys(QStringLiteral("ctrl+q")).Arguments()));
    const QString question = run.WindowBeforeExit(x, QStringLiteral("^ネモリア8$"));
    ASSERT_FALSE(question.isEmpty()) << "the program quit without asking";
    ASSERT_TRUE(run.Window().WaitFor(
        [&] {
            const QStringList& texts = run.Window().Texts(QString(), WindowReport::Kind::MessageText);
            return !texts.isEmpty() && texts.last().contains(QStringLiteral("'無題1' は変更されています。保存しますか？"));
        },
        30000))
        << run.Window().Texts(QString(), WindowReport::Kind::MessageText).join('|').toStdString();
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("Escape")).Arguments()));
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("^ネモリア8$"), 30000));
    ASSERT_TRUE(run.Activate(x, mainWindow));

    ASSERT_TRUE(x.Xdo(KeyScript(60).Text(QStringLiteral("g")).Keys(QStringLiteral("ctrl+q")).Arguments()));
    ASSERT_FALSE(run.WindowBeforeExit(x, QStringLiteral("^ネモリア8$")).isEmpty()) << "the program quit without asking";
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("y")).Arguments()));
    const QString file = run.File(QStringLiteral("typedline.nm8"));
    ASSERT_TRUE(run.TypeFileName(x, QStringLiteral("保存|Save"), file)) << run.Log().toStdString();
    ASSERT_EQ(exitStatus(), 0);

    const SavedEstimate saved = run.ReadEstimate(file);
    ASSERT_EQ(saved.lines.size(), size_t(1));
    EXPECT_EQ(saved.lines[0].code, "1");
    EXPECT_EQ(saved.lines[0].name, "abcdefg");
}

// Three typed lines, "エクセルファイル出力(&F)..." from the estimate window's
// file menu, OK with the dialog's defaults (its first layout, A4 landscape
// with the detail in a column of its own, borders and page breaks)
// and a name typed without extension: the workbook gets ".xlsx" and holds
// the cover and the lines as typed, a name split at its first low line into
// name and detail, and the foot row with their total.
TEST_F(TypedEstimate, ANewEstimateExportedToExcelThroughTheFileMenuReadsBackAsTyped) {
    newEstimateLines();
    const TypedLine lines[] = {{QStringLiteral("1001"), QStringLiteral("VVF_2.0_3C"), 2, 1500},
                               {QStringLiteral("1002"), QStringLiteral("配管"), 3, 2500},
                               {QStringLiteral("2001"), QStringLiteral("L03"), 1, 12000}};
    KeyScript keys(40);
    for (const TypedLine& line : lines) typeLine(keys, line, 0.2);
    keys.Keys(QStringLiteral("Escape")).Pause(0.3);
    ASSERT_TRUE(x.Xdo(keys.Arguments(), 60000));

    ASSERT_TRUE(x.Xdo({QStringLiteral("mousemove"), QStringLiteral("30"), QStringLiteral("8"), QStringLiteral("click"),
                       QStringLiteral("1")}));
    ASSERT_TRUE(run.WaitForMenu());
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("f")).Arguments()));
    const QString dialog = x.WaitForWindow(QStringLiteral("^エクセルファイル出力$"), 30000);
    ASSERT_FALSE(dialog.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, dialog));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("Return")).Arguments()));
    ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("保存|Save"), 30000).isEmpty()) << run.Log().toStdString();
    const QString workbook = run.File(QStringLiteral("export.xlsx"));
    ASSERT_TRUE(x.Xdo(KeyScript(20).Keys(QStringLiteral("ctrl+a")).Text(run.File(QStringLiteral("export")))
                          .Keys(QStringLiteral("Return")).Arguments()));
    ASSERT_TRUE(WaitForWrittenFile(workbook)) << run.Log().toStdString();
    // The dialog closes after the export; quitting asks about the unsaved
    // estimate: 「いいえ」.
    ASSERT_TRUE(run.Activate(x, mainWindow));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+q")).Arguments()));
    ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("^ネモリア8$"), 30000).isEmpty());
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("n")).Arguments()));
    ASSERT_EQ(exitStatus(), 0);

    const QJsonObject read = ReadWorkbook(workbook);
    ASSERT_FALSE(read.contains("error")) << read["error"].toString().toStdString();
    const QJsonArray sheets = read["sheets"].toArray();
    ASSERT_EQ(sheets.size(), 1);
    const QJsonObject sheet = sheets[0].toObject();
    const QJsonObject cells = sheet["cells"].toObject();
    // The value is copied out while the cell's object lives: an operator[]
    // of a temporary object hands back a reference into it.
    auto value = [&](const QString& address) -> QVariant { return cells[address].toObject()["value"].toVariant(); };
    const QString names[] = {QStringLiteral("VVF"), QStringLiteral("配管"), QStringLiteral("L03")};
    const QString details[] = {QStringLiteral("2.0_3C"), QString(), QString()};
    double total = 0;
    for (int i = 0; i < 3; ++i) {
        const TypedLine& line = lines[i];
        const QString row = QString::number(22 + i);
        SCOPED_TRACE(row.toStdString());
        EXPECT_EQ(value("B" + row).toString(), names[i]);
        EXPECT_EQ(value("D" + row).toString(), details[i]);
        EXPECT_EQ(value("E" + row).toDouble(), line.quantity);
        EXPECT_EQ(value("F" + row).toString(), QStringLiteral("m"));
        EXPECT_EQ(value("G" + row).toDouble(), line.price);
        EXPECT_EQ(value("H" + row).toDouble(), line.amount());
        EXPECT_TRUE(sheet["merges"].toArray().contains("B" + row + ":C" + row));
        EXPECT_TRUE(sheet["merges"].toArray().contains("I" + row + ":J" + row));
        total += line.amount();
    }
    EXPECT_EQ(value("H21").toString(), QStringLiteral("金額"));
    EXPECT_EQ(value("D21").toString(), QStringLiteral("仕 様"));
    EXPECT_EQ(value("B30").toString(), QStringLiteral("合　　計"));
    EXPECT_EQ(value("H30").toDouble(), total);
    EXPECT_EQ(value("C11").toDouble(), total);
    EXPECT_EQ(value("J1").toString(), QStringLiteral("P. 1"));
    EXPECT_EQ(sheet["page"].toObject()["paper"].toInt(), 9);
    EXPECT_EQ(sheet["page"].toObject()["orientation"].toString(), QStringLiteral("landscape"));
    EXPECT_EQ(sheet["breaks"].toArray(), QJsonArray{32});
}

// Three typed lines, "見積書テキスト出力(&E)..." from the estimate window's
// file menu, the Excel kind chosen with the arrow keys, "出力" and a name
// typed without extension: the workbook gets ".xlsx", a cover sheet "件名"
// and the lines on "明細1" under their headings, amounts as numbers; and
// LibreOffice opens it.
TEST_F(TypedEstimate, ANewEstimateThroughTheExportDialogsExcelKindReadsBackAsTyped) {
    newEstimateLines();
    const TypedLine lines[] = {{QStringLiteral("1001"), QStringLiteral("VVF"), 2, 1500},
                               {QStringLiteral("1002"), QStringLiteral("配管"), 3, 2500},
                               {QStringLiteral("2001"), QStringLiteral("L03"), 1, 1234567}};
    KeyScript keys(40);
    for (const TypedLine& line : lines) typeLine(keys, line, 0.2);
    keys.Keys(QStringLiteral("Escape")).Pause(0.3);
    ASSERT_TRUE(x.Xdo(keys.Arguments(), 60000));

    ASSERT_TRUE(x.Xdo({QStringLiteral("mousemove"), QStringLiteral("30"), QStringLiteral("8"), QStringLiteral("click"),
                       QStringLiteral("1")}));
    ASSERT_TRUE(run.WaitForMenu());
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("e")).Arguments()));
    const QString dialog = x.WaitForWindow(QStringLiteral("^見積書ﾃｷｽﾄ出力設定$"), 30000);
    ASSERT_FALSE(dialog.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, dialog));
    // The focus starts on the checked kind, the first; the fourth is Excel.
    ASSERT_TRUE(x.Xdo(KeyScript(80).Keys(QStringLiteral("Down Down Down")).Pause(0.3)
                          .Keys(QStringLiteral("Return")).Arguments()));
    ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("保存|Save"), 30000).isEmpty()) << run.Log().toStdString();
    const QString workbook = run.File(QStringLiteral("estimate.xlsx"));
    ASSERT_TRUE(x.Xdo(KeyScript(20).Keys(QStringLiteral("ctrl+a")).Text(run.File(QStringLiteral("estimate")))
                          .Keys(QStringLiteral("Return")).Arguments()));
    ASSERT_TRUE(WaitForWrittenFile(workbook)) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, mainWindow));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+q")).Arguments()));
    ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("^ネモリア8$"), 30000).isEmpty());
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("n")).Arguments()));
    ASSERT_EQ(exitStatus(), 0);
    KeepWorkbook(workbook);

    const QJsonObject read = ReadWorkbook(workbook);
    ASSERT_FALSE(read.contains("error")) << read["error"].toString().toStdString();
    const QJsonArray sheets = read["sheets"].toArray();
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[0].toObject()["name"].toString(), QStringLiteral("件名"));
    EXPECT_EQ(sheets[1].toObject()["name"].toString(), QStringLiteral("明細1"));
    // The cover: a label in A, its value in B; amounts are numbers shown
    // with thousands separators, a zero tax leaves its value empty.
    const QJsonObject cover = sheets[0].toObject()["cells"].toObject();
    auto coverValue = [&](const char* label) -> QJsonObject {
        for (int row = 1; cover.contains("A" + QString::number(row)); ++row)
            if (cover["A" + QString::number(row)].toObject()["value"].toString() == QString::fromUtf8(label))
                return cover["B" + QString::number(row)].toObject();
        ADD_FAILURE() << "no cover row " << label;
        return {};
    };
    double total = 0;
    for (const TypedLine& line : lines) total += line.amount();
    for (const char* label : {"税抜金額", "税込金額"}) {
        SCOPED_TRACE(label);
        EXPECT_EQ(coverValue(label)["value"].toDouble(), total);
        EXPECT_EQ(coverValue(label)["type"].toString(), "n");
        EXPECT_EQ(coverValue(label)["format"].toString(), "#,##0");
    }
    EXPECT_FALSE(coverValue("消費税").contains("value"));
    EXPECT_EQ(coverValue("敬称")["value"].toString(), QStringLiteral("御中"));

    // The lines under their headings in row 1.
    const QJsonObject cells = sheets[1].toObject()["cells"].toObject();
    QMap<QString, QString> columnOf;
    for (auto it = cells.begin(); it != cells.end(); ++it)
        if (it.key().mid(1) == QLatin1String("1"))
            columnOf[it.value().toObject()["value"].toString()] = it.key().left(1);
    auto cell = [&](const char* heading, int row) -> QJsonObject {
        const QString column = columnOf.value(QString::fromUtf8(heading));
        return column.isEmpty() ? QJsonObject{} : cells[column + QString::number(row)].toObject();
    };
    for (const char* heading : {"コード", "名称", "見積数", "単位", "単価", "金  額"})
        ASSERT_TRUE(columnOf.contains(QString::fromUtf8(heading)))
            << heading << " among " << columnOf.keys().join(' ').toStdString();
    for (int i = 0; i < 3; ++i) {
        const TypedLine& line = lines[i];
        const int row = 2 + i;
        SCOPED_TRACE(row);
        // A code stays a text: its leading zeros would matter.
        EXPECT_EQ(cell("コード", row)["value"].toString(), line.code);
        EXPECT_EQ(cell("名称", row)["value"].toString(), line.name);
        EXPECT_EQ(cell("単位", row)["value"].toString(), QStringLiteral("m"));
        EXPECT_EQ(cell("見積数", row)["value"].toDouble(), line.quantity);
        EXPECT_EQ(cell("単価", row)["value"].toDouble(), line.price);
        EXPECT_EQ(cell("金  額", row)["value"].toDouble(), line.amount());
        for (const char* heading : {"見積数", "単価", "金  額"})
            EXPECT_EQ(cell(heading, row)["type"].toString(), "n") << heading;
        for (const char* heading : {"単価", "金  額"})
            EXPECT_EQ(cell(heading, row)["format"].toString(), "#,##0") << heading;
    }
    EXPECT_TRUE(cell("名称", 5).isEmpty());

    if (!HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is missing: the workbook was not converted";
    EXPECT_FALSE(ConvertToPdf(workbook, run.File(QString())).isEmpty());
}

// The desktop's mail commands replaced by stand-ins first on PATH that write
// down how they were called; the estimate's number in its header.
class MailedEstimate : public OpenedEstimate {
protected:
    MailedEstimate() : path_(qgetenv("PATH")) {
        QDir().mkpath(run.File(QStringLiteral("standins")));
        for (const char* name : {"xdg-open", "xdg-email"}) {
            QFile script(run.File(QStringLiteral("standins/") + QLatin1String(name)));
            if (!script.open(QIODevice::WriteOnly)) continue;
            // The file named last, when there is one, is copied as it stands
            // at the hand-over; the call is written down last and whole (by
            // a rename), so that a test that sees it sees the copy too.
            script.write("#!/bin/sh\n"
                         "for a; do last=\"$a\"; done\n"
                         "if [ -f \"$last\" ]; then cp -- \"$last\" \"$0.attached\"; fi\n"
                         "printf '%s\\n' \"$(basename \"$0\")\" \"$@\" > \"$0.calling\"\n"
                         "mv -f -- \"$0.calling\" \"$0.called\"\n");
            script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        }
        qputenv("PATH", run.File(QStringLiteral("standins")).toLocal8Bit() + ":" + path_);
    }
    ~MailedEstimate() override { qputenv("PATH", path_); }

    void fillData(TFrmDbm& dbm) override {
        fillMasters(dbm);
        WriteEstimateFile(dbm, file(), {{0, 1, QStringLiteral("1001"), QStringLiteral("F1")}}, {},
                          {{"fMisNo2", number}}, run.File(QString()));
    }
    // The lines a stand-in wrote: its name and its arguments.
    QStringList called(const char* name) const {
        QFile f(run.File(QStringLiteral("standins/%1.called").arg(QLatin1String(name))));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    const QString number = QStringLiteral("R8-12/03 本社&改修");

private:
    QByteArray path_;
};

// "送信(&D)..." from the file menu, "OK" on the mail choice with its first
// choice, the subject alone: the mail program gets a mailto: link whose
// subject is the estimate's number, every character that would end or split
// the link encoded; no file is attached and no dialog follows.
TEST_F(MailedEstimate, SendingTheSubjectAloneHandsOverTheEstimateNumber) {
    ASSERT_TRUE(openByTypedName(file()));
    ASSERT_TRUE(x.Xdo({QStringLiteral("mousemove"), QStringLiteral("30"), QStringLiteral("8"), QStringLiteral("click"),
                       QStringLiteral("1")}));
    ASSERT_TRUE(run.WaitForMenu());
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("d")).Arguments()));
    const QString choice = x.WaitForWindow(QStringLiteral("^ﾒｰﾙ送信$"), 30000);
    ASSERT_FALSE(choice.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, choice));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("Return")).Arguments()));
    WaitUntil([&] { return !called("xdg-open").isEmpty() || !called("xdg-email").isEmpty(); }, 120000);
    EXPECT_TRUE(x.WaitForWindow(QStringLiteral("^ﾒｰﾙ送信設定$"), 1000).isEmpty());
    ASSERT_TRUE(run.Activate(x, mainWindow));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+q")).Arguments()));
    ASSERT_EQ(exitStatus(), 0);

    const QStringList opened = called("xdg-open").isEmpty() ? called("xdg-email") : called("xdg-open");
    ASSERT_EQ(opened.size(), 2) << opened.join(QLatin1Char('|')).toStdString() << run.Log().toStdString();
    const QString link = opened[1];
    ASSERT_TRUE(link.startsWith(QStringLiteral("mailto:?subject="))) << link.toStdString();
    const QString subject = link.mid(16).section(QLatin1Char('&'), 0, 0);
    for (const char c : {' ', '&', '/'}) EXPECT_FALSE(subject.contains(QLatin1Char(c))) << link.toStdString();
    EXPECT_EQ(QUrl::fromPercentEncoding(subject.toLatin1()), number) << link.toStdString();
    EXPECT_FALSE(link.contains(QStringLiteral("attach")));
}

// "見積書テキスト出力(&E)...", the Excel kind, "ﾒｰﾙ送信...", the choice not
// to insert the estimate and a name typed without extension: the workbook
// is written as with "出力" and handed whole to the mail command as the
// attachment, the estimate's number as the subject.
TEST_F(MailedEstimate, MailingTheExcelExportAttachesTheWorkbookWritten) {
    ASSERT_TRUE(openByTypedName(file()));
    ASSERT_TRUE(x.Xdo({QStringLiteral("mousemove"), QStringLiteral("30"), QStringLiteral("8"), QStringLiteral("click"),
                       QStringLiteral("1")}));
    ASSERT_TRUE(run.WaitForMenu());
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("e")).Arguments()));
    const QString dialog = x.WaitForWindow(QStringLiteral("^見積書ﾃｷｽﾄ出力設定$"), 30000);
    ASSERT_FALSE(dialog.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, dialog));
    // The fourth kind is Excel; backwards from the kinds the focus passes
    // "ｷｬﾝｾﾙ" and "出力" to "ﾒｰﾙ送信...".
    ASSERT_TRUE(x.Xdo(KeyScript(80).Keys(QStringLiteral("Down Down Down")).Pause(0.3)
                          .Keys(QStringLiteral("shift+Tab shift+Tab shift+Tab space")).Arguments()));
    const QString choice = x.WaitForWindow(QStringLiteral("^ﾒｰﾙ送信$"), 30000);
    ASSERT_FALSE(choice.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, choice));
    ASSERT_TRUE(x.Xdo(KeyScript(80).Keys(QStringLiteral("Down Return")).Arguments()));
    ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("保存|Save"), 30000).isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(x.Xdo(KeyScript(20).Keys(QStringLiteral("ctrl+a")).Text(run.File(QStringLiteral("mailed")))
                          .Keys(QStringLiteral("Return")).Arguments()));
    WaitUntil([&] { return !called("xdg-email").isEmpty(); }, 120000);
    // The export dialog closed with the mail.
    EXPECT_TRUE(x.WaitUntilGone(QStringLiteral("^見積書ﾃｷｽﾄ出力設定$"), 60000));
    ASSERT_TRUE(run.Activate(x, mainWindow));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+q")).Arguments()));
    ASSERT_EQ(exitStatus(), 0);

    const QString workbook = run.File(QStringLiteral("mailed.xlsx"));
    EXPECT_EQ(called("xdg-email"), (QStringList{"xdg-email", "--utf8", "--subject", number, "--attach", workbook}))
        << run.Log().toStdString();
    EXPECT_TRUE(called("xdg-open").isEmpty());
    QFile written(workbook), handed(run.File(QStringLiteral("standins/xdg-email.attached")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    ASSERT_TRUE(handed.open(QIODevice::ReadOnly));
    EXPECT_EQ(handed.readAll(), written.readAll());
    const QJsonObject read = ReadWorkbook(workbook);
    ASSERT_FALSE(read.contains("error")) << read["error"].toString().toStdString();
    const QJsonArray sheets = read["sheets"].toArray();
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[0].toObject()["name"].toString(), QStringLiteral("件名"));
    EXPECT_EQ(sheets[1].toObject()["name"].toString(), QStringLiteral("明細1"));
    QStringList texts;
    const QJsonObject cells = sheets[1].toObject()["cells"].toObject();
    for (auto it = cells.begin(); it != cells.end(); ++it) texts << it.value().toObject()["value"].toString();
    EXPECT_TRUE(texts.contains(QStringLiteral("F1"))) << texts.join(' ').toStdString();
}

}  // namespace
}  // namespace nm::test
