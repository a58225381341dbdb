// The field rules of the item master forms: items (M9HINMEI.DB), classes
// (M9HIMST.DB), item kinds (M7HINCD.DB) and set lines (M9HINSET.DB), in the
// order of their grid columns.
#pragma once

#include "app/masters/field_rules.h"

namespace nm {

const FieldRules& ItemFieldRules();
const FieldRules& ClassFieldRules();
const FieldRules& KindFieldRules();
const FieldRules& SetLineFieldRules();

// The format of a set line's quantity.
inline const QString kSetQuantityFormat = QStringLiteral("#,##0.###");

}  // namespace nm
