// Qt's own dialogs speak Japanese once the program installed Qt's
// translations: the file dialog's labels and the message box's buttons.
#include "platform/qt_translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTranslator>
#include <gtest/gtest.h>

namespace nm {
namespace {

TEST(QtTranslations, FileDialogAndMessageBoxReadInJapanese) {
    ASSERT_TRUE(InstallQtTranslations(*qApp)) << "qt6-translations-l10n (scripts/install-deps.sh)";

    QMessageBox box(QMessageBox::Question, QStringLiteral("ネモリア8"), QStringLiteral("保存しますか？"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("はい(&Y)"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("いいえ(&N)"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    auto label = [&dialog](const char* name) {
        auto* l = dialog.findChild<QLabel*>(QLatin1String(name));
        return l ? l->text() : QString();
    };
    EXPECT_EQ(label("fileNameLabel"), QStringLiteral("ファイル名(&N):"));
    EXPECT_EQ(label("fileTypeLabel"), QStringLiteral("ファイルの種類:"));
    EXPECT_EQ(label("lookInLabel"), QStringLiteral("アドレス:"));

    // The other tests see Qt's texts as they were.
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

}  // namespace
}  // namespace nm
