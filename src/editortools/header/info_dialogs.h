// TFrTisInfo "提出先　情報" and TFrTntInfo "担当者　情報": the address and
// telephones of the estimate's customer and the telephone and mail address
// of its person in charge. The caller sets the name labels, binds the edits
// to the estimate's header data source (BindHeader) and shows the dialog
// modally; what is typed goes into the header record directly. There is no
// Cancel: the header stays in edit state for the estimate window. Entering
// a box shows its input hint through ShowHint.
#pragma once

#include <QDialog>

#include <functional>

class QFont;
class QLabel;
class QPushButton;

namespace nm {

class TDataSource;
class TDBEdit;

class TFrTisInfo : public QDialog {
    Q_OBJECT
public:
    explicit TFrTisInfo(QWidget* owner = nullptr);
    // Binds 郵便番号, 住所１, 住所２, 電話１ and 電話２ to the header source.
    void BindHeader(TDataSource* header);
    // Takes the family of the cover sheet's font, and its size when that is
    // not 9 points (the dialog grows or shrinks with it).
    void TakeFont(const QFont& cover);

    // Shows an input hint in the main window's status bar.
    std::function<void(const QString&)> ShowHint;

    QLabel* LbMei1 = nullptr;
    QLabel* LbMei2 = nullptr;
    TDBEdit* DbYubin = nullptr;  // fTYubin
    TDBEdit* DbAdd1 = nullptr;   // fTAdd1
    TDBEdit* DbAdd2 = nullptr;   // fTAdd2
    TDBEdit* DbTel1 = nullptr;   // fTTel1
    TDBEdit* DbTel2 = nullptr;   // fTTel2
    QPushButton* BtOK = nullptr;
};

class TFrTntInfo : public QDialog {
    Q_OBJECT
public:
    explicit TFrTntInfo(QWidget* owner = nullptr);
    // Binds 電話番号 and メールアドレス to the header source.
    void BindHeader(TDataSource* header);
    void TakeFont(const QFont& cover);

    std::function<void(const QString&)> ShowHint;

    QLabel* LbMei1 = nullptr;
    TDBEdit* DbTel = nullptr;   // fTTel
    TDBEdit* DbMail = nullptr;  // fTMail
    QPushButton* BtOK = nullptr;
};

}  // namespace nm
