// The application's key hook for the estimate window: Enter moves on to the
// next field instead of doing nothing.
//
// In a data-aware edit box or radio button Enter becomes Tab. In the detail
// grid, while it accepts typing, Enter becomes Down when table-form input is
// on and no line is being inserted, else Tab. While a field error is pending
// Enter is left alone. The key as it then stands is kept as the window's last
// key; a mouse click on the grid clears it.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace nm {

class EstimateWindowLink;

// The estimate window the hook acts on, or none.
struct EnterKeyTarget {
    EstimateWindowLink* link = nullptr;
    QWidget* window = nullptr;  // the widget that holds the window's controls
};

// The key Enter becomes for a control of the window (Qt::Key_Return when it
// stays), given the window's state.
int translatedEnterKey(const EstimateWindowLink& link, const QWidget* focus);

class EnterKeyHook : public QObject {
public:
    EnterKeyHook(std::function<EnterKeyTarget()> target, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<EnterKeyTarget()> target_;
};

}  // namespace nm
