// The guide windows of a main window over the scratch data module of the
// editor's tests, with an estimate window to write choices into, and helpers
// that fill the masters and the item master.
#pragma once

#include "editor/editor_fixture.h"
#include "editor/guides/guide_follow.h"
#include "shell/guides/guide_windows.h"

#include <QFocusEvent>
#include <QTest>

namespace nm::test {

class GuidesFixture : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        frame = std::make_unique<TFrmMain>();
        GuideHost host;
        host.autoDisplay = [this] { return main.menuChecked(QStringLiteral("MnAutoG")); };
        host.focusMain = [this] { ++focusBacks; };
        guides = new GuideWindows(*frame, host);
    }
    void TearDown() override {
        closeAll();
        delete guides;
        frame.reset();
        flush();
        EditorFixture::TearDown();
    }

    void setAuto(bool on) { main.setMenuChecked(QStringLiteral("MnAutoG"), on); }

    // A row of a master table (NMRATBL8) or of the item master (NMRAHIN8).
    void master(const QString& file, const Values& values) { row(dbm->DbTbl, file, values); }
    void item(const QString& file, const Values& values) { row(dbm->DbHin, file, values); }
    static void row(db::Database& db, const QString& file, const Values& values) { AppendRow(db, file, values); }
    // Classes with their kinds, and items (code, part number, name, kind, price).
    struct Item {
        int code;
        QString hinban;
        QString mei;
        int hinsyu = 0;
        double tanka = 0;
    };
    void items(const std::vector<Item>& list) {
        db::Table t(dbm->DbHin, QStringLiteral("M9HINMEI.DB"));
        t.Open();
        db::Database::Transaction tr(dbm->DbHin);
        for (const Item& i : list) {
            t.Append();
            t.FieldByName("fCD").SetAsInteger(i.code);
            t.FieldByName("fHinban").SetAsString(i.hinban);
            t.FieldByName("fMei").SetAsString(i.mei);
            t.FieldByName("fHinsyu").SetAsInteger(i.hinsyu);
            t.FieldByName("fTanka").SetAsFloat(i.tanka);
            t.FieldByName("fTani").SetAsString(QStringLiteral("個"));
            t.Post();
        }
        tr.Commit();
    }
    void itemClass(int code, int hinsyu, const QString& name = QStringLiteral("分類")) {
        item(QStringLiteral("M9HIMST.DB"), {{"fCD", code}, {"fHinsyu", hinsyu}, {"fMei", name}});
    }

    // Entering a control as the focus does: the window's focus moves there
    // and the control receives its focus-in event.
    static void enter(QWidget* control) {
        control->setFocus();
        if (!control->hasFocus()) {
            QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(control, &in);
        }
    }
    // A detail line of the window's current item, made current.
    void line(TFrmMis& w, int gyoNo, const QString& hinCD, int gyoKu = 0) {
        w.TblMei.Append();
        w.TblMei.FieldByName("fMisNo").SetAsString(w.Name());
        w.TblMei.FieldByName("fKouNo").SetAsInteger(0);
        w.TblMei.FieldByName("fGyoNo").SetAsInteger(gyoNo);
        w.TblMei.FieldByName("fHinCD").SetAsString(hinCD);
        w.TblMei.FieldByName("fGyoKu").SetAsInteger(gyoKu);
        w.TblMei.Post();
        w.DsrMei.DataSetChanged();
    }
    // The detail grid's column of a field; -1 when the grid has none.
    static int column(TFrmMis& w, const QString& field) {
        const auto& columns = w.DBGrd1->Columns();
        for (int i = 0; i < int(columns.size()); ++i)
            if (columns[size_t(i)].FieldName == field) return i;
        return -1;
    }

    std::unique_ptr<TFrmMain> frame;
    GuideWindows* guides = nullptr;
    int focusBacks = 0;
};

}  // namespace nm::test
