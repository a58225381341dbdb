// The real NM101 under Xvfb, typed at with real keys: "ガルダンのファイルを開く..."
// from the file menu, the .gd3 sample's path typed into the file dialog, the
// estimate opened in a window of its own while the form stays open with the
// names it had to cut, the expense map editor opened from the form's button,
// and the estimate saved under a new name holding the sample's lines and
// memo pages by the import's rules; no temporary file is left behind.
#include "app/data_module.h"
#include "app/galdan/galdan_conversion.h"
#include "platform/cp932.h"
#include "platform/db/table.h"
#include "program/program_run.h"
#include "program/x_session.h"
#include "estimatefile/work_tables_fixture.h"
#include "samples/foreign_sample.h"
#include "support/scratch.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

namespace nm::test {
namespace galdan_import_run {


class GaldanImportRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Running()) << "Xvfb and xdotool are needed (scripts/install-deps.sh)";
        ASSERT_TRUE(run.Ready());
        run.WithData([this](TFrmDbm&) {
            QFile f(sample());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(samples::gd3Bytes(model, true));
        });
        ASSERT_TRUE(run.Start(x));
        mainWindow = x.WaitForWindow(QString::fromUtf8(kEstimateProgramWindow), 120000);
        ASSERT_FALSE(mainWindow.isEmpty()) << run.Log().toStdString();
        ASSERT_TRUE(run.Activate(x, mainWindow));
    }

    QString sample() const { return run.File(QStringLiteral("取引先.gd3")); }

    // Questions of the opening (the tax rate, an era) answered No; a box
    // with OK alone is closed with Return. The opening is through once
    // "ファイルを開く" has been disabled and the program waits for input with
    // no dialog up.
    void answerQuestions() {
        const QString question = QStringLiteral("^ネモリア8$");
        WindowReport& window = run.Window();
        const auto opened = [&] {
            const QStringList& states = window.Texts(QStringLiteral("BtOpen"), WindowReport::Kind::ButtonState);
            return !states.isEmpty() && states.back() == QStringLiteral("disabled") && !window.ModalOpen() &&
                   !window.Busy();
        };
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(WaitUntil([&] { return x.VisibleWindows(question) > 0 || opened(); }, 120000))
                << run.Log().toStdString();
            if (x.VisibleWindows(question) == 0) return;
            const QString box = run.FocusedWindow(x, question, 30000);
            ASSERT_FALSE(box.isEmpty());
            ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("n")).Arguments()));
            const auto gone = [&] {
                QString shown;
                x.Xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), question},
                      5000, &shown);
                return !shown.contains(box);
            };
            if (!WaitUntil(gone, 5000)) {
                ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("Return")).Arguments()));
                ASSERT_TRUE(WaitUntil(gone, 30000));
            }
        }
    }

    MessageRecorder messages;
    XSession x;
    QString mainWindow;
    ProgramRun run;
    samples::SampleModel model = modestAmounts(samples::foreignSmallModel(samples::Product::Galdan3));

    // The sample with its 15-digit figures made small, so that the
    // recalculation and the save's totals check pass.
    static samples::SampleModel modestAmounts(samples::SampleModel m) {
        const auto modest = [](samples::Row& row) {
            for (auto& [name, value] : row) {
                bool number = false;
                const double v = value.toString().toDouble(&number);
                if (!number || std::abs(v) < 1000 || name == "fKouNo" || name == "fGyoNo" || name == "fHinCD" ||
                    name == "fSHin" || name == "fHinsyu" || name == "fZHsyCD")
                    continue;
                value = value.typeId() == QMetaType::QString ? QVariant(QStringLiteral("2")) : QVariant(2);
            }
        };
        modest(m.header);
        for (samples::SampleLine& l : m.lines) modest(l.fields);
        return m;
    }
};

TEST_F(GaldanImportRun, TheSampleOpensAsAnEstimateAndTheFormListsWhatWasCut) {
    // ファイル(F), then the fourth item.
    ASSERT_TRUE(x.Xdo({QStringLiteral("mousemove"), QStringLiteral("30"), QStringLiteral("8"), QStringLiteral("click"),
                       QStringLiteral("1")}));
    ASSERT_TRUE(run.WaitForMenu());
    ASSERT_TRUE(x.Xdo(KeyScript(80).Keys(QStringLiteral("Down Down Down Down Return")).Arguments()));
    const QString form = x.WaitForWindow(QStringLiteral("^ガルダンのファイルを開く$"), 30000);
    ASSERT_FALSE(form.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, form));
    // "ファイルを開く" has the focus.
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("space")).Arguments()));
    ASSERT_FALSE(run.FocusedWindow(x, kOpenDialog).isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(x.Xdo(KeyScript(20).Keys(QStringLiteral("ctrl+a")).Text(sample())
                          .Keys(QStringLiteral("Return")).Arguments()));
    answerQuestions();

    // The names over 80 bytes keep the form open with its log; the focus has
    // passed from the disabled "ファイルを開く" to "経費コード変換設定".
    ASSERT_FALSE(x.WaitForWindow(QStringLiteral("^ガルダンのファイルを開く$"), 30000).isEmpty());
    ASSERT_TRUE(run.Activate(x, form));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("space")).Arguments()));
    const QString expenses = QStringLiteral("^ガルダン　経費読込設定$");
    ASSERT_FALSE(run.FocusedWindow(x, expenses, 30000).isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("Escape")).Arguments()));
    ASSERT_TRUE(x.WaitUntilGone(expenses, 30000));
    ASSERT_TRUE(run.Activate(x, form));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("Escape")).Arguments()));
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("^ガルダンのファイルを開く$"), 30000));

    // The estimate window has the imported estimate: saved under a new name
    // through ファイル → 名前を付けて保存(&A).
    ASSERT_TRUE(run.Activate(x, mainWindow));
    ASSERT_TRUE(x.Xdo({QStringLiteral("mousemove"), QStringLiteral("30"), QStringLiteral("8"), QStringLiteral("click"),
                       QStringLiteral("1")}));
    ASSERT_TRUE(run.WaitForMenu());
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("a")).Arguments()));
    ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("保存|Save"), 30000).isEmpty()) << run.Log().toStdString();
    const QString out = run.File(QStringLiteral("imported.nm8"));
    ASSERT_TRUE(x.Xdo(KeyScript(20).Keys(QStringLiteral("ctrl+a")).Text(out)
                          .Keys(QStringLiteral("Return")).Arguments()));
    ASSERT_TRUE(WaitForWrittenFile(out)) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, mainWindow));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+q")).Arguments()));
    if (!run.WindowBeforeExit(x, QStringLiteral("^ネモリア8$")).isEmpty()) {
        ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("n")).Arguments()));
    }
    EXPECT_EQ(run.WaitForExit(120000), 0) << run.Log().toStdString();

    // The saved estimate: every line of the sample by the import's rules,
    // both memo pages.
    test::WorkTables t;
    const QString key = QStringLiteral("FrmMis_1");
    ASSERT_EQ(nm8::LoadMisFile8(out, key, t.loadTargets()), 801);
    bool cut = false;
    for (const samples::SampleLine& l : model.lines) {
        const int k = l.fields.at("fKouNo").toInt(), g = l.fields.at("fGyoNo").toInt();
        ASSERT_TRUE(t.mei.Locate("fMisNo;fKouNo;fGyoNo", {key, k, g})) << k << "-" << g;
        const QString joined = JoinedGaldanName(l.fields.at("fMei").toString(), l.fields.at("fSiyo").toString());
        cut = cut || cp932::byteLength(joined) > 80;
        EXPECT_EQ(t.mei.FieldByName("fMei").AsString(), cp932::cutText(joined, 80)) << k << "-" << g;
    }
    EXPECT_TRUE(cut);  // the form stayed open for these
    for (int page : {0, 1}) {
        ASSERT_TRUE(t.mem.Locate("fMisNo;fPage", {key, page}));
        EXPECT_EQ(t.mem.FieldByName("fMemo").AsString(), model.memo[size_t(page)]);
    }
    // The temporary estimate file and its folder are gone.
    QStringList left;
    run.WithData([&](TFrmDbm& dbm) {
        left = QDir(dbm.GetAliasPath(QStringLiteral("NMRAINI8"))).entryList({QStringLiteral("~=gton*")},
                                                                            QDir::AllEntries | QDir::Hidden);
    });
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

}  // namespace galdan_import_run
}  // namespace nm::test
