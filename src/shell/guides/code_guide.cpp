// The code guide window; see code_guide.h.
#include "shell/guides/code_guide.h"

#include "platform/errors.h"
#include "shell/guides/customer_search_dialog.h"
#include "platform/utf8_text.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace nm {

namespace {


// Esc in a list gives the focus to the main window.
class EscapeFilter : public QObject {
public:
    // The callback is taken by value and moved in; it may be empty.
    EscapeFilter(QObject* parent, std::function<void()> onEscape) : QObject(parent), onEscape_(std::move(onEscape)) {}

protected:
    // An Esc key press is consumed even without a callback, so the list never sees it; every other
    // event passes on.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            if (onEscape_) onEscape_();
            return true;
        }
        return false;
    }

private:
    std::function<void()> onEscape_;
};

}  // namespace

TFrmGid::TFrmGid(GuideHost host, QWidget* parent)
    : GuideWindow(std::move(host), parent) {
    // Both lists need the master database, so the window cannot be built without one; qry1_ holds
    // the kind shown and qry2_ the customer groups.
    if (!host_.masters || !host_.masters()) throw Error(u("マスタのデータベースがありません。"));
    qry1_ = std::make_unique<PagedRecords>(*host_.masters());
    qry2_ = std::make_unique<PagedRecords>(*host_.masters());
    setObjectName(u("FrmGid"));
    setWindowTitle(u("コードガイド"));
    QFont f(u("ＭＳ Ｐゴシック"));
    f.setPixelSize(12);
    setFont(f);
    setMinimumWidth(282);
    resize(420, 160);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(u("Panel1"));
    outer->addWidget(Panel1);
    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = new QToolBar(Panel1);
    ToolBar1->setObjectName(u("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar1->setIconSize(QSize(67, 20));
    auto button = [&](const char* name, const char* caption) {
        QAction* a = ToolBar1->addAction(u(caption));
        a->setObjectName(u(name));
        return a;
    };
    // BtGrp is checkable; BtGrpClick reads its state after the toggle.
    BtGrp = button("BtGrp", "グループ");
    BtGrp->setCheckable(true);
    BtSortCD = button("BtSortCD", "ｺｰﾄﾞ順");
    ToolButton2 = button("ToolButton2", "提出先上順");
    ToolButton4 = button("ToolButton4", "提出先下順");
    ToolBar1->addSeparator();
    ToolButton5 = button("ToolButton5", "検索");
    layout->addWidget(ToolBar1);

    Splitter1 = new QSplitter(Qt::Horizontal, Panel1);
    Splitter1->setObjectName(u("Splitter1"));
    DBGrid1 = new QTableView(Splitter1);
    DBGrid1->setObjectName(u("DBGrid1"));
    // The group list shows groups_, which stays empty until the group filter is turned on; the
    // list starts hidden.
    DBGrid1->setModel(&groups_);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBCtrGrd1 = new PanelGrid(Splitter1);
    DBCtrGrd1->setObjectName(u("DBCtrGrd1"));
    // Extra width goes to the panel grid, the splitter's second widget.
    Splitter1->setStretchFactor(1, 1);
    layout->addWidget(Splitter1, 1);
    DBGrid1->hide();

    // The filter is parented to the window, so it lives as long as the window; the panel grid has
    // its own OnEscape hook instead.
    auto* escape = new EscapeFilter(this, [this] {
        if (host_.focusMain) host_.focusMain();
    });
    DBGrid1->installEventFilter(escape);
    DBCtrGrd1->OnEscape = [this] {
        if (host_.focusMain) host_.focusMain();
    };
    DBCtrGrd1->OnChoose = [this] { SetGuideValue(); };
    connect(BtGrp, &QAction::triggered, this, [this] { BtGrpClick(); });
    connect(BtSortCD, &QAction::triggered, this, [this] { BtSortCDClick(); });
    connect(ToolButton2, &QAction::triggered, this, [this] { ToolButton2Click(); });
    connect(ToolButton4, &QAction::triggered, this, [this] { ToolButton4Click(); });
    connect(ToolButton5, &QAction::triggered, this, [this] { ToolButton5Click(); });
    // Moving to another group row lists that group's customers again.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { DsrQry2DataChange(); });
    // The column count as designed, kept before any kind changes it; GuideChange restores it for
    // every kind except units.
    designColCount_ = DBCtrGrd1->ColCount();
    SetCodeGrdTextWidth();
}

TFrmGid::~TFrmGid() {
    // The callbacks and the selection connection are dropped first, so no handler reaches this
    // window while it is being torn down.
    DBCtrGrd1->OnChoose = nullptr;
    DBCtrGrd1->OnEscape = nullptr;
    disconnect(DBGrid1->selectionModel(), nullptr, this, nullptr);
    reportGone();
}

void TFrmGid::GuideChange() {
    const CodeGuideKindDef& kind = codeGuideKind(TblIndex);
    // Already on that master: position and filter stay.
    if (windowTitle().contains(kind.marker)) return;
    // The grid takes the master's columns.
    qry1_->close();
    // Units (kind 4) get 3 columns.
    DBCtrGrd1->setColCount(TblIndex == 4 ? 3 : designColCount_);
    // Only customers have the toolbar. For other kinds the group list is hidden; for customers it
    // keeps the state it had.
    ToolBar1->setVisible(TblIndex == 0);
    if (TblIndex != 0) {
        DBGrid1->hide();
    }
    // The row count is set again now that the toolbar's visibility has changed.
    FormResize();
    RecordQuery q;
    if (TblIndex == 0) {
        // Customers always start in code order without a group; the filter is applied again at the
        // end.
        q = customerQuery(CustomerOrder::Code, std::nullopt);
    } else {
        q.table = kind.table;
        q.fields = kind.fields;
    }
    openList(q);
    // The title is set last; both the marker check above and locateCode read it.
    setWindowTitle(kind.caption);
    // The group list and filter come back.
    if (TblIndex == 0 && BtGrp->isChecked()) BtGrpClick();
}

void TFrmGid::openList(const RecordQuery& query) {
    // The labels are the kind's fields; the customer query also reads fCD2, which has no label.
    const int kindIndex = TblIndex;
    QStringList labels = codeGuideKind(kindIndex).fields;
    qry1_->open(query);
    DBCtrGrd1->setRecords(qry1_.get(), labels);
    FormResize();
}

void TFrmGid::FormResize() {
    const int dpi = GuideScreenDpi();
    const int line = DBCtrGrd1->lineHeight();
    // Bottom of the lowest label: the second name line for customers.
    const int lowest = TblIndex == 0 ? 2 * line : 2 + line;
    int height = Panel1->contentsRect().height();
    if (TblIndex == 0 && !ToolBar1->isHidden()) height -= ToolBar1->sizeHint().height();
    // Worked example at 96 dpi with a 20-pixel line: a customer row takes 2 + 40 = 42, so 200 − 30
    // for the toolbar gives 4 rows; other kinds take 24, so 200 gives 8. The division is integral.
    const int rows = height / (2 * dpi / 96 + lowest);
    // At least one row, even when the panel is shorter than a row.
    DBCtrGrd1->setRowCount(std::max(1, rows));
}

void TFrmGid::SetCodeGrdTextWidth() {
    const QFontMetrics fm(DBCtrGrd1->font());
    // Measured with the panel grid's own font: four digits' width plus 2, and the font height plus
    // 8.
    DBCtrGrd1->setLabelGeometry(fm.horizontalAdvance(u("9999")) + 2, 8, fm.height() + 8);
}

void TFrmGid::resizeEvent(QResizeEvent* event) {
    // The base handling runs first, then the row count is fitted to the new height.
    QWidget::resizeEvent(event);
    FormResize();
}

QVariant TFrmGid::currentCode() const {
    const int record = DBCtrGrd1->currentRecord();
    // An invalid QVariant is returned when there is no current record or the list is closed.
    if (record < 0 || !qry1_->active()) return {};
    // Column 0 holds the code for every kind.
    return qry1_->value(record, 0);
}

void TFrmGid::locateCode(int kind, const QVariant& code) {
    if (kind != TblIndex || !qry1_->active()) return;
    // TblIndex can already name a kind the list does not show yet (GuideChange sets the title
    // last), so the caption must match too.
    if (!windowTitle().contains(codeGuideKind(kind).marker)) return;
    const int row = qry1_->rowOfKey(code);
    // A code that is not found leaves the position unchanged.
    if (row >= 0) DBCtrGrd1->setCurrentRecord(row);
}

void TFrmGid::requery() {
    if (!qry1_->active()) return;
    // The code is read before the refresh, since the refresh can move rows. If that code is gone,
    // the position stays as the reload leaves it.
    const QVariant code = currentCode();
    qry1_->refresh();
    DBCtrGrd1->reload();
    const int row = qry1_->rowOfKey(code);
    if (row >= 0) DBCtrGrd1->setCurrentRecord(row);
}

// ---------------------------------------------------------------------------
// Choosing

void TFrmGid::SetGuideValue() {
    GuideTarget* target = host_.target ? host_.target() : nullptr;
    // Without an estimate window nothing happens, not even the focus return.
    if (!target) return;
    const int record = DBCtrGrd1->currentRecord();
    auto focusBack = [this] {
        if (host_.focusMain) host_.focusMain();
    };
    // An empty list only returns the focus.
    if (record < 0) {
        focusBack();
        return;
    }
    const QVariant code = qry1_->value(record, 0);
    const QVariant name = qry1_->value(record, 1);
    const QString control = target->focusedCoverControl();
    // A column counts only while the detail grid has the focus; otherwise the empty string matches
    // none of the line cases.
    const QString column = target->detailGridActive() ? target->selectedColumn() : QString();
    const std::optional<int> lineCode = target->lineCode();
    // Lines coded under 1000 take neither an item kind (case 5) nor a supplier (case 7).
    const bool callLine = lineCode && *lineCode < 1000;
    // Each kind writes only into its own field. A choice made while another field has the focus
    // writes nothing and just returns the focus; for example, a customer chosen while EditTanCD
    // has it.
    switch (TblIndex) {
    case 0:
        if (control == u("EditTeiCD")) {
            // Code kinds write the code and move on to a following header field; name kinds write
            // the name.
            target->setCoverText(control, recordText(code));
            target->focusHeaderField(u("fKeiCD"));
        }
        break;
    case 1:
        if (control == u("EditTanCD")) {
            target->setCoverText(control, recordText(code));
            target->focusHeaderField(u("fTMei"));
        }
        break;
    case 2:
        for (const char* c : {"EditKouMei", "EditKouBasyo", "EditYuuKigen", "EditBikou", "EdGaiyo", "EdHarai"})
            if (control == u(c)) target->setCoverText(control, recordText(name));
        break;
    case 3:
        if (column == u("fMei")) target->setLineField(column, recordText(name));
        break;
    case 4:
        if (column == u("fTani")) target->setLineField(column, recordText(name));
        break;
    case 5:
        if (column == u("fHinsyu")) {
            // This return skips focusBack, so the focus stays in the guide.
            if (callLine) return;  // a construction-item call has no item kind
            target->setLineField(column, code);
        }
        break;
    case 6:
        if (control == u("DbSyaCD")) {
            target->setCoverText(control, recordText(code));
            target->focusHeaderField(u("fMisNo2"));
        }
        break;
    case 7:
        if (column == u("fHatCD")) {
            const int kind = target->lineKind();
            // As with item kinds, a refused line keeps the focus in the guide.
            if (callLine || (kind >= 4 && kind <= 6)) return;  // calls, tax, subtotal and remark lines
            target->setLineField(column, code);
        }
        break;
    case 8:
        // Either remark column takes the name.
        if (column == u("fBikou") || column == u("fBikou2")) target->setLineField(column, recordText(name));
        break;
    case 9:
        if (control == u("EdGrpCD")) {
            target->setCoverText(control, recordText(code));
            target->focusHeaderField(u("fGrpMei"));
        }
        break;
    default:
        break;
    }
    // Every case that did not return ends by giving the focus back.
    focusBack();
}

// ---------------------------------------------------------------------------
// Customers: orders, group filter, search

std::optional<int> TFrmGid::selectedGroup() const {
    // No group when the filter is off, the group list is closed, or no valid row is current.
    if (!BtGrp->isChecked() || !qry2_->active()) return std::nullopt;
    const int row = DBGrid1->currentIndex().row();
    if (row < 0 || row >= qry2_->count()) return std::nullopt;
    return qry2_->value(row, 0).toInt();
}

void TFrmGid::sortCustomers(CustomerOrder order) {
    // Only customers have orders; other kinds ignore the buttons.
    if (TblIndex != 0) return;
    // With the filter on but no group selected, the list is empty: no
    // customer belongs to "no group".
    const std::optional<int> group = BtGrp->isChecked() ? std::optional<int>(selectedGroup().value_or(-1))
                                                        : std::nullopt;
    // A new query each time, so an order replaces a search result.
    openList(customerQuery(order, group));
}

void TFrmGid::BtSortCDClick() { sortCustomers(CustomerOrder::Code); }
void TFrmGid::ToolButton2Click() { sortCustomers(CustomerOrder::Name1); }
void TFrmGid::ToolButton4Click() { sortCustomers(CustomerOrder::Name2); }

void TFrmGid::BtGrpClick() {
    if (BtGrp->isChecked()) {
        // Groups are listed with the code right-aligned at 38 pixels and the name at 139.
        qry2_->open(customerGroupQuery());
        groups_.setRecords(qry2_.get(), {{u("fCD"), u("コード"), Qt::AlignRight, 38},
                                         {u("fMei"), u("名称"), Qt::AlignLeft, 139}});
        DBGrid1->setColumnWidth(0, 38);
        DBGrid1->setColumnWidth(1, 139);
        DBGrid1->show();
        // Making the first group current fires the row signal too.
        if (qry2_->count() > 0) DBGrid1->setCurrentIndex(groups_.index(0, 0));
        // Called directly as well: with no groups no row change fires, the filter asks for group
        // -1, and the list comes up empty.
        DsrQry2DataChange();
    } else {
        // The model lets go of the query before the query closes.
        groups_.setRecords(nullptr, {});
        qry2_->close();
        DBGrid1->hide();
        // Turning the filter off returns to all customers in code order.
        BtSortCDClick();
    }
}

void TFrmGid::DsrQry2DataChange() {
    // Row changes while the filter is off or another kind is shown are ignored.
    if (!BtGrp->isChecked() || TblIndex != 0) return;
    // A group change always resets to code order, dropping a name order or a search.
    sortCustomers(CustomerOrder::Code);
}

void TFrmGid::ToolButton5Click() {
    // The dialog is owned by the guide and runs modally.
    TFrSearchTis dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    searchCustomers(dialog.texts());
}

void TFrmGid::searchCustomers(const CustomerSearch& search) {
    // Nothing happens for other kinds or when all three texts are empty.
    if (TblIndex != 0 || !search.any()) return;
    // The same group rule as the orders: filter on with no group selected gives an empty list.
    const std::optional<int> group = BtGrp->isChecked() ? std::optional<int>(selectedGroup().value_or(-1))
                                                        : std::nullopt;
    openList(customerQuery(CustomerOrder::Code, group, search));
}

// ---------------------------------------------------------------------------
// Window

bool TFrmGid::staysOnClose() const { return host_.autoDisplay && host_.autoDisplay(); }

}  // namespace nm
