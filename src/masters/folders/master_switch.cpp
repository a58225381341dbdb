// TFrmHin: the item master list Combo2 and the switch of the current item
// master: the database NMRAHIN8 pointed at the chosen folder, the settings
// row's fHikCD posted, and the set window and the guides read again.
#include "app/data_module.h"
#include "app/masters/folders/item_master_folders.h"
#include "controls/control_errors.h"
#include "editortools/common/wait_cursor.h"
#include "masters/folders/item_master_switch.h"
#include "masters/item_master_window.h"
#include "masters/set_window.h"
#include "platform/app_paths.h"
#include "platform/messages.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>

namespace nm {

namespace {

// The list changes only through its drop-down: of the keys only F4,
// Alt+Down, Tab and Enter pass; the wheel does not turn it.
class DropDownOnly : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel) return true;
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_F4:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter: return false;
        case Qt::Key_Down: return !(key->modifiers() & Qt::AltModifier);
        default: return true;
        }
    }
};

// "code" + four blanks cut to four characters, a blank and the name.
QString masterEntry(int code, const QString& name) {
    return (QString::number(code) + QStringLiteral("    ")).left(4) + QStringLiteral(" ") + name;
}

}  // namespace

void TFrmHin::FillMasterList() {
    if (Combo2->property("nmFiltered").isNull()) {
        Combo2->installEventFilter(new DropDownOnly(Combo2));
        Combo2->setProperty("nmFiltered", true);
        Combo2->setMaxVisibleItems(16);
        Combo2->setEnabled(true);
        connect(Combo2, &QComboBox::activated, this, [this](int index) { Combo2CloseUp(index); });
    }
    const QSignalBlocker block(Combo2);
    Combo2->clear();
    const int current = currentHikCD();
    int kept = -1;
    try {
        db::Table list(dbm_.DbIni, TblHik.TableName());
        list.Open();
        for (; !list.Eof(); list.Next()) {
            const int code = list.FieldByName("fCD").AsInteger();
            Combo2->addItem(masterEntry(code, list.FieldByName("fMei").AsString()), code);
            if (current != 0 && code == current) kept = Combo2->count() - 1;
        }
    } catch (const std::exception&) {
    }
    ShowCurrentMaster();
    Combo2->setCurrentIndex(kept);
    oldItemIndex_ = kept;
}

// On leaving the folder page: the list from the edited registry; when the
// current master is no longer among its rows, the first entry is selected
// without switching.
void TFrmHin::rebuildMasterList() {
    FillMasterList();
    if (Combo2->currentIndex() < 0 && Combo2->count() > 0) {
        const QSignalBlocker block(Combo2);
        Combo2->setCurrentIndex(0);
        oldItemIndex_ = 0;
        LoadClassList();
        Combo1Change();
    }
}

bool TFrmHin::OpenHinMaster(const QString& folder) {
    const QString former = dbm_.GetAliasPath(QStringLiteral("NMRAHIN8"));
    auto closeAll = [this] {
        for (db::Table* t : {&TblHin, &TblHin2, &TblHme}) {
            if (t->Editing()) t->Cancel();
            t->Close();
        }
        if (setWindow_) setWindow_->CloseTables();
    };
    auto openAll = [this] {
        for (db::Table* t : {&TblHin2, &TblHme, &TblHin}) t->Open();
    };
    closeAll();
    QString failure;
    try {
        dbm_.SetDatabaseFolder(QStringLiteral("NMRAHIN8"), folder);
        openAll();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure.isEmpty()) return true;
    // The messages, then the former item master taken back.
    QString text;
    for (const QString& line : failure.split(QLatin1Char('\n'))) text += line + QStringLiteral("\r\n");
    showMessage(text);
    closeAll();
    try {
        dbm_.SetDatabaseFolder(QStringLiteral("NMRAHIN8"), former);
        openAll();
    } catch (const std::exception&) {
        for (db::Table* t : {&TblHin, &TblHin2, &TblHme}) t->Close();
    }
    if (setWindow_) setWindow_->ReopenTables();
    DsrHin->DataSetChanged();
    DsrHme->DataSetChanged();
    return false;
}

void TFrmHin::Combo2CloseUp(int index) {
    if (index == oldItemIndex_ || index < 0) return;
    WaitCursor wait;
    bool failed = false;
    const int code = Combo2->itemText(index).left(4).trimmed().toInt();
    QString folder;
    QString name;
    {
        db::Table registry(dbm_.DbIni, TblHik.TableName());
        registry.Open();
        if (registry.FindKey({code})) {
            folder = registry.FieldByName("fPath").AsString();
            name = registry.FieldByName("fMei").AsString();
        }
    }
    if (folder.isEmpty()) {
        // A row without a folder cannot become current: nothing changes.
        const QSignalBlocker block(Combo2);
        Combo2->setCurrentIndex(oldItemIndex_);
        return;
    }
    // No grid layout is saved at close unless the switch succeeds.
    resetFlg_ = true;
    folder = IncludeTrailingDelimiter(folder);
    const QString missing = MissingTablesWarning(folder);
    if (!missing.isEmpty()) {
        showWarning(missing);
        failed = true;
    } else {
        if (!RunReported([this] { DsrHin->CheckBrowseMode(); })) {
            failed = true;
        } else {
            if (OpenHinMaster(folder) && TblHin.Active()) {
                RunReported([&] {
                    dbm_.TblDrv.Edit();
                    dbm_.TblDrv.FieldByName("fHikCD").SetAsInteger(code);
                    dbm_.TblDrv.Post();
                });
                if (setWindow_) setWindow_->ReopenTables();
                resetFlg_ = false;
                if (itemMasterSwitchHooks().reopened) itemMasterSwitchHooks().reopened(name);
            } else {
                failed = true;
                if (itemMasterSwitchHooks().reopened) itemMasterSwitchHooks().reopened(QString());
            }
        }
    }
    if (failed) {
        const QSignalBlocker block(Combo2);
        Combo2->setCurrentIndex(oldItemIndex_);
        return;
    }
    oldItemIndex_ = index;
    ShowCurrentMaster();
    LoadClassList();
    Combo1Change();
}

}  // namespace nm
