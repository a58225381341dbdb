// Parts of the editor's dialogs; see dialog_parts.h.
#include "editortools/common/dialog_parts.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace nm {

// Both buttons are children of dialog. The row layout has no parent until a caller adds it to a
// layout, as the two functions below do.
OkCancelButtons makeOkCancelButtons(QWidget* dialog, const char* okName, const char* cancelName,
                                    const QString& okCaption, const QString& cancelCaption) {
    OkCancelButtons b;
    b.ok = new QPushButton(okCaption, dialog);
    b.ok->setObjectName(QLatin1String(okName));
    // Enter in the dialog presses this button.
    b.ok->setDefault(true);
    b.cancel = new QPushButton(cancelCaption, dialog);
    b.cancel->setObjectName(QLatin1String(cancelName));
    b.row = new QHBoxLayout;
    // The stretch comes first, so the two buttons sit at the right edge.
    b.row->addStretch(1);
    b.row->addWidget(b.ok);
    b.row->addWidget(b.cancel);
    return b;
}

void addOkCancelRow(QWidget* dialog, QBoxLayout* layout, const char* okName, QPushButton*& ok,
                    const char* cancelName, QPushButton*& cancel) {
    const OkCancelButtons buttons = makeOkCancelButtons(dialog, okName, cancelName);
    ok = buttons.ok;
    cancel = buttons.cancel;
    layout->addLayout(buttons.row);
}

// Constructing the QVBoxLayout with dialog makes it the dialog's top layout, so dialog must not
// have a layout yet. Each part is added in the order given.
QVBoxLayout* stackOverOkCancel(QWidget* dialog, std::initializer_list<QLayout*> parts, const char* okName,
                               QPushButton*& ok, const char* cancelName, QPushButton*& cancel) {
    const OkCancelButtons buttons = makeOkCancelButtons(dialog, okName, cancelName);
    ok = buttons.ok;
    cancel = buttons.cancel;
    auto* layout = new QVBoxLayout(dialog);
    for (QLayout* part : parts) layout->addLayout(part);
    layout->addLayout(buttons.row);
    return layout;
}

QButtonGroup* radioGroup(QWidget* parent, const QString& name, const QString& title,
                         std::initializer_list<const char*> items, QVBoxLayout* into) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    // The group is a child of the box and is deleted with it. The box is added to into, not to
    // parent's own layout.
    auto* group = new QButtonGroup(box);
    int id = 0;
    for (const char* text : items) {
        auto* rb = new QRadioButton(QString::fromUtf8(text), box);
        group->addButton(rb, id++);
        layout->addWidget(rb);
    }
    into->addWidget(box);
    return group;
}

}  // namespace nm
