// TFrmHin: the page "品名マスタ管理": the registry of item master folders
// (M9hink.DB) with its row rules, the current master's label, the path
// button, the creation of a new item master and the copy dialog.
#include "app/data_module.h"
#include "app/masters/folders/item_master_folders.h"
#include "controls/control_errors.h"
#include "editortools/common/wait_cursor.h"
#include "masters/folders/master_copy_dialog.h"
#include "masters/item_master_window.h"
#include "masters/set_window.h"
#include "platform/app_paths.h"
#include "platform/db/database.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace nm {

namespace {

std::vector<TColumn> folderColumns() {
    std::vector<TColumn> out;
    for (const auto& [field, width] : {std::pair{"fCD", 56}, {"fMei", 200}, {"fPath", 420}}) {
        // The rule is used without a null check, so each of these three fields must have an entry
        // in `FolderFieldRules`.
        const FieldRule* rule = FindFieldRule(FolderFieldRules(), QString::fromLatin1(field));
        TColumn c;
        c.FieldName = QString::fromLatin1(field);
        c.Title = rule->label;
        c.Width = width;
        out.push_back(c);
    }
    return out;
}

}  // namespace

void TFrmHin::buildFolderPage(QWidget* page) {
    DBGrd6 = new TNMGrid(page);
    DBGrd6->setObjectName(QStringLiteral("DBGrd6"));
    DBGrd6->SetDataSource(DsrHik);
    DBGrd6->SetWholeTitles(true);
    DBGrd6->SetColumns(folderColumns());
    DBGrd6->OnColEnter = [this] { columnEntered(*DBGrd6, FolderFieldRules()); };
    auto button = [page](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), page);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    BtnPath = button("BtnPath", "ﾊﾟｽ参照...");
    BtnHCopy = button("BtnHCopy", "品名ﾏｽﾀ ｺﾋﾟｰ");
    BtnNew = button("BtnNew", "新規作成");
    connect(BtnPath, &QPushButton::clicked, this, [this] { BtnPathClick(); });
    connect(BtnHCopy, &QPushButton::clicked, this, [this] { BtnHCopyClick(); });
    connect(BtnNew, &QPushButton::clicked, this, [this] { BtnNewClick(); });
    LaHik = new QLabel(page);
    LaHik->setObjectName(QStringLiteral("LaHik"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("現在使用中のマスタ ："), page));
    top->addWidget(LaHik, 1);
    top->addWidget(BtnPath);
    top->addWidget(BtnHCopy);
    top->addWidget(BtnNew);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(DBGrd6, 1);
    // `chooseFolder` is a member that `BtnHCopyClick` also passes on to the copy dialog. Replacing
    // it changes how both ask for folders.
    chooseFolder = [this](const QString& caption, const QString& start) { return AskFolder(this, caption, start); };
}

int TFrmHin::currentHikCD() {
    try {
        // `TblDrv` is opened on demand. Any `std::exception`, a failed open included, counts as no
        // current master (0).
        if (!dbm_.TblDrv.Active()) dbm_.TblDrv.Open();
        const db::Field& f = dbm_.TblDrv.FieldByName("fHikCD");
        return f.IsNull() ? 0 : f.AsInteger();
    } catch (const std::exception&) {
        return 0;
    }
}

QString TFrmHin::currentMasterFolder() {
    const int code = currentHikCD();
    if (code == 0) return {};
    // A separate table object on the registry is used for the lookup. Errors from opening it reach
    // the caller.
    db::Table registry(dbm_.DbIni, TblHik.TableName());
    registry.Open();
    // The stored path gets a trailing delimiter. An unknown code gives an empty string.
    return registry.FindKey({code}) ? IncludeTrailingDelimiter(registry.FieldByName("fPath").AsString()) : QString();
}

void TFrmHin::ShowCurrentMaster() {
    // The label reads "未選択" when there is no current code, when the lookup throws, or when the
    // code is not in the registry.
    QString text = QStringLiteral("未選択");
    if (const int code = currentHikCD(); code != 0) {
        try {
            if (!dbm_.TblHik.Active()) dbm_.TblHik.Open();
            // This lookup moves the cursor of the shared `dbm_.TblHik`, unlike
            // `currentMasterFolder`.
            if (dbm_.TblHik.FindKey({code}))
                text = QString::number(code) + QStringLiteral(" ") + dbm_.TblHik.FieldByName("fMei").AsString();
        } catch (const std::exception&) {
        }
    }
    LaHik->setText(text);
}

void TFrmHin::installFolderEvents() {
    ApplyFieldRules(TblHik, FolderFieldRules());
    TblHik.BeforePost = [](db::Table& t) { CheckRequiredFields(t, FolderFieldRules()); };
    // A path the field cannot keep whole is refused, never cut or altered.
    TblHik.FieldByName("fPath").OnSetText = [](db::Field& f, const QString& text) {
        // The message is shown first, then `Abort` is thrown, so the field keeps its previous
        // text.
        if (const QString problem = FolderPathProblem(text); !problem.isEmpty()) {
            showError(problem);
            throw Abort();
        }
        f.SetAsString(text);
    };
    TblHik.BeforeDelete = [](db::Table& t) {
        // Delete is refused while the registry holds one record or fewer, so at least one item
        // master stays registered.
        if (t.RecordCount() > 1) return;
        showWarning(QStringLiteral("このレコードは削除できません。見積書を作成するには、少なくとも１件の品名マスタが必要です。"));
        throw Abort();
    };
    // A changed path of the current master takes effect at once.
    auto afterChange = [this](db::Table& t) {
        const int current = currentHikCD();
        // After a post or delete the cursor row is compared with the current master's code. Any
        // other row only refreshes the count. The work is queued with a zero timer, so it runs
        // after the table has finished its post or delete.
        if (current == 0 || t.IsEmpty() || t.FieldByName("fCD").AsInteger() != current) {
            QTimer::singleShot(0, this, [this] { ShowRecordCount(); });
            return;
        }
        // The path is copied now, because the cursor may move before the queued work runs.
        const QString folder = t.FieldByName("fPath").AsString();
        QTimer::singleShot(0, this, [this, folder] {
            ShowRecordCount();
            // The class list is reloaded only when `OpenHinMaster` succeeds. The label is
            // refreshed either way.
            if (OpenHinMaster(IncludeTrailingDelimiter(folder))) LoadClassList();
            ShowCurrentMaster();
        });
    };
    TblHik.AfterPost = afterChange;
    TblHik.AfterDelete = afterChange;
}

void TFrmHin::BtnPathClick() {
    if (!TblHik.Active()) return;
    const QString folder =
        chooseFolder(QStringLiteral("フォルダを選択して下さい。"), TblHik.IsEmpty() ? QString() : TblHik.FieldByName("fPath").AsString());
    if (folder.isEmpty()) return;
    RunReported([&] {
        DsrHik->Edit();
        // `SetText` passes through `OnSetText`, so a path the field cannot hold is refused there.
        // The trailing delimiter is added before that check.
        TblHik.FieldByName("fPath").SetText(IncludeTrailingDelimiter(folder));
        DsrHik->RecordChanged();
    });
}

void TFrmHin::emptyHinMaster() {
    WaitCursor wait;
    // Every table on the item database is closed before emptying. They are reopened in reverse
    // order afterwards.
    for (db::Table* t : {&TblHin, &TblHin2, &TblHme, &dbm_.TblHin, &dbm_.TblHme}) t->Close();
    RunReported([this] {
        // Both tables are emptied under one transaction. `Commit` is reached only when both were
        // emptied without an exception.
        db::Database::Transaction transaction(dbm_.DbHin);
        for (const QString& name : {kItemTableFile, kClassTableFile}) {
            db::Table t(dbm_.DbHin, name);
            t.Open();
            t.EmptyTable();
        }
        transaction.Commit();
    });
    // Reopening runs even when emptying failed, and the class list and combo are refreshed after
    // it.
    RunReported([this] {
        for (db::Table* t : {&dbm_.TblHme, &dbm_.TblHin, &TblHme, &TblHin2, &TblHin}) t->Open();
    });
    LoadClassList();
    Combo1Change();
}

void TFrmHin::createHinMaster(const QString& folder) {
    WaitCursor wait;
    // Only `TblHin` and `TblHme` are closed here. They are reopened on the tables just created.
    for (db::Table* t : {&TblHin, &TblHme}) t->Close();
    RunReported([&] {
        db::Database target(folder, db::Durability::Durable);
        CreateItemMasterTables(target);
    });
    RunReported([this] {
        TblHme.Open();
        TblHin.Open();
    });
    // The data sources are told their datasets changed, so bound grids reload.
    DsrHin->DataSetChanged();
    DsrHme->DataSetChanged();
}

void TFrmHin::BtnNewClick() {
    QString folder = chooseFolder(QStringLiteral("品名マスタを新規作成するフォルダを選択して下さい。"), ProgramDir());
    if (folder.isEmpty()) return;
    // The delimiter is added before the path check, so the path is checked in the form it will be
    // used.
    folder = IncludeTrailingDelimiter(folder);
    if (const QString problem = FolderPathProblem(folder); !problem.isEmpty()) {
        showError(problem);
        return;
    }
    if (FolderHasFile(folder, kItemTableFile)) {
        // A folder counts as in use when it is the registry's current master or the path of the
        // `NMRAHIN8` alias.
        const bool current = SameFolder(folder, currentMasterFolder()) ||
                             SameFolder(folder, dbm_.GetAliasPath(QStringLiteral("NMRAHIN8")));
        // A folder not in use has its item master files trashed after confirmation and is then
        // created fresh. A folder in use is only emptied in place after a warning, and is never
        // recreated.
        if (!current) {
            if (showMessage(QStringLiteral("品名マスタが既に存在します。この品名マスタの内容を全て削除しますか？"),
                            MsgIcon::Question, MsgButtons::OkCancel) != MsgResult::Ok)
                return;
            if (!TrashItemMasterFiles(folder)) {
                showError(QStringLiteral("品名マスタを削除できません。\r\n") + folder);
                return;
            }
        } else {
            messages().beep();
            if (showMessage(QStringLiteral("指定したフォルダの品名マスタは現在使用中です。使用中の品名マスタの内容を全て削除しますか？。"),
                            MsgIcon::Warning, MsgButtons::OkCancel) == MsgResult::Ok)
                emptyHinMaster();
            return;
        }
    }
    createHinMaster(folder);
}

void TFrmHin::BtnHCopyClick() {
    // When `CheckBrowseMode` fails, nothing is closed and the copy dialog is not shown.
    if (!RunReported([this] { DsrHin->CheckBrowseMode(); })) return;
    // Both item tables stay closed for as long as the dialog runs. They are reopened after it,
    // whatever its outcome.
    TblHin.Close();
    TblHin2.Close();
    {
        // The dialog gets the current master folder and the alias path. Its scope ends here, so it
        // is destroyed before the tables are reopened.
        TFrmFld3 dialog({currentMasterFolder(), dbm_.GetAliasPath(QStringLiteral("NMRAHIN8"))}, this);
        dialog.chooseFolder = chooseFolder;
        dialog.exec();
    }
    RunReported([this] {
        TblHin2.Open();
        TblHin.Open();
    });
    // The combo is refreshed on the reopened tables, so the grid shows what the copy left.
    Combo1Change();
}

}  // namespace nm
