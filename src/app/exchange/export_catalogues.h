// The fields the estimate export offers: the 39 header fields and the
// fields of the estimate window's detail dataset.
#pragma once

#include "app/exchange/chosen_fields.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace nm {

// The header fields of the estimate header table, label and field, in the
// order the dialog lists them.
const std::vector<FieldRow>& headerCatalogue();

// The detail dataset of the estimate window, in its field order, with the
// display labels it declares (fHatMei is the name of the order destination
// fHatCD, looked up in the order destination master).
const std::vector<FieldRow>& detailDataset();

// Gives the label the window shows for a field (its expense captions may
// differ from the declared ones); empty keeps the declared label.
using LabelOf = std::function<QString(const QString& field)>;

// The detail catalogue: the dataset less the fields that are never exported,
// labels without full-width spaces.
std::vector<FieldRow> detailCatalogue(const LabelOf& labelOf = {});

// The first choice of detail fields: the detail grid's columns in order,
// less the key and internal fields; a column whose field the catalogue does
// not offer is left out too (no export could write it).
std::vector<FieldRow> firstDetailChoice(const QStringList& gridFields, const LabelOf& labelOf = {});

// The fields the CSV import of detail lines can fill: the dataset less the
// keys, the computed amounts and the internal fields; labels without
// full-width spaces.
std::vector<FieldRow> importCatalogue(const LabelOf& labelOf = {});

}  // namespace nm
