// The data source: rows in the table's order within its range, the current
// row following the table, notifications to bound controls, reading other
// rows without moving the table.
#include "controls/data_source.h"

#include "data_fixture.h"

#include <QStringList>

namespace nm::test {
namespace {

using db::DataSetState;

// Records which notifications arrived.
class RecordingLink : public TDataLink {
public:
    QStringList events;
    QString refuseWith;  // UpdateData throws while set

protected:
    void ActiveChanged() override { events << "active"; }
    void DataSetChanged() override { events << "rows"; }
    void DataSetScrolled() override { events << "scrolled"; }
    void RecordChanged() override { events << "record"; }
    void EditingChanged() override { events << "state"; }
    void UpdateData() override {
        events << "update";
        if (!refuseWith.isEmpty()) throw Error(refuseWith);
    }
};

using DataSourceTest = ControlsDbTest;

TEST_F(DataSourceTest, RowsFollowTheIndexAndRangeAndTheCurrentRecord) {
    OpenFilled(10);
    TDataSource source;
    source.SetDataSet(table.get());
    EXPECT_EQ(source.RowCount(), 10);
    EXPECT_EQ(source.CurrentRow(), 0);
    source.MoveTo(6);
    EXPECT_EQ(table->FieldByName("fNo").AsInteger(), 7);
    EXPECT_EQ(source.DisplayText(2, "fName"), "item3");
    EXPECT_EQ(source.DisplayText(2, "FNAME"), "item3");  // names match in any case
    EXPECT_EQ(source.FieldValue(9, "fQty").toDouble(), 10.0);
    EXPECT_EQ(table->FieldByName("fNo").AsInteger(), 7);  // reading moved nothing

    table->SetRange({3}, {5});
    source.DataSetChanged();
    EXPECT_EQ(source.RowCount(), 3);
    EXPECT_EQ(source.DisplayText(0, "fName"), "item3");
    EXPECT_EQ(source.DisplayText(5, "fName"), "");  // out of range
    EXPECT_EQ(source.DisplayText(0, "fNoSuchField"), "");
    EXPECT_EQ(source.DisplayText(0, "fNoSuchField"), "");  // and not found again
}

TEST_F(DataSourceTest, LinksHearWhatChanged) {
    OpenFilled(5);
    TDataSource source;
    source.SetDataSet(table.get());
    RecordingLink link;
    link.SetDataSource(&source);
    EXPECT_EQ(link.events, QStringList({"active"}));

    struct Step {
        const char* name;
        std::function<void()> act;
        QStringList events;
    };
    const Step steps[] = {
        {"next", [&] { source.Next(); }, {"scrolled"}},
        {"edit", [&] { source.Edit(); }, {"state"}},
        {"record", [&] { source.RecordChanged(); }, {"record"}},
        {"post on move writes first", [&] {
             table->FieldByName("fName").SetAsString("changed");
             source.Next();
         }, {"update", "rows", "state"}},
        {"insert adds a row", [&] { source.Insert(); }, {"rows", "state"}},
        {"cancel takes it away", [&] { source.Cancel(); }, {"rows", "state"}},
        {"direct move, then resync", [&] {
             table->First();
             source.Resync();
         }, {"scrolled"}},
        {"nothing changed", [&] { source.Resync(); }, {}},
        {"a row added by another cursor, then resync", [&] {
             db::Table writer(*database, "ITEMS.DB");
             writer.Open();
             writer.Append();
             writer.FieldByName("fNo").SetAsInteger(99);
             writer.Post();
             table->Last();
             source.Resync();
         }, {"rows"}},
        {"bracketed walk reports once", [&] {
             source.DisableControls();
             table->Last();
             source.Resync();
             table->Prior();
             source.EnableControls();
         }, {"rows"}},
        {"closing", [&] {
             table->Close();
             source.Resync();
         }, {"active", "state"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        link.events.clear();
        s.act();
        EXPECT_EQ(link.events, s.events);
    }
    EXPECT_EQ(StoredName(2), "changed");
    EXPECT_EQ(StoredCount(), 6);
    EXPECT_EQ(source.RowCount(), 0);
    EXPECT_EQ(source.CurrentRow(), -1);
}

TEST_F(DataSourceTest, RefusedUpdateStopsTheMoveAndKeepsTheEdit) {
    OpenFilled(3);
    TDataSource source;
    source.SetDataSet(table.get());
    RecordingLink link;
    link.SetDataSource(&source);
    source.Edit();
    table->FieldByName("fName").SetAsString("typed");
    link.refuseWith = "refused";
    EXPECT_THROW(source.Next(), Error);
    EXPECT_EQ(table->State(), DataSetState::Edit);
    EXPECT_EQ(source.CurrentRow(), 0);
    EXPECT_EQ(StoredName(1), "item1");
    link.refuseWith.clear();
    source.Next();
    EXPECT_EQ(source.CurrentRow(), 1);
    EXPECT_EQ(StoredName(1), "typed");
}

TEST_F(DataSourceTest, NewRecordStandsWhereItWasInsertedUntilPosted) {
    OpenFilled(3);
    TDataSource source;
    source.SetDataSet(table.get());
    source.MoveTo(1);
    source.Insert();
    EXPECT_EQ(source.RowCount(), 4);
    EXPECT_EQ(source.CurrentRow(), 1);
    EXPECT_EQ(source.InsertRow(), 1);
    EXPECT_EQ(source.DisplayText(2, "fName"), "item2");  // the rows after it move down
    EXPECT_EQ(source.RowBookmark(1).IsValid(), false);
    table->FieldByName("fNo").SetAsInteger(10);
    table->FieldByName("fName").SetAsString("new");
    source.Post();
    // Posted, it takes its place in the key order.
    EXPECT_EQ(source.RowCount(), 4);
    EXPECT_EQ(source.CurrentRow(), 3);
    EXPECT_EQ(source.DisplayText(3, "fName"), "new");

    source.Append();
    EXPECT_EQ(source.CurrentRow(), 4);
    source.Cancel();
    EXPECT_EQ(source.RowCount(), 4);
    EXPECT_EQ(StoredCount(), 4);
}

TEST_F(DataSourceTest, DisplayHandlersSeeTheRowTheyShow) {
    OpenFilled(4);
    TDataSource source;
    table->FieldByName("fName").OnGetText = [&source](const db::Field& f) {
        return f.AsString().toUpper() + "/" +
               QString::number(source.DisplayRecord().FieldByName("fNo").AsInteger());
    };
    source.SetDataSet(table.get());
    EXPECT_EQ(source.DisplayText(0, "fName"), "ITEM1/1");  // the current row
    EXPECT_EQ(source.DisplayText(2, "fName"), "ITEM3/3");  // read through a second cursor
    EXPECT_EQ(source.DisplayText(3, "fName"), "ITEM4/4");
    EXPECT_EQ(&source.DisplayRecord(), table.get());
}

// Once the controls have asked for some fields, rows read after a change
// carry only those; a field asked for later (another column shown, a
// painting handler reading a hidden field) must still give each row's own
// text and value, the display handlers seeing that row.
TEST_F(DataSourceTest, FieldsAskedForLaterShowTheirRowsValues) {
    OpenFilled(40);
    TDataSource source;
    table->FieldByName("fQty").OnGetText = [&source](const db::Field& f) {
        return QStringLiteral("%1 of %2").arg(f.AsString(), source.DisplayRecord().FieldByName("fName").AsString());
    };
    source.SetDataSet(table.get());
    EXPECT_EQ(source.DisplayText(5, "fName"), "item6");
    source.DataSetChanged();  // the rows read again, with fName only
    for (int r : {5, 30}) EXPECT_EQ(source.DisplayText(r, "fName"), QStringLiteral("item%1").arg(r + 1));
    for (int r : {5, 30, 6}) {
        EXPECT_EQ(source.DisplayText(r, "fQty"), QStringLiteral("%1 of item%1").arg(r + 1))
            << r;
        EXPECT_EQ(source.FieldValue(r, "fNo").toInt(), r + 1) << r;
        EXPECT_EQ(source.DisplayText(r, "fName"), QStringLiteral("item%1").arg(r + 1)) << r;
    }
    // After the next change the rows carry every field asked for so far.
    source.DataSetChanged();
    EXPECT_EQ(source.FieldValue(12, "fNo").toInt(), 13);
    EXPECT_EQ(source.DisplayText(12, "fQty"), "13 of item13");
}

// The rows of a block are read in one walk of the index; rows the walk meets
// that the grid does not show (filtered out, written by another cursor since
// the rows were counted) must not shift the texts onto the wrong rows.
TEST_F(DataSourceTest, ReadRowsShowThemselvesWhenTheIndexHasOtherRowsBetween) {
    table->Open();
    {
        db::Database::Transaction t(*database);
        for (int i = 1; i <= 30; ++i) {
            table->Append();
            table->FieldByName("fNo").SetAsInteger(i * 10);
            table->FieldByName("fName").SetAsString(QStringLiteral("item%1").arg(i * 10));
            table->FieldByName("fQty").SetAsFloat(i);
            table->Post();
        }
        t.Commit();
    }
    table->SetFilter("(fQty <> 4) and (fQty <> 5) and (fQty <> 17)");
    table->SetFiltered(true);
    TDataSource source;
    source.SetDataSet(table.get());
    ASSERT_EQ(source.RowCount(), 27);

    db::Table other(*database, "ITEMS.DB");
    other.Open();
    for (int key : {15, 25, 255}) {
        other.Append();
        other.FieldByName("fNo").SetAsInteger(key);
        other.FieldByName("fName").SetAsString(QStringLiteral("item%1").arg(key));
        other.FieldByName("fQty").SetAsFloat(1);
        other.Post();
    }

    // Read through the data source's own cursor first, then checked against
    // the bound table moved onto each row.
    QStringList shown, expected;
    for (int r = 0; r < source.RowCount(); ++r) shown << source.DisplayText(r, "fName");
    for (int r = 0; r < source.RowCount(); ++r) {
        source.MoveTo(r);
        expected << table->FieldByName("fName").AsString();
    }
    EXPECT_EQ(shown, expected);
    for (const char* hidden : {"item40", "item50", "item170"}) EXPECT_FALSE(shown.contains(hidden));
    EXPECT_TRUE(shown.contains("item300"));
}

}  // namespace
}  // namespace nm::test
