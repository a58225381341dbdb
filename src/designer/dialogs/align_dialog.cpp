/*
 * Builds the "位置合わせ" dialog: a horizontal and a vertical group of three radio buttons each, side
 * by side above OK and ｷｬﾝｾﾙ. Each group's buttons share a QButtonGroup, so a choice in one group
 * leaves the other alone. No button starts checked, so a group the user leaves alone reads as
 * AlignChoice::None. AskAlignment runs the dialog modally and reads Choice only after OK.
 */
#include "designer/dialogs/align_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace nm::designer {

namespace {

// Index 0, 1 and 2 map to Start, Centre and End, and the first checked button wins. For example,
// if only buttons[2] is checked the result is End; with none checked it is None.
AlignChoice ChoiceOf(QRadioButton* const (&buttons)[3]) {
    const AlignChoice choices[] = {AlignChoice::Start, AlignChoice::Centre, AlignChoice::End};
    for (int i = 0; i < 3; ++i)
        if (buttons[i]->isChecked()) return choices[i];
    return AlignChoice::None;
}

}  // namespace

TFrmYose::TFrmYose(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmYose"));
    setWindowTitle(QStringLiteral("位置合わせ"));
    auto* groups = new QHBoxLayout;
    // Creates one group box and fills the caller's array with the new buttons, which the box owns.
    // The array order is the order ChoiceOf maps.
    const auto group = [&](const char* name, const QString& caption, const char* const (&texts)[3],
                           QRadioButton* (&buttons)[3]) {
        auto* box = new QGroupBox(caption, this);
        box->setObjectName(QLatin1String(name));
        auto* column = new QVBoxLayout(box);
        auto* exclusive = new QButtonGroup(box);
        for (int i = 0; i < 3; ++i) {
            buttons[i] = new QRadioButton(QString::fromUtf8(texts[i]), box);
            exclusive->addButton(buttons[i]);
            column->addWidget(buttons[i]);
        }
        groups->addWidget(box);
    };
    // The texts go start, centre, end (left or top first), to match ChoiceOf.
    const char* const horizontal[3] = {"左に寄せる", "中央に置く", "右に寄せる"};
    const char* const vertical[3] = {"上に寄せる", "中央に置く", "下に寄せる"};
    group("rHYose", QStringLiteral("水平位置合わせ"), horizontal, rHYose);
    group("rVYose", QStringLiteral("垂直位置合わせ"), vertical, rVYose);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button2 = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    // Makes Enter accept the dialog.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);
}

Alignment TFrmYose::Choice() const { return {ChoiceOf(rHYose), ChoiceOf(rVYose)}; }

std::optional<Alignment> AskAlignment(QWidget* parent) {
    TFrmYose dialog(parent);
    // Both Cancel and closing the window give no choice.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Choice();
}

}  // namespace nm::designer
