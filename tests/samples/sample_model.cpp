/*
 * Builds the model estimates the sample writers encode and the reader tests compare against. Each
 * column gets a value from a running seed, chosen by its field type, and the row builders fill
 * rows from the versioned field tables before setting the columns the tests rely on. emptyModel is
 * the base that smallModel extends and largeModel replaces lines and items of. withModestAmounts
 * shrinks the 15-digit amounts of any model.
 */
#include "samples/sample_model.h"

#include "platform/cp932.h"
#include "samples/foreign_sample.h"
#include "samples/legacy_sample.h"

#include <cmath>

namespace nm::samples {

namespace {

// Columns narrower than their record field.
template <typename Field> int columnWidth(const Field& f) {
    if (QLatin1String(f.name) == QLatin1String("fTani"))
        return 4;
    return f.width;
}

// A distinct value for the column behind `f`, from `seed`: a field of the
// versioned tables or of a partner product's.
template <typename Field> QVariant valueFor(const Field& f, int seed) {
    // Texts are full on every third seed and numbers stay in small ranges, e.g. an I16 gets 1 +
    // seed % 30000 or, as text, 100 to 999; seed 4 gives the amount -123456789012341 and seed 5
    // gives 7.75.
    switch (f.type) {
    case FieldType::Text:
        return sampleText(seed, columnWidth(f), seed % 3 == 0);
    case FieldType::I8:
    case FieldType::U8:
        return f.textNumber ? QVariant(QString::number(1 + seed % 9)) : QVariant(1 + seed % 100);
    case FieldType::I16:
    case FieldType::U16:
        return f.textNumber ? QVariant(QString::number(100 + seed % 900)) : QVariant(1 + seed % 30000);
    case FieldType::I32:
        return f.textNumber ? QVariant(QString::number(10000000 + seed)) : QVariant(1 + seed);
    case FieldType::F64:
        if (f.textNumber)
            return QString::number(seed % 1000 + 0.25, 'g', 15);
        // Every fourth amount negative and of 15 digits.
        return seed % 4 == 0 ? -(123456789012345.0 - seed) : seed * 1.5 + 0.25;
    case FieldType::Date:
        // Dates fall in the 2000 days from 1 January 2020, at 0, 6, 12 or 18 o'clock.
        return QDateTime(QDate(2020, 1, 1).addDays(seed % 2000), QTime(6 * (seed % 4), 0));
    case FieldType::Bool:
        return seed % 2 == 0;
    case FieldType::Char:
        return QString::number(1 + seed % 9);
    }
    return {};
}

// The seed rises by one per field, so the fields of one row never share a seed.
template <typename Field> Row rowFor(const std::vector<Field>& fields, int seed) {
    Row row;
    for (const auto& f : fields)
        row[QString::fromLatin1(f.name)] = valueFor(f, seed++);
    return row;
}

// One seed runs through all three header tables, so no two header fields share one; the overrides
// after the loop set the era names and pattern letters to fixed values.
Row headerRow() {
    Row h;
    int seed = 1;
    for (int kind = 0; kind < 3; ++kind)
        for (const auto& f : headerFields(kind))
            h[QString::fromLatin1(f.name)] = valueFor(f, seed++);
    h["fNengo1"] = QStringLiteral("令和");
    h["fNengo2"] = QStringLiteral("平成");
    h["fPPatNo"] = QStringLiteral("1");
    h["fZPatNo"] = QString();  // stored as 0, read back empty
    h["fGPatNo"] = QStringLiteral("3");
    h["fPPatS1"] = true;
    return h;
}

Row lineRow(int kouNo, int gyoNo, int seed) {
    Row r = rowFor(lineFields(), seed);
    r["fKouNo"] = kouNo;
    r["fGyoNo"] = gyoNo;
    r["fGyoKu"] = 1 + seed % 3;  // never a tax line: its costs read back as 0
    r["fSHin"] = r["fHinCD"].toString().toInt();
    return r;
}

Row itemRow(int kouNo, int parent, int seed) {
    Row r = rowFor(itemFields(), seed);
    r["fKouNo"] = kouNo;
    r["fOKouNo"] = parent;
    return r;
}

QByteArray pictureBytes(int size, int seed) {
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 7 + seed) & 0xFF);
    return b;
}

}  // namespace

Row sampleRow(const std::vector<ForeignField>& fields, int seed) { return rowFor(fields, seed); }

// Starts from the seed's digits and appends the parts in turn until the CP932 length reaches
// width; unless full it is then cut to two thirds of the width and at least one byte, e.g. width
// 12 keeps at most 8 bytes.
QString sampleText(int seed, int width, bool full) {
    static const QString parts[] = {QStringLiteral("表"), QStringLiteral("ｿ"), QStringLiteral("ソ"),
                                    QStringLiteral("\\"), QStringLiteral("見積"), QStringLiteral("ｶﾅ"),
                                    QStringLiteral("A")};
    QString text = QString::number(seed);
    for (int i = 0; cp932::byteLength(text) < width; ++i)
        text += parts[(seed + i) % 7];
    if (!full)
        text = cp932::cutText(text, std::max(1, width * 2 / 3));
    return cp932::cutText(text, width);
}

double toDays(const QDateTime& t) {
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    // Whole and fractional days, e.g. 1 January 1900 at 06:00 gives 2.25.
    return double(epoch.msecsTo(t)) / 86400000.0;
}

SampleModel withModestAmounts(SampleModel model) {
    // Only double values are touched, so text-number columns keep their text; an amount of size
    // 1e12 or more keeps its sign and its last seven integer digits, e.g. -123456789012341 becomes
    // -9012341.
    const auto cut = [](Row& row) {
        for (auto& [name, value] : row) {
            if (value.typeId() != QMetaType::Double) continue;
            const double v = value.toDouble();
            if (std::abs(v) >= 1e12) value = std::copysign(std::fmod(std::abs(v), 1e7), v);
        }
    };
    cut(model.header);
    for (SampleLine& line : model.lines) cut(line.fields);
    for (Row& item : model.items) cut(item);
    return model;
}

SampleModel emptyModel() {
    SampleModel m;
    m.header = headerRow();
    m.header["fPPatS1"] = false;
    m.treeHidden = true;
    m.detailPattern = 3;
    m.memoTab1 = QStringLiteral("メモ表");
    m.memoTab2 = QStringLiteral("ｿﾉ他\\");
    return m;
}

SampleModel smallModel() {
    SampleModel m = emptyModel();
    m.header["fPPatS1"] = true;
    m.treeHidden = false;
    m.memoTab1 = QStringLiteral("表ソ見積メモ１２");  // 16 bytes, the full field
    for (int n = 0; n < 10; ++n)
        // Plain file names: 0x5C would be a folder separator.
        m.repNames[n] = n == 0 ? QStringLiteral("見積書ソ") : QStringLiteral("様式%1ｶﾅ表").arg(n);
    // Parents by fOKouNo: items 1 and 3 under item 0, item 2 under item 1.
    m.items = {itemRow(0, 0, 700), itemRow(1, 0, 740), itemRow(2, 1, 780), itemRow(3, 0, 820)};
    int seed = 1000;
    // Six lines, two per item 0 to 2, with seeds 1090 to 1540.
    for (int k = 0; k < 3; ++k)
        for (int g = 1; g <= 2; ++g)
            m.lines.push_back({lineRow(k, g, seed += 90), std::nullopt, {}});
    // Item 0 calls items 1 and 3, item 1 calls item 2.
    for (const auto& [line, item] : {std::pair{0, 1}, std::pair{1, 3}, std::pair{2, 2}}) {
        m.lines[line].fields["fHinCD"] = QString::number(item);
        m.lines[line].fields["fSHin"] = item;
    }
    m.lines[0].picture = pictureBytes(451, 1);
    m.lines[1].picture = pictureBytes(452, 2);
    m.lines[2].fields["fDate"] = QVariant();  // stored 0, read back null
    m.lines[0].url = QStringLiteral("https://example.jp/表ソ");
    m.lines[3].url = QString(128, QLatin1Char('u'));  // the full 128 bytes
    m.lines[5].url = QStringLiteral("ｶﾅ\\ソ");
    static const char* const cols[] = {"fHinban", "fMei", "fMSu", "fTani", "fMTan", "fKin"};
    // Twelve columns of print kind 1, then six of kind 2, widths 40 to 57; read-only only for
    // columns 1, 3, 7, 9, 13 and 15.
    for (int i = 0; i < 18; ++i)
        m.grid.push_back({i < 12 ? 1 : 2, QString::fromLatin1(cols[i % 6]), 40 + i, i % 6 != 5 && i % 2 == 1,
                          i % 3});
    // Page 0: 343 single bytes, then a kanji split between the first two pieces.
    m.memo[0] = QString(343, QLatin1Char('m')) + QStringLiteral("表ソ\\ｶﾅ見積");
    m.memo[1] = QStringLiteral("二頁目ソ\\");
    // Byte i of the layout is 13i mod 256.
    QByteArray layout(700, '\0');
    for (int i = 0; i < layout.size(); ++i)
        layout[i] = char((i * 13) & 0xFF);
    m.layouts.push_back({QStringLiteral("見積書ソ.rp6"), layout});
    return m;
}

SampleModel largeModel(int itemCount) {
    SampleModel m = smallModel();
    m.lines.clear();
    m.items.clear();
    for (int k = 0; k < itemCount; ++k)
        m.items.push_back(itemRow(k, k == 0 ? 0 : (k - 1) / 10, 2000 + k));
    int seed = 5000;
    int pictures = 0;
    auto addLine = [&](int k, int g) {
        SampleLine line{lineRow(k, g, ++seed), std::nullopt, {}};
        // Pictures first go to lines whose seed is a multiple of 97, each 37 bytes larger than the
        // one before.
        if (pictures < 200 && seed % 97 == 0)
            line.picture = pictureBytes(500 + 37 * pictures++, seed);
        m.lines.push_back(std::move(line));
    };
    for (int g = 1; g <= 999; ++g)
        addLine(0, g);
    // 19,001 lines over the other items, the first ones a line more.
    const int others = itemCount - 1, each = 19001 / others, more = 19001 % others;
    for (int k = 1; k < itemCount; ++k)
        for (int g = 1; g <= each + (k <= more ? 1 : 0); ++g)
            addLine(k, g);
    // Then every 50th line without a picture gets one until 200 are placed.
    for (size_t i = 0; pictures < 200 && i < m.lines.size(); i += 50)
        if (!m.lines[i].picture)
            m.lines[i].picture = pictureBytes(300 + pictures, pictures), ++pictures;
    return m;
}

}  // namespace nm::samples
