// The estimate window's pages: the cover sheet, the detail page with the
// construction-item tree and the grid, the material summary page, the
// window's status bar, page switching and the cover sheet's set-up.
#include "app/calc/totals/koji_check.h"
#include "app/cover/cover_rules.h"
#include "app/data_module.h"
#include "controls/bound/db_edit.h"
#include "controls/bound/db_radiogroup.h"
#include "editor/cover/cover_sheet.h"
#include "editor/summary/material_summary_page.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/estimate_window.h"
#include "editor/window/main_window_port.h"
#include "platform/settings/registry_settings.h"
#include "platform/utf8_text.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace nm {

namespace {

// The design width of the status bar's panel 3, the calculation settings.
constexpr int kCalcSettingsPanelWidth = 342;

// One edit of the cover sheet, in tab order.
struct CoverField {
    // The object name. It is also the key in coverEdits and the name that kCoverTabOrder looks up.
    const char* control;
    // The field of the header source, DsrKen, that the edit is bound to.
    const char* field;
    // The fixed width is chars times the width of '0' plus 10 pixels; at 7 pixels per character, 4
    // chars give 38 pixels.
    int chars;        // width in characters
    // A read-only edit stays bound to its field and stays in the tab order.
    bool readOnly;
};

// The name boxes that show the meaning of a code, and the code's field.
struct NameBox {
    // A read-only box that shows a name, never a code the user types.
    const char* control;
    // The header field holding the code whose name the box shows.
    const char* field;
};

// Built once on first use. refreshCoverNames walks it, and nameBoxField searches it by control
// name.
const std::vector<NameBox>& nameBoxes() {
    static const std::vector<NameBox> boxes = {
        {"EditTanHa", "fHasu"}, {"EditHaName", "fZHasu"}, {"EditZei", "fZSyori"},
        {"EditJMei", "fJyuKu"}, {"EditTankaMei", "fTanKu"}, {"EdHyodai2", "fPHyo"},
    };
    return boxes;
}

// A control that is not in the table gets an empty field name.
const char* nameBoxField(const char* control) {
    for (const NameBox& box : nameBoxes())
        if (qstrcmp(box.control, control) == 0) return box.field;
    return "";
}

// The cover's controls in the page's tab order; the controls after the
// last one (the memo pages and the buttons beside them) follow it.
constexpr const char* kCoverTabOrder[] = {
    "EditMisNo2",   "EditTeiNengou", "EditTeiYY",    "EditTeiMM",   "EditTeiDD",    "EditTeiCD",
    "EdGrpCD",      "EdGrpMei",      "EditTeiSaki",  "EditTeiSaki2", "EditKeiCD",   "EditKeisyo",
    "EditTanKu",    "EditTanRistu",  "EditHasu",     "BtTis",       "EditTanCD",    "EditTanMei",
    "EditInsHyoudai", "EditHyodai",  "BtSei",        "EditKouMei",  "EditKouBasyo", "EditYuuKigen",
    "EditBikou",    "EdGaiyo",       "EdHarai",      "EditJyuKu",   "EditRou1",     "EditRou2",
    "EditRou3",     "EditRou4",      "EditRou5",     "EditSyoSyori", "EditSyoZei",  "EditSyoHasu",
    "EditMemo",     "DbSyaCD",
};

// What a line edit needs beside its text: its frame, Qt's margin of two
// pixels on each side of the text and the cursor's pixel, and one to spare.
int nameBoxPadding(const QLineEdit& e) {
    // With a one-pixel frame this adds 2 + 4 + 1 + 1 = 8 pixels to the text width.
    return 2 * e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &e) + 2 * 2 + 1 + 1;
}

// Right-aligned, so each caption ends next to the widgets it names.
QLabel* caption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Every panel label is centred vertically; the horizontal alignment is the caller's.
QLabel* panelLabel(QWidget* parent, const QString& name, Qt::Alignment align = Qt::AlignLeft) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

}  // namespace

// The tabs are added in this order, so each page's index is its position here.
void TFrmMis::buildPages() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PgcMis = new QTabWidget(this);
    PgcMis->setObjectName(QStringLiteral("PgcMis"));
    // The tab widget takes no focus, so Tab moves only through the pages' controls.
    PgcMis->setFocusPolicy(Qt::NoFocus);
    Tbs1 = buildCoverPage();
    Tbs2 = buildDetailPage();
    Tbs4 = buildSummaryPage();
    PgcMis->addTab(Tbs1, u("表紙"));
    PgcMis->addTab(Tbs2, u("明細"));
    PgcMis->addTab(Tbs4, u("材料集計"));
    layout->addWidget(PgcMis, 1);
    buildStatusBar();
    layout->addWidget(StBar5);
    // Leaving a page is never refused; the leaving steps run before the switch.
    PgcMis->tabBar()->installEventFilter(this);
    connect(PgcMis, &QTabWidget::currentChanged, this, [this] { PgcMisChange(); });
    // Every data change of the header source refreshes the name boxes and the condition names.
    DsrKen.OnDataChange = [this](TDataSource&) { refreshCoverNames(); };
    new CoverSheet(*this);  // the cover sheet's behaviour, a child of the window
}

QWidget* TFrmMis::buildCoverPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Tbs1"));
    auto* outer = new QHBoxLayout(page);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    outer->addLayout(grid, 3);

    // The width of '0' in the window's font serves as the unit of character widths.
    const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    auto edit = [&](const CoverField& f) {
        auto* e = new TDBEdit(page);
        e->setObjectName(QLatin1String(f.control));
        e->SetDataSource(&DsrKen);
        e->SetDataField(QLatin1String(f.field));
        e->setReadOnly(f.readOnly);
        e->setFixedWidth(charWidth * f.chars + 10);
        // Registered by object name, which is how refreshCoverNames finds each box again.
        coverEdits[e->objectName()] = e;
        return e;
    };
    // A name box is as wide as its longest name, which it shows from its
    // first character.
    auto nameBox = [&](const char* name) {
        auto* e = new QLineEdit(page);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        const QString field = QLatin1String(nameBoxField(name));
        int widest = 0;
        // Codes are tried from 1 upward and the scan stops at the first code without a name, so a
        // gap in the codes ends it. The box keeps the widest name seen.
        for (int code = 1; !cover::CodeName(field, code).isEmpty(); ++code)
            widest = std::max(widest, e->fontMetrics().horizontalAdvance(cover::CodeName(field, code)));
        e->setFixedWidth(widest + nameBoxPadding(*e));
        // setText leaves the cursor at the end, which would scroll a long name to its last
        // characters. Moving the cursor to the start shows the name from its beginning.
        connect(e, &QLineEdit::textChanged, e, [e] { e->setCursorPosition(0); });
        coverEdits[e->objectName()] = e;
        return e;
    };
    // Each row is a right-aligned caption in column c and a box of widgets in column c+1. A
    // trailing stretch keeps the widgets at their own widths on the left.
    auto row = [&](int r, int c, const QString& text, std::initializer_list<QWidget*> widgets) {
        grid->addWidget(caption(text, page), r, c);
        auto* box = new QHBoxLayout;
        box->setSpacing(4);
        for (QWidget* w : widgets) box->addWidget(w);
        box->addStretch(1);
        grid->addLayout(box, r, c + 1);
    };

    // Left column, in the tab order of the page.
    row(0, 0, u("見積番号"), {edit({"EditMisNo2", "fMisNo2", 25, false})});
    CbGengo1 = new QComboBox(page);
    CbGengo1->setObjectName(QStringLiteral("CbGengo1"));
    // The era combo takes focus only by click, and it is not in kCoverTabOrder, so Tab passes it
    // by.
    CbGengo1->setFocusPolicy(Qt::ClickFocus);
    row(1, 0, u("見積日付"),
        {CbGengo1, edit({"EditTeiNengou", "fNengo2", 4, false}), edit({"EditTeiYY", "fYY2", 4, false}),
         new QLabel(u("年"), page), edit({"EditTeiMM", "fMM2", 2, false}), new QLabel(u("月"), page),
         edit({"EditTeiDD", "fDD2", 2, false}), new QLabel(u("日"), page)});
    // Created here but placed in row 7, after the rounding name box, where kCoverTabOrder also
    // puts it.
    auto* btTis = new QPushButton(u("提出先　詳細"), page);
    btTis->setObjectName(QStringLiteral("BtTis"));
    row(2, 0, u("提出先ｺｰﾄﾞ"), {edit({"EditTeiCD", "fTeiCD", 4, false})});
    row(3, 0, u("グループ"), {edit({"EdGrpCD", "fGrpCD", 3, true}), edit({"EdGrpMei", "fGrpMei", 30, true})});
    row(4, 0, u("提出先名"), {edit({"EditTeiSaki", "fTei1", 40, false})});
    // An empty caption lines the second name edit up under the first.
    row(5, 0, QString(), {edit({"EditTeiSaki2", "fTei2", 40, false})});
    row(6, 0, u("敬称"), {edit({"EditKeiCD", "fKeiCD", 1, false}), edit({"EditKeisyo", "fKeisyo", 6, true})});
    row(7, 0, u("単価区分"),
        {edit({"EditTanKu", "fTanKu", 1, false}), nameBox("EditTankaMei"), new QLabel(u("単価率"), page),
         edit({"EditTanRistu", "fTRitsu", 3, false}), new QLabel(u("端数"), page),
         edit({"EditHasu", "fHasu", 1, false}), nameBox("EditTanHa"), btTis});
    auto* btSei = new QPushButton(u("請求項目"), page);
    btSei->setObjectName(QStringLiteral("BtSei"));
    auto* btTnt = new QPushButton(u("担当者　詳細"), page);
    btTnt->setObjectName(QStringLiteral("BtTnt"));
    row(8, 0, u("担当者"),
        {edit({"EditTanCD", "fTanCD", 3, false}), edit({"EditTanMei", "fTMei", 20, false}), btTnt});
    row(9, 0, u("印刷区分"),
        {edit({"EditInsHyoudai", "fPHyo", 1, false}), nameBox("EdHyodai2"), new QLabel(u("表題"), page),
         edit({"EditHyodai", "fHyodai", 14, false}), btSei});

    // Right column: the six conditions under their names, order status,
    // labour prices, tax, memo and own company.
    const CoverField conditions[] = {
        {"EditKouMei", "fKMei", 40, false},  {"EditKouBasyo", "fKBasyo", 40, false},
        {"EditYuuKigen", "fKigen", 40, false}, {"EditBikou", "fBikou", 40, false},
        {"EdGaiyo", "fGaiyo", 40, false},    {"EdHarai", "fHarai", 40, false},
    };
    // Rows 0 to 5 pair a condition name label in column 2, whose text refreshCoverNames sets from
    // fJyo1 to fJyo6, with its edit in column 3.
    for (int i = 0; i < 6; ++i) {
        auto* name = panelLabel(page, QStringLiteral("DBJyo%1").arg(i + 1), Qt::AlignRight);
        coverLabels[name->objectName()] = name;
        grid->addWidget(name, i, 2);
        grid->addWidget(edit(conditions[i]), i, 3, Qt::AlignLeft);
    }
    // The rest of the right column starts at row 6, below the six condition rows.
    row(6, 2, u("受注区分"), {edit({"EditJyuKu", "fJyuKu", 1, false}), nameBox("EditJMei")});
    row(7, 2, u("労務単価"),
        {edit({"EditRou1", "fRoumu1", 6, false}), edit({"EditRou2", "fRoumu2", 6, false}),
         edit({"EditRou3", "fRoumu3", 6, false}), edit({"EditRou4", "fRoumu4", 6, false}),
         edit({"EditRou5", "fRoumu5", 6, false})});
    row(8, 2, u("消費税"),
        {edit({"EditSyoSyori", "fZSyori", 1, false}), nameBox("EditZei"), new QLabel(u("税率"), page),
         edit({"EditSyoZei", "fZRitsu", 3, false}), new QLabel(u("端数"), page),
         edit({"EditSyoHasu", "fZHasu", 1, false}), nameBox("EditHaName")});
    row(9, 2, u("メモ"), {edit({"EditMemo", "fMemo", 40, false})});
    auto* syaMei = panelLabel(page, QStringLiteral("DbSyaMei"));
    coverLabels[syaMei->objectName()] = syaMei;
    row(10, 2, u("自社名"), {edit({"DbSyaCD", "fSyaCD", 3, false}), syaMei});
    // Whether a new top-level line starts as a construction item or an item.
    auto* yusen = new TDBRadioGroup(u("明細第１画面"), page);
    yusen->setObjectName(QStringLiteral("DBRadioGroup1"));
    yusen->SetItems({u("項目優先"), u("品名優先")});
    yusen->SetValues({QStringLiteral("1"), QStringLiteral("2")});
    yusen->SetColumns(2);
    yusen->SetDataSource(&DsrKen);
    yusen->SetDataField(QStringLiteral("fYusen"));
    grid->addWidget(yusen, 10, 0, 1, 2);
    // A stretching empty row 11 keeps the rows at the top. Columns 1 and 3 take any spare width.
    grid->setRowStretch(11, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // The memo pages at the right.
    auto* memo = new QVBoxLayout;
    auto* coverButtons = new QHBoxLayout;
    // Object names paired with button texts; the buttons are created here in this order.
    for (auto [name, text] : {std::pair{"BtJyo", "条件名変更"}, {"BtMisDrv", "計算設定"}, {"BtMLog", "保存履歴表示"}}) {
        auto* b = new QPushButton(u(text), page);
        b->setObjectName(QLatin1String(name));
        coverButtons->addWidget(b);
    }
    memo->addLayout(coverButtons);
    TabCtl1 = new QTabBar(page);
    TabCtl1->setObjectName(QStringLiteral("TabCtl1"));
    // These default titles are shown until SetLabel replaces them.
    TabCtl1->addTab(RegSettings::kMemo1StrDefault);
    TabCtl1->addTab(RegSettings::kMemo2StrDefault);
    DBMemo1 = new QPlainTextEdit(page);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    // Read-only here. showMemo fills it from TblMem.
    DBMemo1->setReadOnly(true);
    auto* tabs = new QHBoxLayout;
    tabs->addWidget(TabCtl1, 1);
    auto* spTabMei = new QPushButton(u("タイトル名入力"), page);
    spTabMei->setObjectName(QStringLiteral("SpTabMei"));
    tabs->addWidget(spTabMei);
    memo->addLayout(tabs);
    memo->addWidget(DBMemo1, 1);
    outer->addLayout(memo, 1);
    auto showMemo = [this] {
        QString text;
        // The memo row is found by this estimate's name and the tab index as fPage, so the second
        // tab looks up page 1. A closed table or a missing row shows an empty memo.
        if (TblMem.Active() && TblMem.Locate(QStringLiteral("fMisNo;fPage"), {Name(), TabCtl1->currentIndex()}))
            text = TblMem.FieldByName("fMemo").AsString();
        DBMemo1->setPlainText(text);
    };
    connect(TabCtl1, &QTabBar::currentChanged, this, showMemo);
    // The memo follows both a tab change and a data change of the memo source.
    DsrMem.OnDataChange = [showMemo](TDataSource&) { showMemo(); };
    // Tab goes through the page in its own order, whatever order the
    // controls were laid out in.
    QWidget* previous = nullptr;
    // A name with no matching control is skipped and the chain continues from the last control
    // found. If EditTeiCD were missing, EditTeiDD would be followed by EdGrpCD.
    for (const char* name : kCoverTabOrder) {
        QWidget* next = page->findChild<QWidget*>(QLatin1String(name));
        if (previous && next) QWidget::setTabOrder(previous, next);
        if (next) previous = next;
    }
    return page;
}

QWidget* TFrmMis::buildDetailPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Tbs2"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* panel1 = new QFrame(page);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* head = new QHBoxLayout(panel1);
    head->setContentsMargins(6, 2, 6, 2);
    LKouNo = panelLabel(panel1, QStringLiteral("LKouNo"), Qt::AlignRight);
    // Minimum widths keep the header from shifting as the item number and name change.
    LKouNo->setMinimumWidth(30);
    LKouName = panelLabel(panel1, QStringLiteral("LKouName"));
    LKouName->setMinimumWidth(240);
    LMHead = panelLabel(panel1, QStringLiteral("LMHead"));
    LMHead->setText(u("明細ﾍｯﾀﾞ："));
    LPNo = panelLabel(panel1, QStringLiteral("LPNo"));
    LPNo->setText(u("自動"));
    head->addWidget(LKouNo);
    head->addWidget(LKouName);
    head->addWidget(LMHead);
    head->addWidget(LPNo);
    head->addStretch(1);

    PnSum = new QFrame(panel1);
    PnSum->setObjectName(QStringLiteral("PnSum"));
    auto* sum = new QHBoxLayout(PnSum);
    sum->setContentsMargins(4, 0, 4, 0);
    // The totals change with every post. A bar held at its labels' size
    // takes a new size only when a text outgrows it, so a new total repaints
    // the bar alone instead of laying out and repainting the whole page.
    sum->setSizeConstraint(QLayout::SetFixedSize);
    LGyo = panelLabel(PnSum, QStringLiteral("LGyo"), Qt::AlignRight);
    LTitle1 = panelLabel(PnSum, QStringLiteral("LTitle1"));
    LTitle1->setText(u("合　計"));
    LSKin = panelLabel(PnSum, QStringLiteral("LSKin"), Qt::AlignRight);
    LKin = panelLabel(PnSum, QStringLiteral("LKin"), Qt::AlignRight);
    LGen = panelLabel(PnSum, QStringLiteral("LGen"), Qt::AlignRight);
    auto* lbSKin = new QLabel(u("込"), PnSum);
    lbSKin->setObjectName(QStringLiteral("LbSKin"));
    sum->addWidget(new QLabel(u("行数"), PnSum));
    sum->addWidget(LGyo);
    sum->addWidget(LTitle1);
    sum->addWidget(lbSKin);
    sum->addWidget(LSKin);
    sum->addWidget(new QLabel(u("見"), PnSum));
    sum->addWidget(LKin);
    sum->addWidget(new QLabel(u("原"), PnSum));
    sum->addWidget(LGen);
    for (QLabel* l : {LSKin, LKin, LGen}) l->setMinimumWidth(90);
    // The tax-inclusive total is shown only for tax-inclusive prices.
    lbSKin->hide();
    LSKin->hide();
    head->addWidget(PnSum);
    PnTei = new QFrame(panel1);
    PnTei->setObjectName(QStringLiteral("PnTei"));
    auto* tei = new QHBoxLayout(PnTei);
    tei->setContentsMargins(4, 0, 4, 0);
    tei->setSizeConstraint(QLayout::SetFixedSize);  // as the totals bar
    tei->addWidget(new QLabel(u(" 定"), PnTei));
    LTKin = panelLabel(PnTei, QStringLiteral("LTKin"), Qt::AlignRight);
    LTKin->setMinimumWidth(90);
    tei->addWidget(LTKin);
    PnTei->hide();
    head->addWidget(PnTei);
    layout->addWidget(panel1);

    Splitter1 = new QSplitter(Qt::Horizontal, page);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Tree1 = new QTreeWidget(Splitter1);
    Tree1->setObjectName(QStringLiteral("Tree1"));
    Tree1->setHeaderHidden(true);
    Tree1->setIndentation(21);
    Tree1->setRootIsDecorated(false);
    Tree1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tree1->setContextMenuPolicy(Qt::CustomContextMenu);
    Tree1->viewport()->installEventFilter(this);
    Tree1->installEventFilter(this);
    // building_ stops Tree1Change from running while code sets the current item, as PgcMisChange
    // does.
    connect(Tree1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        if (!building_ && node) Tree1Change(node);
    });
    connect(Tree1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The click position is in viewport coordinates, so it is mapped from the viewport to
        // place the popup.
        if (QMenu* pop = menu(QStringLiteral("PopMn3"))) pop->popup(Tree1->viewport()->mapToGlobal(at));
    });
    DBGrd1 = new TNMGrid(Splitter1);
    DBGrd1->setObjectName(QStringLiteral("DBGrd1"));
    DBGrd1->SetDataSource(&DsrMei);
    DBGrd1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Every grid cell is painted through paintGridCell.
    DBGrd1->OnDrawColumnCell = [this](const TDrawCellArgs& args, TCellPaint& paint) {
        paintGridCell(args, paint);
    };
    DBGrd1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrd1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (QMenu* pop = menu(QStringLiteral("PopMn2"))) pop->popup(DBGrd1->viewport()->mapToGlobal(at));
    });
    Splitter1->addWidget(Tree1);
    Splitter1->addWidget(DBGrd1);
    // On resize only the grid grows and the tree keeps its width. The first split is 185 and 1130
    // pixels.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({185, 1130});
    layout->addWidget(Splitter1, 1);
    return page;
}

QWidget* TFrmMis::buildSummaryPage() {
    SummaryPage = new MaterialSummaryPage(*FrmDbm);
    // Called each time the page needs it, so the page always reads the window's current conditions
    // and settings.
    SummaryPage->estimate = [this] {
        MaterialSummaryPage::Estimate e;
        e.name = Name();
        e.conditions = state_.summary;
        e.context.kinHa = state_.mKinha;
        e.context.taniPer = state_.mTaniPer;
        e.context.gSyori = mainWindowPort().settings().gGSyori;
        return e;
    };
    // The summary's print is the program's print command of the page.
    SummaryPage->OnPrint = [this] {
        // The command is looked up by name and does nothing when it is not registered. The button
        // name tells the handler which control asked.
        if (const EstimateHandler print = estimateCommands().find(QStringLiteral("BtnPrt1Click")))
            print(*this, QStringLiteral("BtnPrt1"));
    };
    SummaryPage->OnTextExport = [this] {
        if (const EstimateHandler exportText = estimateCommands().find(QStringLiteral("MnExp3Click")))
            exportText(*this, QStringLiteral("BtnTxt1"));
    };
    SummaryPage->OnPrintOrder = [this] {
        if (const EstimateHandler print = estimateCommands().find(QStringLiteral("BtPrtHatClick")))
            print(*this, QStringLiteral("BtPrtHat"));
    };
    // The page's tools (conditions, row edits, chart), where the program has them.
    if (const EstimateHandler attach = estimateCommands().find(QStringLiteral("AttachSummaryTools")))
        attach(*this, QStringLiteral("Tbs4"));
    StrGrd1 = SummaryPage->StrGrd1;
    return SummaryPage;
}

void TFrmMis::buildStatusBar() {
    StBar5 = new QStatusBar(this);
    StBar5->setObjectName(QStringLiteral("StBar5"));
    StBar5->setSizeGripEnabled(false);
    // Six panels of fixed width. DisplayKeisanSettei may widen panel 3 to fit its text.
    const int widths[] = {110, 110, 110, kCalcSettingsPanelWidth, 190, 50};
    for (int i = 0; i < 6; ++i) {
        auto* panel = new QLabel(StBar5);
        // Panels are found later by these names, Panel0 to Panel5.
        panel->setObjectName(QStringLiteral("Panel%1").arg(i));
        panel->setFixedWidth(widths[i]);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        StBar5->addWidget(panel);
    }
}

QString TFrmMis::statusPanelText(int panel) const {
    auto* l = StBar5->findChild<QLabel*>(QStringLiteral("Panel%1").arg(panel));
    // An unknown panel gives an empty text.
    return l ? l->text() : QString();
}

// ---- Pages ------------------------------------------------------------------

int TFrmMis::activePage() const { return PgcMis->currentIndex(); }

QString TFrmMis::activePageName() const {
    QWidget* page = PgcMis->currentWidget();
    // With no current page the name is empty.
    return page ? page->objectName() : QString();
}

// Leaving a page: what was typed on it is posted.
void TFrmMis::PgcMisChanging() {
    // This runs before the index changes, so activePage is still the page being left.
    switch (activePage()) {
    case kPageCover:
        // Each source is posted only while it is editing or inserting.
        if (TblKen.State() != db::DataSetState::Browse) DsrKen.Post();
        if (TblMem.State() != db::DataSetState::Browse) DsrMem.Post();
        break;
    case kPageDetail:
        if (lineEditing()) DsrMei.Post();
        break;
    case kPageSummary:
        if (FrmDbm) {
            // The summary's line table is closed and its index set back to MeiIX4 before the page
            // is left.
            FrmDbm->TblMei4.Close();
            FrmDbm->TblMei4.SetIndexName(QStringLiteral("MeiIX4"));
        }
        break;
    }
}

void TFrmMis::PgcMisChange() {
    MainWindowPort& main = mainWindowPort();
    // The undo flag is cleared on every page change.
    main.setUndoFlg(false);
    const bool autoGuides = main.menuChecked(QStringLiteral("MnAutoG"));
    switch (activePage()) {
    case kPageCover:
        if (autoGuides) main.hideMaterialGuide();
        break;
    case kPageDetail: {
        DBGrd1->ClearSelectedRows();
        // A detail page shown with no construction item loads item 0.
        if (LKouNo->text().isEmpty()) SetMeisai(0);
        const QString kMei = TblKen.IsEmpty() ? QString() : TblKen.FieldByName("fKMei").AsString();
        // Item 0 shows the header's construction name, which is empty for an empty header.
        if (LKouNo->text() == QStringLiteral("0")) LKouName->setText(kMei);
        main.SetStatusMsg(38);
        // When no node is current, the first top-level node is selected under building_, so
        // Tree1Change does not run for it.
        if (!Tree1->currentItem() && Tree1->topLevelItemCount() > 0) {
            building_ = true;
            Tree1->setCurrentItem(Tree1->topLevelItem(0));
            building_ = false;
        }
        refreshRootNode();
        // The state-change handler is called directly so that the page's controls match the line
        // source's current state.
        if (DsrMei.OnStateChange) DsrMei.OnStateChange(DsrMei);
        break;
    }
    case kPageSummary:
        if (autoGuides) {
            main.hideCodeGuide();
            main.hideMaterialGuide();
        }
        SummaryPage->pageActivated();
        main.clearStatusPanels();
        break;
    }
    // SpKinSet is enabled only while the detail page is shown.
    main.setButtonEnabled(QStringLiteral("SpKinSet"), activePage() == kPageDetail);
}

void TFrmMis::showPage(int page) {
    // Staying on the same page runs none of the leaving steps.
    if (page == activePage()) return;
    PgcMisChanging();
    // Item 0 is loaded before the switch, so the detail page already has it when it appears.
    if (page == kPageDetail && LKouNo->text().isEmpty()) SetMeisai(0);
    PgcMis->setCurrentIndex(page);  // runs PgcMisChange
}

void TFrmMis::MnYokoMaxClick() {
    QMdiSubWindow* sub = subWindow();
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!sub || !area) return;
    // The window is widened to the area's viewport from x = 0, keeping its vertical position and
    // height.
    sub->setGeometry(0, sub->y(), area->viewport()->width(), sub->height());
}

// ---- Cover sheet --------------------------------------------------------------

void TFrmMis::refreshCoverNames() {
    // Nothing changes while the header is closed or empty.
    if (!TblKen.Active() || TblKen.IsEmpty()) return;
    for (const NameBox& box : nameBoxes()) {
        QLineEdit* e = coverEdits[QLatin1String(box.control)];
        // The trimmed field text is read as a number, so text that is not a number reads as 0. A
        // code without a name leaves the box's old text.
        const int code = TblKen.FieldByName(QLatin1String(box.field)).AsString().trimmed().toInt();
        if (const QString name = cover::CodeName(QLatin1String(box.field), code); !name.isEmpty()) e->setText(name);
    }
    // The six condition names come from fJyo1 to fJyo6.
    for (int i = 1; i <= 6; ++i)
        coverLabels[QStringLiteral("DBJyo%1").arg(i)]->setText(
            TblKen.FieldByName(QStringLiteral("fJyo%1").arg(i)).AsString());
}

// SetLabel: the cover sheet from the header, the grid font and colours, the
// memo titles, the dates of the status bar and the user pattern names.
void TFrmMis::SetLabel() {
    MainWindowPort& main = mainWindowPort();
    refreshCoverNames();
    setAutoMasterChecked(main.buttonDown(QStringLiteral("SpAuto")));
    const QString pHyo = TblKen.IsEmpty() ? QString() : TblKen.FieldByName("fPHyo").AsString();
    // BtSei is enabled only when fPHyo is "2", and the pattern menu only when it is not. An empty
    // header counts as not "2".
    if (QWidget* btSei = Tbs1->findChild<QWidget*>(QStringLiteral("BtSei"))) btSei->setEnabled(pHyo == QStringLiteral("2"));
    if (QMenu* pat = menu(QStringLiteral("MnMeiPat"))) pat->setEnabled(pHyo != QStringLiteral("2"));

    // When there is no settings row, drv is null, and the grid font and pattern names are left as
    // they are.
    db::Table* drv = FrmDbm && FrmDbm->TblDrv.Active() && !FrmDbm->TblDrv.IsEmpty() ? &FrmDbm->TblDrv : nullptr;
    if (drv) drv->First();
    // The line grid's font from the settings.
    if (drv) {
        QFont font = DBGrd1->font();
        const QString name = drv->FieldByName("fFName").AsString();
        if (!name.isEmpty()) font.setFamily(name);
        // A size of zero or less keeps the grid's current point size.
        const int size = drv->FieldByName("fFSize").AsInteger();
        if (size > 0) font.setPointSize(size);
        DBGrd1->setFont(font);
    }
    // The cover page's font from the registry.
    const QString kenFont = RegSettings::KenFont();
    if (!kenFont.isEmpty()) {
        QFont font = Tbs1->font();
        font.setFamily(kenFont);
        Tbs1->setFont(font);
    }
    // Memo titles.
    const QString m1 = main.memoTitle(0), m2 = main.memoTitle(1);
    // A memo title from the main window is used; when it is empty, the registry's title is used
    // instead.
    TabCtl1->setTabText(0, !m1.isEmpty() ? m1 : RegSettings::Memo1Str());
    TabCtl1->setTabText(1, !m2.isEmpty() ? m2 : RegSettings::Memo2Str());
    // The line-number column's colours.
    gyoFont_ = RegSettings::GyoFColor();
    gyoBack_ = RegSettings::GyoBColor();
    gyoBold_ = RegSettings::GyoBold();
    DBGrd1->viewport()->update();
    // The tax-inclusive total.
    const bool zeikomi = !TblKen.IsEmpty() && TblKen.FieldByName("fZSyori").AsString() == QStringLiteral("3");
    LSKin->setVisible(zeikomi);
    if (QWidget* lb = PnSum->findChild<QWidget*>(QStringLiteral("LbSKin"))) lb->setVisible(zeikomi);
    // Dates.
    auto date = [this](const char* field) -> QString {
        if (TblKen.IsEmpty() || TblKen.FieldByName(QLatin1String(field)).IsNull()) return {};
        const QDateTime d = TblKen.FieldByName(QLatin1String(field)).AsDateTime();
        // Only valid dates after 1899-12-30 are shown, as yyyy/MM/dd. A null, invalid or earlier
        // date leaves its panel empty.
        return d.isValid() && d.date() > QDate(1899, 12, 30) ? d.date().toString(QStringLiteral("yyyy/MM/dd")) : QString();
    };
    auto setPanel = [this](int i, const QString& text) {
        if (auto* l = StBar5->findChild<QLabel*>(QStringLiteral("Panel%1").arg(i))) l->setText(text);
    };
    const QString cr = date("fCrDate"), ed = date("fEdDate"), pr = date("fPrDate");
    setPanel(0, cr.isEmpty() ? QString() : u("作成　") + cr);
    setPanel(1, ed.isEmpty() ? QString() : u("修正　") + ed);
    setPanel(2, pr.isEmpty() ? QString() : u("印刷　") + pr);
    // User pattern names.
    if (drv)
        for (int n = 1; n <= 5; ++n) {
            const QString name = drv->FieldByName(QStringLiteral("fMeiPat%1").arg(n)).AsString();
            // A non-empty name gets an accelerator, so pattern 2 named "A" reads "A(&2)". An empty
            // name keeps the item's current text.
            if (QAction* a = menuItem(QStringLiteral("MnPat%1").arg(n)); a && !name.isEmpty())
                a->setText(name + QStringLiteral("(&%1)").arg(n));
        }
    SetRekiComboBox();
}

void TFrmMis::SetRekiComboBox() {
    if (!FrmDbm) return;
    // Signals are blocked while the combo is refilled, so clearing it and setting the index start
    // no handler.
    CbGengo1->blockSignals(true);
    CbGengo1->clear();
    // The Western calendar is always the first item, with data "0".
    CbGengo1->addItem(u("西暦"), QStringLiteral("0"));
    try {
        db::Table& rki = FrmDbm->TblRki;
        const bool wasOpen = rki.Active();
        // A closed era table is opened in ix2 order and closed again afterwards. An open one is
        // read as it stands and left open.
        if (!wasOpen) {
            rki.SetIndexName(QStringLiteral("ix2"));
            rki.Open();
        }
        for (rki.First(); !rki.Eof(); rki.Next())
            CbGengo1->addItem(rki.FieldByName("fMei1").AsString(), rki.FieldByName("fMei2").AsString());
        if (!wasOpen) rki.Close();
    } catch (const std::exception&) {
        // Without the era table the combo offers the Western calendar only.
    }
    const QString kind = TblKen.IsEmpty() ? QString() : TblKen.FieldByName("fRekiKu").AsString();
    // "0" selects the Western calendar; any other kind is found by its data. A kind not among the
    // items gives index -1, so no item is shown.
    CbGengo1->setCurrentIndex(kind == QStringLiteral("0") ? 0 : CbGengo1->findData(kind));
    CbGengo1->blockSignals(false);
}

void TFrmMis::DisplayKeisanSettei() {
    // An empty header shows the settings for 0 and 0.
    const int kinHa = TblKen.IsEmpty() ? 0 : TblKen.FieldByName("fKinHa").AsInteger();
    const int taniPer = TblKen.IsEmpty() ? 0 : TblKen.FieldByName("fTaniPer").AsInteger();
    auto* l = StBar5->findChild<QLabel*>(QStringLiteral("Panel3"));
    if (!l) return;
    l->setText(KeisanSetteiText(kinHa, taniPer));
    // The panel is as wide as its design or as its text, whichever is wider:
    // the settings are read whole in any font.
    l->setFixedWidth(std::max(kCalcSettingsPanelWidth, l->sizeHint().width()));
}

}  // namespace nm
