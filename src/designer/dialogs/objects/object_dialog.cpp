/*
 * The base of the object property dialogs, and the millimetre helpers they share. TForm5 lays out
 * the kind, the number box, the four mm edits, a Body layout for subclasses, and OK and Cancel. A
 * subclass adds its controls to Body, then calls FormCreate, which sets the tab order, lists the
 * same kind's objects on the current page and calls LoadObject. OK checks the edits, sets the
 * geometry in pixels and in tenths of a millimetre, then accepts.
 */
#include "designer/dialogs/objects/object_dialog.h"

#include "common/format_float.h"
#include "designer/editing/designer_host.h"
#include "designer/editing/surface_editor.h"
#include "designer/page/dialog_edits.h"
#include "designer/surface/design_surface.h"
#include "designer/surface/object_geometry.h"
#include "layoutobjects/device_geometry.h"
#include "layoutobjects/screen_units.h"
#include "platform/messages.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace nm::designer {

namespace {

// 3276.7 mm is 32767 tenths, the largest signed 16-bit value.
constexpr double kLargestMm = 3276.7;

}  // namespace

// Blocking every child's signals keeps handlers such as cNo1Change from running while the dialog
// is torn down.
void QuietChildren(QObject* dialog) {
    for (QObject* child : dialog->findChildren<QObject*>()) child->blockSignals(true);
}

MmEdits CreateMmEdits(QWidget* dialog) {
    const auto edit = [dialog](const char* name) {
        auto* e = new QLineEdit(dialog);
        e->setObjectName(QLatin1String(name));
        // The key filter limits typing, but the text can still fail to parse, for example when the
        // edit is empty. ReadMmEdits reports that case.
        FilterKeys(e, KeyFilter::DigitsAndPoint);
        return e;
    };
    // The row layout has no parent yet; adding it to the dialog's layout gives it one.
    MmEdits mm{edit("edTop"), edit("edLeft"), edit("edWidth"), edit("edHeight"), new QHBoxLayout};
    const auto pair = [dialog](const QString& title, const char* first, QLineEdit* a, const char* second,
                               QLineEdit* b) {
        auto* box = new QGroupBox(title, dialog);
        auto* grid = new QGridLayout(box);
        grid->addWidget(new QLabel(QString::fromUtf8(first), box), 0, 0);
        grid->addWidget(a, 0, 1);
        grid->addWidget(new QLabel(QString::fromUtf8(second), box), 1, 0);
        grid->addWidget(b, 1, 1);
        return box;
    };
    mm.row->addWidget(pair(QStringLiteral("位置 (mm)"), "上", mm.top, "左", mm.left));
    mm.row->addWidget(pair(QStringLiteral("大きさ (mm)"), "幅", mm.width, "高さ", mm.height));
    return mm;
}

// The format shows at most one decimal.
QString MmText(double millimetres) { return FormatFloat(QStringLiteral("0.#"), millimetres); }

std::optional<MmRect> ReadMmEdits(QLineEdit* top, QLineEdit* left, QLineEdit* width, QLineEdit* height) {
    double values[4] = {};
    QLineEdit* const edits[4] = {top, left, width, height};
    // The edits are checked in the order top, left, width, height. The first bad one gets the
    // focus and the rest are not read.
    for (int i = 0; i < 4; ++i) {
        bool number = false;
        values[i] = edits[i]->text().toDouble(&number);
        if (!number) {
            showError(QStringLiteral("\r\n'%1' は有効な浮動小数点数ではありません。").arg(edits[i]->text()));
            edits[i]->setFocus();
            return std::nullopt;
        }
        // The layouts keep positions and sizes in 0.1 mm in 16 bits.
        if (values[i] > kLargestMm) {
            messages().beep();
            showWarning(QStringLiteral("\r\n0 から 3276.7 の範囲で入力してください。"));
            edits[i]->setFocus();
            return std::nullopt;
        }
    }
    return MmRect{values[0], values[1], values[2], values[3]};
}

// The widget gets pixels at the surface's resolution. The logical size is kept apart in tenths,
// rounded half away from zero: 12.25 mm gives 122.5, which becomes 123.
void SetGeometryMm(QWidget* object, const MmRect& mm, int ppi) {
    object->setGeometry(MmToPixels(ppi, mm.left), MmToPixels(ppi, mm.top), MmToPixels(ppi, mm.width),
                        MmToPixels(ppi, mm.height));
    const auto tenths = [](double v) { return RoundHalfAway(static_cast<long double>(v) * 10); };
    SetObjectLSize(object, {tenths(mm.left), tenths(mm.top), tenths(mm.width), tenths(mm.height)});
}

void ShowGeometryMm(const QWidget* object, QLineEdit* top, QLineEdit* left, QLineEdit* width, QLineEdit* height) {
    const LogicalSize size = GetObjectLSize(object);
    top->setText(MmText(size.top / 10.0));
    left->setText(MmText(size.left / 10.0));
    height->setText(MmText(size.height / 10.0));
    width->setText(MmText(size.width / 10.0));
}

// The dialog is a child of the designer's host widget.
TForm5::TForm5(DesignerHost& form, const QString& kind) : QDialog(form.HostWidget()), form_(form) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("オブジェクト情報"));
    Label2 = new QLabel(kind, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    cNo1 = new QComboBox(this);
    cNo1->setObjectName(QStringLiteral("cNo1"));
    const MmEdits mm = CreateMmEdits(this);
    edTop = mm.top;
    edLeft = mm.left;
    edWidth = mm.width;
    edHeight = mm.height;
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("キャンセル"), this);
    Button2->setObjectName(QStringLiteral("Button2"));

    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("オブジェクトの種類"), this), 0, 0);
    head->addWidget(Label2, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("No."), this), 1, 0);
    head->addWidget(cNo1, 1, 1);
    QHBoxLayout* geometry = mm.row;
    Body = new QVBoxLayout;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(geometry);
    layout->addLayout(Body);
    layout->addLayout(buttons);

    connect(cNo1, &QComboBox::currentIndexChanged, this, [this] { cNo1Change(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

TForm5::~TForm5() { QuietChildren(this); }

// The dialog works on the first selected object. With no selection this is null, and every handler
// checks for it.
QWidget* TForm5::Object() const { return form_.SelObjs.empty() ? nullptr : form_.SelObjs.front().data(); }

QString TForm5::Prefix() const { return prefix_; }

void TForm5::ShowGeometry() { ShowGeometryMm(Object(), edTop, edLeft, edWidth, edHeight); }

// Both radio buttons call `choice` when clicked, and the colour button calls `color`.
QGroupBox* TForm5::MakeFillGroup(QRadioButton*& rNuri1, QRadioButton*& rNuri2, QPushButton*& btnColor,
                                 const std::function<void()>& choice, const std::function<void()>& color) {
    auto* fill = new QGroupBox(QStringLiteral("塗りつぶし"), this);
    rNuri1 = new QRadioButton(QStringLiteral("無し"), fill);
    rNuri1->setObjectName(QStringLiteral("rNuri1"));
    rNuri2 = new QRadioButton(QStringLiteral("有り"), fill);
    rNuri2->setObjectName(QStringLiteral("rNuri2"));
    btnColor = new QPushButton(QStringLiteral("色設定..."), fill);
    btnColor->setObjectName(QStringLiteral("btnColor"));
    auto* fillRow = new QHBoxLayout(fill);
    fillRow->addWidget(rNuri1);
    fillRow->addWidget(rNuri2);
    fillRow->addWidget(btnColor);
    connect(rNuri1, &QRadioButton::clicked, this, choice);
    connect(rNuri2, &QRadioButton::clicked, this, choice);
    connect(btnColor, &QPushButton::clicked, this, color);
    return fill;
}

void TForm5::FormCreate() {
    // The tab order: the number, the geometry, the dialog's own controls
    // as they were made, then OK and Cancel; the number has the focus.
    std::vector<QWidget*> order = {cNo1, edTop, edLeft, edWidth, edHeight};
    // These controls are placed at the ends by hand, so the scan below skips them.
    const std::vector<QWidget*> base = {Label2, cNo1, edTop, edLeft, edWidth, edHeight, Button1, Button2};
    for (QWidget* w : findChildren<QWidget*>()) {
        // The edit inside a spin box or a combo box goes with its box.
        const QWidget* parent = w->parentWidget();
        if (qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent)) continue;
        // Only widgets that take Tab focus join the order, in the order findChildren returns them.
        if (w->focusPolicy() & Qt::TabFocus && std::find(base.begin(), base.end(), w) == base.end()) order.push_back(w);
    }
    order.push_back(Button1);
    order.push_back(Button2);
    // Each widget is chained to the next, so Tab runs from the number box through to Cancel.
    for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    cNo1->setFocus();
    QWidget* object = Object();
    if (!object) return;
    // Object names are read as four prefix characters, then the page number, then the object's
    // number. For the name "XXXX" + "2" + "15" on page 2, the box lists "15".
    prefix_ = object->objectName().left(4);
    const QString own = prefix_ + QString::number(form_.CurPage);
    // The blocker keeps the clearing and refilling of the list from calling cNo1Change.
    const QSignalBlocker quiet(cNo1);
    cNo1->clear();
    for (QWidget* o : form_.Surface()->Objects().ObjectsInCreationOrder()) {
        const QString name = o->objectName();
        if (!name.startsWith(own)) continue;
        const QString number = name.mid(own.size());
        cNo1->addItem(number);
        // The object the dialog opened on becomes the current entry.
        if (o == object) cNo1->setCurrentIndex(cNo1->count() - 1);
    }
    ShowGeometry();
    // LoadObject runs after the geometry, so a subclass can change the edits.
    LoadObject();
}

void TForm5::cNo1Change() {
    // The name is rebuilt from the prefix, the page and the chosen number. If no object has it,
    // nothing changes.
    QWidget* object =
        form_.Surface()->Objects().Find(prefix_ + QString::number(form_.CurPage) + cNo1->currentText());
    if (!object) return;
    SurfaceEditor& editor = *form_.Editor();
    // The old size frame is erased. Then the selection, band and frame rectangles move to the new
    // object, and the frame is drawn again.
    editor.DrawSizeRect(false);
    // With no selection a slot is made first, so the front can be assigned.
    if (form_.SelObjs.empty()) form_.SelObjs.emplace_back();
    form_.SelObjs.front() = object;
    editor.CurBand = editor.BandNumber(object->parentWidget());
    editor.StartRect = editor.FocusRect = object->geometry();
    ShowGeometry();
    editor.DrawSizeRect(true);
    LoadObject();
}

std::optional<MmRect> TForm5::ReadEdits() { return ReadMmEdits(edTop, edLeft, edWidth, edHeight); }

void TForm5::ApplyGeometry(const MmRect& mm) {
    QWidget* object = Object();
    if (!object) {
        // Tag is set to 1 whether or not there is an object.
        form_.Tag = 1;
        return;
    }
    // The undo record is cut to its first entry before the geometry changes.
    if (form_.UndoObjs.size() > 1) form_.UndoObjs.resize(1);
    SetGeometryMm(object, mm, form_.Surface()->PixelsPerInch());
    form_.Tag = 1;
}

void TForm5::Button1Click() {
    const std::optional<MmRect> mm = ReadEdits();
    if (!mm) return;
    ApplyGeometry(*mm);
    accept();
}

void TForm5::reject() {
    // Cancel clears the undo kind that the subclasses' OK sets.
    form_.UndoKind = 0;
    QDialog::reject();
}

}  // namespace nm::designer
