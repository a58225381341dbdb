// The designer's main window with an empty layout shown (the page setup's
// OK done), layout objects added to its bands and selected as the commands
// of the menus and tool bars find them.
#pragma once

#include "designer/editing/editing_fixture.h"
#include "layoutobjects/label_ex.h"

#include <vector>

namespace nm::test {

class CommandsFixture : public EditingFixture {
public:
    void SetUp() override {
        EditingFixture::SetUp();
        window->BtOkClick();
        window->Tag = 0;
    }
    // A label of the shown layout at the bounds, its logical size set.
    TNMLabelEx* AddLabel(const QString& name, const QRect& bounds, int band = 1,
                         const QString& caption = QStringLiteral("見積")) {
        auto* label = new TNMLabelEx;
        label->setObjectName(name);
        label->SetCaption(caption);
        window->Surface()->AddObject(label, Band(band));
        label->setGeometry(bounds);
        designer::PutDSizeToLSize(label, window->Surface()->PixelsPerInch());
        return label;
    }
    // The objects selected, as a click on each with Shift leaves them.
    void Select(const std::vector<QWidget*>& objects) {
        Editor().ResetObj();
        for (QWidget* o : objects) window->SelObjs.emplace_back(o);
        window->EditState = designer::kSelected;
    }
};

}  // namespace nm::test
