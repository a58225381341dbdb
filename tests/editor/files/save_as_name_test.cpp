// The Save As proposal for each setting, the refused proposals and chosen
// names, and the extension rules.
#include "editor/files/save_as_name.h"

#include "platform/errors.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

namespace nm {
namespace {

// The fixed date keeps setting 3 deterministic: 2026-03-07 is proposed as "20260307".
const QDate kToday(2026, 3, 7);

// Each case is checked twice: proposeSaveAsName gives the raw proposal, and dialogProposal gives
// what the dialog shows. The cases show these rules: no extension gets ".nm8", an ".nm7" becomes
// ".nm8", and an empty proposal shows as ".nm8" alone.
TEST(SaveAsName, ProposalBySetting) {
    // This source has a current-format path, the next has none, and the third has an older-format
    // path.
    const SaveAsSource saved{"R8-001", "庁舎改修", "/w/見積A.nm8", "見積A"};
    const SaveAsSource fresh{"R8-002", "倉庫", "", "無題3"};
    const SaveAsSource older{"R8-003", "車庫", "/w/旧見積.nm7", "旧見積"};
    struct Case {
        int setting;
        SaveAsSource source;
        QString proposed;
        QString shown;
    };
    const Case cases[] = {
        {0, saved, "R8-001", "R8-001.nm8"},
        {1, saved, "庁舎改修", "庁舎改修.nm8"},
        {2, saved, "", ".nm8"},
        {3, saved, "20260307", "20260307.nm8"},
        {4, saved, "見積A.nm8", "見積A.nm8"},
        {4, fresh, "無題3", "無題3.nm8"},
        // An older format proposes its own name whatever the setting.
        {0, older, "旧見積.nm7", "旧見積.nm8"},
        {2, older, "旧見積.nm7", "旧見積.nm8"},
    };
    // No proposal here holds a refused character, so no warning box may appear.
    test::MessageRecorder boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        const QString proposed = proposeSaveAsName(c.setting, c.source, kToday);
        EXPECT_EQ(proposed, c.proposed);
        EXPECT_EQ(dialogProposal(proposed), c.shown);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

// A colon refuses the proposal. It shows one warning listing the refused characters and one beep,
// and the name falls back to 無題 with the extension.
TEST(SaveAsName, ProposalWithARefusedCharacterBecomesUntitled) {
    test::MessageRecorder boxes;
    EXPECT_EQ(dialogProposal("A:B"), "無題.nm8");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "A:B にはファイル名として使用できない文字が含まれています\r\n"
              "ファイル名には次の文字は使用できません\r\n"
              "    \\ / : , ; * ? \" < > |");
    EXPECT_EQ(boxes.beeps, 1);
}

// An extension is kept and ".nm8" is added unless the name already ends in it; the third case
// shows that this check ignores case.
TEST(SaveAsName, ChosenNameGetsTheExtensionAppended) {
    EXPECT_EQ(withEstimateExtension("/w/abc.txt"), "/w/abc.txt.nm8");
    EXPECT_EQ(withEstimateExtension("/w/abc"), "/w/abc.nm8");
    EXPECT_EQ(withEstimateExtension("/w/abc.NM8"), "/w/abc.NM8");
}

// A bare extension of either format is refused, and so are 無題 and 無題1. 見積無題, which only holds 無題
// after other text, passes.
TEST(SaveAsName, RefusedChosenNames) {
    struct Case {
        QString chosen;
        QString message;  // empty: accepted
    };
    const Case cases[] = {
        {"/w/.nm8", "\r\nファイル名を入力してください"},
        {"/w/.nm7", "\r\nファイル名を入力してください"},
        {"/w/無題1.nm8", "\r\n無題 はファイル名に使用できません"},
        {"/w/無題.nm8", "\r\n無題 はファイル名に使用できません"},
        {"/w/見積無題.nm8", ""},
        {"/w/a.nm8", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        // Each case gets a new recorder, so each case's messages are checked on their own.
        test::MessageRecorder boxes;
        if (c.message.isEmpty()) {
            EXPECT_NO_THROW(refuseChosenName(c.chosen));
            EXPECT_TRUE(boxes.shown.empty());
        } else {
            EXPECT_THROW(refuseChosenName(c.chosen), Abort);
            EXPECT_EQ(boxes.texts(), QStringList{c.message});
        }
    }
}

}  // namespace
}  // namespace nm
