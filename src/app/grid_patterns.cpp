// Column layouts of the detail grid as stored; see grid_patterns.h.
#include "app/grid_patterns.h"

#include "platform/cp932.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>

namespace nm {

namespace {

// The cursor on the estimate's rows of one pattern, on the primary index.
void openPattern(db::Table& grid, const QString& misNo, int pattern) {
    // The table is reopened on the primary index, whose first two key fields are the estimate
    // number and the pattern. Without this the range would apply to whatever index was set before.
    grid.Close();
    grid.SetIndexName({});
    grid.Open();
    grid.SetRange({misNo, pattern}, {misNo, pattern});
}

void deleteRowsFrom(db::Table& grid, const QString& misNo, int pattern, int n) {
    // Deletes row n, n + 1 and so on, stopping at the first number that is missing or after 32767.
    // Example: rows 1 to 10 with n = 6 delete 6 to 10, but a gap at 8 would leave 9 and 10.
    for (; n <= 32767; ++n) {
        if (!grid.FindKey({misNo, pattern, n})) break;
        grid.Delete();
    }
}

// Finds the row (key, pattern, n) and edits it, or appends it.
void editOrAppendGridRow(db::Table& grid, const QString& misNo, int pattern, int n) {
    if (grid.FindKey({misNo, pattern, n})) {
        grid.Edit();
        return;
    }
    grid.Append();
    grid.FieldByName("fMisNo").SetAsString(misNo);
    grid.FieldByName("fPHyo").SetAsInteger(pattern);
    grid.FieldByName("fNo").SetAsInteger(n);
}

// Closes the table on every way out of a function, returns and exceptions alike. In SaveGridData
// and ConvertGridPHyo3 it is declared before the transaction, so it runs after the transaction has
// ended.
struct CloseGridTable {
    db::Table& t;
    ~CloseGridTable() { t.Close(); }
};

}  // namespace

// Field names compare without regard to case, as the table's field names do.
bool columnIn(const QString& field, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (field.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
    return false;
}

const std::vector<CatalogueColumn>& columnCatalogue() {
    // Each entry is title, field, width, computed flag and title alignment. The flag is true for
    // exactly the fields isComputedColumn names. The alignment is 0 for exactly the fields
    // isTextColumn names and 2 for the rest, which is also the alignment LoadGridIniData gives.
    static const std::vector<CatalogueColumn> catalogue = {
        {"行番号", "fGyoNo", 28, false, 2},         {"品ｺｰﾄﾞ", "fHinCD", 46, false, 2},
        {"名称", "fMei", 244, false, 0},            {"見積数", "fMSu", 58, false, 2},
        {"原価数", "fGSu", 58, false, 2},           {"単位", "fTani", 28, false, 2},
        {"単価", "fMTan", 70, false, 2},            {"原価", "fMGen", 70, false, 2},
        {"金額", "fKin", 70, false, 2},             {"原価金額", "fGen", 70, true, 2},
        {"歩掛", "fKake", 46, false, 2},            {"歩区", "fKake1", 30, true, 2},
        {"歩掛名称", "fKaMei0", 92, false, 2},      {"品番", "fHinban", 100, false, 2},
        {"品種", "fHinsyu", 34, false, 2},          {"行区分", "fGyoKu", 22, true, 2},
        {"備考", "fBikou", 184, false, 0},          {"備考２", "fBikou2", 184, false, 0},
        {"材料費", "fZai", 64, true, 2},            {"材料費原価", "fZGen", 64, true, 2},
        {"労務費", "fRoumu", 64, true, 2},          {"労務費原価", "fRGen", 64, true, 2},
        {"諸経費", "fKeihi", 64, true, 2},          {"諸経費原価", "fKGen", 64, true, 2},
        {"その他", "fEKei", 64, true, 2},           {"その他原価", "fEGen", 64, true, 2},
        {"その他１", "fEKei1", 64, true, 2},        {"その他１原価", "fEGen1", 64, true, 2},
        {"その他２", "fEKei2", 64, true, 2},        {"その他２原価", "fEGen2", 64, true, 2},
        {"その他３", "fEKei3", 64, true, 2},        {"その他３原価", "fEGen3", 64, true, 2},
        {"その他４", "fEKei4", 64, true, 2},        {"その他４原価", "fEGen4", 64, true, 2},
        {"発注先ｺｰﾄﾞ", "fHatCD", 34, false, 2},     {"発注先名", "fHatMei", 184, false, 0},
        {"率１", "fRitsu1", 34, false, 2},          {"率２", "fRitsu2", 34, false, 2},
        {"URL", "fURL", 244, false, 2},             {"画像", "fImage", 28, false, 2},
        {"税込単価", "fSouTan", 70, false, 2},      {"税込金額", "fSouKin", 70, false, 2},
        {"日付", "fDate", 70, false, 2},            {"単価地域名", "fTiiki", 70, false, 2},
        {"補給率", "fHokyu", 46, false, 2},         {"ﾏｽﾀ単価", "fMasTan", 70, false, 2},
        {"ﾏｽﾀ原価", "fMasGen", 70, false, 2},       {"ﾏｽﾀ歩掛１", "fMKake1", 60, false, 2},
        {"ﾏｽﾀ歩掛２", "fMKake2", 60, false, 2},     {"ﾏｽﾀ歩掛３", "fMKake3", 60, false, 2},
        {"ﾏｽﾀ歩掛４", "fMKake4", 60, false, 2},     {"ﾏｽﾀ歩掛５", "fMKake5", 60, false, 2},
        {"ﾏｽﾀ歩掛名称１", "fKaMei1", 92, false, 2}, {"ﾏｽﾀ歩掛名称２", "fKaMei2", 92, false, 2},
        {"ﾏｽﾀ歩掛名称３", "fKaMei3", 92, false, 2}, {"ﾏｽﾀ歩掛名称４", "fKaMei4", 92, false, 2},
        {"ﾏｽﾀ歩掛名称５", "fKaMei5", 92, false, 2}, {"外部ｺｰﾄﾞ１", "fExpCD1", 92, false, 2},
        {"外部ｺｰﾄﾞ２", "fExpCD2", 92, false, 2},    {"複合単価ｺｰﾄﾞ", "fFTanCD", 46, true, 2},
        {"複合単価式(単価)", "fFSiki1", 184, true, 2}, {"複合単価式(原価)", "fFSiki2", 184, true, 2},
        {"定価", "fTeiTan", 70, false, 2},          {"定価金額", "fTeiKin", 70, true, 2},
        {"見積数×歩掛", "fBuKin", 70, true, 2},     {"原価数×歩掛", "fBuGen", 70, true, 2},
    };
    return catalogue;
}

// Searched in order without regard to case. A field not in the catalogue gives nullptr, so callers
// must check before taking its width.
const CatalogueColumn* catalogueColumn(const QString& field) {
    for (const CatalogueColumn& c : columnCatalogue())
        if (field.compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

bool isTextColumn(const QString& field) {
    return columnIn(field, {"fMei", "fBikou", "fBikou2", "fHatMei"});
}

bool isComputedColumn(const QString& field) {
    return columnIn(field, {"fGen",   "fGyoKu", "fZai",   "fZGen",   "fRoumu",  "fRGen",  "fKeihi",
                          "fKGen",  "fEKei",  "fEGen",  "fEKei1",  "fEGen1",  "fEKei2", "fEGen2",
                          "fEKei3", "fEGen3", "fEKei4", "fEGen4",  "fKake1",  "fTeiKin", "fFTanCD",
                          "fFSiki1", "fFSiki2", "fBuKin", "fBuGen"});
}

QString patternFileName(int pattern) {
    // Patterns 1, 2 and 4 have fixed names, and 11 to 15 put the number after B, so 12 gives
    // M8DRV2B12.DAT. Any other pattern, 3 included, gives an empty name.
    switch (pattern) {
    case 1: return QStringLiteral("M8DRV2B.DAT");
    case 2: return QStringLiteral("M8DRV2C.DAT");
    case 4: return QStringLiteral("M8DRV2E.DAT");
    default:
        if (pattern >= 11 && pattern <= 15) return QStringLiteral("M8DRV2B%1.DAT").arg(pattern);
        return {};
    }
}

// Returns the path of an existing file whose name matches without regard to case. Otherwise it
// returns the path for the given name, so a writer can create it.
QString findPatternFile(const QString& folder, const QString& fileName) {
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return dir.filePath(fileName);
}

std::vector<PatternColumn> readPatternFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("ファイル %1 を読み込めません。").arg(path));
    const QByteArray bytes = file.readAll();
    std::vector<PatternColumn> columns;
    // Whole records only, as a file of records reads.
    for (qsizetype at = 0; at + kPatternRecordSize <= bytes.size(); at += kPatternRecordSize) {
        const char* rec = bytes.constData() + at;
        for (int slot = 0; slot < kPatternSlots; ++slot) {
            // A slot whose name begins with a zero byte ends that record's columns. The next
            // record is still read.
            if (rec[slot * 9] == 0) break;
            PatternColumn c;
            c.field = cp932::decodeSlot(rec + slot * 9, 9);
            c.width = qFromLittleEndian<qint16>(rec + 180 + slot * 2);
            columns.push_back(c);
        }
    }
    return columns;
}

void writePatternFile(const QString& path, const std::vector<PatternColumn>& columns) {
    QByteArray bytes;
    for (size_t i = 0; i < columns.size(); ++i) {
        const int slot = static_cast<int>(i % kPatternSlots);
        // Starts a zeroed record for every kPatternSlots columns, so unused slots of the last
        // record read back as empty.
        if (slot == 0) bytes.append(QByteArray(kPatternRecordSize, '\0'));
        char* rec = bytes.data() + bytes.size() - kPatternRecordSize;
        const QByteArray name = cp932::encodeSlot(columns[i].field, 8);
        std::copy(name.begin(), name.end(), rec + slot * 9);
        // The width is narrowed to 16 bits as it is stored.
        qToLittleEndian<qint16>(static_cast<qint16>(columns[i].width), rec + 180 + slot * 2);
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed write
    // therefore leaves any previous pattern file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("ファイル %1 に書き込めません。").arg(path));
}

std::vector<PatternColumn> defaultPattern(int pattern) {
    std::vector<const char*> fields = {"fGyoNo", "fHinCD", "fMei", "fMSu",  "fGSu",
                                       "fTani",  "fMTan",  "fMGen", "fKin", "fGen",
                                       "fKake",  "fHinban", "fHinsyu", "fGyoKu", "fBikou"};
    // Only pattern 4 adds the three compound-price columns. Every field listed is in the
    // catalogue, so the width lookup below never meets nullptr.
    if (pattern == 4) fields.insert(fields.end(), {"fFTanCD", "fFSiki1", "fFSiki2"});
    std::vector<PatternColumn> out;
    for (const char* f : fields) out.push_back({QLatin1String(f), catalogueColumn(QLatin1String(f))->width});
    return out;
}

void ensureDefaultPatternFiles(const QString& settingsFolder) {
    // Nothing is written when the folder is unset or missing. Existing files are never
    // overwritten, and only patterns 1, 2 and 4 get defaults.
    if (settingsFolder.isEmpty() || !QDir(settingsFolder).exists()) return;
    for (int pattern : {1, 2, 4}) {
        const QString name = patternFileName(pattern);
        const QString path = findPatternFile(settingsFolder, name);
        if (!QFile::exists(path)) writePatternFile(path, defaultPattern(pattern));
    }
}

void LoadGridIniData(db::Table& grid, const QString& misNo, const QString& file, int pattern,
                     ReadOnlyRule readOnly) {
    // A missing file leaves the table untouched and does not close it.
    if (!QFile::exists(file)) return;
    std::vector<GridLayoutRow> rows;
    for (const PatternColumn& c : readPatternFile(file)) {
        GridLayoutRow r;
        r.field = c.field;
        // A negative width can only come from a damaged file: the
        // catalogue's width stands in for it.
        const CatalogueColumn* known = catalogueColumn(c.field);
        r.width = c.width >= 0 ? c.width : known ? known->width : 0;
        r.readOnly = readOnly(c.field);
        // Text columns get alignment 0 and every other column 2, the same rule the catalogue
        // follows.
        r.titleAlign = isTextColumn(c.field) ? 0 : 2;
        rows.push_back(r);
    }
    // A file without columns leaves the estimate's rows as they are.
    if (rows.empty()) {
        grid.Close();
        return;
    }
    // Colors are not written, so rows that already exist keep their font and column colors.
    SaveGridData(grid, misNo, pattern, rows, false);
}

std::vector<GridLayoutRow> readGridLayout(db::Table& grid, const QString& misNo, int pattern) {
    CloseGridTable closer{grid};
    openPattern(grid, misNo, pattern);
    std::vector<GridLayoutRow> rows;
    // Rows come in primary index order, the order in which SaveGridData numbered them.
    for (; !grid.Eof(); grid.Next()) {
        GridLayoutRow r;
        r.field = grid.FieldByName("fFldName").AsString();
        r.width = grid.FieldByName("fWidth").AsInteger();
        r.readOnly = grid.FieldByName("fRead").AsBoolean();
        r.columnColor = grid.FieldByName("fCColor").AsInteger();
        r.fontColor = grid.FieldByName("fFColor").AsInteger();
        r.titleAlign = grid.FieldByName("fTAlign").AsInteger();
        rows.push_back(r);
    }
    return rows;
}

void SaveGridData(db::Table& grid, const QString& misNo, int pattern,
                  const std::vector<GridLayoutRow>& columns, bool withColors) {
    CloseGridTable closer{grid};
    db::Database::Transaction transaction(grid.GetDatabase());
    grid.Close();
    grid.SetIndexName({});
    grid.Open();
    // Columns are stored as rows 1, 2, 3 and so on in the given order, overwriting existing
    // numbers. Rows beyond the last column are then deleted, so a shorter layout leaves no stale
    // columns.
    int n = 1;
    for (const GridLayoutRow& c : columns) {
        editOrAppendGridRow(grid, misNo, pattern, n);
        grid.FieldByName("fFldName").SetAsString(c.field);
        // Widths are clamped to the 16-bit range the field holds. Example: 40000 is stored as
        // 32767.
        grid.FieldByName("fWidth").SetAsInteger(std::clamp(c.width, -32768, 32767));
        grid.FieldByName("fRead").SetAsBoolean(c.readOnly);
        if (withColors) {
            grid.FieldByName("fFColor").SetAsInteger(c.fontColor);
            grid.FieldByName("fCColor").SetAsInteger(c.columnColor);
        }
        grid.FieldByName("fTAlign").SetAsInteger(c.titleAlign);
        grid.Post();
        ++n;
    }
    deleteRowsFrom(grid, misNo, pattern, n);
    transaction.Commit();
}

void ConvertGridPHyo3(db::Table& grid, const QString& misNo) {
    CloseGridTable closer{grid};
    grid.Close();
    grid.SetIndexName({});
    grid.Open();
    // An estimate without a pattern 3 layout is left unchanged.
    if (!grid.FindKey({misNo, 3, 1})) return;
    db::Database::Transaction transaction(grid.GetDatabase());
    // Pattern 1's rows are removed first, so that moving pattern 3's rows onto the same numbers
    // does not meet existing keys.
    deleteRowsFrom(grid, misNo, 1, 1);
    // Each row's pattern is changed to 1 in place. The loop stops at the first missing row number,
    // so rows after a gap stay under pattern 3.
    for (int n = 1; n <= 32767 && grid.FindKey({misNo, 3, n}); ++n) {
        grid.Edit();
        grid.FieldByName("fPHyo").SetAsInteger(1);
        grid.Post();
    }
    transaction.Commit();
}

}  // namespace nm
