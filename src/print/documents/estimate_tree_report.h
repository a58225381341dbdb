// The estimate with construction-item tree: the estimate document whose
// section of item 0 expands, under each line that calls a construction
// item with items of its own, the called item's lines one indent step
// further in, down the tree, and returns to the line after the call. A
// called item without items of its own is marked (fPrtSouFlg) and printed
// afterwards as a section of its own; only marked items get sections.
#pragma once

#include "print/documents/estimate_report.h"

#include <vector>

namespace nm {

class TFrmQr1s : public TFrmQr1 {
public:
    TFrmQr1s(TFrmDbm& dbm, const QString& misNo, QWidget* parent = nullptr);

    bool myEndPrintFlg = false;  // the section of item 0 is complete
    bool myTopFlg = true;        // the walk is in the section of item 0

protected:
    // The marks of an earlier tree print go.
    void PrepareItems() override;
    bool PrintsItem(int kouNo) override;
    int CallingItemHeading() const override { return 97; }
    bool AddsToTotals() override;
    bool ItemPagesDone(int kouNo, int n, int i) override;
    void NextSlotLine() override;

private:
    bool HasSubItems(int kouNo);
    void MarkItem(int kouNo);
    // The walked lines of item c are exhausted: back to the line after the
    // call in the parent, up as far as lines remain.
    void BackToOyaKou();
    bool ItemCurrent(int kouNo);

    db::Table Subs;
    // The items descended into from item 0, outermost first.
    std::vector<int> path_;
};

}  // namespace nm
