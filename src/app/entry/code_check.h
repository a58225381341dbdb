// The check of a text typed into the code column (fHinCD) of a detail line:
// what the text means in the column's mode and whether it is taken.
//
// Modes of the column (the window's KouFLG): 0 a construction-item number
// is expected, 1 an item code, 2 a code has been accepted on this line.
//   1-999        call of the child construction item (mode 0)
//   1-90         class number: the material guide shows its items (mode 1/2)
//   1001-90999   item code; its class (code div 1000) must exist
//   91000-91004  heading, subtotal, tax, remark, payment line (mode 1/2)
//   other text   search text for the material guide
// The check reads the tables and decides; showing messages, moving the
// guide and storing the code are the caller's.
#pragma once

#include "platform/messages.h"

#include <QString>

namespace nm {

class TFrmDbm;

namespace db {
class Table;
}

enum class CodeAction {
    Nothing,       // empty text
    Refuse,        // message shown, the column keeps the focus
    ShowClass,     // class number: the guide shows the class `code`
    Accept,        // `code` is stored into fHinCD
    MissingClass,  // item code of a class that does not exist: message, abandoned
    Search,        // search text for the material guide
};

struct CodeCheck {
    CodeAction action = CodeAction::Nothing;
    int code = 0;             // the number typed (Accept, ShowClass)
    int kouFLG = 0;           // the column's mode afterwards
    QString message;          // Refuse, MissingClass
    MsgIcon icon = MsgIcon::Warning;
    bool itemExists = false;  // Accept of an item code found in M9HINMEI.DB
};

// Special codes of the code column.
inline constexpr int kCodeHeading = 91000;
inline constexpr int kCodeSubtotal = 91001;
inline constexpr int kCodeTax = 91002;
inline constexpr int kCodeRemark = 91003;
inline constexpr int kCodePayment = 91004;
inline bool IsSpecialCode(int code) { return code >= kCodeHeading && code <= kCodePayment; }

// Checks `text` typed in mode `kouFLG` for estimate `misNo`, whose header
// row is current in `header` (fZSyori, fPHyo, fNyuKu are read). Looks up
// the estimate's items in dbm.DbIni and the classes and items of the item
// master in dbm.DbHin through cursors of its own.
CodeCheck CheckCodeText(TFrmDbm& dbm, const QString& misNo, db::Table& header, const QString& text,
                        int kouFLG);

// Item kouNo of estimate misNo counts as used: its row exists and either it
// is linked into the tree (fFLG 1) or its parent still exists.
bool KouNoInUse(TFrmDbm& dbm, const QString& misNo, int kouNo);

}  // namespace nm
