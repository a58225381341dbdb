// The form a layout is read into.
#include "layoutfile/layout_form.h"

namespace nm {

TLayoutForm::TLayoutForm(QWidget* parent)
    : QWidget(parent), NMBand1(new QWidget(this)), NMBand2(new QWidget(this)) {
    NMBand1->setObjectName("NMBand1");
    NMBand2->setObjectName("NMBand2");
}

}  // namespace nm
