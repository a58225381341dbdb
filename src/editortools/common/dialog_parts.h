// Parts the editor's dialogs build alike: the OK and ｷｬﾝｾﾙ buttons at their
// foot and a titled box of radio buttons.
#pragma once

#include <QString>
#include <initializer_list>

class QBoxLayout;
class QButtonGroup;
class QLayout;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace nm {

struct OkCancelButtons {
    QPushButton* ok = nullptr;      // "OK" unless told otherwise; the default button
    QPushButton* cancel = nullptr;  // "ｷｬﾝｾﾙ" unless told otherwise
    QHBoxLayout* row = nullptr;     // a stretch, then the two buttons (not yet in a layout)
};

// Makes the two buttons on `dialog` with the given object names, the
// default button first, and the row that right-aligns them. What they do is
// the caller's.
OkCancelButtons makeOkCancelButtons(QWidget* dialog, const char* okName, const char* cancelName,
                                    const QString& okCaption = QStringLiteral("OK"),
                                    const QString& cancelCaption = QStringLiteral("ｷｬﾝｾﾙ"));

// Makes the two buttons as above, stores them in `ok` and `cancel` and adds
// their row to the foot of `layout`.
void addOkCancelRow(QWidget* dialog, QBoxLayout* layout, const char* okName, QPushButton*& ok,
                    const char* cancelName, QPushButton*& cancel);

// Gives `dialog` a vertical layout holding `parts` top to bottom over the row
// of the two buttons (see addOkCancelRow) and returns it.
QVBoxLayout* stackOverOkCancel(QWidget* dialog, std::initializer_list<QLayout*> parts, const char* okName,
                               QPushButton*& ok, const char* cancelName, QPushButton*& cancel);

// A group box named `name` with the title, holding one radio button per item
// (UTF-8 captions) under each other, added to `into`. The buttons' ids in
// the returned group are 0, 1, ... in the order of the items.
QButtonGroup* radioGroup(QWidget* parent, const QString& name, const QString& title,
                         std::initializer_list<const char*> items, QVBoxLayout* into);

}  // namespace nm
