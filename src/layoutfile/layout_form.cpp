// The form a layout is read into.
#include "layoutfile/layout_form.h"

#include <QEvent>

namespace nm {

// The filter watches the form and both band panels, so objects added to or removed from any of
// them mark the name index stale.
TLayoutForm::TLayoutForm(QWidget* parent)
    : QWidget(parent), NMBand1(new QWidget(this)), NMBand2(new QWidget(this)) {
    NMBand1->setObjectName("NMBand1");
    NMBand2->setObjectName("NMBand2");
    for (QObject* watched : {static_cast<QObject*>(this), static_cast<QObject*>(NMBand1),
                             static_cast<QObject*>(NMBand2)})
        watched->installEventFilter(this);
}

bool TLayoutForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) stale_ = true;
    return QWidget::eventFilter(watched, event);
}

// The index is rebuilt on the next lookup. findChildren walks all descendants, and for duplicate
// names the later insert replaces the earlier one; a missing name gives null.
QWidget* TLayoutForm::FindWidget(const QString& name) const {
    if (stale_) {
        index_.clear();
        for (QWidget* w : findChildren<QWidget*>()) index_.insert(w->objectName(), w);
        stale_ = false;
    }
    return index_.value(name);
}

}  // namespace nm
