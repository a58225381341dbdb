/*
 * Shows a detail grid's column margins (OffRect, stored in tenths of a millimetre) as four
 * millimetre edits in a two by two grid. The grid takes them only on OK, after all four have been
 * read, and is then repainted.
 */
#include "designer/dialogs/grids/column_margins_dialog.h"

#include "designer/dialogs/objects/object_dialog.h"
#include "designer/page/dialog_edits.h"
#include "layoutobjects/device_geometry.h"
#include "layoutobjects/grids/meisai_grid_ex.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm::designer {

bool AskColumnMargins(QWidget* parent, TNMMeisaiGridEx& grid) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FrColOff"));
    dialog.setWindowTitle(QStringLiteral("ｶﾗﾑ余白設定"));
    auto* box = new QGroupBox(QStringLiteral("ｶﾗﾑ余白（mm）"), &dialog);
    auto* edits = new QGridLayout(box);
    QLineEdit* fields[4] = {};
    const char* const names[4] = {"EdTop", "EdLeft", "EdRight", "EdBottom"};
    const char* const captions[4] = {"上", "左", "右", "下"};
    // OffRect holds tenths of a millimetre: 15 shows as 1.5.
    const int values[4] = {grid.OffRect.Top, grid.OffRect.Left, grid.OffRect.Right, grid.OffRect.Bottom};
    for (int i = 0; i < 4; ++i) {
        fields[i] = new QLineEdit(MmText(values[i] / 10.0), box);
        fields[i]->setObjectName(QLatin1String(names[i]));
        FilterKeys(fields[i], KeyFilter::DigitsAndPoint);
        // Index i goes to row i/2 and to the column pair (i%2)*2: top and left on the first row,
        // right and bottom on the second.
        edits->addWidget(new QLabel(QString::fromUtf8(captions[i]), box), i / 2, (i % 2) * 2);
        edits->addWidget(fields[i], i / 2, (i % 2) * 2 + 1);
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), &dialog);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
        // Every margin is read before the grid takes any.
        const std::optional<MmRect> mm = ReadMmEdits(fields[0], fields[1], fields[2], fields[3]);
        // A bad edit leaves the dialog open and the grid unchanged.
        if (!mm) return;
        // Millimetres back to tenths: 1.25 becomes 12.5 and rounds to 13.
        const auto tenths = [](double v) { return RoundHalfAway(static_cast<long double>(v) * 10); };
        grid.OffRect.Top = tenths(mm->top);
        grid.OffRect.Left = tenths(mm->left);
        // ReadMmEdits returns the third and fourth edits in its width and height fields; here they
        // are the right and bottom margins.
        grid.OffRect.Right = tenths(mm->width);
        grid.OffRect.Bottom = tenths(mm->height);
        grid.update();
        dialog.accept();
    });
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(box);
    layout->addLayout(row);
    // True only when OK read all four margins.
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace nm::designer
