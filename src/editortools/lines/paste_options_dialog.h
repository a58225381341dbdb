// TFrmPst "貼り付けｵﾌﾟｼｮﾝ": asked when lines are pasted while the last line
// of the construction item is current, whether the lines go after the last
// line or before it.
#pragma once

#include <QDialog>

class QPushButton;

namespace nm {

class TFrmPst : public QDialog {
    Q_OBJECT
public:
    // Beeps: the dialog asks for a decision the user may not expect.
    explicit TFrmPst(QWidget* owner = nullptr);

    QPushButton* Button1 = nullptr;  // "行末に貼り付ける(&L)": closes with OK
    QPushButton* Button2 = nullptr;  // "選択行の前に貼り付ける(&M)": closes with Cancel
};

// Shows the dialog modally: true for "after the last line", false for
// "before the current line" (also when it is closed otherwise).
bool AskPasteAtEnd(QWidget* owner);

}  // namespace nm
