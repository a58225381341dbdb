// TFrmHIni; see item_columns_dialog.h.
#include "masters/columns/item_columns_dialog.h"

#include "platform/messages.h"

#include <QDropEvent>
#include <QGridLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace nm {

namespace {

// The list of columns to show: entries are dragged within it, and a drop
// on an entry moves the selected ones there.
class ShownColumnList : public QListWidget {
public:
    explicit ShownColumnList(TFrmHIni& dialog, QWidget* parent) : QListWidget(parent), dialog_(dialog) {
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setDragDropMode(QAbstractItemView::InternalMove);
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(true);
    }

protected:
    void dropEvent(QDropEvent* event) override {
        // `indexAt` gives row -1 when the drop lands below the last entry, and then nothing moves.
        const int row = indexAt(event->position().toPoint()).row();
        // The base class's drop handling is never called. The drag ends with no action, and the
        // selected entries move only through `DropOn`.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        if (row >= 0) dialog_.DropOn(row);
    }

private:
    TFrmHIni& dialog_;
};

QColor greyText() { return QColor(Qt::gray); }

}  // namespace

TFrmHIni::TFrmHIni(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FrmHIni"));
    LSrc1 = new QListWidget(this);
    LSrc1->setObjectName(QStringLiteral("LSrc1"));
    // The source list holds every catalogue caption in catalogue order. It is compared with
    // `LDis1` by exact caption text, never by index.
    for (const ItemColumnEntry& c : ItemColumnCatalogue()) LSrc1->addItem(c.caption);
    LDis1 = new ShownColumnList(*this, this);
    LDis1->setObjectName(QStringLiteral("LDis1"));
    LabelDis = new QLabel(this);
    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    BtnIn = button("BtnIn", "→");
    BtnOut = button("BtnOut", "←");
    BtnUp = button("BtnUp", "↑");
    BtnDown = button("BtnDown", "↓");
    // All four buttons start disabled. Clicks on the lists and `updateButtons` enable them.
    for (QPushButton* b : {BtnIn, BtnOut, BtnUp, BtnDown}) b->setEnabled(false);
    eHaba = new QLineEdit(this);
    eHaba->setObjectName(QStringLiteral("eHaba"));
    // Typed widths are kept to 0..9999 before `eHabaExit` stores them.
    eHaba->setValidator(new QIntValidator(0, 9999, eHaba));
    BtnRes = button("BtnRes", "初期状態に戻す");
    BtnViewOk = button("BtnViewOk", "OK");
    BtnViewOk->setDefault(true);
    auto* cancel = button("BtnCancel", "ｷｬﾝｾﾙ");

    auto* grid = new QGridLayout(this);
    grid->addWidget(LSrc1, 1, 0, 4, 1);
    grid->addWidget(BtnIn, 1, 1);
    grid->addWidget(BtnOut, 2, 1);
    grid->addWidget(LabelDis, 0, 2);
    grid->addWidget(LDis1, 1, 2, 4, 1);
    grid->addWidget(BtnUp, 1, 3);
    grid->addWidget(BtnDown, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("項目の幅"), this), 5, 2);
    grid->addWidget(eHaba, 6, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnRes);
    buttons->addStretch(1);
    buttons->addWidget(BtnViewOk);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 7, 0, 1, 4);

    connect(LSrc1, &QListWidget::itemClicked, this, [this] {
        QListWidgetItem* item = LSrc1->currentItem();
        // `BtnIn` is enabled only when the clicked caption is not already in the shown list.
        BtnIn->setEnabled(item && LDis1->findItems(item->text(), Qt::MatchExactly).isEmpty());
    });
    connect(LSrc1, &QListWidget::itemDoubleClicked, this, [this] {
        // `BtnInClick` adds nothing when the caption is already shown, and it disables `BtnIn`
        // again after it adds one.
        BtnIn->setEnabled(true);
        BtnInClick();
    });
    connect(LDis1, &QListWidget::itemSelectionChanged, this, [this] { LDis1Click(); });
    connect(LDis1, &QListWidget::itemDoubleClicked, this, [this] { BtnOutClick(); });
    connect(BtnIn, &QPushButton::clicked, this, [this] { BtnInClick(); });
    connect(BtnOut, &QPushButton::clicked, this, [this] { BtnOutClick(); });
    connect(BtnUp, &QPushButton::clicked, this, [this] { BtnUpClick(); });
    connect(BtnDown, &QPushButton::clicked, this, [this] { BtnDownClick(); });
    connect(BtnRes, &QPushButton::clicked, this, [this] { BtnResClick(); });
    connect(BtnViewOk, &QPushButton::clicked, this, [this] { BtnViewOkClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(eHaba, &QLineEdit::editingFinished, this, [this] { eHabaExit(); });
    // Every slot gets its catalogue default first. `SetViewMod` then overwrites the widths of the
    // columns the grid shows.
    SetDefaultWidths();
}

void TFrmHIni::SetDefaultWidths() {
    const auto& columns = ItemColumnCatalogue();
    // `kHaba` is indexed by catalogue position, so the catalogue can have no more than its 24
    // slots.
    for (size_t i = 0; i < columns.size(); ++i) kHaba[i] = columns[i].width;
}

void TFrmHIni::SetViewMod(const std::vector<TColumn>& gridColumns) {
    setWindowTitle(QStringLiteral("表示中の品名項目設定"));
    LabelDis->setText(QStringLiteral("表示する品名項目"));
    gridColumns_ = gridColumns;
    LDis1->clear();
    for (const TColumn& c : gridColumns) {
        const int index = ItemColumnIndexOfField(c.FieldName);
        // Hidden grid columns, and fields the catalogue does not know, are not listed. Their
        // `kHaba` slots keep whatever width they already held.
        if (!c.Visible || index < 0) continue;
        LDis1->addItem(ItemColumnCatalogue()[size_t(index)].caption);
        kHaba[size_t(index)] = c.Width;
    }
    updateSourceGrey();
}

void TFrmHIni::updateSourceGrey() {
    for (int i = 0; i < LSrc1->count(); ++i) {
        QListWidgetItem* item = LSrc1->item(i);
        const bool shown = !LDis1->findItems(item->text(), Qt::MatchExactly).isEmpty();
        // Captions already shown are drawn grey in the source list. The others get the default
        // brush back.
        item->setForeground(shown ? QBrush(greyText()) : QBrush());
    }
}

int TFrmHIni::selectedCatalogueIndex() const {
    const QListWidgetItem* item = LDis1->currentItem();
    // After a Ctrl+click the current item can be unselected. It then counts as no selection.
    if (!item || !item->isSelected()) return -1;
    return ItemColumnIndexOfCaption(item->text());
}

void TFrmHIni::updateButtons() {
    const QList<QListWidgetItem*> selected = LDis1->selectedItems();
    if (selected.isEmpty()) {
        for (QPushButton* b : {BtnOut, BtnUp, BtnDown}) b->setEnabled(false);
        return;
    }
    // The current item decides whether Out is enabled. When there is none, the first selected
    // entry decides.
    const QListWidgetItem* item = LDis1->currentItem() ? LDis1->currentItem() : selected.first();
    // The "コード" column can never be taken out of the shown list.
    BtnOut->setEnabled(item->text() != QStringLiteral("コード"));
    // Up is disabled while the first entry is among the selected ones, and Down while the last is.
    // The list cannot be empty here, because something is selected.
    BtnUp->setEnabled(!LDis1->item(0)->isSelected());
    BtnDown->setEnabled(!LDis1->item(LDis1->count() - 1)->isSelected());
}

void TFrmHIni::LDis1Click() {
    const int index = selectedCatalogueIndex();
    // With no selected entry the box shows `kHaba[0]`. `eHabaExit` never writes that value back,
    // because the index is -1.
    eHaba->setText(QString::number(kHaba[size_t(index < 0 ? 0 : index)]));
    updateButtons();
}

void TFrmHIni::BtnInClick() {
    QListWidgetItem* item = LSrc1->currentItem();
    if (!item || !LDis1->findItems(item->text(), Qt::MatchExactly).isEmpty()) return;
    LDis1->addItem(item->text());
    BtnIn->setEnabled(false);
    updateSourceGrey();
}

void TFrmHIni::BtnOutClick() {
    QListWidgetItem* item = LDis1->currentItem();
    if (!item || item->text() == QStringLiteral("コード")) return;
    // `takeItem` removes the entry and hands it over, so it must be deleted here.
    delete LDis1->takeItem(LDis1->row(item));
    eHaba->clear();
    BtnOut->setEnabled(false);
    updateSourceGrey();
}

// Captions and selection flags are copied into parallel arrays. The move function must reorder
// both in step and keep their sizes equal, because the rebuilt list reads one flag per caption.
void TFrmHIni::applyMove(const std::function<void(SelectedList&)>& move) {
    SelectedList list;
    for (int i = 0; i < LDis1->count(); ++i) {
        list.entries << LDis1->item(i)->text();
        list.selected.push_back(LDis1->item(i)->isSelected());
    }
    move(list);
    // Signals are blocked while the list is rebuilt, so `LDis1Click` does not run once per entry.
    // The buttons are refreshed once afterwards, and `eHaba` is left as it was.
    const QSignalBlocker block(LDis1);
    LDis1->clear();
    LDis1->addItems(list.entries);
    for (int i = 0; i < LDis1->count(); ++i) LDis1->item(i)->setSelected(list.selected[size_t(i)]);
    updateButtons();
}

void TFrmHIni::BtnUpClick() { applyMove(MoveSelectedUp); }

void TFrmHIni::BtnDownClick() { applyMove(MoveSelectedDown); }

void TFrmHIni::DropOn(int row) {
    applyMove([row](SelectedList& list) { MoveSelectedTo(list, row); });
}

void TFrmHIni::eHabaExit() {
    const int index = selectedCatalogueIndex();
    if (index < 0 || eHaba->text().isEmpty()) return;
    // A width is stored only for a selected entry with non-empty text. An empty box leaves the old
    // width in place.
    kHaba[size_t(index)] = eHaba->text().toInt();
}

void TFrmHIni::BtnResClick() {
    // Reset shows every catalogue column in catalogue order, including ones the grid may lack, and
    // restores all default widths.
    LDis1->clear();
    for (const ItemColumnEntry& c : ItemColumnCatalogue()) LDis1->addItem(c.caption);
    SetDefaultWidths();
    updateSourceGrey();
    updateButtons();
}

void TFrmHIni::BtnViewOkClick() {
    std::vector<TColumn> work;
    // Grid fields are matched without regard to case. This gives the first match, or null when
    // there is none.
    auto gridColumnOf = [this](const QString& field) -> const TColumn* {
        for (const TColumn& c : gridColumns_)
            if (c.FieldName.compare(field, Qt::CaseInsensitive) == 0) return &c;
        return nullptr;
    };
    for (int i = 0; i < LDis1->count(); ++i) {
        const int index = ItemColumnIndexOfCaption(LDis1->item(i)->text());
        // Shown entries whose field the grid does not have are skipped without notice.
        if (index < 0) continue;
        const TColumn* column = gridColumnOf(ItemColumnCatalogue()[size_t(index)].field);
        if (!column) continue;
        TColumn copy = *column;
        copy.Visible = true;
        copy.Width = kHaba[size_t(index)];
        work.push_back(copy);
    }
    // When no entry matched a grid column, the dialog stays open and `result_` keeps its previous
    // contents.
    if (work.empty()) {
        showError(QStringLiteral("\r\n品名項目の設定に失敗しました。"));
        return;
    }
    // Grid columns the user did not choose are added after the chosen ones as invisible columns,
    // in grid order. The grid therefore keeps every column, and reset can bring it back.
    for (const TColumn& c : gridColumns_) {
        bool present = false;
        for (const TColumn& w : work)
            if (w.FieldName.compare(c.FieldName, Qt::CaseInsensitive) == 0) present = true;
        if (present) continue;
        TColumn hidden = c;
        hidden.Visible = false;
        work.push_back(hidden);
    }
    // `result_` is set only on this successful path, just before the dialog is accepted.
    result_ = std::move(work);
    accept();
}

}  // namespace nm
