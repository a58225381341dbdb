// The item name search TFrHinFnd; see name_search_dialog.h.
#include "editortools/lines/name_search_dialog.h"

#include "editortools/common/dialog_parts.h"
#include "editortools/common/shown_errors.h"
#include "platform/messages.h"
#include "platform/utf8_text.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

// BtNext is the default button, so Enter in EdMei searches forward. Scope 0, the item shown, is
// preselected.
TFrHinFnd::TFrHinFnd(QWidget* owner, db::Database& db, QString misNo, NameSearchHost& host)
    : QDialog(owner), db_(db), misNo_(std::move(misNo)), host_(host) {
    setObjectName(QStringLiteral("FrHinFnd"));
    setWindowTitle(u("品名検索"));
    auto* layout = new QVBoxLayout(this);
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(new QLabel(u("検索文字"), this));
    EdMei = new QLineEdit(this);
    EdMei->setObjectName(QStringLiteral("EdMei"));
    EdMei->setMaxLength(80);
    textRow->addWidget(EdMei);
    layout->addLayout(textRow);
    Rg1 = radioGroup(this, QStringLiteral("Rg1"), u("検索範囲"), {"表示中の明細", "見積書全体"}, layout);
    Rg1->button(0)->setChecked(true);
    Cb1 = new QCheckBox(u("大文字と小文字を区別する"), this);
    Cb1->setObjectName(QStringLiteral("Cb1"));
    layout->addWidget(Cb1);

    BtNext = new QPushButton(u("次を検索"), this);
    BtNext->setObjectName(QStringLiteral("BtNext"));
    BtNext->setDefault(true);
    BtPrev = new QPushButton(u("前を検索"), this);
    BtPrev->setObjectName(QStringLiteral("BtPrev"));
    BtCancel = new QPushButton(u("ｷｬﾝｾﾙ"), this);
    BtCancel->setObjectName(QStringLiteral("BtCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {BtNext, BtPrev, BtCancel}) buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(BtNext, &QPushButton::clicked, this, [this] { BtNextClick(); });
    connect(BtPrev, &QPushButton::clicked, this, [this] { BtPrevClick(); });
    connect(BtCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrHinFnd::search(bool forward) {
    // checkedId() is -1 when no radio button is checked, and std::max folds that into scope 0.
    const NameSearch query{EdMei->text(), Cb1->isChecked(), SearchScope(std::max(0, Rg1->checkedId())), forward};
    std::optional<LinePlace> found;
    host_.setControlsEnabled(false);
    // The guard's destructor turns the window's controls back on for every return path, including
    // the early return after a failed search.
    struct Enable {
        NameSearchHost& host;
        ~Enable() { host.setControlsEnabled(true); }
    } enable{host_};
    const bool ran = runShowingErrors(
        [&] { found = FindLineByName(db_, misNo_, query, host_.currentLine(), findCnt_ > 0); });
    // A failed search leaves findCnt_ unchanged and shows no "not found" message.
    if (!ran) return;
    if (found) {
        host_.showLine(*found);
        // Only a found line increments the count, so searches with no match do not change how the
        // next search starts.
        ++findCnt_;
        return;
    }
    // With no match, the window's row selection is cleared before the beep and the message quoting
    // the searched text.
    host_.clearSelectedRows();
    messages().beep();
    showMessage(QLatin1Char('\'') + query.text + QLatin1Char('\'') + u(" が見つかりません。"), MsgIcon::Information);
}

}  // namespace nm
