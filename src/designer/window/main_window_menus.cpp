// The main window's menus, tool bar, popup menu and status bar. Commands
// that the designer does not carry yet stay disabled.
#include "designer/window/main_window.h"

#include "controls/program_pictures.h"
#include "designer/dialogs/font_dialog.h"
#include "platform/desktop_open.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <string_view>

namespace nm::designer {

// Creates every menu item and tool button, owned by the window and filed in actions_ under its
// object name so that Action() and the Connect*Commands methods can find it later. A null menu
// leaves placement to the caller, as the tool bar does. The item starts disabled unless asked
// otherwise, so a command stays dead until something enables and connects it. A second item with
// the same name replaces the first in actions_, and Action() then reaches only the newer one.
QAction* TForm1::AddAction(QMenu* menu, const char* name, const char* caption, const QKeySequence& shortcut,
                           bool enabled) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    action->setEnabled(enabled);
    if (menu) menu->addAction(action);
    actions_.insert(action->objectName(), action);
    return action;
}

void TForm1::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // Each top-level menu gets an object name as well as its caption, so it can be looked up by
    // name like the actions.
    auto menu = [&](const char* name, const char* caption) {
        QMenu* m = bar->addMenu(QString::fromUtf8(caption));
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };

    QMenu* file = menu("File1", "ファイル(&F)");
    // Only New, Page Setup and Exit are wired here. Open, Save and Save As are left disabled and
    // unconnected for ConnectFileCommands, which dereferences actions_.value() for them and for
    // SpBtn4 and SpBtn5. It must therefore run after both BuildMenus and BuildToolBar.
    connect(AddAction(file, "New1", "新規作成(&N)...", QKeySequence(Qt::CTRL | Qt::Key_N), true),
            &QAction::triggered, this, [this] { New1Click(); });
    AddAction(file, "Open1", "開く(&O)...", QKeySequence(Qt::CTRL | Qt::Key_O));
    AddAction(file, "Save1", "上書き保存(&S)", QKeySequence(Qt::CTRL | Qt::Key_S));
    AddAction(file, "SaveAs1", "名前をつけて保存(&A)...");
    file->addSeparator();
    connect(AddAction(file, "PrintSetup1", "ページ設定(&R)...", {}, true), &QAction::triggered, this,
            [this] { PrintSetup1Click(); });
    AddAction(file, "Print1", "印刷(&P)...");
    file->addSeparator();
    // Exit goes through close(), so the window's closeEvent runs just as it does when the window
    // is closed any other way.
    connect(AddAction(file, "Exit1", "終了(&X)", {}, true), &QAction::triggered, this, [this] { close(); });

    QMenu* edit = menu("Edit1", "編集(&E)");
    AddAction(edit, "Undo1", "元に戻す(&U)", QKeySequence(Qt::CTRL | Qt::Key_Z));
    edit->addSeparator();
    AddAction(edit, "Cut1", "切り取り(&T)", QKeySequence(Qt::CTRL | Qt::Key_X));
    AddAction(edit, "Copy1", "コピー(&C)", QKeySequence(Qt::CTRL | Qt::Key_C));
    AddAction(edit, "Paste1", "貼り付け(&P)", QKeySequence(Qt::CTRL | Qt::Key_V));
    edit->addSeparator();
    AddAction(edit, "MnBrng", "前面に移動(&F)");
    AddAction(edit, "MnSend", "背面に移動(&B)");
    edit->addSeparator();
    connect(AddAction(edit, "MnGrdSet", "グリッドの設定(&I)...", {}, true), &QAction::triggered, this,
            [this] { MnGrdSetClick(); });
    // Snapping to the grid is a checkable item that starts on.
    QAction* snap = AddAction(edit, "MnGrd1", "グリッドに吸着(&G)", {}, true);
    snap->setCheckable(true);
    snap->setChecked(true);
    AddAction(edit, "MnYose", "位置合わせ(&A)...");
    AddAction(edit, "MnImgHi1", "縦横比を元画像に合わせる");

    QMenu* text = menu("MnMoji", "文字(&C)");
    AddAction(text, "MnLeft", "左揃え(&L)");
    AddAction(text, "MnCenter", "中揃え(&C)");
    AddAction(text, "MnRight", "右揃え(&R)");
    text->addSeparator();
    AddAction(text, "MnFont", "フォント(&F)...");

    QMenu* show = menu("Show1", "表示(&V)");
    // The group is exclusive, so checking one layout item unchecks the rest. Layout 1 is the one
    // checked at start.
    layoutGroup_ = new QActionGroup(this);
    layoutGroup_->setExclusive(true);
    const char* const pageItems[] = {"1. 1ページ(&1)", "2. 2ページ以降(&2)"};
    for (int layout = 1; layout <= 7; ++layout) {
        const QByteArray name = "MnPg" + QByteArray::number(layout);
        // Layouts 1 and 2 get fixed captions, F9 and F10, and start enabled. Layouts 3 to 7 start
        // disabled with an empty caption that the next step replaces.
        QAction* item =
            AddAction(show, name.constData(), layout <= 2 ? pageItems[layout - 1] : "",
                      layout == 1 ? QKeySequence(Qt::Key_F9) : layout == 2 ? QKeySequence(Qt::Key_F10) : QKeySequence(),
                      layout <= 2);
        // The layout number fills both the label and the mnemonic: for layout 4 this gives "4.
        // 未使用(&4)".
        if (layout > 2) item->setText(QStringLiteral("%1. 未使用(&%1)").arg(layout));
        item->setCheckable(true);
        item->setChecked(layout == 1);
        layoutGroup_->addAction(item);
        // The layout is captured by value, so each item switches to its own layout number.
        connect(item, &QAction::triggered, this, [this, layout] { MnPgClick(layout); });
    }
    show->addSeparator();
    AddAction(show, "MnInfo", "オブジェクト情報(&I)...", QKeySequence(Qt::Key_F11));

    QMenu* help = menu("Help1", "ヘルプ(&H)");
    connect(AddAction(help, "SearchforHelpOn1", "トピックの検索(&H)", {}, true), &QAction::triggered, this,
            [] { OpenHelpFile(QStringLiteral("rep_v8help.CHM")); });

    // All popup items start disabled, like most of the Edit menu items they mirror.
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("PopMenu1"));
    AddAction(popup_, "PnInfo", "オブジェクト情報(&I)...");
    popup_->addSeparator();
    AddAction(popup_, "PnCut", "切り取り(&T)");
    AddAction(popup_, "PnCopy", "コピー(&C)");
    AddAction(popup_, "PnPaste", "貼り付け(&P)");
    popup_->addSeparator();
    AddAction(popup_, "PnFront", "前面に移動(&F)");
    AddAction(popup_, "PnBack", "背面に移動(&B)");
    popup_->addSeparator();
    AddAction(popup_, "PnYose", "位置合わせ(&A)...");
    AddAction(popup_, "MnImgHi2", "縦横比を元画像に合わせる");
}

void TForm1::BuildToolBar() {
    QToolBar* bar = addToolBar(QString());
    bar->setObjectName(QStringLiteral("Panel1"));
    bar->setMovable(false);
    bar->setIconSize(QSize(toolIconSize(screen()), toolIconSize(screen())));
    struct Button {
        const char* name;
        const char* hint;
        const char* picture;  // built-in picture, or none: the button shows its hint
    };
    // Tool buttons are made with a null menu and then placed on the bar, so they share one name
    // lookup with the menu items. A button without a picture shows only its hint as text.
    auto add = [&](const Button& b, bool enabled) {
        QAction* action = AddAction(nullptr, b.name, b.hint, {}, enabled);
        action->setToolTip(QString::fromUtf8(b.hint));
        if (b.picture) action->setIcon(programPicture(QString::fromLatin1(b.picture), kToolPictureInset));
        bar->addAction(action);
        return action;
    };
    connect(add({"SpBtn3", "新規作成", "document-new"}, true), &QAction::triggered, this, [this] { New1Click(); });
    add({"SpBtn4", "開く", "document-open"}, false);
    add({"SpBtn5", "上書き保存", "document-save"}, false);
    add({"SpPre", "プレビュー", "document-print"}, false);
    connect(add({"SpPage", "ページ 設定", "document-properties"}, true), &QAction::triggered, this,
            [this] { PrintSetup1Click(); });
    add({"SpKou", "印刷項目 情報", nullptr}, false);
    bar->addSeparator();
    // Exactly one drawing tool can be checked. The select tool starts checked, and the take-off
    // tool stays hidden until ShowOpenedLayout shows it for the material take-off report kind.
    toolGroup_ = new QActionGroup(this);
    toolGroup_->setExclusive(true);
    const Button tools[] = {{"SpBtn7", "選択", nullptr},          {"SpObj1", "文字 作成", nullptr},
                            {"SpObj2", "印刷項目 作成", nullptr}, {"SpObj3", "図形 作成", nullptr},
                            {"SpObj4", "絵 読込", nullptr},       {"SpObj5", "罫線 作成", nullptr},
                            {"SpObj6", "明細グリッド 作成", nullptr}, {"SpObj7", "", nullptr}};
    for (const Button& b : tools) {
        QAction* tool = add(b, true);
        tool->setCheckable(true);
        toolGroup_->addAction(tool);
        // The selection goes as the button goes down, not when it comes up.
        const bool select = b.name == std::string_view("SpBtn7");
        // widgetForAction gives the button the bar made for the tool. If the cast fails, no press
        // handler is connected, and only the click that comes on release remains.
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(tool)))
            connect(button, &QToolButton::pressed, this,
                    [this, select] { select ? SpBtn7MouseDown() : SpObj1MouseDown(); });
    }
    actions_.value(QStringLiteral("SpBtn7"))->setChecked(true);
    actions_.value(QStringLiteral("SpObj7"))->setVisible(false);
    bar->addSeparator();

    Combo1 = new QComboBox(bar);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setToolTip(QStringLiteral("フォント名"));
    // With click focus only, the font boxes never take focus by Tab, only when clicked.
    Combo1->setFocusPolicy(Qt::ClickFocus);
    FillFontNames(Combo1);
    ShowFontName(Combo1, QStringLiteral("ＭＳ Ｐゴシック"));
    // Both font boxes start disabled.
    Combo1->setEnabled(false);
    bar->addWidget(Combo1);
    Combo2 = new QComboBox(bar);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setToolTip(QStringLiteral("フォントサイズ"));
    Combo2->setFocusPolicy(Qt::ClickFocus);
    // The sizes on offer are a fixed list. findText then finds "9" at index 1.
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        Combo2->addItem(QString::number(size));
    // The window's font is 12 pixels high: 9 points.
    Combo2->setCurrentIndex(Combo2->findText(QStringLiteral("9")));
    Combo2->setEnabled(false);
    bar->addWidget(Combo2);
    bar->addSeparator();
    for (const Button& b : {Button{"SpBold", "太字", nullptr}, Button{"SpIt", "斜体", nullptr},
                            Button{"SpUnder", "下線", nullptr}})
        add(b, false)->setCheckable(true);
    bar->addSeparator();
    for (const Button& b : {Button{"SpLeft", "左", nullptr}, Button{"SpCenter", "中央", nullptr},
                            Button{"SpRight", "右", nullptr}})
        add(b, false);
}

void TForm1::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StBar1"));
    // Panels of 250, 220, 180 and 90 pixels. The texts are never cut: a
    // position panel is as wide as its widest text (positions up to a metre
    // either way), the layout's panel widens for a long layout name, and
    // the last panel takes the rest of the bar.
    const int widths[4] = {250, 220, 180, 90};
    // Panel 0 has no sample text, so it keeps its 250 pixels. Panel 1 is measured with the
    // take-off report kind's text and layout 7.
    const QString widest[4] = {QString(), RepKindText(kMaterialTakeOff) + QStringLiteral("設計 ： 7ﾍﾟｰｼﾞ"),
                               QStringLiteral("X= -999.9mm : Y= -999.9mm"),
                               QStringLiteral("左 = -999.9mm : 上 = -999.9mm")};
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(bar);
        // The text width plus an 8-pixel margin wins over the base width when it is larger. For
        // example, a position sample measuring 200 pixels gives panel 2 max(180, 208) = 208.
        const int width = std::max(widths[i], panels_[i]->fontMetrics().horizontalAdvance(widest[i]) + 8);
        // Panel 0 is fixed, while the others only have a minimum so they can grow.
        if (i == 0)
            panels_[i]->setFixedWidth(width);
        else
            panels_[i]->setMinimumWidth(width);
        bar->addWidget(panels_[i], i == 3 ? 1 : 0);
    }
}

}  // namespace nm::designer
