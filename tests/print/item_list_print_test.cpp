// The item master list on a report layout: the layouts a list print
// offers, the item range and the class pages, the head and line items,
// and the dialog's range, missing layout and run.
#include "list_print_fixture.h"
#include "page_check.h"

#include "layoutfile/default_layouts.h"
#include "layoutfile/layout_fields.h"
#include "layoutobjects/image_ex.h"
#include "layoutobjects/label_ex.h"
#include "platform/app_paths.h"
#include "platform/settings/ini_settings.h"
#include "print/lists/item_list_dialog.h"
#include "print/lists/item_list_form.h"
#include "print/lists/layout_list.h"
#include "support/scratch.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace nm;
using namespace nm::test;

namespace {

// The header record of a 225-byte layout: kind, paper and user size.
QByteArray NewHeader(char kind, int paper, int width = 0, int length = 0) {
    LayoutRecord h(layout::kRecordSize, layout::kHeader);
    h.SetInt(layout::header::ReportKind, uint8_t(kind));
    h.SetInt(layout::header::Paper, paper);
    h.SetInt(layout::header::PageWidth, width);
    h.SetInt(layout::header::PageLength, length);
    return LayoutFileBytes(LayoutFile{{h}});
}

// The header record of an old 193-byte layout: paper at bytes 1-2, kind at
// 138, version at 139-140.
QByteArray OldHeader(char kind, int paper, int version) {
    QByteArray b(193, '\0');
    qToLittleEndian<qint16>(qint16(paper), b.data() + 1);
    b[138] = kind;
    qToLittleEndian<qint16>(qint16(version), b.data() + 139);
    return b;
}


// Files of the kind with an exact layout extension are listed with their
// paper; the resolution option applies to old layouts from version 202 on.
TEST(ListLayoutFiles, ListsTheLayoutsOfTheKind) {
    ScratchDir dir;
    dir.write("a.rp8", NewHeader('4', 1));
    dir.write("b.rp2", NewHeader('4', 10, 2100, 1485));
    dir.write("c.nrp", OldHeader('4', 5, 201));
    dir.write("d.nrp", OldHeader('4', 2, 202));
    dir.write("e.rp6", NewHeader('4', 11));      // paper outside 0-10: no text
    dir.write("f.RP8", NewHeader('4', 1));       // extension in capitals
    dir.write("g.rp8", NewHeader('6', 1));       // another kind
    dir.write("h.rp8", NewHeader('4', 1).left(224));  // shorter than a record
    dir.write("i.rp8", NewHeader('x', 1));       // no digit
    dir.write("j.rp3", NewHeader('4', 1));
    dir.write("k.txt", NewHeader('4', 1));
    QDir().mkpath(dir.file("l.rp8"));            // a folder
    const std::vector<ListedLayout> listed = ListLayoutFiles(dir.path(), 4);
    QStringList rows;
    for (const ListedLayout& l : listed) rows << l.fileName + "|" + l.paper + "|" + (l.pixelOption ? "1" : "0");
    EXPECT_EQ(rows, QStringList({"a.rp8|A4|1", "b.rp2|ｶｽﾀﾑ 210×148.5|1", "c.nrp|A4横|0", "d.nrp|B4|1", "e.rp6||1"}));
    EXPECT_TRUE(ListLayoutFiles(dir.file("none"), 4).empty());
}

TEST(ListLayoutFiles, ResolutionOption) {
    EXPECT_EQ(PixelOptionCaption(96), QStringLiteral("大きいﾌｫﾝﾄ(120dpi)で設計したﾚﾎﾟｰﾄ"));
    EXPECT_EQ(PixelOptionCaption(120), QStringLiteral("小さいﾌｫﾝﾄ(96dpi)で設計したﾚﾎﾟｰﾄ"));
    EXPECT_TRUE(PixelOptionCaption(144).isEmpty());
    const int cases[][3] = {{96, 0, 96}, {96, 1, 120}, {120, 1, 96}, {120, 0, 120}, {144, 1, 144}};
    for (const auto& c : cases) EXPECT_EQ(LayoutResolution(c[0], c[1] != 0), c[2]) << c[0] << " " << c[1];
}


using RecordedItems = RecordedRun<TFrmQr4>;

class ItemListPrint : public ListPrintFixture {
protected:
    void SetUp() override {
        ListPrintFixture::SetUp();
        QString error;
        ASSERT_TRUE(WriteDefaultListLayouts(dir.path(), &error)) << error.toStdString();
        append(dbm->DbHin, "M9HIMST.DB", {{"fCD", 1}, {"fHinsyu", 110}, {"fMei", QStringLiteral("配管材")}});
        append(dbm->DbHin, "M9HIMST.DB", {{"fCD", 2}, {"fHinsyu", 120}, {"fMei", QStringLiteral("電線")}});
    }

    void addItem(int code, const QString& name, double price = 100, const Values& more = {}) {
        Values row = {{"fCD", code}, {"fHinban", QStringLiteral("H%1").arg(code)}, {"fMei", name},
                      {"fTani", QStringLiteral("本")}, {"fTanka", price}, {"fGenka", 80}};
        for (const auto& v : more) row.push_back(v);
        append(dbm->DbHin, "M9HINMEI.DB", row);
    }

    // The form with the item master list layout read.
    std::unique_ptr<RecordedItems> form() {
        auto f = std::make_unique<RecordedItems>(*dbm);
        QString error;
        EXPECT_TRUE(LoadListLayout(*f, dir.file(QStringLiteral("品名マスターリスト.rp8")), 96, {}, &error))
            << error.toStdString();
        f->PrevFlg = true;
        f->PageFileName = dir.file("prv.dat");
        f->Today = QDate(2024, 5, 1);
        return f;
    }

    // The lines of text of each page.
    QList<QStringList> pages(RecordedItems& f, int start, int end) {
        f.HaniSet(start, end);
        f.PrintMyReport();
        QList<QStringList> all;
        for (const QStringList& primitives : PagePrimitives(f.PageFileName, f.PreviewPages))
            all << TextLines(primitives);
        return all;
    }
    QList<QStringList> pages(int start, int end) {
        auto f = form();
        return pages(*f, start, end);
    }

    ScratchDir dir;
};

bool Holds(const QStringList& lines, const QString& text) {
    for (const QString& l : lines)
        if (l.contains(text)) return true;
    return false;
}


// The range chooses the items; every class begins a page even with lines
// left on the one before; the head names the class and counts the items
// in the range against the whole master; an empty range prints one page.
TEST_F(ItemListPrint, RangeAndClassPages) {
    for (int i = 1; i <= 3; ++i) addItem(1000 + i, QStringLiteral("鋼管%1").arg(i));
    for (int i = 1; i <= 2; ++i) addItem(2000 + i, QStringLiteral("電線%1").arg(i));

    const QList<QStringList> one = pages(1001, 1999);
    ASSERT_EQ(one.size(), 1);
    EXPECT_TRUE(Holds(one[0], QStringLiteral("鋼管3")));
    EXPECT_FALSE(Holds(one[0], QStringLiteral("電線1")));
    EXPECT_TRUE(Holds(one[0], QStringLiteral("配管材")));
    EXPECT_TRUE(Holds(one[0], QStringLiteral("3/5")));

    const QList<QStringList> all = pages(0, 0);
    ASSERT_EQ(all.size(), 2);
    EXPECT_TRUE(Holds(all[0], QStringLiteral("鋼管1")) && !Holds(all[0], QStringLiteral("電線1")));
    EXPECT_TRUE(Holds(all[1], QStringLiteral("電線2")) && !Holds(all[1], QStringLiteral("鋼管1")));
    EXPECT_TRUE(Holds(all[1], QStringLiteral("電線")) && Holds(all[1], QStringLiteral("120")));
    EXPECT_TRUE(Holds(all[1], QStringLiteral("5/5")));
    EXPECT_TRUE(Holds(all[1], QStringLiteral("デフォルトV8")));
    EXPECT_TRUE(Holds(all[1], QStringLiteral("-2-")));
    // Line numbers start again on each page.
    EXPECT_TRUE(Holds(all[1], QStringLiteral("1 2001 H2001 電線1")));

    const QList<QStringList> none = pages(3000, 3999);
    ASSERT_EQ(none.size(), 1);
    EXPECT_FALSE(Holds(none[0], QStringLiteral("鋼管")));
}

// A class with more items than a page's lines goes on over pages, each
// page headed by its class again.
TEST_F(ItemListPrint, AClassGoesOnOverPages) {
    auto f = form();
    const int lines = f->Page.PgGyo[1];
    for (int i = 1; i <= lines + 2; ++i) addItem(1000 + i, QStringLiteral("管%1").arg(i));
    const QList<QStringList> all = pages(*f, 0, 0);
    ASSERT_EQ(all.size(), 2);
    EXPECT_TRUE(Holds(all[1], QStringLiteral("配管材")));
    EXPECT_TRUE(Holds(all[1], QStringLiteral("管%1").arg(lines + 2)));
}

// Items whose part number, name and name part take their fields' full
// length (32, 40 and 39 full-width characters) and whose prices take 11
// digits, over more than a page, under a class and an item master whose
// names take theirs (50 and 16): the page check finds every text readable,
// inside its cell and over no other.
TEST_F(ItemListPrint, FullLengthItemsPrintReadably) {
    const QString number = QString(32, QChar(0x90E8));                              // 部
    const QString name = QString(40, QChar(0x7BA1));                                // 管
    const QString parted = QString(20, QChar(0x7BA1)) + "_" + QString(19, QChar(0x5F84));  // 管_径
    db::Table classes(dbm->DbHin, QStringLiteral("M9HIMST.DB"));
    classes.Open();
    ASSERT_TRUE(classes.FindKey({1}));
    classes.Edit();
    post(classes, {{"fMei", QString(50, QChar(0x8A2D))}});  // 設
    setRow(QStringLiteral("M9hink.DB"), {1}, {{"fMei", QString(16, QChar(0x6A19))}});  // 標
    auto f = form();
    const int lines = f->Page.PgGyo[1];
    for (int i = 1; i <= lines + 3; ++i)
        addItem(1000 + i, i % 2 ? name : parted, 12345678901.0,
                {{"fHinban", number}, {"fGenka", 98765432109.0}, {"fTeika", 99999999999.0}});
    f->HaniSet(0, 0);
    f->PrintMyReport();
    const QList<SeenPage> seen = ReadSeenPages(f->PageFileName);
    ASSERT_EQ(seen.size(), 2);
    const PageFaults faults = CheckPages(seen, *f, {});
    EXPECT_TRUE(faults.empty()) << DescribeFaults(faults).toStdString();
    // With NM_DOCUMENT_PDF_DIR set, the list is printed on the built-in PDF
    // printer into that folder too (pictures of the documents).
    const QString pdfFolder = qEnvironmentVariable("NM_DOCUMENT_PDF_DIR");
    if (!pdfFolder.isEmpty()) {
        auto pdf = form();
        pdf->PrevFlg = false;
        pdf->PdfFileName = QDir(pdfFolder).filePath(QStringLiteral("品名マスターリスト.pdf"));
        pdf->HaniSet(0, 0);
        pdf->PrintMyReport();
    }
}

// Line items: the name split at single-byte underscores only, zero prices
// blank under the zero-price option, the set mark, rates and counts.
TEST_F(ItemListPrint, LineItems) {
    addItem(1001, QStringLiteral("A_B_C"), 0, {{"fSetFlg", "1"}});
    addItem(1002, QStringLiteral("X＿Y"), 1500, {{"fSetFlg", "2"}});
    auto f = form();
    f->Page.rTan0 = 1;
    f->HinUBFlg = true;
    const QList<QStringList> all = pages(*f, 0, 0);
    ASSERT_EQ(all.size(), 1);
    // No 323 on the layout: 150 takes the rest with its "_" as a blank.
    EXPECT_TRUE(Holds(all[0], QStringLiteral("1 1001 H1001 A B C 本 80"))) << all[0].join('\n').toStdString();
    EXPECT_TRUE(Holds(all[0], QStringLiteral("2 1002 H1002 X＿Y 本 1,500 80"))) << all[0].join('\n').toStdString();
}

// The picture of item 293 fits its label's box keeping its shape, placed
// by the label's alignment; damaged picture bytes leave it empty and the
// list goes on. (Each empty line after the item empties the picture.)
TEST_F(ItemListPrint, PictureFitsItsBox) {
    QImage wide(200, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        wide.save(&buffer, "JPG");
    }
    const struct {
        TAlignment align;
        int left;
    } cases[] = {{taLeftJustify, 100}, {taRightJustify, 200}, {taCenter, 150}};
    int code = 1000;
    for (const auto& c : cases) {
        addItem(++code, QStringLiteral("管"), 100, {{"fImage", jpeg}});
        auto f = form();
        // A box of 200 x 50 (0.1 mm) at 100, 5 on the detail band.
        auto* box = new TNMLabelEx(f->NMBand2);
        box->setObjectName(QStringLiteral("KPr21293"));
        box->Size.SetLeft(100);
        box->Size.SetTop(5);
        box->Size.SetWidth(200);
        box->Size.SetHeight(50);
        box->SetAlignment(c.align);
        auto* picture = new TNMImageEx(f->NMBand2);
        picture->setObjectName(QStringLiteral("IPr21293"));
        f->HaniSet(code, code);
        f->PrintMyReport();
        SCOPED_TRACE(int(c.align));
        EXPECT_EQ(picture->Size.Width(), 100);
        EXPECT_EQ(picture->Size.Height(), 50);
        EXPECT_EQ(picture->Size.Top(), 5);
        EXPECT_EQ(picture->Size.Left(), c.left);
    }
    addItem(++code, QStringLiteral("管"), 100, {{"fImage", QByteArray("\xff\xd8 damaged")}});
    auto f = form();
    auto* box = new TNMLabelEx(f->NMBand2);
    box->setObjectName(QStringLiteral("KPr21293"));
    box->Size.SetWidth(200);
    box->Size.SetHeight(50);
    auto* picture = new TNMImageEx(f->NMBand2);
    picture->setObjectName(QStringLiteral("IPr21293"));
    f->HaniSet(code, code);
    f->PrintMyReport();
    EXPECT_EQ(picture->Size.Width(), 0);
    EXPECT_EQ(f->PreviewPages.size(), 1);
}


class ItemDialog : public TFrmPg2 {
public:
    explicit ItemDialog(TFrmDbm& dbm) : TFrmPg2(dbm), dbm_(dbm) {}
    int previews = 0;

protected:
    struct Counted : RecordedItems {
        using RecordedItems::RecordedItems;
        int* previews = nullptr;

    protected:
        bool ShowPreview(const QStringList& metaPos, const QString& file) override {
            RecordedItems::ShowPreview(metaPos, file);
            ++*previews;
            return false;
        }
    };
    std::unique_ptr<TFrmQr0> CreateForm() override {
        auto f = std::make_unique<Counted>(dbm_);
        f->previews = &previews;
        return f;
    }

private:
    TFrmDbm& dbm_;
};

class ItemListDialog : public ItemListPrint {
protected:
    void SetUp() override {
        ItemListPrint::SetUp();
        SetProgramDirForTesting(dir.file("prog"));
        QDir().mkpath(dir.file("prog"));
        IniSettings::SetRepDir(dir.path());
        addItem(1001, QStringLiteral("鋼管"));
    }
    MessageRecorder boxes;
};


// The dialog lists the layouts of kind 4 with their paper and previews the
// list on the chosen one; the range and a layout gone since are refused
// with their messages; without a layout of the kind nothing can print.
TEST_F(ItemListDialog, ListsLayoutsAndRuns) {
    dir.write("old.nrp", OldHeader('4', 1, 201));
    ItemDialog d(*dbm);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("品名ﾏｽﾀ 印刷"));
    EXPECT_EQ(d.GroupBox2->title(), QStringLiteral("範囲指定（品コード）"));
    ASSERT_EQ(d.ListBox1->count(), 2);
    EXPECT_EQ(d.ListBox1->currentRow(), 0);
    EXPECT_EQ(d.ListBox1->item(0)->text(), QStringLiteral("old.nrp"));
    d.show();
    EXPECT_FALSE(d.CbFPixel->isEnabled());
    d.ListBox1->setCurrentRow(1);
    EXPECT_EQ(d.ListBox1->currentItem()->text(), QStringLiteral("品名マスターリスト.rp8"));
    EXPECT_EQ(d.LbKami->text(), QStringLiteral("A4横"));
    EXPECT_EQ(d.CbFPixel->isEnabled(), !PixelOptionCaption(d.logicalDpiX()).isEmpty());
    EXPECT_TRUE(d.BtnPrt->isEnabled() && d.BtnPre->isEnabled());

    d.Edit1->setText("2000");
    d.Edit2->setText("1000");
    d.BtnPreClick(true);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("\r\n行範囲指定の誤り")});
    EXPECT_EQ(d.previews, 0);
    boxes.clear();

    d.Edit1->clear();
    d.Edit2->clear();
    d.BtnPreClick(true);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(d.previews, 1);

    QFile::remove(dir.file(QStringLiteral("品名マスターリスト.rp8")));
    d.BtnPreClick(true);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("\r\nﾚﾎﾟｰﾄﾌｧｲﾙが見つかりません")});
    EXPECT_GE(boxes.beeps, 1);
    EXPECT_EQ(d.previews, 1);

    QFile::remove(dir.file("old.nrp"));
    d.FileListSet();
    EXPECT_EQ(d.ListBox1->count(), 0);
    EXPECT_FALSE(d.BtnPrt->isEnabled());
    EXPECT_FALSE(d.BtnPre->isEnabled());
}

}  // namespace
