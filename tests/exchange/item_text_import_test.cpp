// The item master text import: the checks of "入力", how codes are chosen,
// how values become item fields, files that must change nothing, and items
// that go out as text and come back unchanged.
#include "app/exchange/code_page.h"
#include "app/exchange/items/item_text_export.h"
#include "app/exchange/items/item_text_import.h"
#include "item_text_fixture.h"
#include "platform/cp932.h"
#include "platform/errors.h"

#include <gtest/gtest.h>
#include <string_view>

namespace nm::test {
namespace {

// The index of the field in itemMapRows. The positions and bytes lists of ItemLoadSettings are
// indexed by this value, and -1 is returned when the field is not there.
int rowOf(const char* field) {
    const auto& rows = itemMapRows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].field == QLatin1String(field)) return static_cast<int>(i);
    return -1;
}

// Only lower-case "txt" and "csv" pick the delimited kinds. Any other extension, ".TXT" included,
// gives Fixed.
TEST(ItemFileKind, ExtensionComparedExactly) {
    EXPECT_EQ(itemFileKindOf("/a/items.txt"), ItemFileKind::Tab);
    EXPECT_EQ(itemFileKindOf("/a/items.csv"), ItemFileKind::Csv);
    EXPECT_EQ(itemFileKindOf("/a/items.TXT"), ItemFileKind::Fixed);
    EXPECT_EQ(itemFileKindOf("/a/items.dat"), ItemFileKind::Fixed);
}

// focus names the control the dialog would move to. startCode and lastCode are only compared when
// there is no message.
TEST(CheckItemLoad, MessagesFocusAndCodeRange) {
    const struct {
        const char* strRec;
        const char* endRec;
        bool fileCodes;
        const char* cd1;
        const char* cd2;
        const char* codePos;
        const char* message;
        const char* focus;
        int start, last;
    } cases[] = {
        {"5", "4", false, "", "", "", "入力ﾚｺｰﾄﾞ範囲設定の誤り", "eHinCD1", 0, 0},
        {"", "", false, "999", "", "", "品ｺｰﾄﾞは 1001 から 90999 の値が許されます", "eHinCD1", 0, 0},
        {"", "", false, "", "999", "", "品ｺｰﾄﾞは 1001 から 90999 の値が許されます", "eHinCD2", 0, 0},
        {"", "", false, "3000", "3000", "", "品ｺｰﾄﾞ範囲設定の誤り", "eHinCD1", 0, 0},
        {"", "", false, "91000", "", "", "品ｺｰﾄﾞ範囲設定の誤り", "eHinCD1", 0, 0},
        {"", "", false, "", "", "", "", "", 1001, 90999},
        {"", "", false, "1000", "2000", "", "", "", 1001, 2000},
        {"", "", true, "", "", "0", "入力ファイルの品ｺｰﾄﾞ位置が設定されていません", "StrGrd1", 0, 0},
        {"", "", true, "", "", "1", "", "", 1001, 99999},
    };
    for (const auto& c : cases) {
        ItemLoadSettings s = defaultItemLoadSettings();
        s.strRec = c.strRec;
        s.endRec = c.endRec;
        s.fileCodes = c.fileCodes;
        s.hinCD1 = c.cd1;
        s.hinCD2 = c.cd2;
        // Row 0 is the code row, so this is the code's position in the file.
        s.positions[0] = c.codePos;
        const ItemLoadCheck check = checkItemLoad(s, ItemFileKind::Tab);
        EXPECT_EQ(check.message, QString::fromUtf8(c.message)) << c.cd1 << "~" << c.cd2;
        EXPECT_EQ(check.focus, QString::fromUtf8(c.focus));
        if (!*c.message) {
            EXPECT_EQ(check.startCode, c.start);
            EXPECT_EQ(check.lastCode, c.last);
        }
    }
}

TEST(Hinload, SettingsComeBackTrimmed) {
    ItemLoadSettings s = defaultItemLoadSettings();
    s.strRec = "2";
    s.fileCodes = true;
    s.tani = true;
    s.csvKind = 1;
    s.join = 1;
    s.space = " , \"x";
    s.positions[rowOf("fMei")] = "3";
    s.bytes[rowOf("fMei")] = "40";
    ItemLoadSettings back = defaultItemLoadSettings();
    // The settings are written for the fixed kind and read back into fresh defaults. Every value
    // set above must survive the trip, apart from the trimming of space.
    readHinload(hinloadBytes(s, ItemFileKind::Fixed), back);
    EXPECT_EQ(back.strRec, "2");
    EXPECT_TRUE(back.fileCodes);
    EXPECT_TRUE(back.tani);
    EXPECT_EQ(back.csvKind, 1);
    EXPECT_EQ(back.join, 1);
    EXPECT_EQ(back.space, ", \"x");  // trimmed as every setting is
    EXPECT_EQ(back.positions[rowOf("fMei")], "3");
    EXPECT_EQ(back.bytes[rowOf("fMei")], "40");

    // Too few options leave the settings as they were.
    ItemLoadSettings kept = defaultItemLoadSettings();
    // A first line holding only three options is read as too short, so neither fileCodes nor the
    // first position changes.
    readHinload(cp932::encode(QStringLiteral("1,2,1\r\n位置,1\r\n")), kept);
    EXPECT_FALSE(kept.fileCodes);
    EXPECT_EQ(kept.positions[0], "");
}

class ItemTextImportTest : public ItemTextFixture {
protected:
    void SetUp() override {
        ItemTextFixture::SetUp();
        settings = defaultItemLoadSettings();
    }
    // A bytes value of 0 leaves the length empty, which is how the delimited kinds are mapped.
    void map(const char* field, int position, int bytes = 0) {
        settings.positions[rowOf(field)] = QString::number(position);
        settings.bytes[rowOf(field)] = bytes ? QString::number(bytes) : QString();
    }
    // The file is named by the test so that itemFileKindOf picks the kind from its extension. The
    // fixed kind passes code page 0, while the other kinds detect it from the file.
    ItemLoadResult load(const QByteArray& bytes, const char* name) {
        const QString path = scratch.file(QString::fromUtf8(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        const ItemFileKind kind = itemFileKindOf(path);
        const ItemLoadCheck check = checkItemLoad(settings, kind);
        // Every file loaded this way is expected to pass the checks first.
        EXPECT_EQ(check.message, "");
        return ImportItems(*dbm, path, kind == ItemFileKind::Fixed ? 0 : DetectFileCodePage(path), kind, settings,
                           check);
    }
    ItemLoadSettings settings;
};

// Each case starts from the code it is given and gives one code per record. From 2998 the codes
// run 2998, 2999, 3001, skipping 3000. From 1000 they start at 1001, as the checks clamp it.
TEST_F(ItemTextImportTest, RangeModeCodesStepOverThousands) {
    const struct {
        const char* first;
        std::vector<int> codes;
    } cases[] = {
        {"2998", {2998, 2999, 3001}},
        {"1000", {1001, 1002, 1003}},
    };
    for (const auto& c : cases) {
        settings.hinCD1 = c.first;
        map("fMei", 1);
        const ItemLoadResult r = load(cp932::encode(QStringLiteral("甲\r\n乙\r\n丙\r\n")), "range.txt");
        EXPECT_EQ(r.posted, 3);
        EXPECT_EQ(itemValue(c.codes[0], "fMei"), "甲") << c.first;
        EXPECT_EQ(itemValue(c.codes[1], "fMei"), "乙") << c.first;
        EXPECT_EQ(itemValue(c.codes[2], "fMei"), "丙") << c.first;
    }
}

TEST_F(ItemTextImportTest, FileCodesOutsideTheItemRangeAreSkippedAndListed) {
    addItem(1001, {{"fMei", "旧"}, {"fTanka", 5}});
    settings.fileCodes = true;
    map("fCD", 1);
    map("fMei", 2);
    // Codes 1000 and 91000 lie outside 1001–90999, and "x" is no number. These three are skipped
    // and listed with their line text, while 1001 and 90999 are posted. That gives 5 read, 2
    // posted and 3 skipped.
    const ItemLoadResult r =
        load(cp932::encode(QStringLiteral("1000,零\r\n1001,新\r\n91000,特\r\nx,字\r\n90999,末\r\n")), "codes.csv");
    EXPECT_EQ(r.read, 5);
    EXPECT_EQ(r.posted, 2);
    EXPECT_EQ(r.skipped, 3);
    EXPECT_EQ(r.skippedLines, QStringList({"1000,零", "91000,特", "x,字"}));
    EXPECT_EQ(itemValue(1001, "fMei"), "新");
    EXPECT_EQ(itemValue(1001, "fTanka"), "5");  // unmapped fields kept
    EXPECT_EQ(itemValue(90999, "fMei"), "末");
    EXPECT_EQ(itemValue(91000, "fMei"), "<none>");
    EXPECT_EQ(itemLoadReport(r), "処理終了\r\n読込み件数＝5件\r\n更新件数＝2件\r\n読み飛ばし数＝3件");
}

TEST_F(ItemTextImportTest, ValuesBecomeItemFields) {
    // With tani set, the file's unit column holds a code. Code 12 is looked up here and stored as
    // its text "ｍ".
    append(dbm->DbIni, "TaniTbl.db", {{"fCD", 12}, {"fTan", "ｍ"}});
    settings.tani = true;
    settings.hinCD1 = "5001";
    map("fMei", 1);
    map("fMei3", 2);
    map("fTani", 3);
    map("fTanka", 4);
    map("fTiiki", 5);
    map("fHinsyu", 6);
    const ItemLoadResult r = load(cp932::encode(QStringLiteral("配管　\t50A\t12\t\t大阪　　\t 7 \r\n"
                                                               "継手\t\t99\t12.5\tｱ　\t\r\n")),
                                  "values.txt");
    EXPECT_EQ(r.posted, 2);
    // 品名, two joining texts (no 品名２), then 品名３; trailing U+3000 go.
    EXPECT_EQ(itemValue(5001, "fMei"), "配管__50A");
    EXPECT_EQ(itemValue(5001, "fTani"), "ｍ");
    EXPECT_EQ(itemValue(5001, "fTanka"), "0");
    EXPECT_EQ(itemValue(5001, "fTiiki"), "大阪");
    EXPECT_EQ(itemValue(5001, "fHinsyu"), "7");
    EXPECT_EQ(itemValue(5001, "fGenka"), "0");  // unmapped numbers of a new item
    EXPECT_EQ(itemValue(5002, "fMei"), "継手");
    EXPECT_EQ(itemValue(5002, "fTani"), "");     // unlisted unit code
    EXPECT_EQ(itemValue(5002, "fTiiki"), "ｱ　");  // odd byte count: kept
}

TEST_F(ItemTextImportTest, MapWithoutNamePartsKeepsNames) {
    addItem(1001, {{"fMei", "既存"}});
    settings.fileCodes = true;
    map("fCD", 1);
    map("fTanka", 2);
    // fMei has no position in the map, so the existing name stays while the price is updated.
    load("1001,300\r\n", "prices.csv");
    EXPECT_EQ(itemValue(1001, "fMei"), "既存");
    EXPECT_EQ(itemValue(1001, "fTanka"), "300");
}

TEST_F(ItemTextImportTest, FixedLengthStopsAtNulAndAtAShortLastRecord) {
    // Each record is 12 bytes: a 5-byte code, a 6-byte name starting at byte 6, and the rest up to
    // CR LF.
    settings.recLn = "12";
    settings.fileCodes = true;
    map("fCD", 1, 5);
    map("fMei", 6, 6);
    // The explicit length keeps the NUL in the bytes. The name stops at that NUL and comes back as
    // "鉄".
    QByteArray file = QByteArray("01001") + cp932::encode(QStringLiteral("鉄")) + QByteArray("\0xy\r\n", 5);
    file += QByteArray("01002 ab  \r\n");
    // Five bytes are fewer than the 12-byte record length, so this piece is not read and read
    // stays at 2.
    file += QByteArray("01003");  // short last piece
    const ItemLoadResult r = load(file, "fixed.TXT");
    EXPECT_EQ(r.read, 2);
    EXPECT_EQ(itemValue(1001, "fMei"), "鉄");
    EXPECT_EQ(itemValue(1002, "fMei"), "ab");
    EXPECT_EQ(itemValue(1003, "fMei"), "<none>");
}

// Each file makes ImportItems throw, and item 1001 keeps its name and price. In the second case
// the first record is valid, yet nothing from it is posted.
TEST_F(ItemTextImportTest, BadRecordChangesNothing) {
    using namespace std::literals;
    addItem(1001, {{"fMei", "既存"}, {"fTanka", 10}});
    const struct {
        std::string_view file;
        bool tani;
    } cases[] = {
        {"1001,新,abc\r\n"sv, false},            // a price that is no number
        {"1001,新,20\r\n1002,次,1e\r\n"sv, false},  // the second record's price
        {"1001,新,20,m\r\n"sv, true},            // a unit code that is no number
        {"1001,新\0名,20\r\n"sv, false},          // a NUL inside a name
    };
    // Settings are rebuilt for each case, so one case's tani flag does not carry over to the next.
    for (const auto& c : cases) {
        settings = defaultItemLoadSettings();
        settings.tani = c.tani;
        settings.fileCodes = true;
        map("fCD", 1);
        map("fMei", 2);
        map("fTanka", 3);
        map("fTani", 4);
        const QString path = scratch.file("bad.csv");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // The file is written with the view's size so that the NUL in the last case is kept.
        f.write(c.file.data(), qint64(c.file.size()));
        f.close();
        const ItemLoadCheck check = checkItemLoad(settings, ItemFileKind::Csv);
        EXPECT_THROW(ImportItems(*dbm, path, 932, ItemFileKind::Csv, settings, check), Error) << c.file.substr(0, 12);
        EXPECT_EQ(itemValue(1001, "fMei"), "既存") << c.file.substr(0, 12);
        EXPECT_EQ(itemValue(1001, "fTanka"), "10") << c.file.substr(0, 12);
    }
    // A line without the code field.
    settings = defaultItemLoadSettings();
    settings.fileCodes = true;
    map("fCD", 3);
    map("fMei", 1);
    const QString path = scratch.file("nocode.csv");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("新,x,1002\r\n次\r\n");
    f.close();
    EXPECT_THROW(ImportItems(*dbm, path, 932, ItemFileKind::Csv, settings, checkItemLoad(settings, ItemFileKind::Csv)),
                 Error);
    EXPECT_EQ(itemValue(1002, "fMei"), "<none>");
}

// Numbers no column can hold, in every kind of numeric column: refused
// naming the record and the field, and the item master as it was.
TEST_F(ItemTextImportTest, HostileNumbersAreRefusedNamingRecordAndField) {
    // The value sits in the second record, so the message names record 2 by the field's label.
    // Exponent text is read for 単価, where 1e300 is only out of range. For 品種 it is no number at
    // all, and 70000 is too large there.
    addItem(1001, {{"fMei", "既存"}, {"fTanka", 10}});
    const struct {
        const char* field;
        const char* label;
        const char* value;
        const char* why;
    } cases[] = {
        {"fTanka", "単価", "inf", "は数値に変換できません。"},
        {"fTanka", "単価", "-inf", "は数値に変換できません。"},
        {"fTanka", "単価", "nan", "は数値に変換できません。"},
        {"fTanka", "単価", "1e300", "は範囲外です。"},
        {"fTanka", "単価", "-1e20", "は範囲外です。"},
        {"fGenka", "原価", "99999999999999999999", "は範囲外です。"},
        {"fKake1", "歩掛１", "INF", "は数値に変換できません。"},
        {"fHinsyu", "品種", "70000", "は範囲外です。"},
        {"fHinsyu", "品種", "1e3", "は数値に変換できません。"},
        {"fRi1", "率１", "-40000", "は範囲外です。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        settings = defaultItemLoadSettings();
        settings.fileCodes = true;
        map("fCD", 1);
        map("fMei", 2);
        map(c.field, 3);
        try {
            load(QByteArray("1001,新,1\r\n1002,次,") + c.value + "\r\n", "hostile.csv");
            ADD_FAILURE() << "imported";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("2 件目のレコード: %1 の値「%2」%3\r\n品名マスタは変更されていません。")
                                       .arg(QString::fromUtf8(c.label), QString::fromUtf8(c.value),
                                            QString::fromUtf8(c.why)));
        }
        // The valid first record of 1002 is not posted, and 1001 keeps its name.
        EXPECT_EQ(itemValue(1001, "fMei"), "既存");
        EXPECT_EQ(itemValue(1002, "fMei"), "<none>");
    }
}

// The export's output of every kind, fixed, tab and CSV, must import into an emptied item table
// and give back exactly the rows taken before.
TEST_F(ItemTextImportTest, ItemsComeBackFromEveryKind) {
    addSampleItems();
    {
        // A unit holding a comma is written bare in CSV and cannot come back.
        db::Table hin(dbm->DbHin, "M9HINMEI.DB");
        hin.Open();
        ASSERT_TRUE(hin.FindKey({1002}));
        hin.Edit();
        hin.FieldByName("fTani").SetAsString("個");
        hin.Post();
    }
    const std::map<int, QString> before = items();
    const QString names[] = {"items.dat", "items.txt", "items.csv"};
    for (int kind = 0; kind < 3; ++kind) {
        // The export's layout without the master number, the import's map
        // at the matching positions.
        ItemOutSettings out = defaultItemOutSettings();
        out.kind = kind;
        std::erase_if(out.rows, [](const ItemOutField& f) { return f.field == QLatin1String("fHikCD"); });
        // Two bytes are added for the CR LF that ends each fixed record.
        out.recLn = QString::number(byteSum(out.rows) + 2);
        const QByteArray file = ItemTextExport(dbm->DbHin, out, 0, 99999, 1);

        settings = defaultItemLoadSettings();
        settings.fileCodes = true;
        settings.csvKind = 1;
        settings.recLn = out.recLn;
        int position = 1;
        for (const ItemOutField& f : out.rows) {
            // In the fixed kind a field's position is its first byte, counted from 1 by adding up
            // the widths before it. The first field, fCD of 5 bytes, starts at 1 and the next at
            // 6. The delimited kinds use the field's index plus one.
            const int at = kind == 0 ? position : static_cast<int>(&f - out.rows.data()) + 1;
            map(f.field.toUtf8().constData(), at, f.bytes);
            position += f.bytes;
        }
        db::Table hin(dbm->DbHin, "M9HINMEI.DB");
        hin.Open();
        // The table is emptied, so every item compared afterwards has to come from the file.
        hin.EmptyTable();
        hin.Close();
        load(file, names[kind].toUtf8().constData());
        EXPECT_EQ(items(), before) << names[kind].toStdString();
    }
}

}  // namespace
}  // namespace nm::test
