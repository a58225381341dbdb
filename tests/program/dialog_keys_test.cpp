// Esc and Enter typed through the X server into the grids of the master
// dialogs of the real NM101: a value typed over a cell and then Esc, Esc
// leaves the dialog closed and the master as it was (the first Esc takes
// the typing back, only the second closes); Enter posts the row and the
// dialog stays until Esc.
#include "app/data_module.h"
#include "platform/db/table.h"
#include "program/program_run.h"
#include "program/x_session.h"
#include "support/estimate_files.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

namespace nm::test {
namespace {


QString firstValue(db::Database& db, const char* table, const char* field) {
    db::Table t(db, QString::fromLatin1(table));
    t.Open();
    t.First();
    return t.Eof() ? QString() : t.FieldByName(QString::fromLatin1(field)).AsString();
}

class DialogKeys : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Running()) << "Xvfb and xdotool are needed (scripts/install-deps.sh)";
        ASSERT_TRUE(run.Ready());
        run.WithData([](TFrmDbm& dbm) {
            AppendRow(dbm.DbTbl, QStringLiteral("M8TIS.DB"), {{"fTeiCD", 1}, {"fTei1", QStringLiteral("南建設")}});
            db::Table units(dbm.DbTbl, QStringLiteral("M6TANI.DB"));
            units.Open();
            if (units.IsEmpty())
                AppendRow(dbm.DbTbl, QStringLiteral("M6TANI.DB"), {{"fCode", 1}, {"fMei", QStringLiteral("m")}});
            AppendRow(dbm.DbHin, QStringLiteral("M9HIMST.DB"),
                      {{"fCD", 1}, {"fHinsyu", 0}, {"fMei", QStringLiteral("資材")}});
            for (int code : {1001, 1002})
                AppendRow(dbm.DbHin, QStringLiteral("M9HINMEI.DB"),
                          {{"fCD", code}, {"fMei", QStringLiteral("品%1").arg(code)}, {"fTanka", 180}});
        });
        run.WithData([this](TFrmDbm& dbm) { unitBefore = firstValue(dbm.DbTbl, "M6TANI.DB", "fMei"); });
        ASSERT_TRUE(run.Start(x));
        mainWindow = x.WaitForWindow(QString::fromUtf8(kEstimateProgramWindow), 120000);
        ASSERT_FALSE(mainWindow.isEmpty()) << run.Log().toStdString();
    }

    // Opens a dialog through the main window's keys and gives it the focus
    // (no window manager does).
    QString open(const QString& keys, const QString& caption) {
        EXPECT_TRUE(run.Activate(x, mainWindow));
        EXPECT_TRUE(x.Xdo(KeyScript(80).Keys(keys).Arguments()));
        const QString window = x.WaitForWindow(QLatin1Char('^') + caption + QLatin1Char('$'), 30000);
        EXPECT_FALSE(window.isEmpty()) << caption.toStdString();
        if (!window.isEmpty()) {
            EXPECT_TRUE(run.Activate(x, window));
        }
        return window;
    }
    bool shown(const QString& caption) const {
        return x.Xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                      QLatin1Char('^') + caption + QLatin1Char('$')});
    }
    // Presses the keys one by one; whether the dialog is open after each:
    // still open when it has not closed within 5 seconds of the key.
    std::vector<bool> press(const QString& caption, const QStringList& keys) {
        std::vector<bool> open;
        for (const QString& key : keys) {
            EXPECT_TRUE(x.Xdo(KeyScript(50).Keys(key).Arguments()));
            open.push_back(!WaitUntil([&] { return !shown(caption); }, 5000));
        }
        return open;
    }

    XSession x;
    ProgramRun run;
    QString mainWindow;
    QString unitBefore;
};

TEST_F(DialogKeys, EscTakesBackTheTypingThenClosesAndEnterPosts) {
    struct Case {
        const char* caption;
        const char* openKeys;
        // Where the typing goes: keys, or a click at a point of the window.
        const char* toCell;
        int clickX, clickY;
        const char* typed;
        QStringList keys;
        std::vector<bool> openAfter;
    };
    const Case cases[] = {
        {"提出先設定", "alt+n c", "Tab", 0, 0, "ZZ", {"Escape", "Escape"}, {true, false}},
        {"単位設定", "alt+n t", "Tab", 0, 0, "ZZ", {"Escape", "Escape"}, {true, false}},
        // The unit price of the first item, 999 over 180.
        {"品名管理", "ctrl+h", nullptr, 595, 146, "999", {"Escape", "Escape"}, {true, false}},
        {"単位設定", "alt+n t", "Tab", 0, 0, "kg", {"Return", "Escape"}, {true, false}},
    };
    for (const Case& c : cases) {
        const QString caption = QString::fromUtf8(c.caption);
        SCOPED_TRACE(std::string(c.caption) + " " + c.typed + " " + c.keys.join(' ').toStdString());
        const QString window = open(QString::fromLatin1(c.openKeys), caption);
        ASSERT_FALSE(window.isEmpty());
        if (c.toCell) {
            ASSERT_TRUE(x.Xdo(KeyScript(80).Keys(QString::fromLatin1(c.toCell)).Arguments()));
        } else {
            ASSERT_TRUE(x.Xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                               QString::number(c.clickX), QString::number(c.clickY), QStringLiteral("click"),
                               QStringLiteral("1")}));
        }
        ASSERT_TRUE(x.Xdo(KeyScript(80).Pause(0.3).Text(QString::fromLatin1(c.typed)).Pause(0.3).Arguments()));
        EXPECT_TRUE(shown(caption));
        EXPECT_EQ(press(caption, c.keys), c.openAfter);
        if (shown(caption)) {
            // Closed whatever came of the keys, so that the next case starts.
            run.Activate(x, window);
            x.Xdo(KeyScript(50).Keys(QStringLiteral("Escape Escape Escape")).Arguments());
        }
    }
    ASSERT_TRUE(run.Activate(x, mainWindow));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+q")).Arguments()));
    EXPECT_EQ(run.WaitForExit(120000), 0) << run.Log().toStdString();

    run.WithData([this](TFrmDbm& dbm) {
        EXPECT_EQ(firstValue(dbm.DbTbl, "M8TIS.DB", "fTei1"), QStringLiteral("南建設"));
        EXPECT_EQ(firstValue(dbm.DbHin, "M9HINMEI.DB", "fTanka").toDouble(), 180);
        // Esc left the unit as it was; Enter posted "kg".
        EXPECT_NE(unitBefore, QStringLiteral("kg"));
        EXPECT_EQ(firstValue(dbm.DbTbl, "M6TANI.DB", "fMei"), QStringLiteral("kg"));
    });
}

}  // namespace
}  // namespace nm::test
