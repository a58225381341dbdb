// TFrmFld3 "品名マスタコピー": copies the item master of one folder into
// another; never into the folder of the current item master.
#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace nm {

// The folder dialog of the program.
QString AskFolder(QWidget* owner, const QString& caption, const QString& start);

class TFrmFld3 : public QDialog {
    Q_OBJECT
public:
    // `currentFolder` is the current item master's folder.
    explicit TFrmFld3(QString currentFolder, QWidget* owner = nullptr);

    QLineEdit* LaSrc = nullptr;  // "コピー元　品名マスタ"
    QLineEdit* LaDis = nullptr;  // "コピー先　品名マスタ"
    QPushButton* BtnPath1 = nullptr;
    QPushButton* BtnPath2 = nullptr;
    QPushButton* BtnHCopy = nullptr;  // "コピー"

    void BtnPath1Click();
    void BtnPath2Click();
    void BtnHCopyClick();

    // The folder dialog (a test puts an answer in place); "" for Cancel.
    std::function<QString(const QString& caption, const QString& start)> chooseFolder;

private:
    QString currentFolder_;
};

}  // namespace nm
