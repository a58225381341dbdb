// The masters the code guide lists, and the customer list's orders, group
// filter and search as record queries.
//
// The customer search takes typed text: every typed value is bound, and the
// texts of a LIKE pattern have their wildcards escaped, so that a typed "%",
// "_", "'" or '"' is looked for as it stands.
#pragma once

#include "shell/guides/paged_records.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace nm {

struct CodeGuideKindDef {
    QString table;        // master table file
    QStringList fields;   // code, name, and a second name for customers
    QString caption;      // window caption
    QString marker;       // what GuideChange looks for in the caption
};

// The kinds 0-9 (a kind out of range gives kind 0).
const CodeGuideKindDef& codeGuideKind(int kind);

enum class CustomerOrder { Code, Name1, Name2 };

// The three texts of the customer search dialog.
struct CustomerSearch {
    QString tei1;  // part of customer name 1
    QString tei2;  // part of customer name 2
    QString tel1;  // start of phone 1
    bool any() const { return !tei1.isEmpty() || !tei2.isEmpty() || !tel1.isEmpty(); }
};

// A text as a LIKE pattern piece that matches itself: "!", "%" and "_" are
// escaped with "!" (the ESCAPE character of the conditions below).
QString likeLiteral(const QString& text);

// The customer list: in the order given, limited to a group when `group`
// has a value, and to the search when it has one (a search lists in code
// order).
RecordQuery customerQuery(CustomerOrder order, std::optional<int> group,
                          const std::optional<CustomerSearch>& search = std::nullopt);

// The customer groups, in code order.
RecordQuery customerGroupQuery();

}  // namespace nm
