// TFrmFld3 "品名マスタコピー": copies the item master of one folder into
// another; never into the folder of the current item master.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QLineEdit;
class QPushButton;

namespace nm {

// The folder dialog of the program.
QString AskFolder(QWidget* owner, const QString& caption, const QString& start);

class TFrmFld3 : public QDialog {
    Q_OBJECT
public:
    // `currentFolders` name the current item master's folder (as registered
    // and as open); none of them is ever overwritten.
    explicit TFrmFld3(QStringList currentFolders, QWidget* owner = nullptr);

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
    bool isCurrent(const QString& folder) const;

    QStringList currentFolders_;
};

}  // namespace nm
