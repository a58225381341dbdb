// The real NM101 under a virtual X server, driven by real keys: the
// customer master written as a workbook through "提出先テキスト出力(&E)..."
// of the masters menu, and the material summary of an estimate with typed
// lines through "材料集計表テキスト出力(&Z)..." of the estimate window's
// file menu; both workbooks read back with the independent reader.
#include "app/data_module.h"
#include "program/program_run.h"
#include "program/x_session.h"
#include "support/estimate_files.h"
#include "support/scratch.h"
#include "support/workbook_reader.h"

#include <QFileInfo>
#include <QJsonArray>
#include <gtest/gtest.h>

namespace nm::test {
namespace {

// The name cell of the first line of an opened estimate without lines.
const char* const kWorkbooksGridX = "600";
const char* const kWorkbooksGridY = "250";

// Two item kinds, two item classes of those kinds, three items, two
// customers of a group (one of them with a telephone number and a postal
// code of digits alone, which look like numbers) and an estimate without
// lines with a header of its own.
void fillWorkbookRunData(TFrmDbm& dbm, const QString& estimate, const QString& folder) {
    db::Table kinds(dbm.DbTbl, QStringLiteral("M7HINCD.DB"));
    kinds.Open();
    for (const auto& [code, name] : {std::pair{100, QStringLiteral("配管材")}, std::pair{200, QStringLiteral("労務")}}) {
        if (kinds.Locate(QStringLiteral("fCD"), {code}))
            kinds.Edit();
        else
            kinds.Append();
        kinds.FieldByName(QStringLiteral("fCD")).SetAsInteger(code);
        kinds.FieldByName(QStringLiteral("fMei")).SetAsString(name);
        kinds.Post();
    }
    kinds.Close();
    AppendRow(dbm.DbHin, QStringLiteral("M9HIMST.DB"), {{"fCD", 1}, {"fHinsyu", 100}, {"fMei", QStringLiteral("資材")}});
    AppendRow(dbm.DbHin, QStringLiteral("M9HIMST.DB"), {{"fCD", 2}, {"fHinsyu", 200}, {"fMei", QStringLiteral("労務")}});
    for (int code : {1001, 1002, 2001})
        AppendRow(dbm.DbHin, QStringLiteral("M9HINMEI.DB"),
                  {{"fCD", code}, {"fMei", QStringLiteral("品%1").arg(code)}, {"fTani", QStringLiteral("m")},
                   {"fTanka", 500}, {"fGenka", 400}});
    AppendRow(dbm.DbTbl, QStringLiteral("M8GRP.DB"), {{"fCD", 3}, {"fMei", QStringLiteral("首都圏ゼネコン")}});
    AppendRow(dbm.DbTbl, QStringLiteral("M8TIS.DB"),
              {{"fTeiCD", 1}, {"fTei1", QStringLiteral("甲建設株式会社")}, {"fTei2", QStringLiteral("東京支店")},
               {"fAdd1", QStringLiteral("東京都千代田区丸の内1-1-1")}, {"fAdd2", QStringLiteral("丸の内ビル3F")},
               {"fTel1", QStringLiteral("03-1234-5678")}, {"fTel2", QStringLiteral("03-1234-5679")},
               {"fYubin", QStringLiteral("100-0005")}, {"fTRitsu", 95}, {"fHasu", 2}, {"fCD2", 3}});
    AppendRow(dbm.DbTbl, QStringLiteral("M8TIS.DB"),
              {{"fTeiCD", 12}, {"fTei1", QStringLiteral("乙工務店")}, {"fAdd1", QStringLiteral("札幌市北区")},
               {"fTel1", QStringLiteral("0111234567")}, {"fYubin", QStringLiteral("0600001")}, {"fTRitsu", 100},
               {"fHasu", 1}, {"fCD2", 3}});
    WriteEstimateFile(dbm, estimate, {}, {},
                      {{"fMisNo2", QStringLiteral("R8-0012")}, {"fKBasyo", QStringLiteral("東京都千代田区")},
                       {"fTei1", QStringLiteral("甲建設株式会社")}, {"fTeiCD", QStringLiteral("1")},
                       {"fNengo2", QStringLiteral("令和")}, {"fYY2", 2026}, {"fWa2", 2018}, {"fMM2", 12},
                       {"fDD2", 15}},
                      folder);
}

class ExchangeWorkbooks : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Running()) << "Xvfb and xdotool are needed (scripts/install-deps.sh)";
        ASSERT_TRUE(run.Ready());
        run.WithData([this](TFrmDbm& dbm) { fillWorkbookRunData(dbm, estimate(), run.File(QString())); });
        ASSERT_TRUE(run.Start(x));
        mainWindow = x.WaitForWindow(QString::fromUtf8(kEstimateProgramWindow), 120000);
        ASSERT_FALSE(mainWindow.isEmpty()) << run.Log().toStdString();
        ASSERT_TRUE(run.Activate(x, mainWindow));
    }

    QString estimate() const { return run.File(QStringLiteral("summary.nm8")); }

    // In the open dialog `title`: the Excel kind, `downs` arrow presses
    // below the first kind, and the default button; `typed` in the save
    // dialog. True when `out` came.
    bool writeWorkbook(const QString& title, int downs, const QString& typed, const QString& out) {
        if (run.FocusedWindow(x, title, 30000).isEmpty()) return false;
        KeyScript keys(80);
        for (int i = 0; i < downs; ++i) keys.Keys(QStringLiteral("Down"));
        if (!x.Xdo(keys.Pause(0.3).Keys(QStringLiteral("Return")).Arguments())) return false;
        if (run.FocusedWindow(x, QStringLiteral("保存|Save"), 30000).isEmpty()) return false;
        if (!x.Xdo(KeyScript(20).Keys(QStringLiteral("ctrl+a")).Text(typed).Keys(QStringLiteral("Return"))
                       .Arguments()))
            return false;
        return WaitForWrittenFile(out);
    }

    MessageRecorder messages;
    XSession x;
    QString mainWindow;
    ProgramRun run;
};

// A sheet's cells by address.
QJsonObject cellsOf(const QJsonObject& sheet) { return sheet["cells"].toObject(); }

// The row of `cells` whose column `column` holds `text`; 0 when none.
int rowWith(const QJsonObject& cells, const QString& column, const QString& text) {
    for (auto it = cells.begin(); it != cells.end(); ++it)
        if (it.key().startsWith(column) && it.key().mid(column.size()).toInt() > 0 &&
            it.value().toObject()["value"].toString() == text)
            return it.key().mid(column.size()).toInt();
    return 0;
}

TEST_F(ExchangeWorkbooks, CustomerListAndMaterialSummaryWrittenThroughTheMenusReadBack) {
    // The customers: the masters menu opens by its key while no estimate
    // window holds the keyboard; both code edits empty, every customer.
    const QString customers = run.File(QStringLiteral("customers.xlsx"));
    ASSERT_TRUE(run.ChooseFromMenu(x, QStringLiteral("alt+n"), QStringLiteral("e")));
    ASSERT_TRUE(writeWorkbook(QStringLiteral("^提出先テキスト出力$"), 2, run.File(QStringLiteral("customers")),
                              customers))
        << run.Log().toStdString();

    // The estimate opened, three lines typed, two of them of one item and
    // price.
    ASSERT_TRUE(run.Activate(x, mainWindow));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+o")).Arguments()));
    ASSERT_FALSE(run.FocusedWindow(x, kOpenDialog).isEmpty());
    ASSERT_TRUE(x.Xdo(KeyScript(20).Keys(QStringLiteral("ctrl+a")).Text(estimate())
                          .Keys(QStringLiteral("Return")).Arguments()));
    // The guides open with the estimate window.
    ASSERT_FALSE(x.WaitForWindow(QStringLiteral("材料 ガイド"), 60000).isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, mainWindow));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("F11")).Arguments()));
    ASSERT_TRUE(run.WaitForShown(QStringLiteral("DBGrd1"))) << run.Log().toStdString();
    ASSERT_TRUE(x.Xdo({QStringLiteral("mousemove"), QLatin1String(kWorkbooksGridX), QLatin1String(kWorkbooksGridY),
                       QStringLiteral("click"), QStringLiteral("1")}));
    struct Line {
        const char* code;
        QString name;
        int quantity, price;
    };
    const Line lines[] = {{"1001", QStringLiteral("配管VP25"), 3, 1200},
                          {"1002", QStringLiteral("継手DV"), 10, 350},
                          {"1001", QStringLiteral("配管VP25"), 5, 1200}};
    KeyScript keys(60);
    keys.Pause(0.3).Keys(QStringLiteral("Return")).Pause(0.3);
    for (const Line& line : lines) {
        keys.Text(QLatin1String(line.code)).Keys(QStringLiteral("Return"));
        keys.Text(line.name).Keys(QStringLiteral("Return"));
        keys.Text(QString::number(line.quantity)).Keys(QStringLiteral("Return Return Return"));
        keys.Text(QString::number(line.price)).Keys(QStringLiteral("Return Down")).Pause(0.2);
    }
    keys.Keys(QStringLiteral("Escape")).Pause(0.3);
    ASSERT_TRUE(x.Xdo(keys.Arguments(), 120000));

    // The material summary page: its conditions taken as they stand.
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("F12")).Arguments()));
    const QString conditions = x.WaitForWindow(QStringLiteral("^材料集計条件設定$"), 30000);
    ASSERT_FALSE(conditions.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, conditions));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("Return")).Arguments()));
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("^材料集計条件設定$"), 60000)) << run.Log().toStdString();

    // The summary's export from the file menu, opened by a click: the grid
    // keeps Alt for itself.
    const QString summary = run.File(QStringLiteral("summary.xlsx"));
    ASSERT_TRUE(run.Activate(x, mainWindow));
    ASSERT_TRUE(x.Xdo({QStringLiteral("mousemove"), QStringLiteral("30"), QStringLiteral("8"), QStringLiteral("click"),
                       QStringLiteral("1")}));
    ASSERT_TRUE(run.WaitForMenu());
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("z")).Arguments()));
    ASSERT_TRUE(writeWorkbook(QStringLiteral("^材料集計表テキスト出力$"), 3, run.File(QStringLiteral("summary")),
                              summary))
        << run.Log().toStdString();
    // The dialog stays open after a workbook: Escape closes it; the estimate
    // is not saved.
    const QString dialog = x.WaitForWindow(QStringLiteral("^材料集計表テキスト出力$"), 5000);
    ASSERT_FALSE(dialog.isEmpty());
    ASSERT_TRUE(run.Activate(x, dialog));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("Escape")).Arguments()));
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("^材料集計表テキスト出力$"), 30000));
    ASSERT_TRUE(run.Activate(x, mainWindow));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+q")).Arguments()));
    ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("^ネモリア8$"), 30000).isEmpty());
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("n")).Arguments()));
    EXPECT_EQ(run.WaitForExit(120000), 0) << run.Log().toStdString();
    KeepWorkbook(customers);
    KeepWorkbook(summary);

    // The customers: the title row, then a row per customer in code order;
    // codes, rate and rounding code numbers, telephone numbers and postal
    // codes texts, those of digits alone included.
    {
        const QJsonObject read = ReadWorkbook(customers);
        ASSERT_FALSE(read.contains("error")) << read["error"].toString().toStdString();
        const QJsonArray sheets = read["sheets"].toArray();
        ASSERT_EQ(sheets.size(), 1);
        const QJsonObject cells = cellsOf(sheets[0].toObject());
        QStringList titles;
        for (char c = 'A'; c <= 'M'; ++c) titles << cells[QString(QLatin1Char(c)) + "1"].toObject()["value"].toString();
        EXPECT_EQ(titles, (QStringList{"ｺｰﾄﾞ", "提出先上段", "提出先下段", "住所１", "住所２", "電話１", "電話２",
                                       "郵便番号", "単価率", "ｺｰﾄﾞ", "端数処理", "ｺｰﾄﾞ", "グループ"}));
        struct Expected {
            const char* cell;
            QVariant value;
            const char* type;
        };
        const Expected expected[] = {
            {"A2", 1, "n"},
            {"B2", QStringLiteral("甲建設株式会社"), "s"},
            {"D2", QStringLiteral("東京都千代田区丸の内1-1-1"), "s"},
            {"F2", QStringLiteral("03-1234-5678"), "s"},
            {"H2", QStringLiteral("100-0005"), "s"},
            {"I2", 95, "n"},
            {"J2", 2, "n"},
            {"K2", QStringLiteral("切り捨て"), "s"},
            {"L2", 3, "n"},
            {"M2", QStringLiteral("首都圏ゼネコン"), "s"},
            {"A3", 12, "n"},
            {"B3", QStringLiteral("乙工務店"), "s"},
            {"F3", QStringLiteral("0111234567"), "s"},
            {"H3", QStringLiteral("0600001"), "s"},
            {"K3", QStringLiteral("四捨五入"), "s"},
        };
        for (const Expected& e : expected) {
            const QJsonObject cell = cells[QLatin1String(e.cell)].toObject();
            EXPECT_EQ(cell["value"].toVariant().toString(), e.value.toString()) << e.cell;
            EXPECT_EQ(cell["type"].toString(), QLatin1String(e.type)) << e.cell;
        }
        EXPECT_FALSE(cells.contains("C3") && cells["C3"].toObject().contains("value"));
        EXPECT_FALSE(cells.contains("A4") && cells["A4"].toObject().contains("value"));
    }

    // The summary: the cover items on "件名", the summary grid on
    // "材料集計" under its headings, the two lines of one item and price
    // in one row, numbers as numbers.
    const QJsonObject read = ReadWorkbook(summary);
    ASSERT_FALSE(read.contains("error")) << read["error"].toString().toStdString();
    const QJsonArray sheets = read["sheets"].toArray();
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[0].toObject()["name"].toString(), QStringLiteral("件名"));
    EXPECT_EQ(sheets[1].toObject()["name"].toString(), QStringLiteral("材料集計"));
    const QJsonObject cover = cellsOf(sheets[0].toObject());
    auto coverValue = [&](const char* label) -> QJsonObject {
        const int row = rowWith(cover, QStringLiteral("A"), QString::fromUtf8(label));
        EXPECT_GT(row, 0) << label;
        return cover["B" + QString::number(row)].toObject();
    };
    EXPECT_EQ(coverValue("見積No.")["value"].toString(), QStringLiteral("R8-0012"));
    EXPECT_EQ(coverValue("工事名")["value"].toString(), QStringLiteral("本社ビル改修"));
    EXPECT_EQ(coverValue("提出先上")["value"].toString(), QStringLiteral("甲建設株式会社"));
    EXPECT_EQ(coverValue("税抜金額")["value"].toDouble(), 8 * 1200 + 10 * 350);
    EXPECT_EQ(coverValue("税抜金額")["type"].toString(), "n");

    const QJsonObject cells = cellsOf(sheets[1].toObject());
    QMap<QString, QString> columnOf;
    for (auto it = cells.begin(); it != cells.end(); ++it)
        if (it.key().mid(1) == QLatin1String("1"))
            columnOf[it.value().toObject()["value"].toString()] = it.key().left(1);
    for (const char* heading : {"品ｺｰﾄﾞ", "品名", "見積数量", "単位", "単価", "金額"})
        ASSERT_TRUE(columnOf.contains(QString::fromUtf8(heading)))
            << heading << " among " << columnOf.keys().join(' ').toStdString();
    struct Row {
        QString name;
        int code, quantity, price;
    };
    for (const Row& r : {Row{QStringLiteral("配管VP25"), 1001, 8, 1200}, Row{QStringLiteral("継手DV"), 1002, 10, 350}}) {
        SCOPED_TRACE(r.name.toStdString());
        const int row = rowWith(cells, columnOf["品名"], r.name);
        ASSERT_GT(row, 1);
        auto cell = [&](const char* heading) {
            return cells[columnOf[QString::fromUtf8(heading)] + QString::number(row)].toObject();
        };
        EXPECT_EQ(cell("単位")["value"].toString(), QStringLiteral("m"));
        EXPECT_EQ(cell("品名")["type"].toString(), "s");
        // The grid's texts as a spreadsheet takes them typed in: the item
        // code of digits is a number too.
        for (const auto& [heading, value] : {std::pair{"品ｺｰﾄﾞ", r.code}, std::pair{"見積数量", r.quantity},
                                             std::pair{"単価", r.price}, std::pair{"金額", r.quantity * r.price}}) {
            EXPECT_EQ(cell(heading)["value"].toDouble(), value) << heading;
            EXPECT_EQ(cell(heading)["type"].toString(), "n") << heading;
        }
    }

    if (!HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is missing: the workbooks were not converted";
    EXPECT_FALSE(ConvertToPdf(customers, run.File(QString())).isEmpty());
    EXPECT_FALSE(ConvertToPdf(summary, run.File(QString())).isEmpty());
}

}  // namespace
}  // namespace nm::test
