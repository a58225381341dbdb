// The designer's main window: creation, layout switching, New and closing.
#include "designer/window/main_window.h"

#include "designer/dialogs/font_dialog.h"
#include "designer/dialogs/grid_size_dialog.h"
#include "designer/dialogs/print_item_picker_dialog.h"
#include "designer/editing/object_creation.h"
#include "designer/editing/surface_editor.h"
#include "designer/files/designer_folder.h"
#include "designer/files/file_dialogs.h"
#include "designer/files/page_data_file.h"
#include "designer/files/surface_page.h"
#include "designer/page/page_dialog.h"
#include "designer/surface/design_surface.h"
#include "designer/window/designer_settings.h"
#include "designer/window/new_dialog.h"
#include "device/device_fonts.h"
#include "device/printer_device.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutobjects/label_ex.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

namespace nm::designer {

namespace {

// The title is this prefix followed by the file name, and CaptionName cuts the prefix off again,
// so both rely on the same text.
const QString kCaptionPrefix = QStringLiteral("レポートエディタ：");

// The picture tool's open dialog.
QString AskPictureFile(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(QtNameFilters(kPictureFilter));
    // Cancel gives an empty string, and acceptance gives the first chosen file.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

}  // namespace

QString RepKindText(int repKind) {
    const char* const texts[] = {"見積書 ", "材料集計表 ", "原価明細書 ", "品名ﾏｽﾀ ", "発注書 ", "件名一覧表 ",
                                 "材料拾い出し表 "};
    // Kind 1 gives the first text and 7 the last, while 0 or 8 gives an empty string. Each text
    // ends in a space that ShowLayoutCaption places before its next word.
    return repKind >= 1 && repKind <= 7 ? QString::fromUtf8(texts[repKind - 1]) : QString();
}

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent), ChooseOpenFile(AskOpenLayoutFile), ChooseSaveFile(AskSaveLayoutFile),
      ChooseGridSize(AskGridSize), ChooseReportKind(AskNewReportKind) {
    ChooseAlignment = AskAlignment;
    ChooseFont = AskLayoutFont;
    ChoosePrintItem = AskPrintItem;
    ChoosePictureFile = AskPictureFile;
    setObjectName(QStringLiteral("Form1"));
    const QString windowFont = QStringLiteral("ＭＳ Ｐゴシック");
    QFont font;
    // The named family comes first, with the family that ResolveFontFamily gives for it as the
    // fallback.
    font.setFamilies({windowFont, ResolveFontFamily(windowFont)});
    font.setPixelSize(12);
    setFont(font);
    surface_ = new DesignSurface(this);
    setCentralWidget(surface_);
    // The hook is set before any object exists, so every grid gets its line-move handler.
    surface_->ObjectAdded = [this](QWidget* object) { WireGrid(object); };
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    ConnectFileCommands();
    ConnectPrintCommands();
    ConnectEditCommands();
    ConnectTextCommands();
    ConnectArrangeCommands();
    editor_ = new SurfaceEditor(*this);
    editor_->Install();

    panels_[1]->setText(QStringLiteral("見積書 設計 ： 1ページ"));
    // The first layout of an estimate is the starting state, with no data folder and the grid size
    // from the registry.
    CurPage = 1;
    RepKind = kEstimate;
    SetDataDir(QString());
    GridSize = ReadGridSize();
    RemoveCopiedObjects();
    Printer = DefaultDeviceMode(InstalledPrinterNames().value(0));
    FrmPage = new TFrmPage(*this);
    // BtOkClick applies the initial page and sets Tag to 1, so Tag is reset at the end and a fresh
    // window closes without asking.
    BtOkClick();
    SavePageData();
    LayoutFolder = designer::LayoutFolder();
    SetCurrentFile(QString());
    Tag = 0;
}

TForm1::~TForm1() = default;

// Frees the objects of layouts 3 to 7 that the page no longer uses, then lays out the page, the
// paper, the layout menu and the bands. Layouts 1 and 2 are not freed here.
void TForm1::BtOkClick() {
    Tag = 1;
    const qsizetype objects = surface_->Objects().Count();
    for (int layout = 3; layout <= 7; ++layout)
        if (!Page.LayoutUsed(layout)) surface_->FreeObjects(layout);
    if (surface_->Objects().Count() != objects) {
        // Nothing may point at a freed object afterwards.
        UndoKind = 0;
        actions_.value(QStringLiteral("Undo1"))->setEnabled(false);
    }
    SetPageLayout(Page);
    surface_->ShowPaper(Page);
    SetLayoutMenu();
    LayOutBands();
}

void TForm1::PrintSetup1Click() {
    // The dialog writes the page only with OK, so Cancel has the page as it
    // was when the dialog opened. "pagedata.dat" is not read back for it:
    // its records keep the repeat mark to 10 bytes and give a band without
    // objects of its own the height of layout 1 or 2, so reading it would
    // change settings the user never touched.
    const TDesignPage opened = Page;
    FrmPage->FormShow();
    // After a successful OK the page data is rewritten first, so the scratch file matches what the
    // dialog set.
    if (FrmPage->exec() != QDialog::Accepted) {
        Page = opened;
        FrmPage->SetKaisouMei();
        return;
    }
    SavePageData();
    // "99/99/99" and its era form print the same sample.
    auto dateStyle = [](int format) { return format == 2 ? 1 : format; };
    // Only a change of separator or date style rewrites the samples. Formats 1 and 2 count as one
    // style, so switching between them does nothing.
    if (Page.dateSeparator != opened.dateSeparator || dateStyle(Page.ymdFormat) != dateStyle(opened.ymdFormat))
        ChangeYMDFormat();
    // When the shown layout is no longer used, the view moves to layout 1.
    if (!Page.LayoutUsed(CurPage)) MnPgClick(1);
}

// Rewrites the date samples (codes 299 and 302) in band 2: labels whose name starts "KPrt", with
// the code read after the name's first five characters, and grid columns that print those codes.
void TForm1::ChangeYMDFormat() {
    const printitems::SampleSettings settings = SampleSettingsOf(Page, RepKind);
    auto isDate = [](int code) { return code == 299 || code == 302; };
    for (QObject* child : surface_->Band(2)->children()) {
        const QString name = child->objectName();
        if (!IsLayoutObjectName(name)) continue;
        if (name.startsWith(QLatin1String("KPrt"))) {
            auto* item = dynamic_cast<TNMLabelEx*>(child);
            const int code = name.mid(5).toInt();
            if (item && isDate(code)) item->SetCaption(printitems::PrintItemSampleText(code, settings));
        } else if (auto* grid = dynamic_cast<TNMMeisaiGridEx*>(child)) {
            for (int i = 0; i < int(grid->Columns().size()); ++i)
                if (isDate(grid->ColPrintNo(i)))
                    grid->SetColStrings(i, printitems::PrintItemSampleText(grid->ColPrintNo(i), settings));
        }
    }
}

void TForm1::LayOutBands() {
    SetBandLayout(Page, CurPage, RepKind);
    surface_->ShowBands(Page, CurPage, RepKind);
    // After the bands are laid out, the page-number labels take the sample text of code 2.
    const QString pageNumber = printitems::PrintItemSampleText(2, SampleSettingsOf(Page, RepKind));
    for (const char* name : {"KPrt12", "KPrt22"})
        if (auto* item = dynamic_cast<TNMLabelEx*>(surface_->Objects().Find(QLatin1String(name))))
            item->SetCaption(pageNumber);
}

void TForm1::SetLayoutMenu() {
    const auto items = SetKaisouMenu(Page);
    // Menu items MnPg3 to MnPg7 take their caption and enabled state from entry layout − 3 of
    // SetKaisouMenu.
    for (int layout = 3; layout <= 7; ++layout) {
        QAction* item = actions_.value(QStringLiteral("MnPg%1").arg(layout));
        item->setText(items[layout - 3].caption);
        item->setEnabled(items[layout - 3].enabled);
    }
}

void TForm1::MnPgClick(int layout) {
    // The selection is cleared before switching, so no handles stay on the hidden layout.
    editor_->ResetObj();
    CurPage = layout;
    actions_.value(QStringLiteral("MnPg%1").arg(layout))->setChecked(true);
    surface_->ShowLayout(layout);
    LayOutBands();
    ShowLayoutCaption();
}

void TForm1::ShowLayoutCaption() {
    QString text = RepKindText(RepKind) + QStringLiteral("設計 ： ");
    // An estimate shows the layout's name from KouGrd1, and the other kinds show the page number.
    if (RepKind == kEstimate)
        text += Page.KouGrd1[CurPage - 1][kKouName];
    else
        text += QString::number(CurPage) + QStringLiteral("ﾍﾟｰｼﾞ");
    panels_[1]->setText(text);
}

// Returns quietly when Tag is 0. It throws Abort on Cancel, and callers catch that to stop New or
// the closing.
void TForm1::AskSaveChanges() {
    if (Tag == 0) return;
    messages().beep();
    const QString name = CaptionName();
    const MsgResult answer =
        showMessage(QStringLiteral("\r\n'") + name + QStringLiteral("'") + QStringLiteral(" は変更されています。保存しますか？"),
                    MsgIcon::Question, MsgButtons::YesNoCancel);
    if (answer == MsgResult::Cancel) throw Abort();
    // A save that was cancelled or failed counts as Cancel: the changes
    // are not given up unsaved.
    if (answer == MsgResult::Yes && !Save1Click()) throw Abort();
}

// Once a kind is chosen, every object is freed and the layouts, page dialog tab, state and undo
// are reset. BtOkClick and SavePageData then rebuild the page, and Tag is cleared last because
// BtOkClick sets it.
void TForm1::New1Click() {
    try {
        AskSaveChanges();
    } catch (const Abort&) {
        return;
    }
    const std::optional<int> kind = ChooseReportKind(this);
    if (!kind) return;
    RepKind = *kind;
    editor_->ResetObj();
    // The take-off tool is visible only for the material take-off report.
    actions_.value(QStringLiteral("SpObj7"))->setVisible(RepKind == kMaterialTakeOff);
    surface_->FreeObjects(0);
    ClearSelectableLayouts(Page);
    FrmPage->PageControl1->setCurrentIndex(0);
    EditState = 0;
    CurPage = 1;
    // Undo is switched off because the objects it could refer to are gone.
    UndoKind = 0;
    actions_.value(QStringLiteral("MnPg1"))->setChecked(true);
    ShowLayoutCaption();
    BtOkClick();
    SavePageData();
    SetCurrentFile(QString());
    Tag = 0;
}

void TForm1::SavePageData() {
    // A scratch file: when it cannot be written, Cancel of the page dialog
    // keeps the settings it shows.
    WritePageData(Page, {RepKind, DefaultFontOf(*surface_), 100}, UsedBands(*surface_));
}

bool TForm1::LoadPageData() {
    PageHead head{RepKind, DefaultFontOf(*surface_), 100};
    // Only a successful read takes the report kind and the default font from the file.
    if (!ReadPageData(&Page, &head)) return false;
    RepKind = head.repKind;
    SetDefaultFont(*surface_, head.font);
    return true;
}

void TForm1::SetUndoSize(int i, const QWidget* object) {
    RecordUndoSize(UndoObjs, i, object);
    // Each size record also sets kind 1, so a later Undo exchanges geometry.
    UndoKind = 1;
}

void TForm1::ShowDefaultFont() {
    const QFont font = surface_->Panel2->font();
    ShowFontName(Combo1, font.family());
    // The size combo selects the entry whose text equals the default size; with no match, findText
    // gives −1 and the selection is cleared.
    Combo2->setCurrentIndex(Combo2->findText(QString::number(DefaultFontOf(*surface_).size)));
}

void TForm1::SpObj1MouseDown() {
    SpBtn7MouseDown();
    EditState = kIdle;
}

void TForm1::SpBtn7MouseDown() {
    if (!SelObjs.empty()) editor_->ResetObj();
}

void TForm1::MnGrdSetClick() {
    // Cancel keeps the grid size. A chosen size is also written to the registry, where
    // ReadGridSize finds it at the next start.
    const std::optional<int> size = ChooseGridSize(this, GridSize);
    if (!size) return;
    GridSize = *size;
    WriteGridSize(GridSize);
}

// Depends on the title having the form set by SetCurrentFile.
QString TForm1::CaptionName() const { return windowTitle().mid(kCaptionPrefix.size()); }

QString TForm1::CurrentFileName() const {
    const QString name = CaptionName();
    // The untitled name gives an empty string, so callers can tell a new layout from one with a
    // file.
    return name == QStringLiteral("無題") ? QString() : name;
}

// An empty name gives the untitled title and an empty data folder and leaves LayoutFolder as it
// is. A file gives the title its bare file name and gives both folders its absolute folder.
void TForm1::SetCurrentFile(const QString& fileName) {
    const QFileInfo info(fileName);
    setWindowTitle(kCaptionPrefix + (fileName.isEmpty() ? QStringLiteral("無題") : info.fileName()));
    SetDataDir(fileName.isEmpty() ? QString() : info.absolutePath());
    if (!fileName.isEmpty()) LayoutFolder = info.absolutePath();
}

// Abort keeps the window open. Otherwise all objects are freed and the scratch files removed
// before the close is accepted.
void TForm1::closeEvent(QCloseEvent* event) {
    try {
        AskSaveChanges();
    } catch (const Abort&) {
        event->ignore();
        return;
    }
    surface_->FreeObjects(0);
    RemoveScratchFiles();
    event->accept();
}

// The popup opens at the cursor, and its aboutToShow signal runs PopMenu1Popup first.
void TForm1::contextMenuEvent(QContextMenuEvent* event) { popup_->exec(event->globalPos()); }

}  // namespace nm::designer
