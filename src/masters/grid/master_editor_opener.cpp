// Opening the small master editors; see master_editor_opener.h.
#include "masters/grid/master_editor_opener.h"

#include "masters/grid/customer_form.h"
#include "masters/grid/era_form.h"
#include "masters/grid/formula_forms.h"
#include "masters/grid/master_grid_form.h"

namespace nm {

// Scans the fixed handler-to-form table in order with an exact, case-sensitive match. For example,
// "K15Click" gives "TFrmKis2", while any handler not in the table gives an empty QString.
QString MasterFormOfHandler(const QString& handler) {
    static const std::pair<const char*, const char*> forms[] = {
        {"K8Click", "TFrmTis"},   {"K12Click", "TFrmTnt"}, {"K11Click", "TFrmTani"},  {"K10Click", "TFrmKom"},
        {"K9Click", "TFrmBco"},   {"K2Click", "TFrmJMei"}, {"KM1Click", "TFrmPrh"},   {"MnHatClick", "TFrmHat"},
        {"MnSyaClick", "TFrmSya"}, {"K15Click", "TFrmKis2"}, {"K13Click", "TFrmFuk1"},
        {"MnTaniKBClick", "TFrTaniKB"}, {"MnGtoNClick", "TFrGtoN"}, {"MnGengoClick", "TFrmRki"},
    };
    for (const auto& [h, form] : forms)
        if (handler == QLatin1String(h)) return QString::fromLatin1(form);
    return {};
}

// The four forms that have their own classes are matched by name first. Every other name is built
// as a plain TFrmMasterGrid from its field-table entry, or gives nullptr when FindMasterEntry
// returns no entry.
std::unique_ptr<TFrmMasterGrid> CreateMasterForm(TFrmDbm& dbm, const QString& form, QWidget* owner) {
    if (form == QLatin1String("TFrmTis")) return std::make_unique<TFrmTis>(dbm, owner);
    if (form == QLatin1String("TFrmKis2")) return std::make_unique<TFrmKis2>(dbm, owner);
    if (form == QLatin1String("TFrmFuk1")) return std::make_unique<TFrmFuk1>(dbm, owner);
    if (form == QLatin1String("TFrmRki")) return std::make_unique<TFrmRki>(dbm, owner);
    const MasterGridEntry* entry = FindMasterEntry(form);
    return entry ? std::make_unique<TFrmMasterGrid>(dbm, *entry, owner) : nullptr;
}

QString OpenMasterEditor(TFrmDbm& dbm, QWidget* owner, const QString& handler, const QString& sender) {
    std::unique_ptr<TFrmMasterGrid> form = CreateMasterForm(dbm, MasterFormOfHandler(handler), owner);
    // An unknown handler opens nothing, and the caller gets an empty table name.
    if (!form) return {};
    // Only the remarks form "TFrmBco" takes InitMod. It must run before exec, because InitMod
    // swaps the entry and reopens Tbl on the chosen remarks table.
    if (form->Entry().form == QLatin1String("TFrmBco")) form->InitMod(sender == QLatin1String("N18") ? 1 : 0);
    // The table name is read after InitMod, so for the remarks form it is the table that the
    // sender selected.
    const QString table = form->Entry().table;
    // The form is modal. The unique_ptr frees it on return, and its destructor closes the tables.
    form->exec();
    return table;
}

void RegisterEra(TFrmDbm& dbm, QWidget* owner, const QString& name, int offset) {
    TFrmRki form(dbm, owner);
    // The era row is appended before exec, so the editor opens already positioned on it.
    form.AppendEra(name, offset);
    form.exec();
}

std::optional<QStringList> PickConditionNames(TFrmDbm& dbm, QWidget* owner) {
    TFrmMasterGrid form(dbm, *FindMasterEntry(QStringLiteral("TFrmJMei")), owner);
    // Pick mode is set before exec, so the editing controls are hidden before the dialog first
    // shows.
    form.SetPickMode(TFrmMasterGrid::PickMode::ConditionNames);
    // A cancel, or any close other than Pick's accept, gives nullopt. The names are only filled
    // when Pick runs.
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return form.PickedNames;
}

std::optional<int> PickPrintHeader(TFrmDbm& dbm, QWidget* owner) {
    TFrmMasterGrid form(dbm, *FindMasterEntry(QStringLiteral("TFrmPrh")), owner);
    form.SetPickMode(TFrmMasterGrid::PickMode::PrintHeaders);
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    // The code is 0 when "自動" was pressed, otherwise it comes from the first rule's field of the
    // chosen row.
    return form.PickedCode;
}

}  // namespace nm
