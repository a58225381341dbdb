// TFrmGid: the code guide, a tool window beside the main window that lists
// one master at a time (TblIndex, see code_guide_kinds.h) so that a code can
// be chosen for the field being edited in the active estimate window.
//
// The estimate window's entry handlers set TblIndex and call GuideChange;
// a choice (Enter or double click in the panel grid) writes into the
// window's header or current line and gives the focus back. For customers
// the window offers three orders, a group filter and a search dialog.
#pragma once

#include "shell/guides/code_guide_kinds.h"
#include "shell/guides/guide_window.h"
#include "shell/guides/panel_grid.h"
#include "shell/guides/record_model.h"

#include <QWidget>
#include <memory>

class QAction;
class QSplitter;
class QTableView;
class QToolBar;

namespace nm {

class TFrmGid : public GuideWindow {
    Q_OBJECT
public:
    TFrmGid(GuideHost host, QWidget* parent = nullptr);
    ~TFrmGid() override;

    short TblIndex = 0;

    QWidget* Panel1 = nullptr;
    PanelGrid* DBCtrGrd1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QAction* BtGrp = nullptr;
    QAction* BtSortCD = nullptr;
    QAction* ToolButton2 = nullptr;
    QAction* ToolButton4 = nullptr;
    QAction* ToolButton5 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QSplitter* Splitter1 = nullptr;

    // The list of the kind shown (Qry1) and of the customer groups (Qry2).
    PagedRecords& Qry1() { return *qry1_; }
    PagedRecords& Qry2() { return *qry2_; }

    void GuideChange();
    void FormResize();
    void SetCodeGrdTextWidth();
    void SetGuideValue();
    // Moves the list to the row with this code when it shows `kind`.
    void locateCode(int kind, const QVariant& code);
    // Reads the list again, keeping the current code (after a master edit).
    void requery();
    // The code of the current row; invalid when the list is empty.
    QVariant currentCode() const;

    void BtSortCDClick();
    void ToolButton2Click();
    void ToolButton4Click();
    void BtGrpClick();
    void DsrQry2DataChange();
    // Shows the search dialog; on OK lists the customers found.
    void ToolButton5Click();
    // The list after the dialog: customers matching the texts (and the group
    // when the group filter is on).
    void searchCustomers(const CustomerSearch& search);

protected:
    // While the guides follow the focus by themselves the code guide stays.
    bool staysOnClose() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void openList(const RecordQuery& query);
    std::optional<int> selectedGroup() const;
    void sortCustomers(CustomerOrder order);

    std::unique_ptr<PagedRecords> qry1_;
    std::unique_ptr<PagedRecords> qry2_;
    RecordModel groups_;
    int designColCount_ = 1;
};

}  // namespace nm
