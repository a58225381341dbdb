// "見積明細テキスト入力(&T)..." of the estimate window: the lines land in the
// item shown, the estimate counts as changed, and Undo takes them back.
#include "editor/editor_fixture.h"
#include "editor/files/open_estimate.h"
#include "editor/lines/editor_undo.h"
#include "exchange/detail_import_dialog.h"
#include "platform/cp932.h"
#include "shell/wiring/exchange_wiring.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace nm {
namespace {

class DetailImportCommand : public test::EditorFixture {};

TEST_F(DetailImportCommand, ImportsIntoTheShownItemAndUndoTakesTheLinesBack) {
    const QString file = writeEstimate("sample.nm8", {{0, 1, "1001", "既存"}}, {});
    registerExchangeCommands();
    TFrmMis* w = OpenMisFile(file, kOpenNormal);
    ASSERT_TRUE(w);
    // The detail page is shown on item 0 and SaveFlg is cleared, so the later check that SaveFlg
    // is true can only pass if the import set it.
    w->showPage(kPageDetail);
    w->SetMeisai(0);
    w->state().SaveFlg = false;
    // The map: code in column 1, name in column 2.
    QStringList positions{"位置", "1", "", "", "2"};
    scratch.write("ini/meiload.dat",
                  cp932::encode(positions.join(',') + QStringLiteral("\r\n1,999,0,90001,100\r\n")));
    scratch.write("in.csv", cp932::encode(QStringLiteral("1002,配管\r\n500,継手\r\n")));

    // MnInpMeiClick blocks in the dialog's modal loop, and a zero timer fires inside that loop: it
    // checks the dialog's title and accepts it with Button1.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<TFrInpMei*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "見積明細テキスト入力");
        d->Button1->click();
    });
    // The callback answers the file choice with in.csv.
    MnInpMeiClick(*w, [this](QWidget*) { return scratch.file("in.csv"); });

    EXPECT_TRUE(boxes.shown.empty());
    // Three lines now: the existing one plus the two read from in.csv.
    EXPECT_EQ(w->LGyo->text(), "3");
    EXPECT_EQ(value("M9MEISAI.DB", {w->Name(), 0, 2}, "fMei").toString(), "配管");
    EXPECT_EQ(value("M9MEISAI.DB", {w->Name(), 0, 3}, "fHinCD").toString(), "90001");
    EXPECT_TRUE(w->state().SaveFlg);
    EXPECT_TRUE(main.undo);

    Undo1Click(*w, "Undo1");
    EXPECT_FALSE(value("M9MEISAI.DB", {w->Name(), 0, 2}, "fMei").isValid());
    EXPECT_EQ(value("M9MEISAI.DB", {w->Name(), 0, 1}, "fMei").toString(), "既存");
}

}  // namespace
}  // namespace nm
