/*
 * Makes new layout objects for the creation tools SpObj1 to SpObj7. CreateToolObject finds the
 * checked tool, builds a Creation from the band pressed and its widget, and calls the matching
 * creator, which names, places and sizes a new widget. CreateToolObject then adds the widget to
 * the surface, records its display geometry as its logical size and selects it. A creator that
 * returns nullptr (a cancelled dialog, a print item already on the page, an unreadable picture)
 * leaves the surface as it was. The picker, the file dialog and the fonts come through the
 * DesignerHost callbacks.
 */
#include "designer/editing/object_creation.h"

#include "designer/editing/designer_host.h"
#include "designer/editing/handles.h"
#include "designer/editing/surface_editor.h"
#include "designer/files/surface_page.h"
#include "designer/surface/design_surface.h"
#include "designer/surface/designer_objects.h"
#include "designer/surface/object_geometry.h"
#include "layoutfile/printitems/print_item_catalog.h"
#include "layoutfile/printitems/print_item_picker.h"
#include "layoutobjects/grids/hiroi_grid.h"
#include "layoutobjects/grids/line_grid_ex.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutobjects/image_ex.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/shape_ex.h"
#include "platform/errors.h"
#include "platform/jpeg_image.h"
#include "platform/messages.h"
#include "platform/regular_file.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <memory>

namespace nm::designer {

// Pairs of a description and its patterns, separated by '|'.
const QString kPictureFilter =
    QStringLiteral("画像 ﾌｧｲﾙ (*.bmp *.jpg)|*.bmp;*.jpg|JPEGﾌｧｲﾙ (*.jpg)|*.jpg|BMPﾌｧｲﾙ (*.bmp)|*.bmp");

namespace {

constexpr int kPageHeader = 1, kDetail = 2;
// The least width and height, in pixels, of a new label or print item.
constexpr int kSmallest = 8;

// Gives the name of the first checked creation tool, or an empty string when none is checked.
QString ToolDown(const DesignerHost& form) {
    for (const char* name : {"SpObj1", "SpObj2", "SpObj3", "SpObj4", "SpObj5", "SpObj6", "SpObj7"})
        if (form.Action(QLatin1String(name))->isChecked()) return QLatin1String(name);
    return {};
}

// What the creators share: the band pressed, the rectangle drawn and the
// names of the layout shown.
struct Creation {
    DesignerHost& form;
    SurfaceEditor& editor;
    int band;
    QWidget* panel;

    // Prefix, page and number run together: prefix "LPrt" on page 2 with number 3 gives "LPrt23".
    QString NewName(const QString& prefix, int number) const {
        return prefix + QString::number(form.CurPage) + QString::number(number);
    }
    int NextNumber(const QString& prefix) const { return form.Surface()->Objects().NextObjectNumber(prefix); }
    // The press point with the class's own size, or the drawn rectangle.
    void Place(QWidget* object, bool atLeastSmallest) const {
        // An empty StartRect means a click without a drag: the object keeps its default size at
        // the press point.
        const QRect& drawn = editor.StartRect;
        if (drawn.isEmpty()) {
            object->move(editor.DownPos);
        } else {
            object->setGeometry(drawn);
        }
        if (atLeastSmallest)
            object->resize(std::max(object->width(), kSmallest), std::max(object->height(), kSmallest));
    }
    // Outside the Page Header (line grids: in the Detail band) a grid spans
    // the band's height.
    void SpanBand(QWidget* grid) const {
        grid->setGeometry(grid->x(), 0, grid->width(), panel->height());
        editor.ResizeMode = kResizeSpansBand;
    }
    int DetailRows() const {
        const bool rowsPerPage = form.RepKind == kEstimate || form.RepKind == kPurchaseOrder;
        // Only the Detail band of an estimate or purchase order repeats rows, and then at least 1
        // even when the rows cell is 0 or not a number.
        return band == kDetail && rowsPerPage ? std::max(1, form.Page.KouGrd1[form.CurPage - 1][kKouRows].toInt()) : 1;
    }
    LayoutFont DefaultFont() const {
        const designer::DefaultFont font = DefaultFontOf(*form.Surface());
        LayoutFont f;
        f.Name = font.name;
        f.Size = font.size;
        return f;
    }
};

QWidget* CreateLabelObj(const Creation& c) {
    const int number = c.NextNumber(QStringLiteral("LPrt"));
    auto label = std::make_unique<TNMLabelEx>();
    label->setObjectName(c.NewName(QStringLiteral("LPrt"), number));
    label->Page = int16_t(c.form.CurPage);
    label->SetFont(c.DefaultFont());
    label->SetCaption(QStringLiteral("ﾍﾟｰｼﾞ%1ﾗﾍﾞﾙ%2").arg(c.form.CurPage).arg(number));
    c.Place(label.get(), true);
    return label.release();
}

QWidget* CreatePrintItemObj(const Creation& c) {
    SurfaceObjects objects(*c.form.Surface(), c.form.CurPage);
    // The rows come from the objects of the page shown, so the picker can grey the items already
    // used.
    const std::vector<printitems::PickerRow> rows = printitems::FillPrintItemList(c.form.RepKind, c.band, objects);
    const std::optional<int> code = c.form.ChoosePrintItem(c.form.HostWidget(), rows);
    if (!code) return nullptr;
    const QString name = c.NewName(QStringLiteral("KPrt"), *code);
    // The name holds the code, so a code already on the page makes nothing.
    if (c.form.Surface()->Objects().Contains(name)) return nullptr;
    auto item = std::make_unique<TNMLabelEx>();
    item->setObjectName(name);
    item->Page = int16_t(c.form.CurPage);
    // A print item keeps its own font, not the page's.
    item->SetRectColor(Qt::red);
    item->SetCaption(printitems::PrintItemSampleText(*code, SampleSettingsOf(c.form.Page, c.form.RepKind)));
    item->SetShowYen(printitems::DefaultShowYen(*code));
    item->SetShowKanma(printitems::DefaultShowKanma(*code));
    if (item->ShowKanma()) item->SetAlignment(taRightJustify);
    c.Place(item.get(), true);
    return item.release();
}

QWidget* CreateShapeObj(const Creation& c) {
    auto shape = std::make_unique<TNMShapeEx>();
    shape->setObjectName(c.NewName(QStringLiteral("SPrt"), c.NextNumber(QStringLiteral("SPrt"))));
    shape->Page = int16_t(c.form.CurPage);
    c.Place(shape.get(), false);
    return shape.release();
}

QWidget* CreateImageObj(const Creation& c) {
    const QString path = c.form.ChoosePictureFile(c.form.HostWidget());
    // Focus goes back to QR1 after the file dialog, whether or not a file was chosen.
    c.form.Surface()->QR1->setFocus();
    if (path.isEmpty()) {
        c.editor.StartRect = QRect();
        return nullptr;
    }
    // The picture is read before the object exists, so a file that cannot
    // be read leaves nothing half made behind.
    QImage picture;
    try {
        picture = ReadPictureFile(path);
    } catch (const Error& error) {
        c.editor.StartRect = QRect();
        showError(error.message());
        return nullptr;
    }
    auto image = std::make_unique<TNMImageEx>();
    image->setObjectName(c.NewName(QStringLiteral("IPrt"), c.NextNumber(QStringLiteral("IPrt"))));
    image->Stretch = true;
    image->SetPicture(picture);
    image->FileName = path;
    c.Place(image.get(), false);
    return image.release();
}

QWidget* CreateLineGridObj(const Creation& c) {
    auto grid = std::make_unique<TNMLineGridEx>();
    grid->setObjectName(c.NewName(QStringLiteral("GPrt"), c.NextNumber(QStringLiteral("GPrt"))));
    grid->Page = int16_t(c.form.CurPage);
    c.Place(grid.get(), false);
    // Outside the Detail band a line grid keeps the place and size drawn.
    if (c.band == kDetail) {
        c.SpanBand(grid.get());
        grid->SetRowCount(c.DetailRows());
    }
    return grid.release();
}

template <class Grid>
void PlaceColumnGrid(const Creation& c, Grid& grid, const QString& prefix) {
    grid.setObjectName(c.NewName(prefix, c.NextNumber(prefix)));
    grid.Page = int16_t(c.form.CurPage);
    // One row first, so a Page Header grid has a single row; other bands get the band's full
    // height and DetailRows.
    grid.SetRowCount(1);
    c.Place(&grid, false);
    if (c.band != kPageHeader) {
        c.SpanBand(&grid);
        grid.SetRowCount(c.DetailRows());
    }
    const LayoutFont font = c.DefaultFont();
    for (int i = 0; i < int(grid.Columns().size()); ++i) grid.SetColFont(i, font);
    // The grid links set OnLineMove when they pair grids.
}

QWidget* CreateMeisaiGridObj(const Creation& c) {
    auto grid = std::make_unique<TNMMeisaiGridEx>();
    PlaceColumnGrid(c, *grid, QStringLiteral("MPrt"));
    return grid.release();
}

QWidget* CreateHiroiGridObj(const Creation& c) {
    auto grid = std::make_unique<TNMHiroiGrid>();
    PlaceColumnGrid(c, *grid, QStringLiteral("HPrt"));
    const printitems::SampleSettings settings = SampleSettingsOf(c.form.Page, c.form.RepKind);
    // The first two columns of a new take-off grid show print items 274 and 275, with their sample
    // text and right alignment.
    const int codes[2] = {274, 275};
    for (int i = 0; i < 2; ++i) {
        grid->SetPrintNo(i, int16_t(codes[i]));
        grid->SetColStrings(i, printitems::PrintItemSampleText(codes[i], settings));
        grid->SetColAlign(i, taRightJustify);
    }
    return grid.release();
}

}  // namespace

bool CreatesSpanningGrid(const DesignerHost& form) {
    const QString tool = ToolDown(form);
    return tool == QLatin1String("SpObj5") || tool == QLatin1String("SpObj6");
}

QImage ReadPictureFile(const QString& path) {
    QFile file;
    // A file that cannot be opened is reported by its name alone, without its folder.
    if (!OpenRegularFile(file, path)) throw Error(QStringLiteral("%1 を開けません。").arg(QFileInfo(path).fileName()));
    const QByteArray bytes = file.readAll();
    // Only the suffix decides the decoder, so a ".jpeg" file is read as a bitmap.
    if (QFileInfo(path).suffix().toLower() == QLatin1String("jpg")) return DecodeJpeg(bytes);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    // The header's size is checked before decoding, and the product is taken in 64 bits so width
    // times height cannot overflow. An unknown size skips the check and leaves any failure to
    // read().
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels)
        throw Error(kMsgDamagedPicture);
    QImage image = reader.read();
    if (image.isNull()) throw Error(kMsgDamagedPicture);
    return image;
}

// Unlike CreateToolObject, this runs without a HookPause and leaves the tools, the modified flag
// and the edit state as they are.
QWidget* CreateDetailGrid(DesignerHost& form, SurfaceEditor& editor, int band) {
    const Creation c{form, editor, band, editor.BandWidget(band)};
    QWidget* grid = CreateMeisaiGridObj(c);
    const int mode = editor.ResizeMode;
    form.Surface()->AddObject(grid, c.panel);
    PutDSizeToLSize(grid, form.Surface()->PixelsPerInch());
    editor.SelectObject(grid);
    if (mode == kResizeSpansBand) editor.ResizeMode = mode;
    return grid;
}

void CreateToolObject(DesignerHost& form, SurfaceEditor& editor) {
    QWidget* created = nullptr;
    {
        // The editor's hook is off while the creators run, since two of them ask through dialogs;
        // it is back on before DisplayObj.
        HookPause pause(editor);
        const Creation c{form, editor, editor.CurBand, editor.BandWidget(editor.CurBand)};
        const QString tool = ToolDown(form);
        // With CurBand 0 there is no panel, and no tool creates anything.
        if (c.panel) {
            using Creator = QWidget* (*)(const Creation&);
            const std::pair<const char*, Creator> creators[] = {
                {"SpObj1", CreateLabelObj},    {"SpObj2", CreatePrintItemObj}, {"SpObj3", CreateShapeObj},
                {"SpObj4", CreateImageObj},    {"SpObj5", CreateLineGridObj},  {"SpObj6", CreateMeisaiGridObj},
                {"SpObj7", CreateHiroiGridObj}};
            for (const auto& [name, creator] : creators)
                if (tool == QLatin1String(name)) created = creator(c);
        }
        if (created) {
            // SelectObject sets ResizeMode again from ResizeModeOf. The mode read here puts
            // kResizeSpansBand back, so a detail grid made to span the Page Footer keeps spanning
            // instead of taking kResizeOnTop.
            const int mode = editor.ResizeMode;
            form.Surface()->AddObject(created, c.panel);
            // Only a created object marks the layout modified.
            form.Tag = 1;
            PutDSizeToLSize(created, form.Surface()->PixelsPerInch());
            editor.SelectObject(created);
            if (mode == kResizeSpansBand) editor.ResizeMode = mode;
        } else {
            editor.StartRect = editor.FocusRect = QRect();
        }
        // The select tool is put down again whether or not an object was made.
        form.Action(QStringLiteral("SpBtn7"))->setChecked(true);
    }
    // DisplayObj returns at once when nothing is selected, and otherwise only shows the handles,
    // since kSelected is neither a move nor a resize; the editor is then left idle.
    form.EditState = kSelected;
    editor.DisplayObj();
    form.EditState = kIdle;
}

}  // namespace nm::designer
