// TForm5 "オブジェクト情報": the base of the object property dialogs. It
// edits the first selected object's position and size in millimetres and
// lets the user switch to another object of the same kind on the layout
// shown ("No."). The dialogs of labels, shapes, pictures and grids add
// their own controls below and their own loading and OK.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace nm::designer {

class DesignerHost;

// The four position and size edits read as millimetres.
struct MmRect {
    double top = 0, left = 0, width = 0, height = 0;
};

class TForm5 : public QDialog {
public:
    // `kind` is the kind caption (Label2): "文字", "図形", "絵", "罫線".
    TForm5(DesignerHost& form, const QString& kind);
    ~TForm5() override;

    // The object edited: the first of the selection, null without one.
    QWidget* Object() const;
    // The object's name prefix ("LPrt", "SPrt" ...), empty without one.
    QString Prefix() const;

    // OK and Cancel as their buttons run them; Escape is Cancel too.
    virtual void Button1Click();
    void Button2Click() { reject(); }
    void reject() override;
    // Makes the object of the chosen number the selection and loads it.
    void cNo1Change();

    QLabel* Label2 = nullptr;
    QComboBox* cNo1 = nullptr;
    QLineEdit* edTop = nullptr;
    QLineEdit* edLeft = nullptr;
    QLineEdit* edWidth = nullptr;
    QLineEdit* edHeight = nullptr;
    QPushButton* Button1 = nullptr;  // OK
    QPushButton* Button2 = nullptr;  // キャンセル

protected:
    // FormCreate: the geometry and the number list of the selected object,
    // then LoadObject. Derived dialogs call it at the end of their
    // constructor, once their controls exist.
    void FormCreate();
    // What a dialog loads of the object after the base handler, at the
    // start and after a change of number.
    virtual void LoadObject() {}
    // The four edits as millimetres; none, after the message, when one of
    // them holds no number. Every OK reads them before it changes anything.
    std::optional<MmRect> ReadEdits();
    // The base OK: the undo store cut to one entry, the screen bounds and
    // the logical size (x 10, halves away from zero) from `mm`, the layout
    // modified.
    void ApplyGeometry(const MmRect& mm);
    // Shows the object's logical geometry in the edits ("0.#").
    void ShowGeometry();
    // The fill group "塗りつぶし" of shapes and grids: "無し" (rNuri1), "有り"
    // (rNuri2), each running `choice`, and "色設定..." (btnColor) running
    // `color`.
    QGroupBox* MakeFillGroup(QRadioButton*& rNuri1, QRadioButton*& rNuri2, QPushButton*& btnColor,
                             const std::function<void()>& choice, const std::function<void()>& color);

    // Where a dialog puts its own controls, between the geometry and the
    // buttons.
    QVBoxLayout* Body = nullptr;
    DesignerHost& form_;

private:
    QString prefix_;
};

// Silences the dialog's controls before they are freed, so that no
// handler of a dialog half taken down runs on what is gone.
void QuietChildren(QObject* dialog);

// A millimetre value as the dialogs show it ("0.#").
QString MmText(double millimetres);

// The four edits of a position and size in millimetres (edTop, edLeft,
// edWidth, edHeight: digits and a point only) and their row of two frames,
// "位置 (mm)" (上, 左) and "大きさ (mm)" (幅, 高さ).
struct MmEdits {
    QLineEdit* top;
    QLineEdit* left;
    QLineEdit* width;
    QLineEdit* height;
    QHBoxLayout* row;
};
MmEdits CreateMmEdits(QWidget* dialog);

// The top, left, width and height edits as millimetres; none, after the
// message and with the focus on the edit, when one holds no number or one
// beyond what a layout can store.
std::optional<MmRect> ReadMmEdits(QLineEdit* top, QLineEdit* left, QLineEdit* width, QLineEdit* height);
// The object's screen bounds (MmToPixels) and logical size (x 10, halves
// away from zero) from millimetres.
void SetGeometryMm(QWidget* object, const MmRect& mm, int pixelsPerInch);
// The object's logical geometry into the four edits ("0.#").
void ShowGeometryMm(const QWidget* object, QLineEdit* top, QLineEdit* left, QLineEdit* width, QLineEdit* height);

}  // namespace nm::designer
