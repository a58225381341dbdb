// Opening the small master editors from the main window's master menu
// ("提出先(&C)" K8Click ... "複合単価式(&F)" K13Click, "元号(&W)"
// MnGengoClick), the era editor on an unknown era, and the two pick dialogs
// the estimate window opens.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QWidget;

namespace nm {

class TFrmDbm;
class TFrmMasterGrid;

// The form of a main-window handler ("K8Click" → "TFrmTis"); empty for
// another handler.
QString MasterFormOfHandler(const QString& handler);

// Creates the form by name ("TFrmTis", "TFrmKis2", ...).
std::unique_ptr<TFrmMasterGrid> CreateMasterForm(TFrmDbm& dbm, const QString& form, QWidget* owner);

// Creates the handler's form (the remarks with InitMod 1 when the sender is
// "N18" "明細備考(&N)", else 0), shows it modally and frees it. Gives the
// table file the form edited, or "" for another handler.
QString OpenMasterEditor(TFrmDbm& dbm, QWidget* owner, const QString& handler, const QString& sender);

// The era table editor opened on a new row holding an era that an estimate
// uses and the table lacks: its name and offset, the letter left to type.
void RegisterEra(TFrmDbm& dbm, QWidget* owner, const QString& name, int offset);

// "条件名選択": the condition names of the chosen row (fMei1 to fMei6), or
// nullopt when cancelled.
std::optional<QStringList> PickConditionNames(TFrmDbm& dbm, QWidget* owner);

// "明細印刷ﾍｯﾀﾞ選択": the chosen header code, 0 for "自動", or nullopt when
// cancelled.
std::optional<int> PickPrintHeader(TFrmDbm& dbm, QWidget* owner);

}  // namespace nm
