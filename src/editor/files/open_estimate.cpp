// Opening estimate files; see open_estimate.h.
#include "editor/files/open_estimate.h"

#include "app/calc/calc_support.h"
#include "app/calc/estimate_context.h"
#include "app/calc/record_repair.h"
#include "app/data_module.h"
#include "app/eras.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/estimate_window_placement.h"
#include "editor/window/estimate_windows.h"
#include "editor/window/faces/file_host.h"
#include "editor/window/grid_layout.h"
#include "app/calc/item_tree.h"
#include "editor/window/main_window_port.h"
#include "editortools/common/wait_cursor.h"
#include "estimatefile/legacy/dos_reader.h"
#include "estimatefile/legacy/legacy_reader.h"
#include "estimatefile/nm8/nm8_reader.h"
#include "estimatefile/undo_backup.h"
#include "platform/messages.h"
#include "platform/utf8_text.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTabBar>
#include <QTreeWidget>
#include <map>

namespace nm {

namespace {

// DOS estimate files carry no version; they open as the oldest one.
constexpr int kDosVersion = 0;

bool isDosFile(const QString& fileName) {
    return QFileInfo(fileName).suffix().compare(QLatin1String("nv4"), Qt::CaseInsensitive) == 0;
}

// The amount-block and composite-price columns, which a DOS estimate's
// grid does not show.
void removeDosColumns(FileHost& w) {
    w.removeGridColumns(QStringLiteral("fZai fZGen fRoumu fRGen fKeihi fKGen fEKei fEGen fEKei1 fEGen1 fEKei2 "
                                       "fEGen2 fEKei3 fEGen3 fEKei4 fEGen4 fRouTan fHokyu fSouTan fSouKin")
                            .split(QLatin1Char(' ')));
}

// The reader of an older version: its tables, window state and result.
EstimateReader legacyReader(const legacy::LegacyFormat& format) {
    return [&format](const QString& file, const QString& key, TFrmDbm& dbm) {
        legacy::LoadTargets targets{dbm.TblKen, dbm.TblMei, dbm.TblKbn, dbm.TblGrd, dbm.TblMem, dbm.TblRep};
        nm8::WindowState window;
        EstimateReadResult result;
        result.version = legacy::LoadLegacyFile(format, file, key, targets, &window, nullptr, {}, &result.refusal);
        result.window = window;
        return result;
    };
}

// Versions 1 to 4: their grid columns are handed back for the window.
EstimateReader windowGridReader(const legacy::LegacyFormat& format) {
    return [&format](const QString& file, const QString& key, TFrmDbm& dbm) {
        legacy::LoadTargets targets{dbm.TblKen, dbm.TblMei, dbm.TblKbn, dbm.TblGrd, dbm.TblMem, dbm.TblRep};
        EstimateReadResult result;
        result.version =
            legacy::LoadLegacyFile(format, file, key, targets, nullptr, &result.gridColumns, {}, &result.refusal);
        return result;
    };
}

std::map<QString, EstimateReader>& readers() {
    static std::map<QString, EstimateReader> table = {
        {QStringLiteral(".nm8"),
         [](const QString& file, const QString& key, TFrmDbm& dbm) {
             nm8::LoadTargets targets{dbm.TblKen, dbm.TblMei, dbm.TblKbn, dbm.TblMLog,
                                      dbm.TblGrd, dbm.TblMem, dbm.TblRep};
             nm8::WindowState window;
             EstimateReadResult result;
             result.version = nm8::LoadMisFile8(file, key, targets, &window, &result.refusal);
             result.window = window;
             return result;
         }},
        {QStringLiteral(".nm7"), legacyReader(legacy::nm7Format())},
        {QStringLiteral(".nm6"), legacyReader(legacy::nm6Format())},
        {QStringLiteral(".nm5"), legacyReader(legacy::nm5Format())},
        {QStringLiteral(".nm4"), windowGridReader(legacy::nm4Format())},
        // ".nm3", ".nma", ".nem" and every extension of no other version.
        {QString(), windowGridReader(legacy::nm3Format())},
        {QStringLiteral(".nv4"),
         [](const QString& file, const QString& key, TFrmDbm& dbm) {
             const ProgramSettings s = mainWindowPort().settings();
             EstimateReadResult result;
             result.version = dos::LoadMisFileNv4(file, key, {dbm.TblKen, dbm.TblMei, dbm.TblKbn},
                                                  {s.gKinHa, s.gGSyori}, {}, &result.refusal)
                                  ? kDosVersion
                                  : kReadRefused;
             return result;
         }},
    };
    return table;
}

// At the end of an opening the data module's tables are left closed, the
// items table on its primary index, however the opening ended.
struct CloseOpenerTables {
    TFrmDbm& dbm;
    ~CloseOpenerTables() {
        for (db::Table* t : {&dbm.TblKen, &dbm.TblMei, &dbm.TblKbn, &dbm.TblMem, &dbm.TblMLog, &dbm.TblRep,
                             &dbm.TblGrd})
            t->Close();
        dbm.TblKbn.SetIndexName({});
    }
};

void openTable(db::Table& t) {
    if (!t.Active()) t.Open();
}

bool header(TFrmDbm& dbm, const QString& key) {
    ReopenOnIndex(dbm.TblKen, {});
    return dbm.TblKen.FindKey({key});
}

QString settingText(TFrmDbm& dbm, const char* field) {
    db::Table& drv = dbm.TblDrv;
    if (!drv.Active() || drv.IsEmpty()) return {};
    drv.First();
    db::Field* f = drv.FindField(QLatin1String(field));
    return f ? f->AsString() : QString();
}

// Estimates of versions before 6.
void fixBefore600(TFrmDbm& dbm, const QString& key, int version) {
    if (header(dbm, key)) {
        dbm.TblKen.Edit();
        dbm.TblKen.FieldByName("fYusen").SetAsString(settingText(dbm, "fYusen"));
        dbm.TblKen.FieldByName("fTanKu").SetAsString(QStringLiteral("1"));
        if (version < 500) SetCreateDate(dbm.TblKen);
        dbm.TblKen.Post();
    }
    ReattachDetachedItems(dbm, key);
}

bool isZeroDate(const db::Field& f) {
    // Date 0 is the platform's day zero, 30 December 1899.
    return f.IsNull() || !f.AsDateTime().isValid() || f.AsDateTime().date() <= QDate(1899, 12, 30);
}

// A creation date from the last edit, where the file has none.
void fixCreationDate(TFrmDbm& dbm, const QString& key) {
    if (!header(dbm, key)) return;
    db::Field& cr = dbm.TblKen.FieldByName("fCrDate");
    const db::Field& ed = dbm.TblKen.FieldByName("fEdDate");
    if (!isZeroDate(cr) || isZeroDate(ed)) return;
    dbm.TblKen.Edit();
    cr.SetValue(ed.Value());
    dbm.TblKen.Post();
}

// Estimates before version 8 get their calendar kind and no print
// colours.
void fixBefore800(TFrmDbm& dbm, const QString& key) {
    if (!header(dbm, key)) return;
    SetRekiKubun(dbm.TblKen, dbm.TblRki);
    header(dbm, key);
    dbm.TblKen.Edit();
    dbm.TblKen.FieldByName("fPrtColor1").SetAsInteger(0x1FFFFFFF);
    dbm.TblKen.FieldByName("fPrtColor2").SetAsInteger(0x1FFFFFFF);
    dbm.TblKen.Post();
}

// The window's detail page and the cover page, in this order.
void detailThenCover(FileHost& w) {
    w.showPage(kPageDetail);
    w.showPage(kPageCover);
}

// The window as the file was saved.
void applyWindowState(FileHost& w, const nm8::WindowState& state) {
    if (state.treeHidden) w.setTreeVisible(false);
    if (state.detailPattern < 2) {
        if (QAction* a = w.menuItem(QStringLiteral("MnPat0"))) a->setChecked(true);
    } else if (state.detailPattern > 10 && state.detailPattern <= 15) {
        if (QAction* a = w.menuItem(QStringLiteral("MnPat%1").arg(state.detailPattern - 10))) a->setChecked(true);
    }
    MainWindowPort& main = mainWindowPort();
    if (!state.memoTab1.isEmpty()) main.setMemoTitle(0, state.memoTab1);
    if (!state.memoTab2.isEmpty()) main.setMemoTitle(1, state.memoTab2);
}

// The grid's columns: from the layout rows, or for versions before 5 the
// file's columns on the window's grid, stored as its rows.
void layOutGrid(TFrmDbm& dbm, FileHost& w, int version, const std::vector<nm8::GridColumnState>& fileColumns) {
    const QString key = w.Name();
    const QString folder = dbm.GetAliasPath(QStringLiteral("NMRAINI8"));
    if (version >= 500) {
        if (version == 500 && w.TblKen.FieldByName("fPHyo").AsString() == QStringLiteral("3"))
            ConvertGridPHyo3(dbm.TblGrd, key);
        if (!w.CreateMeiGrid(w.GetMeisaiPattern())) {
            ensureDefaultPatternFiles(folder);
            w.LoadGridIniData(findPatternFile(folder, patternFileName(1)), 1);
            w.CreateMeiGrid(1);
        }
        return;
    }
    w.setFileColumns(fileColumns, mainWindowPort().screenDpi());
    w.GridDataToFileMod();
    dbm.TblGrd.Open();
    if (dbm.TblGrd.FindKey({key, 2, 1})) dbm.TblGrd.Delete();
    dbm.TblGrd.Close();
}

// The settings' tax rate against the estimate's.
void askTaxRate(TFrmDbm& dbm, FileHost& w) {
    db::Table& drv = dbm.TblDrv;
    if (!drv.Active() || drv.IsEmpty() || w.TblKen.IsEmpty()) return;
    drv.First();
    const int rate = drv.FieldByName("fZRitsu").AsInteger();
    if (rate == w.TblKen.FieldByName("fZRitsu").AsInteger()) return;
    messages().beep();
    if (showMessage(u("\r\n消費税率が現在の値と違います。消費税率を変更しますか？"), MsgIcon::Question,
                    MsgButtons::YesNo) != MsgResult::Yes)
        return;
    w.DsrKen.Edit();
    w.TblKen.FieldByName("fZRitsu").SetAsInteger(rate);
    w.DsrKen.Post();
    for (db::Table* t : {&dbm.TblKen, &dbm.TblMei, &dbm.TblKbn}) t->Close();
    dbm.TblKbn.SetIndexName({});
    w.DsrKen.Resync();
    // The changed rate is a change of the estimate: closing asks to save it.
    w.state().SaveFlg = true;
    w.runHandler(QStringLiteral("TblKenfZRitsuValidate"), QStringLiteral("fZRitsu"));
}

// An era that the era table lacks.
void askEra(FileHost& w) {
    messages().beep();
    if (showMessage(u("元号ファイルに登録されていない元号が使用されています。この元号を登録しますか？"),
                    MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
        return;
    w.runHandler(QStringLiteral("RegisterEra"), QStringLiteral("fNengo2"));
    w.SetRekiComboBox();
}

}  // namespace

void registerEstimateReader(const QString& extension, EstimateReader reader) {
    readers()[extension.toLower()] = std::move(reader);
}

EstimateReader estimateReaderFor(const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : name.mid(dot).toLower();
    auto& table = readers();
    if (const auto it = table.find(ext); it != table.end()) return it->second;
    if (const auto it = table.find(QString()); it != table.end()) return it->second;
    return {};
}

QString estimateCaption(const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    return name.left(std::max<qsizetype>(0, name.size() - 4));
}

bool estimateAlreadyOpen(TFrmDbm& dbm, const QString& fileName) {
    const QString wanted = fileName.toUpper();
    db::Table& ken = dbm.TblKen;
    openTable(ken);
    ken.CancelRange();
    for (ken.First(); !ken.Eof(); ken.Next())
        if (ken.FieldByName("fPass").AsString().toUpper() == wanted) return true;
    return false;
}

int prepareOpenedEstimate(TFrmDbm& dbm, EstimateContext& ctx, const QString& key, int version,
                          CallLines* calls) {
    CloseOpenerTables closer{dbm};
    AddRootItem(dbm, key);
    if (version < 600) fixBefore600(dbm, key, version);
    fixCreationDate(dbm, key);
    RepairLoadedTotals(dbm, ctx, key, version);
    if (version < 800) fixBefore800(dbm, key);
    int era = kEraKnown;
    if (header(dbm, key)) era = CheckRekiKubun(dbm.TblKen, dbm.TblRki);
    SetKouFlgAll(dbm, key);
    // The tree must not loop: SetKouFlgAll walks the parents, this the calls.
    CallLines read = readCallLines(dbm.TblMei, key);
    itemsInPrintOrder(read, 0);
    if (calls) *calls = std::move(read);
    return era;
}

TFrmMis* OpenMisFile(const QString& fileNameIn, int mode, const QString& presentAs) {
    if (!FrmDbm) return nullptr;
    TFrmDbm& dbm = *FrmDbm;
    const QString fileName = QDir::cleanPath(QFileInfo(fileNameIn).absoluteFilePath());
    WaitCursor wait;
    CloseOpenerTables closer{dbm};
    MainWindowPort& main = mainWindowPort();

    // The work tables, and an estimate opened once only.
    for (db::Table* t : {&dbm.TblKen, &dbm.TblMei, &dbm.TblKbn, &dbm.TblMLog, &dbm.TblRep}) openTable(*t);
    if (estimateAlreadyOpen(dbm, fileName)) {
        messages().beep();
        showMessage(u("ﾌｧｲﾙ ") + QFileInfo(fileName).fileName() + u(" は既に開かれています"), MsgIcon::Warning);
        return nullptr;
    }
    const EstimateReader reader = estimateReaderFor(fileName);

    // The guides.
    main.ensureGuides();
    // The guides paint; keys typed meanwhile wait for the new window.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // The window; a maximised window gives way to it.
    TFrmMis* window = placeNewEstimateWindow(main);
    FileHost& w = faceOf<FileHost>(*window);
    const QString key = w.Name();

    try {
        // The file read by the reader of its extension.
        EstimateReadResult read;
        if (reader) {
            read = reader(fileName, key, dbm);
        } else {
            read.version = kReadOtherVersion;
        }
        if (read.version == kReadRefused || read.version == kReadOtherVersion) {
            if (read.version == kReadRefused && !read.refusal.message.isEmpty()) showRefusal(read.refusal);
            if (read.version == kReadOtherVersion) {
                messages().beep();
                showMessage(legacy::kOtherVersionMessage, MsgIcon::Warning);
            }
            w.discard();
            return nullptr;
        }
        const int version = read.version;
        if (isDosFile(fileName)) removeDosColumns(w);
        // A file that gave no estimate (no header row) opens nothing: an
        // empty window would let Save write over the file.
        if (!header(dbm, key)) {
            messages().beep();
            showMessage(QFileInfo(fileName).suffix().compare(QStringLiteral("nm8"), Qt::CaseInsensitive) == 0
                            ? nm8::kNotNm8FileMessage
                            : legacy::kOtherVersionMessage,
                        MsgIcon::Warning);
            w.discard();
            return nullptr;
        }

        // Repairs of older versions on the tables.
        EstimateContext ctx;
        const ProgramSettings settings = main.settings();
        ctx.gKinHa = settings.gKinHa;
        ctx.gTaniPer = settings.gTaniPer;
        ctx.gSyori = settings.gGSyori;
        ctx.tanSyo = settings.gTanSyo;
        // The calling lines read by the check of the tree build the window's
        // tree unless a recalculation writes the lines in between.
        CallLines calls;
        const CallLines* treeCalls = &calls;
        const int era = prepareOpenedEstimate(dbm, ctx, key, version, &calls);
        if (version >= 600 && read.window) applyWindowState(w, *read.window);

        // Rounding, caption and backup name.
        w.TblKen.Refresh();
        w.DsrKen.Resync();
        w.state().mKinha = w.TblKen.FieldByName("fKinHa").AsInteger();
        w.state().mTaniPer = w.TblKen.FieldByName("fTaniPer").AsInteger();
        QString caption = estimateCaption(fileName);
        w.hostWidget()->setWindowTitle(caption);
        w.state().BackUpFName = nm8::makeBackUpFName(caption, QDateTime::currentDateTime());

        // The path under which the estimate is kept.
        if (mode == kOpenPresentAs || mode == kOpenAsNew) {
            w.DsrKen.Edit();
            db::Field& pass = w.TblKen.FieldByName("fPass");
            if (mode == kOpenAsNew)
                pass.SetAsString(QString());
            else if (!presentAs.isEmpty() && QFileInfo::exists(presentAs))
                pass.SetAsString(QDir::cleanPath(QFileInfo(presentAs).absoluteFilePath()));
            else
                pass.Clear();
            w.DsrKen.Post();
            w.state().SaveFlg = false;
        }
        if (mode == kOpenPresentAs) {
            caption = estimateCaption(presentAs);
            w.hostWidget()->setWindowTitle(caption);
            w.state().BackUpFName = nm8::makeBackUpFName(caption, QDateTime::currentDateTime());
            w.state().SaveFlg = true;
            detailThenCover(w);
        }

        // The window shows the repaired header.
        w.TblKen.Refresh();
        w.TblKbn.Refresh();
        w.DsrKen.Resync();
        if (isDosFile(fileName)) detailThenCover(w);
        w.SetLabel();

        // A full recalculation asked for by the file or the command line.
        if (w.TblKen.FieldByName("fKeiKu").AsString() == QStringLiteral("1") || mode == kOpenPresentAs) {
            w.runHandler(QStringLiteral("K11Click"), QString());
            main.setUndoFlg(false);
            treeCalls = nullptr;
            w.TblKen.Refresh();
            w.DsrKen.Resync();
        }

        // The grid layout and the construction-item tree.
        layOutGrid(dbm, w, version, read.gridColumns);
        w.buildTree(w.rootNodeText(), treeCalls);

        // Toolbar buttons, calculation settings and the memo page last shown.
        for (const char* b : {"SpSave", "SpPrt", "SpHaba", "SpKin", "SpSai", "SpFuku", "SpMail", "SpDEdit", "SpFuEdit"})
            main.setButtonEnabled(QLatin1String(b), true);
        w.SetTeikaGridHeader();
        w.DisplayKeisanSettei();
        w.TblMem.First();
        if (!w.TblMem.IsEmpty() && w.TblMem.FieldByName("fPage").AsInteger() == 1) w.TabCtl1->setCurrentIndex(1);
        w.FormActivate();

        // The tax rate and the era, asked when the estimate needs them.
        askTaxRate(dbm, w);
        if (era == kEraUnknown) askEra(w);
        // The lines as the first backup copy writes them, so that the first
        // post costs no more than later ones.
        nm8::PrimeBackupLines(key, gBackUpDir, w.state().BackUpFName, w.state().BackupLines, dbm.TblMei);
        // A backup copy ("~=" name in the backup folder) holds work that was
        // never saved: the estimate counts as changed until it is saved.
        const QFileInfo opened(fileName);
        if (!gBackUpDir.isEmpty() && opened.fileName().startsWith(QStringLiteral("~=")) &&
            QDir(opened.absolutePath()) == QDir(gBackUpDir))
            w.state().SaveFlg = true;
    } catch (...) {
        w.discard();
        throw;
    }
    return window;
}

QString askEstimateFile(QWidget* parent) {
    const QString filters =
        u("ﾈﾓﾘｱ ﾌｧｲﾙ (*.nm8 *.nm7 *.nm6 *.nm5 *.nm4 *.nm3 *.nma *.nem);;ﾈﾓﾘｱ 8 (*.nm8);;ﾈﾓﾘｱ 7 (*.nm7);;"
          "ﾈﾓﾘｱ 6 (*.nm6);;ﾈﾓﾘｱ 1-5 (*.nm5 *.nm4 *.nm3 *.nma *.nem);;ﾈﾓﾘｱDOSﾌｧｲﾙ(*.nv4)");
    QFileDialog dialog(parent, QString(), QDir::currentPath(), filters);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("nm7"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

}  // namespace nm
