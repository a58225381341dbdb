// What the main window needs of an estimate window.
//
// The estimate window lives on a lower floor and cannot know the main window;
// the main window reaches it through this interface. At start-up the program
// registers a finder that returns the link of an MDI child that is an
// estimate window (or nullptr for any other child).
#pragma once

#include "shell/window/status_hints.h"

#include <QString>
#include <functional>

class QWidget;

namespace nm {

class EstimateWindowLink {
public:
    virtual ~EstimateWindowLink() = default;

    // Runs a command handler of the window ("Save1Click"). senderItem names
    // the window's own menu item to pass as sender; empty: the pressed button
    // of the main window, named by senderButton.
    virtual void runHandler(const QString& handler, const QString& senderItem,
                            const QString& senderButton) = 0;
    // Clicks one of the window's menu items ("PrintSetup1").
    virtual void clickMenuItem(const QString& item) = 0;

    // The field selected in the detail grid DBGrd1 ("fMTan"), empty when none.
    virtual QString selectedGridField() const = 0;
    // The name of the active page of the window's page control ("Tbs2").
    virtual QString activePageName() const = 0;

    virtual bool treeVisible() const = 0;
    // Shows or hides the construction-item tree and its splitter; hiding it
    // on the detail page gives the focus to the detail grid.
    virtual void setTreeVisible(bool visible) = 0;

    // Check mark of the window's item MnAuto ("オートマスタ(&E)").
    virtual void setAutoMasterChecked(bool checked) = 0;
    // The material summary page's order print button BtPrtHat is enabled.
    virtual bool orderPrintEnabled() const = 0;

    // Entry state read by the Enter-key hook and the status hints.
    virtual int errIX() const = 0;  // 999: no field error pending
    virtual GridEntryState gridEntryState() const = 0;
    virtual bool tableFormInput() const = 0;  // item MnDEdit checked
    virtual bool lineInserting() const = 0;   // DsrMei in the insert state
    virtual void setLastKey(int key) = 0;

    enum class FocusKind { Other, DetailGrid, DataEdit, RadioButton };
    // What kind of control a widget of the window is.
    virtual FocusKind focusKind(const QWidget* widget) const = 0;
};

using EstimateLinkFinder = std::function<EstimateWindowLink*(QWidget* mdiChild)>;

}  // namespace nm
