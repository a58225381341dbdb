// The guides following the focused field; see guide_follow.h.
#include "editor/guides/guide_follow.h"

#include "app/calc/calc_support.h"
#include "controls/bound/db_edit.h"
#include "editor/guides/guide_port.h"
#include "editor/window/estimate_menus.h"
#include "editor/window/faces/estimate_host.h"
#include "editor/window/main_window_port.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <map>

namespace nm {

namespace {


// The code of the current line: 0 when empty or when there is no line.
int currentLineCode(EstimateHost& window) {
    // A window with no rows gives 0 before any field is read; a missing or blank fHinCD also gives
    // 0, which lies outside 1-999, so the code column then shows the material guide.
    if (window.DsrMei.RowCount() == 0) return 0;
    db::Field* code = window.TblMei.FindField(QStringLiteral("fHinCD"));
    if (!code || code->AsString().trimmed().isEmpty()) return 0;
    return LineCode(*code);
}

// Watches the window's cover-sheet edits and its detail grid.
class GuideFollower : public QObject {
public:
    // Parented to the host widget, the follower is destroyed with the window, and its object name
    // lets attachGuideFollowing see that one is already installed.
    explicit GuideFollower(EstimateHost& window) : QObject(window.hostWidget()), window_(window) {
        setObjectName(QStringLiteral("nmGuideFollower"));
        // Only edits that can take the focus get the filter, since the others never receive
        // FocusIn.
        for (const auto& [name, edit] : window.coverEdits)
            if (edit && edit->focusPolicy() != Qt::NoFocus) edit->installEventFilter(this);
        if (window.DBGrd1) {
            window.DBGrd1->installEventFilter(this);
            if (QItemSelectionModel* selection = window.DBGrd1->selectionModel())
                connect(selection, &QItemSelectionModel::currentChanged, this,
                        [this](const QModelIndex& now, const QModelIndex& before) {
                            // Moving the current cell inside the grid brings no FocusIn, so column
                            // changes are followed here; a move to another row in the same column
                            // is ignored.
                            if (!estimateWindowOpen(window_) || now.column() == before.column()) return;
                            if (gridHasFocus()) followDetailColumn(window_);
                        });
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning false lets every event go on; with the window closed or no guide port, the
        // filter only watches.
        if (!estimateWindowOpen(window_) || !guidePort()) return false;
        if (event->type() == QEvent::FocusIn) {
            if (watched == window_.DBGrd1)
                followDetailColumn(window_);
            else
                followCoverControl(window_, watched->objectName());
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
            // In the grid the kind comes from the selected column's field, in a cover edit from
            // the edit's object name.
            const int kind = watched == window_.DBGrd1 ? detailColumnGuideKind(window_.selectedGridField())
                                                       : coverGuideKind(watched->objectName());
            if (kind != kNoGuide) {
                showGuideForKind(kind);
                // Returning true consumes the F1, so no other handler sees the key.
                return true;
            }
            // The code column has no code-guide kind, so F1 there shows the material guide with
            // true and moves the focus to it.
            if (watched == window_.DBGrd1 && window_.selectedGridField() == QStringLiteral("fHinCD")) {
                guidePort()->showMaterialGuide(true);
                guidePort()->focusMaterialGuide();
                return true;
            }
        }
        return false;
    }

private:
    bool gridHasFocus() const {
        // The in-place editor is a separate widget; focus on it still counts as focus on the grid.
        QWidget* editor = window_.DBGrd1->InplaceEditor();
        return window_.DBGrd1->hasFocus() || (editor && editor->hasFocus());
    }

    EstimateHost& window_;
};

}  // namespace

int coverGuideKind(const QString& control) {
    static const std::map<QString, int> kinds = {
        {QStringLiteral("EditTeiCD"), kGuideCustomers},    {QStringLiteral("EditTanCD"), kGuidePersons},
        {QStringLiteral("EditKouMei"), kGuideRemarks},     {QStringLiteral("EditKouBasyo"), kGuideRemarks},
        {QStringLiteral("EditYuuKigen"), kGuideRemarks},   {QStringLiteral("EditBikou"), kGuideRemarks},
        {QStringLiteral("EdGaiyo"), kGuideRemarks},        {QStringLiteral("EdHarai"), kGuideRemarks},
        {QStringLiteral("DbSyaCD"), kGuideOwnCompany},     {QStringLiteral("EdGrpCD"), kGuideCustomerGroups},
    };
    // For example, "EditTanCD" gives kGuidePersons, several remark edits share kGuideRemarks, and
    // a name not in the map gives kNoGuide.
    const auto it = kinds.find(control);
    return it == kinds.end() ? kNoGuide : it->second;
}

int detailColumnGuideKind(const QString& field) {
    static const std::map<QString, int> kinds = {
        {QStringLiteral("fMei"), kGuideItemNames},  {QStringLiteral("fTani"), kGuideUnits},
        {QStringLiteral("fHinsyu"), kGuideItemKinds}, {QStringLiteral("fHatCD"), kGuideOrderDest},
        {QStringLiteral("fBikou"), kGuideLineRemarks}, {QStringLiteral("fBikou2"), kGuideLineRemarks},
    };
    const auto it = kinds.find(field);
    return it == kinds.end() ? kNoGuide : it->second;
}

void followGuideKind(int kind, bool autoDisplay) {
    GuidePort* guide = guidePort();
    if (!guide) return;
    // With kNoGuide and automatic display off, a visible guide stays as it is.
    if (kind == kNoGuide) {
        if (autoDisplay && guide->codeGuideVisible()) guide->hideCodeGuide();
        return;
    }
    // The kind is set before GuideChange so the switch uses it; with automatic display off and the
    // guide hidden, only the kind is stored for its next showing.
    guide->setTblIndex(kind);
    if (guide->codeGuideVisible() || autoDisplay) guide->GuideChange();
    if (autoDisplay && !guide->codeGuideVisible()) guide->showCodeGuide(false);
}

void showGuideForKind(int kind) {
    GuidePort* guide = guidePort();
    if (!guide || kind == kNoGuide) return;
    guide->setTblIndex(kind);
    // Unlike followGuideKind, the switch always runs and the focus moves to the guide's list.
    guide->GuideChange();
    if (!guide->codeGuideVisible()) guide->showCodeGuide(false);
    guide->focusCodeGuide();
}

void followCoverControl(EstimateHost&, const QString& control) {
    // The kind depends only on the control's name; the window is not read.
    followGuideKind(coverGuideKind(control), AutoGuideOn());
}

void followDetailColumn(EstimateHost& window) {
    GuidePort* guide = guidePort();
    if (!guide) return;
    const bool autoOn = AutoGuideOn();
    const QString field = window.selectedGridField();
    // The grid's own column-entry handler, where there is one, decides on
    // the material guide by the code column's mode.
    const bool gridDecidesMaterial = bool(window.DBGrd1->OnColEnter);
    if (field == QStringLiteral("fHinCD")) {
        // The code column: the material guide instead of the code guide; a
        // construction-item call (code 1-999) has no use for it.
        followGuideKind(kNoGuide, autoOn);
        if (!autoOn || gridDecidesMaterial) return;
        // A line with code 120 hides the material guide; code 1500, or a blank code read as 0,
        // shows it when hidden.
        const int code = currentLineCode(window);
        if (code >= 1 && code <= 999)
            guide->hideMaterialGuide();
        else if (!guide->materialGuideVisible())
            guide->showMaterialGuide(false);
        return;
    }
    followGuideKind(detailColumnGuideKind(field), autoOn);
    // Leaving the code column for any other column hides the material guide under automatic
    // display.
    if (autoOn && !gridDecidesMaterial && guide->materialGuideVisible()) guide->hideMaterialGuide();
}

void guidesFollowFocus(EstimateHost& window) {
    GuidePort* guide = guidePort();
    if (!guide) return;
    switch (window.activePage()) {
    case kPageCover:
        // Only a focused TDBEdit moves the code guide; the material guide is hidden on the cover
        // sheet either way.
        if (QWidget* focused = window.hostWidget()->focusWidget(); focused && qobject_cast<TDBEdit*>(focused))
            followCoverControl(window, focused->objectName());
        guide->hideMaterialGuide();
        break;
    case kPageDetail:
        // The grid's own column entry runs first; when it exists, followDetailColumn leaves the
        // material guide to it.
        if (window.DBGrd1->OnColEnter) window.DBGrd1->OnColEnter();
        followDetailColumn(window);
        break;
    case kPageSummary:
        guide->hideCodeGuide();
        guide->hideMaterialGuide();
        break;
    default:
        break;
    }
}

void attachGuideFollowing(EstimateHost& window) {
    // Searching direct children by name makes a repeated call install no second follower.
    if (window.hostWidget()->findChild<QObject*>(QStringLiteral("nmGuideFollower"), Qt::FindDirectChildrenOnly)) return;
    new GuideFollower(window);
}

// The menu's check mark is read on every call, so no copy of the setting is kept here.
bool AutoGuideOn() { return mainWindowPort().menuChecked(QStringLiteral("MnAutoG")); }

}  // namespace nm
