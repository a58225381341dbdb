// One model estimate as plain values: what the work tables hold after an
// older-format file has been read. The sample writers turn it into file bytes
// by the formats' field tables; the reader tests compare the tables with it.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace nm::samples {

// Column name to value, as the table holds it (texts for text columns, also
// for those that hold a number).
using Row = std::map<QString, QVariant>;

struct SampleLine {
    Row fields;                       // M9MEISAI columns without fMisNo
    std::optional<QByteArray> picture;  // fImage
    QString url;                      // fURL
};

struct SampleGridColumn {
    int pHyo = 1;
    QString fieldName;
    int width = 0;
    bool readOnly = false;
    int titleAlignment = 0;
    qint32 colour = 0, fontColour = 0;  // kept by the formats that store them
};

struct SampleLayoutFile {
    QString name;     // without folder
    QByteArray bytes;
};

struct SampleModel {
    Row header;                        // M10KENMEI columns without fMisNo, fPass
    bool treeHidden = false;
    quint16 detailPattern = 0;
    QString memoTab1, memoTab2;
    std::array<QString, 10> repNames;  // layout names of print patterns 1-10
    std::vector<SampleLine> lines;     // in key order
    std::vector<Row> items;            // M10KBN columns without fMisNo
    std::vector<SampleGridColumn> grid;  // in (fPHyo, fNo) order
    std::array<QString, 2> memo;       // memo pages 0 and 1
    std::vector<SampleLayoutFile> layouts;  // embedded layout files
};

// Every record kind, each field a distinct value: kanji, half-width kana,
// the yen sign 0x5C and the trail byte 0x5C (表, ソ), full fields, negative
// 15-digit amounts, a memo character split between pieces, pictures of 451
// and 452 bytes, three long texts, an embedded layout.
SampleModel smallModel();
// 20,000 lines over 300 items (item 0 of 999 lines), 200 pictures; fewer
// items for the formats that hold fewer.
SampleModel largeModel(int itemCount = 300);
// The header only.
SampleModel emptyModel();
// The model with each of its 15-digit amounts cut to its last seven digits,
// as a customer's estimate holds them: totals of many 15-digit amounts
// leave the currency range, which a conversion that sums them refuses.
SampleModel withModestAmounts(SampleModel model);

// Text of `width` CP932 bytes or fewer built from `seed`, with kanji, kana
// and 0x5C bytes; `full` fills the width (never ending in half a character).
QString sampleText(int seed, int width, bool full = false);

struct ForeignField;
// One distinct value per field, from `seed` on, as the column holds it.
Row sampleRow(const std::vector<ForeignField>& fields, int seed);

// Days since 30 December 1899 and back.
double toDays(const QDateTime& t);

}  // namespace nm::samples
