// The lines of an item held in memory: after another cursor writes, Refresh
// brings them up to date with the table, and a value whose text is not a
// number raises only when it is taken.
#include "app/calc/lines/page_lines.h"

#include "app/calc/calc_master_fixture.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <functional>

namespace nm::test {
namespace {

class PageLinesTest : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        for (int gyoNo : {1, 2, 4}) addLine(1, gyoNo, {{"fKin", QString::number(100 * gyoNo)}});
        addLine(2, 1, {{"fKin", "7"}});
        mei = std::make_unique<db::Table>(dbm->DbIni, "M9MEISAI.DB");
        mei->Open();
        mei->SetRange({kMisNo, 1}, {kMisNo, 1});
        held.ReadRange(*mei);
        held.MarkCurrent(*mei);
    }

    // The cursor goes before the data module that owns its database.
    void TearDown() override {
        mei.reset();
        CalcMasterFixture::TearDown();
    }

    // Sets fKin of a line through a cursor of its own.
    void setKin(int kouNo, int gyoNo, const QString& kin) {
        auto line = openLine(kouNo, gyoNo);
        line->Edit();
        line->FieldByName("fKin").SetAsString(kin);
        line->Post();
    }

    // Line number and fKin of every held line.
    std::vector<std::pair<int, double>> heldKin() const {
        std::vector<std::pair<int, double>> out;
        for (const PageLine& line : held.lines()) out.emplace_back(line.gyoNo, line.value(kPfKin));
        return out;
    }

    std::unique_ptr<db::Table> mei;
    PageLines held;
};

TEST_F(PageLinesTest, RefreshFollowsTheWritesOfOtherCursors) {
    using Lines = std::vector<std::pair<int, double>>;
    const struct {
        const char* name;
        std::function<void()> write;
        Lines expected;
    } cases[] = {
        {"nothing written", [] {}, {{1, 100}, {2, 200}, {4, 400}}},
        {"a line of the item edited", [this] { setKin(1, 2, "250"); },
         {{1, 100}, {2, 250}, {4, 400}}},
        {"a line of another item edited", [this] { setKin(2, 1, "9"); },
         {{1, 100}, {2, 250}, {4, 400}}},
        {"a line inserted into the item", [this] { addLine(1, 3, {{"fKin", "300"}}); },
         {{1, 100}, {2, 250}, {3, 300}, {4, 400}}},
        {"a line of the item deleted", [this] { deleteLine(1, 1); },
         {{2, 250}, {3, 300}, {4, 400}}},
        {"a line moved to another item", [this] {
             auto line = openLine(1, 4);
             line->Edit();
             line->FieldByName("fKouNo").SetAsInteger(2);
             line->Post();
         },
         {{2, 250}, {3, 300}}},
    };
    // The cases run in turn on the same lines, each refreshing what the one
    // before left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        held.Refresh(*mei, kMisNo, 1);
        EXPECT_EQ(heldKin(), c.expected);
    }
}

TEST_F(PageLinesTest, UpdateTakesAPostedLine) {
    auto line = openLine(1, 4);
    line->Edit();
    line->FieldByName("fKin").SetAsString("450");
    line->Post();
    held.Update(*line);
    EXPECT_EQ(heldKin(), (std::vector<std::pair<int, double>>{{1, 100}, {2, 200}, {4, 450}}));
}

TEST_F(PageLinesTest, ATextThatIsNotANumberRaisesWhenTaken) {
    setKin(1, 2, "abc");
    held.Refresh(*mei, kMisNo, 1);
    const PageLine& line = held.lines()[1];
    EXPECT_THROW(line.value(kPfKin), Error);
    EXPECT_DOUBLE_EQ(line.value(kPfKin + 1), 0);  // fGen: NULL reads as 0
}

}  // namespace
}  // namespace nm::test
