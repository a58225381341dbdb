// Writing detail lines into the item master by hand; see item_master_write.h.
#include "app/sets/item_master_write.h"

#include "app/calc/calc_fields.h"
#include "app/calc/calc_support.h"
#include "app/data_module.h"

namespace nm {

namespace {

// Sets the item field to the line field's text. The item record must already be in edit or append
// state, which editOrAppend provides.
void copyText(db::Table& item, const char* itemField, db::Table& line, const char* lineField) {
    Fld(item, itemField).SetAsString(Fld(line, lineField).AsString());
}

// A numeric line field that is empty is copied as 0.
void copyNumber(db::Table& item, const char* itemField, db::Table& line, const char* lineField) {
    // Num turns an empty line value into 0, so the item field is set to 0 rather than left empty.
    Fld(item, itemField).SetAsFloat(Num(line, lineField));
}

// Edits the item `code` of `hin` (open on its primary index) or appends it.
void editOrAppend(db::Table& hin, int code) {
    // FindKey searches the active index with one value, so callers first reopen the table on its
    // primary index. An existing item keeps every field the copy does not touch. A new record gets
    // only its code here.
    if (hin.FindKey({code})) {
        hin.Edit();
    } else {
        hin.Append();
        Fld(hin, "fCD").SetAsInteger(code);
    }
}

// The fields both writes take alike.
void copyCommon(db::Table& hin, db::Table& line) {
    copyText(hin, "fMei", line, "fMei");
    copyText(hin, "fTani", line, "fTani");
    copyNumber(hin, "fTeika", line, "fTeiTan");
    // Copies the line's fMKake1..fMKake5 into the item's fKake1..fKake5, column by column. For
    // example, n = 3 copies fMKake3 into fKake3.
    for (int n = 1; n <= 5; ++n)
        hin.FieldByName(calc::Numbered("fKake", n)).SetAsFloat(
            NumValue(line.FieldByName(calc::Numbered("fMKake", n))));
    copyNumber(hin, "fHinsyu", line, "fHinsyu");
    copyText(hin, "fHinban", line, "fHinban");
    copyText(hin, "fURL", line, "fURL");
    copyNumber(hin, "fHokyu", line, "fHokyu");
    copyNumber(hin, "fRi1", line, "fRitsu1");
    copyNumber(hin, "fRi2", line, "fRitsu2");
    copyText(hin, "fExpCD1", line, "fExpCD1");
    copyText(hin, "fExpCD2", line, "fExpCD2");
    copyText(hin, "fTiiki", line, "fTiiki");
}

void finishAndPost(db::Table& hin) {
    // Empty numbers are zeroed before the post, so the stored item has no empty numeric field.
    ZeroEmptyNumbers(hin);
    Fld(hin, "fColor").Clear();
    hin.Post();
}

}  // namespace

// Only the current record is changed, and it must be in edit or insert state. Text, date and other
// non-numeric fields are left as they are, even when empty.
void ZeroEmptyNumbers(db::Table& row) {
    for (db::Field* f : row.Fields()) {
        switch (f->DataType()) {
        case db::FieldType::Short:
        case db::FieldType::Long:
        case db::FieldType::Number:
        case db::FieldType::Money:
            if (f->IsNull()) f->SetAsInteger(0);
            break;
        default:
            break;
        }
    }
}

void HinMasUpdate(TFrmDbm& dbm, db::Table& line) {
    db::Table& hin = dbm.TblHin;
    // An empty index name selects the primary index, which editOrAppend's FindKey on the code
    // needs.
    ReopenOnIndex(hin, QString());
    editOrAppend(hin, LineCode(Fld(line, "fHinCD")));
    // Any failure while copying or posting cancels the pending edit or append, so TblHin is not
    // left mid-edit. The exception is then passed on.
    try {
        copyCommon(hin, line);
        copyNumber(hin, "fTanka", line, "fMasTan");
        copyNumber(hin, "fGenka", line, "fMasGen");
        copyNumber(hin, "fHinSu1", line, "fHinSu");
        finishAndPost(hin);
    } catch (...) {
        hin.Cancel();
        throw;
    }
}

bool ItemClassExists(TFrmDbm& dbm, int code) {
    db::Table classes(dbm.DbHin, QStringLiteral("M9HIMST.DB"));
    classes.Open();
    // The class key is the code divided by 1000, for example 12345 → 12. A separate cursor is used
    // so the shared tables keep their positions.
    return classes.FindKey({code / 1000});
}

bool ItemExists(TFrmDbm& dbm, int code) {
    db::Table hin(dbm.DbHin, QStringLiteral("M9HINMEI.DB"));
    hin.Open();
    return hin.FindKey({code});
}

void RegisterLineAsItem(TFrmDbm& dbm, db::Table& line, int code) {
    db::Table& hin = dbm.TblHin;
    // Closes TblHin when the function is left, including through the rethrow below.
    CloseOnExit closer{&hin};
    ReopenOnIndex(hin, QString());
    editOrAppend(hin, code);
    try {
        copyCommon(hin, line);
        copyNumber(hin, "fTanka", line, "fMTan");
        copyNumber(hin, "fGenka", line, "fMGen");
        // fKake1 holds a column number from 1 to 5. This must follow copyCommon: for example,
        // fKake1 = 2 and fKake = 1.2 overwrite the fKake2 copied from fMKake2 with 1.2. A number
        // outside 1-5 changes no column.
        const int column = Int(line, "fKake1");
        if (column >= 1 && column <= 5)
            hin.FieldByName(calc::Numbered("fKake", column)).SetAsFloat(Num(line, "fKake"));
        // An empty picture on the line clears the item's picture instead of leaving the old one.
        if (Fld(line, "fImage").IsNull())
            Fld(hin, "fImage").Clear();
        else
            Fld(hin, "fImage").SetAsBytes(Fld(line, "fImage").AsBytes());
        finishAndPost(hin);
    } catch (...) {
        hin.Cancel();
        throw;
    }
}

}  // namespace nm
