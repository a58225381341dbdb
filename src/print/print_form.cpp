// The base print form: band drawing, page grids, page breaks and the frame
// of a run (see print_form.h).
#include "print/print_form.h"

#include "device/emf_player.h"
#include "device/emf_recorder.h"
#include "device/paper_sizes.h"
#include "device/printer_device.h"
#include "layoutobjects/grids/hiroi_grid.h"
#include "layoutobjects/image_ex.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/grids/line_grid_ex.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutobjects/print_drawing.h"
#include "layoutobjects/screen_units.h"
#include "layoutobjects/shape_ex.h"
#include "platform/errors.h"
#include "platform/settings/registry_settings.h"
#include "print/preview_window.h"
#include "print/progress_window.h"

#include <QCoreApplication>

#include <type_traits>

namespace nm {

namespace {

// Band digit and layout digit of an object name ("KPr21027": 2 and 1).
int BandDigit(const QString& name) { return name.size() > 3 ? name[3].digitValue() : -1; }
// digitValue gives -1 for a character that is not a digit, so a short name or a non-digit both
// give -1 and match no layout.
int LayoutDigit(const QString& name) { return name.size() > 4 ? name[4].digitValue() : -1; }
// Both digits as the name holds them ("21").
QString BandKey(const QString& name) { return name.mid(3, 2); }

// The layout objects among the direct children of `parent`, in order. They
// declare no meta-object of their own, so they are told from other widgets
// by their common class.
QList<TNMLayoutControl*> LayoutObjects(const QObject& parent) {
    // Only direct children are searched, and dynamic_cast picks the layout objects. Other widgets
    // are skipped.
    QList<TNMLayoutControl*> objects;
    for (QObject* child : parent.children())
        if (auto* object = dynamic_cast<TNMLayoutControl*>(child)) objects << object;
    return objects;
}

// Collects the objects of class T it visits.
template <typename T>
class Collect : public LayoutObjectVisitor {
public:
    // In the order the objects were visited.
    QList<T*> found;
    void VisitLabel(TNMLabelEx& o) override { Add(o); }
    void VisitShape(TNMShapeEx& o) override { Add(o); }
    void VisitImage(TNMImageEx& o) override { Add(o); }
    void VisitLineGrid(TNMLineGridEx& o) override { Add(o); }
    void VisitMeisaiGrid(TNMMeisaiGridEx& o) override { Add(o); }
    void VisitHiroiGrid(TNMHiroiGrid& o) override { Add(o); }

private:
    // Compiled only when the visited class is exactly T, so visits of every other class add
    // nothing.
    template <typename U>
    void Add(U& object) {
        if constexpr (std::is_same_v<T, U>) found << &object;
    }
};

// The objects of class T among the direct children of `parent`, in order.
template <typename T>
QList<T*> ObjectsOf(const QObject& parent) {
    Collect<T> collect;
    for (TNMLayoutControl* object : LayoutObjects(parent)) object->Accept(collect);
    return collect.found;
}

// Draws the objects of a band at their place on the page, each by its
// class; a label whose text is not the one blank of an empty item goes to
// `drawText`.
class BandDrawing : public LayoutObjectVisitor {
public:
    BandDrawing(const TPrintOwner& owner, DrawingDevice& device, int posY, int left,
                const std::function<void(TNMLabelEx&, int left)>& drawText)
        : owner_(owner), device_(device), posY_(posY), left_(left), drawText_(drawText) {}

    // A label whose caption is exactly one blank stands for an empty item and is not drawn.
    void VisitLabel(TNMLabelEx& label) override {
        if (label.Caption() != QStringLiteral(" ")) drawText_(label, left_);
    }
    void VisitShape(TNMShapeEx& shape) override { DrawShapeItem(owner_, device_, shape, posY_, left_); }
    void VisitImage(TNMImageEx& image) override { DrawImageItem(owner_, device_, image, posY_, left_); }
    void VisitLineGrid(TNMLineGridEx& grid) override { DrawLineGridItem(owner_, device_, grid, true, posY_, left_); }
    void VisitMeisaiGrid(TNMMeisaiGridEx& grid) override {
        DrawMeisaiGridItem(owner_, device_, grid, true, posY_, left_);
    }
    void VisitHiroiGrid(TNMHiroiGrid& grid) override { DrawHiroiGridItem(owner_, device_, grid, posY_, left_); }

private:
    const TPrintOwner& owner_;
    DrawingDevice& device_;
    int posY_, left_;
    // The callback is held by reference, so it must outlive the visitor. DrawBandWalk's parameter
    // does.
    const std::function<void(TNMLabelEx&, int left)>& drawText_;
};

// Fills the backgrounds of the line and detail grids (a take-off grid has
// none), each shifted down by what `shift` gives for it, which may first
// give the grid the rows of the page.
template <typename Shift>
class GridBacks : public LayoutObjectVisitor {
public:
    GridBacks(const TPrintOwner& owner, DrawingDevice& device, int floorY, const Shift& shift)
        : owner_(owner), device_(device), floorY_(floorY), shift_(shift) {}

    void VisitLineGrid(TNMLineGridEx& grid) override {
        // The shift is asked for first because it may give the grid the page's row count and
        // height before its background is filled.
        const int offsetY = shift_(grid);
        FillLineGridBack(owner_, device_, grid, floorY_, offsetY, 0);
    }
    void VisitMeisaiGrid(TNMMeisaiGridEx& grid) override {
        const int offsetY = shift_(grid);
        FillMeisaiGridBack(owner_, device_, grid, floorY_, offsetY, 0);
    }

private:
    const TPrintOwner& owner_;
    DrawingDevice& device_;
    int floorY_;
    const Shift& shift_;
};

}  // namespace

TFrmQr0::TFrmQr0(QWidget* parent) : TLayoutForm(parent) {
    // The flag is read from the settings once, when the form is built.
    HinUBFlg = RegSettings::HinUBFlg();
    Page.Qr0_Page_LeftMargin = 100;
}

TFrmQr0::~TFrmQr0() = default;

// From the second detail page on, layouts 1 and 2 both print as layout 2; otherwise LayoutNo is
// clamped to 1..7. For example, LayoutNo 1 on page 3 gives 2, 0 gives 1 and 9 gives 7.
int TFrmQr0::EffectiveLayout() const {
    if (MisPageNumber >= 2 && (LayoutNo == 1 || LayoutNo == 2)) return 2;
    return std::clamp(LayoutNo, 1, 7);
}

// True only on printer runs with a first page set, while the current page is before it. Drawing is
// then skipped but the pages are still laid out, so the page numbers stay right. A preview is
// never gated.
bool TFrmQr0::Gated() const {
    return !PrevFlg && Qr0_PrinterSettings_FirstPage != 0 &&
           PrtPageNumber < Qr0_PrinterSettings_FirstPage;
}

DrawingDevice& TFrmQr0::PrinterCanvas() {
    // The real printer is used only when printing without preview. Otherwise an A4 recorder at the
    // PDF printer's resolution is made once and kept for measuring text.
    if (printer_ && !PrevFlg) return *printer_;
    // Texts of a page file run are fitted as on the built-in PDF printer.
    if (!measure_) measure_ = std::make_unique<EmfRecorder>(QSizeF(210, 297), PrintJobSetup().resolution);
    return *measure_;
}

void TFrmQr0::DrawMyBand(QWidget* panel, int band, int posY, int layoutDigit) {
    // Labels are drawn on the run's canvas at the band's top.
    DrawBandWalk(panel, band, posY, layoutDigit, [&](TNMLabelEx& label, int left) {
        DrawItemText(*this, *myCanvas, label, 0, posY, left);
    });
}

void TFrmQr0::DrawBandWalk(QWidget* panel, int band, int posY, int layoutDigit,
                           const std::function<void(TNMLabelEx&, int left)>& drawText) {
    if (Gated() || !myCanvas) return;
    // For example, band 2 with layout digit 3 gives "23", which is compared with characters 3 and
    // 4 of each object's name.
    const QString key = QString::number(band * 10 + layoutDigit);
    BandDrawing drawing(*this, *myCanvas, posY, RoundHalfAway(Page.Qr0_Page_LeftMargin), drawText);
    for (TNMLayoutControl* object : LayoutObjects(*panel)) {
        // Cancelling is checked before each object, so a cancelled run stops partway through a
        // band.
        if (Tag == kRunCancelled) return;
        if (BandKey(object->objectName()) == key) object->Accept(drawing);
    }
}

// The vertical shift of a grid on the form on a page after the first, or
// nothing when the grid does not belong to the page. Grids of the detail band
// taken from another layout get this layout's rows.
template <typename Grid>
std::optional<int> TFrmQr0::GridShift(Grid& grid, bool detailGrid) {
    // An empty result means the grid is of another layout than the one this page uses for its
    // band.
    const QString name = grid.objectName();
    const int digit = LayoutDigit(name);
    const auto& p = Page;
    const int L = EffectiveLayout();
    const int head = p.PgHeadNo[L], ghead = p.PgGHeadNo[L], det = p.PgDetailNo[L],
              foot = p.PgFootNo[L];
    // How much the page's head and group head differ in height from band 1 on the form. It is
    // computed in long double and rounded only when returned.
    const long double headShift = p.PgHHeight[head] + p.PgCHeight[ghead] - p.QRBand1_Size_Height;
    switch (BandDigit(name)) {
    case 1:
        // A head-band grid stays where it is when it belongs to the page's head layout, and is
        // left out otherwise.
        return digit == head ? 0 : std::optional<int>();
    case 4:
        // Line grids in the group-head band are never shifted. Detail and take-off grids move by
        // headShift only when the group head is layout 1.
        if (!detailGrid) return 0;
        if (digit != ghead) return {};
        return ghead == 1 ? RoundHalfAway(headShift) : 0;
    case 2: {
        if (digit != det) return {};
        if (p.UseDetail[L]) return 0;
        // Changes the grid on the form itself, so the new row count and height stay for later
        // pages too.
        grid.SetRowCount(p.PgGyo[L]);
        grid.Size.SetHeight(p.PgGyo[L] * GyoHeight);
        // The difference between this layout's head plus group head and the detail layout's. For
        // example, 120 + 40 against 100 + 40 moves the grid down 20.
        return RoundHalfAway((p.PgHHeight[L] + p.PgCHeight[L]) -
                             (p.PgHHeight[det] + p.PgCHeight[det]));
    }
    case 3: {
        if (digit != foot) return {};
        if (foot != 1) return 0;
        // Detail and take-off grids measure the row difference from layout 1, and line grids
        // measure it from the parent layout. For example, 30 rows against 25 with GyoHeight 40
        // adds 200 to headShift.
        const int x = detailGrid ? 1 : ParentLayout(L);
        return RoundHalfAway(headShift + (long double)(p.PgGyo[L] - p.PgGyo[x]) * GyoHeight);
    }
    default:
        return 0;
    }
}

void TFrmQr0::PrintMeisaiGrid() {
    if (Gated() || !myCanvas) return;
    for (TNMMeisaiGridEx* grid : ObjectsOf<TNMMeisaiGridEx>(*this)) {
        // Continues instead of returning, so once the run is no longer active the loop ends
        // without drawing.
        if (Tag != kRunActive) continue;
        const std::optional<int> shift =
            MisPageNumber == 1 ? (LayoutDigit(grid->objectName()) == 1 ? 0 : std::optional<int>())
                               : GridShift(*grid, true);
        if (shift) DrawMeisaiGridLines(*this, *myCanvas, *grid, false, *shift, 0);
    }
}

void TFrmQr0::PrintLineGrid() {
    if (Gated() || !myCanvas) return;
    for (TNMLineGridEx* grid : ObjectsOf<TNMLineGridEx>(*this)) {
        if (Tag != kRunActive) continue;
        const std::optional<int> shift =
            MisPageNumber == 1 ? (LayoutDigit(grid->objectName()) == 1 ? 0 : std::optional<int>())
                               : GridShift(*grid, false);
        if (shift) DrawLineGridItem(*this, *myCanvas, *grid, false, *shift, 0);
    }
}

void TFrmQr0::PrintHiroiGrid() {
    if (Gated() || !myCanvas) return;
    for (TNMHiroiGrid* grid : ObjectsOf<TNMHiroiGrid>(*this)) {
        if (Tag != kRunActive) continue;
        const std::optional<int> shift =
            MisPageNumber == 1 ? (LayoutDigit(grid->objectName()) == 1 ? 0 : std::optional<int>())
                               : GridShift(*grid, true);
        if (shift) DrawHiroiGridItem(*this, *myCanvas, *grid, *shift, 0);
    }
}

void TFrmQr0::FillLineGrid(int band, int layoutDigit, int posY) {
    if (Gated() || !myCanvas) return;
    const QString key = QString::number(band * 10 + layoutDigit);
    const auto& p = Page;
    const int L = EffectiveLayout();
    const int head = p.PgHeadNo[L], ghead = p.PgGHeadNo[L], det = p.PgDetailNo[L];
    const long double headShift = p.PgHHeight[head] + p.PgCHeight[ghead] - p.QRBand1_Size_Height;
    // Zero on the first page. After it, a shift applies only when the page's layout takes the band
    // from another layout.
    const auto shiftOf = [&](auto& grid) {
        long double shift = 0;
        if (MisPageNumber > 1) {
            // The page's own layout decides whether a band is taken from another.
            if (band == 2 && !p.UseDetail[L]) {
                // The row offset is measured against the parent layout's detail band, while the
                // grid's height comes from this page's detail layout.
                const int s = p.PgDetailNo[ParentLayout(L)];
                shift = (p.PgHHeight[head] + p.PgCHeight[ghead]) - (p.PgHHeight[s] + p.PgCHeight[s]);
                grid.SetRowCount(p.PgGyo[L]);
                grid.Size.SetHeight(p.PgDHeight[det] * p.PgGyo[L]);
            } else if (band == 3 && !p.UseFoot[L]) {
                shift = headShift + (long double)(p.PgGyo[L] - p.PgGyo[ParentLayout(L)]) * GyoHeight;
            } else if (band == 4 && !p.UseGHead[L]) {
                shift = headShift;
            }
        }
        return RoundHalfAway(shift);
    };
    // Each grid's background is filled from posY, which is passed on as the floor.
    GridBacks backs(*this, *myCanvas, posY, shiftOf);
    for (TNMLayoutControl* object : LayoutObjects(*this)) {
        if (Tag == kRunCancelled) return;
        if (BandKey(object->objectName()) == key) object->Accept(backs);
    }
}

void TFrmQr0::FillPageWhite() {
    if (!myCanvas) return;
    myCanvas->SetBrush(QBrush(Qt::white));
    // Covers the whole physical page, so every page starts white, also on recorders.
    myCanvas->FillRect({0, 0, PhyW, PhyH});
}

void TFrmQr0::FlushRecordedPage() {
    // Needs recorder_ and writer_, which exist only for preview and copy runs. It ends the
    // recording of the current page and appends it to the page file.
    writer_->AppendPage(recorder_->Finish());
}

void TFrmQr0::PrintNewPage() {
    if (Tag == kRunCancelled) return;
    if (PrevFlg || copyPages_) {
        FlushRecordedPage();
        // A fresh recorder is started for each page: at screen resolution for a preview, or at the
        // printer's resolution for pages that will be replayed as copies.
        recorder_ = std::make_unique<EmfRecorder>(pageMm_, PrevFlg ? kScreenPixelsPerInch : printer_->Printer().resolution());
        myCanvas = recorder_.get();
    } else if (!aborted_ && printer_) {
        // When printing directly, a new sheet is started unless the job was aborted.
        printer_->NewPage();
    }
    FillPageWhite();
    if (FrmPMsg2) {
        FrmPMsg2->SetPrintingPage(PrtPageNumber);
        FrmPMsg2->repaint();
    }
}

void TFrmQr0::BeginReport() {
    Tag = kRunActive;
    // Resets the state of any previous run, so the same form can be run again.
    MetaPos.clear();
    OutputError.clear();
    firstPage_ = true;
    aborted_ = false;
    // -1 means no page is open yet, so the first call to NextRowPage begins one.
    pageRows_ = -1;
    const auto pageSize =
        PageSizeForPaper(Page.Qr0_Page_PaperSize, Page.Qr0_Page_Width, Page.Qr0_Page_Length);
    // Unknown paper falls back to A4. The size is then turned to match the orientation: landscape
    // and 210x297 become 297x210.
    QSizeF mm = pageSize ? pageSize->size(QPageSize::Millimeter) : QSizeF(210, 297);
    if (Page.Landscape != (mm.width() > mm.height())) mm.transpose();
    pageMm_ = mm;
    if (PrevFlg) {
        writer_ = std::make_unique<PageFileWriter>(PageFileName);
        recorder_ = std::make_unique<EmfRecorder>(pageMm_, kScreenPixelsPerInch);
        myCanvas = recorder_.get();
        // The page's pixel size comes from its millimetres at screen resolution: 210 mm is 210 /
        // 25.4 = 8.27 inches times that resolution.
        PhyW = RoundHalfAway(mm.width() / 25.4 * kScreenPixelsPerInch);
        PhyH = RoundHalfAway(mm.height() / 25.4 * kScreenPixelsPerInch);
        PhyOffX = PhyOffY = 0;
    } else {
        PrintJobSetup setup;
        setup.printerName = PrinterName;
        setup.pdfFile = PdfFileName;
        setup.paperNumber = Page.Qr0_Page_PaperSize;
        setup.paperWidth = Page.Qr0_Page_Width;
        setup.paperLength = Page.Qr0_Page_Length;
        setup.landscape = Page.Landscape;
        setup.documentName = JobTitle;
        setup.copies = Copies;
        QString error;
        printer_ = PrinterDevice::Begin(setup, &error);
        // The printer's own message goes to the caller.
        if (!printer_) throw Error(error);
        myCanvas = printer_.get();
        const int dpi = printer_->Printer().resolution();
        const QRect full = printer_->Printer().pageLayout().fullRectPixels(dpi);
        PhyW = full.width();
        PhyH = full.height();
        PhyOffX = printer_->PhysicalOffsetX();
        PhyOffY = printer_->PhysicalOffsetY();
        // When several copies are wanted and the printer cannot make them itself, the pages are
        // recorded to a file beside the page file and replayed once for each copy.
        copyPages_ = Copies > 1 && !printer_->MakesCopies();
        if (copyPages_) {
            writer_ = std::make_unique<PageFileWriter>(PageFileName + QStringLiteral(".copies"));
            recorder_ = std::make_unique<EmfRecorder>(pageMm_, dpi);
            myCanvas = recorder_.get();
        }
    }
    MisPageNumber = 1;
    PrtPageNumber = 1;
    oldfMei = QString(QChar(0x0100));
    // Taken from the canvas actually in use, so millimetre conversions match the recorder or the
    // printer.
    PPIX = myCanvas->LogPixelsX();
    PPIY = myCanvas->LogPixelsY();
    FillPageWhite();
}

bool TFrmQr0::PollRow() {
    // Events are handled only while the run is active, which lets a cancel button set Tag during
    // the run. Returns false once the run is cancelled or aborted.
    if (Tag == kRunActive) QCoreApplication::processEvents();
    return Tag == kRunActive && !aborted_;
}

bool TFrmQr0::PageWanted() {
    if (!PollRow()) return false;
    // The last page applies only to printer runs. A page beyond it ends the run.
    if (!PrevFlg && Qr0_PrinterSettings_LastPage != 0 &&
        PrtPageNumber > Qr0_PrinterSettings_LastPage)
        return false;
    return true;
}

void TFrmQr0::StartPage() {
    // The first sheet was already opened and filled white by BeginReport, so the first page starts
    // no new sheet.
    if (firstPage_) {
        firstPage_ = false;
        return;
    }
    // Pages before the first of a printer range are laid out on the first
    // sheet without breaking it, so no blank sheet comes before the range.
    if (PrevFlg || Qr0_PrinterSettings_FirstPage < PrtPageNumber) PrintNewPage();
}

bool TFrmQr0::NextRowPage(const std::function<void()>& head, const std::function<void()>& foot) {
    // While the open page still has rows left for LCnt, nothing is done.
    if (pageRows_ >= 0 && LCnt <= pageRows_) return true;
    if (!PageWanted()) return false;
    StartPage();
    head();
    // Rows come from the page's effective layout, and a negative count is taken as 0.
    pageRows_ = std::max(0, Page.PgGyo[EffectiveLayout()]);
    LCnt = 1;
    if (pageRows_ > 0) return true;
    // A layout with no rows gets its head and foot, and the page is finished at once. The result
    // is then false, as when no page is wanted.
    foot();
    FinishPage();
    return false;
}

void TFrmQr0::ClipTo(const DeviceRect& rect) {
    ClipInForce = rect;
    // ClipInForce records the current clip, so it can be known while the band is drawn.
    myCanvas->SetClipRect(rect);
}

void TFrmQr0::Unclip() {
    ClipInForce.reset();
    myCanvas->ResetClip();
}

void TFrmQr0::ClipBand(int top, int bottom) {
    myCanvas->SetBrush(QBrush(Qt::white));
    // Millimetre positions are turned into device pixels and then moved by the physical offset, so
    // they are measured from the printable area's origin.
    ClipTo({MmToDeviceX(PPIX, Page.Qr0_Page_LeftMargin) - PhyOffX, MmToDeviceY(PPIY, top) - PhyOffY, PhyW,
            MmToDeviceY(PPIY, bottom) - PhyOffY});
}

int TFrmQr0::DrawPageHead() {
    const int L = EffectiveLayout();
    const auto& p = Page;
    const int top = RoundHalfAway(p.Qr0_Page_TopMargin);
    // For example, a top margin of 10 with a head of 120 and a group head of 40 puts the first
    // detail row at 170.
    const int detailTop = top + p.PgHHeight[L] + p.PgCHeight[L];
    if (!Gated() && myCanvas && Tag == kRunActive) {
        ClipBand(top, detailTop);
        DrawMyBand(NMBand1, 1, top, p.PgHeadNo[L]);
        DrawMyBand(NMBand1, 4, top, p.PgGHeadNo[L]);
        Unclip();
    }
    // The detail band's backgrounds are filled from the first row's top. FillLineGrid checks the
    // gating itself.
    FillLineGrid(2, p.PgDetailNo[L], detailTop);
    return detailTop;
}

int TFrmQr0::DrawDetailRow(int posY) {
    const int L = EffectiveLayout();
    // GyoHeight is used when it is set, otherwise the layout's detail row height.
    const int height = GyoHeight > 0 ? GyoHeight : Page.PgDHeight[L];
    if (!Gated() && myCanvas && Tag == kRunActive) {
        ClipBand(posY, posY + height);
        DrawMyBand(NMBand2, 2, posY, Page.PgDetailNo[L]);
        Unclip();
    }
    return posY + height;
}

void TFrmQr0::DrawPageFoot(int posY) {
    if (Gated() || !myCanvas || Tag != kRunActive) return;
    const int L = EffectiveLayout();
    myCanvas->SetBrush(QBrush(Qt::white));
    // The foot is clipped from its top down to the page bottom.
    ClipTo({MmToDeviceX(PPIX, Page.Qr0_Page_LeftMargin) - PhyOffX, MmToDeviceY(PPIY, posY) - PhyOffY, PhyW, PhyH});
    DrawMyBand(NMBand2, 3, posY, Page.PgFootNo[L]);
    Unclip();
}

void TFrmQr0::FinishPage() {
    // Grid lines are drawn last, over the bands of the page. The page counters then advance and
    // the page is closed for NextRowPage.
    PrintLineGrid();
    PrintMeisaiGrid();
    pageRows_ = -1;
    ++MisPageNumber;
    ++PrtPageNumber;
}

void TFrmQr0::CancelRun() {
    // Only a direct print job is aborted, and only once.
    if (printer_ && !PrevFlg && !aborted_) {
        printer_->Abort();
        aborted_ = true;
    }
    Tag = kRunCancelled;
}

void TFrmQr0::EndReport() {
    // The page objects go in every case, also when the run was cancelled or
    // an error passes on to the caller.
    struct Release {
        TFrmQr0* form;
        // Runs on every return and on any exception passing through EndReport.
        ~Release() {
            form->myCanvas = nullptr;
            // The pages recorded for the copies go with the run.
            if (form->copyPages_ && form->writer_) QFile::remove(form->writer_->Path());
            form->recorder_.reset();
            form->writer_.reset();
            form->printer_.reset();
        }
    } release{this};
    // A cancelled run ends here: nothing is flushed or shown, and the page objects are released.
    if (Tag == kRunCancelled) return;
    if (PrevFlg) {
        // The last page is still in the recorder and is appended here.
        FlushRecordedPage();
        writer_->Close();
        MetaPos = writer_->MetaPos();
        if (OutputFileFlg) {
            // A failed copy keeps the previous file and is reported.
            CopyPageFile(PageFileName, OutputFileName, &OutputError);
            return;
        }
        // The progress window goes before the preview shows; its owner frees it.
        if (FrmPMsg2) {
            FrmPMsg2->hide();
            FrmPMsg2 = nullptr;
        }
        // Printing from the preview marks the run to be done again.
        if (ShowPreview(MetaPos, PageFileName)) Tag = kRunPrintAgain;
    } else if (printer_ && !aborted_) {
        // Clearing the canvas first makes any later drawing call skip, since the printer is about
        // to be finished.
        myCanvas = nullptr;
        if (copyPages_) PlayCopies();
        // A job that cannot be finished raises an error for the caller.
        if (!printer_->End()) throw Error(QStringLiteral("印刷できませんでした。"));
    }
}

void TFrmQr0::PlayCopies() {
    FlushRecordedPage();
    writer_->Close();
    const QString path = writer_->Path();
    // The copy file is removed on every return and on any exception.
    struct Remove {
        QString path;
        ~Remove() { QFile::remove(path); }
    } remove{path};
    PageFileReader reader;
    if (!reader.Open(path)) throw Error(QStringLiteral("印刷できませんでした。"));
    const QStringList pages = writer_->MetaPos();
    for (int copy = 0; copy < Copies; ++copy) {
        for (int i = 0; i < pages.size(); ++i) {
            // Copies are printed whole, one after another: 2 copies of 3 pages give 6 sheets and 5
            // calls to NewPage.
            if (copy > 0 || i > 0) printer_->NewPage();
            QString error;
            // A page that cannot be read comes back empty, and PlayEmf's error then raises an
            // error.
            if (!PlayEmf(reader.PageAt(pages[i].toLongLong()), *printer_, &error)) throw Error(error);
        }
    }
}

bool TFrmQr0::ShowPreview(const QStringList& metaPos, const QString& pageFile) {
    TFrmPrv2 preview(pageFile, this);
    preview.MetaPos = metaPos;
    // Called after MetaPos is set, so the label shows the right page count.
    preview.FormShow();
    // Returns true only when the print button closed the preview.
    return preview.exec() == TFrmPrv2::kRetry;
}

}  // namespace nm
