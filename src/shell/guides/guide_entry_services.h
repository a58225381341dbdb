// The material guide as the detail-line entry's service: DisplayMod and the
// part-number search of item code entry reach the guide of the main window.
// The other services of the entry (set items, pictures, automatic master,
// labour rates) are passed on to the services registered before.
#pragma once

#include "editor/lines/entry_services.h"

#include <functional>

namespace nm {

class TFrmGid2;

class GuideEntryServices : public EntryServices {
public:
    // `guide` gives the material guide, made when needed; `next` answers
    // the other services (the stand-in when nullptr).
    GuideEntryServices(std::function<TFrmGid2*()> guide, EntryServices* next);

    void DisplayMod(int tCode) override;
    GuideSearchResult SearchGuide(const QString& text) override;

    std::optional<double> AskSetCount(LineHost& window) override;
    void ExpandSetHin(LineHost& window, double count) override;
    void SetMeiImage(LineHost& window) override;
    void AutoMasterMod(LineHost& window) override;
    int SelectKakeKu(LineHost& window) override;
    int ChooseFormulaLabourRate(LineHost& window, const LabourRateQuestion& question) override;

    EntryServices* next() const { return next_; }

private:
    EntryServices& rest();

    std::function<TFrmGid2*()> guide_;
    EntryServices* next_;
    EntryServices standIn_;
};

}  // namespace nm
