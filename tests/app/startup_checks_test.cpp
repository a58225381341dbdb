// The start-up checks: their order, result codes, messages and beeps.
#include "app/startup_checks.h"

#include "support/scratch.h"

#include <gtest/gtest.h>

namespace nm {
namespace {

// Each case runs CheckAlias once and compares the result code, the exact list of message texts and
// the beep count; only the no-printer case expects a beep.
TEST(StartupChecks, ResultCodesAndMessages) {
    struct Case {
        const char* what;
        QStringList printers;
        QString aliasIni;
        QStringList aliases;
        int result;
        QString message;  // empty: no message
        int beeps;
    };
    const QStringList printer{"PDF"};
    const QString noPrinter = "プリンタが見つかりません。プリンタドライバをインストールしてください。";
    const QString noAlias = "ネモリアのエリアスが見つかりません。\r\n"
                            "アップデートを行う場合はネモリアを管理者としで実行してください。";
    const Case cases[] = {
        {"no printer comes first, even with a settings folder", {}, "/data/ini/", {}, kStartNoPrinter,
         noPrinter, 1},
        {"settings folder known: normal start, aliases not asked", printer, "/data/ini/", {},
         kStartGoOn, {}, 0},
        {"update mode without aliases", printer, "", {}, kStartNoIniAlias, noAlias, 0},
        {"update mode with the master alias only", printer, "", {"NMRATBL8"}, kStartNoIniAlias,
         noAlias, 0},
        {"update mode with the settings alias only", printer, "", {"NMRAINI8"}, kStartNoTblAlias,
         noAlias, 0},
        {"aliases compared exactly", printer, "", {"nmraini8", "nmratbl8"}, kStartNoIniAlias,
         noAlias, 0},
        {"update mode with both aliases", printer, "", {"NMRAINI8", "NMRATBL8"}, kStartUpdateMode,
         {}, 0},
    };
    for (const Case& c : cases) {
        // The recorder is created inside the loop, so the texts and beeps of one case never count
        // in the next.
        test::MessageRecorder recorder;
        StartupCheckInputs inputs{c.printers, c.aliasIni,
                                  [&](const QString& name) { return c.aliases.contains(name); }};
        EXPECT_EQ(CheckAlias(inputs), c.result) << c.what;
        EXPECT_EQ(recorder.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message})
            << c.what;
        EXPECT_EQ(recorder.beeps, c.beeps) << c.what;
        // The icon is checked only when a message was shown; cases expecting no message skip it.
        if (!recorder.shown.empty()) {
            EXPECT_EQ(recorder.shown[0].icon, MsgIcon::Error) << c.what;
        }
    }
}

TEST(StartupChecks, BuiltInPdfPrinterAlwaysCounts) {
    // Passes on a machine without a print server.
    const QStringList printers = availablePrinters();
    EXPECT_TRUE(printers.contains("PDF"));
    test::MessageRecorder recorder;
    // The alias lookup is left empty because, as the second case shows, the aliases are not asked
    // when a settings folder is given.
    EXPECT_EQ(CheckAlias({printers, "/data/ini/", {}}), kStartGoOn);
    EXPECT_TRUE(recorder.shown.empty());
}

}  // namespace
}  // namespace nm
