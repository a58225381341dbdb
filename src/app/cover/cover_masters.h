// The masters the cover sheet reads and registers into: customers
// (M8TIS.DB), customer groups (M8GRP.DB), persons in charge (M10TNT.DB),
// remarks (M6BCO.DB), own companies (M10SYA.db) and condition names
// (M6JYOMEI.DB); and whether an estimate holds a tax line.
//
// Each function works on a cursor of its own on the master database, so the
// guide windows' cursors stay where they are, and leaves it closed.
#pragma once

#include "platform/db/table.h"

#include <QString>
#include <array>
#include <optional>

namespace nm {

class TFrmDbm;

namespace cover {

// The customer of the typed code, copied into the header record (in edit
// state): names, address, telephones, postal code, price rate, price
// rounding (0 or less becomes 1) and group. False when the master has no
// such customer (nothing is changed).
bool CopyCustomer(TFrmDbm& dbm, const QString& code, db::Table& header);

// The person of the typed code copied into the header: name, telephone and
// mail address. False when the master has no such person.
bool CopyPerson(TFrmDbm& dbm, const QString& code, db::Table& header);

// A master row appended at the header's post.
enum class Registration { Added, TakenMeanwhile };

// Appends the header's customer (fTeiCD and its names, rate, rounding,
// address, telephones, postal code) with group 0, unless the code has been
// registered meanwhile.
Registration RegisterCustomer(TFrmDbm& dbm, db::Table& header);
// Appends the header's person (fTanCD, fTMei, fTTel, fTMail) unless the code
// has been registered meanwhile.
Registration RegisterPerson(TFrmDbm& dbm, db::Table& header);

// Names from the small masters; nothing when the code has no row.
std::optional<QString> GroupName(TFrmDbm& dbm, int code);
std::optional<QString> RemarkText(TFrmDbm& dbm, int code);
std::optional<QString> CompanyName(TFrmDbm& dbm, int code);
// The six condition captions fMei1-fMei6 of condition-name row `code`.
std::optional<std::array<QString, 6>> ConditionNames(TFrmDbm& dbm, int code);

// Some construction item of the estimate holds a tax line (kind 4).
bool HasTaxLine(TFrmDbm& dbm, const QString& misNo);

}  // namespace cover
}  // namespace nm
