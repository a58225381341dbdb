// The lines of one construction item held in memory, for the routines that
// sum them (item totals, subtotal and tax lines, the range values of formula
// lines): each line's number, kind, code and the numeric values those
// routines read, so that one read of the item serves every sum over it.
//
// A value is kept as NumValue reads it (NULL and an empty text as 0). A
// field whose text is not a number keeps its error, raised only when a sum
// takes that value in, as a sum reading the table would raise it there.
#pragma once

#include "platform/db/table.h"

#include <QString>
#include <array>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

namespace nm {

// The fields a PageLine holds: the amount block in the order of
// kLineBlockFields, then the further fields the sums read.
enum PageField : int {
    kPfKin = 0,  // the amount block: fKin .. fEGen4, positions 0-17
    kPfSouKin = 18,
    kPfTeiKin,
    kPfBuKin,
    kPfBuGen,
    kPfMKake1,
    kPfMasTan,
    kPfMasGen,
    kPfMKake4,
    kPfMKake5,
    kPfTanStr,
    kPfMSu,
    kPfGSu,
    kPfKake,
    kPfHinsyu,
    kPageFieldCount
};

// The field name of a PageField.
const char* PageFieldName(int field);

struct PageLine {
    qint64 rowid = 0;
    int gyoNo = 0;
    int kind = 0;  // fGyoKu
    int code = 0;  // LineCode(fHinCD)
    std::array<double, kPageFieldCount> values{};
    std::vector<std::pair<int, std::exception_ptr>> errors;

    // The value of a field; raises the error the field's text gave.
    double value(int field) const {
        if (!errors.empty()) rethrowError(field);
        return values[size_t(field)];
    }

    // Reads the current record of a line table, through its fields as
    // LookUp found them (a table keeps its field objects while it lives and
    // stays on the same file, closed and opened again or not).
    using Fields = std::array<const db::Field*, kPageFieldCount + 3>;
    static Fields LookUp(db::Table& line);
    static PageLine Read(db::Table& line, const Fields& fields);

private:
    void rethrowError(int field) const;
};

// The lines of one item in line order, and the rows written since they were
// read, so that they can be brought up to date without reading the item
// again.
class PageLines {
public:
    const std::vector<PageLine>& lines() const { return lines_; }

    // Replaces the lines by the rows of `mei` within its range (primary
    // index: misNo, kouNo), read in one walk.
    void ReadRange(db::Table& mei);
    // Appends the current record of `mei` (lines come in line order).
    void Append(db::Table& mei) { lines_.push_back(PageLine::Read(mei, fieldsOf(mei))); }
    // Takes the current record of `line` (any cursor on the lines table,
    // e.g. just posted) in place of the line with its number, if held.
    void Update(db::Table& line);

    // Remembers that the lines held are those of the table now.
    void MarkCurrent(db::Table& mei);
    // Brings the lines held up to date with the rows of item kouNo of
    // misNo written since MarkCurrent, re-reading through `mei` (primary
    // index; its range is left on the item) only the rows written, or the
    // whole item when the table cannot tell which rows were written.
    void Refresh(db::Table& mei, const QString& misNo, int kouNo);

private:
    const PageLine::Fields& fieldsOf(db::Table& table);

    std::vector<PageLine> lines_;
    db::ChangeMark mark_;
    // The fields of the tables read from, looked up once per table.
    std::vector<std::pair<const db::Table*, PageLine::Fields>> fields_;
};

}  // namespace nm
