// The item master text import without widgets: the field map, its settings
// file hinload.dat, the checks of "入力", and the import, which reads and
// converts every record before the first is written and then writes them
// all in one transaction.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace nm {

class TFrmDbm;

// One row of the field map: display label and field name (fMei2 and fMei3
// are name parts, not table fields).
struct ItemMapRow {
    QString label;
    QString field;
};
// The map's rows in the import dialog's order.
const std::vector<ItemMapRow>& itemMapRows();

enum class ItemFileKind { Fixed = 0, Tab = 1, Csv = 2 };

// The kind by the file's extension, compared exactly: ".txt" tab text,
// ".csv" CSV, anything else (".TXT" too) fixed-length records.
ItemFileKind itemFileKindOf(const QString& path);

struct ItemLoadSettings {
    QString strRec, endRec;   // first and last record number
    QString recLn;            // record length (fixed length)
    bool fileCodes = false;   // codes from the file's fCD (else the code range)
    QString hinCD1, hinCD2;   // the code range
    bool tani = false;        // unit codes turned into unit names
    int csvKind = 0;          // 0 quotes are characters, 1 values may be quoted
    int join = 0;             // 0 "_", 1 the text of `space`
    QString space;            // joining text
    QStringList positions;    // per map row, "" or "0" = not read
    QStringList bytes;        // per map row (fixed length)
};

ItemLoadSettings defaultItemLoadSettings();

// hinload.dat: line 1 the nine options, then the positions column (and for
// fixed length the byte counts) from the heading row down.
QByteArray hinloadBytes(const ItemLoadSettings& settings, ItemFileKind kind);
void readHinload(const QByteArray& bytes, ItemLoadSettings& settings);

// What the checks found: the message of the first that fails (empty when
// all pass) and the control that gets the focus.
struct ItemLoadCheck {
    QString message;
    QString focus;  // "eHinCD1", "eHinCD2", "StrGrd1", "eRecLn"
    int firstRecord = 1, lastRecord = 999999;
    int startCode = 1001, lastCode = 90999;
};
ItemLoadCheck checkItemLoad(const ItemLoadSettings& settings, ItemFileKind kind);

struct ItemLoadResult {
    int read = 0;
    int posted = 0;
    int skipped = 0;
    QStringList skippedLines;  // of a delimited file
};

// Told of every record of a delimited file as it is read: the records read
// so far and the record's line.
using ItemLoadProgress = std::function<void(int read, const QString& line)>;

// Imports the file (in `codePage`, a value of DetectCodePage, for a
// delimited file) into the item master. A value that does not convert or
// that its field cannot hold (not finite, beyond its range), a unit code
// that is no number or a missing code field raises Error naming the record,
// and nothing is written.
ItemLoadResult ImportItems(TFrmDbm& dbm, const QString& path, int codePage, ItemFileKind kind,
                           const ItemLoadSettings& settings, const ItemLoadCheck& check,
                           const ItemLoadProgress& progress = {});

// What the list of the dialog shows of a record read: "n 件目リード".
QString itemReadCount(int read);

// "処理終了\r\n読込み件数＝…件\r\n更新件数＝…件\r\n読み飛ばし数＝…件".
QString itemLoadReport(const ItemLoadResult& result);

}  // namespace nm
