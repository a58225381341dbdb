// The estimate list on a report layout: one line per listed estimate read
// under "zzz" and removed again, pages of the layout's lines, the running
// totals in every foot, the tax modes, damaged rows and sub-folders, the
// filter in the page head, and the dialog.
#include "list_print_fixture.h"
#include "page_check.h"

#include "estimatefile/nm8/nm8_reader.h"
#include "layoutfile/default_layouts.h"
#include "layoutobjects/label_ex.h"
#include "platform/app_paths.h"
#include "platform/errors.h"
#include "platform/settings/ini_settings.h"
#include "print/lists/estimate_list_dialog.h"
#include "print/lists/estimate_list_form.h"
#include "print/lists/layout_list.h"
#include "support/estimate_files.h"
#include "support/scratch.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace nm;
using namespace nm::test;
using namespace nm::filelist;

namespace {

using RecordedEstimates = RecordedRun<TFrmQr7>;

class EstimateListPrint : public ListPrintFixture {
protected:
    void SetUp() override {
        ListPrintFixture::SetUp();
        QString error;
        ASSERT_TRUE(WriteDefaultListLayouts(dir.path(), &error)) << error.toStdString();
        root = dir.file("est");
        QDir().mkpath(root + "/2023");
    }

    // An estimate file in the listed folder (or `sub` below it) and its row.
    FileListRow addFile(const QString& name, const Values& header, const QString& sub = {}) {
        const QString folder = sub.isEmpty() ? root : root + "/" + sub;
        WriteEstimateFile(*dbm, folder + "/" + name, {}, {}, header, dir.path() + "/");
        FileListRow row;
        row.cells[kColFile] = name;
        row.cells[kColFolder] = folder;
        return row;
    }

    // Reads a listed file as the program's reader of .nm8 files does.
    EstimateFileLoader loader() {
        return [this](const QString& file, const QString& key) {
            ++loads;
            if (!file.endsWith(".nm8")) return 0;
            nm8::LoadTargets targets{dbm->TblKen, dbm->TblMei, dbm->TblKbn, dbm->TblMLog,
                                     dbm->TblGrd, dbm->TblMem, dbm->TblRep};
            for (db::Table* t : {&dbm->TblGrd, &dbm->TblMem})
                if (!t->Active()) t->Open();
            return nm8::LoadMisFile8(file, key, targets);
        };
    }

    std::unique_ptr<RecordedEstimates> form(std::vector<FileListRow> rows, const FileListFilter& filter = {},
                                            int lines = 20) {
        FileListPrintRequest request{std::move(rows), root, root, filter, {}};
        auto f = std::make_unique<RecordedEstimates>(*dbm, request, loader());
        QString error;
        EXPECT_TRUE(LoadListLayout(*f, dir.file(QStringLiteral("件名一覧表.rp8")), 96, {}, &error))
            << error.toStdString();
        f->Page.PgGyo[1] = f->Page.PgGyo[2] = lines;
        f->PrevFlg = true;
        f->PageFileName = dir.file("prv.dat");
        f->Today = QDate(2024, 5, 1);
        return f;
    }

    QList<QStringList> run(RecordedEstimates& f) {
        f.SetFixedLabel2();
        f.PrintMyReport();
        QList<QStringList> all;
        for (const QStringList& primitives : PagePrimitives(f.PageFileName, f.PreviewPages))
            all << TextLines(primitives);
        return all;
    }

    static QString caption(RecordedEstimates& f, int key, int item) {
        auto* l = f.Find<TNMLabelEx>(QStringLiteral("KPr%1%2").arg(key).arg(item, 3, 10, QLatin1Char('0')));
        return l ? l->Caption() : QStringLiteral("(none)");
    }

    bool zzzLeft() {
        db::Table ken(dbm->DbIni, QStringLiteral("M10KENMEI.DB"));
        ken.Open();
        return ken.FindKey({kListedEstimateKey});
    }

    ScratchDir dir;
    QString root;
    int loads = 0;
};

int LinesHolding(const QStringList& lines, const QString& text) {
    int n = 0;
    for (const QString& l : lines) n += l.contains(text) ? 1 : 0;
    return n;
}


// 25 files on a layout of 20 lines: two pages, the second with 5 lines and
// its foot carrying the totals of all 25, the first the totals of its 20;
// every file is read once and no row stays under "zzz".
TEST_F(EstimateListPrint, PagesAndRunningTotals) {
    std::vector<FileListRow> rows;
    for (int i = 1; i <= 25; ++i)
        rows.push_back(addFile(QStringLiteral("ES%1.nm8").arg(i, 2, 10, QLatin1Char('0')),
                               {{"fKin", 1000 * i}, {"fGenka", 600 * i}, {"fZSyori", "1"}, {"fZRitsu", 10}}));
    rows.push_back([] {
        FileListRow other;  // not an estimate file: takes no line
        other.cells[kColFile] = QStringLiteral("memo.txt");
        return other;
    }());
    auto f = form(rows);
    const QList<QStringList> pages = run(*f);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(LinesHolding(pages[0], "ES"), 20);
    EXPECT_EQ(LinesHolding(pages[1], "ES"), 5);
    EXPECT_EQ(LinesHolding(pages[1], "memo.txt"), 0);
    EXPECT_EQ(loads, 25);
    // Before tax: 1000 x (1 + ... + 20) on page 1, x (1 + ... + 25) on page 2.
    EXPECT_EQ(LinesHolding(pages[0], "210,000"), 1) << pages[0].join('\n').toStdString();
    EXPECT_EQ(LinesHolding(pages[1], "325,000"), 1) << pages[1].join('\n').toStdString();
    EXPECT_EQ(caption(*f, 32, 166), QStringLiteral("325000"));
    EXPECT_EQ(caption(*f, 32, 168), QStringLiteral("357500"));
    EXPECT_EQ(caption(*f, 32, 104), QStringLiteral("195000"));
    EXPECT_EQ(caption(*f, 32, 105), QStringLiteral("130000"));
    EXPECT_EQ(caption(*f, 32, 106), QStringLiteral("40.0"));
    EXPECT_EQ(caption(*f, 32, 160), QStringLiteral("26"));
    EXPECT_FALSE(zzzLeft());
}

// Tax and the amounts before and with tax by the tax mode.
TEST_F(EstimateListPrint, TaxModes) {
    const struct {
        const char* mode;
        int kin, zei, souKin;
        const char *before, *with;
        double tax;
    } cases[] = {
        {"2", 110000, 10000, 0, "100000", "110000", 10000},
        {"1", 100000, 0, 0, "100000", "110000", 10000},
        {"3", 0, 0, 110000, "100000", "110000", 10000},
        {"0", 100000, 5000, 0, "0", "0", 5000},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        auto f = form({addFile(QStringLiteral("t%1.nm8").arg(++n), {{"fZSyori", c.mode}, {"fKin", c.kin},
                                                                    {"fZei", c.zei}, {"fSouKin", c.souKin},
                                                                    {"fZRitsu", 10}, {"fZHasu", "1"}})});
        run(*f);
        EXPECT_EQ(caption(*f, 31, 166), QString::fromLatin1(c.before));
        EXPECT_EQ(f->wgZei, c.tax);
        EXPECT_EQ(caption(*f, 31, 168), QString::fromLatin1(c.with));
    }
}

// A damaged row prints its name and sub-folder only and adds nothing; a
// file of the listed folder leaves the sub-folder blank, one below shows
// it; rows a stopped run left under "zzz" go before the next file is
// read, and a file no reader takes prints a blank line.
TEST_F(EstimateListPrint, DamagedRowsSubFoldersAndStaleRows) {
    AppendRow(dbm->DbIni, QStringLiteral("M10KENMEI.DB"), {{"fMisNo", kListedEstimateKey}, {"fKin", 999}});
    FileListRow damaged;
    damaged.cells[kColFile] = QStringLiteral("壊れ.nm8");
    damaged.cells[kColFolder] = root + "/2023";
    damaged.cells[kColDamaged] = QStringLiteral("1");
    FileListRow unread;
    unread.cells[kColFile] = QStringLiteral("古い.nm7");
    unread.cells[kColFolder] = root;
    const std::vector<FileListRow> rows = {
        addFile(QStringLiteral("本社.nm8"), {{"fKin", 1000}, {"fZSyori", "1"}, {"fZRitsu", 10}}),
        addFile(QStringLiteral("支店.nm8"), {{"fKin", 2000}, {"fZSyori", "1"}, {"fZRitsu", 10}}, "2023"),
        damaged, unread};
    auto f = form(rows);
    const QList<QStringList> pages = run(*f);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(LinesHolding(pages[0], QStringLiteral("壊れ.nm8 /2023")), 1) << pages[0].join('\n').toStdString();
    EXPECT_EQ(LinesHolding(pages[0], QStringLiteral("支店.nm8 /2023")), 1);
    EXPECT_EQ(LinesHolding(pages[0], QStringLiteral("本社.nm8 ")), 1);
    EXPECT_EQ(LinesHolding(pages[0], QStringLiteral("本社.nm8 /")), 0);
    EXPECT_EQ(LinesHolding(pages[0], QStringLiteral("古い.nm7")), 0);
    EXPECT_EQ(caption(*f, 31, 166), QStringLiteral("3000"));
    EXPECT_EQ(caption(*f, 31, 160), QStringLiteral("4"));
    EXPECT_FALSE(zzzLeft());
}

// The page head describes the list's filter.
TEST_F(EstimateListPrint, FilterInThePageHead) {
    const struct {
        FileListFilter filter;
        const char *jyuKu, *misKu, *customer, *dates, *files;
    } cases[] = {
        {{}, "全て", "全て", "全て", "全て", "全て(.nem;.nma;.nm3;.nm4;.nm5;.nm6;.nm7;.nm8)"},
        {{2, 1, 7, 0, 0, 20230401, 20230430, ".nm8"}, "受注", "見積", "東京建設", "2023/4/1～2023/4/30", "V8(.nm8)"},
        {{5, 3, 8, 0, 0, 0, 0, ".nem.nma.nm3.nm4.nm5.nm6.nm7"}, "請求済", "その他", "", "全て",
         "V1～V7(.nem;.nma;.nm3;.nm4;.nm5;.nm6;.nm7)"},
    };
    for (const auto& c : cases) {
        FileListPrintRequest request{{}, root, QStringLiteral("/data/見積"), c.filter, {}};
        request.names.customer = [](int code) -> std::optional<QString> {
            if (code == 7) return QStringLiteral("東京建設");
            return std::nullopt;
        };
        RecordedEstimates f(*dbm, request, loader());
        QString error;
        ASSERT_TRUE(LoadListLayout(f, dir.file(QStringLiteral("件名一覧表.rp8")), 96, {}, &error));
        f.SetFixedLabel2();
        for (int key : {11, 12}) {
            SCOPED_TRACE(key);
            EXPECT_EQ(caption(f, key, 158), QStringLiteral("/data/見積"));
            EXPECT_EQ(caption(f, key, 154), QString::fromUtf8(c.jyuKu));
            EXPECT_EQ(caption(f, key, 155), QString::fromUtf8(c.misKu));
            EXPECT_EQ(caption(f, key, 156), QString::fromUtf8(c.customer));
            EXPECT_EQ(caption(f, key, 165), QString::fromUtf8(c.dates));
            EXPECT_EQ(caption(f, key, 295), QString::fromUtf8(c.files));
        }
    }
}

// A filter whose customer, person in charge and own company take their
// fields' full length (32, 10 and 16 full-width characters), over a listed
// folder of a long path: the page check finds every text of both pages
// readable, inside its cell and over no other.
TEST_F(EstimateListPrint, AFilterOfFullLengthNamesPrintsReadably) {
    std::vector<FileListRow> rows;
    for (int i = 1; i <= 25; ++i)
        rows.push_back(addFile(QStringLiteral("ES%1.nm8").arg(i, 2, 10, QLatin1Char('0')),
                               {{"fKin", 99999999.0 * i}, {"fGenka", 600 * i}, {"fZSyori", "1"}, {"fZRitsu", 10},
                                {"fTei1", QStringLiteral("株式会社サンプル")}, {"fKMei", QStringLiteral("事務所改修工事")}}));
    const FileListFilter filter{4, 3, 7, 9, 2, 20261201, 20271231, ".nm8"};
    FileListPrintRequest request{rows, root, QStringLiteral("/home/sekisan/見積データ/2026年度/東京本店/設備工事部"), filter, {}};
    request.names.customer = [](int) -> std::optional<QString> {
        return QStringLiteral("株式会社サンプル不動産ホールディングス　首都圏事業本部施設管理部");
    };
    request.names.person = [](int) -> std::optional<QString> { return QStringLiteral("工事部長　山田太郎丸"); };
    request.names.company = [](int) -> std::optional<QString> { return QStringLiteral("株式会社ネモリア建設工業東京本社"); };
    const auto print = [&](RecordedEstimates& f, const QString& pdfFile) {
        QString error;
        ASSERT_TRUE(LoadListLayout(f, dir.file(QStringLiteral("件名一覧表.rp8")), 96, {}, &error))
            << error.toStdString();
        f.Page.PgGyo[1] = f.Page.PgGyo[2] = 20;
        f.PrevFlg = pdfFile.isEmpty();
        f.PdfFileName = pdfFile;
        f.PageFileName = dir.file("prv.dat");
        f.Today = QDate(2026, 12, 28);
        f.SetFixedLabel2();
        f.PrintMyReport();
    };
    RecordedEstimates f(*dbm, request, loader());
    print(f, {});
    const QList<SeenPage> seen = ReadSeenPages(f.PageFileName);
    ASSERT_EQ(seen.size(), 2);
    const PageFaults faults = CheckPages(seen, f, {});
    EXPECT_TRUE(faults.empty()) << DescribeFaults(faults).toStdString();
    // With NM_DOCUMENT_PDF_DIR set, the list is printed on the built-in PDF
    // printer into that folder too (pictures of the documents).
    const QString pdfFolder = qEnvironmentVariable("NM_DOCUMENT_PDF_DIR");
    if (!pdfFolder.isEmpty()) {
        RecordedEstimates pdf(*dbm, request, loader());
        print(pdf, QDir(pdfFolder).filePath(QStringLiteral("件名一覧表.pdf")));
    }
}

// The dialog lists the layouts of kind 6 and previews the list on the
// first; its option to follow the printer's paper is shown.
TEST_F(EstimateListPrint, DialogPreviewsTheList) {
    SetProgramDirForTesting(dir.file("prog"));
    QDir().mkpath(dir.file("prog"));
    IniSettings::SetRepDir(dir.path());
    MessageRecorder boxes;
    struct Dialog : TFrmPg7 {
        using TFrmPg7::TFrmPg7;
        QStringList previewed;
        std::unique_ptr<TFrmQr0> CreateForm() override {
            struct Watched : RecordedEstimates {
                using RecordedEstimates::RecordedEstimates;
                QStringList* out = nullptr;
                bool ShowPreview(const QStringList& metaPos, const QString& file) override {
                    *out = PageTexts(file, metaPos).value(0);
                    return false;
                }
            };
            auto f = std::make_unique<Watched>(dbm_, list_, load_);
            f->out = &previewed;
            return f;
        }
    };
    const FileListRow row = addFile(QStringLiteral("本社.nm8"), {{"fKin", 1000}, {"fZSyori", "1"}, {"fZRitsu", 10}});
    Dialog d(*dbm, {{row}, root, root, {}, {}}, loader());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("件名一覧表　印刷"));
    EXPECT_EQ(d.BtnSet->text(), QStringLiteral("プリンタの設定(&T)..."));
    ASSERT_EQ(d.ListBox1->count(), 1);
    EXPECT_EQ(d.ListBox1->item(0)->text(), QStringLiteral("件名一覧表.rp8"));
    d.BtnPreClick(true);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    EXPECT_TRUE(d.previewed.contains(QStringLiteral("本社.nm8")));
    EXPECT_TRUE(d.previewed.contains(QStringLiteral("件 名 一 覧 表")));
    EXPECT_FALSE(zzzLeft());
}

// Cancelling stops after the line being read: no page is shown and no
// row stays under "zzz"; a reader's error is shown and the list goes on.
TEST_F(EstimateListPrint, CancelAndReaderErrorsLeaveNoRows) {
    MessageRecorder boxes;
    std::vector<FileListRow> rows;
    for (int i = 1; i <= 5; ++i)
        rows.push_back(addFile(QStringLiteral("ES%1.nm8").arg(i), {{"fKin", 1000}, {"fZSyori", "1"}, {"fZRitsu", 10}}));
    {
        const EstimateFileLoader read = loader();
        RecordedEstimates* running = nullptr;
        int n = 0;
        // The form reads through the fixture's loader; the third read cancels.
        auto f = std::make_unique<RecordedEstimates>(*dbm, FileListPrintRequest{rows, root, root, {}, {}},
                                                [&](const QString& file, const QString& key) {
                                                    const int version = read(file, key);
                                                    if (++n == 3) running->CancelRun();
                                                    return version;
                                                });
        running = f.get();
        QString error;
        ASSERT_TRUE(LoadListLayout(*f, dir.file(QStringLiteral("件名一覧表.rp8")), 96, {}, &error));
        f->PrevFlg = true;
        f->PageFileName = dir.file("prv.dat");
        f->PrintMyReport();
        EXPECT_EQ(n, 3);
        EXPECT_EQ(f->Tag, kRunCancelled);
        EXPECT_TRUE(f->PreviewPages.isEmpty());
        EXPECT_FALSE(zzzLeft());
    }
    {
        int n = 0;
        const EstimateFileLoader read = loader();
        RecordedEstimates f(*dbm, FileListPrintRequest{rows, root, root, {}, {}},
                            [&](const QString& file, const QString& key) -> int {
                                if (++n == 2) {
                                    read(file, key);
                                    throw Error(QStringLiteral("壊れています"));
                                }
                                return read(file, key);
                            });
        QString error;
        ASSERT_TRUE(LoadListLayout(f, dir.file(QStringLiteral("件名一覧表.rp8")), 96, {}, &error));
        f.PrevFlg = true;
        f.PageFileName = dir.file("prv.dat");
        f.PrintMyReport();
        EXPECT_EQ(n, 5);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("壊れています")});
        EXPECT_EQ(f.wgZBKin, 4000);
        EXPECT_FALSE(zzzLeft());
    }
}

}  // namespace
