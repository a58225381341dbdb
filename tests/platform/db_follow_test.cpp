// Table layer: a cursor that follows another's current record (lines under
// their header), and display-only fields that are found by name but never
// stored.
#include "db_fixture.h"

#include "platform/errors.h"

namespace nm::test {
namespace {

using db::Table;

// Fixture with a header table holding codes 10, 20 and 30 and a lines table tied to it by fCD;
// code 20 gets no lines, so the tests can watch the follower go empty.
class DbFollowTest : public DbTest {
protected:
    void SetUp() override {
        db::TableDef head;
        head.fileName = "HEAD.DB";
        head.fields = {{"fCD", FieldType::Long, 0}, {"fMei", FieldType::Alpha, 20}};
        head.primaryKey = {"fCD"};
        database->CreateTable(head);
        db::TableDef lines;
        lines.fileName = "LINES.DB";
        lines.fields = {{"fCD", FieldType::Long, 0}, {"fGyo", FieldType::Short, 0}, {"fHinCD", FieldType::Long, 0}};
        lines.primaryKey = {"fCD", "fGyo"};
        database->CreateTable(lines);
        heads.Open();
        for (int cd : {10, 20, 30}) {
            heads.Append();
            heads.FieldByName("fCD").SetAsInteger(cd);
            heads.Post();
        }
        // The lines are written through a separate cursor with no link, so every row is stored
        // before body starts following.
        Table writer(*database, "LINES.DB");
        writer.Open();
        for (auto [cd, gyo] : {std::pair{10, 1}, {10, 2}, {30, 1}}) {
            writer.Append();
            writer.FieldByName("fCD").SetAsInteger(cd);
            writer.FieldByName("fGyo").SetAsInteger(gyo);
            // fHinCD is cd * 100 + gyo (10 and 2 give 1002), so a row's value shows which header
            // and line it came from.
            writer.FieldByName("fHinCD").SetAsInteger(cd * 100 + gyo);
            writer.Post();
        }
        // The master is put on code 10 before Follow, so body starts with the two lines of 10.
        heads.First();
        body.Open();
        body.Follow(&heads, "fCD");
    }
    // Both cursors take the base fixture's database, which as a base-class member is built before
    // them.
    Table heads{*database, "HEAD.DB"};
    Table body{*database, "LINES.DB"};
};

TEST_F(DbFollowTest, TheLinesFollowTheCurrentHeaderWhenNextReadAndANewLineTakesItsKey) {
    EXPECT_EQ(walkAll(body, "fHinCD"), (QStringList{"1001", "1002"}));
    heads.Next();  // 20: no lines
    EXPECT_TRUE(body.IsEmpty());
    EXPECT_EQ(body.RecordCount(), 0);

    body.Append();
    body.FieldByName("fGyo").SetAsInteger(1);
    // Appending on the follower fills the link field from the master's current record, here 20.
    EXPECT_EQ(body.FieldByName("fCD").AsInteger(), 20);
    body.Post();
    heads.Last();
    EXPECT_EQ(walkAll(body, "fHinCD"), (QStringList{"3001"}));
    heads.Prior();
    // Back on 20 the line posted above shows, so it was stored with the master's key.
    EXPECT_EQ(walkAll(body, "fCD"), (QStringList{"20"}));

    // Ending the link shows every line again.
    body.Follow(nullptr, {});
    // Four is the three lines from SetUp plus the one posted under 20.
    EXPECT_EQ(body.RecordCount(), 4);
}

TEST_F(DbFollowTest, AnEmptyMasterShowsNoLines) {
    // The loop never calls Next; it relies on Delete moving onto another record until the master
    // is empty.
    for (heads.First(); !heads.IsEmpty();) heads.Delete();
    EXPECT_TRUE(body.IsEmpty());
}

TEST_F(DbFollowTest, DisplayFieldsAreFoundByNameShowTheirHandlerAndAreNeverStored) {
    db::Field& name = body.AddDisplayField({"fMei2", FieldType::Alpha, 64});
    name.OnGetText = [this](const db::Field&) {
        return QStringLiteral("item %1").arg(body.FieldByName("fHinCD").AsInteger());
    };
    // Lookup by name ignores case: "FMEI2" finds the field added as "fMei2".
    EXPECT_EQ(&body.FieldByName("FMEI2"), &name);
    EXPECT_EQ(body.FieldByName("fMei2").Text(), "item 1001");
    // Three are fCD, fGyo and fHinCD; the display field is not counted.
    EXPECT_EQ(body.Fields().size(), 3u);  // the stored fields only

    body.Edit();
    name.SetAsString("typed");
    body.FieldByName("fHinCD").SetAsInteger(1009);
    body.Post();
    EXPECT_EQ(name.AsString(), "typed");  // held in memory, in any state
    Table other(*database, "LINES.DB");
    other.Open();
    // A fresh cursor on the same file has no such field, so a display field belongs to the one
    // Table it was added to.
    EXPECT_EQ(other.FindField("fMei2"), nullptr);
    EXPECT_EQ(walkAll(other, "fHinCD").first(), "1009");

    // A display field may not hide a stored one.
    EXPECT_THROW(body.AddDisplayField({"fGyo", FieldType::Short, 0}), nm::Error);
}

}  // namespace
}  // namespace nm::test
