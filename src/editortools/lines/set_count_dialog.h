// TFrmSetSu "ｾｯﾄ数入力": asks how many sets of a set item typed into a detail
// line are meant. The edit takes digits and one decimal point only.
#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

namespace nm {

class TFrmSetSu : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSetSu(QWidget* owner = nullptr);
    ~TFrmSetSu() override;

    QLineEdit* eSu = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;

    // "OK": closes with OK when eSu reads as a decimal number; otherwise
    // beep and the conversion error, and the dialog stays open.
    void BtnOkClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The set count as a decimal number when the text is one ("1.5", "2", ".5").
std::optional<double> SetCountValue(const QString& text);

// Shows the dialog modally: the count typed, or nothing when cancelled.
std::optional<double> AskSetCount(QWidget* owner);

}  // namespace nm
