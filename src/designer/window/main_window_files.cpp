// The main window's file commands: Open, Save and Save As of layouts in
// every format the designer writes, and the current file.
#include "designer/dialogs/font_dialog.h"
#include "designer/editing/surface_editor.h"
#include "designer/files/file_dialogs.h"
#include "designer/files/layout_loader.h"
#include "designer/files/layout_writer.h"
#include "designer/files/nrp_layout.h"
#include "designer/files/surface_page.h"
#include "designer/surface/design_surface.h"
#include "designer/window/designer_settings.h"
#include "designer/window/main_window.h"
#include "designer/window/wait_cursor.h"
#include "layoutfile/layout_building.h"
#include "layoutfile/layout_fields.h"
#include "layoutfile/nrp_fields.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/replace_file.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>

namespace nm::designer {

namespace {

// The rows per page of each layout as the print engine takes them from
// the written page, for its check that every layout has a detail row.
TPageModel RowsAsPrinted(const TDesignPage& page, const BandUse& use) {
    const auto bands = WrittenBands(page, use);
    TPageModel printed;
    printed.PgGyo[1] = bands[1].rows;
    printed.PgGyo[2] = bands[2].rows != 0 ? bands[2].rows : bands[1].rows;
    for (int l = 3; l <= 7; ++l)
        printed.PgGyo[l] = page.LayoutUsed(l) && bands[l].rows != 0 ? bands[l].rows : printed.PgGyo[2];
    return printed;
}

// The same for an old layout, which holds the rows of layouts 1 and 2 and
// prints every later layout with layout 2's.
TPageModel OldRowsAsPrinted(const TDesignPage& page, const BandUse& use) {
    const auto bands = WrittenBands(page, use);
    TPageModel printed;
    printed.PgGyo[1] = bands[1].rows;
    for (int l = 2; l <= 7; ++l) printed.PgGyo[l] = bands[2].rows;
    return printed;
}

// The bytes to `fileName`, whole or not at all; false after the message.
// A read-only layout is refused as estimate saves refuse one, the file
// unchanged.
bool WriteWhole(const QString& fileName, const QByteArray& bytes) {
    if (refuseReadOnlyTarget(fileName)) return false;
    return replaceFileWithBytes(fileName, bytes, SaveFailedMessage(fileName));
}

// Saved as it is; a layout the print engine would refuse is named.
void WarnOfMissingRows(const TPageModel& printed) {
    QString rowsError;
    if (!CheckDetailRows(printed, &rowsError)) showWarning(rowsError);
}

}  // namespace

void TForm1::ConnectFileCommands() {
    for (const char* name : {"Open1", "SpBtn4"}) {
        actions_.value(QLatin1String(name))->setEnabled(true);
        connect(actions_.value(QLatin1String(name)), &QAction::triggered, this, [this] { Open1Click(); });
    }
    for (const char* name : {"Save1", "SpBtn5"}) {
        actions_.value(QLatin1String(name))->setEnabled(true);
        connect(actions_.value(QLatin1String(name)), &QAction::triggered, this, [this] { Save1Click(); });
    }
    actions_.value(QStringLiteral("SaveAs1"))->setEnabled(true);
    connect(actions_.value(QStringLiteral("SaveAs1")), &QAction::triggered, this, [this] { SaveAs1Click(); });
}

bool TForm1::Open1Click() {
    try {
        AskSaveChanges();
    } catch (const Abort&) {
        return false;
    }
    const QString name = ChooseOpenFile(this, LayoutFolder);
    if (name.isEmpty()) return false;
    WaitCursor wait;
    return OpenLayout(name);
}

bool TForm1::OpenLayout(const QString& fileName) {
    if (QFileInfo(fileName).suffix().toLower() == QLatin1String("nrp")) return LoadNrpFile(fileName);
    return ReadLayoutFile(fileName, false);
}

bool TForm1::LoadNrpFile(const QString& fileName) { return ReadLayoutFile(fileName, true); }

bool TForm1::ReadLayoutFile(const QString& fileName, bool old) {
    LayoutFile file;
    QString error;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        showError(QStringLiteral("レイアウトファイルを開けません。\r\n%1").arg(fileName));
        return false;
    }
    // ".nrp" and the 225-byte family by extension; the 207-byte reader
    // takes any other name.
    int recordSize = LayoutRecordSize(fileName) == layout::kRecordSize ? layout::kRecordSize
                                                                        : layout::kShortRecordSize;
    if (old) recordSize = nrp::kRecordSize;
    LoadRequest request;
    request.folder = QFileInfo(fileName).absolutePath();
    request.pixelsPerInch = surface_->PixelsPerInch();
    const PageHead current{RepKind, DefaultFontOf(*surface_), 800};
    LoadedLayout loaded;
    if (!ParseLayoutRecords(f.readAll(), recordSize, &file, &error) ||
        !(old ? ReadNrpObjects(file, request, Page, current, &loaded, &error)
              : ReadLayoutObjects(file, request, *surface_, Page, current, &loaded, &error))) {
        // Checked whole before anything changed: the open layout stays.
        showError(LayoutDamagedMessage(fileName));
        return false;
    }

    editor_->ResetObj();
    surface_->FreeObjects(0);
    Page = loaded.page;
    RepKind = loaded.head.repKind;
    if (loaded.takeOff) {
        messages().beep();
        showWarning(TakeOffRefusedMessage());
        ClearSelectableLayouts(Page);
    } else {
        SetDefaultFont(*surface_, loaded.head.font);
        AdoptLayoutObjects(*surface_, loaded, request, Page, RepKind);
        for (const QString& missing : loaded.missingPictures) {
            messages().beep();
            showError(MissingPictureMessage(missing));
        }
    }
    SavePageData();
    UndoKind = 0;
    ShowOpenedLayout();
    const DefaultFont font = DefaultFontOf(*surface_);
    ShowFontName(Combo1, font.name);
    if (const int i = Combo2->findText(QString::number(font.size)); i >= 0) Combo2->setCurrentIndex(i);
    // A refused take-off layout never becomes the current file, so that
    // Save cannot write the empty layout over it.
    SetCurrentFile(loaded.takeOff ? QString() : fileName);
    Tag = 0;
    return !loaded.takeOff;
}

void TForm1::ShowOpenedLayout() {
    QAction* takeOffTool = actions_.value(QStringLiteral("SpObj7"));
    takeOffTool->setEnabled(RepKind == kMaterialTakeOff);
    takeOffTool->setVisible(RepKind == kMaterialTakeOff);
    SetPageLayout(Page);
    surface_->ShowPaper(Page);
    SetLayoutMenu();
    MnPgClick(1);
}

bool TForm1::SaveLayoutFile(const QString& fileName) {
    if (!WriteLayoutTo(fileName)) return false;
    WarnOfMissingRows(RowsAsPrinted(Page, UsedBands(*surface_)));
    return true;
}

bool TForm1::WriteLayoutTo(const QString& fileName) {
    const LayoutWriteOptions options = WriteOptionsFor(fileName, surface_->PixelsPerInch());
    const LayoutFile file =
        BuildLayoutFile(*surface_, Page, {RepKind, DefaultFontOf(*surface_), options.version}, options);
    return WriteWhole(fileName, LayoutFileBytes(file));
}

bool TForm1::SaveNrpFile(const QString& fileName) {
    LayoutWriteOptions options;
    options.pixelsPerInch = surface_->PixelsPerInch();
    const LayoutFile file =
        BuildNrpFile(*surface_, Page, {RepKind, DefaultFontOf(*surface_), nrp::kWrittenVersion}, options);
    if (!WriteWhole(fileName, LayoutFileBytes(file))) return false;
    WarnOfMissingRows(OldRowsAsPrinted(Page, UsedBands(*surface_)));
    return true;
}

bool TForm1::Save1Click() {
    editor_->ResetObj();
    UndoKind = 0;
    const QString name = CurrentFileName();
    const QString folder = DataDir();
    if (QFileInfo(name).suffix().toLower() != QLatin1String("rp8") || folder.isEmpty()) return SaveAs1Click();
    WaitCursor wait;
    if (!SaveLayoutFile(folder + QLatin1Char('/') + name)) return false;
    Tag = 0;
    return true;
}

bool TForm1::SaveAs1Click() {
    const QString current = CurrentFileName();
    // The name proposed is the caption's, "無題" for a new layout.
    const QString name = ChooseSaveFile(this, LayoutFolder, QFileInfo(CaptionName()).completeBaseName());
    if (name.isEmpty()) return false;
    const QString ext = QFileInfo(name).suffix().toLower();
    // Whether to warn compares the extension as the caption spells it.
    const QString currentExt = QFileInfo(current).suffix();
    const auto askOlder = [&](const QString& question) {
        messages().beep();
        return showMessage(question, MsgIcon::Warning, MsgButtons::OkCancel) == MsgResult::Ok;
    };
    if (ext == QLatin1String("rp8") || ext == QLatin1String("rp6") || ext == QLatin1String("rp5") ||
        ext == QLatin1String("rp4")) {
        WaitCursor wait;
        if (!SaveLayoutFile(name)) return false;
    } else if (ext == QLatin1String("nrp")) {
        if (currentExt != ext &&
            !askOlder(QStringLiteral("ネモリア１から３のレポートファイルで保存します。このバージョンではレイアウト３～７の"
                                     "情報は保存されません。また明細グリッドはライングリッドと印刷項目に展開されます。"
                                     "このバージョンで保存しますか？")))
            return false;
        WaitCursor wait;
        if (!SaveNrpFile(name)) return false;
        QCoreApplication::processEvents();
        // The surface shows what the older format kept.
        OpenLayout(name);
    } else if (ext == QLatin1String("rp2") || ext == QLatin1String("rp1")) {
        const bool rp2 = ext == QLatin1String("rp2");
        if (currentExt != ext &&
            !askOlder(rp2 ? QStringLiteral("ネモリア４のレポートファイルで保存します。このバージョンでは一部の印刷項目は"
                                           "保存されません。このバージョンで保存しますか？")
                          : QStringLiteral("ガルダンのバージョンで保存するとレイアウト３～７の情報は保存されません。"
                                           "また明細グリッド内の入力文字は通常の文字に展開されます。ガルダンの"
                                           "バージョンで保存しますか？")))
            return false;
        WaitCursor wait;
        if (!SaveLayoutFile(name)) return false;
        QCoreApplication::processEvents();
        // The surface shows what the older format kept.
        OpenLayout(name);
    } else {
        // A format the designer does not write: nothing is written.
        showError(SaveFailedMessage(name));
        return false;
    }
    SetCurrentFile(name);
    Tag = 0;
    return true;
}

}  // namespace nm::designer
