// The CSV import of detail lines without widgets: the settings file
// meiload.dat, the checks of the settings, the value rules of the fields,
// and the import, which reads and checks every line before the first is
// written and then appends them all in one transaction.
#pragma once

#include "app/exchange/chosen_fields.h"
#include "app/exchange/import_progress.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace nm {

class TFrmDbm;

struct MeiLoadSettings {
    QStringList positions;  // the column of each import catalogue row, "" for none
    QString start;          // first file line, "" = 1
    QString end;            // last file line, "" = 999
    int kind = 0;           // 0 values may be quoted, 1 commas only
    QString hinCD;          // default item code
    QString hsyCD;          // default item kind
};

// meiload.dat: line 1 the comma text of "位置" and the positions by
// catalogue row, line 2 start, end, kind, item code and item kind.
QByteArray meiLoadBytes(const MeiLoadSettings& settings);
// Applies the file's bytes for a catalogue of `rows` rows.
void readMeiLoad(const QByteArray& bytes, int rows, MeiLoadSettings& settings);
void loadMeiLoad(const QString& path, int rows, MeiLoadSettings& settings);
void saveMeiLoad(const QString& path, const MeiLoadSettings& settings);

// The checks of "入力" in order; an empty start becomes "1" and an empty end
// "999". The message of the first that fails, empty when all pass.
QString checkImportSettings(MeiLoadSettings& settings);

// The fields whose file value is normalised as a number: integer, float and
// currency fields, and the text fields that hold numbers.
bool IsNumericField(const QString& field);

// A number as the numeric edit keeps it (9 integer digits, 3 decimals, a
// leading minus): the leading run of ASCII digits, commas (dropped), one
// point and a first minus; anything else ends it. "1,234.5678" -> "1234.567",
// "007" -> "7", "abc" and full-width digits -> "".
QString ImportNumText(const QString& text);

struct DetailImport {
    QString path;
    int codePage = 0;
    MeiLoadSettings settings;         // checked
    std::vector<FieldRow> catalogue;  // importCatalogue(), matching settings.positions
    QString misNo;
    int kouNo = 0;
    int firstGyoNo = 1;  // the item's shown line count + 1
    int kakeKu = 0;      // gKakeKu
};

struct DetailImportResult {
    int imported = 0;     // lines appended
    bool capped = false;  // lines were left because line numbers end at 999
};

inline constexpr int kMaxGyoNo = 999;

// Reads the file's records from the start line through the end line,
// builds and checks every line, then calls beforeWrite (the undo snapshot)
// and appends the lines in one transaction. A value its field cannot take
// raises Error naming the file line and the field, and nothing is written.
// `progress` hears of every record read (bytes of the file) and then of
// every line written; an Abort it raises ends the import with nothing
// written.
DetailImportResult ImportMeisai(TFrmDbm& dbm, const DetailImport& request, const std::function<void()>& beforeWrite,
                                const ImportProgress& progress = {});

}  // namespace nm
