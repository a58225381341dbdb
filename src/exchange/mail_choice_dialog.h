// TFrSelMail "ﾒｰﾙ送信": before an export goes out by mail, the user chooses
// whether its content goes into the mail body as text (item 0) or the mail
// carries the subject alone (item 1).
#pragma once

#include <QDialog>

class QButtonGroup;
class QPushButton;

namespace nm {

class TFrSelMail : public QDialog {
    Q_OBJECT
public:
    explicit TFrSelMail(QWidget* parent = nullptr);

    // The item chosen in RbMail (0 when none).
    int choice() const;

    QButtonGroup* RbMail = nullptr;  // "送信方法"; item 0 chosen at creation
    QPushButton* Button1 = nullptr;  // "OK", the default button
    QPushButton* Button2 = nullptr;  // "ｷｬﾝｾﾙ"
};

// Shows TFrSelMail modally with item `selected` chosen; the item chosen on
// OK, -1 when cancelled.
int AskMailChoiceWithDialog(QWidget* owner, int selected);

}  // namespace nm
