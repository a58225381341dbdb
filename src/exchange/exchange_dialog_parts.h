// The small parts of the exchange dialogs: a numeric edit of whole
// numbers, a grid cell editor that takes digits, buttons disabled while a
// run lasts, the pace at which a run lets its window repaint, and the
// progress bar of a long import with its cancel button.
#pragma once

#include "app/exchange/import_progress.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>
#include <initializer_list>
#include <vector>

class QProgressBar;
class QPushButton;

namespace nm {

class TSaNumEdit;

// A numeric edit of at most `digits` digits, no sign, point or commas.
TSaNumEdit* numberBox(QWidget* parent, const char* name, int digits);

class DigitsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override;
};

// Disables the widgets for its lifetime and enables them again after.
class DisabledWhileRunning {
public:
    DisabledWhileRunning(std::initializer_list<QWidget*> widgets);
    ~DisabledWhileRunning();
    DisabledWhileRunning(const DisabledWhileRunning&) = delete;
    DisabledWhileRunning& operator=(const DisabledWhileRunning&) = delete;

private:
    std::vector<QPointer<QWidget>> widgets_;
};

// Lets a run's window process its pending events (repaint what the run
// changed) at its first step and then at most every 50 ms, so that a run of
// many small steps is not slowed by painting each one.
class PaintPace {
public:
    // Processes the events when it is time; user input too when
    // `userInput` (a cancel button must be pressable), else it waits.
    void step(bool userInput = false);

private:
    QElapsedTimer clock_;
};

// The progress bar of a long import inside its dialog, with the button
// "中止"; hidden between runs. While a Run lasts, callback() moves the bar
// and lets the window repaint and take the press of "中止" (PaintPace);
// once pressed it raises nm::Abort, which ends the import with nothing
// changed. Esc and closing the dialog during a run cancel the run as
// "中止" does, and leave the dialog open.
class ImportProgressBar : public QWidget {
public:
    explicit ImportProgressBar(QWidget* parent);

    // Shows the bar at 0 for its lifetime, and hides it after.
    class Run {
    public:
        explicit Run(ImportProgressBar& bar);
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

    private:
        ImportProgressBar& bar_;
    };

    ImportProgress callback();

    QProgressBar* bar = nullptr;
    QPushButton* cancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step(qint64 done, qint64 total);

    bool running_ = false;
    bool cancelled_ = false;
    PaintPace pace_;
};

}  // namespace nm
