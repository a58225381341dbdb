// The item master text export without widgets: the item fields it offers,
// its settings file hinstrV6.dat, the code range check and the three kinds
// of file (fixed-length records, tab text, CSV) built in memory.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace nm {

namespace db {
class Database;
}

// One output field: display label, field name and byte count.
struct ItemOutField {
    QString label;
    QString field;
    int bytes = 0;
};

// Every field the export offers, in the export dialog's order, with its
// default byte count (479 together).
const std::vector<ItemOutField>& itemOutFields();
// The offered field of that name (no case), nullptr when there is none.
const ItemOutField* findItemOutField(const QString& field);

enum class ItemOutKind { Fixed = 0, Tab = 1, Csv = 2 };

struct ItemOutSettings {
    QString strCD;  // first code, "" = 0 (both empty: all)
    QString endCD;  // last code
    int kind = 0;   // ItemOutKind
    QString recLn;  // record length in bytes, CR LF included when gyoKu is 0
    int gyoKu = 0;  // 0 records end in CR LF, 1 no line end
    std::vector<ItemOutField> rows;
};

// The built-in settings: every field with its default byte count and the
// record length their sum + 2.
ItemOutSettings defaultItemOutSettings();
int byteSum(const std::vector<ItemOutField>& rows);
// The bytes a record may take: the record length less 2 for CR LF (0 when
// it is empty).
int recordLimit(const ItemOutSettings& settings);

// hinstrV6.dat: line 1 the five options, lines 2 to 4 the layout's labels,
// byte counts and field names, each from the heading row down.
QByteArray hinstrBytes(const ItemOutSettings& settings);
// Applies the file's bytes; layout rows end before the first empty label,
// and a row naming no offered field is left out.
void readHinstr(const QByteArray& bytes, ItemOutSettings& settings);

// The code range of "出力": both empty 0 to 99999, else an empty end 0.
// Returns "品ｺｰﾄﾞ範囲設定の誤り" when the last is below the first.
QString itemOutRange(const ItemOutSettings& settings, int& first, int& last);

// The file for the items of the item master database `hin` whose code lies
// in [first, last], in code order; `hikCD` is the number of the current item
// master. Raises Error on a fixed-length export without a record length.
QByteArray ItemTextExport(db::Database& hin, const ItemOutSettings& settings, int first, int last, int hikCD);

}  // namespace nm
