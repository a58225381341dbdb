// The per-user registry file, its ini-style view and the estimate program's
// registry values.
#include "platform/errors.h"
#include "platform/settings/registry.h"
#include "platform/settings/registry_settings.h"
#include "support/scratch.h"

#include <QDir>
#include <gtest/gtest.h>

#include <functional>

using namespace nm;
namespace RS = nm::RegSettings;

namespace {

// The estimate program's values sit under this key; tests write here through Registry directly and
// read back through the RS readers.
const QString kValues = "Software\\QUARVEL Software\\NMRA\\8.0";

class RegistryTest : public ::testing::Test {
protected:
    // Each test points the store at registry.conf in its own scratch folder, so no test sees
    // values another left behind.
    void SetUp() override { Registry::SetStorePathForTesting(dir.file("registry.conf")); }
    // An empty path is set after each test so the store path from SetUp does not carry over.
    void TearDown() override { Registry::SetStorePathForTesting({}); }
    test::ScratchDir dir;
};

// Readers return different types, so each result becomes text with a mark of its kind: quotes for
// strings, none for absence, a colour as its #rrggbb name; then one QString can hold every
// expected value.
QString show(const std::optional<QString>& v) { return v ? "\"" + *v + "\"" : "none"; }
QString show(const std::optional<int>& v) { return v ? QString::number(*v) : "none"; }
QString show(int v) { return QString::number(v); }
QString show(bool v) { return v ? "true" : "false"; }
QString show(const QString& v) { return "\"" + v + "\""; }
QString show(const QColor& c) { return c.name(); }
// Fallback for optional values of other types, such as rectangles and toolbar bands: only presence
// is shown, so their defaults can only read as none.
template <typename T> QString show(const std::optional<T>& v) { return v ? "set" : "none"; }

// One row of the defaults table: name is also used later to store a value of the wrong kind, and
// read calls the reader and shows its result.
struct Default {
    const char* name;
    std::function<QString()> read;
    QString expected;
};

// Every value of the estimate program with what a reader gets without it.
const std::vector<Default>& defaults() {
    // Built once on first call; SumStr appears twice because a reader given an explicit fallback
    // returns that instead of its own default.
    static const std::vector<Default> table = {
        {"IniFName", [] { return show(RS::IniFName()); }, "0"},
        {"DEdit", [] { return show(RS::DEdit()); }, "false"},
        {"TaniPer", [] { return show(RS::TaniPer()); }, "1"},
        {"KakeKu", [] { return show(RS::KakeKu()); }, "0"},
        {"SumStr", [] { return show(RS::SumStr()); }, QString::fromUtf8("\"小      計\"")},
        {"SumStr", [] { return show(RS::SumStr(QString())); }, "\"\""},
        {"Hyodai1Str", [] { return show(RS::Hyodai1Str()); }, QString::fromUtf8("\"御見積書\"")},
        {"Hyodai2Str", [] { return show(RS::Hyodai2Str()); }, QString::fromUtf8("\"御請求書\"")},
        {"Hyodai3Str", [] { return show(RS::Hyodai3Str()); }, "\"\""},
        {"Memo1Str", [] { return show(RS::Memo1Str()); }, QString::fromUtf8("\"メモ1\"")},
        {"Memo2Str", [] { return show(RS::Memo2Str()); }, QString::fromUtf8("\"メモ2\"")},
        {"HyoMaxCnt", [] { return show(RS::HyoMaxCnt()); }, "0"},
        {"HinUBFlg", [] { return show(RS::HinUBFlg()); }, "true"},
        {"HinRTFlg", [] { return show(RS::HinRTFlg()); }, "false"},
        {"HinFont", [] { return show(RS::HinFont()); }, "\"\""},
        {"HinFSize", [] { return show(RS::HinFSize()); }, "none"},
        {"KenFont", [] { return show(RS::KenFont()); }, "\"\""},
        {"KenFSize", [] { return show(RS::KenFSize()); }, "none"},
        {"CodeFont", [] { return show(RS::CodeFont()); }, "\"\""},
        {"CodeFSize", [] { return show(RS::CodeFSize()); }, "none"},
        {"ZaiFont", [] { return show(RS::ZaiFont()); }, "\"\""},
        {"ZaiFSize", [] { return show(RS::ZaiFSize()); }, "none"},
        {"HinPic", [] { return show(RS::HinPic()); }, "false"},
        {"GrpFlg", [] { return show(RS::GrpFlg()); }, "false"},
        {"CodeFColor", [] { return show(RS::CodeFColor()); }, "#ffffff"},
        {"CodeBColor", [] { return show(RS::CodeBColor()); }, "#008080"},
        {"CodeFSColor", [] { return show(RS::CodeFSColor()); }, "#ffff00"},
        {"ZaiFColor", [] { return show(RS::ZaiFColor()); }, "#ffffff"},
        {"ZaiBColor", [] { return show(RS::ZaiBColor()); }, "#008080"},
        {"ZaiFSColor", [] { return show(RS::ZaiFSColor()); }, "#ffff00"},
        {"GyoFColor", [] { return show(RS::GyoFColor()); }, "#ffffff"},
        {"GyoBColor", [] { return show(RS::GyoBColor()); }, "#800000"},
        {"GyoBold", [] { return show(RS::GyoBold()); }, "false"},
        {"Gide1Rect", [] { return show(RS::Gide1Rect()); }, "none"},
        {"Gide2Rect", [] { return show(RS::Gide2Rect()); }, "none"},
        {"Gide2Col", [] { return show(RS::Gide2Col()); }, "0"},
        {"AutoG", [] { return show(RS::AutoG()); }, "false"},
        {"StBar", [] { return show(RS::StBar()); }, "true"},
        {"BarCaps", [] { return show(RS::BarCaps()); }, "false"},
        {"BarWidth", [] { return show(RS::BarWidth()); }, "none"},
        {"BarVisible", [] { return show(RS::BarVisible()); }, "none"},
        {"BarBreak", [] { return show(RS::BarBreak()); }, "none"},
        {"BarName", [] { return show(RS::BarName()); }, "none"},
        {"TanHenOp1Tan", [] { return show(RS::TanHenOp1Tan()); }, "true"},
        {"TanHenOp1Gen", [] { return show(RS::TanHenOp1Gen()); }, "true"},
        {"TanHenOp1MSu", [] { return show(RS::TanHenOp1MSu()); }, "true"},
        {"TanHenOp1GSu", [] { return show(RS::TanHenOp1GSu()); }, "true"},
        {"HinDir", [] { return show(RS::HinDir()); }, "none"},
        {"DatDir", [] { return show(RS::DatDir()); }, "none"},
        {"HbkDir", [] { return show(RS::HbkDir()); }, "none"},
        {"RepDir", [] { return show(RS::RepDir()); }, "none"},
    };
    return table;
}

void expectAllDefaults(const char* store) {
    for (const Default& d : defaults()) EXPECT_EQ(d.read(), d.expected) << d.name << " in " << store;
    // Beside the table, three readers whose values live under other keys, the 4.0 subkey and
    // NMLayoutPro, are checked with their own defaults.
    EXPECT_EQ(RS::RepDir40(), "") << store;
    EXPECT_EQ(RS::LayoutProDataDir(), "") << store;
    EXPECT_EQ(RS::LayoutProGrid(), 2) << store;
}

TEST_F(RegistryTest, EveryValueHasItsDefaultWhenMissingOrUnreadable) {
    expectAllDefaults("a missing store");
    // A missing store has no keys at all, not even a parent of kValues.
    EXPECT_FALSE(Registry::KeyExists("Software\\QUARVEL Software"));

    // Each line is damaged in its own way: a line not in the store's form, a broken name quote,
    // text after the closing quote, a two-byte hex, a dword, an unclosed string, an unknown
    // escape, a non-hex byte and a value without a name; every reader must still give its default.
    dir.write("registry.conf", QByteArray("\xff\xfe not a line of the store\n") +
                                   "[Software\\QUARVEL Software\\NMRA\\8.0]\n"
                                   "\"TaniPer=\"0\"\n"
                                   "\"StBar\"=\"0\" trailing\n"
                                   "\"AutoG\"=hex:1,2\n"
                                   "\"HinUBFlg\"=dword:00000000\n"
                                   "\"IniFName\"=\"1\n"
                                   "\"Memo1Str\"=\"bad \\q escape\"\n"
                                   "\"CodeBColor\"=hex:zz,00,00,00\n"
                                   "=\"orphan\"\n");
    expectAllDefaults("a damaged store");

    // Every value stored with the wrong kind: a string reader meets a binary
    // value, a binary reader one of the wrong length.
    for (const Default& d : defaults()) Registry::WriteBinary(kValues, d.name, QByteArray(3, '\x01'));
    Registry::WriteBinary(gRegKey + "\\4.0", "RepDir", QByteArray(3, '\x01'));
    for (const char* name : {"DataDir", "Grid"})
        Registry::WriteBinary("Software\\QUARVEL Software\\NMLayoutPro", name, QByteArray(3, '\x01'));
    expectAllDefaults("a store of wrong kinds");
}

TEST_F(RegistryTest, EmptyAndMalformedIntegers) {
    struct Case { const char* stored; int taniPer; int kakeKu; int hyoMax; bool dEdit; };
    // Each stored text goes to all four names: empty reads as 0 for every reader, text that is no
    // number leaves the defaults, spaces around a number are allowed, and DEdit is true for 1 and
    // 3.
    const Case cases[] = {
        {"", 0, 0, 0, false},  // present but empty: 0 where the default would be 1
        {"abc", 1, 0, 0, false},
        {"0", 0, 0, 0, false},
        {"1", 1, 1, 1, true},
        {" 3 ", 3, 3, 3, true},
    };
    // Sections of a RegistryIniFile on gRegKey are its subkeys, so section 8.0 is where the RS
    // readers look.
    RegistryIniFile reg(gRegKey);
    for (const Case& c : cases) {
        for (const char* name : {"TaniPer", "KakeKu", "HyoMaxCnt", "DEdit"}) reg.WriteString("8.0", name, c.stored);
        EXPECT_EQ(RS::TaniPer(), c.taniPer) << c.stored;
        EXPECT_EQ(RS::KakeKu(), c.kakeKu) << c.stored;
        EXPECT_EQ(RS::HyoMaxCnt(), c.hyoMax) << c.stored;
        EXPECT_EQ(RS::DEdit(), c.dEdit) << c.stored;
    }
}

TEST_F(RegistryTest, NamesMatchWithoutRegardToCase) {
    RS::SetKakeKu(2);
    // The labour-rate dialog writes the same value spelled "Kakeku".
    RegistryIniFile(gRegKey).WriteInteger("8.0", "Kakeku", 4);
    EXPECT_EQ(RS::KakeKu(), 4);
    EXPECT_EQ(Registry::ValueNames(kValues), QStringList({"KakeKu"}));
    // Key paths and value names match regardless of case, and a backslash at either end of a path
    // is ignored.
    EXPECT_EQ(Registry::ReadString("software\\quarvel software\\nmra\\8.0", "KAKEKU"), "4");
    EXPECT_TRUE(Registry::KeyExists("\\SOFTWARE\\Quarvel Software\\"));
    EXPECT_TRUE(RegistryIniFile("software\\QUARVEL SOFTWARE\\nmra").SectionExists("8.0"));
    // Only 8.0 has been written, so no 4.0 section exists yet.
    EXPECT_FALSE(RegistryIniFile(gRegKey).SectionExists("4.0"));
}

TEST_F(RegistryTest, SettersRoundTrip) {
    RS::SetIniFName(3);
    RS::SetTaniPer(0);
    RS::SetStBar(false);
    RS::SetTanHenOp1Gen(false);
    RS::SetSumStr(QString::fromUtf8("小計"));
    RS::SetHyodai3Str(QString::fromUtf8("御納品書"));
    RS::SetCodeFSize(12);
    RS::SetZaiFont(QString::fromUtf8("ＭＳ ゴシック"));
    RS::SetGide2Col(4);
    EXPECT_EQ(RS::IniFName(), 3);
    EXPECT_EQ(RS::TaniPer(), 0);
    EXPECT_FALSE(RS::StBar());
    EXPECT_FALSE(RS::TanHenOp1Gen());
    // The unset sibling keeps its default true, so each TanHenOp1 value is stored on its own.
    EXPECT_TRUE(RS::TanHenOp1Tan());
    EXPECT_EQ(RS::SumStr(), QString::fromUtf8("小計"));
    EXPECT_EQ(RS::Hyodai3Str(), QString::fromUtf8("御納品書"));
    EXPECT_EQ(RS::CodeFSize(), 12);
    EXPECT_EQ(RS::ZaiFont(), QString::fromUtf8("ＭＳ ゴシック"));
    EXPECT_EQ(RS::Gide2Col(), 4);
    // Booleans and integers are strings, as the ini-style view writes them.
    EXPECT_EQ(Registry::ReadString(kValues, "StBar"), "0");
    EXPECT_EQ(Registry::ReadString(kValues, "IniFName"), "3");

    RS::SetLayoutProGrid(5);
    RS::SetLayoutProDataDir("/layouts");
    EXPECT_EQ(RS::LayoutProGrid(), 5);
    // The layout values live under NMLayoutPro, not under kValues, as the direct read shows.
    EXPECT_EQ(Registry::ReadString("Software\\QUARVEL Software\\NMLayoutPro", "DataDir"), "/layouts");
}

TEST_F(RegistryTest, ColoursAreFourBytesOfTheColourValue) {
    Registry::WriteBinary(kValues, "CodeBColor", QByteArray("\x11\x22\x33\x00", 4));
    // The bytes are red, green and blue in that order, then a fourth byte: 11 22 33 00 reads as
    // red 0x11, green 0x22, blue 0x33.
    EXPECT_EQ(RS::CodeBColor(), QColor(0x11, 0x22, 0x33));

    struct Case { QByteArray stored; const char* read; };
    const Case cases[] = {
        {QByteArray("\x11\x22\x33", 3), "#008080"},          // 3 bytes: ignored
        {QByteArray("\x11\x22\x33\x00\x00", 5), "#008080"},  // 5 bytes: ignored
        {QByteArray("\x05\x00\x00\xff", 4), "#008080"},      // a system colour
        {QByteArray("\x00\x00\x00\x00", 4), "#000000"},
    };
    for (const Case& c : cases) {
        Registry::WriteBinary(kValues, "CodeBColor", c.stored);
        EXPECT_EQ(RS::CodeBColor().name(), c.read) << c.stored.toHex().constData();
    }

    RS::SetGyoBColor(QColor(0x80, 0x00, 0x40));
    // The setter writes the same four-byte form; ReadBinary returns the value only when the length
    // asked for matches, otherwise nullopt.
    EXPECT_EQ(Registry::ReadBinary(kValues, "GyoBColor", 4), QByteArray("\x80\x00\x40\x00", 4));
    EXPECT_EQ(Registry::ReadBinary(kValues, "GyoBColor", 3), std::nullopt);
}

TEST_F(RegistryTest, BoundsAndToolbarLayoutAreLittleEndian) {
    RS::SetGide1Rect({-10, 20, 300, 0x01020304});
    // A rectangle is four 32-bit integers, low byte first: -10 becomes f6 ff ff ff and 0x01020304
    // becomes 04 03 02 01.
    EXPECT_EQ(Registry::ReadBinary(kValues, "Gide1Rect", 16),
              QByteArray("\xf6\xff\xff\xff\x14\x00\x00\x00\x2c\x01\x00\x00\x04\x03\x02\x01", 16));
    EXPECT_EQ(RS::Gide1Rect(), (RS::WindowRect{-10, 20, 300, 0x01020304}));
    RS::DeleteGide1Rect();
    // After deletion the reader reports absence, not a default rectangle.
    EXPECT_EQ(RS::Gide1Rect(), std::nullopt);

    RS::SetBarWidth({100, -1, 0, 300, 5});
    // Toolbar widths take two bytes each, low byte first, so five values make ten bytes and -1
    // becomes ff ff.
    EXPECT_EQ(Registry::ReadBinary(kValues, "BarWidth", 10),
              QByteArray("\x64\x00\xff\xff\x00\x00\x2c\x01\x05\x00", 10));
    EXPECT_EQ(RS::BarWidth(), (RS::BandWidths{100, -1, 0, 300, 5}));
    RS::SetBarName({5, 4, 3, 2, 1});
    EXPECT_EQ(RS::BarName(), (RS::BandBytes{5, 4, 3, 2, 1}));
    Registry::WriteBinary(kValues, "BarVisible", QByteArray(6, '\x01'));
    // Six bytes is a length BarVisible does not accept, so it reads as absent.
    EXPECT_EQ(RS::BarVisible(), std::nullopt);
}

TEST_F(RegistryTest, InstallerFoldersAndTheOlderLayoutFolder) {
    Registry::WriteString(kValues, "HinDir", "/inst/hin");
    Registry::WriteString(kValues, "DatDir", "");
    EXPECT_EQ(RS::HinDir(), "/inst/hin");
    EXPECT_EQ(RS::DatDir(), "");  // present, though empty
    // An empty string stays apart from a missing value: DatDir is empty, HbkDir was never written.
    EXPECT_EQ(RS::HbkDir(), std::nullopt);

    RegistryIniFile(gRegKey).WriteString("4.0", "RepDir", "/old/layouts/");
    // RepDir40 reads RepDir from the 4.0 subkey and keeps the trailing slash; writing through the
    // ini view created that subkey.
    EXPECT_EQ(RS::RepDir40(), "/old/layouts/");
    EXPECT_TRUE(Registry::KeyExists(gRegKey + "\\4.0"));
}

TEST_F(RegistryTest, AnyTextSurvivesTheFile) {
    // Quotes, backslashes, brackets, a line break, = and ; all take part in the file's own syntax,
    // and they appear here in the key, the value name and the value.
    const QString tricky = QString::fromUtf8("a \"quoted\" \\path\\ [x]\r\nline2\t=;#");
    Registry::WriteString("Odd\\Key [1]", "na\"me=", tricky);
    Registry::WriteBinary("Odd\\Key [1]", "empty", QByteArray());
    EXPECT_EQ(Registry::ReadString("odd\\key [1]", "NA\"ME="), tricky);
    // An empty binary value is still present and reads back as an empty array when length 0 is
    // asked for.
    EXPECT_EQ(Registry::ReadBinary("Odd\\Key [1]", "empty", 0), QByteArray());
}

TEST_F(RegistryTest, ADamagedLineLosesOnlyItself) {
    // The same key appears twice, once in another case, along with an unclosed string and a bad
    // hex digit.
    dir.write("registry.conf",
              "; comment\n"
              "[Software\\QUARVEL Software\\NMRA\\8.0]\n"
              "\"Memo1Str\"=\"A\n"
              "\"Memo2Str\"=\"B\"\n"
              "\"AutoG\"=\"1\"\n"
              "\"CodeFColor\"=hex:01,02,0g,00\n"
              "\"GyoFColor\"=hex:01,02,03,00\n"
              "[software\\quarvel software\\nmra\\8.0]\n"
              "\"StBar\"=\"0\"\n"
              "\"AutoG\"=\"0\"\n");
    // The unclosed string loses only Memo1Str, which reads its default; the line after it is still
    // read.
    EXPECT_EQ(RS::Memo1Str(), QString::fromUtf8("メモ1"));
    EXPECT_EQ(RS::Memo2Str(), "B");
    // AutoG is in both spellings of the key and the first wins; StBar is only in the second, so
    // both sections are read.
    EXPECT_TRUE(RS::AutoG());  // the first counts
    EXPECT_FALSE(RS::StBar());
    // A non-hex digit drops only CodeFColor, which falls back to kGuideTextColor.
    EXPECT_EQ(RS::CodeFColor(), RS::kGuideTextColor);
    EXPECT_EQ(RS::GyoFColor(), QColor(1, 2, 3));

    // A rewrite keeps every readable value.
    RS::SetHinPic(true);
    EXPECT_EQ(RS::Memo2Str(), "B");
    EXPECT_TRUE(RS::AutoG());
    EXPECT_FALSE(RS::StBar());
    EXPECT_EQ(RS::GyoFColor(), QColor(1, 2, 3));
}

TEST_F(RegistryTest, OneBadByteLeavesTheJapaneseValuesReadable) {
    test::MessageRecorder boxes;
    dir.write("registry.conf", QByteArray("[Software\\QUARVEL Software\\NMRA\\8.0]\n\"Memo1Str\"=\"") +
                                   QString::fromUtf8("打合せ").toUtf8() + "\"\n\"Memo2Str\"=\"\x80\"\n");
    EXPECT_EQ(RS::Memo1Str(), QString::fromUtf8("打合せ"));
    // The lone invalid byte becomes the replacement character U+FFFD, while the valid UTF-8 value
    // beside it reads normally.
    EXPECT_EQ(RS::Memo2Str(), QString(QChar(0xFFFD)));
    // The damaged text is reported once, as one message box.
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(RegistryTest, DeletingValuesAndKeys) {
    RegistryIniFile reg(gRegKey);
    reg.WriteBool("8.0", "AutoG", true);
    reg.WriteString("4.0", "RepDir", "/r/");
    // DeleteKey on the ini view removes a single value, matched regardless of case.
    reg.DeleteKey("8.0", "autog");
    EXPECT_FALSE(reg.ValueExists("8.0", "AutoG"));
    EXPECT_TRUE(reg.SectionExists("8.0"));  // an emptied key stays, as in the registry
    reg.EraseSection("4.0");
    EXPECT_FALSE(reg.SectionExists("4.0"));
    Registry::DeleteKey("Software\\QUARVEL Software");
    // Deleting the key takes its subkeys too, and no Software key is left, since nothing else was
    // stored under it.
    EXPECT_FALSE(Registry::KeyExists("Software"));
}

TEST_F(RegistryTest, FailedWriteThrows) {
    // A folder where the store file should be makes writing impossible: the setter throws Error
    // and AutoG stays unset.
    QDir().mkpath(dir.file("registry.conf"));
    EXPECT_THROW(RS::SetAutoG(true), Error);
    EXPECT_FALSE(RS::AutoG());
}

}  // namespace
