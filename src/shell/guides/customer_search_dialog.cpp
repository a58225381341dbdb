// The customer search dialog; see customer_search_dialog.h.
#include "shell/guides/customer_search_dialog.h"

#include "controls/ime_mode.h"
#include "platform/utf8_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace nm {

TFrSearchTis::TFrSearchTis(QWidget* parent) : QDialog(parent) {
    setObjectName(u("FrSearchTis"));
    setWindowTitle(u("提出先　検索"));
    QFont f(u("ＭＳ Ｐゴシック"));
    f.setPixelSize(12);
    setFont(f);
    auto* grid = new QGridLayout(this);
    auto edit = [&](const char* name, const char* caption, int row, bool japanese) {
        auto* e = new QLineEdit(this);
        e->setObjectName(u(name));
        // Names are typed in hiragana; the phone number with the input method closed.
        SetImeMode(e, japanese ? imHira : imClose);
        grid->addWidget(new QLabel(u(caption), this), row, 0);
        grid->addWidget(e, row, 1);
        return e;
    };
    EdTei1 = edit("EdTei1", "提出先上", 0, true);
    EdTei2 = edit("EdTei2", "提出先下", 1, true);
    EdTel1 = edit("EdTel1", "電話１", 2, false);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(u("検索(&K)"), this);
    ok->setObjectName(u("Button1"));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    auto* cancel = new QPushButton(u("ｷｬﾝｾﾙ(&C)"), this);
    cancel->setObjectName(u("Button2"));
    cancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    connect(ok, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(394, 84);
}

CustomerSearch TFrSearchTis::texts() const { return {EdTei1->text(), EdTei2->text(), EdTel1->text()}; }

void TFrSearchTis::showEvent(QShowEvent* event) {
    const bool placed = event->spontaneous() || testAttribute(Qt::WA_Moved);
    // QDialog centres the dialog on its owner's window, the code guide.
    QDialog::showEvent(event);
    if (placed) return;
    // The last window of the owners is the main window.
    QWidget* mainWindow = parentWidget() ? parentWidget()->window() : nullptr;
    while (mainWindow && mainWindow->parentWidget()) mainWindow = mainWindow->parentWidget()->window();
    adjustPosition(mainWindow);
    setAttribute(Qt::WA_Moved, false);  // a place of the program's, not the user's
}

void TFrSearchTis::Button1Click() {
    if (texts().any())
        accept();
    else
        reject();
}

}  // namespace nm
