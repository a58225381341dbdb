// The estimate export's workbook: sheets, cover, headings and the values of
// the lines, read back from the written file by the independent reader.
#include "export_fixture.h"

#include "app/exchange/estimate_export.h"
#include "exchange/estimate_export_dialog.h"
#include "platform/errors.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/xlsx_writer.h"
#include "support/scratch.h"
#include "support/workbook_reader.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

using ExportWorkbook = ExportFixture;

// The export is written to a real file in the scratch folder and parsed by ReadWorkbook. A failed
// parse shows up as an "error" key, which every caller checks first.
QJsonObject writeAndRead(const ExportData& data, bool cover, const ScratchDir& dir) {
    xlsx::Workbook book;
    fillExportWorkbook(book, data, cover);
    const QString file = dir.file("export.xlsx");
    xlsx::WriteWorkbook(book, file);
    return ReadWorkbook(file);
}

QStringList sheetNames(const QJsonObject& read) {
    QStringList names;
    for (const QJsonValue& s : read["sheets"].toArray()) names << s.toObject()["name"].toString();
    return names;
}

// Cells are keyed by their A1 address, so callers look them up as "C2", "H2" and so on.
QJsonObject sheetCells(const QJsonObject& read, int index) {
    return read["sheets"].toArray()[index].toObject()["cells"].toObject();
}

// Each detail value as the workbook holds it: formatted quantities, prices
// and amounts become numbers showing the formatted text, other numbers stay
// numbers, texts stay texts, zero and empty leave the cell empty.
TEST(ExportWorkbookValues, EachFieldsValueByItsFormat) {
    // For "s" cases, format holds the expected text. The other numeric cases show the rounding and
    // format that follow from the stored text: "1.234" gives 1.23 with "0.00", and "1200.25" gives
    // 1200.3 with "#,##0.0".
    const struct {
        const char* field;
        bool numeric;
        const char* stored;
        const char* type;    // "s", "n", or "" for an empty cell
        double number;
        const char* format;  // or the text for "s"
    } cases[] = {
        {"fMSu", true, "1.5", "n", 1.5, "0.0"},
        {"fMSu", true, "2", "n", 2, "0"},
        {"fMSu", true, "1.234", "n", 1.23, "0.00"},
        {"fMTan", true, "1200", "n", 1200, "#,##0"},
        {"fMTan", true, "1200.25", "n", 1200.3, "#,##0.0"},
        {"fKin", true, "1234567", "n", 1234567, "#,##0"},
        {"fKin", true, "-98765", "n", -98765, "#,##0"},
        {"fKin", true, "123456789012345", "n", 123456789012345.0, "#,##0"},
        {"fKin", true, "0", "", 0, ""},
        {"fKin", true, "", "", 0, ""},
        {"fSouKin", true, "13200", "n", 13200, "0"},
        {"fKake", true, "0.85", "n", 0.85, "0.00"},
        {"fHinCD", false, "0012", "s", 0, "0012"},
        {"fMei", false, "1,200", "s", 0, "1,200"},
        {"fBikou", false, "=A1", "s", 0, "=A1"},
    };
    // Each case adds one field, with width 10 and its numeric flag, and one value on a single
    // line. Case k therefore lands in column k of row 2, below the heading row.
    ExportData data;
    for (const auto& c : cases) {
        data.detailFields.push_back({QString::fromUtf8(c.field), QString::fromUtf8(c.field)});
        data.detailWidths.push_back(10);
        data.detailNumeric.push_back(c.numeric);
    }
    ExportItem item;
    ExportLine line;
    for (const auto& c : cases) line.values << QString::fromUtf8(c.stored);
    item.lines.push_back(line);
    data.items.push_back(item);

    ScratchDir dir;
    const QJsonObject read = writeAndRead(data, false, dir);
    ASSERT_FALSE(read.contains("error")) << read["error"].toString().toStdString();
    const QJsonObject cells = sheetCells(read, 0);
    int col = 0;
    for (const auto& c : cases) {
        // col is raised before use, so the first case is read from A2.
        const QString address = xlsx::ColumnLetters(++col) + "2";
        const QJsonObject cell = cells[address].toObject();
        SCOPED_TRACE(std::string(c.field) + " " + c.stored);
        EXPECT_EQ(cell["type"].toString(), QString::fromUtf8(c.type));
        if (QByteArray(c.type) == "n") {
            EXPECT_DOUBLE_EQ(cell["value"].toDouble(), c.number);
            EXPECT_EQ(cell["format"].toString(), QString::fromUtf8(c.format));
        } else if (QByteArray(c.type) == "s") {
            EXPECT_EQ(cell["value"].toString(), QString::fromUtf8(c.format));
        } else {
            EXPECT_FALSE(cell.contains("value"));
        }
    }
}

// fMSu is flagged as not numeric here, yet its text "abc" still makes fillExportWorkbook throw
// Error.
TEST(ExportWorkbookValues, AFormattedFieldHoldingNoNumberStopsTheExport) {
    ExportData data;
    data.detailFields.push_back({"数量", "fMSu"});
    data.detailWidths.push_back(10);
    data.detailNumeric.push_back(false);
    ExportItem item;
    // The braced line puts the only value, "abc", in its last member, the values list.
    item.lines.push_back({0, false, {"abc"}});
    data.items.push_back(item);
    xlsx::Workbook book;
    EXPECT_THROW(fillExportWorkbook(book, data, false), Error);
}

// The estimate of the fixture: items 0 and 1 flagged, item 1 with an order
// destination, a subtotal and a remark line; item 0 with two call lines and
// a tax line.
TEST_F(ExportWorkbook, SheetsCoverHeadingsAndLines) {
    // With a cover, 件名 comes first and the item sheets move up one index. With no header fields
    // chosen, the cover sheet is still written, but it has no cells.
    const struct {
        bool cover;
        bool headerChosen;
        const char* sheets;
        int firstItemSheet;
    } cases[] = {
        {true, true, "件名 明細1 明細2", 1},
        {false, true, "明細1 明細2", 0},
        {true, false, "件名 明細1 明細2", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheets);
        ExportRequest r = request(ExportKind::Excel);
        r.cover = c.cover;
        if (!c.headerChosen) r.header.assign({});
        ScratchDir dir;
        // readEstimateExport builds the export data from the fixture's tables and the request.
        const QJsonObject read = writeAndRead(readEstimateExport(*dbm, r), c.cover, dir);
        ASSERT_FALSE(read.contains("error")) << read["error"].toString().toStdString();
        EXPECT_EQ(sheetNames(read).join(' '), QString::fromUtf8(c.sheets));
        if (c.cover) {
            const QJsonObject sheet = read["sheets"].toArray()[0].toObject();
            const QJsonObject cells = sheet["cells"].toObject();
            if (c.headerChosen) {
                EXPECT_EQ(cells["A1"].toObject()["value"].toString(), "見積No.");
                EXPECT_EQ(cells["B1"].toObject()["value"].toString(), "M-001");
                EXPECT_EQ(cells["B2"].toObject()["value"].toString(), "令和6年4月1日");
                EXPECT_EQ(cells["A6"].toObject()["value"].toString(), "税抜金額");
                // These cells are read under their header labels. B7 and B8 are expected as 1000
                // and 11000 even though the fixture stores fZei as 900 and gives no fGenka.
                EXPECT_EQ(cells["B6"].toObject()["value"].toDouble(), 10000);
                EXPECT_EQ(cells["B6"].toObject()["format"].toString(), "#,##0");
                EXPECT_EQ(cells["B7"].toObject()["value"].toDouble(), 1000);
                EXPECT_EQ(cells["B8"].toObject()["value"].toDouble(), 11000);
                const QJsonObject cols = sheet["cols"].toObject();
                // StoredWidthInCharacters turns the width stored in the file back into characters.
                // The cover's label column is expected at 15 and its value column at 30.
                EXPECT_NEAR(StoredWidthInCharacters(cols["A"].toDouble()), 15, 0.01);
                EXPECT_NEAR(StoredWidthInCharacters(cols["B"].toDouble()), 30, 0.01);
            } else {
                EXPECT_TRUE(cells.isEmpty());
            }
        }
        const QJsonObject first = read["sheets"].toArray()[c.firstItemSheet].toObject();
        const QJsonObject cells = first["cells"].toObject();
        EXPECT_EQ(cells["C1"].toObject()["value"].toString(), "名称");
        // Item 0: the two call lines; the tax line is left out.
        EXPECT_EQ(cells["C2"].toObject()["value"].toString(), "基礎工事");
        EXPECT_EQ(cells["C3"].toObject()["value"].toString(), "外構");
        EXPECT_FALSE(cells.contains("C4"));
        // A call line writes 0 in place of its amount including tax.
        EXPECT_EQ(cells["H2"].toObject()["value"].toDouble(), 0);
        EXPECT_EQ(cells["H2"].toObject()["type"].toString(), "n");
        EXPECT_EQ(cells["G2"].toObject()["value"].toDouble(), 12000);
        EXPECT_EQ(cells["G2"].toObject()["format"].toString(), "#,##0");
        const QJsonObject cols = first["cols"].toObject();
        // Detail column widths follow the field: 行 5, コード 8, 名称 40 and 発注先名 20.
        EXPECT_NEAR(StoredWidthInCharacters(cols["A"].toDouble()), 5, 0.01);
        EXPECT_NEAR(StoredWidthInCharacters(cols["B"].toDouble()), 8, 0.01);
        EXPECT_NEAR(StoredWidthInCharacters(cols["C"].toDouble()), 40, 0.01);
        EXPECT_NEAR(StoredWidthInCharacters(cols["I"].toDouble()), 20, 0.01);

        // Item 1: the order destination's name, the subtotal and remark
        // lines left out.
        const QJsonObject second = sheetCells(read, c.firstItemSheet + 1);
        // The line's fHatCD of 3 is looked up in M6HAT.db and written as the destination's name.
        EXPECT_EQ(second["I2"].toObject()["value"].toString(), "東都設備");
        EXPECT_EQ(second["D2"].toObject()["value"].toDouble(), 2.5);
        EXPECT_EQ(second["D3"].toObject()["value"].toDouble(), 1234);
        EXPECT_EQ(second["D3"].toObject()["format"].toString(), "#,##0");
        EXPECT_EQ(second["F3"].toObject()["value"].toDouble(), 7.5);
        EXPECT_FALSE(second.contains("C4"));
    }
}

}  // namespace
}  // namespace nm::test
