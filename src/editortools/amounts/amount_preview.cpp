// The amount setting's preview; see amount_preview.h.
#include "editortools/amounts/amount_preview.h"

#include "app/calc/calc_support.h"
#include "app/calc/item_tree.h"
#include "app/data_module.h"
#include "common/format_float.h"
#include "common/rounding.h"
#include "editortools/amounts/amount_trial.h"
#include "editortools/common/wait_cursor.h"
#include "platform/utf8_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace nm {

namespace {

// The grid's columns: field, caption, view (0 both, 1 amounts, 2 costs).
struct PreviewColumn {
    const char* field;
    const char* caption;
    int view;
};
// Each entry is one grid column, in grid order, so an index into this array is also a column index
// of MeiGrd1. A field starting with "fNew" is read from the trial copy under the same name without
// "New" ("fNewMTan" reads "fMTan"); the others come from the open estimate. View 0 columns are
// always shown, view 1 only while TankaSW is 0, and view 2 only while TankaSW is 1.
constexpr PreviewColumn kPreviewColumns[] = {
    {"fGyoNo", "行", 0},           {"fHinCD", "コード", 0},       {"fMei", "品名", 0},
    {"fMSu", "数量", 0},           {"fTani", "単位", 0},          {"fMTan", "単価（前）", 1},
    {"fNewMTan", "単価（後）", 1}, {"fKin", "金額（前）", 1},     {"fNewKin", "金額（後）", 1},
    {"fMGen", "原価（前）", 2},    {"fNewMGen", "原価（後）", 2}, {"fGen", "原価金額（前）", 2},
    {"fNewGen", "原価金額（後）", 2},
};

// A display-only number box: read-only and out of the focus chain, so the buttons and tree keep
// the keyboard.
QLineEdit* previewNumberBox(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// Passes the value through Cur and back before formatting, so the boxes show up to four decimals
// while the grid shows three.
QString currencyText(double v) { return FormatFloat(QStringLiteral("#,##0.####"), FromCur(Cur(v))); }

// The difference is taken between the two Cur values rather than the doubles, and it is after
// minus before. For example, a before of 1,000 and an after of 950 shows -50 in the third box.
void showPair(QLineEdit* before, QLineEdit* after, QLineEdit* difference, double b, double a) {
    before->setText(currencyText(b));
    after->setText(currencyText(a));
    difference->setText(currencyText(FromCur(Cur(a) - Cur(b))));
}

}  // namespace

// Zero gives an empty cell, so lines without a value stay blank instead of showing 0.
QString PreviewNumberText(double value) {
    if (value == 0) return {};
    return FormatFloat(QStringLiteral("#,##0.###"), value);
}

// After construction the caller still has to call BuildTree, set TankaSW, call SetMeisaiGrid and
// then SelectItem. Until then, panel 1 shows amounts and both panel 2 and the grid stay empty.
TFrSisan::TFrSisan(QWidget* parent, TFrmDbm& dbm, const QString& misNo)
    : QDialog(parent), dbm_(dbm), misNo_(misNo) {
    setObjectName(QStringLiteral("FrSisan"));
    setWindowTitle(u("金額設定プレビュー"));
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    Label1 = label("Label1", {});
    EdOldKin = previewNumberBox(this, "EdOldKin");
    EdNewKin = previewNumberBox(this, "EdNewKin");
    EdHasu = previewNumberBox(this, "EdHasu");
    StTan = label("StTan", {});
    StTan->setAlignment(Qt::AlignCenter);
    StTan->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without auto-fill the label does not paint the Window colour that SetMeisaiGrid puts in its
    // palette.
    StTan->setAutoFillBackground(true);
    Button1 = new QPushButton(u("確定"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(u("キャンセル"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    BtDsp = new QPushButton(u("金額表示切替"), this);
    BtDsp->setObjectName(QStringLiteral("BtDsp"));

    // Row 0 holds the captions and row 1 holds the matching boxes, under the same columns, with
    // the buttons to their right.
    auto* panel1 = new QGridLayout;
    panel1->addWidget(Label1, 0, 0);
    panel1->addWidget(label("Label2", u("（訂正後）")), 0, 1);
    panel1->addWidget(label("Label3", u("処理金額")), 0, 2);
    panel1->addWidget(label("Label7", u("表示中")), 0, 3);
    panel1->addWidget(EdOldKin, 1, 0);
    panel1->addWidget(EdNewKin, 1, 1);
    panel1->addWidget(EdHasu, 1, 2);
    panel1->addWidget(StTan, 1, 3);
    panel1->addWidget(Button1, 1, 4);
    panel1->addWidget(Button2, 1, 5);
    panel1->addWidget(BtDsp, 1, 6);

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);

    LKouNo7 = label("LKouNo7", {});
    LKouName7 = label("LKouName7", {});
    Label4 = label("Label4", {});
    Label5 = label("Label5", {});
    EdOldKin2 = previewNumberBox(this, "EdOldKin2");
    EdNewKin2 = previewNumberBox(this, "EdNewKin2");
    EdHasu2 = previewNumberBox(this, "EdHasu2");
    auto* panel2 = new QGridLayout;
    panel2->addWidget(LKouNo7, 0, 0);
    panel2->addWidget(LKouName7, 0, 1, 1, 3);
    panel2->addWidget(Label4, 1, 0);
    panel2->addWidget(Label5, 1, 1);
    panel2->addWidget(label("Label6", u("処理金額")), 1, 2);
    panel2->addWidget(EdOldKin2, 2, 0);
    panel2->addWidget(EdNewKin2, 2, 1);
    panel2->addWidget(EdHasu2, 2, 2);

    MeiGrd1 = new QTableWidget(0, int(std::size(kPreviewColumns)), this);
    MeiGrd1->setObjectName(QStringLiteral("MeiGrd1"));
    MeiGrd1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MeiGrd1->verticalHeader()->hide();
    QStringList captions;
    for (const PreviewColumn& c : kPreviewColumns) captions << QString::fromUtf8(c.caption);
    MeiGrd1->setHorizontalHeaderLabels(captions);

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(panel2);
    rightLayout->addWidget(MeiGrd1, 1);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(TreeView1);
    splitter->addWidget(right);
    // The right pane (panel 2 and the grid) takes all extra width; the tree keeps its size.
    splitter->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panel1);
    layout->addWidget(splitter, 1);
    resize(900, 560);

    // Accepting is the confirmation: a caller that sees Accepted from exec goes on to apply the
    // setting to the open estimate.
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtDsp, &QPushButton::clicked, this, [this] { BtDspClick(); });
    // Any change of the current node, whether from a click or from SelectItem, reloads panel 2 and
    // the grid.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] { TreeView1Change(); });

    // This is the initial state of panel 1 in the amounts view: the open estimate's fKin against
    // the trial copy's.
    showPair(EdOldKin, EdNewKin, EdHasu, headerValue(misNo_, "fKin"), headerValue(kTrialKey, "fKin"));
}

// Opens a new handle on the header table for each call and gives 0 when the key has no row. A
// trial copy that has not been made therefore reads as 0.
double TFrSisan::headerValue(const QString& key, const char* field) {
    db::Table ken(dbm_.DbIni, dbm_.TblKen.TableName());
    ken.Open();
    return ken.FindKey({key}) ? Num(ken, field) : 0;
}

void TFrSisan::BuildTree() {
    // The signal blocker keeps clear() and the new items from firing currentItemChanged, so
    // nothing is loaded while the tree is half built.
    const QSignalBlocker block(TreeView1);
    TreeView1->clear();
    db::Table ken(dbm_.DbIni, dbm_.TblKen.TableName());
    ken.Open();
    QString rootText;
    if (ken.FindKey({misNo_})) {
        rootText = ken.FieldByName("fKMei").AsString();
        // The root falls back to fMisNo2 when the estimate has no name.
        if (rootText.isEmpty()) rootText = ken.FieldByName("fMisNo2").AsString();
    }
    // The root carries 0, the number that SetMeisai7 takes as "the whole estimate".
    auto* root = new QTreeWidgetItem(TreeView1, {rootText});
    root->setData(0, Qt::UserRole, 0);
    db::Table lines(dbm_.DbIni, dbm_.TblMei.TableName());
    const std::vector<ItemNode> nodes = buildItemTree(readCallLines(lines, misNo_), {}, 0);
    // The std::function captures itself by reference so it can recurse. Each node's children are
    // added under it depth-first, in the order of the nodes.
    std::function<void(QTreeWidgetItem*, const std::vector<ItemNode>&)> add =
        [&add](QTreeWidgetItem* parent, const std::vector<ItemNode>& children) {
            for (const ItemNode& n : children) {
                auto* item = new QTreeWidgetItem(parent, {n.text});
                item->setData(0, Qt::UserRole, n.kouNo);
                add(item, n.children);
            }
        };
    add(root, nodes);
    TreeView1->expandAll();
}

void TFrSisan::SelectItem(int KouNo) {
    // The root is the fallback target: it is used for KouNo 0 and for a number that no node's text
    // yields.
    QTreeWidgetItem* target = TreeView1->topLevelItem(0);
    if (KouNo != 0) {
        for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
            if (itemNumberOfNodeText((*it)->text(0)) == KouNo && (*it)->parent()) {
                target = *it;
                break;
            }
    }
    // The target is null only when the tree has no items, which happens when BuildTree has not
    // run.
    if (!target) return;
    // Setting the item that is already current emits no currentItemChanged, so the load is called
    // directly to make sure the item is shown.
    if (TreeView1->currentItem() == target)
        TreeView1Change();
    else
        TreeView1->setCurrentItem(target);
}

void TFrSisan::SetMeisaiGrid() {
    const bool cost = TankaSW == 1;
    // Panel 1 compares totals: fGenka (the cost total) in the cost view and fKin (the amount
    // total) otherwise, open estimate against trial copy.
    const double after = headerValue(kTrialKey, cost ? "fGenka" : "fKin");
    const double before = headerValue(misNo_, cost ? "fGenka" : "fKin");
    Label1->setText(cost ? u("原価金額（訂正前）") : u("見積金額（訂正前）"));
    Label4->setText(Label1->text());
    Label5->setText(cost ? u("原価金額（訂正後）") : u("見積金額（訂正後）"));
    StTan->setText(cost ? u("原価金額") : u("見積金額"));
    QPalette p = StTan->palette();
    // The colours mark the view: green with black text for costs, blue with white text for
    // amounts.
    p.setColor(QPalette::Window, cost ? Qt::green : Qt::blue);
    p.setColor(QPalette::WindowText, cost ? Qt::black : Qt::white);
    StTan->setPalette(p);
    showPair(EdOldKin, EdNewKin, EdHasu, before, after);
    for (int c = 0; c < int(std::size(kPreviewColumns)); ++c) {
        const int view = kPreviewColumns[c].view;
        // Only view 1 and view 2 columns are toggled. With TankaSW 1, a view 1 column gets hidden
        // because 1 != 2, while a view 2 column is shown.
        if (view != 0) MeiGrd1->setColumnHidden(c, view != (cost ? 2 : 1));
    }
    MeiGrd1->viewport()->update();
}

void TFrSisan::TreeView1Change() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node) return;
    WaitCursor wait;
    // The root stands for item 0; any other node's number is parsed from its text.
    const int kouNo = node->parent() ? itemNumberOfNodeText(node->text(0)) : 0;
    // Skips the reload when the node shows the item already on screen. shown_ starts at -1 so that
    // the first selection always loads.
    if (shown_ < 0 || kouNo != shown_) SetMeisai7(kouNo);
}

void TFrSisan::SetMeisai7(int KouNo) {
    // Recorded first, so TreeView1Change compares against this item even if the load below stops
    // early.
    shown_ = KouNo;
    LKouNo7->setText(QString::number(KouNo));
    const bool cost = TankaSW == 1;
    // There are two handles on the same lines table: open is ranged over the open estimate's
    // lines, and trial looks up the matching lines of the trial copy.
    db::Table open(dbm_.DbIni, dbm_.TblMei.TableName());
    db::Table trial(dbm_.DbIni, dbm_.TblMei.TableName());
    open.Open();
    trial.Open();
    if (KouNo != 0) {
        // The first line that calls the item: its unit price is the item's
        // total per unit of the call.
        const CallLines calls = readCallLines(open, misNo_);
        std::optional<std::pair<int, int>> caller;
        // Takes the first calling line found in the order readCallLines gives. When no line calls
        // the item, the name and the three panel 2 boxes keep what they showed before.
        for (const auto& [item, list] : calls) {
            for (const CallLine& c : list)
                if (c.code == KouNo) {
                    caller = std::pair{item, c.gyoNo};
                    break;
                }
            if (caller) break;
        }
        const char* field = cost ? "fMGen" : "fMTan";
        if (caller && open.FindKey({misNo_, caller->first, caller->second})) {
            LKouName7->setText(open.FieldByName("fMei").AsString());
            const double before = Num(open, field);
            // The same calling line is looked up in the trial copy by key, with the trial key in
            // place of the estimate number; a missing line counts as 0.
            const double after =
                trial.FindKey({kTrialKey, caller->first, caller->second}) ? Num(trial, field) : 0;
            showPair(EdOldKin2, EdNewKin2, EdHasu2, before, after);
        }
    } else {
        db::Table ken(dbm_.DbIni, dbm_.TblKen.TableName());
        ken.Open();
        LKouName7->setText(ken.FindKey({misNo_}) ? ken.FieldByName("fKMei").AsString() : QString());
        const char* field = cost ? "fGenka" : "fKin";
        showPair(EdOldKin2, EdNewKin2, EdHasu2, headerValue(misNo_, field), headerValue(kTrialKey, field));
    }

    MeiGrd1->setRowCount(0);
    // Restricts the open estimate's lines to those with key (misNo_, KouNo). For KouNo 0 those are
    // the lines of the estimate's top level.
    open.SetRange({misNo_, KouNo}, {misNo_, KouNo});
    static const QStringList numeric = {"fMSu", "fMTan", "fKin", "fMGen", "fGen"};
    for (int row = 0; !open.Eof(); open.Next(), ++row) {
        MeiGrd1->insertRow(row);
        // Each grid row pairs an open line with the trial line that has the same item and line
        // number. When no such trial line exists, the "after" cells stay empty.
        const bool haveAfter = trial.FindKey({kTrialKey, KouNo, Int(open, "fGyoNo")});
        for (int c = 0; c < int(std::size(kPreviewColumns)); ++c) {
            QString field = QString::fromLatin1(kPreviewColumns[c].field);
            QString text;
            const bool isNew = field.startsWith(QLatin1String("fNew"));
            if (isNew) {
                // Strips "fNew" and keeps the rest: "fNewKin".mid(4) is "Kin", which becomes
                // "fKin".
                field = QLatin1Char('f') + field.mid(4);
                if (haveAfter) text = PreviewNumberText(NumValue(trial.FieldByName(field)));
            } else if (numeric.contains(field)) {
                const db::Field& f = open.FieldByName(field);
                // A null number shows as empty, the same as a zero does.
                if (!f.IsNull()) text = PreviewNumberText(NumValue(f));
            } else {
                // Text fields, and fGyoNo which is not in the numeric list, are shown as stored
                // and left aligned.
                text = open.FieldByName(field).AsString();
            }
            auto* cell = new QTableWidgetItem(text);
            if (isNew || numeric.contains(field)) cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            MeiGrd1->setItem(row, c, cell);
        }
    }
}

void TFrSisan::BtDspClick() {
    TankaSW = TankaSW == 0 ? 1 : 0;
    SetMeisaiGrid();
    // Calls SetMeisai7 directly because TreeView1Change would skip an item that is already shown.
    // LKouNo7 holds the shown item's number, so the same item reloads with the new view's fields.
    SetMeisai7(LKouNo7->text().toInt());
}

}  // namespace nm
