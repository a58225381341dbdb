// Recording the detail lines whose texts overflowed their print frames.
#include "print/overflow_rows.h"

#include "platform/db/table.h"

namespace nm {

namespace {

// The fields a new row copies from its detail line.
constexpr const char* kLineCopies[] = {
    "fMisNo", "fKouNo", "fGyoNo", "fHinCD", "fGyoKu", "fHinsyu", "fHinban", "fMSu",  "fGSu",   "fTani",
    "fKake",  "fMTan",  "fMGen",  "fKin",   "fGen",   "fBikou",  "fBikou2", "fTanStr", "fKinStr",
};

// Cuts `text` at its n-th single-byte "_" (1-based): the part before and
// the part after; nothing when there are fewer.
bool CutAt(const QString& text, int n, QString& before, QString& after) {
    // For example, "a_b_c" with n 2 finds the second "_" at 3, giving "a_b" and "c". With too few
    // underscores it returns false and leaves both outputs untouched.
    int at = -1;
    for (int i = 0; i < n; ++i) {
        at = text.indexOf(QLatin1Char('_'), at + 1);
        if (at < 0) return false;
    }
    before = text.left(at);
    after = text.mid(at + 1);
    return true;
}

}  // namespace

// Item numbers map to columns 1 to 6, and any other gives 0, which RecordOverflow ignores.
int OverflowColumn(int item) {
    switch (item) {
    case 26: return 1;
    case 150: return 2;
    case 323: return 3;
    case 31: return 4;
    case 313: return 5;
    case 25: return 6;
    default: return 0;
    }
}

// For example, "A_B_C" with both flags gives "A", "B" and "C". With only has323 it gives "A_B" and
// "C". The flags are set even when a cut fails, and then the name stays whole in mei.
NameParts SplitNameParts(const QString& name, bool has150, bool has323) {
    NameParts parts;
    parts.mei = name;
    if (has150) {
        parts.mei2Flg = true;
        CutAt(name, 1, parts.mei, parts.mei2);
    }
    if (has323) {
        parts.mei3Flg = true;
        if (parts.mei2Flg) {
            const QString second = parts.mei2;
            CutAt(second, 1, parts.mei2, parts.mei3);
        } else {
            CutAt(name, 2, parts.mei, parts.mei3);
        }
    }
    return parts;
}

void RecordOverflow(db::Table& table, const HeaderField& line, bool hasPart2, bool hasPart3,
                    const OverflowCell& cell) {
    // Only columns 1 to 6 have font and width fields.
    if (cell.column < 1 || cell.column > 6) return;
    const QVariantList key{line("fMisNo"), line("fKouNo"), line("fGyoNo")};
    // Clearing the index name searches the primary key, so each detail line has at most one row,
    // and later columns only add their own fields to it.
    if (!table.IndexName().isEmpty()) table.SetIndexName(QString());
    if (table.FindKey(key)) {
        table.Edit();
    } else {
        table.Append();
        // Only a new row copies the line and splits its name.
        for (const char* field : kLineCopies) table.FieldByName(field).SetValue(line(field));
        const NameParts parts = SplitNameParts(line("fMei").toString(), hasPart2, hasPart3);
        table.FieldByName("fMei").SetAsString(parts.mei);
        table.FieldByName("fMei2").SetAsString(parts.mei2);
        table.FieldByName("fMei3").SetAsString(parts.mei3);
        table.FieldByName("fMei2Flg").SetAsBoolean(parts.mei2Flg);
        table.FieldByName("fMei3Flg").SetAsBoolean(parts.mei3Flg);
    }
    // For example, column 3 writes fFName3, fFSize3, fFStyle3 and fOverP3.
    const QString n = QString::number(cell.column);
    table.FieldByName("fFName" + n).SetAsString(cell.fontName);
    table.FieldByName("fFSize" + n).SetAsInteger(cell.fontSize);
    table.FieldByName("fFStyle" + n).SetAsInteger(cell.fontStyle);
    table.FieldByName("fOverP" + n).SetAsInteger(cell.frameWidth);
    table.Post();
}

}  // namespace nm
