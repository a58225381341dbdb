// The small parts of the exchange dialogs; see exchange_dialog_parts.h.
#include "exchange/exchange_dialog_parts.h"

#include "controls/sanumedit.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <algorithm>

namespace nm {

// Provides the small widgets and helpers the exchange dialogs share: a whole-number edit, a
// digits-only grid editor, a scoped disabling guard, a throttle on event processing and an import
// progress bar. A Run shows the bar and installs an application-wide event filter. The import
// calls callback(), which moves the bar and lets events through at PaintPace's rate. A press of
// 中止, Esc or a close request sets a flag that the next step turns into an Abort.
TSaNumEdit* numberBox(QWidget* parent, const char* name, int digits) {
    auto* e = new TSaNumEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->SetIntegerLength(digits);
    e->SetDecimalLength(0);
    e->SetMinus(false);
    e->SetComma(false);
    e->setFixedWidth(70);
    return e;
}

QWidget* DigitsDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* e = new QLineEdit(parent);
    // The pattern also matches an empty text, so a cell can be cleared; signs, points and spaces
    // are refused.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

DisabledWhileRunning::DisabledWhileRunning(std::initializer_list<QWidget*> widgets) {
    for (QWidget* w : widgets) {
        // QPointer lets the destructor skip a widget deleted while the guard lived, instead of
        // touching a dangling pointer.
        widgets_.emplace_back(w);
        w->setEnabled(false);
    }
}

DisabledWhileRunning::~DisabledWhileRunning() {
    for (const QPointer<QWidget>& w : widgets_)
        if (w) w->setEnabled(true);
}

void PaintPace::step(bool userInput) {
    // The first call always passes because the timer starts invalid; after that, e.g. 1000 steps
    // over 200 ms process events about five times, not 1000.
    if (clock_.isValid() && clock_.elapsed() < 50) return;
    QCoreApplication::processEvents(userInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    clock_.start();
}

ImportProgressBar::ImportProgressBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ImportProgress"));
    bar = new QProgressBar(this);
    bar->setRange(0, 1000);
    bar->setTextVisible(false);
    cancel = new QPushButton(QStringLiteral("中止"), this);
    cancel->setObjectName(QStringLiteral("BtStop"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(bar, 1);
    row->addWidget(cancel);
    connect(cancel, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    hide();
}

ImportProgressBar::Run::Run(ImportProgressBar& bar) : bar_(bar) {
    bar_.cancelled_ = false;
    bar_.running_ = true;
    // A fresh pace lets the first step of each run repaint at once.
    bar_.pace_ = {};
    bar_.bar->setValue(0);
    bar_.cancel->setEnabled(true);
    // Esc reaches the focused control first: the application's events are
    // watched, those of this dialog taken.
    QCoreApplication::instance()->installEventFilter(&bar_);
    bar_.show();
}

ImportProgressBar::Run::~Run() {
    QCoreApplication::instance()->removeEventFilter(&bar_);
    bar_.running_ = false;
    bar_.hide();
}

bool ImportProgressBar::eventFilter(QObject* watched, QEvent* event) {
    if (!running_ || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    const bool esc = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
                     widget->window() == window();
    // Only a close of this bar's own window counts, while Esc counts from any widget in that
    // window, so a focused field cannot swallow it.
    const bool close = event->type() == QEvent::Close && widget == window();
    if (!esc && !close) return false;
    cancelled_ = true;
    // Ignoring the close and returning true keeps the dialog open; the run ends at its next step
    // instead.
    event->ignore();
    return true;
}

ImportProgress ImportProgressBar::callback() {
    return [this](qint64 done, qint64 total) { step(done, total); };
}

void ImportProgressBar::step(qint64 done, qint64 total) {
    // The result is per mille: done 250 of 1000 sets 250, and done 1200 of 1000 is clamped to
    // 1000. A total of 0 or less leaves the bar as it is rather than divide by zero.
    if (total > 0) bar->setValue(static_cast<int>(std::min<qint64>(done, total) * 1000 / total));
    pace_.step(true);
    if (cancelled_) throw Abort();
}

}  // namespace nm
