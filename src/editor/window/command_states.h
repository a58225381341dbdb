// Keeps the enabled state of the estimate window's commands current while no
// menu is open. Qt never fires the shortcut of a disabled item, so an item
// whose state were taken only when its menu opens would ignore its key after
// the state changed (Ctrl+V after Ctrl+C). The states are brought up to date
// after the changes that decide them (the focus, the clipboard, the window's
// activation, a command run) once the event loop is back, and at once when a
// key is pressed that is the shortcut of one of the window's items, before Qt
// looks for the item.
#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>

namespace nm {

class TFrmMis;

class CommandStateKeeper : public QObject {
public:
    explicit CommandStateKeeper(TFrmMis& window);
    ~CommandStateKeeper() override;

    // Something that decides the states changed: they are brought up to
    // date once the event loop is back.
    void stale();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isCurrentWindow() const;

    TFrmMis& window_;
    QTimer timer_;
    // The override being delivered (it climbs from the focused widget to the
    // window); cleared when a key or shortcut event ends its delivery.
    const QEvent* lastKey_ = nullptr;
};

}  // namespace nm
