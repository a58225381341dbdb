// The estimate window's pickers of condition names and detail print headers
// as the program registers them: what the chosen row writes into the
// estimate, and the cover sheet's button that opens the same picker.
#include "editor/editor_fixture.h"
#include "editor/files/open_estimate.h"
#include "editor/window/estimate_commands.h"
#include "masters/grid/master_grid_form.h"
#include "shell/window/command_register.h"
#include "shell/window/main_window.h"
#include "shell/wiring/master_editor_wiring.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace nm {
namespace {

class MasterPickers : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        MainWindowServices services;
        services.commands = &commands;
        addMasterEditorServices(services);
        w = OpenMisFile(writeEstimate("pick.nm8", {}, {}), kOpenNormal);
        ASSERT_TRUE(w);
    }
    void TearDown() override {
        for (const char* h : {"MnJyoClick", "MnHSetClick", "RegisterEra"}) estimateCommands().remove(QLatin1String(h));
        EditorFixture::TearDown();
    }
    // Runs the window command while the picker it opens chooses the row of
    // `code` (or "自動" for -1).
    void pick(const char* handler, int code) {
        QTimer::singleShot(0, [code] {
            auto* form = qobject_cast<TFrmMasterGrid*>(QApplication::activeModalWidget());
            ASSERT_TRUE(form);
            if (code < 0) {
                form->BtAuto->click();
                return;
            }
            ASSERT_TRUE(form->Tbl.FindKey({code}));
            form->Dsr->Resync();
            form->BtOK->click();
        });
        estimateCommands().find(QLatin1String(handler))(*w, QString());
        QCoreApplication::processEvents();
    }
    int shownItemPNo() {
        EXPECT_TRUE(w->TblKbn.FindKey({w->Name(), w->LKouNo->text().toInt()}));
        return w->TblKbn.FieldByName("fPNo").AsInteger();
    }

    CommandRegister commands;
    TFrmMis* w = nullptr;
};

TEST_F(MasterPickers, PrintHeaderPickStoresTheCodeOrAutomatic) {
    pick("MnHSetClick", 98);
    EXPECT_EQ(shownItemPNo(), 98);
    EXPECT_EQ(w->LPNo->text(), "項目");
    pick("MnHSetClick", -1);
    EXPECT_EQ(shownItemPNo(), 0);
    EXPECT_EQ(w->LPNo->text(), "自動");
}

TEST_F(MasterPickers, ConditionNamePickFillsTheHeaderFromTheCoverButton) {
    auto* button = w->findChild<QPushButton*>(QStringLiteral("BtJyo"));
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isEnabled());
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TFrmMasterGrid*>(QApplication::activeModalWidget());
        ASSERT_TRUE(form);
        EXPECT_EQ(form->windowTitle(), "条件名選択");
        ASSERT_TRUE(form->Tbl.FindKey({2}));
        form->Dsr->Resync();
        form->BtOK->click();
    });
    button->click();
    QCoreApplication::processEvents();
    const char* const names[] = {"工事名", "工事場所", "有効期限", "備  考", "概　要", "支払条件"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w->TblKen.FieldByName(QStringLiteral("fJyo%1").arg(i + 1)).AsString(), QString::fromUtf8(names[i]));
    EXPECT_NE(w->TblKen.State(), db::DataSetState::Browse);  // left in edit for the window to post
}

}  // namespace
}  // namespace nm
