// The estimate window's creation, activation, closing and destruction; see
// editor/window/estimate_window.h.
#include "editor/window/estimate_window.h"

#include "app/calc/calc_support.h"
#include "app/calc/delete_estimate.h"
#include "app/calc/totals/koji_check.h"
#include "app/data_module.h"
#include "editor/guides/guide_follow.h"
#include "editor/lines/code_entry.h"
#include "editor/lines/detail_grid.h"
#include "editor/lines/line_posting.h"
#include "editor/window/command_states.h"
#include "editor/window/main_window_port.h"
#include "editor/window/menu_merge.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>

namespace nm {

TFrmMis* FrmMis = nullptr;

namespace {

std::vector<TFrmMis*>& windows() {
    static std::vector<TFrmMis*> list;
    return list;
}

db::Database& workDatabase() {
    return DataModule().DbIni;
}

}  // namespace

const std::vector<TFrmMis*>& estimateWindows() { return windows(); }

QString nextEstimateWindowName() {
    auto taken = [](const QString& name) {
        return std::any_of(windows().begin(), windows().end(),
                           [&](const TFrmMis* w) { return w->Name() == name; });
    };
    const QString base = QStringLiteral("FrmMis");
    if (!taken(base)) return base;
    for (int n = 1;; ++n)
        if (!taken(base + QStringLiteral("_%1").arg(n))) return base + QStringLiteral("_%1").arg(n);
}

// FormCreate.
TFrmMis::TFrmMis(QWidget* parent)
    : EstimateHost(workDatabase()), QWidget(parent) {
    setObjectName(nextEstimateWindowName());
    windows().push_back(this);
    setAttribute(Qt::WA_DeleteOnClose, false);
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPixelSize(12);
    setFont(f);
    resize(1315, 429);

    // Every null numeric field of an item row is 0 when it is posted.
    TblKbn.BeforePost = [](db::Table& t) {
        for (db::Field* field : t.Fields()) {
            const db::FieldType type = field->DataType();
            const bool numeric = db::IsNumericType(type);
            if (numeric && field->IsNull()) field->SetAsInteger(0);
        }
    };
    DsrKen.SetDataSet(&TblKen);
    DsrMei.SetDataSet(&TblMei);
    DsrMem.SetDataSet(&TblMem);

    // Tables, on this estimate's rows.
    TblKen.Open();
    TblKbn.Open();
    TblMei.Open();
    TblMem.Open();
    buildMenus();
    buildPages();
    pointTablesAtEstimate();

    // Table-form input by default.
    const ProgramSettings settings = mainWindowPort().settings();
    state_.wEditFLG = settings.gDEdit != 0 ? 1 : 0;
    if (QAction* a = menuItem(QStringLiteral("MnDEdit"))) a->setChecked(state_.wEditFLG == 1);
    applyGridMode();
    mainWindowPort().setButtonDown(QStringLiteral("SpDEdit"), settings.gDEdit == 1);
    // Expense column titles from the settings.
    if (FrmDbm->TblDrv.Active() && !FrmDbm->TblDrv.IsEmpty()) {
        FrmDbm->TblDrv.First();
        for (int k = 1; k <= 4; ++k) {
            db::Field* name = FrmDbm->TblDrv.FindField(QStringLiteral("fBunMei%1").arg(k));
            if (!name || name->IsNull()) continue;
            labels_[QStringLiteral("feKei%1").arg(k).toLower()] = name->AsString();
            labels_[QStringLiteral("fEGen%1").arg(k).toLower()] = name->AsString() + QStringLiteral("原価");
        }
        // Item names first: no construction-item tree.
        db::Field* yusen = FrmDbm->TblDrv.FindField(QStringLiteral("fYusen"));
        if (yusen && yusen->AsString() == QStringLiteral("2")) setTreeVisible(false);
    }
    setDesignColumns();
    // Nothing to save yet.
    state_.SaveFlg = false;
    DsrKen.OnStateChange = [this](TDataSource&) { state_.SaveFlg = true; };
    attachGuideFollowing(*this);
    attachCodeEntry(*this);
    attachLinePosting(*this);
    attachDetailGrid(*this);
    addOptionsListener(this);
    commandStates_ = new CommandStateKeeper(*this);
}

// FormDestroy.
TFrmMis::~TFrmMis() {
    // The cover sheet's handlers go before the tables and sources they use.
    delete findChild<QObject*>(QStringLiteral("CoverSheet"), Qt::FindDirectChildrenOnly);
    removeOptionsListener(this);
    detachLinePosting(*this);
    detachDetailGrid(*this);
    if (QMenuBar* bar = mainWindowPort().menuBar()) unmergeMenus(bar, this);
    if (FrmMis == this) FrmMis = nullptr;
    std::erase(windows(), this);
    DBGrd1->SetDataSource(nullptr);
    DsrKen.OnStateChange = nullptr;
    TblKen.Close();
    TblMei.Close();
    TblKbn.Close();
    TblMem.Close();
    TblMLog.Close();
    try {
        if (FrmDbm) DeleteMitsumoriFile(*FrmDbm, Name());
    } catch (const std::exception&) {
        // The rows of a window that goes are emptied again at the next start.
    }
}

void TFrmMis::pointTablesAtEstimate() {
    const QString key = Name();
    TblKen.SetRange({key}, {key});
    TblKbn.SetIndexName({});
    TblKbn.SetRange({key}, {key});
    TblMem.SetRange({key}, {key});
    const int kouNo = ShownItem();
    TblMei.SetRange({key, kouNo}, {key, kouNo});
    DsrKen.Resync();
    DsrKen.DataSetChanged();
    DsrMei.DataSetChanged();
    DsrMem.DataSetChanged();
}

QMdiSubWindow* TFrmMis::subWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

// FormActivate: each time the window becomes the active MDI child.
void TFrmMis::FormActivate() {
    MainWindowPort& main = mainWindowPort();
    // An undo snapshot belongs to one window only.
    if (FrmMis != this) main.setUndoFlg(false);
    FrmMis = this;
    if (QMenuBar* bar = main.menuBar()) mergeMenus(bar, this, mainMenus());

    const bool gridFocused = DBGrd1->hasFocus() ||
                             (DBGrd1->InplaceEditor() && DBGrd1->InplaceEditor()->hasFocus());
    if (gridFocused) {
        // The grid's column-enter and the line source's state handlers
        // follow the focus (they belong to the line entry).
        if (DBGrd1->OnColEnter) DBGrd1->OnColEnter();
        if (DsrMei.OnStateChange) DsrMei.OnStateChange(DsrMei);
        if (DsrMei.RowCount() > 0) {
            db::Field* code = TblMei.FindField(QStringLiteral("fHinCD"));
            main.setButtonEnabled(QStringLiteral("SpPEdit"), code && LineCode(*code) > 999);
        }
    } else {
        // Not the detail page: the line tools go grey.
        if (main.buttonEnabled(QStringLiteral("SpBtn21")))
            for (const QString& b : main.toolBarButtons(4)) main.setButtonEnabled(b, false);
        if (main.buttonEnabled(QStringLiteral("SpSort")))
            for (const QString& b : main.toolBarButtons(3)) main.setButtonEnabled(b, false);
        for (const char* b : {"SBKake1", "SpSum", "SpZei", "SpRem", "SpNyu"})
            main.setButtonEnabled(QLatin1String(b), false);
        if (main.menuChecked(QStringLiteral("MnAutoG"))) main.hideMaterialGuide();
        if (activePage() == kPageSummary) main.clearStatusPanels();
        for (const char* b : {"SpPEdit", "SpUekai", "SpSitakai"}) main.setButtonEnabled(QLatin1String(b), false);
        const bool browse = DsrMei.State() == db::DataSetState::Browse;
        main.setButtonEnabled(QStringLiteral("SpKin"), browse);
        main.setButtonEnabled(QStringLiteral("SpSai"), browse);
        main.setButtonEnabled(QStringLiteral("SpKinSet"), activePage() == kPageDetail);
    }
    auto checked = [this](const char* item) {
        QAction* a = menuItem(QLatin1String(item));
        return a && a->isChecked();
    };
    main.setButtonDown(QStringLiteral("SpFuku"), checked("MnFuk"));
    setAutoMasterChecked(main.buttonDown(QStringLiteral("SpAuto")));
    main.setButtonDown(QStringLiteral("SpDEdit"), checked("MnDEdit"));
    main.setButtonDown(QStringLiteral("SpFuEdit"), checked("MnFuEdit"));
    for (const char* b : {"SpSave", "SpPrt", "SpHaba", "SpFuku", "SpDEdit", "SpMail", "SpTree", "SpFuEdit"})
        main.setButtonEnabled(QLatin1String(b), true);
    main.setButtonDown(QStringLiteral("SpTree"), treeVisible());
    main.setMenuChecked(QStringLiteral("MnTree"), treeVisible());
    if (checked("MnFuEdit") && FrmDbm && !FrmDbm->TblFuk.Active()) FrmDbm->TblFuk.Open();
    main.setMemoTitle(0, TabCtl1->tabText(0));
    main.setMemoTitle(1, TabCtl1->tabText(1));
    refreshCommandStates();
}

void TFrmMis::closeEvent(QCloseEvent* event) {
    if (discarding_ || FormClose()) {
        event->accept();
        return;
    }
    event->ignore();
}

bool TFrmMis::FormClose() {
    if (closing_) return true;
    // A line being typed (text in the grid's editor, or changed fields of a
    // line not yet posted) is a change as much as a posted one: the save
    // posts it, No drops it, Cancel leaves it being typed.
    auto changed = [this] { return state_.SaveFlg || DBGrd1->RecordModified(); };
    if (changed()) {
        messages().beep();
        const MsgResult answer = showMessage(
            QStringLiteral("\r\n'") + windowTitle() + QStringLiteral("' は変更されています。保存しますか？"),
            MsgIcon::Question, MsgButtons::YesNoCancel);
        if (answer == MsgResult::Cancel) return false;
        if (answer == MsgResult::Yes) {
            if (TblKen.State() != db::DataSetState::Browse) DsrKen.Post();
            if (CheckKoujiGoukei(*FrmDbm, Name())) return false;
            // The save clears SaveFlg when it wrote the file, having posted
            // the line being typed; a save that was cancelled (before it
            // posted anything), refused or is not available keeps the window
            // open.
            if (!hasHandler(QStringLiteral("Save1Click"))) return false;
            try {
                runHandler(QStringLiteral("Save1Click"), QStringLiteral("Save1"));
            } catch (const Abort&) {
                return false;
            }
            if (changed()) return false;
        } else {
            if (TblKen.State() != db::DataSetState::Browse) DsrKen.Cancel();
            if (lineEditing()) DsrMei.Cancel();
        }
    }
    // The cover page's estimate number edit takes the focus.
    if (activePage() == kPageCover)
        if (QLineEdit* e = coverEdits[QStringLiteral("EditMisNo2")]) e->setFocus();
    // The last estimate window.
    int open = 0;
    for (TFrmMis* w : windows())
        if (!w->closing_) ++open;
    if (open <= 1) {
        MainWindowPort& main = mainWindowPort();
        main.SpBtnInit();
        if (main.menuChecked(QStringLiteral("MnAutoG"))) {
            main.hideCodeGuide();
            main.hideMaterialGuide();
        }
        main.clearStatusPanels();
        FrmMis = nullptr;
    } else if (FrmMis == this) {
        FrmMis = nullptr;
    }
    closing_ = true;
    if (QMenuBar* bar = mainWindowPort().menuBar()) unmergeMenus(bar, this);
    // Freed: the MDI frame deletes itself and the window with it.
    if (QMdiSubWindow* sub = subWindow()) {
        sub->setAttribute(Qt::WA_DeleteOnClose, true);
    } else {
        deleteLater();
    }
    return true;
}

void TFrmMis::discard() {
    state_.SaveFlg = false;
    discarding_ = true;
    closing_ = true;
    if (FrmMis == this) FrmMis = nullptr;
    if (QMenuBar* bar = mainWindowPort().menuBar()) unmergeMenus(bar, this);
    if (QMdiSubWindow* sub = subWindow()) {
        sub->setAttribute(Qt::WA_DeleteOnClose, true);
        sub->close();
    }
    delete this;
}

int TFrmMis::ShownItem() const { return LKouNo ? LKouNo->text().toInt() : 0; }

bool TFrmMis::menuChecked(const char* component) const {
    QAction* a = menuItem(QLatin1String(component));
    return a && a->isChecked();
}

}  // namespace nm
