// TFrmJyou, the material summary conditions; see conditions_dialog.h.
#include "editortools/summary/conditions_dialog.h"

#include "editortools/common/dialog_parts.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace nm {

namespace {

// Each tree item stores its node's index, which is shared by nodes_, marks_ and items_.
constexpr int kJyouNodeIndex = Qt::UserRole + 1;

// The pictures of ImageList1: 0 a chosen item, 1 an item left out.
QIcon jyouMarkPicture(bool chosen) {
    // A 14 by 14 transparent pixmap with a framed white box; chosen items get a green tick inside
    // it.
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(Qt::white);
    p.drawRect(1, 1, 11, 11);
    if (chosen) {
        p.setPen(QPen(QColor(0, 128, 0), 2));
        p.drawLine(3, 7, 6, 10);
        p.drawLine(6, 10, 11, 3);
    }
    return QIcon(pixmap);
}

}  // namespace

// Keeps a reference to the caller's conditions; only Button1Click writes them, so cancelling
// leaves them untouched.
TFrmJyou::TFrmJyou(QWidget* owner, TFrmDbm& dbm, const QString& misNo, SummaryConditions& conditions)
    : QDialog(owner), conditions_(conditions) {
    setObjectName(QStringLiteral("FrmJyou"));
    setWindowTitle(QStringLiteral("材料集計条件設定"));

    auto* left = new QVBoxLayout;
    RadioGroup1 = radioGroup(this, QStringLiteral("RadioGroup1"), QStringLiteral("工数計算対象"),
                             {"見積数で計算", "原価数で計算"}, left);
    RadioGroup2 = radioGroup(this, QStringLiteral("RadioGroup2"), QStringLiteral("複合単価の処理"),
                             {"複合単価で集計", "ﾏｽﾀｰ単価で集計"}, left);
    RgCdMei1 = radioGroup(this, QStringLiteral("RgCdMei1"), QStringLiteral("同一コードの品名違い"),
                          {"集計する", "集計しない"}, left);
    auto* codeBox = new QGroupBox(QStringLiteral("数量を加算しないコード"), this);
    auto* codeRow = new QHBoxLayout(codeBox);
    EdCd1 = new QLineEdit(codeBox);
    EdCd1->setObjectName(QStringLiteral("EdCd1"));
    // The validator accepts only zero to five digits, so the toInt call in Button1Click sees
    // digits or an empty string.
    EdCd1->setMaxLength(5);
    EdCd1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), EdCd1));
    codeRow->addWidget(EdCd1);
    left->addWidget(codeBox);
    left->addStretch(1);

    auto* treeBox = new QGroupBox(QStringLiteral("工事項目の選択"), this);
    auto* treeLayout = new QVBoxLayout(treeBox);
    treeLayout->addWidget(new QLabel(QStringLiteral("↑↓：上下移動　　→：下の階層へ　←：上の階層へ"), treeBox));
    treeLayout->addWidget(new QLabel(QStringLiteral("スペースキー：項目の選択、解除"), treeBox));
    TreeView1 = new QTreeWidget(treeBox);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The dialog filters the tree's keys so that Space reaches TreeView1KeyPress.
    TreeView1->installEventFilter(this);
    TreeView1->setMinimumSize(300, 260);
    treeLayout->addWidget(TreeView1, 1);
    auto* countRow = new QHBoxLayout;
    auto* label1 = new QLabel(QStringLiteral("集計工事項目："), treeBox);
    label1->setObjectName(QStringLiteral("Label1"));
    lSelCnt = new QLabel(treeBox);
    lSelCnt->setObjectName(QStringLiteral("lSelCnt"));
    SpeedButton1 = new QPushButton(jyouMarkPicture(true), QString(), treeBox);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2 = new QPushButton(jyouMarkPicture(false), QString(), treeBox);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    Button4 = new QPushButton(QStringLiteral("全て選択"), treeBox);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button5 = new QPushButton(QStringLiteral("全て解除"), treeBox);
    Button5->setObjectName(QStringLiteral("Button5"));
    // With auto-default off, Enter in the tree does not press the mark or select-all buttons.
    for (QPushButton* b : {SpeedButton1, SpeedButton2, Button4, Button5}) b->setAutoDefault(false);
    countRow->addWidget(label1);
    countRow->addWidget(lSelCnt, 1);
    countRow->addWidget(SpeedButton1);
    countRow->addWidget(SpeedButton2);
    countRow->addWidget(Button4);
    countRow->addWidget(Button5);
    treeLayout->addLayout(countRow);

    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(treeBox, 1);
    stackOverOkCancel(this, {body}, "Button1", Button1, "Button2", Button2);

    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(true); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button4Click(false); });
    // Button1Click writes the conditions before accept, so the caller reads the new values once
    // exec returns.
    connect(Button1, &QPushButton::clicked, this, [this] {
        Button1Click();
        accept();
    });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // FormCreate: the window's conditions and the item tree.
    RadioGroup1->button(conditions_.Zai1FLG == 1 ? 1 : 0)->setChecked(true);
    RadioGroup2->button(conditions_.Zai2FLG == 1 ? 1 : 0)->setChecked(true);
    RgCdMei1->button(conditions_.ZaiMFlg == 1 ? 1 : 0)->setChecked(true);
    // Code 0 leaves the field empty, and an empty field reads back as 0 on OK.
    if (conditions_.ZaiCD1 != 0) EdCd1->setText(QString::number(conditions_.ZaiCD1));

    nodes_ = ReadConditionNodes(dbm, misNo);
    // marks_ runs parallel to nodes_, one mark per node, taken from the window's chosen item
    // numbers.
    marks_ = ConditionMarks(nodes_, conditions_.ZaiKNos);
    std::vector<QTreeWidgetItem*> parents;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const ConditionNode& n = nodes_[i];
        // Cutting parents to the node's depth makes back() the nearest earlier node one level up.
        // With depths 0, 1, 1, 0, the first node is a top-level item, the second and third become
        // children of the first, and the fourth is a top-level item.
        parents.resize(static_cast<size_t>(n.depth));
        auto* item = parents.empty() ? new QTreeWidgetItem(TreeView1) : new QTreeWidgetItem(parents.back());
        item->setText(0, n.text);
        item->setData(0, kJyouNodeIndex, static_cast<int>(i));
        items_.push_back(item);
        parents.push_back(item);
    }
    TreeView1->expandAll();
    // The first node is made current so that Space and the mark buttons act at once.
    if (!items_.empty()) TreeView1->setCurrentItem(items_.front());
    showMarks();
    ShowSelCount();
}

bool TFrmJyou::chosen(const QTreeWidgetItem* item) const {
    // A null item or an index outside marks_ counts as not chosen.
    const int i = item ? item->data(0, kJyouNodeIndex).toInt() : -1;
    return i >= 0 && i < static_cast<int>(marks_.size()) && marks_[static_cast<size_t>(i)];
}

int TFrmJyou::currentIndex() const {
    const QTreeWidgetItem* item = TreeView1->currentItem();
    return item ? item->data(0, kJyouNodeIndex).toInt() : -1;
}

void TFrmJyou::showMarks() {
    // The two icons are built once and shared by every later call.
    static const QIcon on = jyouMarkPicture(true), off = jyouMarkPicture(false);
    // items_ and marks_ have the same length, one entry per node, from the constructor.
    for (size_t i = 0; i < items_.size(); ++i) items_[i]->setIcon(0, marks_[i] ? on : off);
}

void TFrmJyou::ShowSelCount() { lSelCnt->setText(ChosenCountText(marks_)); }

void TFrmJyou::markBranch(bool chosen) {
    const int i = currentIndex();
    // With no current item nothing is marked and the count is not redrawn.
    if (i < 0) return;
    // MarkBranch updates marks_ starting from node i, using the structure held in nodes_.
    MarkBranch(nodes_, marks_, i, chosen);
    showMarks();
    ShowSelCount();
}

void TFrmJyou::TreeView1KeyPress() {
    const int i = currentIndex();
    if (i < 0) return;
    // Space sets the current node's branch to the opposite of that node's own mark.
    markBranch(!marks_[static_cast<size_t>(i)]);
}

void TFrmJyou::SpeedButton1Click() { markBranch(true); }
void TFrmJyou::SpeedButton2Click() { markBranch(false); }

void TFrmJyou::Button4Click(bool all) {
    // Sets every mark at once: true for Button4, false for Button5.
    marks_.assign(marks_.size(), all);
    showMarks();
    ShowSelCount();
}

void TFrmJyou::Button1Click() {
    // Checked button ids map back to flags: id 1 gives 1, anything else gives 0.
    conditions_.Zai1FLG = RadioGroup1->checkedId() == 1 ? 1 : 0;
    conditions_.Zai2FLG = RadioGroup2->checkedId() == 1 ? 1 : 0;
    conditions_.ZaiKNos = ChosenItems(nodes_, marks_);
    // Surrounding spaces are ignored, and an empty field gives 0.
    conditions_.ZaiCD1 = EdCd1->text().trimmed().toInt();
    conditions_.ZaiMFlg = RgCdMei1->checkedId() == 1 ? 1 : 0;
}

bool TFrmJyou::eventFilter(QObject* watched, QEvent* event) {
    // Only Space on the tree is consumed; every other key and object falls through to QDialog, so
    // the arrow keys still move through the tree.
    if (watched == TreeView1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        TreeView1KeyPress();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace nm
