// TFrmHin: the item page "品名編集": its tool bar, class filter, code entry
// and proposal, posting and deleting with the set rules, search, row
// selection and the automatic master colours.
#include "app/data_module.h"
#include "app/masters/item_codes.h"
#include "app/masters/item_fields.h"
#include "app/masters/item_set_rules.h"
#include "controls/control_errors.h"
#include "masters/db_navigator.h"
#include "masters/columns/item_columns_dialog.h"
#include "masters/columns/item_pick_list.h"
#include "masters/item_master_window.h"
#include "masters/pictures/picture_panel.h"
#include "masters/set_window.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace nm {

namespace {

// A Windows colour $00BBGGRR.
QColor windowsColor(int value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

}  // namespace

void TFrmHin::buildItemPage(QWidget* page) {
    // The editing commands on a row of their own; the replace and view
    // commands beside the lists, so that every button shows at the window's
    // default width.
    auto* tools = new QToolBar(page);
    tools->setObjectName(QStringLiteral("ToolBar1"));
    auto* viewTools = new QToolBar(page);
    viewTools->setObjectName(QStringLiteral("ToolBar2"));
    QToolBar* bar = tools;
    // The lambda captures `bar` by reference, so each action goes onto whichever tool bar `bar`
    // points at when the action is made; SpGyoSel to SpKake1 land on ToolBar1 and, after the
    // switch below, SpRpl to SpColEdit on ToolBar2.
    auto tool = [&](const char* name, const char* hint, bool toggle = false) {
        QAction* a = bar->addAction(QString::fromUtf8(hint));
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(QString::fromUtf8(hint));
        a->setCheckable(toggle);
        return a;
    };
    SpGyoSel = tool("SpGyoSel", "行選択", true);
    SpHani = tool("SpHani", "範囲指定");
    SpCut = tool("SpCut", "切り取り");
    SpCopy = tool("SpCopy", "ｺﾋﾟｰ");
    SpPaste = tool("SpPaste", "貼り付け");
    SpAll = tool("SpAll", "すべて選択");
    SpAuto = tool("SpAuto", "ｵｰﾄﾏｽﾀ表示", true);
    SpCdAdd = tool("SpCdAdd", "ｺｰﾄﾞ変更");
    SpClear = tool("SpClear", "ﾃﾞｰﾀ削除");
    SpSet = tool("SpSet", "ｾｯﾄ品番");
    SpTan1 = tool("SpTan1", "単価変更");
    SpTan2 = tool("SpTan2", "原価変更");
    SpTan3 = tool("SpTan3", "定価変更");
    SpKake1 = tool("SpKake1", "歩掛１変更");
    bar = viewTools;
    SpRpl = tool("SpRpl", "置換");
    SpReset = tool("SpReset", "表示を初期状態に戻す");
    SpPic = tool("SpPic", "画像表示切替", true);
    SpColEdit = tool("SpColEdit", "表示設定");
    // When SpGyoSelClick is reached from the popup menu, it sets the check with the action's
    // signals blocked, so this handler does not run a second time.
    connect(SpGyoSel, &QAction::toggled, this, [this](bool on) { SpGyoSelClick(on); });
    // drawItemCell reads SpAuto on every paint, so a repaint is enough to show or drop the master
    // colours.
    connect(SpAuto, &QAction::toggled, this, [this] { DBGrd5->viewport()->update(); });
    connect(SpSet, &QAction::triggered, this, [this] { SpSetClick(); });
    connect(SpReset, &QAction::triggered, this, [this] { SpResetClick(); });
    // While the panel is shown, the data change handler reloads the picture on each change of row;
    // turning the panel on loads the current row's picture at once, because no row change may
    // follow.
    connect(SpPic, &QAction::toggled, this, [this](bool on) {
        PicPanel->setVisible(on);
        if (on) PnImage->ShowHinImage();
    });
    connect(SpColEdit, &QAction::triggered, this, [this] { SpColEditClick(); });
    // This must come after all the actions above exist, since it connects SpHani, SpCut, SpCopy,
    // SpPaste, SpAll and the bulk change actions.
    installRowCommands(tools);

    Button4 = new QPushButton(QStringLiteral("品ｺｰﾄﾞ又は品番入力"), page);
    Button4->setObjectName(QStringLiteral("Button4"));
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    Combo1 = new QComboBox(page);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setMinimumWidth(180);
    // LoadClassList and SearchFor change the index with this signal blocked, so that only a user's
    // choice applies the class filter here.
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int) { Combo1Change(); });
    Combo2 = new QComboBox(page);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    BtBackUp = new QPushButton(QStringLiteral("品名ﾊﾞｯｸｱｯﾌﾟ"), page);
    BtBackUp->setObjectName(QStringLiteral("BtBackUp"));
    connect(BtBackUp, &QPushButton::clicked, this, [this] { BtBackUpClick(); });

    auto* filters = new QHBoxLayout;
    filters->addWidget(Button4);
    filters->addWidget(new QLabel(QStringLiteral("分類"), page));
    filters->addWidget(Combo1);
    filters->addWidget(Combo2);
    filters->addWidget(BtBackUp);
    filters->addStretch(1);
    filters->addWidget(viewTools);
    auto* top = new QVBoxLayout;
    top->addWidget(tools);
    top->addLayout(filters);

    DBGrd5 = new TNMGrid(page);
    DBGrd5->setObjectName(QStringLiteral("DBGrd5"));
    DBGrd5->SetDataSource(DsrHin);
    DBGrd5->SetWholeTitles(true);
    PnImage = new TPicturePanel(TblHin, *DsrHin, page);
    PicPanel = PnImage;
    auto* body = new QHBoxLayout;
    body->addWidget(DBGrd5, 1);
    body->addWidget(PicPanel);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addLayout(body, 1);

    // lastKey_ keeps only whether Down was the last key; AfterInsert passes this to
    // ProposedItemCode. When rowKey handles a Ctrl row command, the key is set to 0 so the grid
    // does not act on it too.
    DBGrd5->OnKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        lastKey_ = key == Qt::Key_Down ? Qt::Key_Down : 0;
        if (rowKey(key, shift)) key = 0;
        // F1 with no modifier opens the pick list only in the fTani or fHinsyu column; the key is
        // cleared so the grid ignores it.
        if (key == Qt::Key_F1 && shift == Qt::NoModifier) {
            const db::Field* field = DBGrd5->SelectedField();
            if (field && db::SameFieldName(field->FieldName(), {"fTani", "fHinsyu"})) {
                key = 0;
                OpenPickList();
            }
        }
    };
    // In the fSetFlg column only backspace, tab, return, escape, space and "1" are let through;
    // any other character beeps and is replaced by a null character, so nothing is typed.
    DBGrd5->OnKeyPress = [this](QChar& key) {
        db::Field* field = DBGrd5->SelectedField();
        if (!field || field->FieldName() != QLatin1String("fSetFlg")) return;
        static const QString allowed = QStringLiteral("\b\t\r\x1b 1");
        if (!allowed.contains(key)) {
            messages().beep();
            key = QChar();
        }
    };
    DBGrd5->OnColEnter = [this] { columnEntered(*DBGrd5, ItemFieldRules()); };
    buildItemPopup();
    DBGrd5->OnDrawColumnCell = [this](const TDrawCellArgs& a, TCellPaint& p) { drawItemCell(a, p); };
}

void TFrmHin::installItemEvents() {
    ApplyFieldRules(TblHin, ItemFieldRules());
    // The code is checked against the class chosen in Combo1 and the classes in TblHme; a
    // non-empty message is shown and Abort leaves the field unchanged. Otherwise the trimmed text
    // is stored as a number, e.g. " 1005 " becomes 1005.
    TblHin.FieldByName("fCD").OnSetText = [this](db::Field& f, const QString& text) {
        const QString message = CheckItemCode(text, ClassOfEntry(Combo1->currentText()), TblHme);
        if (!message.isEmpty()) {
            showError(message);
            throw Abort();
        }
        f.SetAsInteger(text.trimmed().toInt());
    };
    // EnterSetFlag compares the new text with the flag recorded in AfterEdit (oldSetFlg_); a false
    // answer aborts the entry.
    TblHin.FieldByName("fSetFlg").OnSetText = [this](db::Field& f, const QString& text) {
        if (!EnterSetFlag(f, text, oldSetFlg_)) throw Abort();
    };
    TblHin.FieldByName("fSetFlg").OnGetText = [](const db::Field& f) { return SetFlagDisplay(f.AsString()); };
    // The picture column shows "○" only when the row holds non-empty picture data, and an empty
    // text otherwise.
    TblHin.FieldByName("fImage").OnGetText = [](const db::Field& f) {
        return f.IsNull() || f.AsBytes().isEmpty() ? QString() : QStringLiteral("○");
    };

    // The code is tracked only in browse state, so during an insert browseCode_ still holds the
    // row that was current before it; AfterInsert uses it as insCD_. An empty table counts as code
    // 0.
    DsrHin->OnDataChange = [this](TDataSource&) {
        if (TblHin.Active() && TblHin.State() == db::DataSetState::Browse) {
            const int code = TblHin.IsEmpty() ? 0 : TblHin.FieldByName("fCD").AsInteger();
            // The picture follows the current row while browsing.
            if (SpPic->isChecked() && code != browseCode_) PnImage->ShowHinImage();
            browseCode_ = code;
        }
    };
    // A new row has no former code or flag, so the old values are cleared for AfterPost. A
    // proposal of 0 leaves fCD as the insert made it; TblHin2 lets the proposal look over the
    // whole file whatever class range TblHin has.
    TblHin.AfterInsert = [this](db::Table& t) {
        oldHinCD_ = 0;
        oldSetFlg_.clear();
        insCD_ = browseCode_;
        const int proposed = ProposedItemCode(TblHin2, insCD_, lastKey_ == Qt::Key_Down,
                                              ClassOfEntry(Combo1->currentText()) != 0);
        if (proposed != 0) t.FieldByName("fCD").SetAsInteger(proposed);
    };
    // The values before the edit are what AfterPost compares with the stored ones.
    TblHin.AfterEdit = [this](db::Table& t) {
        oldHinCD_ = t.FieldByName("fCD").AsInteger();
        oldSetFlg_ = t.FieldByName("fSetFlg").AsString();
    };
    TblHin.BeforePost = [](db::Table& t) {
        CheckRequiredFields(t, ItemFieldRules());
        PrepareItemPost(t);
    };
    // AfterItemPost gets the old and new code and flag and tells whether the set window must be
    // opened; the old values are then set to the stored ones. openSet is captured by value because
    // the deferred call runs after this handler has returned.
    TblHin.AfterPost = [this](db::Table& t) {
        const ItemChange change{oldHinCD_, oldSetFlg_, t.FieldByName("fCD").AsInteger(),
                                t.FieldByName("fSetFlg").AsString()};
        const bool openSet = AfterItemPost(dbm_, change);
        oldHinCD_ = change.code;
        oldSetFlg_ = change.flag;
        // The grid reads the flags again once the post has returned.
        QTimer::singleShot(0, this, [this, openSet] {
            ItemsChanged();
            if (openSet) SpSetClick();
        });
    };
    // The code and flag are read before the delete, as the row is gone when AfterDelete runs.
    TblHin.BeforeDelete = [this](db::Table& t) {
        oldHinCD_ = t.FieldByName("fCD").AsInteger();
        oldSetFlg_ = t.FieldByName("fSetFlg").AsString();
    };
    TblHin.AfterDelete = [this](db::Table&) {
        AfterItemDelete(dbm_, oldHinCD_, oldSetFlg_);
        QTimer::singleShot(0, this, [this] { ItemsChanged(); });
    };
}

// Refresh runs only in browse state, so a row being inserted or edited is not re-read. setWindow_
// is null once the set window has been closed, because it deletes itself on close.
void TFrmHin::ItemsChanged() {
    if (!TblHin.Active()) return;
    if (TblHin.State() == db::DataSetState::Browse) TblHin.Refresh();
    DsrHin->DataSetChanged();
    if (setWindow_) setWindow_->RefreshTables();
    ShowRecordCount();
}

void TFrmHin::LoadClassList() {
    // Clearing and filling would otherwise run Combo1Change for every change of index.
    const QSignalBlocker block(Combo1);
    Combo1->clear();
    if (!TblHme.Active()) return;
    // A second cursor on the same table reads the class list, so TblHme's own position is not
    // moved.
    db::Table classes(TblHme.GetDatabase(), TblHme.TableName());
    classes.Open();
    Combo1->addItems(ClassListEntries(classes));
    Combo1->setCurrentIndex(0);
}

void TFrmHin::Combo1Change() {
    if (!TblHin.Active()) {
        ShowRecordCount();
        return;
    }
    // When a pending edit cannot be posted, the error is reported and the filter stays as it was.
    if (!RunReported([this] { DsrHin->CheckBrowseMode(); })) return;
    const int cls = ClassOfEntry(Combo1->currentText());
    // Class 0 shows the whole file; any other class limits TblHin to the code range that
    // ClassCodeLimits gives for it.
    if (cls == 0) {
        TblHin.CancelRange();
    } else {
        const CodeLimits limits = ClassCodeLimits(cls);
        TblHin.SetRange({limits.low}, {limits.high});
    }
    DsrHin->DataSetChanged();
    ShowRecordCount();
    undoSw_ = 0;  // no undo across a change of the class shown
}

void TFrmHin::Button4Click() {
    bool ok = false;
    const QString input = QInputDialog::getText(this, QStringLiteral("品コード入力"),
                                                QStringLiteral("品コード又は品番を入力してください"),
                                                QLineEdit::Normal, QString(), &ok);
    // Cancel or an empty entry does nothing.
    if (ok && !input.isEmpty()) SearchFor(input);
}

void TFrmHin::SearchFor(const QString& input) {
    if (!TblHin.Active() || !RunReported([this] { DsrHin->CheckBrowseMode(); })) return;
    // A separate cursor on index ix2 is handed to FindSearchTarget, so TblHin keeps its own index
    // and position.
    db::Table byNumber(TblHin.GetDatabase(), TblHin.TableName());
    byNumber.SetIndexName(QStringLiteral("ix2"));
    byNumber.Open();
    const auto target = FindSearchTarget(byNumber, input);
    {
        const QSignalBlocker block(Combo1);
        Combo1->setCurrentIndex(0);
    }
    TblHin.CancelRange();
    // When nothing is found, the cursor stays where it was, but the filter is still cleared.
    if (target) TblHin.FindNearest({target->code});
    DsrHin->DataSetChanged();
    ShowRecordCount();
    DBGrd5->setFocus();
    // The column found by number is fHinban; a search by code, or one with no result, selects fCD.
    // When several columns show the field, the last of them is selected.
    const QString column = target && !target->byCode ? QStringLiteral("fHinban") : QStringLiteral("fCD");
    const auto& columns = DBGrd5->Columns();
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].FieldName == column) DBGrd5->SetSelectedIndex(int(i));
}

void TFrmHin::SpGyoSelClick(bool on) {
    // The check is set with the action's signals blocked, so the toggled handler does not call
    // this method again.
    if (SpGyoSel->isChecked() != on) {
        const QSignalBlocker block(SpGyoSel);
        SpGyoSel->setChecked(on);
    }
    RunReported([this] { DsrHin->CheckBrowseMode(); });
    // Row selection turns cell editing off and multi-row selection on; turning it off clears the
    // selected rows and gives the navigator back all its buttons.
    TGridOptions options = DBGrd5->Options();
    options.setFlag(dgEditing, !on);
    options.setFlag(dgRowSelect, on);
    options.setFlag(dgMultiSelect, on);
    if (on) options.setFlag(dgAlwaysShowEditor, false);
    DBGrd5->SetOptions(options);
    if (!on) DBGrd5->ClearSelectedRows();
    DBNav1->SetMoveButtonsOnly(on);
    if (on)
        StatusPanel0->setText(QStringLiteral("行選択モード  行移動 ↑↓ [複数行選択 ： Shift＋↑↓] [離れた行を選択 ： "
                                             "Ctrl＋マウス左クリック] [選択解除 ： Esc]"));
    else
        columnEntered(*DBGrd5, ItemFieldRules());
}

// The grid's popup menu. Without row selection its editing commands act on
// the cell editor; the commands of selected rows come with row selection.
void TFrmHin::buildItemPopup() {
    PopMn1 = new QMenu(DBGrd5);
    PopMn1->setObjectName(QStringLiteral("PopMn1"));
    auto item = [this](const char* name, const char* caption) {
        QAction* a = PopMn1->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    QAction* undo = item("MnUndo", "元に戻す(&U)");
    QAction* cut = item("MnCut", "切り取り(&T)");
    QAction* copy = item("MnCopy", "コピー(&C)");
    QAction* paste = item("MnPaste", "貼り付け(&P)");
    QAction* del = item("MnDel", "削除(&D)");
    QAction* insert = item("MnIns", "行挿入(&I)");
    QAction* all = item("MnAll", "すべて選択(&A)");
    QAction* rows = item("MnGyoSel", "行選択(&S)");
    rows->setCheckable(true);
    // With row selection the commands act on rows, else on the cell editor
    // (the tool buttons' actions choose alike).
    auto inRowMode = [this] { return SpGyoSel->isChecked(); };
    // Row undo runs only in row selection mode; otherwise the grid's cell editor undoes its own
    // text.
    connect(undo, &QAction::triggered, this, [=, this] { inRowMode() ? UndoRows() : DBGrd5->Undo(); });
    // These forward to the tool actions, whose handlers choose between the rows and the cell
    // editor.
    connect(cut, &QAction::triggered, SpCut, &QAction::trigger);
    connect(copy, &QAction::triggered, SpCopy, &QAction::trigger);
    connect(paste, &QAction::triggered, SpPaste, &QAction::trigger);
    connect(all, &QAction::triggered, SpAll, &QAction::trigger);
    // In row mode the delete asks first and then cuts the rows; otherwise it clears the text
    // selected in the cell editor.
    connect(del, &QAction::triggered, this, [=, this] { inRowMode() ? DeleteRows() : DBGrd5->ClearSelection(); });
    connect(rows, &QAction::triggered, this, [this](bool on) { SpGyoSelClick(on); });
    // Row selection is turned off first, and lastKey_ is cleared so the new code is proposed as
    // for an insert not made with Down.
    connect(insert, &QAction::triggered, this, [this] {
        SpGyoSelClick(false);
        lastKey_ = 0;
        RunReported([this] { DsrHin->Insert(); });
    });
    // The items are enabled each time the menu opens. In row mode Undo needs undoSw_ > 0; outside
    // it, cut, copy and delete need selected text, paste needs an open editor and clipboard text,
    // and insert needs browse state.
    connect(PopMn1, &QMenu::aboutToShow, this, [=, this] {
        const bool rowMode = SpGyoSel->isChecked();
        const bool editor = DBGrd5->EditorMode();
        const bool selected = DBGrd5->SelLength() > 0;
        undo->setEnabled(rowMode ? undoSw_ > 0 : DBGrd5->CanUndo());
        for (QAction* a : {cut, copy, del}) a->setEnabled(rowMode || selected);
        paste->setEnabled(rowMode || (editor && QGuiApplication::clipboard() &&
                                      !QGuiApplication::clipboard()->text().isEmpty()));
        all->setEnabled(rowMode || editor);
        insert->setEnabled(TblHin.Active() && TblHin.State() == db::DataSetState::Browse);
        rows->setChecked(rowMode);
    });
    DBGrd5->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrd5, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopMn1->popup(DBGrd5->viewport()->mapToGlobal(at)); });
}

void TFrmHin::SpColEditClick() {
    // A pending edit is posted first; the column layout is replaced only when the dialog is
    // accepted.
    if (!RunReported([this] { DsrHin->CheckBrowseMode(); })) return;
    TFrmHIni dialog(this);
    dialog.SetViewMod(DBGrd5->Columns());
    if (dialog.exec() == QDialog::Accepted) DBGrd5->SetColumns(dialog.Result());
}

void TFrmHin::OpenPickList() {
    const db::Field* field = DBGrd5->SelectedField();
    if (!field || !TblHin.Active()) return;
    // fTani opens the unit list; the other column that reaches this method, fHinsyu, opens the
    // item kind list.
    const auto kind = db::SameFieldName(field->FieldName(), "fTani") ? TFrmSel1::Kind::Unit : TFrmSel1::Kind::ItemKind;
    TFrmSel1 dialog(dbm_.DbTbl, TblHin, *DsrHin, kind, this);
    dialog.exec();
    DBGrd5->setFocus();
}

TFrmSet1* TFrmHin::SetWindow() const { return setWindow_.data(); }

void TFrmHin::SpSetClick() {
    // Only one set window exists at a time. It deletes itself on close, and the QPointer then
    // turns null, so the next click builds a new one.
    if (!setWindow_) {
        setWindow_ = new TFrmSet1(dbm_, *this);
        setWindow_->setAttribute(Qt::WA_DeleteOnClose);
    }
    setWindow_->show();
    setWindow_->raise();
}

void TFrmHin::drawItemCell(const TDrawCellArgs& a, TCellPaint& paint) {
    // Selected rows in row mode are painted white on black, before and instead of the master
    // colours.
    if (SpGyoSel->isChecked() && DBGrd5->RowSelected(a.Row)) {
        paint.Background = Qt::black;
        paint.TextColor = Qt::white;
        return;
    }
    // Master colours are used only with "ｵｰﾄﾏｽﾀ表示" on and never on the focused cell. fColor is
    // $00BBGGRR, so 0x0000FF gives red 255, green 0 and blue 0.
    if (!SpAuto->isChecked() || a.Focused) return;
    const QVariant colour = DsrHin->FieldValue(a.Row, QStringLiteral("fColor"));
    if (!colour.isNull()) paint.TextColor = windowsColor(colour.toInt());
}

}  // namespace nm
