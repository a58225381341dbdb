// A new estimate; see new_estimate.h.
#include "editor/files/new_estimate.h"

#include "app/calc/calc_support.h"
#include "app/data_module.h"
#include "editor/window/estimate_window_placement.h"
#include "editor/window/estimate_windows.h"
#include "editor/window/faces/file_host.h"
#include "editor/window/grid_layout.h"
#include "editor/window/main_window_port.h"
#include "editortools/common/wait_cursor.h"
#include "estimatefile/undo_backup.h"
#include "platform/settings/ini_settings.h"
#include "platform/settings/registry_settings.h"
#include "platform/utf8_text.h"

#include <QApplication>
#include <QDateTime>
#include <QTreeWidget>

namespace nm {

namespace {

// Number of new estimates made so far; the next caption uses it plus 1.
int gUntitled = 0;


// Reads fMei1..fMei6 of the TblJMe row with key 1. The table's open state is restored, also after
// an exception.
QStringList conditionNames(TFrmDbm& dbm) {
    db::Table& jme = dbm.TblJMe;
    const bool wasOpen = jme.Active();
    QStringList names;
    try {
        if (!wasOpen) jme.Open();
        if (jme.FindKey({1}))
            for (int i = 1; i <= 6; ++i) names << jme.FieldByName(QStringLiteral("fMei%1").arg(i)).AsString();
    } catch (const std::exception&) {
        // A failure part-way discards the names already read, so the answer is either all read
        // names or the defaults.
        names.clear();
    }
    if (!wasOpen) jme.Close();
    return names.isEmpty() ? defaultConditionNames() : names;
}

}  // namespace

QStringList defaultConditionNames() {
    return {u("工事名"), u("工事場所"), u("有効期限"), u("備  考"), u("概　要"), u("支払条件")};
}

// New1Click advances the counter itself, at its very end.
int untitledCounter() { return gUntitled; }
void resetUntitledCounter() { gUntitled = 0; }
void countUntitled() { ++gUntitled; }

void appendNewHeader(TFrmDbm& dbm, const QString& key, const QDate& today) {
    db::Table& drv = dbm.TblDrv;
    // Settings come from the first TblDrv row. With TblDrv closed or empty, every text setting is
    // empty and every number is 0.
    const bool haveDrv = drv.Active() && !drv.IsEmpty();
    if (haveDrv) drv.First();
    auto setting = [&](const char* field) -> const db::Field* {
        return haveDrv ? drv.FindField(QLatin1String(field)) : nullptr;
    };
    auto text = [&](const char* field) {
        const db::Field* f = setting(field);
        return f ? f->AsString() : QString();
    };
    auto number = [&](const char* field) {
        const db::Field* f = setting(field);
        // A non-numeric setting gives 0 through toInt().
        return f ? f->AsString().trimmed().toInt() : 0;
    };
    const QStringList conditions = conditionNames(dbm);

    db::Table& ken = dbm.TblKen;
    // Closes TblKen when the function leaves, also on an exception.
    CloseOnExit closer{&ken};
    ReopenOnIndex(ken, {});
    ken.Append();
    auto set = [&](const char* field, const QVariant& value) { ken.FieldByName(QLatin1String(field)).SetValue(value); };
    set("fMisNo", key);
    set("fNengo2", text("fNengo"));
    set("fYY2", today.year());
    set("fMM2", today.month());
    set("fDD2", today.day());
    set("fWa2", number("fWa"));
    set("fTRitsu", 100);
    set("fHasu", 1);
    set("fKeiCD", QStringLiteral("1"));
    set("fKeisyo", u("御中"));
    set("fZSyori", text("fZSyori"));
    set("fZRitsu", number("fZRitsu"));
    set("fZHasu", text("fZHasu"));
    set("fJyuKu", QStringLiteral("1"));
    set("fPHyo", QStringLiteral("1"));
    set("fHyodai", RegSettings::Hyodai1Str());
    set("fTaniPer", RegSettings::TaniPer());
    set("fKinHa", number("fKinHa"));
    set("fRekiKu", text("fRekiKu"));
    set("fPPatNo", QStringLiteral("1"));
    set("fTanKu", QStringLiteral("1"));
    // value(i) gives an empty string for a condition past the end of the list.
    for (int i = 0; i < 6; ++i) ken.FieldByName(QStringLiteral("fJyo%1").arg(i + 1)).SetAsString(conditions.value(i));
    for (int i = 1; i <= 5; ++i) {
        // fRou1..fRou5 fill fRoumu1..fRoumu5; a missing or null setting gives "0".
        const db::Field* rou = setting(QStringLiteral("fRou%1").arg(i).toLatin1().constData());
        ken.FieldByName(QStringLiteral("fRoumu%1").arg(i))
            .SetAsString(!rou || rou->IsNull() ? QStringLiteral("0") : rou->AsString());
    }
    set("fSyaCD", number("fSyaCD"));
    set("fYusen", text("fYusen"));
    // Runs after the explicit values, so only numeric fields still null become 0. The two
    // print-colour fields stay null.
    for (db::Field* f : ken.Fields()) {
        const QString name = f->FieldName();
        if (name == QLatin1String("fPrtColor1") || name == QLatin1String("fPrtColor2")) continue;
        if (db::IsNumericType(f->DataType()) && f->IsNull()) f->SetAsInteger(0);
    }
    ken.Post();
}

TFrmMis* New1Click() {
    // No window and no change without the data module.
    if (!FrmDbm) return nullptr;
    TFrmDbm& dbm = *FrmDbm;
    MainWindowPort& main = mainWindowPort();
    WaitCursor wait;
    struct Cleanup {
        TFrmDbm& dbm;
        // Closes TblJMe, TblKen and TblKbn on every way out, including exceptions.
        ~Cleanup() {
            dbm.TblJMe.Close();
            dbm.TblKen.Close();
            dbm.TblKbn.Close();
        }
    } cleanup{dbm};

    // The guides first, so that the new window opens beside them.
    main.ensureGuides();

    // The window, on its cover page, titled 無題n.
    TFrmMis* window = placeNewEstimateWindow(main);
    FileHost& w = faceOf<FileHost>(*window);
    const QString key = w.Name();
    w.showPage(kPageCover);
    // The counter is not advanced until the end, so a failure before then leaves the next
    // caption's number unchanged.
    const QString caption = u("無題") + QString::number(gUntitled + 1);
    w.hostWidget()->setWindowTitle(caption);
    w.state().BackUpFName = nm8::makeBackUpFName(caption, QDateTime::currentDateTime());

    // The header row and the root construction item.
    appendNewHeader(dbm, key, QDate::currentDate());
    ReopenOnIndex(dbm.TblKbn, {});
    // The root construction item: fKouNo 0, fFLG 1, fOKouNo 0. Other null fields become 0, except
    // text, logical and date-time fields.
    dbm.TblKbn.Append();
    dbm.TblKbn.FieldByName("fMisNo").SetAsString(key);
    dbm.TblKbn.FieldByName("fKouNo").SetAsInteger(0);
    dbm.TblKbn.FieldByName("fFLG").SetAsInteger(1);
    dbm.TblKbn.FieldByName("fOKouNo").SetAsInteger(0);
    for (db::Field* f : dbm.TblKbn.Fields())
        if (f->IsNull() && f->DataType() != db::FieldType::Alpha && f->DataType() != db::FieldType::Logical &&
            f->DataType() != db::FieldType::DateTime)
            f->SetAsInteger(0);
    dbm.TblKbn.Post();

    // Composite pricing off; the window shows the new header.
    main.setButtonDown(QStringLiteral("SpFuku"), false);
    main.setButtonDown(QStringLiteral("SpFuEdit"), false);
    w.TblKen.Refresh();
    w.TblKbn.Refresh();
    w.DsrKen.Resync();
    w.DsrKen.DataSetChanged();
    w.SetLabel();

    // The grid columns of the standard patterns.
    const QString folder = dbm.GetAliasPath(QStringLiteral("NMRAINI8"));
    // The default pattern files are made sure of before patterns 1 and 2 are loaded; the grid is
    // then built with pattern 1.
    ensureDefaultPatternFiles(folder);
    w.LoadGridIniData(findPatternFile(folder, patternFileName(1)), 1);
    w.LoadGridIniData(findPatternFile(folder, patternFileName(2)), 2);
    w.CreateMeiGrid(1);

    // The layout slots from the ini file.
    {
        db::Table& rep = dbm.TblRep;
        CloseOnExit closeRep{&rep};
        ReopenOnIndex(rep, {});
        for (int n = 1; n <= 10; ++n) {
            // Slots 1..10: an existing row is edited, otherwise a row with the key and slot number
            // is appended. Each gets its report file name from the ini settings.
            if (rep.FindKey({key, n})) {
                rep.Edit();
            } else {
                rep.Append();
                rep.FieldByName("fMisNo").SetAsString(key);
                rep.FieldByName("fGyoNo").SetAsInteger(n);
            }
            rep.FieldByName("fName").SetAsString(IniSettings::ReportFile(n));
            rep.Post();
        }
    }

    // The construction-item tree under the caption.
    w.buildTree(caption);

    // Active, unchanged, with its toolbar buttons.
    w.FormActivate();
    // Cleared after activation, so the new window starts as unchanged.
    w.state().SaveFlg = false;
    // The mail and edit buttons are enabled only when this is the only estimate window.
    if (estimateWindows().size() == 1) {
        main.setButtonEnabled(QStringLiteral("SpMail"), true);
        main.setButtonEnabled(QStringLiteral("SpDEdit"), true);
    }
    w.DisplayKeisanSettei();
    // The next new estimate takes the next number.
    ++gUntitled;
    return window;
}

}  // namespace nm
