// The estimate window's construction-item tree Tree1: building it from the
// calling lines, moving through it, and the node images of the breakdown
// print flag.
#include "app/calc/calc_support.h"
#include "app/data_module.h"
#include "editor/window/estimate_window.h"
#include "app/calc/item_tree.h"
#include "controls/program_pictures.h"
#include "editor/window/main_window_port.h"
#include "editortools/common/wait_cursor.h"
#include "platform/messages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <utility>

namespace nm {

namespace {

// Image 0 with selected image 1, or image 52 (breakdown not printed); the
// style's folder pictures stand in when a built-in picture is missing.
QIcon withFallback(const QIcon& picture, QStyle::StandardPixmap fallback) {
    return picture.isNull() ? QApplication::style()->standardIcon(fallback) : picture;
}

QIcon makeNodeIcon(bool noPrint) {
    const QIcon normal = noPrint ? withFallback(programPicture(QStringLiteral("tree-item-noprint")), QStyle::SP_DialogNoButton)
                                 : withFallback(programPicture(QStringLiteral("tree-item")), QStyle::SP_DirClosedIcon);
    const QIcon selected = noPrint ? normal : withFallback(programPicture(QStringLiteral("tree-item-open")), QStyle::SP_DirOpenIcon);
    // Screen pixels for the tree's 16 at ratios 1, 1.25, 1.5 and 2.
    QIcon icon;
    for (int size : {16, 20, 24, 32}) {
        icon.addPixmap(normal.pixmap(QSize(size, size), 1.0), QIcon::Normal);
        icon.addPixmap(selected.pixmap(QSize(size, size), 1.0), QIcon::Selected);
    }
    return icon;
}

QIcon nodeIcon(bool noPrint) {
    // Drawn once (a large estimate has hundreds of nodes) and kept to the end
    // of the process: pixmaps must not outlive the application object.
    static const auto* icons = new std::pair<QIcon, QIcon>(makeNodeIcon(false), makeNodeIcon(true));
    return noPrint ? icons->second : icons->first;
}

// The nodes in the tree's order: root first, each node before its children.
void collect(QTreeWidgetItem* node, QList<QTreeWidgetItem*>& into) {
    into << node;
    for (int i = 0; i < node->childCount(); ++i) collect(node->child(i), into);
}

QList<QTreeWidgetItem*> allNodes(const QTreeWidget* tree) {
    QList<QTreeWidgetItem*> nodes;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) collect(tree->topLevelItem(i), nodes);
    return nodes;
}

}  // namespace

bool TFrmMis::lineEditing() const {
    const db::DataSetState st = DsrMei.State();
    return st == db::DataSetState::Edit || st == db::DataSetState::Insert;
}

int TFrmMis::nodeNumber(const QTreeWidgetItem* node) const {
    if (!node || Tree1->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(node)) == 0) return 0;
    return std::max(0, itemNumberOfNodeText(node->text(0)));
}

QTreeWidgetItem* TFrmMis::selectedNode() const { return Tree1->currentItem(); }

QTreeWidgetItem* TFrmMis::nodeOfItem(int kouNo) const {
    QTreeWidgetItem* root = Tree1->topLevelItem(0);
    if (kouNo == 0) return root;
    for (QTreeWidgetItemIterator it(Tree1); *it; ++it)
        if (*it != root && itemNumberOfNodeText((*it)->text(0)) == kouNo) return *it;
    return root;
}

bool TFrmMis::treeVisible() const { return !Tree1->isHidden(); }

void TFrmMis::setTreeVisible(bool visible) {
    Tree1->setVisible(visible);
    if (!visible && activePage() == kPageDetail) DBGrd1->setFocus();
}

void TFrmMis::addNodes(QTreeWidgetItem* parent, const std::vector<ItemNode>& nodes) {
    for (const ItemNode& n : nodes) {
        auto* item = new QTreeWidgetItem(parent, QStringList{n.text});
        item->setIcon(0, nodeIcon(n.noPrint));
        addNodes(item, n.children);
    }
}

// The tree of the whole estimate: the root node and SetViewMod2 below it.
void TFrmMis::buildTree(const QString& rootText, const CallLines* calls) {
    building_ = true;
    Tree1->clear();
    auto* root = new QTreeWidgetItem(Tree1, QStringList{rootText});
    root->setIcon(0, nodeIcon(false));
    try {
        const CallLines read = calls ? CallLines() : readCallLines(FrmDbm->TblMei, Name());
        addNodes(root, buildItemTree(calls ? *calls : read, readNoPrintItems(FrmDbm->TblKbn, Name()), 0));
    } catch (...) {
        building_ = false;
        throw;
    }
    root->setExpanded(true);
    building_ = false;
}

QString TFrmMis::rootNodeText() {
    if (TblKen.Active() && !TblKen.IsEmpty()) {
        for (const char* field : {"fKMei", "fMisNo2"})
            if (const QString text = TblKen.FieldByName(QLatin1String(field)).AsString(); !text.isEmpty()) return text;
    }
    return windowTitle();
}

void TFrmMis::refreshRootNode() {
    if (QTreeWidgetItem* root = Tree1->topLevelItem(0)) root->setText(0, rootNodeText());
}

void TFrmMis::SetChildViewMod(QTreeWidgetItem* node, int kouNo) {
    if (!node) return;
    building_ = true;
    qDeleteAll(node->takeChildren());
    try {
        db::Table lines(FrmDbm->DbIni, QStringLiteral("M9MEISAI.DB"));
        db::Table items(FrmDbm->DbIni, QStringLiteral("M10KBN.DB"));
        const CallLines calls = readCallLines(lines, Name());
        addNodes(node, buildItemTree(calls, readNoPrintItems(items, Name()), kouNo));
    } catch (...) {
        building_ = false;
        throw;
    }
    building_ = false;
}

void TFrmMis::SetTreeViewImage(int kouNo, int prtFlg) {
    const QList<QTreeWidgetItem*> nodes = allNodes(Tree1);
    for (int i = 1; i < nodes.size(); ++i)
        if (itemNumberOfNodeText(nodes[i]->text(0)) == kouNo) {
            nodes[i]->setIcon(0, nodeIcon(prtFlg != 0));
            return;
        }
}

// Tree1Changing: no other item while a line is being edited.
bool TFrmMis::refuseTreeMove() {
    if (!lineEditing()) return false;
    messages().beep();
    showMessage(QStringLiteral("\r\n明細編集中は工事項目の移動はできません"), MsgIcon::Warning);
    DBGrd1->setFocus();
    return true;
}

void TFrmMis::Tree1Change(QTreeWidgetItem* node) {
    WaitCursor wait;
    // A change made by code while a line is edited: post the line, then
    // select the node of the same item anew.
    if (lineEditing()) {
        const int a = nodeNumber(node);
        DsrMei.Post();
        QTreeWidgetItem* taken = Tree1->topLevelItem(0);
        if (a > 0) {
            const QList<QTreeWidgetItem*> nodes = allNodes(Tree1);
            for (int i = 1; i < nodes.size(); ++i)
                if (itemNumberOfNodeText(nodes[i]->text(0)) == a) {
                    taken = nodes[i];
                    break;
                }
        }
        if (taken && taken != Tree1->currentItem()) {
            Tree1->setCurrentItem(taken);
            return;
        }
    }
    // The lines of the chosen item, on the detail page.
    const int kouNo = nodeNumber(node);
    if (QString::number(kouNo) != LKouNo->text()) {
        SetMeisai(kouNo);
        mainWindowPort().setButtonEnabled(QStringLiteral("SpUekai"), ShownItem() > 0);
    }
    if (activePage() != kPageDetail) showPage(kPageDetail);
}

void TFrmMis::MnUeKaiClick() {
    if (lineEditing() || LKouNo->text() == QStringLiteral("0")) return;
    QTreeWidgetItem* node = selectedNode();
    if (!node || !node->parent()) return;
    const QString b = LKouNo->text();
    Tree1->setCurrentItem(node->parent());
    if (TblMei.Locate(QStringLiteral("fMisNo;fSHin"), {Name(), b.toInt()}, db::loCaseInsensitive)) DsrMei.Resync();
}

void TFrmMis::MnSitaKaiClick() {
    if (lineEditing() || DsrMei.RowCount() == 0) return;
    const db::Field& code = TblMei.FieldByName("fHinCD");
    if (code.AsString().trimmed().isEmpty()) return;
    const int hinCD = LineCode(code);
    if (hinCD > kMaxCallCode) return;
    QTreeWidgetItem* node = selectedNode();
    if (!node) return;
    for (int i = 0; i < node->childCount(); ++i) {
        if (itemNumberOfNodeText(node->child(i)->text(0)) != hinCD) continue;
        Tree1->setCurrentItem(node->child(i));
        break;
    }
    if (LGyo->text() == QStringLiteral("0")) {
        mainWindowPort().SetStatusMsg(38);
        return;
    }
    // Into the item's lines in table-form input.
    state_.wEditFLG = 1;
    applyGridMode();
    if (DBGrd1->OnColEnter) DBGrd1->OnColEnter();
    if (!DBGrd1->ReadOnly()) DsrMei.Edit();
}

// Clicks and keys on the tree while a line is edited; the tabs' leaving step.
bool TFrmMis::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Tree1->viewport() && event->type() == QEvent::MouseButtonPress && lineEditing()) {
        // Tree1MouseDown and Tree1Changing: the grid keeps the focus.
        auto* me = static_cast<QMouseEvent*>(event);
        QTreeWidgetItem* target = Tree1->itemAt(me->position().toPoint());
        if (target && target != Tree1->currentItem()) refuseTreeMove();
        DBGrd1->setFocus();
        return true;
    }
    if (watched == Tree1 && event->type() == QEvent::KeyPress && lineEditing()) {
        refuseTreeMove();
        return true;
    }
    if (watched == PgcMis->tabBar() && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        const int tab = PgcMis->tabBar()->tabAt(me->position().toPoint());
        if (tab >= 0 && tab != activePage()) PgcMisChanging();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace nm
