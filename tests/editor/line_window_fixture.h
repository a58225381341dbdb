// Estimate windows with construction items and amounts for the tests of the
// editing commands on lines and of Undo: an estimate written to a file and
// opened, its line amounts set and its totals recalculated, and readers of
// the lines, items, tree and rows of a window's estimate.
#pragma once

#include "app/calc/totals/full_recalc.h"
#include "editor/window/estimate_commands.h"
#include "editor/lines/line_commands.h"
#include "editor/files/open_estimate.h"
#include "editor_fixture.h"
#include "support/line_texts.h"

#include <QLabel>
#include <array>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace nm::test {

class LineWindowFixture : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        registerLineCommands();
    }
    void TearDown() override {
        for (const char* h : {"SelectAll1Click", "Copy1Click", "Cut1Click", "Paste1Click", "Delete1Click",
                              "Undo1Click"})
            estimateCommands().remove(h);
        EditorFixture::TearDown();
    }

    struct Amount {
        int kouNo, gyoNo;
        double price;
    };

    // Opens an estimate of the given lines and items, gives the lines their
    // prices (quantity 1), makes `subtotals` (item, line, first, last)
    // subtotal lines, and totals the estimate. The window shows the root
    // page's lines.
    TFrmMis* open(const QString& name, const std::vector<Line>& lines, const std::vector<std::pair<int, int>>& items,
                  const std::vector<Amount>& amounts, const std::vector<std::array<int, 4>>& subtotals = {}) {
        TFrmMis* w = OpenMisFile(writeEstimate(name, lines, items), kOpenNormal);
        if (!w) return nullptr;
        db::Table t(dbm->DbIni, "M9MEISAI.DB");
        t.Open();
        for (const Amount& a : amounts) {
            if (!t.FindKey({w->Name(), a.kouNo, a.gyoNo})) continue;
            t.Edit();
            for (const char* f : {"fMSu", "fGSu"}) t.FieldByName(f).SetAsString("1");
            t.FieldByName("fMTan").SetAsString(QString::number(a.price));
            t.Post();
        }
        for (const auto& s : subtotals) {
            if (!t.FindKey({w->Name(), s[0], s[1]})) continue;
            t.Edit();
            t.FieldByName("fHinCD").SetAsString("91001");
            t.FieldByName("fSHin").SetAsInteger(91001);
            t.FieldByName("fGyoKu").SetAsInteger(5);
            t.FieldByName("fMSu").SetAsString(QString::number(s[2]));
            t.FieldByName("fGSu").SetAsString(QString::number(s[3]));
            t.Post();
        }
        t.Close();
        EstimateContext ctx = estimateContextOf(*w);
        RunFullRecalc(*dbm, ctx, w->Name(), RecalcOptions{});
        w->TblKen.Refresh();
        w->TblKbn.Refresh();
        w->showPage(kPageDetail);
        w->SetMeisai(0);
        return w;
    }

    // The lines of an item as "number:code:name".
    QStringList lines(const QString& key, int kouNo) { return lineTexts(dbm->DbIni, key, kouNo); }
    // Item rows as "number<parent".
    QStringList items(const QString& key) {
        db::Table t(dbm->DbIni, "M10KBN.DB");
        t.Open();
        t.SetRange({key}, {key});
        QStringList out;
        for (; !t.Eof(); t.Next())
            out << QStringLiteral("%1<%2").arg(t.FieldByName("fKouNo").AsInteger())
                       .arg(t.FieldByName("fOKouNo").AsInteger());
        return out;
    }
    QString range(const QString& key, int kouNo, int gyoNo) {
        return value("M9MEISAI.DB", {key, kouNo, gyoNo}, "fMSu").toString() + "-" +
               value("M9MEISAI.DB", {key, kouNo, gyoNo}, "fGSu").toString();
    }
    double headerKin(const QString& key) { return value("M10KENMEI.DB", {key}, "fKin").toString().toDouble(); }

    // The tree's nodes below the root, each indented by its depth.
    static QStringList tree(TFrmMis* w) {
        QStringList out;
        for (QTreeWidgetItemIterator it(w->Tree1); *it; ++it) {
            int depth = 0;
            for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++depth;
            if (depth > 0) out << QString(depth - 1, QLatin1Char(' ')) + (*it)->text(0).left(3).trimmed();
        }
        return out;
    }

    // Every row of the estimate in the header, item and line tables, one a
    // line.
    std::string rowsOf(const QString& key) {
        QStringList out;
        for (const char* file : {"M10KENMEI.DB", "M10KBN.DB", "M9MEISAI.DB"}) {
            db::Table t(dbm->DbIni, QLatin1String(file));
            t.Open();
            t.SetRange({key}, {key});
            for (; !t.Eof(); t.Next()) {
                QStringList row{QLatin1String(file)};
                for (db::Field* f : t.Fields()) row << (f->IsNull() ? "<null>" : f->AsString());
                out << row.join('|');
            }
        }
        return out.join('\n').toStdString();
    }

    // Grid rows (0-based) selected as with Ctrl+click; the last one current.
    static void select(TFrmMis* w, std::initializer_list<int> rows) {
        w->DBGrd1->ClearSelectedRows();
        for (int row : rows) {
            w->DsrMei.MoveTo(row);
            w->DBGrd1->SelectCurrentRow(true);
        }
    }
    static void goToRow(TFrmMis* w, int row) {
        w->DBGrd1->ClearSelectedRows();
        w->DsrMei.MoveTo(row);
    }

    // Root page: a line of 10, a line calling item 5 once, lines of 20, 30,
    // 40 and a subtotal over lines 1-5; item 5 has a line of 50 and calls
    // item 8 once, which has lines of 100 and 200. The estimate totals 450.
    TFrmMis* openSample(const QString& name) {
        return open(name,
                    {{0, 1, "1001", "a"}, {0, 2, "5", "屋根工事"}, {0, 3, "1002", "c"}, {0, 4, "1003", "d"},
                     {0, 5, "1004", "e"}, {0, 6, "1005", "小計"}, {5, 1, "1006", "five"}, {5, 2, "8", "雨樋"},
                     {8, 1, "1007", "eight-a"}, {8, 2, "1008", "eight-b"}},
                    {{5, 0}, {8, 5}},
                    {{0, 1, 10}, {0, 2, 0}, {0, 3, 20}, {0, 4, 30}, {0, 5, 40}, {5, 1, 50}, {5, 2, 0}, {8, 1, 100},
                     {8, 2, 200}},
                    {{0, 6, 1, 5}});
    }
};

}  // namespace nm::test
