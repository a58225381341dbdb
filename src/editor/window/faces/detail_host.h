// DetailHost: the estimate window's detail page as the parts that work on
// its lines see it: the construction-item tree, the item whose lines the
// grid shows, the page's labels and status bar, the entry mode and the
// items of the tree's menus. The estimate window implements it.
#pragma once

#include "app/calc/item_tree.h"
#include "editor/window/faces/grid_layout_host.h"

#include <QString>

class QLabel;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace nm {

class DetailHost : public virtual GridLayoutHost {
public:
    QTreeWidget* Tree1 = nullptr;  // the construction-item tree
    QLabel* LKouNo = nullptr;      // number and name of the item shown
    QLabel* LKouName = nullptr;
    QStatusBar* StBar5 = nullptr;  // the window's status bar (panels "Panel0".."Panel4")

    // ---- Detail lines.
    // The construction item whose lines the detail page shows (0: none).
    virtual int ShownItem() const = 0;
    virtual void SetMeisai(int KouNo) = 0;
    virtual void SetMeisaiHeader() = 0;
    // The labels of the pages after a change of the header.
    virtual void SetLabel() = 0;
    // wEditFLG := flg (1 entry mode, 0 row selection) and the grid's options
    // follow.
    virtual void setEntryMode(int flg) = 0;
    // The breakdown print flag items when their menu opens (TFrmMis::MnPrtFlgClick).
    virtual void MnPrtFlgClick(bool popup) = 0;
    // The check mark of the automatic master, here and in the main window.
    virtual void setAutoMasterChecked(bool checked) = 0;

    // ---- Construction-item tree.
    // Clears the tree and builds it anew under a root node with `rootText`,
    // from `calls` when the caller has just read the calling lines.
    virtual void buildTree(const QString& rootText, const CallLines* calls = nullptr) = 0;
    // The root node's text (TFrmMis::rootNodeText), and the root given it.
    virtual QString rootNodeText() = 0;
    virtual void refreshRootNode() = 0;
    // SetChildViewMod: rebuilds the sub-tree under `node` for item kouNo.
    virtual void SetChildViewMod(QTreeWidgetItem* node, int kouNo) = 0;
    // SetTreeViewImage: marks the node of item kouNo (image 52 or 0).
    virtual void SetTreeViewImage(int kouNo, int prtFlg) = 0;
    virtual void MnUeKaiClick() = 0;
    virtual void MnSitaKaiClick() = 0;
    virtual QTreeWidgetItem* selectedNode() const = 0;
    // The node of item kouNo (the root node for 0 or an item not in the tree).
    virtual QTreeWidgetItem* nodeOfItem(int kouNo) const = 0;
    virtual bool treeVisible() const = 0;
    virtual void setTreeVisible(bool visible) = 0;
};

}  // namespace nm
