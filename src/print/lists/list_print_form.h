// The fixed-layout list print of the master lists: a print form without a
// layout file whose three band panels (title, captions, one row) carry the
// printable labels of a list form (list_forms.h). It walks one master table
// within a code range, fills the row labels from each record and lays the
// rows out in up to nine columns side by side, page after page, inside the
// run frame of TFrmQr0: printer or built-in PDF printer, the page file for
// the preview, the progress window and its cancel.
#pragma once

#include "print/lists/list_forms.h"
#include "print/print_form.h"

#include <memory>
#include <utility>
#include <vector>

namespace nm {

class TFrmDbm;
namespace db {
class Table;
}

class TFrmQrList : public TFrmQr0 {
public:
    // A B4 form sets the program's printer to landscape, as the B4 lists
    // print; nothing sets it back.
    TFrmQrList(TFrmDbm& dbm, ListForm form, QWidget* parent = nullptr);
    ~TFrmQrList() override;

    QWidget *QRBand0, *QRBand1, *QRBand2;  // title, captions, one row
    int ColMax = 1, ColCnt = 1, ColWidth = 0, ColOffX = 0;

    // The code range from `strGyo` to `endGyo` (0: open, up to the form's
    // open end) and the columns side by side. Reads the rows of the range
    // and sets the range and count text.
    void HaniSet(int& strGyo, int& endGyo, int tCol);
    // The rows of the range (the set list: its set items).
    int RowCount() const { return count_; }
    // Every page of the list on the program's printer or, with PrevFlg, in
    // the preview. Nothing at all without rows in the range.
    void PrintMyReport() override;
    // The pages on myCanvas, whose size and offsets PhyW, PhyH, PhyOffX and
    // PhyOffY give; the body of a run.
    void ComposePages();

    const ListForm& Form() const { return form_; }
    TNMLabelEx* Label(const QString& name) const;

private:
    void Build();
    void PrintPageHead(int y);
    void PrintDetailBand(int y);
    void PrintColumnEnd(int y);
    void PrintBand(QWidget* panel, int x, int y);
    void Rule(int y, bool scaled);
    void ClipColumn(int column, int top);
    // The width in device pixels from a column's left edge to the end of
    // its rightmost caption or right-aligned row label.
    int CaptionsWidth();
    bool Hidden() const;
    int BandLeft(int column) const;
    bool Printable(const QString& name) const;
    void FillRow();
    void NextRow();
    bool RowsLeft() const;
    void Release();
    QString CodedText(const ListLabel& label) const;

    TFrmDbm& dbm_;
    ListForm form_;
    std::unique_ptr<db::Table> table_, groups_, formulas_, items_;
    int count_ = 0;
    int lastSet_ = 0;       // the set last headed
    bool setHeading_ = false;
    int rowLimit_ = 0;
    // The row labels with what fills them.
    std::vector<std::pair<TNMLabelEx*, const ListLabel*>> rowLabels_;
};

}  // namespace nm
