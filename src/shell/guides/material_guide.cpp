// The material guide window; see material_guide.h.
#include "shell/guides/material_guide.h"

#include "controls/program_pictures.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "shell/guides/guide_layout_files.h"
#include "platform/utf8_text.h"

#include <QAction>
#include <QActionGroup>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace nm {

namespace {


QTableView* makeGrid(QWidget* parent, const char* name, QAbstractItemModel* model) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(u(name));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
    return grid;
}

int rowOf(const QTableView* grid) { return grid->currentIndex().isValid() ? grid->currentIndex().row() : -1; }

void selectRow(QTableView* grid, int row) {
    if (row < 0 || row >= grid->model()->rowCount()) return;
    const QModelIndex index = grid->model()->index(row, std::max(0, grid->currentIndex().column()));
    grid->setCurrentIndex(index);
    grid->scrollTo(index);
}

// Keys and wheel of the guide's lists: Enter chooses, Esc gives the focus
// away, the wheel moves one record.
class ListKeys : public QObject {
public:
    // Each callback may be empty; the Enter and Esc keys are consumed either way, so a filter
    // built without a choose callback (as the tree's is) simply swallows Enter.
    ListKeys(QObject* parent, std::function<void()> choose, std::function<void()> escape)
        : QObject(parent), choose_(std::move(choose)), escape_(std::move(escape)) {}

protected:
    // Returning true stops the key or wheel event from reaching the list itself, so the list never
    // scrolls by its own wheel handling while it has rows.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (choose_) choose_();
                return true;
            }
            if (key == Qt::Key_Escape) {
                if (escape_) escape_();
                return true;
            }
        } else if (event->type() == QEvent::Wheel) {
            // The filter sits on both a grid and its viewport, and wheel events arrive at the
            // viewport, whose parent is the grid; the second cast covers events sent to the grid
            // itself.
            auto* grid = qobject_cast<QTableView*>(watched->parent());
            if (!grid) grid = qobject_cast<QTableView*>(watched);
            if (grid && grid->model()->rowCount() > 0) {
                // A downward wheel (negative y) moves one row down and anything else moves up,
                // clamped to the rows present. With 10 rows, row 9 plus one stays 9; with no
                // current row (-1) a downward turn lands on row 0.
                const int step = static_cast<QWheelEvent*>(event)->angleDelta().y() < 0 ? 1 : -1;
                selectRow(grid, std::clamp(rowOf(grid) + step, 0, grid->model()->rowCount() - 1));
                return true;
            }
        }
        return false;
    }

private:
    std::function<void()> choose_;
    std::function<void()> escape_;
};

}  // namespace

// Throws when the host gives no item database. All four record lists share that database and are
// bound to their models only after the widgets exist.
TFrmGid2::TFrmGid2(GuideHost host, QString settingsFolder, QWidget* parent)
    : GuideWindow(std::move(host), parent), settingsFolder_(std::move(settingsFolder)) {
    // The thrown message is the window's only report of a missing item database; nothing below
    // runs without it.
    if (!host_.items || !host_.items()) throw Error(u("品名マスタのデータベースがありません。"));
    db::Database& itemDb = *host_.items();
    classes_ = std::make_unique<PagedRecords>(itemDb);
    items_ = std::make_unique<PagedRecords>(itemDb);
    classItems_ = std::make_unique<PagedRecords>(itemDb);
    kindItems_ = std::make_unique<PagedRecords>(itemDb);
    setObjectName(u("FrmGid2"));
    setWindowTitle(u("材料ガイド"));
    QFont f(u("ＭＳ Ｐゴシック"));
    f.setPixelSize(12);
    setFont(f);
    resize(460, 240);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    buildSearchPanel(this);
    outer->addWidget(Panel1);
    buildToolBar();
    outer->addWidget(Panel3);
    buildViews();
    outer->addWidget(Panel2, 1);

    // The kind column shows the class's kind for an item without one.
    auto kindText = [this](PagedRecords& list) {
        // For the kind column only: a nonzero kind is shown as stored, and a zero kind is replaced
        // by the kind of the item's class (code / 1000). Item 12034 with kind 0 in class 12 whose
        // kind is 3 shows 3; if the class has no kind either, the stored value is shown.
        return [this, &list](int row, const QString& field, const QVariant& value) {
            if (field != u("fHinsyu") || &list == classes_.get()) return recordText(value);
            if (value.toInt() != 0) return recordText(value);
            const int kind = hinsyuOfClass(list.value(row, 0).toInt() / 1000);
            return kind ? QString::number(kind) : recordText(value);
        };
    };
    // The hooks hold references to the record lists behind the unique pointers, which live as long
    // as the window.
    hinGrdModel_.textHook = kindText(*items_);
    zaiModel_.textHook = kindText(*classItems_);

    // Creation: layouts, the class list in the shared list, search panel hidden.
    classes_->open(classListQuery());
    hmeModel_.setRecords(classes_.get(), classColumns());
    zaiModel_.setRecords(classItems_.get(), itemColumns(false));
    kindItemModel_.setRecords(kindItems_.get(), itemColumns(true));
    switchSharedList(false);
    // Loaded only after every model has its columns, because saved widths are matched to columns
    // by field name.
    LoadGridLayout();
    SetDBGridFont();
    SetDBCtrGrdTextWidth();
    // The panel view comes last so its visibility and checked toolbar button win over anything the
    // steps above set.
    showView(View::Panel);
}

TFrmGid2::~TFrmGid2() {
    // Set first so the tree and class-list handlers ignore signals raised while the window is
    // taken apart.
    building_ = true;
    try {
        // Saves the layout of whichever view is showing; a write failure must not escape the
        // destructor.
        SaveGridLayout();
    } catch (const std::exception&) {
        // A layout that cannot be written is left as it was.
    }
    // Detaches the selection signals so no handler runs against members that are already being
    // destroyed.
    for (QTableView* grid : {HinGrd1, HmeGrd1, ZaiGrd1, DbGrdHin1})
        if (grid->selectionModel()) disconnect(grid->selectionModel(), nullptr, this, nullptr);
    disconnect(TreeView1, nullptr, this, nullptr);
    // Clears the panel grid's callbacks, which capture this window.
    DBCtrGrd2->OnChoose = nullptr;
    DBCtrGrd2->OnEscape = nullptr;
    reportGone();
}

// ---------------------------------------------------------------------------
// Building

void TFrmGid2::buildSearchPanel(QWidget* parent) {
    Panel1 = new QWidget(parent);
    Panel1->setObjectName(u("Panel1"));
    auto* grid = new QGridLayout(Panel1);
    grid->setContentsMargins(4, 4, 4, 4);
    // A maxLength of 0 leaves the field's default limit in place.
    auto edit = [&](const char* name, int maxLength) {
        auto* e = new QLineEdit(Panel1);
        e->setObjectName(u(name));
        if (maxLength > 0) e->setMaxLength(maxLength);
        return e;
    };
    Edit1 = edit("Edit1", 64);
    Edit2 = edit("Edit2", 6);
    Edit3 = edit("Edit3", 6);
    Edit4 = edit("Edit4", 6);
    EdMei = edit("EdMei", 0);
    Edit5 = edit("Edit5", 0);
    Edit6 = edit("Edit6", 0);
    grid->addWidget(new QLabel(u("品番の頭文字"), Panel1), 0, 0);
    grid->addWidget(Edit1, 0, 1, 1, 3);
    grid->addWidget(new QLabel(u("含まれる文字"), Panel1), 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(Edit3, 1, 2);
    grid->addWidget(Edit4, 1, 3);
    grid->addWidget(new QLabel(u("品名"), Panel1), 2, 0);
    grid->addWidget(EdMei, 2, 1, 1, 3);
    grid->addWidget(new QLabel(u("単　価"), Panel1), 3, 0);
    grid->addWidget(Edit5, 3, 1);
    grid->addWidget(new QLabel(u("～"), Panel1), 3, 2, Qt::AlignCenter);
    grid->addWidget(Edit6, 3, 3);
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(u(caption), Panel1);
        b->setObjectName(u(name));
        buttons->addWidget(b);
        return b;
    };
    Button1 = button("Button1", "検索開始");
    Button1->setDefault(true);
    Button2 = button("Button2", "終了");
    Button3 = button("Button3", "条件クリア");
    grid->addLayout(buttons, 4, 0, 1, 4);
    // Button2 shares the toolbar search button's handler, so it hides the panel and drops any
    // active filter.
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { SpBtn2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    // Enter in a search field starts the search.
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, EdMei, Edit5, Edit6})
        connect(e, &QLineEdit::returnPressed, this, [this] { Button1Click(); });
    // The panel starts hidden; SpBtn2Click shows it and makes the window taller by its height.
    Panel1->hide();
}

void TFrmGid2::buildToolBar() {
    Panel3 = new QToolBar(this);
    Panel3->setObjectName(u("Panel3"));
    // Buttons with a picture show it alone (their caption is the tooltip),
    // the others their caption; a view button whose picture is missing
    // shows its caption too.
    Panel3->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The icon size follows the primary screen, not the screen the window ends up on.
    const int glyphSize = toolIconSize(QGuiApplication::primaryScreen());
    Panel3->setIconSize(QSize(glyphSize, glyphSize));
    // Buttons without a picture pass an empty name.
    auto button = [&](const char* name, const char* caption, const char* picture = "") {
        QAction* a = Panel3->addAction(programPicture(u(picture), kToolPictureInset), u(caption));
        a->setObjectName(u(name));
        return a;
    };
    SpBtn1 = button("SpBtn1", "分類");
    SpBtn2 = button("SpBtn2", "検索");
    Panel3->addSeparator();
    // The four view buttons are in one exclusive group, so checking one unchecks the rest;
    // showView keeps the group in step with the view.
    auto* views = new QActionGroup(this);
    SpChg = button("SpChg", "ﾊﾟﾈﾙ", "view-list-icons");
    SpGrid = button("SpGrid", "一覧", "view-list-details");
    SpView4 = button("SpView4", "分類別", "view-split-left-right");
    SpView5 = button("SpView5", "品種別", "view-list-tree");
    for (QAction* a : {SpChg, SpGrid, SpView4, SpView5}) {
        a->setCheckable(true);
        views->addAction(a);
    }
    SpChg->setChecked(true);
    Panel3->addSeparator();
    SpBtn4 = button("SpBtn4", "＋");
    SpBtn5 = button("SpBtn5", "－");
    Panel3->addSeparator();
    // The two sort buttons stay disabled until an item list is shown (openItems) and are disabled
    // again on return to classes.
    auto* sorts = new QActionGroup(this);
    SpSortCD = button("SpSortCD", "品ｺｰﾄﾞ順");
    SpSortHin = button("SpSortHin", "品番順");
    for (QAction* a : {SpSortCD, SpSortHin}) {
        a->setCheckable(true);
        a->setEnabled(false);
        sorts->addAction(a);
    }
    SpSortCD->setChecked(true);
    Panel3->addSeparator();
    SpeedButton1 = button("SpeedButton1", "品交換");

    // DisplayMod(0) returns the shared list to classes.
    connect(SpBtn1, &QAction::triggered, this, [this] { DisplayMod(0); });
    connect(SpBtn2, &QAction::triggered, this, [this] { SpBtn2Click(); });
    connect(SpChg, &QAction::triggered, this, [this] { SpChgClick(false); });
    connect(SpGrid, &QAction::triggered, this, [this] { SpChgClick(true); });
    connect(SpView4, &QAction::triggered, this, [this] { SpView4Click(); });
    connect(SpView5, &QAction::triggered, this, [this] { SpView5Click(); });
    connect(SpBtn4, &QAction::triggered, this, [this] { SpBtn4Click(); });
    connect(SpBtn5, &QAction::triggered, this, [this] { SpBtn5Click(); });
    connect(SpSortCD, &QAction::triggered, this, [this] { RBtn1Click(); });
    connect(SpSortHin, &QAction::triggered, this, [this] { RBtn2Click(); });
    connect(SpeedButton1, &QAction::triggered, this, [this] {
        if (host_.runCommand) host_.runCommand(u("MnHin"));
    });
}

void TFrmGid2::buildViews() {
    Panel2 = new QWidget(this);
    Panel2->setObjectName(u("Panel2"));
    auto* layout = new QVBoxLayout(Panel2);
    layout->setContentsMargins(0, 0, 0, 0);
    // All four views live in Panel2 at once; showView leaves exactly one visible.
    DBCtrGrd2 = new PanelGrid(Panel2);
    DBCtrGrd2->setObjectName(u("DBCtrGrd2"));
    DBCtrGrd2->setColCount(2);
    layout->addWidget(DBCtrGrd2);
    HinGrd1 = makeGrid(Panel2, "HinGrd1", &hinGrdModel_);
    layout->addWidget(HinGrd1);
    PaGid4 = new QSplitter(Qt::Horizontal, Panel2);
    PaGid4->setObjectName(u("PaGid4"));
    HmeGrd1 = makeGrid(PaGid4, "HmeGrd1", &hmeModel_);
    ZaiGrd1 = makeGrid(PaGid4, "ZaiGrd1", &zaiModel_);
    PaGid4->setStretchFactor(1, 1);
    layout->addWidget(PaGid4);
    PaGid5 = new QSplitter(Qt::Horizontal, Panel2);
    PaGid5->setObjectName(u("PaGid5"));
    TreeView1 = new QTreeWidget(PaGid5);
    TreeView1->setObjectName(u("TreeView1"));
    TreeView1->setHeaderHidden(true);
    DbGrdHin1 = makeGrid(PaGid5, "DbGrdHin1", &kindItemModel_);
    PaGid5->setStretchFactor(1, 1);
    layout->addWidget(PaGid5);

    auto choose = [this] { SelectGuideItem(); };
    auto escape = [this] {
        if (host_.focusMain) host_.focusMain();
    };
    // One filter instance serves all four grids; it is installed on each grid and on its viewport
    // because keys reach the grid and wheel turns reach the viewport.
    auto* keys = new ListKeys(this, choose, escape);
    for (QTableView* grid : {HinGrd1, HmeGrd1, ZaiGrd1, DbGrdHin1}) {
        grid->installEventFilter(keys);
        grid->viewport()->installEventFilter(keys);
        connect(grid, &QAbstractItemView::doubleClicked, this, [this] { SelectGuideItem(); });
    }
    // The tree gets Esc only; Enter does nothing there, and choosing a node works through
    // currentItemChanged.
    auto* treeKeys = new ListKeys(this, nullptr, escape);
    TreeView1->installEventFilter(treeKeys);
    DBCtrGrd2->OnChoose = choose;
    DBCtrGrd2->OnEscape = escape;
    // Valid only because makeGrid already set the model, which gives the grid its selection model.
    connect(HmeGrd1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { onClassChanged(); });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        // building_ is true while CreateTreeView clears and refills the tree, whose current-item
        // changes must not each run a query.
        if (building_ || !node) return;
        if (const std::optional<int> kind = kindOfNodeText(node->text(0))) SetQueryHinMod(*kind);
    });
    // A header click re-sorts the kind list by that column's field.
    connect(DbGrdHin1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { DbGrdHin1TitleClick(column); });
}

std::vector<RecordColumn> TFrmGid2::classColumns() const {
    return {{u("fCD"), u("ｺｰﾄﾞ"), Qt::AlignRight, 0},
            {u("fMei"), u("分類"), Qt::AlignLeft, 0},
            {u("fHinsyu"), u("品種"), Qt::AlignRight, 0}};
}

// Outside the kind tree there are 8 columns (code, kind and six item fields); in the kind tree the
// kind column is dropped and fKake1 to fKake5 are added, giving 12.
std::vector<RecordColumn> TFrmGid2::itemColumns(bool kindTree) const {
    std::vector<RecordColumn> c = {{u("fCD"), u("ｺｰﾄﾞ"), Qt::AlignRight, 0}};
    if (!kindTree) c.push_back({u("fHinsyu"), u("品種"), Qt::AlignRight, 0});
    for (const auto& [field, caption, align] :
         std::initializer_list<std::tuple<const char*, const char*, Qt::Alignment>>{
             {"fHinban", "品番", Qt::AlignLeft}, {"fMei", "品　名", Qt::AlignLeft},
             {"fTani", "単位", Qt::AlignLeft},   {"fTanka", "単価", Qt::AlignRight},
             {"fGenka", "原価", Qt::AlignRight}, {"fTeika", "定価", Qt::AlignRight}})
        c.push_back({u(field), u(caption), align, 0});
    if (kindTree)
        for (int k = 1; k <= 5; ++k) c.push_back({u("fKake%1").arg(k), u("歩掛%1").arg(k), Qt::AlignRight, 0});
    return c;
}

// ---------------------------------------------------------------------------
// The shared list of the panel and grid views

int TFrmGid2::sharedRow() const { return view_ == View::Grid ? rowOf(HinGrd1) : DBCtrGrd2->currentRecord(); }

// Both the panel and the grid get the row, so switching between them keeps the position.
void TFrmGid2::setSharedRow(int row) {
    DBCtrGrd2->setCurrentRecord(row);
    selectRow(HinGrd1, row);
}

// For the list already bound, this only reloads and goes back to row 0 (RBtn1Click and RBtn2Click
// rely on this after reopening). Otherwise the grid layout is saved before showingItems_ changes,
// so it goes to the file of the list being left (4 classes, 5 items).
void TFrmGid2::switchSharedList(bool items) {
    if (items == showingItems_ && hinGrdModel_.records()) {
        DBCtrGrd2->reload();
        hinGrdModel_.reload();
        setSharedRow(0);
        return;
    }
    SaveGridLayout();
    showingItems_ = items;
    PagedRecords* source = items ? items_.get() : classes_.get();
    // The panel shows only code and name, whichever list it is given.
    DBCtrGrd2->setRecords(source, {u("fCD"), u("fMei")});
    hinGrdModel_.setRecords(source, items ? itemColumns(false) : classColumns());
    loadHinGrd1Columns();
    setSharedRow(0);
}

void TFrmGid2::loadHinGrd1Columns() {
    // Column layouts are applied only while the grid view is showing and a settings folder is set.
    if (view_ != View::Grid || settingsFolder_.isEmpty()) return;
    const QStringList fields = [&] {
        QStringList out;
        for (const RecordColumn& c : hinGrdModel_.columns()) out << c.field;
        return out;
    }();
    // File 5 holds the item grid's columns and file 4 the class grid's, matching SaveGridLayout.
    if (auto saved = readGridColumns(guideLayoutPath(settingsFolder_, showingItems_ ? 5 : 4)))
        applyGridColumns(*HinGrd1, fields, *saved);
}

// Reopening items enables the sort buttons and the panel button, which the class list and the
// search may have disabled.
void TFrmGid2::openItems(const RecordQuery& query) {
    items_->open(query);
    switchSharedList(true);
    SpSortCD->setEnabled(true);
    SpSortHin->setEnabled(true);
    SpChg->setEnabled(true);
}

// Always reopens in code order (byPartNumber_ false) and clears the search flag, so a later
// DisplayMod for the same class keeps its position.
void TFrmGid2::showItemsOfClass(int itemClass) {
    byPartNumber_ = false;
    SpSortCD->setChecked(true);
    openItems(classItemsQuery(itemClass, false));
    shownClass_ = itemClass;
    searchActive_ = false;
    if (view_ == View::Grid) DBCtrGrd2->hide();
}

// An unknown class (row -1) changes nothing. The shared list moves only while it shows classes,
// and HmeGrd1 only when it is on another row.
void TFrmGid2::locateClass(int itemClass) {
    const int row = classes_->rowOfKey(itemClass);
    if (row < 0) return;
    if (!showingItems_) setSharedRow(row);
    if (rowOf(HmeGrd1) != row) selectRow(HmeGrd1, row);
}

// Reads the whole class table once into classKinds_. An empty table stores the -1 entry so the
// query isn't repeated on every call; refreshLists clears the cache. Unknown classes give 0.
int TFrmGid2::hinsyuOfClass(int itemClass) {
    if (classKinds_.empty()) {
        db::Query q(classes_->database());
        q.SQL = u("select fCD, fHinsyu from M9HIMST.DB");
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            classKinds_[q.FieldByName("fCD").AsInteger()] = q.FieldByName("fHinsyu").AsInteger();
        q.Close();
        if (classKinds_.empty()) classKinds_[-1] = 0;  // read once even when empty
    }
    const auto it = classKinds_.find(itemClass);
    return it == classKinds_.end() ? 0 : it->second;
}

// Empty when no item has this code; a stored kind of 0 is returned as 0, and callers then fall
// back to the class's kind.
std::optional<int> TFrmGid2::hinsyuOfItem(int code) {
    db::Query q(items_->database());
    q.SQL = u("select fHinsyu from M9HINMEI.DB where fCD = :cd");
    q.ParamByName(u("cd")).SetValue(code);
    q.Open();
    std::optional<int> kind;
    if (!q.IsEmpty()) kind = q.FieldByName("fHinsyu").AsInteger();
    q.Close();
    return kind;
}

// In the class-items view the class list's row decides; on the class list the shared row's code is
// the class; otherwise the class is the item code / 1000, so 12034 gives 12.
int TFrmGid2::currentClass() {
    if (view_ == View::ClassItems) return classes_->value(rowOf(HmeGrd1), 0).toInt();
    if (!showingItems_) return classes_->value(sharedRow(), 0).toInt();
    return currentItemCode() / 1000;
}

int TFrmGid2::currentItemCode() {
    switch (view_) {
    case View::Panel:
    case View::Grid:
        // While the shared list shows classes there is no item, and 0 is returned.
        return showingItems_ ? items_->value(sharedRow(), 0).toInt() : 0;
    case View::ClassItems:
        return classItems_->value(rowOf(ZaiGrd1), 0).toInt();
    case View::KindTree:
        return kindItems_->value(rowOf(DbGrdHin1), 0).toInt();
    }
    return 0;
}

// ---------------------------------------------------------------------------
// DisplayMod and choosing

void TFrmGid2::DisplayMod(int tCode) {
    // Read before it is cleared: a class shown by a search must be reopened even when the same
    // class was shown before.
    const bool wasSearch = searchActive_;
    searchActive_ = false;
    const bool panelOrGrid = view_ == View::Panel || view_ == View::Grid;
    // tCode <= 0 returns to the class list; 1 to 90 is a class code; anything larger is an item
    // code whose class is tCode / 1000, so DisplayMod(12) shows class 12 and DisplayMod(12034)
    // finds item 12034 in class 12.
    if (tCode <= 0) {
        // Only the panel and grid views share the list; in the other views only the sort state is
        // reset.
        if (panelOrGrid && showingItems_) switchSharedList(false);
        shownClass_ = 0;
        SpSortCD->setChecked(true);
        byPartNumber_ = false;
        SpSortCD->setEnabled(false);
        SpSortHin->setEnabled(false);
        return;
    }
    if (tCode <= 90) {
        // The kind tree has no class to select, so a class code only beeps there.
        if (view_ == View::KindTree) {
            messages().beep();
            return;
        }
        locateClass(tCode);
        // In the class-items view, moving HmeGrd1 (in locateClass) already loads the class's items
        // through onClassChanged.
        if (view_ == View::ClassItems) return;
        // Same class already shown and not from a search: the current item stays selected.
        if (showingItems_ && shownClass_ == tCode && !wasSearch) return;  // position kept
        showItemsOfClass(tCode);
        return;
    }
    const int itemClass = tCode / 1000;
    switch (view_) {
    case View::ClassItems: {
        // Selecting the class row first loads its items through onClassChanged, so the item lookup
        // that follows searches the right class.
        const int row = classes_->rowOfKey(itemClass);
        if (row < 0) return;
        if (rowOf(HmeGrd1) != row) selectRow(HmeGrd1, row);
        if (classItems_->active()) selectRow(ZaiGrd1, classItems_->rowOfKey(tCode));
        LastHmeCD = itemClass;
        return;
    }
    case View::KindTree: {
        std::optional<int> kind = hinsyuOfItem(tCode);
        // An item without its own kind takes its class's; with neither, the tree is left as it is.
        if (!kind || *kind == 0) kind = hinsyuOfClass(itemClass);
        if (!kind || *kind == 0) return;
        SelectHinsyuNode(*kind);
        if (kindItems_->active()) selectRow(DbGrdHin1, kindItems_->rowOfKey(tCode));
        return;
    }
    case View::Panel:
    case View::Grid:
        // The class's items are reopened unless they are already the shown list, then the item is
        // selected if it is among them.
        if (!(showingItems_ && shownClass_ == itemClass && !wasSearch)) showItemsOfClass(itemClass);
        if (const int row = items_->rowOfKey(tCode); row >= 0) setSharedRow(row);
        return;
    }
}

void TFrmGid2::SelectGuideItem() {
    auto focusMain = [this] {
        if (host_.focusMain) host_.focusMain();
    };
    // On the class list, choosing drills into the selected class rather than handing anything
    // over.
    if ((view_ == View::Panel || view_ == View::Grid) && !showingItems_) {
        const int row = sharedRow();
        if (row < 0) {
            focusMain();
            return;
        }
        DisplayMod(classes_->value(row, 0).toInt());  // drill down
        return;
    }
    const int code = currentItemCode();
    // Code 0 (no item, or the class list in the other views) just gives focus back to the main
    // window.
    if (code == 0) {
        focusMain();
        return;
    }
    GuideTarget* target = host_.target ? host_.target() : nullptr;
    // The code is handed over only when the target's detail grid is active and its selected column
    // is fHinCD; otherwise nothing happens and focus stays in the guide.
    if (!target || !target->detailGridActive() || target->selectedColumn() != u("fHinCD")) return;
    target->setItemCode(code);
    focusMain();
}

// ---------------------------------------------------------------------------
// Search

MaterialSearch TFrmGid2::searchTexts() const {
    // The seven search fields in panel order, with the three single fields grouped together.
    return {Edit1->text(), {Edit2->text(), Edit3->text(), Edit4->text()}, EdMei->text(), Edit5->text(),
            Edit6->text()};
}

void TFrmGid2::Button1Click() {
    SpSortCD->setEnabled(true);
    const MaterialSearch search = searchTexts();
    // An empty search removes a filter if one is active and, when a class was recorded, reopens
    // that class's items in the current sort order.
    if (search.empty()) {
        // The filter goes; a class's items come back.
        if (searchActive_) {
            searchActive_ = false;
            if (shownClass_ > 0)
                openItems(classItemsQuery(shownClass_, byPartNumber_));
        }
        return;
    }
    SpChg->setEnabled(true);
    // The search keeps the current sort order, and the result replaces whatever class was shown
    // (shownClass_ 0).
    items_->open(itemSearchQuery(search, byPartNumber_));
    searchActive_ = true;
    shownClass_ = 0;
    switchSharedList(true);
    // The class and kind views cannot show a search result, so the window switches to the grid
    // view, after closing the class items and reloading their model.
    if (view_ == View::ClassItems || view_ == View::KindTree) {
        classItems_->close();
        zaiModel_.reload();
        SetGridMode(1);
        SpBtn1->setEnabled(true);
        SpGrid->setChecked(true);
    }
    SpSortHin->setEnabled(true);
}

void TFrmGid2::Button3Click() {
    // Clearing every field and searching again removes an active filter through Button1Click's
    // empty-search path.
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, EdMei}) e->clear();
    Button1Click();
}

void TFrmGid2::SpBtn2Click() {
    // The bottom edge is read before anything changes so setHeightKeepingBottom can restore it.
    const int bottom = frameGeometry().bottom();
    if (Panel1->isHidden()) {
        // The new height is the current one plus the panel's preferred height, worked out before
        // the panel is shown.
        const int taller = height() + Panel1->sizeHint().height();
        Panel1->show();
        setHeightKeepingBottom(taller, bottom);
        Edit1->setFocus();
    } else {
        // The filter goes with the panel.
        if (searchActive_) {
            // Hiding the panel while a filter is active clears the fields and runs the empty
            // search, so no hidden filter stays in force.
            for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, EdMei}) e->clear();
            Button1Click();
        }
        // The panel's height is read while it is still shown; once hidden it no longer counts.
        const int h = Panel1->height();
        Panel1->hide();
        setHeightKeepingBottom(height() - h, bottom);
        focusList();
    }
}

// The guide stands on the main window's status bar: taller, it grows upwards
// (no higher than the screen's work area), so that it never covers the
// status bar's input hints; shorter, its bottom stays.
void TFrmGid2::setHeightKeepingBottom(int h, int bottom) {
    // The layout's minimum size counts the panel just shown or hidden.
    if (layout()) layout()->activate();
    // Never smaller than the layout's minimum height.
    resize(width(), std::max(minimumHeight(), h));
    // Moves the window so its bottom returns to the old bottom, but not above the work area's top.
    // A frame from 400 to 640 grown by 100 reaches 740 and moves up 100; if its top were at 50
    // with the work area starting at 0, it moves up only 50.
    int shift = bottom - frameGeometry().bottom();
    if (const QScreen* sc = screen())
        shift = std::max(shift, sc->availableGeometry().top() - frameGeometry().top());
    move(pos() + QPoint(0, shift));
}

// ---------------------------------------------------------------------------
// Views

void TFrmGid2::showView(View view) {
    // Switching views only changes visibility; record lists and rows are left as they are.
    view_ = view;
    DBCtrGrd2->setVisible(view == View::Panel);
    HinGrd1->setVisible(view == View::Grid);
    PaGid4->setVisible(view == View::ClassItems);
    PaGid5->setVisible(view == View::KindTree);
    // The column buttons act on the panel grid only.
    SpBtn4->setEnabled(view == View::Panel);
    SpBtn5->setEnabled(view == View::Panel);
    // setChecked does not emit triggered, so this does not re-enter the view handlers.
    QAction* button = view == View::Panel ? SpChg : view == View::Grid ? SpGrid : view == View::ClassItems ? SpView4 : SpView5;
    button->setChecked(true);
}

void TFrmGid2::SetGridMode(int flag) {
    // The row is read before the switch; coming from the class or kind view it starts at 0, and -1
    // also becomes 0.
    const int row = view_ == View::Panel || view_ == View::Grid ? sharedRow() : 0;
    // The outgoing view's layout is saved before showView changes view_, which decides the file
    // written.
    SaveGridLayout();
    showView(flag == 1 ? View::Grid : View::Panel);
    if (flag == 1) loadHinGrd1Columns();
    setSharedRow(std::max(0, row));
}

void TFrmGid2::SpChgClick(bool grid) {
    int remembered = 0;
    // Only the class and kind views have their own item lists, so only from them is an item
    // carried over; DisplayMod finds it again in the shared list.
    if (view_ == View::ClassItems || view_ == View::KindTree) remembered = currentItemCode();
    SetGridMode(grid ? 1 : 0);
    // The class-items list is closed on leaving that view; onClassChanged reopens it on return.
    classItems_->close();
    zaiModel_.reload();
    SpBtn1->setEnabled(true);
    SpSortCD->setEnabled(showingItems_);
    SpSortHin->setEnabled(showingItems_);
    if (remembered > 0) DisplayMod(remembered);
}

void TFrmGid2::SpView4Click() {
    SaveGridLayout();
    const int remembered = currentItemCode();
    // Falls back to the current class when there is no item, and to the first class row when the
    // class is not listed.
    const int itemClass = remembered > 0 ? remembered / 1000 : currentClass();
    showView(View::ClassItems);
    if (const int row = classes_->rowOfKey(itemClass); row >= 0)
        selectRow(HmeGrd1, row);
    else
        selectRow(HmeGrd1, 0);
    // Called directly because selectRow raises no row change when HmeGrd1 is already on that row,
    // and the items would not load.
    onClassChanged();
    if (remembered > 0) selectRow(ZaiGrd1, classItems_->rowOfKey(remembered));
    // Fits the code column to its caption plus 8 pixels.
    HmeGrd1->setColumnWidth(0, HmeGrd1->fontMetrics().horizontalAdvance(u("ｺｰﾄﾞ")) + 8);
    ZaiGrd1->setFocus();
    // The class and kind views have no class button, panel columns or shared sort order.
    for (QAction* a : {SpBtn1, SpBtn4, SpBtn5, SpSortCD, SpSortHin}) a->setEnabled(false);
}

void TFrmGid2::onClassChanged() {
    // Runs only in the class-items view, and not while the window is being built or destroyed.
    if (building_ || view_ != View::ClassItems) return;
    const int itemClass = classes_->value(rowOf(HmeGrd1), 0).toInt();
    if (itemClass <= 0) return;
    // The same class's items already open: the list and its position stay.
    if (classItems_->active() && classItems_->query() == classItemsQuery(itemClass, false)) return;
    classItems_->open(classItemsQuery(itemClass, false));
    zaiModel_.reload();
    selectRow(ZaiGrd1, 0);
}

void TFrmGid2::SpView5Click() {
    SaveGridLayout();
    myCnt = 0;
    // The kind to select: the current item's, or its class's.
    const int remembered = currentItemCode();
    int kind = 0;
    if (remembered > 0) {
        const std::optional<int> own = hinsyuOfItem(remembered);
        kind = own && *own != 0 ? *own : hinsyuOfClass(remembered / 1000);
    } else {
        kind = hinsyuOfClass(currentClass());
    }
    // The tree is rebuilt each time the view opens, so changes in the kind master show up.
    CreateTreeView();
    showView(View::KindTree);
    SelectHinsyuNode(kind);
    if (remembered > 0 && kindItems_->active()) selectRow(DbGrdHin1, kindItems_->rowOfKey(remembered));
    for (QAction* a : {SpBtn1, SpBtn4, SpBtn5, SpSortCD, SpSortHin}) a->setEnabled(false);
    DbGrdHin1->setFocus();
}

void TFrmGid2::CreateTreeView() {
    building_ = true;
    TreeView1->clear();
    std::vector<std::pair<int, QString>> kinds;
    // Without a master database the tree stays empty, and SelectHinsyuNode then finds no node to
    // select.
    if (host_.masters && host_.masters()) {
        db::Query q(*host_.masters());
        q.SQL = u("select fCD, fMei from M7HINCD.DB order by fCD");
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            kinds.emplace_back(q.FieldByName("fCD").AsInteger(), q.FieldByName("fMei").AsString());
        q.Close();
    }
    for (const KindNode& top : buildKindTree(kinds)) {
        auto* node = new QTreeWidgetItem(TreeView1, QStringList{top.text});
        for (const KindNode& child : top.children) new QTreeWidgetItem(node, QStringList{child.text});
    }
    TreeView1->expandAll();
    // Signals are handled again only after the tree is complete and expanded.
    building_ = false;
}

void TFrmGid2::SelectHinsyuNode(int kind) {
    // Kind 0 means no kind, and the tree is left unchanged.
    if (kind == 0) return;
    QTreeWidgetItem* found = nullptr;
    for (QTreeWidgetItemIterator it(TreeView1); *it && !found; ++it)
        if (kindOfNodeText((*it)->text(0)) == kind) found = *it;
    // An unknown kind falls back to the first top-level node.
    if (!found) found = TreeView1->topLevelItem(0);
    if (!found) return;
    // The node already current with its kind shown: no query is run.
    if (TreeView1->currentItem() == found && kindShown_ == kind) return;
    TreeView1->setCurrentItem(found);
    // setCurrentItem normally runs the query through currentItemChanged, which updates kindShown_;
    // this call covers the case where the node was already current and so no signal came.
    if (const std::optional<int> k = kindOfNodeText(found->text(0)); k && *k != kindShown_) SetQueryHinMod(*k);
}

void TFrmGid2::SetQueryHinMod(int kind) {
    std::vector<int> classes;
    db::Query q(classes_->database());
    // The kind's classes are collected first, since the item query is built from them.
    q.SQL = u("select fCD, fHinsyu from M9HIMST.DB where fHinsyu = :fHsyCD");
    q.ParamByName(u("fHsyCD")).SetValue(kind);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) classes.push_back(q.FieldByName("fCD").AsInteger());
    q.Close();
    kindShown_ = kind;
    // The kind and its classes are kept so a header click can rebuild the same query with another
    // sort field.
    kindClasses_ = classes;
    kindItems_->open(*kindItemsQuery(kind, classes));
    kindItemModel_.reload();
    selectRow(DbGrdHin1, 0);
}

void TFrmGid2::DbGrdHin1TitleClick(int column) {
    const auto& columns = kindItemModel_.columns();
    // Ignored for columns outside the model or while no kind list is open.
    if (column < 0 || column >= int(columns.size()) || !kindItems_->active()) return;
    const std::optional<RecordQuery> q = kindItemsQuery(kindShown_, kindClasses_, columns[std::size_t(column)].field);
    // No query for this field means the list stays as it is.
    if (!q) return;
    kindItems_->open(*q);
    kindItemModel_.reload();
    selectRow(DbGrdHin1, 0);
}

void TFrmGid2::SpBtn4Click() {
    const int cols = DBCtrGrd2->ColCount();
    // Cycles the panel's columns from 1 to 5, wrapping 5 back to 1, then fits the rows to the
    // height.
    DBCtrGrd2->setColCount(cols >= 5 ? 1 : cols + 1);
    FormResize();
}

void TFrmGid2::SpBtn5Click() {
    const int cols = DBCtrGrd2->ColCount();
    // Cycles downward, wrapping 1 to 5.
    DBCtrGrd2->setColCount(cols <= 1 ? 5 : cols - 1);
    FormResize();
}

void TFrmGid2::RBtn1Click() {
    if (!showingItems_) return;
    const int code = currentItemCode();
    byPartNumber_ = false;
    SpSortCD->setChecked(true);
    // Reopens the same query with no explicit order and no case folding. switchSharedList then
    // reloads and goes to row 0, so the item read beforehand is located again; code 0 or a missing
    // item leaves row 0.
    RecordQuery q = items_->query();
    q.order.clear();
    q.foldCase = false;
    items_->open(q);
    switchSharedList(true);
    if (const int row = items_->rowOfKey(code); row >= 0) setSharedRow(row);
    focusList();
}

void TFrmGid2::RBtn2Click() {
    if (!showingItems_) return;
    const int code = currentItemCode();
    byPartNumber_ = true;
    SpSortHin->setChecked(true);
    RecordQuery q = items_->query();
    // Sorts by part number with case folded; the rest works as in RBtn1Click.
    q.order = {u("fHinban")};
    q.foldCase = true;
    items_->open(q);
    switchSharedList(true);
    if (const int row = items_->rowOfKey(code); row >= 0) setSharedRow(row);
    focusList();
}

void TFrmGid2::focusList() {
    switch (view_) {
    case View::Panel: DBCtrGrd2->setFocus(); break;
    case View::Grid: HinGrd1->setFocus(); break;
    case View::ClassItems: ZaiGrd1->setFocus(); break;
    case View::KindTree: DbGrdHin1->setFocus(); break;
    }
}

void TFrmGid2::refreshLists() {
    // Dropping the cached class kinds makes the next hinsyuOfClass call read the table again.
    classKinds_.clear();
    for (PagedRecords* list : {classes_.get(), items_.get(), classItems_.get(), kindItems_.get()}) list->refresh();
    DBCtrGrd2->reload();
    for (RecordModel* m : {&hinGrdModel_, &hmeModel_, &zaiModel_, &kindItemModel_}) m->reload();
}

// ---------------------------------------------------------------------------
// Look

void TFrmGid2::SetDBGridFont() {
    for (QTableView* grid : {HmeGrd1, ZaiGrd1, DbGrdHin1}) {
        // The three side-by-side grids follow Panel2's font; HinGrd1 keeps its own.
        grid->setFont(Panel2->font());
        grid->horizontalHeader()->setFont(Panel2->font());
    }
}

void TFrmGid2::SetDBCtrGrdTextWidth() {
    const QFontMetrics fm(DBCtrGrd2->font());
    // The code label is as wide as five digits plus 2 pixels; the line height is the font height
    // plus 8 pixels scaled from 96 DPI, so 12 plus the font height at 144 DPI.
    DBCtrGrd2->setLabelGeometry(fm.horizontalAdvance(u("99999")) + 2, 8,
                                8 * GuideScreenDpi() / 96 + fm.height());
    FormResize();
}

void TFrmGid2::FormResize() {
    const int height = Panel2->contentsRect().height();
    int rows = 1;
    // Rows fit the height in steps of the line height plus 2 pixels scaled from 96 DPI: 200 pixels
    // with an 18-pixel line at 96 DPI gives 10. A height of 20 or less keeps 1 row.
    if (height > 20) rows = height / (2 * GuideScreenDpi() / 96 + DBCtrGrd2->lineHeight());
    DBCtrGrd2->setRowCount(std::max(1, rows));
}

void TFrmGid2::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

void TFrmGid2::mouseDoubleClickEvent(QMouseEvent* event) {
    // The event is accepted so it goes no further; the list area is hidden or shown with a beep.
    event->accept();
    messages().beep();
    Panel2->setVisible(!Panel2->isVisible());
}

// ---------------------------------------------------------------------------
// Layout files

void TFrmGid2::SaveGridLayout() {
    // Writes only the current view's files: 1 pane widths, 2 class-items columns, 3 kind-items
    // columns, 4 or 5 the shared grid with classes or items. Without a settings folder nothing is
    // saved.
    if (settingsFolder_.isEmpty()) return;
    auto fieldsOf = [](const RecordModel& m) {
        QStringList out;
        for (const RecordColumn& c : m.columns()) out << c.field;
        return out;
    };
    if (view_ == View::ClassItems || view_ == View::KindTree)
        writePaneWidths(guideLayoutPath(settingsFolder_, 1), HmeGrd1->width(), TreeView1->width());
    if (view_ == View::ClassItems)
        writeGridColumns(guideLayoutPath(settingsFolder_, 2), gridColumns(*ZaiGrd1, fieldsOf(zaiModel_)));
    if (view_ == View::KindTree)
        writeGridColumns(guideLayoutPath(settingsFolder_, 3), gridColumns(*DbGrdHin1, fieldsOf(kindItemModel_)));
    if (view_ == View::Grid)
        writeGridColumns(guideLayoutPath(settingsFolder_, showingItems_ ? 5 : 4),
                         gridColumns(*HinGrd1, fieldsOf(hinGrdModel_)));
}

void TFrmGid2::LoadGridLayout() {
    if (settingsFolder_.isEmpty()) return;
    auto fieldsOf = [](const RecordModel& m) {
        QStringList out;
        for (const RecordColumn& c : m.columns()) out << c.field;
        return out;
    };
    // One file gives the first pane width for both splitters, the class-items one and the kind
    // one; the other pane gets the rest of the window's width, at least 1 pixel.
    if (const auto panes = readPaneWidths(guideLayoutPath(settingsFolder_, 1))) {
        PaGid4->setSizes({panes->first, std::max(1, width() - panes->first)});
        PaGid5->setSizes({panes->second, std::max(1, width() - panes->second)});
        HmeGrd1->resize(panes->first, HmeGrd1->height());
        TreeView1->resize(panes->second, TreeView1->height());
    }
    if (const auto saved = readGridColumns(guideLayoutPath(settingsFolder_, 2)))
        applyGridColumns(*ZaiGrd1, fieldsOf(zaiModel_), *saved);
    if (const auto saved = readGridColumns(guideLayoutPath(settingsFolder_, 3)))
        applyGridColumns(*DbGrdHin1, fieldsOf(kindItemModel_), *saved);
    // Only the class layout (4) is applied here, because the shared grid starts on classes;
    // loadHinGrd1Columns applies file 5 when items are shown in the grid.
    if (const auto saved = readGridColumns(guideLayoutPath(settingsFolder_, 4)))
        applyGridColumns(*HinGrd1, fieldsOf(hinGrdModel_), *saved);
}

// ---------------------------------------------------------------------------
// Window

bool TFrmGid2::staysOnClose() const {
    // True only when both host callbacks exist and both return true.
    return host_.autoDisplay && host_.autoDisplay() && host_.detailPageActive && host_.detailPageActive();
}

}  // namespace nm
