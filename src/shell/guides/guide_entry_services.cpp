// The material guide as an entry service; see guide_entry_services.h.
#include "shell/guides/guide_entry_services.h"

#include "shell/guides/material_guide.h"

#include <QLineEdit>

namespace nm {

GuideEntryServices::GuideEntryServices(std::function<TFrmGid2*()> guide, EntryServices* next)
    : guide_(std::move(guide)), next_(next) {}

// Every pass-through below goes through here, so with no `next` the calls reach the
// default-constructed standIn_ member instead of a null pointer.
EntryServices& GuideEntryServices::rest() { return next_ ? *next_ : standIn_; }

void GuideEntryServices::DisplayMod(int tCode) {
    // The guide function may create the material guide on this call; nothing happens when no
    // function was given or it yields nullptr.
    if (TFrmGid2* guide = guide_ ? guide_() : nullptr) guide->DisplayMod(tCode);
}

GuideSearchResult GuideEntryServices::SearchGuide(const QString& text) {
    TFrmGid2* guide = guide_ ? guide_() : nullptr;
    if (!guide) return {};
    // The search runs as a user would run it: the text goes into the guide's search edit and its
    // button handler is called, then the result is read back from the guide's item table.
    guide->Edit1->setText(text);
    guide->Button1Click();
    GuideSearchResult result;
    // A guide that is not showing items, or whose search is not active, gives a count of 0 with no
    // code or part number.
    if (!guide->showingItems() || !guide->searchActive()) return result;
    PagedRecords& items = guide->TblGHin();
    result.count = items.count();
    // Only the first row's fCD and fHinban are taken; for example, a search matching 3 items gives
    // count 3 and the first row's code.
    if (result.count > 0) {
        result.code = items.value(0, QStringLiteral("fCD")).toInt();
        result.hinban = items.value(0, QStringLiteral("fHinban")).toString();
    }
    return result;
}

std::optional<double> GuideEntryServices::AskSetCount(LineHost& window) { return rest().AskSetCount(window); }
void GuideEntryServices::ExpandSetHin(LineHost& window, double count) { rest().ExpandSetHin(window, count); }
void GuideEntryServices::SetMeiImage(LineHost& window) { rest().SetMeiImage(window); }
void GuideEntryServices::AutoMasterMod(LineHost& window) { rest().AutoMasterMod(window); }
int GuideEntryServices::SelectKakeKu(LineHost& window) { return rest().SelectKakeKu(window); }
int GuideEntryServices::ChooseFormulaLabourRate(LineHost& window, const LabourRateQuestion& question) {
    return rest().ChooseFormulaLabourRate(window, question);
}

}  // namespace nm
