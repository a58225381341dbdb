// The print-overflow editor.
#include "editortools/print_overflow/print_overflow_dialog.h"

#include "app/data_module.h"
#include "controls/nm_grid.h"
#include "editortools/common/shown_errors.h"
#include "layoutobjects/device_geometry.h"
#include "layoutobjects/layout_font.h"
#include "layoutobjects/screen_units.h"
#include "platform/cp932.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

namespace {

// The tint of the part of a cell that the print frame holds.
const QColor kFrameTint(240, 230, 140);

// The recorded column 1-6 of a grid column; 0 for the key columns.
int RecordedColumn(int gridColumn) {
    // With kFirstTextColumn 3, grid columns 3..8 map to recorded columns 1..6, and columns 0..2
    // map to 0.
    const int n = gridColumn - TFrPrtOver::kFirstTextColumn + 1;
    return n >= 1 && n <= 6 ? n : 0;
}

QFont RecordedFont(const QString& name, const QVariant& size, const QVariant& style,
                   const QFont& base) {
    QFont font = base;
    font.setFamily(name);
    // A missing or zero size keeps the base font's size; the face is always replaced.
    if (size.toInt() > 0) font.setPointSize(size.toInt());
    const int bits = style.toInt();
    // The style is a bit set; each fs flag turns on one attribute independently.
    font.setBold(bits & fsBold);
    font.setItalic(bits & fsItalic);
    font.setUnderline(bits & fsUnderline);
    font.setStrikeOut(bits & fsStrikeOut);
    return font;
}

// The line's name: the name parts joined with "_".
QString JoinedName(db::Table& row) {
    // Only non-empty parts are appended: "A", "" and "C" give "A_C".
    QString name = row.FieldByName("fMei").AsString();
    for (const char* part : {"fMei2", "fMei3"})
        if (const QString text = row.FieldByName(part).AsString(); !text.isEmpty())
            name += QLatin1Char('_') + text;
    return name;
}

}  // namespace

TFrPrtOver::TFrPrtOver(TFrmDbm& dbm, QWidget* parent)
    : QDialog(parent), TblPMei(dbm.DbIni, QStringLiteral("M10PrtMei.DB")), dbm_(dbm) {
    setObjectName(QStringLiteral("FrPrtOver"));
    setWindowTitle(QStringLiteral("印刷で枠に入りきらない項目の編集"));
    resize(1024, 480);

    DBGrid1 = new TNMGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Rows are a fixed 23 pixels tall.
    DBGrid1->verticalHeader()->setDefaultSectionSize(23);
    DsrPMei.SetDataSet(&TblPMei);
    DBGrid1->SetDataSource(&DsrPMei);
    BtnShow = new QPushButton(QStringLiteral("明細画面を表示"), this);
    BtnPost = new QPushButton(QStringLiteral("確定"), this);
    BtnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    BtnClose = new QPushButton(QStringLiteral("閉じる"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnShow);
    buttons->addStretch(1);
    for (QPushButton* b : {BtnPost, BtnCancel, BtnClose}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);

    connect(BtnShow, &QPushButton::clicked, this, [this] { ShowLine(); });
    // An exception from BeforePost (CheckRow) is shown here, and the row stays in edit for
    // correction.
    connect(BtnPost, &QPushButton::clicked, this, [this] { runShowingErrors([this] { DsrPMei.Post(); }); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { DsrPMei.Cancel(); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { accept(); });
    // A state change enables or disables the buttons; a row change sets which name-part columns
    // can be edited.
    DsrPMei.OnStateChange = [this](TDataSource&) { StateChanged(); };
    DsrPMei.OnDataChange = [this](TDataSource&) { RowChanged(); };
    // The rows are the print's: none can be added.
    TblPMei.AfterInsert = [](db::Table& t) { t.Cancel(); };
    // CheckRow throws before the post, so WriteLine in AfterPost only sees rows whose joined name
    // fits.
    TblPMei.BeforePost = [this](db::Table& t) { CheckRow(t); };
    TblPMei.AfterPost = [this](db::Table& t) { WriteLine(t); };

    DBGrid1->OnDrawColumnCell = [this](const TDrawCellArgs& args, TCellPaint& paint) {
        const int n = RecordedColumn(args.Column);
        // Key columns keep the grid's own painting, and so do selected cells while the grid has no
        // focus.
        if (n == 0 || (args.Selected && !args.Focused)) return;
        const QString suffix = QString::number(n);
        const QString face = DsrPMei.FieldValue(args.Row, "fFName" + suffix).toString();
        // A recorded column without a font name did not overflow, so it is drawn plainly.
        if (face.isEmpty()) return;
        paint.Font = RecordedFont(face, DsrPMei.FieldValue(args.Row, "fFSize" + suffix),
                                  DsrPMei.FieldValue(args.Row, "fFStyle" + suffix), paint.Font);
        paint.Tint = kFrameTint;
        // fOverP is the frame width in millimetres. It is converted to pixels at the screen
        // resolution, and 5 pixels are added, to give the tinted width.
        paint.TintWidth =
            MmToDeviceX(kScreenPixelsPerInch, DsrPMei.FieldValue(args.Row, "fOverP" + suffix).toInt()) + 5;
    };
    DBGrid1->OnShowEditor = [this](QLineEdit& editor) {
        editor.setFrame(true);
        // A cell opened by a typed key keeps the caret after that key.
        if (!DBGrid1->EditorModified()) editor.home(false);
        const int n = RecordedColumn(DBGrid1->SelectedIndex());
        const QString suffix = QString::number(n);
        // Key columns give n = 0 and so an empty face: no special font, and the input method
        // closed.
        const QString face = n ? TblPMei.FieldByName("fFName" + suffix).AsString() : QString();
        // Names in a recorded font are typed in Japanese; other cells take
        // the input method closed. The grid switches it for the column's
        // mode, which here depends on the line.
        const int column = DBGrid1->SelectedIndex();
        const TImeMode mode = face.isEmpty() ? imClose : imHira;
        const std::vector<TColumn>& columns = DBGrid1->Columns();
        // The grid's mode is changed only when it differs, and only for a column index that
        // exists.
        if (column >= 0 && size_t(column) < columns.size() && columns[size_t(column)].ImeMode != mode)
            DBGrid1->SetColumnImeMode(column, mode);
        // The editor uses the same recorded font as the painted cell, so the typed text fits the
        // frame as it will print.
        editor.setFont(face.isEmpty() ? DBGrid1->font()
                                      : RecordedFont(face, TblPMei.FieldByName("fFSize" + suffix).Value(),
                                                     TblPMei.FieldByName("fFStyle" + suffix).Value(),
                                                     DBGrid1->font()));
    };
    // The table is opened only after every handler is set. StateChanged then sets the buttons for
    // browse state.
    TblPMei.Open();
    StateChanged();
}

TFrPrtOver::~TFrPrtOver() {
    // The handlers and bindings are removed before Close, so closing the table calls nothing back
    // into this dialog.
    DBGrid1->SetDataSource(nullptr);
    DsrPMei.SetDataSet(nullptr);
    TblPMei.AfterInsert = nullptr;
    TblPMei.BeforePost = nullptr;
    TblPMei.AfterPost = nullptr;
    TblPMei.Close();
}

void TFrPrtOver::SetEditKoumoku(const QString& misNo) {
    // With no index name, SetRange on misNo limits the table to the rows of that estimate.
    TblPMei.SetIndexName(QString());
    TblPMei.SetRange({misNo}, {misNo});
    bool part2 = false, part3 = false;
    // A name-part column is shown when any row of the estimate has its flag set.
    for (TblPMei.First(); !TblPMei.Eof(); TblPMei.Next()) {
        part2 = part2 || TblPMei.FieldByName("fMei2Flg").AsBoolean();
        part3 = part3 || TblPMei.FieldByName("fMei3Flg").AsBoolean();
    }
    TblPMei.First();
    // The order must match RecordedColumn: fMei sits at kFirstTextColumn, followed by fMei2,
    // fMei3, fBikou, fBikou2 and fHinban.
    std::vector<TColumn> columns = {
        {"fKouNo", QStringLiteral("工事"), 40, true},   {"fGyoNo", QStringLiteral("行"), 40, true},
        {"fHinCD", QStringLiteral("コード"), 90, true}, {"fMei", QStringLiteral("品名"), 240},
        {"fMei2", QStringLiteral("品名２"), 150},        {"fMei3", QStringLiteral("品名３"), 150},
        {"fBikou", QStringLiteral("備考"), 130},         {"fBikou2", QStringLiteral("備考２"), 130},
        {"fHinban", QStringLiteral("品番"), 120},
    };
    // fMei2 and fMei3 are the two columns after fMei.
    columns[kFirstTextColumn + 1].Visible = part2;
    columns[kFirstTextColumn + 2].Visible = part3;
    DBGrid1->SetColumns(std::move(columns));
    // RowChanged is called directly, so the first row's read-only state applies to the new
    // columns.
    DsrPMei.Resync();
    RowChanged();
}

void TFrPrtOver::StateChanged() {
    const bool editing = DsrPMei.State() == db::DataSetState::Edit ||
                         DsrPMei.State() == db::DataSetState::Insert;
    BtnClose->setEnabled(!editing);
    BtnPost->setEnabled(editing);
    BtnCancel->setEnabled(editing);
}

void TFrPrtOver::RowChanged() {
    // While a row is being edited, or when there are no rows, the read-only state is left as it
    // is.
    if (DsrPMei.State() != db::DataSetState::Browse || TblPMei.IsEmpty()) return;
    // A name part can be edited only on rows that were printed with it.
    DBGrid1->SetColumnReadOnly(kFirstTextColumn + 1, !TblPMei.FieldByName("fMei2Flg").AsBoolean());
    DBGrid1->SetColumnReadOnly(kFirstTextColumn + 2, !TblPMei.FieldByName("fMei3Flg").AsBoolean());
}

void TFrPrtOver::CheckRow(db::Table& row) {
    // This table is used only for its field definition: the byte size of fMei, matched
    // case-insensitively, becomes the limit.
    db::Table lines(dbm_.DbIni, QStringLiteral("M9MEISAI.DB"));
    int limit = 0;
    for (const db::FieldDef& f : lines.Definition().fields)
        if (f.name.compare(QLatin1String("fMei"), Qt::CaseInsensitive) == 0) limit = f.size;
    // The length is counted in CP932 bytes. Ten full-width characters, "_" and five ASCII
    // characters make 26 bytes. The throw stops the post.
    if (cp932::encode(JoinedName(row)).size() > limit)
        throw Error(QStringLiteral("\r\n品名・品名２・品名３を合わせると品名の桁数（%1バイト）を超えます")
                        .arg(limit));
}

void TFrPrtOver::WriteLine(db::Table& row) {
    db::Table lines(dbm_.DbIni, QStringLiteral("M9MEISAI.DB"));
    lines.Open();
    // The detail line is found by estimate, item and line number.
    if (!lines.FindKey({row.FieldByName("fMisNo").Value(), row.FieldByName("fKouNo").Value(),
                        row.FieldByName("fGyoNo").Value()})) {
        // A deleted line only warns. The print row stays posted, and nothing else is written.
        showWarning(QStringLiteral("\r\n工事%1の%2行目は見積から削除されているため、明細には書き込めませんでした")
                        .arg(row.FieldByName("fKouNo").AsInteger())
                        .arg(row.FieldByName("fGyoNo").AsInteger()));
        return;
    }
    lines.Edit();
    // The detail line gets the joined name in fMei; the name parts are not kept separately there.
    lines.FieldByName("fMei").SetAsString(JoinedName(row));
    for (const char* field : {"fBikou", "fBikou2", "fHinban"})
        lines.FieldByName(field).SetAsString(row.FieldByName(field).AsString());
    lines.Post();
    // The window is told, so it can read its lines again.
    if (OnLineWritten) OnLineWritten();
}

void TFrPrtOver::ShowLine() {
    // Nothing happens without a current row or a handler set by the window.
    if (TblPMei.IsEmpty() || !OnShowLine) return;
    OnShowLine(TblPMei.FieldByName("fKouNo").AsInteger(), TblPMei.FieldByName("fGyoNo").AsInteger());
}

}  // namespace nm
