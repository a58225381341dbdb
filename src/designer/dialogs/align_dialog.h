// TFrmYose "位置合わせ": how the selected objects are aligned to the first
// one, horizontally and vertically; neither group has a default choice.
#pragma once

#include <QDialog>

#include <optional>

class QRadioButton;
class QPushButton;

namespace nm::designer {

// A group's choice: none, or towards the start, the centre, the end.
enum class AlignChoice { None, Start, Centre, End };

struct Alignment {
    AlignChoice horizontal = AlignChoice::None;
    AlignChoice vertical = AlignChoice::None;
};

class TFrmYose : public QDialog {
public:
    explicit TFrmYose(QWidget* parent);

    Alignment Choice() const;

    // rHYose: 左に寄せる, 中央に置く, 右に寄せる; rVYose: 上に寄せる,
    // 中央に置く, 下に寄せる.
    QRadioButton* rHYose[3] = {};
    QRadioButton* rVYose[3] = {};
    QPushButton* Button1 = nullptr;  // OK
    QPushButton* Button2 = nullptr;  // ｷｬﾝｾﾙ
};

// Shows the dialog: the choice, none on Cancel.
std::optional<Alignment> AskAlignment(QWidget* parent);

}  // namespace nm::designer
