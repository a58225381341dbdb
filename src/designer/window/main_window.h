// TForm1, the designer's main window: the menus, the tool bar, the design
// surface and the status bar, the page model and the designer state that
// the designer's commands share, and the window-level commands (New, Exit,
// layout switching, help, the question whether to save).
#pragma once

#include "designer/dialogs/align_dialog.h"
#include "designer/editing/designer_host.h"
#include "designer/page/page_model.h"
#include "device/device_mode.h"
#include "layoutfile/printitems/print_item_picker.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QMenu;

namespace nm {
class TNMLabelEx;
}

namespace nm::designer {

class DesignSurface;
class SurfaceEditor;
class TFrmPage;

// The designer state (page, selection, undo store, edit state, modified
// flag) lives in DesignerHost, the face the window shows its tools and
// dialogs.
class TForm1 : public QMainWindow, public DesignerHost {
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    QWidget* HostWidget() override { return this; }
    // Records the object's logical geometry in undo entry i; UndoKind 1.
    void SetUndoSize(int i, const QWidget* object) override;

    // The editing commands on the selection. Copy writes it to
    // "temp001.dat" and sets ClipFlag; Cut is Copy and Delete; Paste reads
    // "temp001.dat" into CurBand as new objects. DeleteObj (also the Delete
    // key) keeps the deleted objects in "prtundo.dat" for Undo.
    void Copy1Click();
    void Cut1Click();
    void Paste1Click();
    void DeleteObj() override;
    // Undo by exchange: a second Undo redoes.
    void Undo1Click();
    // The objects of a scratch file added to the shown layout, selected;
    // a missing or damaged file adds nothing and says so.
    void PasteFromFile(const QString& path);
    // The selection to a scratch file, whole or not at all; false after the
    // message when it could not be written.
    bool SaveSelection(const QString& path);
    // The grid links: a detail grid or a take-off grid in the Detail band
    // and its header grid (a detail grid in the Column Header or the Page
    // Header) carry each other's name and one link number. CrtNewLink makes
    // the header grid for the grid named OyaName and answers the number.
    uint16_t CrtNewLink(const QString& OyaName, const QString& ObjStr) override;
    // A detail grid passes its geometry and column widths to its partner.
    void DrawChildGrid(QWidget* myGrid) override;
    // A header grid passes its geometry to its take-off grid.
    void DrawHParentGrid(QWidget* myGrid) override;
    // A take-off grid passes its geometry and pair widths to its header.
    void DrawHChildGrid(QWidget* myGrid) override;
    // A column line Y of a detail grid or of a take-off grid was dragged.
    void LineMove(QObject* Sender, int Y);
    void HiroiLineMove(QObject* Sender, int Y);
    // The flagged display coordinates into the logical size; the first
    // selected object (or any with nothing selected) records its undo
    // entry 0 first.
    void ObjectToPrintTable(QWidget* tObj, bool BoolLeft = true, bool BoolTop = true, bool BoolWidth = true,
                            bool BoolHeight = true) override;
    // The partner of a grid being deleted: a detail grid's partner is freed
    // or unlinked as the user answers; a take-off grid's header is freed.
    // A partner in `deleting` goes with the deletion without a question.
    void ReleaseGridLink(QWidget* grid, const std::vector<QWidget*>& deleting);
    void ReleaseHiroiLink(QWidget* grid);
    // After a move, a resize or an undo of the object: a linked detail
    // grid's partner, or a linked take-off grid's header, follows it.
    void LinkedGridFollows(QWidget* object) override;
    // The font and text style commands on the selected labels and print
    // items (undo kind 2; 1 when none is among them): the font boxes (with
    // nothing selected they set the default font of new objects), bold,
    // italic and underline by the button's state, the text alignment.
    void Combo1Change();
    // The font dialog: it starts with the first selected object's font (or
    // the boxes' name and size); on OK the boxes show the chosen name and
    // size and every selected label takes the whole font.
    void MnFontClick();
    void SpBoldClick(QAction* button);
    void MnLeftClick(TAlignment alignment);
    // With one label or print item selected the font boxes and the style
    // buttons show its font.
    void ShowObjFont() override;
    // Stacking, alignment and the picture's aspect, on the selection:
    // front and back move the first object (the band's scale stays behind
    // every object); the alignment dialog aligns the others to the first
    // (undo kind 1); the aspect command gives one picture the height its
    // bitmap's proportions ask for.
    void MnBrngClick();
    void MnSendClick();
    void MnYoseClick();
    // Aligns every selected object after the first to it; undo kind 1.
    void AlignToFirst(const Alignment& alignment);
    void MnImgHi1Click();
    // Object information: with nothing selected a warning, else
    // ShowObjectInfo.
    void MnInfoClick();
    // The View menu opening: its object information item enabled exactly
    // when something is selected.
    void Show1Click();
    // The property dialog of the one selected object, by its name's prefix
    // (also run by a double click on the page); nothing unless exactly one
    // object is selected.
    void ShowObjectInfo() override;
    // Where the alignment command asks for its choice (TFrmYose).
    std::function<std::optional<Alignment>(QWidget*)> ChooseAlignment;
    // The enabled states of the Edit menu and of the popup menu.
    void Edit1Click() override;
    void PopMenu1Popup();
    // The layout folder that the file dialogs start in.
    QString LayoutFolder;
    // The page dialog, for the window's whole life.
    TFrmPage* FrmPage = nullptr;

    DesignSurface* Surface() const override { return surface_; }
    // The mouse and keyboard editing of the surface.
    SurfaceEditor* Editor() const override { return editor_; }
    // A menu item or tool button by its name ("MnPg1", "SpBtn7").
    QAction* Action(const QString& name) const override { return actions_.value(name); }
    // A status bar panel 0 to 3.
    QLabel* StatusPanel(int index) const override { return panels_[index]; }
    // The popup menu PopMenu1.
    QMenu* PopMenu1() const { return popup_; }

    // The page dialog's OK without the dialog: objects of layouts 3 to 7
    // not in use freed, the page and the bands of CurPage laid out, the
    // layout menu renamed.
    void BtOkClick() override;
    // Page setup (PrintSetup1Click, SpPage): the page dialog; Cancel puts
    // the page back as it was, OK reformats the date samples when their
    // style changed and leaves a layout taken out of use.
    void PrintSetup1Click();
    // The sample texts of the date print items 299 and 302 in the Detail
    // band of every layout, print items and detail grid columns alike.
    void ChangeYMDFormat();
    // Layout switch to 1 to 7 (MnPg1Click).
    void MnPgClick(int layout);
    // Panel 1 of the status bar: the report kind and the layout.
    void ShowLayoutCaption();
    // New (New1Click, SpBtn3).
    void New1Click();
    // Asks whether to save a modified layout: nm::Abort on Cancel.
    void AskSaveChanges();
    // Names the current file (empty: none) in the caption and the registry.
    void SetCurrentFile(const QString& fileName);
    // The page settings as they stand to "pagedata.dat"; and read back
    // from it (page settings, report kind and default font only): false,
    // nothing changed, when the file is missing or damaged.
    void SavePageData() override;
    bool LoadPageData();

    // The file commands. Open1Click, Save1Click and SaveAs1Click answer
    // whether a file was opened or written.
    bool Open1Click();
    bool Save1Click();
    bool SaveAs1Click();
    // Clears the surface and reads the file by its extension; a file that
    // cannot be read whole is refused with a message and changes nothing.
    bool OpenLayout(const QString& fileName);
    // The same for an old layout (".nrp") whatever its name: the page
    // settings and layouts 1 and 2 (a take-off report kind reads as an
    // estimate).
    bool LoadNrpFile(const QString& fileName);
    // Writes the whole layout in the format the name's extension asks for,
    // whole or not at all; false (after the message) when it failed.
    bool SaveLayoutFile(const QString& fileName);
    // Writes layouts 1 and 2 as an old layout (".nrp"), whole or not at
    // all; false (after the message) when it failed.
    bool SaveNrpFile(const QString& fileName);
    // Preview (SpPreClick) and print (Print1Click, which asks for the
    // printer first): the layout as printed pages with the print items'
    // sample texts. The preview's print button prints once more. The
    // designer is left as it was; a failure is told and changes nothing.
    void SpPreClick();
    void Print1Click();
    // Where a print to the PDF printer that no print dialog asked for (the
    // preview's print button) asks for its file; a file dialog unless a
    // test sets another. An empty name is a cancel. The print command's
    // print dialog asks for the file itself and proposes the same name.
    std::function<QString(QWidget*, const QString& proposed)> ChoosePdfFile;
    // The caption from its tenth character on: the current file's name, or
    // "無題" when there is none.
    QString CaptionName() const;
    // The current file's name as the caption holds it ("" when untitled).
    QString CurrentFileName() const;

    // Where the file commands ask for a name; the file dialogs unless a
    // test sets others. An empty answer is a cancel.
    std::function<QString(QWidget*, const QString& folder)> ChooseOpenFile;
    std::function<QString(QWidget*, const QString& folder, const QString& name)> ChooseSaveFile;

    // Where the grid command asks for the snap grid's size (TFrmGrd).
    std::function<std::optional<int>(QWidget*, int)> ChooseGridSize;

    // SetBandLayout: the bands of CurPage, then the page number items of
    // layouts 1 and 2 in the chosen style.
    void LayOutBands() override;
    // A press on a creation tool (SpObj1 to SpObj7) or on the select tool
    // (SpBtn7): the selection is cleared at once; the pressed button goes
    // down when it is released.
    void SpObj1MouseDown();
    void SpBtn7MouseDown();
    // The font name and size boxes show the default font (Panel2's).
    void ShowDefaultFont() override;
    // The snap grid's size (MnGrdSetClick): TFrmGrd, and "Grid" stored on OK.
    void MnGrdSetClick();

    // Where New asks for the report kind; the dialog TFrmNew unless a test
    // sets another.
    std::function<std::optional<int>(QWidget*)> ChooseReportKind;

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    QAction* AddAction(QMenu* menu, const char* name, const char* caption, const QKeySequence& shortcut = {},
                       bool enabled = false);
    void SetLayoutMenu();
    void ConnectFileCommands();
    void ConnectPrintCommands();
    void ConnectEditCommands();
    void ConnectTextCommands();
    void ConnectArrangeCommands();
    // Records every selected object's geometry and a label's font, then
    // changes each label; auto-sized labels take their new size.
    void ChangeSelectedText(const std::function<void(TNMLabelEx&)>& change);
    // Wires a grid's column line event to LineMove or HiroiLineMove.
    void WireGrid(QWidget* object);
    // The selected objects that still exist, in order.
    std::vector<QWidget*> SelectedObjects() const;
    // OpenLayout and LoadNrpFile: the file read whole as an old layout or
    // by the records its extension gives, then shown.
    bool ReadLayoutFile(const QString& fileName, bool old);
    // After an open: the page laid out anew, layout 1 shown.
    void ShowOpenedLayout();
    // The layout to the file, whole or not at all; false after the message.
    bool WriteLayoutTo(const QString& fileName);
    // One preview or print run of the layout as it stands; a print to the
    // PDF printer writes `pdfFile`, asked for when empty.
    void RunLayoutPrint(bool preview, QString pdfFile = {});
    // The PDF file proposed for a print of the layout (ProposedPdfFile).
    QString PdfFileProposal() const;
    DesignSurface* surface_ = nullptr;
    SurfaceEditor* editor_ = nullptr;
    QHash<QString, QAction*> actions_;
    QActionGroup* layoutGroup_ = nullptr;
    QActionGroup* toolGroup_ = nullptr;
    QLabel* panels_[4] = {};
    QMenu* popup_ = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
};

// The report kind's text in the status bar ("見積書 " ...).
QString RepKindText(int repKind);

}  // namespace nm::designer
