// The extraction of embedded layouts over generated files of every version
// that carries them: what is listed, what "展開" writes and asks in each of
// the walk's cases, the save-as run's dialogs, the folder choice, and the
// damaged, hostile and failing cases that must write nothing outside the
// folder and keep the dialog open.
#include "legacy/report_extraction_dialog.h"

#include "platform/app_paths.h"
#include "platform/cp932.h"
#include "platform/errors.h"
#include "platform/replace_file.h"
#include "platform/settings/ini_settings.h"
#include "samples/layout_sample.h"
#include "support/scratch.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace nm::extracttest {

using samples::LayoutCarrier;

// Deterministic content: byte i is (i * 7 + seed * 13 + 1) & 0xFF, so seed 1 gives 14, 21, 28, …
// and each seed gives a different file, which lets a mix-up between two layouts show in the byte
// comparison.
QByteArray bytesOf(int n, int seed) {
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i) b[i] = char((i * 7 + seed * 13 + 1) & 0xFF);
    return b;
}

// One embedded file: its name's CP932 bytes and its content.
struct Layout {
    // Raw bytes, not a QString, so a test can embed names that are not valid file names or that
    // hold multi-byte CP932 characters exactly as the source file stores them.
    QByteArray name;
    QByteArray bytes;
};

// Joins every record that samples::layoutRecords makes for the layout in this carrier's version,
// so a layout spanning several records lands as one unbroken run.
QByteArray recordsOf(const LayoutCarrier& c, const Layout& l) {
    QByteArray out;
    for (const QByteArray& r : samples::layoutRecords(c, l.name, l.bytes)) out += r;
    return out;
}

// Each test gets a scratch folder whose "prog" is the program folder and whose "out" is the report
// folder kept by IniSettings; dialog() builds the dialog under test with fake folder and save
// dialogs that record what they were asked.
class Extraction : public ::testing::Test {
protected:
    // The folders are made before they are handed to the program-dir and settings calls, so the
    // dialog starts from a folder that exists.
    void SetUp() override {
        QDir().mkpath(dir.file("prog"));
        QDir().mkpath(dir.file("out"));
        SetProgramDirForTesting(dir.file("prog"));
        IniSettings::SetRepDir(dir.file("out"));
    }
    // The save-step hook is cleared so a throwing hook cannot reach a later test, and "out" is put
    // back to 0755 so the scratch folder can still be removed after the read-only case.
    void TearDown() override {
        SetSaveStepHookForTesting({});
        ::chmod(QFile::encodeName(dir.file("out")).constData(), 0755);
        SetProgramDirForTesting({});
    }

    // The source file "in<ext>": the version's header records, then `body`.
    QString source(const LayoutCarrier& c, const QByteArray& body) {
        // With the ".nm6" carrier this yields "in.nm6", the name the failure test writes,
        // truncates and expects in its messages.
        const QString name = "in" + QString::fromLatin1(c.extension);
        dir.write(name, samples::carrierHead(c) + body);
        return dir.file(name);
    }

    // chooseFolder records "caption|start" and returns folderAnswer; askSaveFile records the
    // request and hands out queued answers in order, returning an empty QString, the cancel
    // answer, once the queue runs dry. The dialog is shown so that clicks, key presses and
    // isVisible behave as for a user.
    std::unique_ptr<TFrExpRep> dialog(const QString& sourcePath) {
        ExtractionDialogs dialogs;
        dialogs.chooseFolder = [this](QWidget*, const QString& caption, const QString& start) {
            folderAsked.push_back(caption + "|" + start);
            return folderAnswer;
        };
        dialogs.askSaveFile = [this](QWidget*, const LayoutSaveRequest& r) {
            saveAsked.push_back(r);
            return saveAnswers.empty() ? QString() : saveAnswers.takeFirst();
        };
        auto d = std::make_unique<TFrExpRep>(sourcePath, dialogs);
        d->show();
        return d;
    }

    // An unchecked entry gets " (unticked)" appended, so comparing against the bare names also
    // asserts that every entry starts ticked.
    static QStringList entries(const TFrExpRep& d) {
        QStringList out;
        for (int i = 0; i < d.List1->count(); ++i)
            out << d.List1->item(i)->text() + (d.List1->item(i)->checkState() == Qt::Checked ? "" : " (unticked)");
        return out;
    }

    // Every file of the output folder with its bytes (work files included).
    std::map<QString, QByteArray> outFiles() const {
        std::map<QString, QByteArray> out;
        for (const QString& name : QDir(dir.file("out")).entryList(QDir::Files | QDir::Hidden | QDir::System))
            out[name] = dir.read("out/" + name);
        return out;
    }

    // boxes records every message box shown: its texts, the queued answers it gives and the beeps.
    test::ScratchDir dir;
    test::MessageRecorder boxes;
    QStringList folderAsked;
    QString folderAnswer;
    // Every LayoutSaveRequest passed to askSaveFile, in order; saveAnswers holds the paths those
    // calls return.
    std::vector<LayoutSaveRequest> saveAsked;
    QStringList saveAnswers;
};

// The walk's cases, each in every version: what is listed, the entries
// unticked, the files in the folder before, the answers to the overwrite
// questions, the names asked about and the folder afterwards.
struct ExtractCase {
    const char* what;
    std::function<QByteArray(const LayoutCarrier&)> body;
    QStringList listed;
    std::vector<int> untick;
    std::map<QString, QByteArray> before;
    std::vector<MsgResult> answers;
    QStringList askedAbout;
    std::map<QString, QByteArray> after;
};

// 251 + 4 = 255 bytes. With 450 bytes of room in a first record, the name leaves 195 for content.
const QByteArray kName255 = QByteArray(251, 'n') + ".rp8";
const QString kName255Text = QString::fromLatin1(kName255);

TEST_F(Extraction, ExtractWritesEveryTickedLayoutAsEmbeddedInEveryVersion) {
    const Layout fits{"a.rp8", bytesOf(445, 1)};          // 450 - 5: the first record alone
    const Layout next{"b.rp7", bytesOf(10, 2)};
    const Layout two{cp932::encode("表ソ.rp8"), bytesOf(450 - 8 + 451, 3)};  // trail bytes 0x5C in the name
    const Layout four{"c.rp6", bytesOf(1500, 4)};
    // 195 bytes fill the first record after the 255-byte name, 451 fill a second, and the last 7
    // spill into a third.
    const Layout longName{kName255, bytesOf(195 + 451 + 7, 5)};
    // firstCopy and secondCopy share one name; upper differs from them only in case.
    const Layout firstCopy{"a.rp8", bytesOf(600, 6)};
    const Layout secondCopy{"a.rp8", bytesOf(20, 7)};
    const Layout upper{"A.RP8", bytesOf(30, 8)};
    const QString twoName = QStringLiteral("表ソ.rp8");

    // In the "unticked" case row 1 (c.rp6) is still listed but not written. In "decides for both
    // copies" unticking row 0 drops both a.rp8 copies, although row 2 stays ticked. In the
    // case-blind case unticking row 1 still writes a.rp8, because the lookup finds the ticked
    // A.RP8 first.
    const std::vector<ExtractCase> cases = {
        {"a file that fits its first record, then the next file",
         [&](const LayoutCarrier& c) { return recordsOf(c, fits) + recordsOf(c, next); },
         {"a.rp8", "b.rp7"}, {}, {}, {}, {},
         {{"a.rp8", fits.bytes}, {"b.rp7", next.bytes}}},
        {"450 - n + 451 bytes over two records",
         [&](const LayoutCarrier& c) { return recordsOf(c, two) + recordsOf(c, next); },
         {twoName, "b.rp7"}, {}, {}, {}, {},
         {{twoName, two.bytes}, {"b.rp7", next.bytes}}},
        {"pictures and other records between the records of one file",
         [&](const LayoutCarrier& c) {
             // 1500 bytes after a 5-byte name take 445 + 451 + 451 + 153, so r has four records;
             // the pictures and other records placed between them must be skipped without breaking
             // the stream.
             const auto r = samples::layoutRecords(c, four.name, four.bytes);
             return r[0] + samples::pictureRecord(c, 900) + r[1] + samples::otherRecord(c, 3) +
                    samples::pictureRecord(c, 900) + r[2] + samples::otherRecord(c, 1) + r[3] + recordsOf(c, next);
         },
         {"c.rp6", "b.rp7"}, {}, {}, {}, {},
         {{"c.rp6", four.bytes}, {"b.rp7", next.bytes}}},
        {"a name of 255 bytes",
         [&](const LayoutCarrier& c) { return recordsOf(c, longName); },
         {kName255Text}, {}, {}, {}, {},
         {{kName255Text, longName.bytes}}},
        {"an unticked file is only counted",
         [&](const LayoutCarrier& c) { return recordsOf(c, fits) + recordsOf(c, four) + recordsOf(c, next); },
         {"a.rp8", "c.rp6", "b.rp7"}, {1}, {}, {}, {},
         {{"a.rp8", fits.bytes}, {"b.rp7", next.bytes}}},
        {"an existing file kept by No, the next file still written",
         [&](const LayoutCarrier& c) { return recordsOf(c, firstCopy) + recordsOf(c, next); },
         {"a.rp8", "b.rp7"}, {}, {{"a.rp8", "old"}}, {MsgResult::No}, {"a.rp8"},
         {{"a.rp8", "old"}, {"b.rp7", next.bytes}}},
        {"an existing file replaced by Yes",
         [&](const LayoutCarrier& c) { return recordsOf(c, firstCopy); },
         {"a.rp8"}, {}, {{"a.rp8", "old"}}, {MsgResult::Yes}, {"a.rp8"},
         {{"a.rp8", firstCopy.bytes}}},
        {"a name embedded twice: Yes replaces the first copy",
         [&](const LayoutCarrier& c) { return recordsOf(c, firstCopy) + recordsOf(c, next) + recordsOf(c, secondCopy); },
         {"a.rp8", "b.rp7", "a.rp8"}, {}, {}, {MsgResult::Yes}, {"a.rp8"},
         {{"a.rp8", secondCopy.bytes}, {"b.rp7", next.bytes}}},
        {"a name embedded twice: No keeps the first copy",
         [&](const LayoutCarrier& c) { return recordsOf(c, firstCopy) + recordsOf(c, secondCopy); },
         {"a.rp8", "a.rp8"}, {}, {}, {MsgResult::No}, {"a.rp8"},
         {{"a.rp8", firstCopy.bytes}}},
        {"the first entry of a name decides for both copies",
         [&](const LayoutCarrier& c) { return recordsOf(c, firstCopy) + recordsOf(c, next) + recordsOf(c, secondCopy); },
         {"a.rp8", "b.rp7", "a.rp8"}, {0}, {}, {}, {},
         {{"b.rp7", next.bytes}}},
        {"the tick is looked up without regard to case",
         [&](const LayoutCarrier& c) { return recordsOf(c, upper) + recordsOf(c, secondCopy); },
         {"A.RP8", "a.rp8"}, {1}, {}, {}, {},
         {{"A.RP8", upper.bytes}, {"a.rp8", secondCopy.bytes}}},
    };

    // Every case runs in every version against a fresh "out" seeded with its before files, with
    // the recorder emptied and its overwrite answers queued.
    for (const LayoutCarrier& c : samples::layoutCarriers()) {
        for (const ExtractCase& k : cases) {
            SCOPED_TRACE(std::string(c.extension) + ": " + k.what);
            QDir(dir.file("out")).removeRecursively();
            QDir().mkpath(dir.file("out"));
            for (const auto& [name, bytes] : k.before) dir.write("out/" + name, bytes);
            boxes.clear();
            boxes.answers = k.answers;

            auto d = dialog(source(c, k.body(c)));
            QStringList ticked;
            for (const QString& name : k.listed) ticked << name;
            // ASSERT rather than EXPECT, because the untick indexes only mean anything when the
            // rows match.
            ASSERT_EQ(entries(*d), ticked);
            for (int i : k.untick) d->List1->item(i)->setCheckState(Qt::Unchecked);
            ASSERT_TRUE(d->BtOk->isEnabled());
            QTest::mouseClick(d->BtOk, Qt::LeftButton);

            EXPECT_EQ(d->result(), QDialog::Accepted);
            EXPECT_EQ(outFiles(), k.after);
            QStringList asked;
            // Each question must name the full output path followed by kOverwriteQuestionTail, and
            // each must come with one beep.
            for (const QString& name : k.askedAbout) asked << dir.file("out/" + name) + kOverwriteQuestionTail;
            EXPECT_EQ(boxes.texts(), asked);
            EXPECT_EQ(boxes.beeps, int(k.askedAbout.size()));
        }
    }
}

// The extension is matched exactly as written: ".nm4" shares version 5, ".gd3" and ".gd2" give 53
// and 52, and an upper-case, unknown, dot-less or empty name gives 0. A 0 means nothing listed,
// both run buttons disabled and no message shown.
TEST_F(Extraction, TheExtensionAsWrittenChoosesTheVariant) {
    // Names that no carrier's extension ends with still get this version's records, so a rejection
    // comes from the name and not from the content.
    const LayoutCarrier& nm7 = samples::layoutCarriers()[1];
    const std::pair<QString, int> cases[] = {
        {"x.nm8", 8}, {"x.nm7", 7}, {"x.nm6", 6}, {"x.nm5", 5}, {"x.nm4", 5}, {"x.gd3", 53}, {"x.gd2", 52},
        {"x.NM7", 0}, {"x.nm9", 0}, {"nm7", 0},   {"", 0},
    };
    for (const auto& [name, verNo] : cases) {
        SCOPED_TRACE(name.toStdString());
        const LayoutCarrier* carrier = nullptr;
        // endsWith is case-sensitive by default, so "x.NM7" matches no carrier; the last matching
        // carrier wins.
        for (const LayoutCarrier& c : samples::layoutCarriers())
            if (name.endsWith(QLatin1String(c.extension))) carrier = &c;
        // Each file carries one layout in its own version's records.
        const QByteArray bytes = samples::carrierHead(carrier ? *carrier : nm7) +
                                 recordsOf(carrier ? *carrier : nm7, {"a.rp8", bytesOf(20, 1)});
        // The empty case writes no file and hands the dialog an empty path.
        if (!name.isEmpty()) dir.write(name, bytes);
        boxes.clear();
        auto d = dialog(name.isEmpty() ? QString() : dir.file(name));
        EXPECT_EQ(d->myVerNo, verNo);
        EXPECT_EQ(d->List1->count(), verNo ? 1 : 0);
        EXPECT_EQ(d->BtOk->isEnabled(), verNo != 0);
        EXPECT_EQ(d->BtSaveAs->isEnabled(), verNo != 0);
        EXPECT_TRUE(boxes.shown.empty());
        // The field shows the report folder set in SetUp with a trailing slash, and because it is
        // read-only only the "参照..." button can change it.
        EXPECT_EQ(d->EdFld->text(), dir.file("out/"));
        EXPECT_TRUE(d->EdFld->isReadOnly());
    }
}

TEST_F(Extraction, TheDialogAndItsTicks) {
    const LayoutCarrier& c = samples::layoutCarriers()[0];
    auto d = dialog(source(c, recordsOf(c, {"a.rp8", bytesOf(20, 1)}) + recordsOf(c, {"b.rp8", bytesOf(20, 2)})));
    EXPECT_EQ(d->windowTitle(), "レポートファイル展開");
    EXPECT_EQ(d->Label1->text(), "展開先フォルダ");
    EXPECT_EQ(d->Label2->text(), "レポートファイル");
    EXPECT_EQ(d->Button1->text(), "参照...");
    EXPECT_EQ(d->BtOk->text(), "展開");
    EXPECT_TRUE(d->BtOk->isDefault());
    EXPECT_EQ(d->BtSaveAs->text(), "名前を付けて保存");
    EXPECT_EQ(d->Button2->text(), "ｷｬﾝｾﾙ");

    // Space on the current entry toggles its tick, as a user does it.
    auto toggle = [&](int row) {
        d->List1->setFocus();
        d->List1->setCurrentRow(row);
        QTest::keyClick(d->List1, Qt::Key_Space);
    };
    // With row 0 unticked, b.rp8 keeps both buttons enabled; unticking row 1 as well leaves
    // nothing to write, so both are disabled.
    toggle(0);
    EXPECT_TRUE(d->BtOk->isEnabled());
    toggle(1);
    EXPECT_FALSE(d->BtOk->isEnabled());
    EXPECT_FALSE(d->BtSaveAs->isEnabled());
    toggle(1);
    EXPECT_TRUE(d->BtOk->isEnabled());
    EXPECT_TRUE(d->BtSaveAs->isEnabled());
    // IsReportChecked ignores case: "A.RP8" finds the unticked a.rp8 and "B.rp8" finds the ticked
    // b.rp8, while a name that is not listed counts as unticked.
    EXPECT_FALSE(d->IsReportChecked("A.RP8"));
    EXPECT_TRUE(d->IsReportChecked("B.rp8"));
    EXPECT_FALSE(d->IsReportChecked("c.rp8"));

    // Escape rejects the dialog, and nothing may have been written.
    QTest::keyClick(d.get(), Qt::Key_Escape);
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_TRUE(outFiles().empty());
}

TEST_F(Extraction, TheFolderIsChosenInTheFolderDialog) {
    const LayoutCarrier& c = samples::layoutCarriers()[1];
    QDir().mkpath(dir.file("other"));
    struct Case {
        QString before, answer, start, after;
    };
    // Columns: the stored folder, the folder dialog's answer, the start folder it must be given
    // and the field's text afterwards. A stored folder that no longer exists starts the dialog
    // from an empty path, and cancelling leaves the field as it was.
    const Case cases[] = {
        {dir.file("out/"), dir.file("other"), dir.file("out/"), dir.file("other")},
        {dir.file("out/"), QString(), dir.file("out/"), dir.file("out/")},  // Cancel
        {dir.file("gone/"), dir.file("other"), QString(), dir.file("other")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.before.toStdString());
        IniSettings::SetRepDir(k.before);
        folderAsked.clear();
        folderAnswer = k.answer;
        auto d = dialog(source(c, recordsOf(c, {"a.rp8", bytesOf(20, 1)})));
        QTest::mouseClick(d->Button1, Qt::LeftButton);
        EXPECT_EQ(folderAsked, QStringList{"フォルダを選択して下さい。|" + k.start});
        EXPECT_EQ(d->EdFld->text(), k.after);
    }
}

// The first answer overwrites an existing file, since the save dialog itself did the asking, so no
// message box may appear. The empty second answer writes nothing, and the third is saved under a
// name that need not match the layout's.
TEST_F(Extraction, SaveAsAsksForEachTickedFile) {
    const Layout rp8{"a.rp8", bytesOf(700, 1)};
    const Layout bare{"noext", bytesOf(30, 2)};
    const Layout longExt{"b.long", bytesOf(40, 3)};
    const Layout skipped{"c.rp6", bytesOf(50, 4)};
    for (const LayoutCarrier& c : samples::layoutCarriers()) {
        SCOPED_TRACE(c.extension);
        QDir(dir.file("out")).removeRecursively();
        QDir().mkpath(dir.file("out"));
        QDir(dir.file("saved")).removeRecursively();
        QDir().mkpath(dir.file("saved"));
        dir.write("saved/old.rp8", "old");
        saveAsked.clear();
        // The first file over an existing one (the save dialog asked), the
        // second cancelled, the third saved; the unticked fourth not asked for.
        saveAnswers = {dir.file("saved/old.rp8"), QString(), dir.file("saved/x.lon")};
        auto d = dialog(source(c, recordsOf(c, rp8) + recordsOf(c, bare) + recordsOf(c, longExt) +
                                      recordsOf(c, skipped)));
        d->List1->item(3)->setCheckState(Qt::Unchecked);
        QTest::mouseClick(d->BtSaveAs, Qt::LeftButton);

        // For .nm7 to .nm4 the proposed name is a full path inside the report folder and the
        // filter text is half-width; the other versions propose the bare name with full-width
        // text.
        const bool fullPath = QByteArray(c.extension) == ".nm7" || QByteArray(c.extension) == ".nm6" ||
                              QByteArray(c.extension) == ".nm5" || QByteArray(c.extension) == ".nm4";
        const QString text = fullPath ? "ﾚﾎﾟｰﾄﾌｧｲﾙ(*" : "レポートファイル(*";
        auto proposed = [&](const QString& name) { return fullPath ? dir.file("out/" + name) : name; };
        ASSERT_EQ(saveAsked.size(), 3u);
        // The folder is passed only with the first request. defaultExt is the extension without
        // its dot, cut to three characters ("long" gives "lon"), and a name without an extension
        // gets the filter "(*)|*" with an empty default.
        const LayoutSaveRequest expected[] = {
            {proposed("a.rp8"), dir.file("out/"), text + ".rp8)|*.rp8", "rp8"},
            {proposed("noext"), QString(), text + ")|*", ""},
            {proposed("b.long"), QString(), text + ".long)|*.long", "lon"},
        };
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(saveAsked[i].fileName, expected[i].fileName) << i;
            EXPECT_EQ(saveAsked[i].folder, expected[i].folder) << i;
            EXPECT_EQ(saveAsked[i].filter, expected[i].filter) << i;
            EXPECT_EQ(saveAsked[i].defaultExt, expected[i].defaultExt) << i;
        }
        EXPECT_EQ(d->result(), QDialog::Accepted);
        // Exactly two files in "saved": old.rp8 now holds the layout and x.lon is new, while the
        // report folder stays empty.
        EXPECT_EQ(dir.read("saved/old.rp8"), rp8.bytes);
        EXPECT_EQ(dir.read("saved/x.lon"), longExt.bytes);
        EXPECT_EQ(QDir(dir.file("saved")).entryList(QDir::Files | QDir::Hidden).size(), 2);
        EXPECT_TRUE(outFiles().empty());
        EXPECT_TRUE(boxes.shown.empty());
    }
}

// A layout whose name would leave the folder or cannot be a file name is
// passed over and named once; the others are listed; nothing is written
// anywhere. Dots inside a name are part of it.
TEST_F(Extraction, ALayoutUnderABadNameIsNamedAndTheOthersListed) {
    // Names that climb out of the folder, are absolute, hold a separator or a control character,
    // are only ".." or ":", or are empty.
    const QByteArray names[] = {"../x.rp8", "/etc/x", "a/b.rp8", "..\\x.rp8", ":", "a\x01b.rp8", "a\tb", "", ".."};
    for (const LayoutCarrier& c : samples::layoutCarriers()) {
        for (const QByteArray& name : names) {
            SCOPED_TRACE(std::string(c.extension) + " " + name.toStdString());
            boxes.clear();
            QByteArray body = recordsOf(c, {"a.rp8", bytesOf(20, 1)});
            if (name.isEmpty()) {
                // An empty name cannot be passed to layoutRecords, so a record is built for "x"
                // and the name-length byte at dataOffset is set to 0.
                QByteArray record = samples::layoutRecords(c, "x", bytesOf(20, 2))[0];
                record[c.dataOffset] = 0;  // name length 0
                body += record;
            } else {
                body += recordsOf(c, {name, bytesOf(20, 2)});
            }
            body += recordsOf(c, {cp932::encode("表..x.rp8"), bytesOf(20, 3)});
            auto d = dialog(source(c, body));
            // The bad layout between two good ones must not hide either of them; the one message
            // gives the decoded bad name after "\r\n".
            ASSERT_EQ(d->List1->count(), 2);
            EXPECT_EQ(d->List1->item(0)->text(), "a.rp8");
            EXPECT_EQ(d->List1->item(1)->text(), "表..x.rp8");
            EXPECT_TRUE(d->BtOk->isEnabled());
            EXPECT_EQ(boxes.texts(), QStringList{"次のレポートファイルは壊れているため展開できません。\r\n" +
                                                 cp932::decode(name)});
            // Listing alone writes nothing, so the report folder must still be empty.
            EXPECT_TRUE(outFiles().empty());
        }
    }
    // "../x.rp8" resolved from "out" would land at the scratch root, so nothing may appear there.
    EXPECT_FALSE(QFileInfo::exists(dir.file("x.rp8")));
    EXPECT_FALSE(QFileInfo::exists(dir.file("a")));

    // A source that is gone is told, and nothing is listed.
    boxes.clear();
    // The path names a file that was never written.
    auto d = dialog(dir.file("gone.nm7"));
    EXPECT_EQ(d->List1->count(), 0);
    EXPECT_FALSE(d->BtOk->isEnabled());
    EXPECT_EQ(boxes.texts(), QStringList{"\nファイル " + dir.file("gone.nm7") + " を開けません。"});
}

// A run that cannot read its source or write a file tells which and keeps
// the dialog open; the files written before stay whole, and no part of a
// file stands under its name.
TEST_F(Extraction, AFailedRunKeepsTheDialogOpenWithWhatItWroteWhole) {
    // The expected messages name "in.nm6", so this carrier's extension must be ".nm6".
    const LayoutCarrier& c = samples::layoutCarriers()[2];
    // Each 900-byte layout with its 5-byte name takes 445 + 451 + 4 bytes, three records.
    const Layout a{"a.rp8", bytesOf(900, 1)};
    const Layout b{"b.rp7", bytesOf(900, 2)};
    struct Case {
        const char* what;
        std::function<void(TFrExpRep&)> breakIt;
        std::vector<MsgResult> answers;
        QString message;
        std::map<QString, QByteArray> after;
    };
    // Cutting one byte leaves a partial record, which is reported as damage to the whole source
    // file, and nothing is written.
    const QString cutMessage = "\n見積ファイルが壊れているため読み込めません。\nin.nm6";
    const Case cases[] = {
        {"the source cut inside a record",
         [&](TFrExpRep&) { dir.write("in.nm6", dir.read("in.nm6").chopped(1)); }, {}, cutMessage, {}},
        {"the source cut inside a stream: the layouts before it written",
         [&](TFrExpRep&) { dir.write("in.nm6", dir.read("in.nm6").chopped(c.recordSize)); }, {},
         "次のレポートファイルは壊れているため展開できません。\r\nb.rp7", {{"a.rp8", a.bytes}}},
        {"the source gone",
         [&](TFrExpRep&) { QFile::remove(dir.file("in.nm6")); }, {}, "\nファイル " + dir.file("in.nm6") + " を開けません。", {}},
        {"no folder chosen", [&](TFrExpRep& d) { d.EdFld->clear(); }, {}, "展開先フォルダが指定されていません。", {}},
        {"the folder missing",
         [&](TFrExpRep& d) { d.EdFld->setText(dir.file("gone")); }, {}, "フォルダ " + dir.file("gone") + " が見つかりません。", {}},
        {"the folder read-only",
         [&](TFrExpRep&) { ::chmod(QFile::encodeName(dir.file("out")).constData(), 0555); }, {},
         "\nファイル " + dir.file("out/a.rp8") + " を作成できません。", {}},
        {"an error half-way through writing over an existing file",
         [&](TFrExpRep&) {
             // The existing file is answered Yes to, and the hook throws after the work file is
             // written. "old" must survive and no work file may remain, and the Error's text is
             // the message.
             dir.write("out/a.rp8", "old");
             SetSaveStepHookForTesting([](SaveStep step) {
                 if (step == SaveStep::WorkFileWritten) throw Error("disk full");
             });
         },
         {MsgResult::Yes}, "disk full", {{"a.rp8", "old"}}},
        {"the second file's name taken by a folder",
         [&](TFrExpRep&) { QDir().mkpath(dir.file("out/b.rp7")); }, {MsgResult::Yes},
         "\nファイル " + dir.file("out/b.rp7") + " を作成できません。", {{"a.rp8", a.bytes}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The superuser writes into a read-only folder.
        if (geteuid() == 0 && QByteArray(k.what) == "the folder read-only") continue;
        ::chmod(QFile::encodeName(dir.file("out")).constData(), 0755);
        QDir(dir.file("out")).removeRecursively();
        QDir().mkpath(dir.file("out"));
        auto d = dialog(source(c, recordsOf(c, a) + recordsOf(c, b)));
        ASSERT_EQ(d->List1->count(), 2);
        // The damage comes after the dialog has listed both layouts, so it reaches only the run;
        // the recorder is cleared afterwards so that only the run's messages count.
        k.breakIt(*d);
        boxes.clear();
        boxes.answers = k.answers;
        QTest::mouseClick(d->BtOk, Qt::LeftButton);
        // A failed run must leave the dialog visible and not accepted, with its last message
        // naming the failure.
        EXPECT_TRUE(d->isVisible());
        EXPECT_NE(d->result(), QDialog::Accepted);
        ASSERT_FALSE(boxes.texts().isEmpty());
        EXPECT_EQ(boxes.texts().last(), k.message);
        // The hook is cleared before the next case so only the disk-full case throws.
        SetSaveStepHookForTesting({});
        EXPECT_EQ(outFiles(), k.after);
    }
}

}  // namespace nm::extracttest
