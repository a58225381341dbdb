// The object property dialogs on a shown designer window: the position and
// size base, labels, shapes, pictures and print items, with their OK,
// Cancel and the Undo that follows.
#include "designer/dialogs/objects/image_dialog.h"
#include "designer/dialogs/objects/label_dialog.h"
#include "designer/dialogs/objects/pen_lists.h"
#include "designer/dialogs/objects/print_item_dialog.h"
#include "designer/dialogs/objects/shape_dialog.h"
#include "designer/editing/editing_fixture.h"
#include "layoutfile/printitems/print_item_catalog.h"
#include "layoutobjects/device_geometry.h"
#include "layoutobjects/image_ex.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/screen_units.h"
#include "platform/jpeg_image.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

namespace nm::test {
namespace {

using namespace nm::designer;

// Fixture for the object property dialogs; SetUp and Select work as in the line grid tests.
class ObjectDialogs : public EditingFixture {
public:
    void SetUp() override {
        EditingFixture::SetUp();
        window->BtOkClick();
        window->Tag = 0;
    }
    void Select(QWidget* object) {
        Editor().ResetObj();
        window->SelObjs.emplace_back(object);
        window->EditState = kSelected;
    }
    template <class T>
    T* Add(const QString& name, const QRect& bounds, int band = 1) {
        auto* object = new T;
        object->setObjectName(name);
        window->Surface()->AddObject(object, Band(band));
        object->setGeometry(bounds);
        PutDSizeToLSize(object, window->Surface()->PixelsPerInch());
        return object;
    }
    TNMLabelEx* AddLabel(const QString& name, const QString& caption, const QRect& bounds) {
        auto* label = Add<TNMLabelEx>(name, bounds);
        label->SetCaption(caption);
        return label;
    }
    // Item texts in list order, so that a whole list can be compared in one expectation.
    static QStringList Items(const QComboBox* box) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        return items;
    }
};

// cNo1 lists only shape names with "1" right after "SPrt", and shows the rest of the name.
// "SPrt13" gives "3" and "SPrt1123" gives "123". "SPrt27" is left out although it sits on band 1,
// and the label is left out by its prefix. Picking "123" selects the third shape and makes its
// band 3 current. The left field then shows its 80 px in millimetres.
TEST_F(ObjectDialogs, NumberListHoldsTheKindOfTheLayoutShownAndSwitchesTheSelection) {
    QWidget* first = AddShape("SPrt13", {10, 10, 40, 20});
    AddShape("SPrt27", {10, 40, 40, 20});
    QWidget* third = AddShape("SPrt1123", {80, 10, 40, 20}, 3);
    AddLabel("LPrt15", "x", {10, 70, 40, 20});
    Select(first);
    TFrmISp dialog(*window);
    EXPECT_EQ(dialog.windowTitle(), "オブジェクト情報");
    EXPECT_EQ(dialog.Label2->text(), "図形");
    // Whole numbers, however many digits.
    EXPECT_EQ(Items(dialog.cNo1), (QStringList{"3", "123"}));
    EXPECT_EQ(dialog.cNo1->currentText(), "3");

    dialog.cNo1->setCurrentIndex(1);
    EXPECT_EQ(window->SelObjs.front().data(), third);
    EXPECT_EQ(Editor().CurBand, 3);
    EXPECT_EQ(dialog.edLeft->text(), MmText(PixelsToMm(80)));
}

// edLeft is read as millimetres and stored in tenths, rounded half away from zero: 10.25 gives
// 102.5, stored as 103, and 10.24 gives 102. Text that is no number, empty text or 5000 shows one
// message. The dialog is then not accepted and the logical size, x and Tag are left as they were.
// An accepted value moves x to MmToPixels(96, value) and sets Tag to 1.
TEST_F(ObjectDialogs, OkSetsBoundsAndTenthsFromTheEditsBadTextChangesNothing) {
    const struct {
        const char* left;
        int tenths;  // logical left
        bool taken;
        int messages;
    } cases[] = {
        {"10.25", 103, true, 0},   // halves away from zero
        {"10.24", 102, true, 0},
        {"0", 0, true, 0},
        {"1.2.3", 0, false, 1},    // no number
        {"", 0, false, 1},
        {"5000", 0, false, 1},     // beyond what a layout stores
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.left);
        window->Surface()->FreeObjects(0);
        QWidget* shape = AddShape("SPrt11", {100, 10, 40, 20});
        const LogicalSize before = GetObjectLSize(shape);
        Select(shape);
        // Messages and Tag are reset for every case, so the counts belong to this case alone.
        boxes.clear();
        window->Tag = 0;
        TFrmISp dialog(*window);
        dialog.edLeft->setText(QString::fromLatin1(t.left));
        dialog.Button1Click();
        EXPECT_EQ(int(boxes.shown.size()), t.messages);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, t.taken);
        if (t.taken) {
            EXPECT_EQ(GetObjectLSize(shape).left, t.tenths);
            EXPECT_EQ(shape->x(), MmToPixels(96, QString::fromLatin1(t.left).toDouble()));
            EXPECT_EQ(window->Tag, 1);
        } else {
            EXPECT_EQ(GetObjectLSize(shape), before);
            EXPECT_EQ(shape->x(), 100);
            EXPECT_EQ(window->Tag, 0);
        }
    }
}

// UndoKind is set to 1 beforehand. Cancel (Button2) sets it back to 0 and does not apply the typed
// left of 50, so x stays 100.
TEST_F(ObjectDialogs, CancelLeavesNothingToUndo) {
    QWidget* shape = AddShape("SPrt11", {100, 10, 40, 20});
    Select(shape);
    window->UndoKind = 1;
    TFrmISp dialog(*window);
    dialog.edLeft->setText("50");
    dialog.Button2->click();
    EXPECT_EQ(window->UndoKind, 0);
    EXPECT_EQ(shape->x(), 100);
}

// Checking cAuto disables both size edits. OK with a longer caption widens the label past its 60
// px, and the logical width becomes the new pixel width in tenths of a millimetre, rounded half
// away. UndoKind 4 marks this change. The first Undo1Click restores the caption, MAuto off and the
// old logical width. A second Undo1Click brings the new state back, so undo swaps the two states
// rather than only going back.
TEST_F(ObjectDialogs, LabelWithAutoSizeWidensToItsTextAndUndoExchangesTextAndAutoSize) {
    TNMLabelEx* label = AddLabel("LPrt11", "短い", {20, 10, 60, 16});
    label->SetMAuto(false);
    // Records the logical size at 96 pixels per inch with MAuto off; this is the width the Undo
    // check compares against.
    PutDSizeToLSize(label, 96);
    Select(label);
    const int oldLogicalWidth = GetObjectLSize(label).width;
    {
        TFrmILb dialog(*window);
        EXPECT_EQ(dialog.edMoji->text(), "短い");
        EXPECT_TRUE(dialog.edWidth->isEnabled());
        dialog.cAuto->click();
        EXPECT_FALSE(dialog.edWidth->isEnabled());
        EXPECT_FALSE(dialog.edHeight->isEnabled());
        dialog.edMoji->setText("ずっと長い見出しの文字");
        dialog.Button1Click();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(label->Caption(), "ずっと長い見出しの文字");
    EXPECT_TRUE(label->MAuto());
    EXPECT_GT(label->width(), 60);
    EXPECT_EQ(GetObjectLSize(label).width, RoundHalfAway(PixelsToMm(label->width()) * 10.0L));
    EXPECT_EQ(window->UndoKind, 4);

    window->Undo1Click();
    EXPECT_EQ(label->Caption(), "短い");
    EXPECT_FALSE(label->MAuto());
    EXPECT_EQ(GetObjectLSize(label).width, oldLogicalWidth);
    window->Undo1Click();
    EXPECT_EQ(label->Caption(), "ずっと長い見出しの文字");
    EXPECT_TRUE(label->MAuto());
}

// On a label that is already auto-sized, cAuto opens checked and width and height are disabled,
// while the top field stays editable.
TEST_F(ObjectDialogs, LabelDialogOpenedOnAnAutoSizedLabelDisablesTheSize) {
    TNMLabelEx* label = AddLabel("LPrt11", "見出し", {20, 10, 60, 16});
    label->SetMAuto(true);
    Select(label);
    TFrmILb dialog(*window);
    EXPECT_TRUE(dialog.cAuto->isChecked());
    EXPECT_FALSE(dialog.edWidth->isEnabled());
    EXPECT_FALSE(dialog.edHeight->isEnabled());
    EXPECT_TRUE(dialog.edTop->isEnabled());
}

// Here the ListBox1 row is the pen width itself: row 0 gives width 0 with the chosen style. Rows 2
// and 3 disable ListBox2 and give a solid pen whatever style was picked first. Kinds 2 and 4 end
// with NoBrush even when a fill is asked for. Every OK records UndoKind 5.
TEST_F(ObjectDialogs, ShapeKindWidthAndFillDecidePenAndBrush) {
    const struct {
        const char* what;
        int kind;       // RGrp1 entry
        int width;      // ListBox1 entry
        int style;      // ListBox2 entry chosen before the width
        bool filled;    // 有り
        Qt::BrushStyle brush;
        Qt::PenStyle pen;
        bool stylesEnabled;
    } cases[] = {
        {"filled rectangle, thin dashes", 0, 0, 1, true, Qt::SolidPattern, Qt::DashLine, true},
        {"circle without fill", 1, 1, 2, false, Qt::NoBrush, Qt::DotLine, true},
        {"a vertical line clears the brush", 2, 1, 0, true, Qt::NoBrush, Qt::SolidLine, true},
        {"top and bottom lines clear it too", 4, 0, 0, true, Qt::NoBrush, Qt::SolidLine, true},
        {"width 2 is solid", 0, 2, 3, true, Qt::SolidPattern, Qt::SolidLine, false},
        {"width 3 is solid", 0, 3, 4, true, Qt::SolidPattern, Qt::SolidLine, false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        window->Surface()->FreeObjects(0);
        auto* shape = static_cast<TNMShapeEx*>(AddShape("SPrt11", {10, 10, 40, 40}));
        shape->SetBrush(QBrush(Qt::white, Qt::NoBrush));
        Select(shape);
        TFrmISp dialog(*window);
        dialog.show();
        EXPECT_TRUE(dialog.rNuri1->isChecked());
        EXPECT_FALSE(dialog.btnColor->isEnabled());
        dialog.RGrp1[t.kind]->click();
        dialog.ListBox2->setCurrentRow(t.style);
        dialog.ListBox1->setCurrentRow(t.width);
        dialog.ListBox1Click();
        EXPECT_EQ(dialog.ListBox2->isEnabled(), t.stylesEnabled);
        // rNuri2 is clicked only while it is enabled. Otherwise it is checked directly, so a
        // NoBrush result for the line kinds comes from the kind and not from an unchecked radio.
        if (t.filled && dialog.rNuri2->isEnabled()) {
            dialog.rNuri2->click();
            EXPECT_TRUE(dialog.btnColor->isEnabled());
        }
        if (t.filled && !dialog.rNuri2->isEnabled()) dialog.rNuri2->setChecked(true);
        dialog.Color = Qt::red;
        dialog.Button1Click();
        EXPECT_EQ(int(shape->Shape()), t.kind);
        EXPECT_EQ(shape->Pen().width(), t.width);
        EXPECT_EQ(shape->Pen().style(), t.pen);
        EXPECT_EQ(shape->Brush().style(), t.brush);
        EXPECT_EQ(window->UndoKind, 5);
    }
}

// The shape starts as a rectangle with a 1 px dashed pen, a yellow brush and a width of 40. OK
// changes the kind to RGrp1 entry 3 (nmsHorLine), the width row to 3 and the width to 30 mm. One
// Undo1Click restores kind, pen, brush and the 40 px width together.
TEST_F(ObjectDialogs, ShapeUndoBringsBackPenKindAndBrush) {
    auto* shape = static_cast<TNMShapeEx*>(AddShape("SPrt11", {10, 10, 40, 40}));
    shape->SetPen(QPen(Qt::black, 1, Qt::DashLine));
    shape->SetBrush(QBrush(Qt::yellow));
    Select(shape);
    {
        TFrmISp dialog(*window);
        dialog.show();
        dialog.RGrp1[3]->click();
        dialog.ListBox1->setCurrentRow(3);
        dialog.ListBox1Click();
        dialog.edWidth->setText("30");
        dialog.Button1Click();
    }
    EXPECT_EQ(shape->Shape(), nmsHorLine);
    window->Undo1Click();
    EXPECT_EQ(shape->Shape(), nmsRectangle);
    EXPECT_EQ(shape->Pen().width(), 1);
    EXPECT_EQ(shape->Pen().style(), Qt::DashLine);
    EXPECT_EQ(shape->Brush(), QBrush(Qt::yellow));
    EXPECT_EQ(shape->width(), 40);
}

// A solid RGB32 image of the given size and colour, so tests can tell pictures apart by size and
// first pixel.
QImage Picture(QSize size, QColor color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The image starts as an 8x8 blue picture named old.bmp. The scratch folder gets a 20x10 green
// bitmap. damaged.jpg holds only the first 40 bytes of an encoded JPEG, so it cannot be read as a
// whole picture.
TEST_F(ObjectDialogs, PictureReadCancelAndDamagedFiles) {
    auto* image = Add<TNMImageEx>("IPrt11", {10, 10, 50, 50});
    image->SetPicture(Picture({8, 8}, Qt::blue));
    image->FileName = "old.bmp";
    Select(image);
    const QString bitmap = world.scratch.file("new.bmp");
    ASSERT_TRUE(Picture({20, 10}, Qt::green).save(bitmap, "BMP"));
    const QString damaged = world.scratch.file("damaged.jpg");
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(EncodeJpeg(Picture({16, 16}, Qt::red)).left(40));
    }
    {
        // A damaged picture is named and changes nothing.
        TFrmIImg dialog(*window);
        EXPECT_EQ(dialog.Label2->text(), "絵");
        EXPECT_FALSE(dialog.CkBox2->isVisible());
        EXPECT_FALSE(dialog.ReadPicture(damaged));
        EXPECT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(image->Picture().size(), QSize(8, 8));
        // NewBit stays empty, so a later OK has no new file name to store.
        EXPECT_TRUE(dialog.NewBit.isEmpty());
        // A good one shows at once; Cancel puts the old one back.
        EXPECT_TRUE(dialog.ReadPicture(bitmap));
        EXPECT_EQ(image->Picture().size(), QSize(20, 10));
        // NewBit holds the bare file name, "new.bmp", not the scratch path.
        EXPECT_EQ(dialog.NewBit, "new.bmp");
        // Cancel (Button2Click) puts back the 8x8 blue picture and old.bmp and records no undo, as
        // the UndoKind of 0 below shows.
        dialog.Button2Click();
    }
    EXPECT_EQ(image->Picture().size(), QSize(8, 8));
    EXPECT_EQ(image->Picture().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(image->FileName, "old.bmp");
    EXPECT_EQ(window->UndoKind, 0);
    {
        // OK keeps the new picture and its name; its own size.
        TFrmIImg dialog(*window);
        dialog.show();
        EXPECT_TRUE(dialog.ReadPicture(bitmap));
        // CkBox1 turns AutoSize on and CkTran1 turns on the translucent background. After OK the
        // logical width is taken from the 20 px picture and UndoKind is 6. Undo then restores
        // AutoSize off and the 50 px width.
        dialog.CkBox1->click();
        dialog.CkTran1->click();
        dialog.Button1Click();
    }
    EXPECT_EQ(image->Picture().size(), QSize(20, 10));
    EXPECT_EQ(image->FileName, "new.bmp");
    EXPECT_TRUE(image->AutoSize);
    EXPECT_TRUE(image->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(GetObjectLSize(image).width, RoundHalfAway(PixelsToMm(20) * 10.0L));
    EXPECT_EQ(window->UndoKind, 6);
    window->Undo1Click();
    EXPECT_FALSE(image->AutoSize);
    EXPECT_EQ(image->width(), 50);
}

// WritePicture picks the format from the extension, in either case. ".jpg" and ".JPG" write JPEG,
// which starts with FF D8. ".bmp" and a name with no extension write a bitmap, which starts with
// "BM". Each file reads back at 24x12.
TEST_F(ObjectDialogs, PictureWrittenAsJpegOrBitmapByItsName) {
    auto* image = Add<TNMImageEx>("IPrt11", {10, 10, 50, 50});
    image->SetPicture(Picture({24, 12}, Qt::red));
    Select(image);
    TFrmIImg dialog(*window);
    const struct {
        const char* name;
        const char* format;
    } cases[] = {{"out.jpg", "jpeg"}, {"OUT2.JPG", "jpeg"}, {"out.bmp", "bmp"}, {"out", "bmp"}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        const QString path = world.scratch.file(QString::fromLatin1(t.name));
        ASSERT_TRUE(dialog.WritePicture(path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(QImage::fromData(bytes).size(), QSize(24, 12));
        EXPECT_EQ(bytes.startsWith("BM"), QByteArray(t.format) == "bmp");
        EXPECT_EQ(bytes.startsWith("\xFF\xD8"), QByteArray(t.format) == "jpeg");
    }
    // A folder that is not there: a message, nothing written.
    EXPECT_FALSE(dialog.WritePicture(world.scratch.file("missing/out.bmp")));
    // The failing write also shows a message.
    EXPECT_FALSE(boxes.shown.empty());
}

// Helpers that find a row of StrGrd2 by its caption in column 1 or by code.
class PrintItemDialog : public ObjectDialogs {
public:
    int RowOf(const TFrmInfK& dialog, const QString& caption) const {
        for (int r = 0; r < dialog.StrGrd2->rowCount(); ++r)
            if (dialog.StrGrd2->item(r, 1)->text() == caption) return r;
        return -1;
    }
    // Moves the current cell down row by row until ChosenCode matches. This leaves the grid on the
    // found row, or on the last row when no row matches.
    int RowOfCode(const TFrmInfK& dialog, int code) const {
        for (int r = 0; r < dialog.StrGrd2->rowCount(); ++r) {
            dialog.StrGrd2->setCurrentCell(r, 1);
            if (dialog.ChosenCode() == code) return r;
        }
        return -1;
    }
};

// The labels KPrt127 and KPrt1144 put codes 27 and 144 on the layout, and the dialog opens on 27.
// Code 27 enables yen, comma and auto size but not wrap. Code 144 enables only wrap. Code 1 has no
// label, so OK is disabled, top and width are empty and its caption is drawn in the disabled text
// colour. edHsyCD stays disabled throughout.
TEST_F(PrintItemDialog, OpensOnTheItemAndEnablesTheOptionsTheItemHas) {
    TNMLabelEx* amount = AddLabel("KPrt127", "123", {10, 10, 60, 16});
    AddLabel("KPrt1144", "memo", {10, 30, 60, 16});
    amount->SetShowYen(true);
    Select(amount);
    TFrmInfK dialog(*window, 27);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "印刷項目設定");
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dialog.StrGrd2->horizontalHeaderItem(0)->text(), "No.");
    EXPECT_EQ(dialog.StrGrd2->horizontalHeaderItem(1)->text(), "項目名");
    EXPECT_EQ(dialog.ChosenCode(), 27);
    EXPECT_TRUE(dialog.BtnOk->isEnabled());
    EXPECT_TRUE(dialog.cYen->isChecked());
    const int amountRow = dialog.StrGrd2->currentRow();
    // The palette's disabled text colour; the row of the item the dialog opened on is not drawn in
    // it.
    const QColor grey = dialog.palette().color(QPalette::Disabled, QPalette::Text);
    EXPECT_NE(dialog.StrGrd2->item(amountRow, 1)->foreground().color(), grey);

    const struct {
        int code;
        bool ok, yen, wrap, autoSize, kindCode;
    } cases[] = {
        {27, true, true, false, true, false},
        {144, true, false, true, false, false},
        {1, false, false, false, false, false},  // not on the layout
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.code);
        const int row = RowOfCode(dialog, t.code);
        ASSERT_GE(row, 0);
        dialog.StrGrd2Click(row);
        EXPECT_EQ(dialog.BtnOk->isEnabled(), t.ok);
        if (!t.ok) {
            EXPECT_TRUE(dialog.edTop->text().isEmpty());
            EXPECT_TRUE(dialog.edWidth->text().isEmpty());
            EXPECT_EQ(dialog.StrGrd2->item(row, 1)->foreground().color(), grey);
            continue;
        }
        EXPECT_EQ(dialog.cYen->isEnabled(), t.yen);
        EXPECT_EQ(dialog.cKanma->isEnabled(), t.yen);
        EXPECT_EQ(dialog.cWrap->isEnabled(), t.wrap);
        EXPECT_EQ(dialog.cAuto->isEnabled(), t.autoSize);
        EXPECT_EQ(dialog.UpDown1->isEnabled(), t.autoSize);
        EXPECT_EQ(dialog.edHsyCD->isEnabled(), t.kindCode);
    }
}

// ChooseFont is replaced so that BtnFontClick gets size 20 bold without opening a font dialog. OK
// then stores right alignment, yen, comma and spacing -7. The left of 30.5 mm becomes 305 tenths.
// UndoKind 3 and Tag 1 are recorded. A single Undo1Click restores all of it, including the font
// and the logical size.
TEST_F(PrintItemDialog, OkChangesTheItemAndUndoBringsEverythingBack) {
    TNMLabelEx* amount = AddLabel("KPrt127", "123", {10, 10, 60, 16});
    const LayoutFont oldFont = amount->Font();
    const LogicalSize oldSize = GetObjectLSize(amount);
    Select(amount);
    window->ChooseFont = [](QWidget*, const LayoutFont& font) {
        LayoutFont chosen = font;
        chosen.Size = 20;
        chosen.Style = fsBold;
        return std::optional<LayoutFont>(chosen);
    };
    {
        TFrmInfK dialog(*window, 27);
        dialog.show();
        dialog.BtnFontClick();
        dialog.rAlign[1]->click();
        dialog.cYen->click();
        dialog.cKanma->click();
        dialog.UpDown1->setValue(-7);
        dialog.edLeft->setText("30.5");
        dialog.BtnOkClick();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(amount->Font().Size, 20);
    EXPECT_EQ(amount->Alignment(), taRightJustify);
    EXPECT_TRUE(amount->ShowYen());
    EXPECT_TRUE(amount->ShowKanma());
    EXPECT_EQ(amount->FontSpace(), -7);
    EXPECT_EQ(GetObjectLSize(amount).left, 305);
    EXPECT_EQ(window->UndoKind, 3);
    EXPECT_EQ(window->Tag, 1);

    window->Undo1Click();
    EXPECT_EQ(amount->Font(), oldFont);
    EXPECT_EQ(amount->Alignment(), taLeftJustify);
    EXPECT_FALSE(amount->ShowYen());
    EXPECT_FALSE(amount->ShowKanma());
    EXPECT_EQ(amount->FontSpace(), 0);
    EXPECT_EQ(GetObjectLSize(amount), oldSize);
}

}  // namespace
}  // namespace nm::test
