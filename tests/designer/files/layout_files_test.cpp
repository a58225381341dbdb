// The designer's layout reader and file commands: a layout with every
// object kind read back by the print engine and by the designer, open and
// paste rules, pictures of older layouts, damaged files refused before
// anything changes, and Open, Save and Save As with their questions.
#include "designer/designer_world.h"
#include "designer/files/file_dialogs.h"
#include "designer/files/layout_loader.h"
#include "designer/files/layout_writer.h"
#include "designer/files/page_data_file.h"
#include "designer/record_bytes.h"
#include "designer/sample_layout.h"
#include "designer/window/designer_settings.h"
#include "layoutfile/layout_fields.h"
#include "layoutfile/layout_reader.h"
#include "platform/replace_file.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace nm::test {
namespace {

using namespace nm::designer;

class LayoutFiles : public ::testing::Test {
protected:
    LayoutFiles() { QDir().mkpath(world.scratch.file("layouts")); }
    QString Path(const QString& name) const { return world.scratch.file("layouts/" + name); }
    QByteArray Read(const QString& name) const {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void Write(const QString& name, const QByteArray& bytes) const { world.scratch.write("layouts/" + name, bytes); }
    // A window whose dialogs answer with the given names.
    void Answer(TForm1& window, const QString& open, const QString& save = {}) {
        window.ChooseOpenFile = [open](QWidget*, const QString&) { return open; };
        window.ChooseSaveFile = [this, save](QWidget*, const QString&, const QString& name) {
            suggested = name;
            return save;
        };
    }

    DesignerWorld world;
    MessageRecorder boxes;
    QString suggested;
};

TEST_F(LayoutFiles, EveryKindReadsBackInTheEngineAndTheDesigner) {
    TForm1 window;
    AddEveryKind(window);
    const QMap<QString, QString> written = DescribeObjects(window);
    ASSERT_TRUE(window.SaveLayoutFile(Path("all.rp8")));
    EXPECT_TRUE(boxes.shown.empty()) << boxes.texts().join('|').toStdString();

    // The print engine: every object at its place, layout 3's table row.
    TLayoutForm form;
    QString error;
    ASSERT_TRUE(FileLoadPro(form, Path("all.rp8"), {}, &error)) << error.toStdString();
    EXPECT_EQ(form.Page.PgGyo[3], 4);
    EXPECT_EQ(form.Page.PgDHeight[3], 80);
    // Objects by what they hold: the engine names them by its own count.
    const auto find = [&](auto* type, auto test) -> decltype(type) {
        for (QWidget* w : form.findChildren<QWidget*>())
            if (auto* o = dynamic_cast<decltype(type)>(w); o && test(o)) return o;
        return nullptr;
    };
    auto* shape = find((TNMShapeEx*)nullptr, [](TNMShapeEx* s) { return s->Size.Left() == 10; });
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Pen().width(), 3);
    EXPECT_EQ(shape->Brush().style(), Qt::CrossPattern);
    auto* label = find((TNMLabelEx*)nullptr, [](TNMLabelEx* l) { return l->Caption() == "御見積書2"; });
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Font().Size, 16);
    EXPECT_EQ(label->Font().Color, QColor(0, 0, 255));
    auto* item = form.Find<TNMLabelEx>("KPr11027");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->ShowYen());
    EXPECT_TRUE(item->WordWrap());
    EXPECT_EQ(item->HsyCD, 7);
    auto* image = find((TNMImageEx*)nullptr, [](TNMImageEx* i) { return !i->Picture().isNull(); });
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Picture().pixel(1, 1), qRgb(255, 0, 0));
    // The detail grid's derived items: column 2 (item 29) after 25 mm and the margin.
    auto* derived = form.Find<TNMLabelEx>("KPr21029");
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->Size.Left(), 250 + 4);

    // The designer: every field, links, stacking and pixels as written.
    TForm1 reopened;
    ASSERT_TRUE(reopened.OpenLayout(Path("all.rp8")));
    ExpectSameObjects(DescribeObjects(reopened), written);
    EXPECT_EQ(reopened.Page.KouGrd1[2][kKouName], "別紙");
    EXPECT_EQ(reopened.windowTitle(), "レポートエディタ：all.rp8");
    EXPECT_EQ(reopened.Tag, 0);
    // The opened page is the one "pagedata.dat" now holds.
    TDesignPage restored;
    PageHead head;
    ASSERT_TRUE(ReadPageData(&restored, &head));
    EXPECT_EQ(restored.KouGrd1[2], reopened.Page.KouGrd1[2]);
    // Written again: the same bytes.
    ASSERT_TRUE(reopened.SaveLayoutFile(Path("again.rp8")));
    EXPECT_EQ(Read("again.rp8"), Read("all.rp8"));
}

TEST_F(LayoutFiles, PastingTwiceGivesNewSerialsAndSkipsExistingItems) {
    TForm1 window;
    AddEveryKind(window);
    std::vector<QWidget*> selection{window.Surface()->Objects().Find("SPrt11"),
                                    window.Surface()->Objects().Find("KPrt127"),
                                    window.Surface()->Objects().Find("MPrt11")};
    const LayoutFile clip = BuildSelectionFile(*window.Surface(), window.Page, selection, 96);
    for (int round = 0; round < 2; ++round) {
        LoadRequest request;
        request.paste = true;
        request.curPage = 1;
        request.curBand = 3;
        LoadedLayout loaded;
        ASSERT_TRUE(ReadLayoutObjects(clip, request, *window.Surface(), window.Page, {}, &loaded, nullptr));
        AdoptLayoutObjects(*window.Surface(), loaded, request, window.Page, window.RepKind);
    }
    const ObjectIndex& objects = window.Surface()->Objects();
    // Shapes 1-3 exist: the pastes take 4 and 5; print item 27 of layout 1
    // is there already; the pasted grids clear the item columns the first
    // grid of layout 1 has.
    EXPECT_TRUE(objects.Contains("SPrt14"));
    EXPECT_TRUE(objects.Contains("SPrt15"));
    EXPECT_EQ(window.Surface()->Band(3), objects.Find("SPrt15")->parentWidget());
    auto* pasted = dynamic_cast<TNMMeisaiGridEx*>(objects.Find("MPrt17"));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->ColPrintNo(0), -1);
    EXPECT_EQ(pasted->ColString(1), "摘要");
    EXPECT_EQ(pasted->LinkNo, 0);
    int items = 0;
    for (QWidget* w : objects.Objects()) items += w->objectName().startsWith("KPrt1");
    EXPECT_EQ(items, 1);
}

// A pasted object that would lie outside its band is moved into it.
TEST_F(LayoutFiles, PastedObjectsAreKeptInsideTheirBand) {
    TForm1 window;
    auto* shape = AddObject<TNMShapeEx>(window, "SPrt11", 1);
    shape->Size.SetLeft(1950), shape->Size.SetTop(500), shape->Size.SetWidth(300), shape->Size.SetHeight(20);
    const LayoutFile clip = BuildSelectionFile(*window.Surface(), window.Page, {shape}, 96);
    LoadRequest request;
    request.paste = true;
    request.curBand = 3;  // the page footer, 10 mm high
    LoadedLayout loaded;
    ASSERT_TRUE(ReadLayoutObjects(clip, request, *window.Surface(), window.Page, {}, &loaded, nullptr));
    const std::vector<QWidget*> added = AdoptLayoutObjects(*window.Surface(), loaded, request, window.Page, kEstimate);
    ASSERT_EQ(added.size(), 1u);
    auto* pasted = dynamic_cast<TNMShapeEx*>(added[0]);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->Size.Top(), 0);
    EXPECT_EQ(pasted->Size.Left(), 2100 - 100 - 100 - 300);
}

TEST_F(LayoutFiles, ItemOfTwoGridsOfOneLayoutStaysInTheFirst) {
    TForm1 window;
    for (const char* name : {"MPrt11", "MPrt12"}) {
        auto* g = AddObject<TNMMeisaiGridEx>(window, name, 1);
        g->SetColCount(2);
        g->SetPrintNo(0, 27);
        g->SetPrintNo(1, name[5] == '1' ? 28 : 29);
    }
    ASSERT_TRUE(window.SaveLayoutFile(Path("two.rp8")));
    TForm1 reopened;
    ASSERT_TRUE(reopened.OpenLayout(Path("two.rp8")));
    auto* first = dynamic_cast<TNMMeisaiGridEx*>(reopened.Surface()->Objects().Find("MPrt11"));
    auto* second = dynamic_cast<TNMMeisaiGridEx*>(reopened.Surface()->Objects().Find("MPrt12"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->ColPrintNo(0), 27);
    EXPECT_EQ(second->ColPrintNo(0), -1);
    EXPECT_EQ(second->ColPrintNo(1), 29);
}

// Print items the readers never make are not created.
TEST_F(LayoutFiles, UnreadablePrintItemsAreNotMade) {
    TForm1 window;
    const int numbers[] = {169, 170, 173, 174, 178, 180, 181, 186, 271, 272, 288, 290, 291};
    for (int n : numbers) AddObject<TNMLabelEx>(window, QStringLiteral("KPrt1%1").arg(n), 1);
    ASSERT_TRUE(window.SaveLayoutFile(Path("items.rp8")));
    TForm1 reopened;
    ASSERT_TRUE(reopened.OpenLayout(Path("items.rp8")));
    QStringList made;
    for (int n : numbers)
        if (reopened.Surface()->Objects().Contains(QStringLiteral("KPrt1%1").arg(n))) made << QString::number(n);
    EXPECT_EQ(made, (QStringList{"169", "174", "181", "272", "291"}));
}

// An older layout names picture files beside it.
TEST_F(LayoutFiles, OlderPicturesAreBareNamesInTheLayoutsFolder) {
    Write("Logo.BMP", SamplePicture());
    QDir().mkpath(world.scratch.file("outside"));
    world.scratch.write("outside/secret.bmp", SamplePicture());
    // A link in the layouts folder that leads out of it is no picture of it.
    ASSERT_TRUE(QFile::link(world.scratch.file("outside/secret.bmp"), Path("link.bmp")));
    LayoutFile file;
    TDesignPage page;
    AppendPageRecords(file, page, {kEstimate, {}, 600}, {}, 225);
    LayoutRecord images(225, layout::kImages);
    const char* refs[] = {"logo.bmp", "../outside/secret.bmp", "none.bmp", "LINK.bmp"};
    for (int i = 0; i < 4; ++i) {
        images.SetInt(layout::images::Band, 1, i);
        images.SetInt(layout::images::Layout, 1, i);
        images.SetText(layout::images::Picture, refs[i], i);
    }
    file.records.push_back(images);
    Write("old.rp6", LayoutFileBytes(file));

    TForm1 window;
    ASSERT_TRUE(window.OpenLayout(Path("old.rp6")));
    const auto picture = [&](const char* name) {
        return dynamic_cast<TNMImageEx*>(window.Surface()->Objects().Find(name))->Picture();
    };
    EXPECT_FALSE(picture("IPrt11").isNull());
    EXPECT_TRUE(picture("IPrt12").isNull());
    EXPECT_TRUE(picture("IPrt13").isNull());
    EXPECT_TRUE(picture("IPrt14").isNull());
    EXPECT_EQ(boxes.texts(), (QStringList{"画像ファイルが見つかりません。../outside/secret.bmp",
                                          "画像ファイルが見つかりません。none.bmp",
                                          "画像ファイルが見つかりません。LINK.bmp"}));
}

// The pictures an older layout names reach the print engine and the
// designer by one rule: a regular file beside the layout, never a file
// outside its folder, whichever way the name or a link points there.
TEST_F(LayoutFiles, OlderPicturesReachNeitherReaderFromOutsideTheFolder) {
    QDir().mkpath(world.scratch.file("outside"));
    world.scratch.write("outside/secret.bmp", SamplePicture());
    world.scratch.write("outside/secret.jpg", SamplePicture());
    // A short absolute name: the record holds 32 bytes.
    const QString absolute = QStringLiteral("/tmp/nm-secret-%1.bmp").arg(QCoreApplication::applicationPid());
    {
        QFile f(absolute);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(SamplePicture());
    }
    struct Removed {
        QString path;
        ~Removed() { QFile::remove(path); }
    } removed{absolute};
    Write("logo.bmp", SamplePicture());
    Write("photo.png", "not read: its .jpg is");
    Write("photo.jpg", SamplePicture());
    Write("front.png", "not read: its .jpg is");
    Write("alone.jpg", SamplePicture());
    ASSERT_TRUE(QFile::link(world.scratch.file("outside/secret.jpg"), Path("front.jpg")));
    ASSERT_TRUE(QFile::link(world.scratch.file("outside/secret.bmp"), Path("link.bmp")));
    ASSERT_TRUE(QFile::link("../outside/secret.bmp", Path("relative.bmp")));
    ASSERT_TRUE(QFile::link(world.scratch.file("outside"), Path("sub")));

    const struct {
        QString name;
        bool loads;
    } cases[] = {
        {"logo.bmp", true},
        {"photo.png", true},
        {"alone.png", false},  // the named file is not there
        {"link.bmp", false},
        {"relative.bmp", false},
        {"front.png", false},
        {"sub/secret.bmp", false},
        {"../outside/secret.bmp", false},
        {"..\\outside\\secret.bmp", false},
        {"..", false},
        {absolute, false},
    };
    const int count = int(std::size(cases));
    LayoutFile file;
    TDesignPage page;
    AppendPageRecords(file, page, {kEstimate, {}, 600}, {}, 225);
    for (int at = 0; at < count; at += layout::images::kSlots) {
        LayoutRecord images(225, layout::kImages);
        for (int i = 0; i < layout::images::kSlots && at + i < count; ++i) {
            images.SetInt(layout::images::Band, 1, i);
            images.SetInt(layout::images::Layout, 1, i);
            images.SetInt(layout::images::Left, 10 * (at + i), i);
            images.SetInt(layout::images::Width, 10, i);
            images.SetInt(layout::images::Height, 10, i);
            images.SetText(layout::images::Picture, cases[at + i].name, i);
        }
        file.records.push_back(images);
    }
    Write("old.rp6", LayoutFileBytes(file));

    // The case of each picture by its place.
    const auto loaded = [&](const auto& images) {
        std::vector<int> loads(count, -1);
        for (const TNMImageEx* image : images) {
            const int i = image->Size.Left() / 10;
            if (i >= 0 && i < count) loads[i] = !image->Picture().isNull();
        }
        return loads;
    };
    TLayoutForm form;
    QString error;
    ASSERT_TRUE(FileLoadPro(form, Path("old.rp6"), {}, &error)) << error.toStdString();
    const auto images = [](const auto& objects) {
        std::vector<TNMImageEx*> found;
        for (QWidget* object : objects)
            if (auto* image = dynamic_cast<TNMImageEx*>(object)) found.push_back(image);
        return found;
    };
    const std::vector<int> printed = loaded(images(form.findChildren<QWidget*>()));
    TForm1 window;
    ASSERT_TRUE(window.OpenLayout(Path("old.rp6")));
    const std::vector<int> designed = loaded(images(window.Surface()->Objects().Objects()));
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].name.toStdString());
        EXPECT_EQ(printed[i], int(cases[i].loads)) << "print engine";
        EXPECT_EQ(designed[i], int(cases[i].loads)) << "designer";
    }
}

// A layout of more than 10,000 objects of one kind: each keeps a name of
// its own, saved again none is lost, and a new object gets a free name.
TEST_F(LayoutFiles, MoreThanTenThousandObjectsOfOneKindRoundTripWhole) {
    constexpr int kShapes = 10022;
    LayoutFile file;
    TDesignPage page;
    AppendPageRecords(file, page, {kEstimate, {}, 800}, {}, 225);
    for (int at = 0; at < kShapes; at += layout::shapes::kSlots) {
        LayoutRecord shapes(225, layout::kShapes);
        for (int i = 0; i < layout::shapes::kSlots && at + i < kShapes; ++i) {
            shapes.SetInt(layout::shapes::Band, 1, i);
            shapes.SetInt(layout::shapes::Layout, 1, i);
            shapes.SetInt(layout::shapes::Left, (at + i) % 400, i);
            shapes.SetInt(layout::shapes::Width, 5, i);
            shapes.SetInt(layout::shapes::Height, 5, i);
            shapes.SetInt(layout::shapes::ZOrder, at + i, i);
        }
        file.records.push_back(shapes);
    }
    Write("many.rp8", LayoutFileBytes(file));
    const auto shapeNames = [](TForm1& window) {
        QSet<QString> names;
        int count = 0;
        for (QWidget* object : window.Surface()->Objects().Objects())
            if (dynamic_cast<TNMShapeEx*>(object)) names.insert(object->objectName()), ++count;
        EXPECT_EQ(names.size(), count);
        return count;
    };

    TForm1 window;
    ASSERT_TRUE(window.OpenLayout(Path("many.rp8")));
    EXPECT_EQ(shapeNames(window), kShapes);
    EXPECT_EQ(window.Surface()->Objects().NextObjectNumber("SPrt"), kShapes + 1);
    ASSERT_TRUE(window.SaveLayoutFile(Path("again.rp8")));
    TForm1 check;
    ASSERT_TRUE(check.OpenLayout(Path("again.rp8")));
    EXPECT_EQ(shapeNames(check), kShapes);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.texts().join("|").toStdString();
}

TEST_F(LayoutFiles, TakeOffLayoutIsRefusedAndNeverBecomesTheCurrentFile) {
    TForm1 window;
    window.RepKind = kMaterialTakeOff;
    ASSERT_TRUE(window.SaveLayoutFile(Path("hiroi.rp8")));
    const QByteArray before = Read("hiroi.rp8");
    TForm1 other;
    AddEveryKind(other);
    EXPECT_FALSE(other.OpenLayout(Path("hiroi.rp8")));
    EXPECT_EQ(boxes.texts(), QStringList{"\r\n互換性のないレポートファイルです。（拾い出し表）"});
    EXPECT_EQ(other.RepKind, kMaterialTakeOff);
    EXPECT_EQ(other.Surface()->Objects().Count(), 0);
    EXPECT_TRUE(other.Action("SpObj7")->isEnabled());
    EXPECT_EQ(other.windowTitle(), "レポートエディタ：無題");
    // Save asks for a name rather than writing over the refused file.
    Answer(other, {}, {});
    EXPECT_FALSE(other.Save1Click());
    EXPECT_EQ(Read("hiroi.rp8"), before);
}

// Damaged files, each as the print engine's reader treats it: refused
// with the damage message, or read with a slot skipped or a picture left
// empty; never a crash, hang or runaway allocation. A refused file leaves
// the open layout, its name and its flag as they were.
TEST_F(LayoutFiles, HostileFiles) {
    TForm1 source;
    AddEveryKind(source);
    ASSERT_TRUE(source.SaveLayoutFile(Path("good.rp8")));
    const QByteArray good = Read("good.rp8");
    const auto recordOf = [&](int kind, int sub = -1) {
        for (int at = 0; at < good.size(); at += 225)
            if (good[at] == char(kind) && (sub < 0 || good[at + 1] == char(sub))) return at;
        return -1;
    };
    const auto patched = [&](int at, int offset, QByteArray bytes) {
        QByteArray b = good;
        b.replace(at + offset, bytes.size(), bytes);
        return b;
    };
    const auto i16 = [](int v) { return QByteArray(Bytes(3, 0).i16(1, v).data.mid(1, 2)); };
    const auto i32 = [](int v) { return QByteArray(Bytes(5, 0).i32(1, v).data.mid(1, 4)); };
    QByteArray bigBmp = SamplePicture();
    bigBmp.replace(18, 8, i32(30000) + i32(30000));
    QByteArray hugePicture = good.left(recordOf(layout::kPictureData));
    hugePicture += Bytes(225, 16).i16(1, 11).i32(3, 0x7FFFFFFF).data;

    enum Outcome { kRefused, kRead };
    struct Case {
        const char* what;
        QByteArray bytes;
        Outcome outcome;
    };
    const int shapes = recordOf(layout::kShapes), label = recordOf(layout::kLabel);
    const int lines = recordOf(layout::kLineGrids), head = recordOf(layout::kMeisaiGrid, 0);
    const int columns = recordOf(layout::kMeisaiGrid, 1);
    const QByteArray unset = QByteArray(16, '\xff');  // eight heights of 0xFFFF
    const Case cases[] = {
        {"last record cut", good.left(good.size() - 1), kRefused},
        {"empty file", QByteArray(), kRefused},
        {"report kind no digit", patched(0, 3, "x"), kRefused},
        {"band byte 9", patched(shapes, 1, "\x09"), kRead},
        {"layout byte 8", patched(shapes, 8, "\x08"), kRead},
        {"column count 255", patched(lines, 63, "\xff"), kRefused},
        {"detail grid of 255 columns", patched(head, 33, "\xff"), kRead},
        {"column numbers past the count", patched(columns, 2, i16(300)), kRead},
        {"row count 0", patched(head, 34, QByteArray(1, '\0')), kRead},
        {"band heights 0xFFFF", patched(0, 18, unset), kRefused},
        {"detail height 0xFFFF of layout 2", patched(0, 28, i16(-1)), kRefused},
        {"a named layout's band heights 0xFFFF", patched(recordOf(layout::kLayoutTable), 121, unset + unset), kRefused},
        {"font size 0", patched(label, 172, i32(0)), kRefused},
        {"font size 2000", patched(label, 172, i32(2000)), kRefused},
        {"invalid Shift-JIS", patched(label, 11, "\x81\x20\xff\xfe"), kRead},
        {"picture total 0x7FFFFFFF", hugePicture, kRead},
        {"picture neither BMP nor JPEG", patched(recordOf(layout::kPictureData), 7, "GIF89a"), kRead},
        {"picture of 30000 x 30000 pixels", patched(recordOf(layout::kPictureData), 7, bigBmp), kRead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("hostile.rp8", c.bytes);
        TForm1 window;
        ASSERT_TRUE(window.OpenLayout(Path("good.rp8")));
        window.Tag = 1;
        const QMap<QString, QString> before = DescribeObjects(window);
        boxes.clear();
        const bool opened = window.OpenLayout(Path("hostile.rp8"));
        EXPECT_EQ(opened, c.outcome == kRead);
        TLayoutForm printed;
        EXPECT_EQ(FileLoadPro(printed, Path("hostile.rp8"), {}, nullptr), c.outcome == kRead);
        if (c.outcome == kRefused) {
            EXPECT_EQ(boxes.texts(), QStringList{"レイアウトファイルが壊れています。\r\nhostile.rp8"});
            ExpectSameObjects(DescribeObjects(window), before);
            EXPECT_EQ(window.windowTitle(), "レポートエディタ：good.rp8");
            EXPECT_EQ(window.Tag, 1);
            // Nothing of the refused file reaches what Save As writes.
            ASSERT_TRUE(window.SaveLayoutFile(Path("again.rp8")));
            EXPECT_EQ(Read("again.rp8"), good);
        }
    }
}

// A layout the print engine would refuse is saved all the same, then named.
// A band typed taller than the file's field holds is saved at the tallest
// it holds, a negative one at 0: the layout opens again in both readers,
// not refused as damaged.
TEST_F(LayoutFiles, ABandHeightTheFileCannotHoldIsSavedAtTheNearestItHolds) {
    const struct {
        const char* typed;
        const char* reopened;
    } heights[] = {{"4000", "3276.7"}, {"-5", "0"}, {"-3276.8", "0"}, {"-4000", "0"}};
    for (const auto& h : heights) {
        SCOPED_TRACE(h.typed);
        boxes.clear();
        TForm1 window;
        window.Page.KouGrd1[0][kKouFoot] = h.typed;
        ASSERT_TRUE(window.SaveLayoutFile(Path("tall.rp8")));
        TForm1 reopened;
        ASSERT_TRUE(reopened.OpenLayout(Path("tall.rp8"))) << boxes.texts().join(" | ").toStdString();
        EXPECT_EQ(reopened.Page.KouGrd1[0][kKouFoot], h.reopened);
        TLayoutForm printed;
        EXPECT_TRUE(FileLoadPro(printed, Path("tall.rp8"), {}, nullptr));
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(" | ").toStdString();
    }
}

TEST_F(LayoutFiles, LayoutWithoutDetailRowsIsSavedThenWarnedOf) {
    TForm1 window;
    window.Page.KouGrd1[1][kKouRows] = "";
    window.Page.KouGrd1[0][kKouRows] = "";
    ASSERT_TRUE(window.SaveLayoutFile(Path("norows.rp8")));
    EXPECT_TRUE(QFile::exists(Path("norows.rp8")));
    EXPECT_EQ(boxes.texts(), QStringList{"レイアウトの明細行数が正しくありません。\r\n明細を印刷する行がありません。"});
}

TEST_F(LayoutFiles, OpenFilterIsTheDesignersOwn) {
    EXPECT_EQ(kLayoutOpenFilter,
              "ネモリア8 レポートファイル (*.rp8)|*.rp8|ネモリア7 レポートファイル (*.rp6)|*.rp6|ネモリア6 "
              "レポートファイル (*.rp5)|*.rp5|ネモリア5 レポートファイル (*.rp4)|*.rp4|ネモリア4 レポートファイル "
              "(*.rp2)|*.rp2|ネモリア1-3 レポートファイル (*.nrp)|*.nrp|ガルダン2 レポートファイル (*.rp3)|*.rp3|"
              "ガルダン1 レポートファイル (*.rp1)|*.rp1|全てのレポートファイル (*.nrp;*.rp1;*.rp2;*.rp3;*.rp4;*.rp6;"
              "*.rp8)|*.nrp;*.rp1;*.rp2;*.rp3;*.rp4;*.rp5;*.rp6;*.rp8");
    const QStringList filters = QtNameFilters(kLayoutOpenFilter);
    ASSERT_EQ(filters.size(), 9);
    EXPECT_EQ(filters[0], "ネモリア8 レポートファイル (*.rp8) (*.rp8)");
    EXPECT_TRUE(filters[8].endsWith("(*.nrp *.rp1 *.rp2 *.rp3 *.rp4 *.rp5 *.rp6 *.rp8)"));
}

TEST_F(LayoutFiles, SaveWritesOnlyAnRp8WithAFolderElseSaveAs) {
    TForm1 window;
    AddEveryKind(window);
    window.Tag = 1;
    // Untitled: Save runs Save As, whose cancel writes nothing.
    Answer(window, {}, {});
    EXPECT_FALSE(window.Save1Click());
    EXPECT_EQ(window.Tag, 1);
    Answer(window, {}, Path("a.rp8"));
    ASSERT_TRUE(window.Save1Click());
    EXPECT_EQ(window.windowTitle(), "レポートエディタ：a.rp8");
    EXPECT_EQ(DataDir(), QDir(Path("")).absolutePath());
    EXPECT_EQ(window.Tag, 0);
    // Now Save overwrites without asking.
    Answer(window, {}, Path("unused.rp8"));
    window.Page.KouGrd1[2][kKouName] = "変更";
    ASSERT_TRUE(window.Save1Click());
    EXPECT_FALSE(QFile::exists(Path("unused.rp8")));
    TForm1 check;
    ASSERT_TRUE(check.OpenLayout(Path("a.rp8")));
    EXPECT_EQ(check.Page.KouGrd1[2][kKouName], "変更");

    // An .rp6 layout: Save asks for a name; saved as .rp6 again, version 600 without a question.
    Answer(check, {}, Path("b.rp6"));
    check.SetCurrentFile(Path("b.rp6"));
    boxes.clear();
    ASSERT_TRUE(check.Save1Click());
    EXPECT_EQ(suggested, "b");
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(Read("b.rp6").mid(1, 2), QByteArray("\x58\x02", 2));
}

// Save clears the selection first, whether it writes at once or runs Save
// As; Save As proposes the caption's name without its extension, "無題" for
// a new layout.
TEST_F(LayoutFiles, SaveClearsTheSelectionAndSaveAsProposesTheCaptionsName) {
    const struct {
        const char* current;  // nullptr: untitled
        bool saveAs;          // Save runs Save As
        const char* proposed;
    } cases[] = {
        {nullptr, true, "無題"},
        {"b.rp6", true, "b"},
        {"見積.v2.nrp", true, "見積.v2"},
        {"a.rp8", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current ? c.current : "untitled");
        TForm1 window;
        QWidget* shape = AddObject<TNMShapeEx>(window, "SPrt11", 1);
        if (c.current) {
            Write(c.current, "");
            window.SetCurrentFile(Path(c.current));
        }
        window.SelObjs.emplace_back(shape);
        window.EditState = kSelected;
        suggested = "not asked";
        Answer(window, {}, Path("saved.rp8"));
        ASSERT_TRUE(window.Save1Click());
        EXPECT_TRUE(window.SelObjs.empty());
        EXPECT_EQ(suggested, c.saveAs ? QString::fromUtf8(c.proposed) : QStringLiteral("not asked"));
    }
}

// A read-only layout is refused by Save and Save As, in every format, with
// the estimate saves' message; the file stays as it was.
TEST_F(LayoutFiles, AReadOnlyLayoutIsRefusedAndKept) {
    TForm1 window;
    AddEveryKind(window);
    for (const char* name : {"ro.rp8", "ro.rp6", "ro.nrp"}) {
        SCOPED_TRACE(name);
        Write(name, "kept as it is");
        ASSERT_TRUE(QFile::setPermissions(Path(name), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        boxes.clear();
        boxes.answers = {MsgResult::Ok};
        Answer(window, {}, Path(name));
        EXPECT_FALSE(window.SaveAs1Click());
        EXPECT_EQ(boxes.texts().last(), kReadOnlyTargetMessage);
        EXPECT_EQ(Read(name), "kept as it is");
    }
    // Save over the layout's own file, made read-only since it was opened.
    Answer(window, {}, Path("own.rp8"));
    ASSERT_TRUE(window.SaveAs1Click());
    const QByteArray saved = Read("own.rp8");
    ASSERT_TRUE(QFile::setPermissions(Path("own.rp8"), QFileDevice::ReadOwner));
    boxes.clear();
    EXPECT_FALSE(window.Save1Click());
    EXPECT_EQ(boxes.texts(), QStringList{kReadOnlyTargetMessage});
    EXPECT_EQ(Read("own.rp8"), saved);
    QStringList left = QDir(Path("")).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.filter("~=").isEmpty()) << left.join("|").toStdString();
}

TEST_F(LayoutFiles, OlderFormatsAskFirstAndReopenWhatTheyKept) {
    TForm1 window;
    AddEveryKind(window);
    AddObject<TNMLabelEx>(window, "KPrt1300", 1);
    window.SetCurrentFile(QString());
    window.Tag = 1;
    Answer(window, {}, Path("old.rp2"));
    boxes.answers = {MsgResult::Cancel};
    EXPECT_FALSE(window.SaveAs1Click());
    EXPECT_FALSE(QFile::exists(Path("old.rp2")));
    EXPECT_EQ(window.windowTitle(), "レポートエディタ：無題");
    EXPECT_EQ(window.Tag, 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(boxes.beeps, 1);

    boxes.clear();
    boxes.answers = {MsgResult::Ok};
    ASSERT_TRUE(window.SaveAs1Click());
    EXPECT_EQ(window.windowTitle(), "レポートエディタ：old.rp2");
    EXPECT_EQ(window.Tag, 0);
    EXPECT_FALSE(window.Surface()->Objects().Contains("KPrt1300"));  // reopened as kept
    EXPECT_TRUE(window.Surface()->Objects().Contains("KPrt127"));

    // .rp1: its own question; the pictures stay behind.
    Answer(window, {}, Path("old.rp1"));
    boxes.clear();
    boxes.answers = {MsgResult::Ok};
    ASSERT_TRUE(window.SaveAs1Click());
    EXPECT_TRUE(boxes.shown[0].text.startsWith("ガルダンのバージョンで保存すると"));
    EXPECT_EQ(Read("old.rp1").size() % 207, 0);
    EXPECT_TRUE(dynamic_cast<TNMImageEx*>(window.Surface()->Objects().Find("IPrt11"))->Picture().isNull());

    // A name it cannot write: nothing written, said so, nothing changes.
    window.Tag = 1;
    Answer(window, {}, Path("name.rp3"));
    boxes.clear();
    EXPECT_FALSE(window.SaveAs1Click());
    EXPECT_FALSE(QFile::exists(Path("name.rp3")));
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(window.windowTitle(), "レポートエディタ：old.rp1");
    EXPECT_EQ(window.Tag, 1);
}

TEST_F(LayoutFiles, YesToTheQuestionWithoutASaveCountsAsCancel) {
    TForm1 window;
    AddEveryKind(window);
    window.Tag = 1;
    Write("other.rp8", Read("none"));  // not read: the open is cancelled first
    Answer(window, Path("other.rp8"), {});
    boxes.answers = {MsgResult::Yes};
    EXPECT_FALSE(window.Open1Click());
    EXPECT_TRUE(window.Surface()->Objects().Contains("SPrt11"));
    EXPECT_EQ(window.Tag, 1);
    // A save that fails (a folder that is not there) counts as Cancel too.
    Answer(window, Path("other.rp8"), Path("missing/x.rp8"));
    boxes.clear();
    boxes.answers = {MsgResult::Yes};
    EXPECT_FALSE(window.Open1Click());
    EXPECT_EQ(boxes.texts().size(), 2);  // the question, the failure
    EXPECT_TRUE(window.Surface()->Objects().Contains("SPrt11"));
    EXPECT_EQ(window.windowTitle(), "レポートエディタ：無題");
    EXPECT_EQ(window.Tag, 1);
    // And New likewise.
    Answer(window, {}, {});
    int asked = 0;
    window.ChooseReportKind = [&](QWidget*) -> std::optional<int> { return ++asked, 1; };
    boxes.answers = {MsgResult::Yes};
    window.New1Click();
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(window.Surface()->Objects().Contains("SPrt11"));
}

// A save killed at each point of its sequence leaves the old layout or the
// complete new one at the name.
TEST_F(LayoutFiles, SaveKilledAtAnyStepLeavesAWholeLayout) {
    TForm1 window;
    ASSERT_TRUE(window.SaveLayoutFile(Path("k.rp8")));
    const QByteArray old = Read("k.rp8");
    AddEveryKind(window);
    for (const SaveStep killedAt : {SaveStep::WorkFileCreated, SaveStep::WorkFileWritten, SaveStep::Renamed,
                                    SaveStep::FolderSynced}) {
        SCOPED_TRACE(static_cast<int>(killedAt));
        Write("k.rp8", old);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SetSaveStepHookForTesting([killedAt](SaveStep step) {
                if (step == killedAt) ::kill(::getpid(), SIGKILL);
            });
            window.SaveLayoutFile(Path("k.rp8"));
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        const bool renamed = killedAt == SaveStep::Renamed || killedAt == SaveStep::FolderSynced;
        if (!renamed) {
            EXPECT_EQ(Read("k.rp8"), old);
        } else {
            TForm1 check;
            ASSERT_TRUE(check.OpenLayout(Path("k.rp8")));
            ExpectSameObjects(DescribeObjects(check), DescribeObjects(window));
        }
        // The next save goes through and leaves only the name.
        ASSERT_TRUE(window.SaveLayoutFile(Path("k.rp8")));
        EXPECT_EQ(QDir(Path("")).entryList({"*k.rp8"}, QDir::Files | QDir::Hidden), QStringList{"k.rp8"});
    }
}

}  // namespace
}  // namespace nm::test
