// How confirmed options reach the windows that show them.
//
// The estimate windows and the two guide windows live on higher floors than
// the options dialog's core; each registers itself as an OptionsListener while
// it exists. After OK has posted the settings row, every listener gets the
// new look (optionsApplied); around the reconnection of the master database
// to another folder, listeners that hold queries on masters close them
// (mastersClosing) and open them again (mastersReopened).
#pragma once

#include "app/options/options_values.h"
#include "app/options/settings_row.h"

#include <QColor>
#include <QString>
#include <array>
#include <vector>

namespace nm {

// What the open windows take over from the confirmed options.
struct AppliedOptions {
    // Detail grid column captions of fEKei1-4 and fEGen1-4: the expense
    // category names fBunMei1-4, "その他１" ... when a name is empty.
    std::array<QString, 4> expenseCaptions;
    std::array<QString, 4> expenseCostCaptions;
    // Detail grid font (fFName, fFSize) and the line-number column's look.
    QString gridFont;
    int gridFontSize = 9;
    QColor lineNumberText;
    QColor lineNumberBack;
    bool lineNumberBold = false;
    // Cover sheet font.
    QString coverFont;
    int coverFontSize = 9;
    // Captions of the pattern menu items MnPat1-5: name + "(&1)" ...
    std::array<QString, 5> patternCaptions;
    // The two guide windows.
    GuideLook materialGuide;
    GuideLook codeGuide;
};

AppliedOptions appliedOptionsFrom(const SettingsRow& row, const OptionsStores& stores);

// Width of the cover sheet's status panels for a font size: size x 110 / 9,
// rounded to an integer, halves to the even neighbour (12 gives 147).
int coverPanelWidth(int fontSize);

class OptionsListener {
public:
    virtual ~OptionsListener() = default;
    virtual void optionsApplied(const AppliedOptions& options) = 0;
    virtual void mastersClosing() {}
    virtual void mastersReopened() {}
};

// Listeners register while they exist; a listener is told once per event,
// in the order of registration.
void addOptionsListener(OptionsListener* listener);
void removeOptionsListener(OptionsListener* listener);
std::vector<OptionsListener*> optionsListeners();

void notifyOptionsApplied(const AppliedOptions& options);
void notifyMastersClosing();
void notifyMastersReopened();

}  // namespace nm
