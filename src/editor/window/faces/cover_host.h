// CoverHost: the estimate window's cover sheet (page Tbs1) as the parts that
// work on it see it: the page, its memo tabs and text, the era box, the
// tax-inclusive total of the totals bar, the name boxes, the calculation
// settings shown and the window's menus. The estimate window implements it.
#pragma once

#include "editor/window/faces/grid_layout_host.h"

#include <QString>
#include <map>

class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTabBar;
class QWidget;

namespace nm {

class CoverHost : public virtual GridLayoutHost {
public:
    QWidget* Tbs1 = nullptr;  // the cover page
    QWidget* PnSum = nullptr;  // the totals bar
    QLabel* LSKin = nullptr;   // its tax-inclusive total
    QTabBar* TabCtl1 = nullptr;  // the memo tabs
    QPlainTextEdit* DBMemo1 = nullptr;  // the memo text
    QComboBox* CbGengo1 = nullptr;  // the era
    std::map<QString, QLabel*> coverLabels;  // DBJyo1..6 and the name boxes

    // A menu of the window by component name ("MnMeiPat").
    virtual QMenu* menu(const QString& component) const = 0;
    // The calculation settings of the header shown in the window.
    virtual void DisplayKeisanSettei() = 0;
};

}  // namespace nm
