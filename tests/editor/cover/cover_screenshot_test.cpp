// A picture of the cover sheet with Japanese text, taken from the real
// window. It is saved where NM_COVER_SCREENSHOT names a file (the
// documentation's screenshot is made so); otherwise only checked to show
// more than a blank page.
#include "editor/cover_fixture.h"

#include <QComboBox>
#include <QImage>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace nm {
namespace {

class CoverSheetScreenshot : public test::CoverFixture {};

TEST_F(CoverSheetScreenshot, CoverSheetWithJapaneseText) {
    master("M10Rki.db", {{"fMei1", "令和"}, {"fMei2", "R"}, {"fSa1", 2018}});
    master("M10SYA.db", {{"fCD", 1}, {"fMei1", "株式会社ネモ工務店"}});
    master("M8GRP.DB", {{"fCD", 2}, {"fMei", "関東地区"}});
    setHeader({{"fMisNo2", "R7-0123"}, {"fYY2", 2025}, {"fMM2", 4}, {"fDD2", 15}, {"fTeiCD", "12"},
               {"fTei1", "東都建設株式会社"}, {"fTei2", "工事部 御中"}, {"fGrpCD", 2}, {"fGrpMei", "関東地区"},
               {"fKeiCD", "1"}, {"fKeisyo", "御中"}, {"fTanKu", "1"}, {"fTRitsu", 85}, {"fHasu", 1},
               {"fTanCD", "3"}, {"fTMei", "佐藤 一郎"}, {"fPHyo", "1"}, {"fHyodai", "御見積書"},
               {"fKMei", "本社ビル空調設備改修工事"}, {"fKBasyo", "東京都港区芝一丁目"}, {"fKigen", "見積提出後30日"},
               {"fBikou", "別途協議"}, {"fGaiyo", "空調機更新一式"}, {"fHarai", "月末締め翌月末払い"},
               {"fJyuKu", "1"}, {"fRoumu1", "25000"}, {"fRoumu2", "18500"}, {"fZSyori", "1"}, {"fZRitsu", 10},
               {"fZHasu", "2"}, {"fMemo", "現地調査済み"}, {"fSyaCD", 1}});
    w->SetRekiComboBox();
    cover->CbGengo1Change(w->CbGengo1->findText("令和"));
    w->DBMemo1->setPlainText("現地調査：4月10日実施\n搬入経路は北側通用口");
    w->DsrKen.Post();
    w->SetLabel();
    w->showPage(kPageCover);
    QWidget* frame = w->subWindow() ? static_cast<QWidget*>(w->subWindow()) : w;
    frame->resize(1320, 470);
    main.window.resize(1340, 520);
    main.window.show();
    test::EditorFixture::flush();

    const QPixmap picture = w->grab();
    ASSERT_FALSE(picture.isNull());
    const QImage image = picture.toImage();
    // More than one colour: the page was drawn.
    const QRgb first = image.pixel(0, 0);
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; y += 7)
        for (int x = 0; x < image.width() && !drawn; x += 7) drawn = image.pixel(x, y) != first;
    EXPECT_TRUE(drawn);
    EXPECT_EQ(w->CbGengo1->currentText(), "令和");
    EXPECT_EQ(cover->edit("EditTeiYY")->text(), "7");
    const QByteArray target = qgetenv("NM_COVER_SCREENSHOT");
    if (!target.isEmpty()) {
        EXPECT_TRUE(picture.save(QString::fromLocal8Bit(target), "PNG"));
    }
}

}  // namespace
}  // namespace nm
