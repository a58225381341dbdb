// A print form that only holds a read layout: for tests that look at the
// objects and page model of a layout, or draw single objects on their own
// device, without running a document.
#pragma once

#include "print/print_form.h"

namespace nm {

class LayoutOnlyForm : public TFrmQr0 {
public:
    void PrintMyReport() override {}
};

}  // namespace nm
