// The master menu's editors as the program registers them: the remarks
// editor opened from "備考(&B)" or "明細備考(&N)", and the code guide that
// lists the edited master reading it again when the editor closes.
#include "guides_fixture.h"

#include "editor/window/estimate_commands.h"
#include "masters/grid/master_grid_form.h"
#include "shell/window/command_register.h"
#include "shell/wiring/master_editor_wiring.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace nm::test {
namespace {

class MasterEditorGuide : public GuidesFixture {
protected:
    void SetUp() override {
        GuidesFixture::SetUp();
        master("M6BCO.DB", {{"fBikCD", 1}, {"fBikou", QStringLiteral("既存")}});
        MainWindowServices services;
        services.commands = &commands;
        addMasterEditorServices(services);
        guides->ensureGuides();
    }
    void TearDown() override {
        for (const char* h : {"MnJyoClick", "MnHSetClick"}) estimateCommands().remove(QLatin1String(h));
        GuidesFixture::TearDown();
    }
    QStringList codes() {
        TFrmGid& gid = *guides->FrmGid();
        QStringList out;
        for (int r = 0; r < gid.Qry1().count(); ++r) out << gid.Qry1().value(r, 0).toString();
        return out;
    }
    // Runs a menu item's command while its editor adds a remark and closes.
    QString addRemark(const char* handler, const char* sender, int code) {
        QString caption;
        QTimer::singleShot(0, [&caption, code] {
            auto* form = qobject_cast<TFrmMasterGrid*>(QApplication::activeModalWidget());
            ASSERT_TRUE(form);
            caption = form->windowTitle();
            form->Dsr->Insert();
            form->Tbl.FieldByName("fBikCD").SetAsInteger(code);
            form->Tbl.FieldByName("fBikou").SetText(QStringLiteral("新規"));
            form->Dsr->Post();
            form->Button1->click();
        });
        commands.find(QLatin1String(handler))(CommandContext{frame.get(), QLatin1String(sender)});
        QCoreApplication::processEvents();
        return caption;
    }

    CommandRegister commands;
};

TEST_F(MasterEditorGuide, RemarksEditorsAndTheGuideAfterThem) {
    TFrmGid& gid = *guides->FrmGid();
    gid.TblIndex = kGuideRemarks;
    gid.GuideChange();
    EXPECT_EQ(codes(), QStringList({"1"}));

    EXPECT_EQ(addRemark("K9Click", "K9", 2), "備考設定");
    EXPECT_EQ(codes(), QStringList({"1", "2"}));

    EXPECT_EQ(addRemark("K9Click", "N18", 3), "明細備考設定");
    db::Table detail(dbm->DbTbl, "M8MBC.DB");
    detail.Open();
    EXPECT_TRUE(detail.FindKey({3}));
    EXPECT_EQ(codes(), QStringList({"1", "2"}));
}

}  // namespace
}  // namespace nm::test
