// The real NMLayoutV8 in a virtual X server: started from NM101's tools
// menu with real keys while NM101 stays open; by itself, one per user (a
// second start shows nothing and ends with 0, a killed one blocks no later
// start), switched between layouts with F10 and F9 and ended through the
// file menu with status 0 and no scratch file left; its page setup
// clicked on the tool bar and typed at with real keys, OK kept in
// "pagedata.dat" and in the saved layout, Cancel keeping nothing; a
// changed layout closed through the file menu asks, and Yes saves it; the
// preview clicked on the tool bar shows a page per layout in use and its
// print button prints them to a PDF by a typed name; the print command
// prints to the PDF file typed in its print dialog, asking nothing more.
#ifdef NMLAYOUTV8_PROGRAM

#include "layoutfile/default_layouts.h"
#include "layoutfile/layout_fields.h"
#include "layoutfile/layout_file.h"
#include "layoutfile/layout_form.h"
#include "layoutfile/layout_reader.h"
#include "program/program_run.h"
#include "program/x_session.h"
#include "support/pdf_tools.h"
#include "support/scratch.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <gtest/gtest.h>

namespace nm::test {
namespace {

const char* const kDesignerWindow = "^レポートエディタ：無題$";
// The designer's message boxes.
const QString kDesignerQuestion = QStringLiteral("^レポートエディタ 8$");

// The designer's own folder in the run's user data folder.
QString DesignerFolder(const ProgramRun& run) { return run.File(QStringLiteral("share/Nemoria/NMLayoutV8")); }

// The page settings the designer keeps in "pagedata.dat": paper entry,
// left and top margin in 0.1 mm, layout 3's name.
struct KeptPage {
    int paper = -1, left = -1, top = -1;
    QString layout3;
    bool operator==(const KeptPage&) const = default;
};

KeptPage ReadKeptPage(const ProgramRun& run) {
    QFile file(DesignerFolder(run) + QStringLiteral("/pagedata.dat"));
    LayoutFile layout;
    QString error;
    KeptPage kept;
    if (!file.open(QIODevice::ReadOnly) ||
        !ParseLayoutRecords(file.readAll(), layout::kShortRecordSize, &layout, &error))
        return kept;
    for (const LayoutRecord& r : layout.records) {
        if (r.Kind() == layout::kHeader) {
            kept.paper = int(r.Int(layout::header::Paper));
            kept.left = int(r.Int(layout::header::LeftMargin));
            kept.top = int(r.Int(layout::header::TopMargin));
        } else if (r.Kind() == layout::kLayoutTable) {
            kept.layout3 = r.Text(layout::layouts::Name, 0);
        }
    }
    return kept;
}

// Waits up to `timeoutMs` for "pagedata.dat" to hold `expected`; what it
// holds at the end.
KeptPage WaitForKeptPage(const ProgramRun& run, const KeptPage& expected, int timeoutMs) {
    KeptPage kept;
    WaitUntil([&] { return (kept = ReadKeptPage(run)) == expected; }, timeoutMs);
    return kept;
}

// Sets a file's modification time; false when it could not.
bool SetModified(const QString& path, const QDateTime& time) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

class DesignerRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(x.Running()) << "Xvfb and xdotool are needed (scripts/install-deps.sh)"; }

    MessageRecorder messages;
    XSession x;
};

TEST_F(DesignerRun, StartsFromTheEstimateProgramsToolsMenu) {
    ProgramRun run;
    ASSERT_TRUE(run.Ready());
    ASSERT_TRUE(run.AddProgram(QStringLiteral(NMLAYOUTV8_PROGRAM)));
    run.WithData([](TFrmDbm&) {});
    ASSERT_TRUE(run.Start(x));
    const QString estimate = x.WaitForWindow(QString::fromUtf8(kEstimateProgramWindow), 120000);
    ASSERT_FALSE(estimate.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, estimate));
    // "ツール(&T)" > "レーポートエディタ(&R)".
    ASSERT_TRUE(run.ChooseFromMenu(x, QStringLiteral("alt+t"), QStringLiteral("r")));
    const QString designer = x.WaitForWindow(QString::fromUtf8(kDesignerWindow), 120000);
    ASSERT_FALSE(designer.isEmpty());
    EXPECT_EQ(x.VisibleWindows(QString::fromUtf8(kEstimateProgramWindow)), 1);
    // A second designer of the same user shows nothing and ends with 0.
    EXPECT_EQ(run.RunOnce(x, QStringLiteral("NMLayoutV8"), 30000), 0);
    EXPECT_EQ(x.VisibleWindows(QStringLiteral("レポートエディタ")), 1);

    ASSERT_TRUE(run.Activate(x, designer));
    ASSERT_TRUE(run.ChooseFromMenu(x, QStringLiteral("alt+f"), QStringLiteral("x")));
    EXPECT_TRUE(x.WaitUntilGone(QString::fromUtf8(kDesignerWindow), 30000));
    EXPECT_EQ(x.VisibleWindows(QString::fromUtf8(kEstimateProgramWindow)), 1);

    ASSERT_TRUE(run.Activate(x, estimate));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+q")).Arguments()));
    EXPECT_EQ(run.WaitForExit(120000), 0) << run.Log().toStdString();
}

TEST_F(DesignerRun, OnePerUserLayoutKeysAndExitThroughTheFileMenu) {
    ProgramRun run(QStringLiteral(NMLAYOUTV8_PROGRAM));
    ASSERT_TRUE(run.Ready());
    // A designer that is killed leaves its lock file behind; the next start
    // still runs.
    EXPECT_EQ(run.RunOnce(x, QStringLiteral("NMLayoutV8"), 3000), -1);
    ASSERT_TRUE(x.WaitUntilGone(QString::fromUtf8(kDesignerWindow), 30000));
    ASSERT_TRUE(QFile::exists(DesignerFolder(run) + QStringLiteral("/nmrarep8.0")));
    // Scratch files an earlier run left.
    for (const char* name : {"temp001.dat", "prtundo.dat"}) {
        QFile file(DesignerFolder(run) + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    ASSERT_TRUE(run.Start(x));
    const QString designer = x.WaitForWindow(QString::fromUtf8(kDesignerWindow), 120000);
    ASSERT_FALSE(designer.isEmpty()) << run.Log().toStdString();
    EXPECT_FALSE(QFile::exists(DesignerFolder(run) + QStringLiteral("/temp001.dat")));

    EXPECT_EQ(run.RunOnce(x, QStringLiteral("NMLayoutV8"), 30000), 0);
    EXPECT_EQ(x.VisibleWindows(QStringLiteral("レポートエディタ")), 1);

    ASSERT_TRUE(run.Activate(x, designer));
    ASSERT_TRUE(x.Xdo(KeyScript(200).Keys(QStringLiteral("F10 F9")).Arguments()));
    ASSERT_TRUE(run.ChooseFromMenu(x, QStringLiteral("alt+f"), QStringLiteral("x")));
    EXPECT_EQ(run.WaitForExit(30000), 0) << run.Log().toStdString();
    const QStringList left = QDir(DesignerFolder(run)).entryList(QDir::Files);
    EXPECT_EQ(left, QStringList{QStringLiteral("nmrarep8.0")});
}

TEST_F(DesignerRun, PageSetupTypedAtIsSavedAndCancelKeepsNothing) {
    ProgramRun run(QStringLiteral(NMLAYOUTV8_PROGRAM));
    ASSERT_TRUE(run.Ready());
    QDir().mkpath(run.File(QStringLiteral("layouts")));
    const QString saved = run.File(QStringLiteral("layouts/page.rp8"));
    ASSERT_TRUE(run.Start(x));
    const QString designer = x.WaitForWindow(QString::fromUtf8(kDesignerWindow), 120000);
    ASSERT_FALSE(designer.isEmpty()) << run.Log().toStdString();
    // The tool button "ページ 設定", the fifth of the tool bar.
    const auto openPageSetup = [&](const QString& window) {
        EXPECT_TRUE(run.Activate(x, window));
        EXPECT_TRUE(x.Xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("125"),
                           QStringLiteral("33"), QStringLiteral("click"), QStringLiteral("1")}));
        const QString dialog = x.WaitForWindow(QStringLiteral("^ﾍﾟｰｼﾞ設計$"), 30000);
        EXPECT_FALSE(dialog.isEmpty());
        EXPECT_TRUE(run.Activate(x, dialog));
        return dialog;
    };
    ASSERT_EQ(WaitForKeptPage(run, {1, 100, 100, {}}, 30000), (KeptPage{1, 100, 100, {}}));

    // From the tabs: the paper one down to B4, the left and the top margin,
    // then six fields on to the layout list, layout 3 and "使用".
    QString dialog = openPageSetup(designer);
    ASSERT_FALSE(dialog.isEmpty());
    ASSERT_TRUE(x.Xdo(KeyScript(150).Keys(QStringLiteral("Tab Down Tab ctrl+a")).Text(QStringLiteral("15"))
                          .Keys(QStringLiteral("Tab ctrl+a")).Text(QStringLiteral("12.5"))
                          .Keys(QStringLiteral("Tab Tab Tab Tab Tab Tab Down Down Tab space"))
                          .Arguments()));
    const QString nameBox = x.WaitForWindow(QStringLiteral("^レイアウト名称入力$"), 30000);
    ASSERT_FALSE(nameBox.isEmpty());
    ASSERT_TRUE(run.Activate(x, nameBox));
    ASSERT_TRUE(x.Xdo(KeyScript(150).Text(QStringLiteral("Koji3")).Keys(QStringLiteral("Return")).Arguments()));
    // Back in the dialog: on to the header height, and Return for OK.
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("^レイアウト名称入力$"), 30000));
    ASSERT_TRUE(run.Activate(x, dialog));
    ASSERT_TRUE(x.Xdo(KeyScript(150).Keys(QStringLiteral("Tab Return")).Arguments()));
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("^ﾍﾟｰｼﾞ設計$"), 30000));
    const KeptPage typed{2, 150, 125, QStringLiteral("Koji3")};
    EXPECT_EQ(WaitForKeptPage(run, typed, 30000), typed);

    // Ctrl+S of a layout without a name: Save As.
    ASSERT_TRUE(run.Activate(x, designer));
    ASSERT_TRUE(x.Xdo(KeyScript(60).Keys(QStringLiteral("ctrl+s")).Arguments()));
    ASSERT_TRUE(run.TypeFileName(x, kSaveAsDialog, saved)) << run.Log().toStdString();
    const QString named = x.WaitForWindow(QStringLiteral("^レポートエディタ：page\\.rp8$"), 30000);
    ASSERT_FALSE(named.isEmpty()) << run.Log().toStdString();

    // A changed left margin, cancelled, and saved again.
    dialog = openPageSetup(named);
    ASSERT_FALSE(dialog.isEmpty());
    ASSERT_TRUE(x.Xdo(KeyScript(150).Keys(QStringLiteral("Tab Tab ctrl+a")).Text(QStringLiteral("30"))
                          .Keys(QStringLiteral("Escape"))
                          .Arguments()));
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("^ﾍﾟｰｼﾞ設計$"), 30000));
    // The designer takes keys again once the dialog's Cancel is through.
    ASSERT_TRUE(run.Activate(x, named));
    EXPECT_EQ(ReadKeptPage(run), typed);
    // The saved file dated a minute back, so that the next save shows in its
    // time however coarse the file system's clock.
    ASSERT_TRUE(SetModified(saved, QDateTime::currentDateTime().addSecs(-60)));
    const QDateTime firstSave = QFileInfo(saved).lastModified();
    ASSERT_TRUE(x.Xdo(KeyScript(100).Keys(QStringLiteral("ctrl+s alt+f x")).Arguments()));
    EXPECT_EQ(run.WaitForExit(30000), 0) << run.Log().toStdString();
    EXPECT_GT(QFileInfo(saved).lastModified(), firstSave);

    // The print engine reads the page back; the records hold the paper
    // entry and layout 3's name.
    TLayoutForm form;
    QString error;
    ASSERT_TRUE(FileLoadPro(form, saved, {}, &error)) << error.toStdString();
    EXPECT_EQ(form.Page.Qr0_Page_PaperSize, 12);
    EXPECT_EQ(form.Page.Qr0_Page_LeftMargin, 150);
    EXPECT_EQ(form.Page.Qr0_Page_TopMargin, 125);
    LayoutFile file;
    ASSERT_TRUE(ReadLayoutFile(saved, &file, &error)) << error.toStdString();
    int paper = -1;
    QString layout3;
    for (const LayoutRecord& r : file.records) {
        if (r.Kind() == layout::kHeader) paper = int(r.Int(layout::header::Paper));
        if (r.Kind() == layout::kLayoutTable) layout3 = r.Text(layout::layouts::Name, 0);
    }
    EXPECT_EQ(paper, 2);
    EXPECT_EQ(layout3, "Koji3");
}

// Files by typed names: Ctrl+O of a default layout, Save As ".rp2" through
// its question, Save As with the default extension, Save As ".nrp" through
// its question; what was saved reads back in the print engine.
TEST_F(DesignerRun, OpensAndSavesLayoutsByTypedNames) {
    ProgramRun run(QStringLiteral(NMLAYOUTV8_PROGRAM));
    ASSERT_TRUE(run.Ready());
    QDir().mkpath(run.File(QStringLiteral("layouts")));
    const std::vector<DefaultLayout> defaults = DefaultLayouts();
    ASSERT_FALSE(defaults.empty());
    QString error;
    ASSERT_TRUE(WriteLayoutFile(run.File(QStringLiteral("layouts/est.rp8")), defaults.front().file, &error));
    const QString rp2 = run.File(QStringLiteral("layouts/old.rp2"));
    const QString copy = run.File(QStringLiteral("layouts/copy"));
    const QString nrp = run.File(QStringLiteral("layouts/old.nrp"));

    ASSERT_TRUE(run.Start(x));
    const QString designer = x.WaitForWindow(QString::fromUtf8(kDesignerWindow), 120000);
    ASSERT_FALSE(designer.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, designer));
    ASSERT_TRUE(x.Xdo(KeyScript(60).Keys(QStringLiteral("ctrl+o")).Arguments()));
    ASSERT_TRUE(run.TypeFileName(x, kOpenDialog, run.File(QStringLiteral("layouts/est.rp8")))) << run.Log().toStdString();
    const QString opened = x.WaitForWindow(QStringLiteral("^レポートエディタ：est\\.rp8$"), 30000);
    ASSERT_FALSE(opened.isEmpty()) << run.Log().toStdString();

    // Save As ".rp2": the question, OK; the older file is reopened and current.
    ASSERT_TRUE(run.Activate(x, opened));
    ASSERT_TRUE(x.Xdo(KeyScript(60).Keys(QStringLiteral("alt+f a")).Arguments()));
    ASSERT_TRUE(run.TypeFileName(x, kSaveAsDialog, rp2)) << run.Log().toStdString();
    ASSERT_FALSE(run.FocusedWindow(x, kDesignerQuestion).isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(x.Xdo(KeyScript(60).Keys(QStringLiteral("Return")).Arguments()));
    const QString older = x.WaitForWindow(QStringLiteral("^レポートエディタ：old\\.rp2$"), 30000);
    ASSERT_FALSE(older.isEmpty()) << run.Log().toStdString();

    // Save As by a name without extension: ".rp8" is added, no question.
    ASSERT_TRUE(run.Activate(x, older));
    ASSERT_TRUE(x.Xdo(KeyScript(60).Keys(QStringLiteral("alt+f a")).Arguments()));
    ASSERT_TRUE(run.TypeFileName(x, kSaveAsDialog, copy)) << run.Log().toStdString();
    const QString copied = x.WaitForWindow(QStringLiteral("^レポートエディタ：copy\\.rp8$"), 30000);
    ASSERT_FALSE(copied.isEmpty()) << run.Log().toStdString();

    // Save As ".nrp": its question, OK; the old layout is reopened and current.
    ASSERT_TRUE(run.Activate(x, copied));
    ASSERT_TRUE(x.Xdo(KeyScript(60).Keys(QStringLiteral("alt+f a")).Arguments()));
    ASSERT_TRUE(run.TypeFileName(x, kSaveAsDialog, nrp)) << run.Log().toStdString();
    ASSERT_FALSE(run.FocusedWindow(x, kDesignerQuestion).isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(x.Xdo(KeyScript(60).Keys(QStringLiteral("Return")).Arguments()));
    const QString oldest = x.WaitForWindow(QStringLiteral("^レポートエディタ：old\\.nrp$"), 30000);
    ASSERT_FALSE(oldest.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, oldest));
    ASSERT_TRUE(run.ChooseFromMenu(x, QStringLiteral("alt+f"), QStringLiteral("x")));
    EXPECT_EQ(run.WaitForExit(30000), 0) << run.Log().toStdString();

    for (const QString& path : {rp2, copy + QStringLiteral(".rp8")}) {
        TLayoutForm form;
        EXPECT_TRUE(FileLoadPro(form, path, {}, &error)) << path.toStdString() << " " << error.toStdString();
        EXPECT_GT(form.findChildren<QWidget*>().size(), 10);
    }
    TLayoutForm old;
    ASSERT_TRUE(FileLoadPro(old, rp2, {}, &error));
    EXPECT_EQ(old.Page.Version, 200);
    TLayoutForm first;
    EXPECT_TRUE(FileLoad(first, nrp, 96, {}, &error)) << error.toStdString();
    EXPECT_EQ(first.Page.Version, 202);
    EXPECT_GT(first.findChildren<QWidget*>().size(), 10);
}

// A changed layout closed through the file menu: the question, Yes, and
// Save As by a typed name, since the layout came from a ".rp6" file; the
// new file holds the change, the opened one is left as it was.
TEST_F(DesignerRun, ClosingAChangedLayoutAsksAndSavesItAs) {
    ProgramRun run(QStringLiteral(NMLAYOUTV8_PROGRAM));
    ASSERT_TRUE(run.Ready());
    QDir().mkpath(run.File(QStringLiteral("layouts")));
    const std::vector<DefaultLayout> defaults = DefaultLayouts();
    ASSERT_FALSE(defaults.empty());
    const QString opened = run.File(QStringLiteral("layouts/est.rp6"));
    const QString saved = run.File(QStringLiteral("layouts/changed.rp8"));
    QString error;
    ASSERT_TRUE(WriteLayoutFile(opened, defaults.front().file, &error)) << error.toStdString();
    // Qt's file dialogs, in Japanese when its translations are installed.
    const QString openDialog = QStringLiteral("^(Open|開く)$");
    const QString saveDialog = QStringLiteral("^(Save As|名前を付けて保存)$");

    ASSERT_TRUE(run.Start(x));
    const QString designer = x.WaitForWindow(QString::fromUtf8(kDesignerWindow), 120000);
    ASSERT_FALSE(designer.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, designer));
    ASSERT_TRUE(x.Xdo(KeyScript(60).Keys(QStringLiteral("ctrl+o")).Arguments()));
    const QString open = x.WaitForWindow(openDialog, 30000);
    ASSERT_FALSE(open.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, open));
    ASSERT_TRUE(x.Xdo(KeyScript(60).Text(opened).Keys(QStringLiteral("Return")).Arguments()));
    const QString window = x.WaitForWindow(QStringLiteral("^レポートエディタ：est\\.rp6$"), 30000);
    ASSERT_FALSE(window.isEmpty()) << run.Log().toStdString();

    // The tool button "ページ 設定"; from the tabs on to the left margin,
    // typed, and Return for OK.
    ASSERT_TRUE(run.Activate(x, window));
    ASSERT_TRUE(x.Xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("125"),
                       QStringLiteral("33"), QStringLiteral("click"), QStringLiteral("1")}));
    const QString page = x.WaitForWindow(QStringLiteral("^ﾍﾟｰｼﾞ設計$"), 30000);
    ASSERT_FALSE(page.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, page));
    ASSERT_TRUE(x.Xdo(KeyScript(150).Keys(QStringLiteral("Tab Tab ctrl+a")).Text(QStringLiteral("22.5"))
                          .Keys(QStringLiteral("Return"))
                          .Arguments()));
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("^ﾍﾟｰｼﾞ設計$"), 30000));
    WaitUntil([&] { return ReadKeptPage(run).left == 225; }, 30000);
    ASSERT_EQ(ReadKeptPage(run).left, 225);

    // "ファイル(&F)" > "終了(&X)": the question, Return for its first button "はい".
    ASSERT_TRUE(run.Activate(x, window));
    ASSERT_TRUE(run.ChooseFromMenu(x, QStringLiteral("alt+f"), QStringLiteral("x")));
    const QString question = x.WaitForWindow(QStringLiteral("^レポートエディタ 8$"), 30000);
    ASSERT_FALSE(question.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, question));
    ASSERT_TRUE(x.Xdo(KeyScript(100).Keys(QStringLiteral("Return")).Arguments()));
    const QString saveAs = x.WaitForWindow(saveDialog, 30000);
    ASSERT_FALSE(saveAs.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, saveAs));
    ASSERT_TRUE(x.Xdo(KeyScript(60).Keys(QStringLiteral("ctrl+a")).Text(saved)
                          .Keys(QStringLiteral("Return"))
                          .Arguments()));
    EXPECT_EQ(run.WaitForExit(30000), 0) << run.Log().toStdString();

    TLayoutForm form;
    ASSERT_TRUE(FileLoadPro(form, saved, {}, &error)) << error.toStdString();
    EXPECT_EQ(form.Page.Qr0_Page_LeftMargin, 225);
    EXPECT_GT(form.findChildren<QWidget*>().size(), 10);
    TLayoutForm original;
    ASSERT_TRUE(FileLoadPro(original, opened, {}, &error)) << error.toStdString();
    EXPECT_EQ(original.Page.Qr0_Page_LeftMargin, 150);
}

// The default estimate layout with layouts 2 and 3 in use, each with a
// page head label of its own ("Layout2", "Layout3").
LayoutFile ThreeLayouts() {
    using namespace layout;
    LayoutFile file = DefaultLayouts().front().file;
    const auto firstOf = [&](int kind) {
        return std::find_if(file.records.begin(), file.records.end(),
                            [kind](const LayoutRecord& r) { return r.Kind() == kind; });
    };
    auto table = firstOf(kLayoutTable);
    if (table == file.records.end()) {
        file.records.emplace_back(kRecordSize, uint8_t(kLayoutTable));
        table = file.records.end() - 1;
    }
    table->SetText(layouts::Name, QStringLiteral("Bessi"), 0);
    table->SetInt(layouts::HeadHeight, 300, 0);
    table->SetInt(layouts::ColHeadHeight, 100, 0);
    table->SetInt(layouts::DetailHeight, 100, 0);
    table->SetInt(layouts::FootHeight, 100, 0);
    table->SetInt(layouts::Rows, 3, 0);
    table->SetInt(layouts::UseHead, 1, 0);
    const LayoutRecord pattern = *firstOf(kLabel);
    for (int l = 2; l <= 3; ++l) {
        LayoutRecord r = pattern;
        r.SetInt(label::Band, 1);
        r.SetInt(label::Layout, l);
        r.SetInt(label::Left, 1000);
        r.SetInt(label::Top, 50);
        r.SetInt(label::Width, 400);
        r.SetInt(label::Height, 80);
        r.SetText(label::Caption, QStringLiteral("Layout%1").arg(l));
        file.records.push_back(r);
    }
    return file;
}

int PdfPageCount(const QString& file) {
    const auto m = QRegularExpression(QStringLiteral(R"(Pages:\s+(\d+))")).match(RunPdfTool(QStringLiteral("pdfinfo"), {file}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

TEST_F(DesignerRun, PreviewShowsAPagePerLayoutAndItsPrintButtonPrintsThem) {
    if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    ProgramRun run(QStringLiteral(NMLAYOUTV8_PROGRAM));
    ASSERT_TRUE(run.Ready());
    QDir().mkpath(run.File(QStringLiteral("layouts")));
    const QString layoutPath = run.File(QStringLiteral("layouts/three.rp8"));
    const QString pdf = run.File(QStringLiteral("layouts/three.pdf"));
    QString error;
    ASSERT_TRUE(WriteLayoutFile(layoutPath, ThreeLayouts(), &error)) << error.toStdString();
    QFile original(layoutPath);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();

    ASSERT_TRUE(run.Start(x));
    const QString designer = x.WaitForWindow(QString::fromUtf8(kDesignerWindow), 120000);
    ASSERT_FALSE(designer.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, designer));
    ASSERT_TRUE(x.Xdo(KeyScript(60).Keys(QStringLiteral("ctrl+o")).Arguments()));
    ASSERT_TRUE(run.TypeFileName(x, kOpenDialog, layoutPath)) << run.Log().toStdString();
    const QString opened = x.WaitForWindow(QStringLiteral("^レポートエディタ：three\\.rp8$"), 30000);
    ASSERT_FALSE(opened.isEmpty()) << run.Log().toStdString();

    // The tool button "プレビュー", the fourth of the tool bar.
    ASSERT_TRUE(run.Activate(x, opened));
    ASSERT_TRUE(x.Xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), opened, QStringLiteral("98"),
                       QStringLiteral("33"), QStringLiteral("click"), QStringLiteral("1")}));
    const QString preview = x.WaitForWindow(QStringLiteral("^印刷ﾌﾟﾚﾋﾟｭｰ$"), 120000);
    ASSERT_FALSE(preview.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, preview));
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-display"), x.Display(), QStringLiteral("-window"),
                                                 QStringLiteral("root"), QDir::temp().filePath(QStringLiteral("designer_preview.png"))});
    // While the preview shows, the scratch layout is in the designer's own
    // folder, never in the layout folder.
    EXPECT_TRUE(WaitUntil([&] { return QFile::exists(DesignerFolder(run) + QStringLiteral("/prv001.rp8")); }, 30000));
    EXPECT_FALSE(QFile::exists(run.File(QStringLiteral("layouts/prv001.rp8"))));

    // The preview's print button, then the PDF's name typed.
    ASSERT_TRUE(run.Activate(x, preview));
    ASSERT_TRUE(x.Xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), preview, QStringLiteral("276"),
                       QStringLiteral("20"), QStringLiteral("click"), QStringLiteral("1")}));
    const QString save = x.WaitForWindow(QStringLiteral("^(Save As|名前を付けて保存)$"), 30000);
    ASSERT_FALSE(save.isEmpty()) << run.Log().toStdString();
    EXPECT_TRUE(x.WaitUntilGone(QStringLiteral("^印刷ﾌﾟﾚﾋﾟｭｰ$"), 10000));
    ASSERT_TRUE(run.Activate(x, save));
    ASSERT_TRUE(x.Xdo(KeyScript(60).Keys(QStringLiteral("ctrl+a")).Text(pdf).Keys(QStringLiteral("Return"))
                          .Arguments()));
    WaitUntil([&] { return PdfPageCount(pdf) == 3; }, 120000);
    EXPECT_EQ(PdfPageCount(pdf), 3);
    EXPECT_EQ(x.VisibleWindows(QStringLiteral("^印刷ﾌﾟﾚﾋﾟｭｰ$")), 0);
    WaitUntil([&] { return !QFile::exists(DesignerFolder(run) + QStringLiteral("/prv001.rp8")); }, 30000);
    EXPECT_FALSE(QFile::exists(DesignerFolder(run) + QStringLiteral("/prv001.rp8")));

    // The same layout, not marked modified: the file menu's Exit ends
    // without the question, and the layout file is as it was.
    EXPECT_EQ(x.VisibleWindows(QStringLiteral("^レポートエディタ：three\\.rp8$")), 1);
    ASSERT_TRUE(run.Activate(x, opened));
    ASSERT_TRUE(run.ChooseFromMenu(x, QStringLiteral("alt+f"), QStringLiteral("x")));
    EXPECT_EQ(run.WaitForExit(30000), 0) << run.Log().toStdString();
    QFile after(layoutPath);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
    EXPECT_EQ(QDir(DesignerFolder(run)).entryList(QDir::Files), QStringList{QStringLiteral("nmrarep8.0")});
}

// The print command to the PDF printer: the print dialog's output file,
// typed with real keys, is the file printed, and no dialog asks again.
TEST_F(DesignerRun, PrintToPdfAsksForTheFileInThePrintDialogOnly) {
    if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    ProgramRun run(QStringLiteral(NMLAYOUTV8_PROGRAM));
    ASSERT_TRUE(run.Ready());
    QDir().mkpath(run.File(QStringLiteral("layouts")));
    const QString layoutPath = run.File(QStringLiteral("layouts/three.rp8"));
    const QString pdf = run.File(QStringLiteral("layouts/printed.pdf"));
    QString error;
    ASSERT_TRUE(WriteLayoutFile(layoutPath, ThreeLayouts(), &error)) << error.toStdString();

    ASSERT_TRUE(run.Start(x));
    const QString designer = x.WaitForWindow(QString::fromUtf8(kDesignerWindow), 120000);
    ASSERT_FALSE(designer.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, designer));
    ASSERT_TRUE(x.Xdo(KeyScript(60).Keys(QStringLiteral("ctrl+o")).Arguments()));
    ASSERT_TRUE(run.TypeFileName(x, kOpenDialog, layoutPath)) << run.Log().toStdString();
    const QString opened = x.WaitForWindow(QStringLiteral("^レポートエディタ：three\\.rp8$"), 30000);
    ASSERT_FALSE(opened.isEmpty()) << run.Log().toStdString();

    // File, Print: the print dialog on the PDF printer; its output file
    // field (alt+f) typed over.
    ASSERT_TRUE(run.Activate(x, opened));
    ASSERT_TRUE(run.ChooseFromMenu(x, QStringLiteral("alt+f"), QStringLiteral("p")));
    const QString print = x.WaitForWindow(QStringLiteral("^(Print|印刷)$"), 30000);
    ASSERT_FALSE(print.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, print));
    ASSERT_TRUE(x.Xdo(KeyScript(60)
                          .Keys(QStringLiteral("alt+f"))
                          .Keys(QStringLiteral("ctrl+a"))
                          .Text(pdf)
                          .Keys(QStringLiteral("Return"))
                          .Arguments()));
    WaitUntil([&] { return PdfPageCount(pdf) == 3; }, 120000);
    EXPECT_EQ(PdfPageCount(pdf), 3) << run.Log().toStdString();
    EXPECT_TRUE(x.WaitUntilGone(QStringLiteral("^(Print|印刷)$"), 10000));
    EXPECT_EQ(x.VisibleWindows(QStringLiteral("^(Save As|名前を付けて保存)$")), 0);

    ASSERT_TRUE(run.Activate(x, opened));
    ASSERT_TRUE(run.ChooseFromMenu(x, QStringLiteral("alt+f"), QStringLiteral("x")));
    EXPECT_EQ(run.WaitForExit(30000), 0) << run.Log().toStdString();
}

}  // namespace
}  // namespace nm::test

#endif  // NMLAYOUTV8_PROGRAM
