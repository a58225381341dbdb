// The small masters edited in one grid each: per form its caption, its
// table, its field rules in grid order (label, range, required, hint, input
// mode) and where it shows its record count. The grid editor (masters/grid/) is built from these
// entries alone; the customer and formula forms add their own rules on top.
#pragma once

#include "app/masters/field_rules.h"
#include "app/masters/grid/entry_rules.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace nm {

struct MasterGridEntry {
    QString form;       // "TFrmTnt"
    QString caption;    // "担当者設定"
    QString table;      // table file of NMRATBL8 (of NMRAINI8 when workDatabase)
    bool workDatabase = false;
    QString index;      // the secondary index the form opens, "" for the key
    FieldRules rules;   // one per grid column, in grid order
    bool countInLabel = false;  // the count stands above the grid, else in status panel 1
    bool showsCount = true;     // false: the form shows no count
    QString closeCaption = QStringLiteral("閉じる");
    // Codes that may not be deleted, and how the refusal reads.
    std::vector<int> keptCodes;
    enum class Guard { None, Fixed, System } guard = Guard::None;
    // Number columns typed or chosen from a drop-down of their texts.
    std::vector<PickListField> pickLists;
    // A column shown but not stored: the name of a number column's value.
    struct NameColumn {
        QString field;   // the display field, which has a rule of its own for its title
        QString source;  // the stored number it names
        std::function<QString(int)> name;
    };
    std::optional<NameColumn> nameColumn;
};

// The entry of a form ("TFrmTis", "TFrmTnt", "TFrmTani", "TFrmKom",
// "TFrmBco", "TFrmJMei", "TFrmPrh", "TFrmHat", "TFrmSya", "TFrmKis2",
// "TFrmFuk1", "TFrTaniKB", "TFrGtoN", "TFrmRki"); nullptr for another name. "TFrmBco" is the remarks master;
// RemarkEntry gives either of its two tables.
const MasterGridEntry* FindMasterEntry(const QString& form);

// TFrmBco.InitMod: 1 the detail remarks (M8MBC.DB, 30 bytes), any other
// value the remarks (M6BCO.DB, 64 bytes).
const MasterGridEntry& RemarkEntry(int sw);

// The group master beside the customers (M8GRP.DB).
const FieldRules& CustomerGroupRules();

// "登録件数 n 件".
QString RecordCountText(int count);

// The deletion guard of a form: true (after the message) when the code must
// stay.
bool RefuseDeletion(const MasterGridEntry& entry, int code);

}  // namespace nm
