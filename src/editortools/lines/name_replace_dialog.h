// TFrHinHen1 "品名置換": replaces a text in the names of a line range of the
// construction item shown, every kind of line alike, as one bulk change,
// and tells how many lines changed (and how many names had to be cut to
// the width of the name field).
#pragma once

#include "editortools/lines/range_tool_target.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace nm {

class TFrHinHen1 : public QDialog {
    Q_OBJECT
public:
    TFrHinHen1(QWidget* owner, RangeToolTarget target);

    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QCheckBox* CkAll = nullptr;    // 全行選択
    QLineEdit* EdOldMei = nullptr;  // 置換前の文字列
    QLineEdit* EdNewMei = nullptr;  // 置換後の文字列
    QCheckBox* Cb1 = nullptr;       // 大文字と小文字を区別する
    QPushButton* Button1 = nullptr;  // OK
    QPushButton* Button2 = nullptr;  // ｷｬﾝｾﾙ

    void CkAllClick();
    void Button1Click();

    int strGyo = 0;
    int endGyo = 0;
    bool errFlg = false;

private:
    RangeToolTarget target_;
};

}  // namespace nm
