// What the estimate window needs of the two guide windows.
//
// The code guide and the material guide belong to the main window, which
// lives on the floor above; the estimate window's entry handlers reach them
// through this interface, which the program registers when it makes the
// guides (setGuidePort). Without a port (headless use) every call does
// nothing.
#pragma once

#include <QVariant>

namespace nm {

// Kinds of the code guide (TblIndex): the master it lists.
enum CodeGuideKind {
    kGuideCustomers = 0,      // M8TIS.DB
    kGuidePersons = 1,        // M10TNT.DB
    kGuideRemarks = 2,        // M6BCO.DB
    kGuideItemNames = 3,      // M6KOM.DB
    kGuideUnits = 4,          // M6TANI.DB
    kGuideItemKinds = 5,      // M7HINCD.DB
    kGuideOwnCompany = 6,     // M10SYA.db
    kGuideOrderDest = 7,      // M6HAT.db
    kGuideLineRemarks = 8,    // M8MBC.DB
    kGuideCustomerGroups = 9, // M8GRP.DB
};
inline constexpr int kNoGuide = -1;

class GuidePort {
public:
    virtual ~GuidePort() = default;

    // ---- Code guide (FrmGid).
    virtual int TblIndex() const = 0;
    virtual void setTblIndex(int kind) = 0;
    // Switches the list to the kind in TblIndex (keeps the position when it
    // already lists that master).
    virtual void GuideChange() = 0;
    virtual bool codeGuideVisible() const = 0;
    // Shows the guide; without activation the focus stays where it is.
    virtual void showCodeGuide(bool activate) = 0;
    virtual void hideCodeGuide() = 0;
    // Puts the focus on the guide's panel grid.
    virtual void focusCodeGuide() = 0;
    // Moves the list to the row whose code equals `code` when the guide
    // shows `kind`; nothing otherwise.
    virtual void locateCode(int kind, const QVariant& code) = 0;

    // ---- Material guide (FrmGid2).
    // 0: class list; 1-90: the items of that class; above: position on the item.
    virtual void DisplayMod(int tCode) = 0;
    virtual bool materialGuideVisible() const = 0;
    virtual void showMaterialGuide(bool activate) = 0;
    virtual void hideMaterialGuide() = 0;
    // Puts the focus on the visible list of the material guide.
    virtual void focusMaterialGuide() = 0;
};

// The port in force; nullptr while the program has no guides.
GuidePort* guidePort();
void setGuidePort(GuidePort* port);

}  // namespace nm
