// The item picture panel and the picture window, the column settings dialog
// and the unit and kind pick lists of the item master editor.
#include "app/masters/pictures/item_picture.h"
#include "masters/columns/item_columns_dialog.h"
#include "masters/columns/item_pick_list.h"
#include "masters/column_layout_file.h"
#include "masters/item_master_window.h"
#include "masters/pictures/picture_panel.h"
#include "masters/pictures/picture_window.h"

#include "masters/item_window_fixture.h"
#include "platform/jpeg_image.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

// Returns a solid-colour RGB32 image of the given size, 40 by 30 unless told otherwise. The JPEG
// test file and the 24 by 16 bitmap both come from it, so the differing sizes later show which
// source a stored picture came from.
QImage testImage(int w = 40, int h = 30) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 90));
    return image;
}

// Sets up two items: 1001 has no unit and 1002 has the unit "個". It also adds two units to
// M6TANI.DB and two kinds to M7HINCD.DB for the pick lists. Finally it writes a JPEG file and a
// BMP file into the scratch folder for the picture tests.
class ItemPicturesTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        addItem(1001);
        addItem(1002, {{"fTani", "個"}});
        append(dbm->DbTbl, "M6TANI.DB", {{"fCode", 1}, {"fMei", "本"}});
        append(dbm->DbTbl, "M6TANI.DB", {{"fCode", 2}, {"fMei", "箱"}});
        append(dbm->DbTbl, "M7HINCD.DB", {{"fCD", 100}, {"fMei", "材料"}});
        append(dbm->DbTbl, "M7HINCD.DB", {{"fCD", 200}, {"fMei", "労務"}});
        // The encoded bytes are kept so the tests can compare what was stored byte for byte with
        // what photo.JPG holds.
        jpegBytes = EncodeJpeg(testImage(), 80);
        scratch.write("photo.JPG", jpegBytes);
        testImage(24, 16).save(scratch.file("picture.bmp"), "BMP");
    }
    // Reads fImage through a fresh table on the item database rather than the window's dataset, so
    // it returns only what has been posted. A failed FindKey is recorded as a failure but the read
    // still goes ahead.
    QByteArray storedPicture(int code) {
        db::Table t(dbm->DbHin, "M9HINMEI.DB");
        t.Open();
        EXPECT_TRUE(t.FindKey({code}));
        return t.FieldByName("fImage").AsBytes();
    }
    QByteArray jpegBytes;
};

TEST_F(ItemPicturesTest, FilesAreStoredAsJpegAndADamagedPictureChangesNothing) {
    TFrmHin& f = open();
    f.SpPic->setChecked(true);
    TPicturePanel& panel = *f.PnImage;
    f.TblHin.First();

    // A .JPG file keeps its own bytes; the grid shows the mark.
    panel.LoadFile(scratch.file("photo.JPG"));
    // LoadSW tells the two paths apart: 1 means the file's own JPEG bytes are kept, 2 means a
    // bitmap is being converted.
    EXPECT_EQ(panel.LoadSW(), 1);
    EXPECT_TRUE(panel.SpGOk->isEnabled());
    // SpGOkClick moves the loaded picture into the record and disables itself. The picture reaches
    // the table only with the Post that follows.
    panel.SpGOkClick();
    EXPECT_FALSE(panel.SpGOk->isEnabled());
    f.DsrHin->Post();
    EXPECT_EQ(storedPicture(1001), jpegBytes);
    // The grid's fImage column shows "○" once a picture is stored.
    EXPECT_EQ(f.TblHin.FieldByName("fImage").Text(), "○");

    // A bitmap becomes JPEG data.
    f.TblHin.Last();
    panel.LoadFile(scratch.file("picture.bmp"));
    EXPECT_EQ(panel.LoadSW(), 2);
    panel.SpGOkClick();
    f.DsrHin->Post();
    const QByteArray stored = storedPicture(1002);
    // FF D8 is the JPEG start-of-image marker, which shows the bitmap was stored as JPEG data.
    EXPECT_EQ(stored.left(2), QByteArray("\xFF\xD8"));
    // Decoding the stored data gives 24 by 16, the bitmap's size rather than the 40 by 30 photo,
    // so the bitmap really was converted.
    EXPECT_EQ(DecodeJpeg(stored).size(), QSize(24, 16));

    // A damaged file and a picture above the limit give a message; the
    // stored picture stays.
    scratch.write("broken.jpg", jpegBytes.left(60));
    // A damaged file and a file that does not exist must each give exactly one message.
    for (const QString& file : {scratch.file("broken.jpg"), scratch.file("nothing.bmp")}) {
        shown.clear();
        panel.LoadFile(file);
        EXPECT_EQ(shown.texts().size(), 1) << file.toStdString();
    }
    shown.clear();
    // The over-limit case is checked directly on PictureFromBitmap with a 9000 by 8000 image
    // instead of through LoadFile.
    EXPECT_THROW(PictureFromBitmap(QImage(9000, 8000, QImage::Format_Mono)), std::exception);
    // Cancelling after the failed loads must leave the picture posted earlier unchanged.
    panel.SpGCancelClick();
    EXPECT_EQ(storedPicture(1002), stored);

    // Deleting asks first.
    shown.answers = {MsgResult::No};
    // With the answer No, the delete leaves the record out of edit.
    panel.SpGDelClick();
    EXPECT_FALSE(f.TblHin.Editing());
    shown.answers = {MsgResult::Yes};
    panel.SpGDelClick();
    EXPECT_EQ(shown.texts().last(), "この画像を削除しますか？");
    f.DsrHin->Post();
    // After Yes and a Post, fImage is empty.
    EXPECT_TRUE(storedPicture(1002).isEmpty());
}

// Runs once with whole-row selection and once without. With it, the window posts the line itself.
// Without it, the row is left in edit for the caller to post. The change callback fires exactly
// once either way.
TEST_F(ItemPicturesTest, ThePictureWindowPostsTheLineOnlyInWholeRowSelection) {
    // The line table stands in for the estimate's detail lines.
    TFrmHin& f = open();
    for (const bool rowSelect : {true, false}) {
        f.TblHin.First();
        int changed = 0;
        TFrImage form;
        // DrawImage takes the table, its data source, a predicate that reports whether whole-row
        // selection is on, and a callback run when the picture changes.
        form.DrawImage({&f.TblHin, f.DsrHin, [rowSelect] { return rowSelect; }, [&] { ++changed; }});
        // Delete is disabled because 1001 has no picture yet. The previous pass ends by deleting
        // its picture, so this holds on both passes.
        EXPECT_FALSE(form.BtDelete->isEnabled());
        form.LoadFile(scratch.file("photo.JPG"));
        form.BtOkClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(f.TblHin.Editing(), !rowSelect) << rowSelect;
        EXPECT_EQ(changed, 1);
        // The Post is needed only on the pass that left the row in edit.
        if (f.TblHin.Editing()) f.DsrHin->Post();
        EXPECT_EQ(storedPicture(1001), jpegBytes);
        // The next window shows it.
        TFrImage again;
        // This second window always reports whole-row selection, so its delete writes straight to
        // the table without a Post.
        again.DrawImage({&f.TblHin, f.DsrHin, [] { return true; }, [] {}});
        EXPECT_TRUE(again.BtDelete->isEnabled());
        shown.answers = {MsgResult::Yes};
        again.BtDeleteClick();
        EXPECT_TRUE(storedPicture(1001).isEmpty());
    }
}

TEST_F(ItemPicturesTest, ColumnSettingsChooseOrderAndSizeTheGridColumns) {
    TFrmHin& f = open();
    TFrmHIni dialog;
    dialog.SetViewMod(f.DBGrd5->Columns());
    EXPECT_EQ(dialog.windowTitle(), "表示中の品名項目設定");
    // Both the available list and the shown list start with all 23 grid columns.
    ASSERT_EQ(dialog.LSrc1->count(), 23);
    ASSERT_EQ(dialog.LDis1->count(), 23);
    // kHaba holds the widths by column index, taken from the grid's columns.
    EXPECT_EQ(dialog.kHaba[2], f.DBGrd5->Columns()[2].Width);

    // "コード" stays.
    dialog.LDis1->setCurrentRow(0);
    EXPECT_FALSE(dialog.BtnOut->isEnabled());
    dialog.BtnOutClick();
    EXPECT_EQ(dialog.LDis1->item(0)->text(), "コード");

    // Leave four entries; B, C of A, B, C, D moved down give A, D, B, C.
    while (dialog.LDis1->count() > 4) {
        dialog.LDis1->setCurrentRow(4);
        dialog.BtnOutClick();
    }
    // Rows 1 and 2 are selected together, so the move down takes both past row 3. For example, A,
    // B, C, D becomes A, D, B, C.
    dialog.LDis1->clearSelection();
    dialog.LDis1->item(1)->setSelected(true);
    dialog.LDis1->setCurrentRow(2, QItemSelectionModel::Select);
    dialog.BtnDownClick();
    QStringList order;
    for (int i = 0; i < dialog.LDis1->count(); ++i) order << dialog.LDis1->item(i)->text();
    EXPECT_EQ(order, (QStringList{"コード", "数量", "品番", "品名"}));

    // A width typed for the selected entry.
    dialog.LDis1->clearSelection();
    dialog.LDis1->setCurrentRow(1);
    dialog.eHaba->setText("77");
    // eHabaExit applies the typed width to the current entry, row 1 ("数量").
    dialog.eHabaExit();
    dialog.BtnViewOkClick();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // Result still returns all 23 columns. The four kept entries come first in the dialog's order
    // and are visible. Index 4 onwards are the removed columns, now hidden.
    const std::vector<TColumn> columns = dialog.Result();
    ASSERT_EQ(columns.size(), 23u);
    EXPECT_EQ(columns[1].FieldName, "fHinSu1");
    EXPECT_EQ(columns[1].Width, 77);
    EXPECT_TRUE(columns[3].Visible);
    EXPECT_FALSE(columns[4].Visible);  // removed columns stay, hidden

    // The layout survives reopening; "初期状態に戻す" brings every column back.
    f.DBGrd5->SetColumns(columns);
    // The saved layout is read back against ItemColumns, and only the four visible columns reach
    // the shown list.
    ASSERT_TRUE(SaveColumnLayout(scratch.file("M9hincol.dat"), f.DBGrd5->Columns()));
    const auto reopened = LoadColumnLayout(scratch.file("M9hincol.dat"), TFrmHin::ItemColumns());
    TFrmHIni again;
    again.SetViewMod(reopened);
    EXPECT_EQ(again.LDis1->count(), 4);
    // BtnResClick brings back all 23 entries and the original width of 364 for index 2.
    again.BtnResClick();
    EXPECT_EQ(again.LDis1->count(), 23);
    EXPECT_EQ(again.kHaba[2], 364);

    // Nothing to show is refused and the dialog stays.
    TFrmHIni empty;
    empty.SetViewMod({});
    empty.BtnViewOkClick();
    EXPECT_EQ(shown.texts().last(), "\r\n品名項目の設定に失敗しました。");
    EXPECT_NE(empty.result(), QDialog::Accepted);
}

TEST_F(ItemPicturesTest, PickListsWriteTheKeyAndCancelPutsTheOldValueBack) {
    TFrmHin& f = open();
    // The last row is 1002, which has the unit "個" and no kind.
    f.TblHin.Last();  // unit "個", no kind
    TFrmSel1 units(dbm->DbTbl, f.TblHin, *f.DsrHin, TFrmSel1::Kind::Unit);
    EXPECT_EQ(units.windowTitle(), "単位選択");
    EXPECT_EQ(units.OldTani, "個");
    // Choosing a row writes to the record at once. Units store the name, so row 1 gives "箱".
    units.DBLook1->setCurrentRow(1);
    EXPECT_EQ(f.TblHin.FieldByName("fTani").AsString(), "箱");
    units.CancelClick();
    EXPECT_EQ(f.TblHin.FieldByName("fTani").AsString(), "個");

    TFrmSel1 kinds(dbm->DbTbl, f.TblHin, *f.DsrHin, TFrmSel1::Kind::ItemKind);
    EXPECT_EQ(kinds.windowTitle(), "品種選択");
    // Kinds store the key instead. Row 1 is the kind with fCD 200.
    kinds.DBLook1->setCurrentRow(1);
    EXPECT_EQ(f.TblHin.FieldByName("fHinsyu").AsInteger(), 200);
    // Cancel puts back an empty kind as 0 rather than null.
    kinds.CancelClick();
    EXPECT_FALSE(f.TblHin.FieldByName("fHinsyu").IsNull());
    EXPECT_EQ(f.TblHin.FieldByName("fHinsyu").AsInteger(), 0);
}

}  // namespace
}  // namespace nm::test
