// The name replacement TFrHinHen1; see name_replace_dialog.h.
#include "editortools/lines/name_replace_dialog.h"

#include "app/linetools/line_fills.h"
#include "editortools/common/bulk_edit.h"
#include "editortools/common/dialog_parts.h"
#include "editortools/common/line_number_box.h"
#include "editortools/common/shown_errors.h"
#include "editortools/common/wait_cursor.h"
#include "platform/messages.h"
#include "platform/utf8_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

TFrHinHen1::TFrHinHen1(QWidget* owner, RangeToolTarget target) : QDialog(owner), target_(std::move(target)) {
    setObjectName(QStringLiteral("FrHinHen1"));
    setWindowTitle(u("品名置換"));
    const int count = target_.lineCount;
    Edit1 = makeLineNumberBox(this, "Edit1", [] { return QStringLiteral("1"); });
    Edit2 = makeLineNumberBox(this, "Edit2", [count] { return QString::number(count); });
    CkAll = new QCheckBox(u("全行選択"), this);
    CkAll->setObjectName(QStringLiteral("CkAll"));
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(u("範囲指定"), this));
    range->addWidget(Edit1);
    range->addWidget(new QLabel(u("～"), this));
    range->addWidget(Edit2);
    range->addWidget(new QLabel(u("行"), this));
    range->addWidget(CkAll);
    range->addStretch(1);

    EdOldMei = new QLineEdit(this);
    EdOldMei->setObjectName(QStringLiteral("EdOldMei"));
    EdNewMei = new QLineEdit(this);
    EdNewMei->setObjectName(QStringLiteral("EdNewMei"));
    auto* texts = new QGridLayout;
    texts->addWidget(new QLabel(u("置換前の文字列"), this), 0, 0);
    texts->addWidget(EdOldMei, 0, 1);
    texts->addWidget(new QLabel(u("置換後の文字列"), this), 1, 0);
    texts->addWidget(EdNewMei, 1, 1);
    Cb1 = new QCheckBox(u("大文字と小文字を区別する"), this);
    Cb1->setObjectName(QStringLiteral("Cb1"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(range);
    layout->addLayout(texts);
    layout->addWidget(Cb1);
    addOkCancelRow(this, layout, "Button1", Button1, "Button2", Button2);

    connect(CkAll, &QCheckBox::clicked, this, [this] { CkAllClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

// Checking the box fills the whole range (999 is past any count) and locks both boxes. Unchecking
// unlocks them but keeps the 1 and 999 already there, and puts the focus back on Edit1.
void TFrHinHen1::CkAllClick() {
    const bool all = CkAll->isChecked();
    if (all) {
        Edit1->setText(QStringLiteral("1"));
        Edit2->setText(QStringLiteral("999"));
    }
    Edit1->setEnabled(!all);
    Edit2->setEnabled(!all);
    if (!all) Edit1->setFocus();
}

// errFlg is reset on every OK, so after each attempt it reflects that attempt only.
void TFrHinHen1::Button1Click() {
    errFlg = false;
    const int count = target_.lineCount;
    // Empty boxes take the defaults 1 and the line count before they are parsed.
    if (Edit1->text().isEmpty()) Edit1->setText(QStringLiteral("1"));
    if (Edit2->text().isEmpty()) Edit2->setText(QString::number(count));
    const std::optional<int> first = lineNumberOf(Edit1);
    // Edit2 is parsed only when Edit1 parsed, so a bad start line stops before the end line is
    // looked at.
    const std::optional<int> last = first ? lineNumberOf(Edit2) : std::nullopt;
    if (!first || !last) {
        errFlg = true;
        return;
    }
    if (*last > count) Edit2->setText(QString::number(count));
    strGyo = *first;
    endGyo = std::min(*last, count);
    // A reversed range sets errFlg and keeps the dialog open, with nothing replaced.
    if (endGyo < strGyo) {
        showWarning(u("\r\n行範囲指定の誤り"));
        errFlg = true;
        return;
    }
    if (EdOldMei->text().isEmpty()) {
        showWarning(u("\r\n置換する文字を入力してください"));
        return;
    }

    // If the body throws, result keeps its default and done is false, so the message below is
    // never built from it.
    NameReplacement result;
    bool done = false;
    {
        WaitCursor wait;
        done = runShowingErrors([&] {
            const LineRange range{target_.db, target_.misNo, target_.kouNo, strGyo, endGyo};
            // A replacement that changes no name takes no undo snapshot and
            // leaves the estimate unchanged; an earlier snapshot stays.
            result = PreviewNameReplacement(range, EdOldMei->text(), EdNewMei->text(), Cb1->isChecked());
            // The preview counts first, so the BulkEdit and its undo step are opened only when at
            // least one name will change. With zero changes, result still holds the preview's
            // counts and the message reports 0.
            if (result.changed == 0) return;
            BulkEdit edit(target_.window);
            result = ReplaceNames(range, EdOldMei->text(), EdNewMei->text(), Cb1->isChecked());
            // The commit comes after ReplaceNames returns, so an exception inside ReplaceNames
            // skips it.
            edit.commit();
        });
        // The window is refreshed whether or not the replacement ran, while the wait cursor is
        // still shown.
        target_.refresh();
    }
    // On failure the error has already been shown by runShowingErrors. The dialog stays open with
    // no summary.
    if (!done) return;
    QString text = QStringLiteral("\r\n%1 件の明細を処理しました").arg(result.changed);
    // For example, changed 5 and cut 2 reports 5 lines processed, 2 of them cut to the name width.
    if (result.cut > 0)
        text += QStringLiteral("\r\n（うち %1 件は品名の桁数を超えたため切り詰めました）").arg(result.cut);
    messages().beep();
    showMessage(text, MsgIcon::Information);
    accept();
}

}  // namespace nm
