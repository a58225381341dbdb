// The base print form of every document: a read layout (its objects and
// page model) plus the band drawing, the page grids, the page breaks and the
// frame of a run that sends pages to the printer or records them in the page
// file for the preview or an image file.
//
// A document derives from TFrmQr0 and walks its data in PrintMyReport, the
// one entry through which every caller runs a document:
//
//   BeginReport();
//   while (rows left) {
//       if (!NextRowPage(head, foot)) break;  // a new page when the page is full
//       for (; LCnt <= PageRows() && PollRow(); ++LCnt) draw the row slot;
//       draw the foot; FinishPage();          // page grids, page numbers up by one
//   }
//   EndReport();                              // preview, image file or end of job
//
// NextRowPage is the one page break of the documents: the rows a page takes
// are those of the layout in force when its head was drawn, so a page never
// takes the row count of the page after it.
//
// The run state is Tag: 0 running or done, 1 cancelled, 4 print again on
// the printer (the preview's print button).
#pragma once

#include "layoutfile/layout_form.h"
#include "print/page_file.h"
#include "print/print_items.h"

#include <QColor>

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace nm {

class DrawingDevice;
class EmfRecorder;
class PrinterDevice;
class TNMGridBase;
class TNMLabelEx;
namespace db {
class Table;
}

// Run states kept in Tag.
enum PrintRunState { kRunActive = 0, kRunCancelled = 1, kRunPrintAgain = 4 };

class TFrmQr0 : public TLayoutForm {
public:
    explicit TFrmQr0(QWidget* parent = nullptr);
    ~TFrmQr0() override;

    // Produces the document: its pages to the printer, the preview or the
    // image file, as the flags below ask.
    virtual void PrintMyReport() = 0;

    // What the caller sets before a run.
    bool PrevFlg = false;         // pages to the page file instead of the printer
    bool OutputFileFlg = false;   // at the end copy the page file to OutputFileName
    QString OutputFileName;
    int Qr0_PrinterSettings_FirstPage = 0;  // printer page range, 0 open
    int Qr0_PrinterSettings_LastPage = 0;
    QString PrinterName;          // empty: the built-in PDF printer
    QString PdfFileName;          // output of the PDF printer
    int Copies = 1;               // copies of the printer output
    QString JobTitle;
    QString PageFileName = PageFilePath();

    // State of the run.
    int LayoutNo = 1;       // page layout the document produces (1 first page)
    int MisPageNumber = 1;  // document page number
    int PrtPageNumber = 1;  // output page counter
    int PPIX = 0, PPIY = 0;
    int PhyW = 0, PhyH = 0, PhyOffX = 0, PhyOffY = 0;
    int GyoHeight = 0;
    int LCnt = 0;
    bool HinUBFlg = true;
    QString oldfMei;
    QStringList MetaPos;
    // The device of the page being produced (printer or recorded page).
    DrawingDevice* myCanvas = nullptr;
    // The message of a failed image-file copy, shown by the caller.
    QString OutputError;

    // Options of the estimate documents' detail rows: negative numbers
    // coloured (FuSW 0 off, 1 whole line, 2 numbers only), remark lines
    // coloured (RemSW likewise, 2 the name texts only) and bold, the
    // top-level lines that call construction items bold, print items
    // shrunk until their texts fit, repeated names grouped.
    int FuSW = 0, RemSW = 0;
    QColor FuColor = Qt::red, RemColor = Qt::blue;
    bool RemBold = false, SouBold = false, ScaleFlg = false, GrpMeiFlg = false;
    // The construction-item tree print: indent per level and the current
    // indent of the item name, in millimetres; 0 indent: no indenting.
    double myIndent = 0, myHinLeft = 0;
    // The detail line being printed, field by name; unset outside the rows
    // of detail lines (no line colouring, nothing recorded).
    HeaderField CurrentLine;
    // The print-overflow table (M10PrtMei.DB), open for the run; null: no
    // overflow is recorded.
    db::Table* TblPMei = nullptr;

    // The device on which texts are measured for fitting: the printer in a
    // printer run, else a measuring device at the printer resolution.
    DrawingDevice& PrinterCanvas();

    // The effective layout of the current page and the layout its missing
    // bands come from.
    int EffectiveLayout() const;
    static int ParentLayout(int layout) { return layout == 2 ? 1 : 2; }

    // Primitives.
    void DrawMyBand(QWidget* panel, int band, int posY, int layoutDigit);
    // The band walk of the estimate documents: texts go through
    // DrawMeisaiCell with the line colouring of CurrentLine (detail_cell.cpp).
    void DrawMyBand2(QWidget* panel, int band, int posY, int layoutDigit);
    void PrintLineGrid();
    void PrintMeisaiGrid();
    // The take-off grids placed over the detail area (the designer's
    // layouts; the estimate documents place none there).
    void PrintHiroiGrid();
    void FillLineGrid(int band, int layoutDigit, int posY);
    void PrintNewPage();

    // The frame of a run.
    void BeginReport();
    // True while another page may be produced: not cancelled, the job not
    // aborted and, on the printer, the page not past the last of the range.
    bool PageWanted();
    // Between rows: lets the progress window's Cancel through (page file
    // runs); false once the run is cancelled.
    bool PollRow();
    void StartPage();
    // The page break of every document's walk, before the row slot LCnt:
    // when that row would pass the rows of the page being filled (or no page
    // is being filled: none yet, or the last one finished), a new page starts,
    // `head` draws its head, and the rows of the layout then in force become
    // the page's, LCnt 1. A layout without rows would take no row on any page:
    // its page gets `foot` under the head and the walk ends. False when the
    // walk ends (cancelled, the job aborted, past the last page of the
    // printer range, a page without rows); no page was started then but the
    // one without rows.
    bool NextRowPage(const std::function<void()>& head, const std::function<void()>& foot);
    // The row slots of the page being filled.
    int PageRows() const { return pageRows_; }
    // Page head at the top margin (bands 1 and 4 of their layouts) and the
    // backgrounds of the detail grids; returns where the detail rows begin.
    int DrawPageHead();
    // One detail row at `posY`, clipped to its height; returns the next row's top.
    int DrawDetailRow(int posY);
    // The page foot at `posY`, clipped from there to the page bottom.
    void DrawPageFoot(int posY);
    // Page grids, page counters up by one; the next row begins a new page.
    void FinishPage();
    void EndReport();

    // Cancel from the progress window: stops the run and aborts a printer job.
    void CancelRun();

protected:
    // Clips the page being produced to `rect`, kept in ClipInForce for the
    // objects that clip to their own box; Unclip lifts it.
    void ClipTo(const DeviceRect& rect);
    void Unclip();
    // Shows the recorded pages; returns true when the user asked to print
    // them on the printer. Tests replace it.
    virtual bool ShowPreview(const QStringList& metaPos, const QString& pageFile);

private:
    // The objects of one band and layout in order; texts go to `drawText`.
    void DrawBandWalk(QWidget* panel, int band, int posY, int layoutDigit,
                      const std::function<void(TNMLabelEx&, int left)>& drawText);
    bool Gated() const;
    void ClipBand(int top, int bottom);
    void FillPageWhite();
    template <typename Grid>
    std::optional<int> GridShift(Grid& grid, bool detailGrid);
    void FlushRecordedPage();

    std::unique_ptr<PageFileWriter> writer_;
    std::unique_ptr<EmfRecorder> recorder_;
    std::unique_ptr<PrinterDevice> printer_;
    // Copies the printer does not make: the pages are recorded at the
    // printer's resolution and played onto it once per copy at the end.
    bool copyPages_ = false;
    void PlayCopies();
    std::unique_ptr<EmfRecorder> measure_;
    QSizeF pageMm_;
    bool firstPage_ = true;
    int pageRows_ = -1;
    bool aborted_ = false;
};

}  // namespace nm
