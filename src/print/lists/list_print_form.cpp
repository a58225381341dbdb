// The fixed-layout list print (see list_print_form.h).
#include "print/lists/list_print_form.h"

#include "app/data_module.h"
#include "device/device_mode.h"
#include "device/drawing_device.h"
#include "device/paper_sizes.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/layout_font.h"
#include "layoutobjects/print_drawing.h"
#include "platform/db/table.h"
#include "platform/errors.h"

#include <QDate>

#include <algorithm>

#include <map>

namespace nm {

namespace {

// Layout units are tenths of a millimetre: 100 is 10 mm, 50 is 5 mm.
constexpr int kMargin = 100;      // 10 mm on every side
constexpr int kColumnGap = 50;    // 5 mm between columns
constexpr int kLabelHeight = 45;
// A right-aligned label is placed at right minus this width, so its right edge falls on def.right.
// For example, right 1800 gives a left of 1700.
constexpr int kLabelWidth = 100;  // the texts size their labels (MAuto)

QWidget* Panel(QWidget* form, const char* name) {
    auto* panel = new QWidget(form);
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

// Fixed labels get their text here. The others start empty and are filled per row by FillRow, or,
// for the range, date and page labels, by HaniSet and PrintPageHead.
TNMLabelEx* MakeLabel(QWidget* panel, const ListLabel& def) {
    auto* l = new TNMLabelEx(panel);
    l->setObjectName(def.name);
    l->Transparent = true;
    LayoutFont font;
    font.Name = QStringLiteral("ＭＳ Ｐゴシック");
    font.Size = 11;
    font.Style = def.bold ? fsBold : 0;
    l->SetFont(font);
    if (def.right != 0) l->SetAlignment(taRightJustify);
    l->Size.SetLeft(int16_t(def.right != 0 ? def.right - kLabelWidth : def.x));
    l->Size.SetTop(int16_t(def.y));
    l->Size.SetWidth(kLabelWidth);
    l->Size.SetHeight(kLabelHeight);
    l->SetMAuto(true);
    l->SetCaption(def.kind == ListText::Fixed ? def.text : QString());
    return l;
}

// The codes are 1-based: code 2 of three names gives the second. Code 0, a negative code or one
// past the list gives an empty text.
QString CodeName(int code, std::initializer_list<const char*> names) {
    if (code < 1 || code > int(names.size())) return {};
    return QString::fromUtf8(names.begin()[code - 1]);
}

const char kTooSmall[] = "\r\n用紙が小さすぎて明細を印刷できません。";

}  // namespace

TFrmQrList::TFrmQrList(TFrmDbm& dbm, ListForm form, QWidget* parent)
    : TFrmQr0(parent), dbm_(dbm), form_(std::move(form)) {
    // The margins are read later by ComposePages, BandLeft, ClipColumn and Rule.
    Page.Qr0_Page_LeftMargin = Page.Qr0_Page_RightMargin = kMargin;
    Page.Qr0_Page_TopMargin = Page.Qr0_Page_BottomMargin = kMargin;
    Build();
    // The program-wide device mode is changed here, so PrintMyReport and every later run see
    // landscape.
    if (form_.b4) ProgramDeviceMode().landscape = true;
}

TFrmQrList::~TFrmQrList() = default;

void TFrmQrList::Build() {
    QRBand0 = Panel(this, "QRBand0");
    QRBand1 = Panel(this, "QRBand1");
    QRBand2 = Panel(this, "QRBand2");
    // Title and caption labels are found again by name. Row labels are kept with a pointer into
    // form_.rows, which nothing changes after Build.
    for (const ListLabel& def : form_.titleBand) MakeLabel(QRBand0, def);
    for (const ListLabel& def : form_.captions) MakeLabel(QRBand1, def);
    for (const ListLabel& def : form_.rows) rowLabels_.emplace_back(MakeLabel(QRBand2, def), &def);
}

// The panels are searched in order, and the first child with the name is returned, or nullptr when
// no TNMLabelEx carries it. HaniSet and PrintPageHead use the result without a check, so a form
// must carry LPrHani, LPrDate and LPrPage.
TNMLabelEx* TFrmQrList::Label(const QString& name) const {
    for (QWidget* panel : {QRBand0, QRBand1, QRBand2})
        for (QObject* child : panel->children())
            if (child->objectName() == name) return dynamic_cast<TNMLabelEx*>(child);
    return nullptr;
}

// endGyo is a reference, so an end of 0 is replaced for the caller too. On an empty range count_
// is 0, and ColMax and the range text stay as they were.
void TFrmQrList::HaniSet(int& strGyo, int& endGyo, int tCol) {
    if (endGyo == 0) endGyo = form_.openEnd;
    // The form chooses between the item database and the table database.
    db::Database& db = form_.itemDatabase ? dbm_.DbHin : dbm_.DbTbl;
    table_ = std::make_unique<db::Table>(db, form_.table);
    table_->Open();
    table_->SetRange({strGyo}, {endGyo});
    if (table_->IsEmpty()) {
        count_ = 0;
        return;
    }
    table_->First();
    ColMax = std::clamp(tCol, 1, 9);
    // The set list walks its own table, but the count is taken from M9HINMEI. Range and filter are
    // removed again afterwards so that FillRow's FindKey on items_ can reach any item, components
    // outside the range included.
    if (form_.setWalk) {
        // The count is of the set items in the range.
        items_ = std::make_unique<db::Table>(dbm_.DbHin, QStringLiteral("M9HINMEI.DB"));
        items_->Open();
        items_->SetRange({strGyo}, {endGyo});
        items_->SetFilter(QStringLiteral("fSetFlg = '1'"));
        items_->SetFiltered(true);
        count_ = items_->RecordCount();
        items_->SetFiltered(false);
        items_->SetFilter({});
        items_->CancelRange();
    } else {
        count_ = table_->RecordCount();
    }
    // The group names are read only by the B4 M8TIS form and the formula names only by M7HINCD.
    // CodedText returns empty text when these tables are absent.
    if (form_.table.compare(QStringLiteral("M8TIS.DB"), Qt::CaseInsensitive) == 0 && form_.b4) {
        groups_ = std::make_unique<db::Table>(dbm_.DbTbl, QStringLiteral("M8GRP.DB"));
        groups_->Open();
    }
    if (form_.table.compare(QStringLiteral("M7HINCD.DB"), Qt::CaseInsensitive) == 0) {
        formulas_ = std::make_unique<db::Table>(dbm_.DbTbl, QStringLiteral("M9FUK.DB"));
        formulas_->Open();
    }
    // "全件" appears only for start 0 with the open end. For example, 0 to 0 becomes 0 to openEnd
    // and prints "全件", while 1 to 0 prints "1 ～ openEnd".
    const QString range = strGyo == 0 && endGyo == form_.openEnd
                              ? QStringLiteral("[範囲指定：全件")
                              : QStringLiteral("[範囲指定：%1 ～ %2").arg(strGyo).arg(endGyo);
    Label(QStringLiteral("LPrHani"))
        ->SetCaption(range + QStringLiteral("  件数：%1]").arg(count_));
    // Resetting these makes the first set of a run head its rows.
    lastSet_ = 0;
    setHeading_ = false;
}

// This is false before HaniSet, after Release has closed the table, and at the range's end.
bool TFrmQrList::RowsLeft() const { return table_ && table_->Active() && !table_->Eof(); }

// The tables are closed but kept allocated, so a second PrintMyReport finds RowsLeft false and
// prints nothing.
void TFrmQrList::Release() {
    for (auto* t : {table_.get(), groups_.get(), formulas_.get(), items_.get()})
        if (t && t->Active()) t->Close();
}

void TFrmQrList::PrintMyReport() {
    if (!RowsLeft()) {
        Release();
        return;
    }
    const DeviceMode& printer = ProgramDeviceMode();
    // A B4 form lays its columns out for B4 landscape: on the built-in PDF
    // printer, which prints on any paper, it takes its own paper rather than
    // cut off its right third on the A4 the paper box shows.
    Page.Qr0_Page_PaperSize = form_.b4 && printer.printerName.isEmpty() ? int(kPaperB4) : printer.paperNumber;
    Page.Landscape = printer.landscape;
    PrinterName = printer.printerName;
    try {
        BeginReport();
        ComposePages();
    } catch (...) {
        // The job is aborted and the pages released; the range goes with the table.
        CancelRun();
        EndReport();
        Release();
        throw;
    }
    // A failing EndReport still closes the tables before the error leaves.
    try {
        EndReport();
    } catch (...) {
        Release();
        throw;
    }
    Release();
}

int TFrmQrList::BandLeft(int column) const {
    // Column 1 starts at the left margin, and each further column adds one column width and one
    // gap. For example, column 3 starts at margin + 2 × (ColWidth + ColOffX).
    return MmToDeviceX(PPIX, Page.Qr0_Page_LeftMargin) + (ColWidth + ColOffX) * (column - 1);
}

// A preview never hides a page, and a FirstPage of 0 hides none. With FirstPage 3, pages 1 and 2
// consume their rows and page numbers but draw nothing.
bool TFrmQrList::Hidden() const {
    // Pages before the first of a printer range are composed but not drawn.
    return !PrevFlg && Qr0_PrinterSettings_FirstPage != 0 && PrtPageNumber < Qr0_PrinterSettings_FirstPage;
}

// A label whose name starts with none of the form's prefixes is neither drawn, filled nor counted
// in CaptionsWidth.
bool TFrmQrList::Printable(const QString& name) const {
    for (const QString& prefix : form_.printable)
        if (name.startsWith(prefix)) return true;
    return false;
}

void TFrmQrList::ComposePages() {
    PPIX = myCanvas->LogPixelsX();
    PPIY = myCanvas->LogPixelsY();
    const auto& p = Page;
    // A B4 form always prints one column, whatever the dialog asked for.
    if (form_.b4) ColMax = 1;
    ColOffX = MmToDeviceX(PPIX, kColumnGap);
    const int usable = PhyW - MmToDeviceX(PPIX, p.Qr0_Page_LeftMargin + p.Qr0_Page_RightMargin);
    // Each column holds the form's captions whole: where the paper is too
    // narrow for the columns asked for, fewer stand side by side.
    const int captions = CaptionsWidth();
    while (ColMax > 1 && (usable - (ColMax - 1) * ColOffX) / ColMax < captions) --ColMax;
    ColWidth = (usable - (ColMax - 1) * ColOffX) / ColMax;
    GyoHeight = MmToDeviceY(PPIY, form_.rowHeight);
    // rowLimit_ is in device pixels from the paper's top, and no row may reach it.
    rowLimit_ = PhyH - MmToDeviceY(PPIY, p.Qr0_Page_BottomMargin);
    if (!form_.b4) {
        // The date and page number keep their distance from the paper's right edge.
        const int shift = int(int64_t(PhyW) * 254 / PPIX) - form_.pageWidth;
        for (const ListLabel& def : form_.titleBand)
            if (def.name == QLatin1String("LPrDate") || def.name == QLatin1String("LPrPage"))
                Label(def.name)->Size.SetLeft(int16_t(def.x + shift));
    }
    // Rows start below the top margin, the title and the captions.
    const int rowTop = MmToDeviceY(PPIY, p.Qr0_Page_TopMargin + form_.titleHeight + form_.captionHeight);
    // A paper on which not one row fits would give pages without end.
    if (RowsLeft() && rowTop + GyoHeight >= rowLimit_) throw Error(QString::fromUtf8(kTooSmall));
    // Each page prints its head and then fills columns top to bottom. Any Tag other than
    // kRunActive leaves every loop.
    while (RowsLeft() && PageWanted()) {
        StartPage();
        ColCnt = 1;
        myCanvas->ResetClip();
        PrintPageHead(MmToDeviceY(PPIY, p.Qr0_Page_TopMargin));
        while (RowsLeft() && ColCnt <= ColMax && Tag == kRunActive) {
            int y = rowTop;
            // B4 rows are not clipped, since their single column spans the page.
            if (!form_.b4) ClipColumn(ColCnt, y);
            // A row is placed only when its bottom stays strictly above rowLimit_.
            while (RowsLeft() && y + GyoHeight < rowLimit_ && PollRow()) {
                PrintDetailBand(y);
                NextRow();
                y += GyoHeight;
            }
            if (Tag != kRunActive) break;
            // y is the bottom of the column's last row, where that row's thin rule lies.
            PrintColumnEnd(y);
            ++ColCnt;
        }
        if (Tag != kRunActive) break;
        // The page number advances only for a completed page.
        ++PrtPageNumber;
    }
    // Later drawing on the canvas must not stay clipped to the last column.
    myCanvas->ResetClip();
}

// This needs PPIX set first. It selects each caption's font into myCanvas in order to measure the
// caption's text.
int TFrmQrList::CaptionsWidth() {
    int right = 0;
    for (QWidget* panel : {QRBand1, QRBand2})
        for (QObject* child : panel->children()) {
            auto* label = dynamic_cast<TNMLabelEx*>(child);
            if (!label || !Printable(label->objectName())) continue;
            // A right-aligned row label ends at its right edge; a caption
            // where its text ends.
            int end = MmToDeviceX(PPIX, label->Size.Left() + label->Size.Width());
            if (panel == QRBand1) {
                SelectLayoutFont(*myCanvas, label->Font());
                end = MmToDeviceX(PPIX, label->Size.Left()) + myCanvas->TextWidth(label->Caption());
            }
            right = std::max(right, end);
        }
    return right;
}

void TFrmQrList::ClipColumn(int column, int top) {
    // The clip is in canvas coordinates, the device position minus the physical offset. Its bottom
    // is the same limit as rowLimit_.
    const int left = BandLeft(column) - PhyOffX;
    myCanvas->SetClipRect({left, top - PhyOffY, left + ColWidth,
                           PhyH - MmToDeviceY(PPIY, Page.Qr0_Page_BottomMargin) - PhyOffY});
}

// The rule spans margin to margin. In the A4 layout an active column clip cuts it to that column.
void TFrmQrList::Rule(int y, bool scaled) {
    QPen pen = myCanvas->Pen();
    pen.setWidth(1);
    pen.setStyle(Qt::SolidLine);
    pen.setColor(Qt::black);
    myCanvas->SetPen(pen);
    // Scaled rules take ScalePenWidth's width, while unscaled rules keep 1 pixel.
    if (scaled) ScalePenWidth(*this, *myCanvas, false);
    myCanvas->DrawLine(MmToDeviceX(PPIX, Page.Qr0_Page_LeftMargin) - PhyOffX, y,
                       PhyW - MmToDeviceX(PPIX, Page.Qr0_Page_RightMargin) - PhyOffX, y);
}

void TFrmQrList::PrintPageHead(int y) {
    // Date and page number are set again before each page head.
    Label(QStringLiteral("LPrDate"))->SetCaption(QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    Label(QStringLiteral("LPrPage"))->SetCaption(QStringLiteral("P.%1").arg(PrtPageNumber));
    // The title band stands at column 1's left, unclipped, since the page loop resets the clip
    // first.
    PrintBand(QRBand0, BandLeft(1), y);
    const int captionTop = MmToDeviceY(PPIY, Page.Qr0_Page_TopMargin + form_.titleHeight);
    if (!Hidden()) {
        // These two rules bracket the caption band.
        Rule(captionTop - PhyOffY, true);
        Rule(MmToDeviceY(PPIY, Page.Qr0_Page_TopMargin + form_.titleHeight + form_.captionHeight) - PhyOffY,
             true);
    }
    if (form_.b4) {
        PrintBand(QRBand1, BandLeft(1), captionTop);
        return;
    }
    // The captions stand over every column, also over the empty ones.
    for (int column = 1; column <= ColMax; ++column) {
        // Each copy is clipped so that it cannot run into the next column.
        ClipColumn(column, captionTop);
        PrintBand(QRBand1, BandLeft(column), captionTop);
    }
    myCanvas->ResetClip();
}

void TFrmQrList::PrintDetailBand(int y) {
    FillRow();
    PrintBand(QRBand2, BandLeft(ColCnt), y);
    // Each row's own rule: one device pixel, cut to the column.
    if (!Hidden()) Rule(y + GyoHeight - PhyOffY, false);
}

void TFrmQrList::PrintColumnEnd(int y) {
    // A heavier rule over the last row's own.
    if (!Hidden()) Rule(y - PhyOffY, true);
}

void TFrmQrList::PrintBand(QWidget* panel, int x, int y) {
    if (Hidden()) return;
    for (QObject* child : panel->children()) {
        // A cancel is checked per label, so a band can stop partway.
        if (Tag == kRunCancelled) return;
        if (!Printable(child->objectName())) continue;
        if (auto* label = dynamic_cast<TNMLabelEx*>(child)) DrawItemText(*this, *myCanvas, *label, 1, y, x);
    }
}

QString TFrmQrList::CodedText(const ListLabel& def) const {
    // For a non-fixed label, text holds the field name. A null field counts as code 0.
    db::Field& field = table_->FieldByName(def.text);
    if (def.kind == ListText::Field) return field.Text();
    const int code = field.IsNull() ? 0 : field.AsInteger();
    switch (def.kind) {
    case ListText::HasuName:
        return CodeName(code, {"四捨五入", "切り捨て", "切り上げ"});
    case ListText::SyuTaiName:
        return CodeName(code, {"1.ｺｰﾄﾞ", "2.材料", "3.経費", "4.労務費"});
    case ListText::KeiKuName:
        return CodeName(code, {"1.再計算しない", "2.再計算する", "3.自動計算"});
    case ListText::GroupName:
        // A group code of 0 gives no name, while a formula is looked up unless the field is null,
        // so formula code 0 is searched.
        if (code == 0 || !groups_ || !groups_->FindKey({code})) return {};
        return groups_->FieldByName("fMei").Text();
    case ListText::FormulaName:
        if (field.IsNull() || !formulas_ || !formulas_->FindKey({code})) return {};
        return formulas_->FieldByName("fMei").Text();
    default:
        return field.Text();
    }
}

void TFrmQrList::FillRow() {
    if (!form_.setWalk) {
        // Labels renamed out of the print are not filled either (the phone
        // and mail of the lists other than the persons in charge).
        for (auto& [label, def] : rowLabels_)
            if (def->kind != ListText::Fixed && Printable(label->objectName())) label->SetCaption(CodedText(*def));
        return;
    }
    // For example, with records (set 10, A), (10, B), (20, C), the rows printed are: heading 10
    // without advancing, A, B, heading 20, C.
    const int set = table_->FieldByName("fCD").AsInteger();
    std::map<QString, QString> texts;
    const auto itemName = [&](int code) {
        return items_->FindKey({code}) ? items_->FieldByName("fMei").Text() : QString();
    };
    setHeading_ = set != lastSet_;
    if (setHeading_) {
        texts["LbCD"] = QString::number(set);
        texts["LbMei1"] = itemName(set);
        lastSet_ = set;
    } else {
        const int component = table_->FieldByName("fHinCD").AsInteger();
        texts["LbGyo"] = table_->FieldByName("fGyo").Text();
        texts["LbHinCD"] = table_->FieldByName("fHinCD").Text();
        const bool found = items_->FindKey({component});
        texts["LbMei2"] = found ? items_->FieldByName("fMei").Text() : QString();
        const int ku = table_->FieldByName("fKu1").AsInteger();
        // When the component is found and fKu1 is 1, the item's fHinSu1 is shown; otherwise the
        // line's own fBai.
        texts["LbBai"] = found && ku == 1 ? items_->FieldByName("fHinSu1").Text()
                                          : table_->FieldByName("fBai").AsString();
        texts["LBKu1"] = table_->FieldByName("fKu1").Text();
    }
    // The map's operator[] gives empty text for names not set, which clears heading fields on
    // component rows and component fields on heading rows.
    for (auto& [label, def] : rowLabels_) label->SetCaption(texts[def->name]);
}

void TFrmQrList::NextRow() {
    // A heading row leaves the record for its first component row.
    if (form_.setWalk && setHeading_) return;
    table_->Next();
}

}  // namespace nm
