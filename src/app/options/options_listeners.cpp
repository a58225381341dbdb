// The look of confirmed options and the register of the windows that take it.
#include "app/options/options_listeners.h"

#include <algorithm>
#include <cmath>

namespace nm {

namespace {

std::vector<OptionsListener*>& registered() {
    // The list is built on first use. It holds raw pointers it does not own, so a listener has to
    // remove itself before it is destroyed.
    static std::vector<OptionsListener*> listeners;
    return listeners;
}

const QString kOtherNames[4] = {QStringLiteral("その他１"), QStringLiteral("その他２"),
                                QStringLiteral("その他３"), QStringLiteral("その他４")};

}  // namespace

AppliedOptions appliedOptionsFrom(const SettingsRow& row, const OptionsStores& stores) {
    AppliedOptions a;
    for (int n = 1; n <= 4; ++n) {
        const QString name = row.text(QStringLiteral("fBunMei%1").arg(n));
        // An empty fBunMei falls back to the fixed name. The cost caption appends 原価 to whichever
        // caption was chosen.
        const QString caption = name.isEmpty() ? kOtherNames[n - 1] : name;
        a.expenseCaptions[n - 1] = caption;
        a.expenseCostCaptions[n - 1] = caption + QStringLiteral("原価");
    }
    a.gridFont = row.text(QStringLiteral("fFName"));
    // The call passes 9 as the fallback size.
    a.gridFontSize = row.integer(QStringLiteral("fFSize"), 9);
    a.lineNumberText = stores.gyoFColor;
    a.lineNumberBack = stores.gyoBColor;
    a.lineNumberBold = stores.gyoBold;
    a.coverFont = stores.kenFont;
    a.coverFontSize = stores.kenFSize;
    for (int n = 1; n <= 5; ++n)
        a.patternCaptions[n - 1] = row.text(QStringLiteral("fMeiPat%1").arg(n)) + QStringLiteral("(&%1)").arg(n);
    a.materialGuide = stores.zai;
    a.codeGuide = stores.code;
    return a;
}

int coverPanelWidth(int fontSize) {
    // Size 9 gives 110, and size 12 gives 146.67, which rounds to 147.
    return static_cast<int>(std::nearbyint(fontSize * 110.0 / 9.0));  // ties to even
}

void addOptionsListener(OptionsListener* listener) {
    auto& list = registered();
    // A null pointer or one already registered is ignored.
    if (listener && std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

void removeOptionsListener(OptionsListener* listener) {
    auto& list = registered();
    // Every copy of the pointer is removed, and an absent pointer changes nothing.
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

// This returns a copy, so callers can walk it while listeners register or leave.
std::vector<OptionsListener*> optionsListeners() { return registered(); }

// Each walk works on a copy, so that a listener may leave while it is told.
void notifyOptionsApplied(const AppliedOptions& options) {
    for (OptionsListener* l : optionsListeners()) l->optionsApplied(options);
}

void notifyMastersClosing() {
    for (OptionsListener* l : optionsListeners()) l->mastersClosing();
}

void notifyMastersReopened() {
    for (OptionsListener* l : optionsListeners()) l->mastersReopened();
}

}  // namespace nm
