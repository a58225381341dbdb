// An item master for the tests of the item editor's row operations: classes,
// items with pictures, set lines, and readers of what the tables hold.
#pragma once

#include "app/data_module.h"
#include "app/masters/item_set_rows.h"
#include "app/calc/calc_master_fixture.h"
#include "platform/messages.h"

#include <QStringList>

namespace nm::test {

// Provides dbm and append from CalcMasterFixture, plus builders for the item, class and set
// tables, and readers that turn their rows into comparable strings.
class ItemRowsFixture : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        // Messages go to the recorder shown instead of being displayed, for the whole test.
        setMessageService(&shown);
        // The tests join file names straight onto work, such as work + "temp001.dat".
        work = dbm->GetAliasPath(QStringLiteral("NMRAINI8"));
    }
    void TearDown() override {
        // The recorder is detached before the base fixture tears down, while shown still exists.
        setMessageService(nullptr);
        CalcMasterFixture::TearDown();
    }
    // A class row with fHinsyu 100 in M9HIMST.DB.
    void addClass(int code) { append(dbm->DbHin, "M9HIMST.DB", {{"fCD", code}, {"fHinsyu", 100}, {"fMei", "分類"}}); }
    void addItem(int code, const Values& more = {}) {
        // The price is code x 10. For example, 1002 gives 10020, the value in the expected item
        // strings.
        Values row = {{"fCD", code}, {"fMei", QStringLiteral("品%1").arg(code)}, {"fTanka", code * 10.0}};
        // Extra values go after the defaults in the row.
        row.insert(row.end(), more.begin(), more.end());
        append(dbm->DbHin, "M9HINMEI.DB", row);
    }
    void addSetLine(int set, int gyo, int component, double quantity = 1) {
        // foCD and foHinCD are set equal to fCD and fHinCD, which ItemSetRows checks on every
        // read.
        append(dbm->DbHin, "M9HINSET.DB",
               {{"fCD", set}, {"fGyo", gyo}, {"fHinCD", component}, {"fbai", quantity}, {"foCD", set},
                {"foHinCD", component}});
    }
    // Set 1001 of the components 1002, 1003, 1004 (quantity 0.5 on line 2).
    void addSet1001() {
        // The 5-byte picture makes items() show 5 as the picture size of 1001.
        addItem(1001, {{"fSetFlg", "1"}, {"fImage", QByteArray("\xFF\xD8set", 5)}});
        for (int c : {1002, 1003, 1004}) addItem(c, {{"fSetFlg", "2"}});
        addSetLine(1001, 1, 1002);
        addSetLine(1001, 2, 1003, 0.5);
        addSetLine(1001, 3, 1004);
    }
    // Every item as "code name price flag picture-size colour".
    QStringList items() {
        QStringList out;
        db::Table t(dbm->DbHin, "M9HINMEI.DB");
        t.Open();
        for (; !t.Eof(); t.Next())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(t.FieldByName("fCD").AsInteger())
                       .arg(t.FieldByName("fMei").AsString())
                       .arg(t.FieldByName("fTanka").AsFloat())
                       .arg(t.FieldByName("fSetFlg").AsString().isEmpty() ? "-" : t.FieldByName("fSetFlg").AsString())
                       .arg(t.FieldByName("fImage").AsBytes().size())
                       .arg(t.FieldByName("fColor").IsNull() ? "-" : t.FieldByName("fColor").AsString());
        return out;
    }
    QStringList setRows() { return ItemSetRows(dbm->DbHin); }
    // "set/line:component*quantity" of every set row.
    QStringList setQuantities() {
        QStringList out;
        db::Table t(dbm->DbHin, "M9HINSET.DB");
        t.Open();
        for (; !t.Eof(); t.Next())
            out << QStringLiteral("%1/%2:%3*%4")
                       .arg(t.FieldByName("fCD").AsInteger())
                       .arg(t.FieldByName("fGyo").AsInteger())
                       .arg(t.FieldByName("fHinCD").AsInteger())
                       .arg(t.FieldByName("fbai").AsFloat());
        return out;
    }
    RecordingMessages shown;
    QString work;
};

}  // namespace nm::test
