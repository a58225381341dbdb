// The real message boxes: the buttons each button set shows, what a box
// answers when it is left with Esc, the window it stands over, and the rows
// of text it draws for the program's long messages.
#include "controls/message_box_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace nm {
namespace {

struct Seen {
    QStringList buttons;
    QString text;
};

// Shows the box, records its buttons and text once it is up, then presses
// Esc on it.
MsgResult showAndEscape(MsgButtons buttons, Seen& seen) {
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        for (QAbstractButton* b : box->buttons()) {
            switch (box->standardButton(b)) {
            case QMessageBox::Ok: seen.buttons << "Ok"; break;
            case QMessageBox::Yes: seen.buttons << "Yes"; break;
            case QMessageBox::No: seen.buttons << "No"; break;
            case QMessageBox::Cancel: seen.buttons << "Cancel"; break;
            default: seen.buttons << "?"; break;
            }
        }
        seen.buttons.sort();
        seen.text = box->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    MessageBoxService service;
    return service.show({"本文\r\n二行目", {}, MsgIcon::Warning, buttons});
}

TEST(MessageBoxService, EachButtonSetShowsItsButtonsAndEscGivesItsWayOut) {
    struct Case {
        MsgButtons buttons;
        QStringList shown;
        MsgResult onEscape;
    };
    const Case cases[] = {
        {MsgButtons::Ok, {"Ok"}, MsgResult::Ok},
        // The single Yes of the older estimate readers' refusal: Esc answers Yes too.
        {MsgButtons::Yes, {"Yes"}, MsgResult::Yes},
        {MsgButtons::OkCancel, {"Cancel", "Ok"}, MsgResult::Cancel},
        {MsgButtons::YesNo, {"No", "Yes"}, MsgResult::No},
        {MsgButtons::YesNoCancel, {"Cancel", "No", "Yes"}, MsgResult::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.join(",").toStdString());
        Seen seen;
        EXPECT_EQ(showAndEscape(c.buttons, seen), c.onEscape);
        EXPECT_EQ(seen.buttons, c.shown);
        EXPECT_EQ(seen.text, "本文\n二行目");
    }
}

// Shows a box with the text and runs `look` on it once it is up, then
// closes it with Esc.
void showAndLook(const QString& text, const std::function<void(QMessageBox&)>& look) {
    QTimer::singleShot(0, [look] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        look(*box);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    MessageBoxService service;
    service.show({text, {}, MsgIcon::Question, MsgButtons::YesNo});
}

// The horizontal extent of each row of text a label draws: the runs of
// pixel rows with ink, the ink's width in each.
std::vector<int> inkRows(QLabel& label) {
    const QImage image = label.grab().toImage();
    std::vector<int> rows;
    bool inRow = false;
    for (int y = 0; y < image.height(); ++y) {
        int left = image.width(), right = -1;
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) left = std::min(left, x), right = std::max(right, x);
        if (right < 0) {
            inRow = false;
            continue;
        }
        if (!inRow) rows.push_back(0);
        inRow = true;
        rows.back() = std::max(rows.back(), right - left + 1);
    }
    return rows;
}

// The program's long messages as a box shows them, in the IPA fonts: no row
// holds only a character or two ("閉じてくださ/い。"), the rows are the
// lines of the box's text (the box breaks no line of its own), and a
// message as short as a line stays on one.
TEST(MessageBoxService, LongMessagesShowNoLoneCharactersOnARow) {
    struct Case {
        const char* text;
        int rows;  // 0: as many as the box's width needs
    };
    const Case cases[] = {
        {"表示を有効にするには一旦画面を閉じてください。", 1},
        {"元号ファイルに登録されていない元号が使用されています。この元号を登録しますか？", 0},
        {"選択したコピー先のフォルダの品名マスタは現在使用中です。使用中の品名マスタは入れ替えできません。", 0},
        {"このレコードは削除できません。見積書を作成するには、少なくとも１件の品名マスタが必要です。", 0},
        {"印刷枠内に収まらない品名又は備考があります。品名又は備考の文字数を修正してください。", 0},
        {"\r\n表示中の見積書があります。修復作業を行うには全ての見積書を閉じてください。", 0},
        {"品名ﾏｽﾀが品名管理ﾌｧｲﾙに登録されていません。使用する品名ﾏｽﾀを品名管理ﾌｧｲﾙ に登録してください。", 0},
        {"\r\nコードを入力してください（行を取り消すには Esc キー）", 1},
        {"提出先コードがありません！追加登録しますか？", 1},
        {"品名、分類、セット品番、各種マスタファイルを退避フォルダにコピーします。\r\nコピー先 "
         "/home/user/.local/share/Nemoria/Backup/20240401_093000",
         0},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(text.toStdString());
        showAndLook(text, [&](QMessageBox& box) {
            auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            const int em = label->fontMetrics().horizontalAdvance(QChar(0x3042));
            const QStringList lines = label->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            const std::vector<int> rows = inkRows(*label);
            EXPECT_EQ(rows.size(), size_t(lines.size())) << label->text().toStdString();
            if (c.rows > 0) EXPECT_EQ(rows.size(), size_t(c.rows));
            for (int width : rows) EXPECT_GE(width, 3 * em) << label->text().toStdString();
            EXPECT_LE(box.width(), box.screen()->availableGeometry().width());
        });
    }
}

// A box stands over the active window; over the main window when a tool
// window (a guide) or no window is active.
TEST(MessageBoxService, ABoxStandsOverTheActiveWindowOrTheMainWindow) {
    QMainWindow main;
    main.setGeometry(100, 100, 600, 400);
    main.show();
    QWidget guide(&main, Qt::Tool);
    guide.setGeometry(20, 500, 200, 100);
    guide.show();
    QDialog dialog(&main);
    dialog.setGeometry(400, 300, 200, 100);
    struct Case {
        const char* name;
        QWidget* active;
        QWidget* owner;
    };
    const Case cases[] = {
        {"main", &main, &main},
        {"guide", &guide, &main},
        {"dialog", &dialog, &dialog},
        {"none", nullptr, &main},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog.setVisible(c.active == &dialog);
        if (c.active) {
            c.active->activateWindow();
            QApplication::setActiveWindow(c.active);
        } else {
            QApplication::setActiveWindow(nullptr);
        }
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), c.active);
        QWidget* owner = nullptr;
        showAndLook(QStringLiteral("確認"), [&](QMessageBox& box) { owner = box.parentWidget(); });
        EXPECT_EQ(owner, c.owner);
    }
}

}  // namespace
}  // namespace nm
