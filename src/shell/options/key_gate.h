// A key filter for the options dialog's edits: keys that the edit does not
// take are dropped with a beep, as the dialog's key-press handlers do.
#pragma once

#include <QObject>
#include <functional>

namespace nm {

class KeyGate : public QObject {
public:
    // True for a typed character the edit takes.
    using Accepts = std::function<bool(QChar)>;

    KeyGate(Accepts accepts, QObject* parent) : QObject(parent), accepts_(std::move(accepts)) {}

    // Digits only (number columns; the tax rate, where "+" and "-" beep).
    static bool digitsOnly(QChar c) { return c >= u'0' && c <= u'9'; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Accepts accepts_;
};

}  // namespace nm
