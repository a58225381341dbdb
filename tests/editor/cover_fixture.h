// A new estimate in its window with its cover sheet, master rows written
// straight into the master tables, the header's fields typed as the cover
// sheet's edits write them, and a recording stand-in for the window's
// recalculation command.
#pragma once

#include "editor/cover/cover_sheet.h"
#include "editor/window/estimate_commands.h"
#include "editor_fixture.h"

#include <QStringList>
#include <utility>

namespace nm::test {

class CoverFixture : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        previousRecalc_ = estimateCommands().find(QStringLiteral("K11Click"));
        estimateCommands().add(QStringLiteral("K11Click"),
                               [this](TFrmMis&, const QString& sender) { recalcs << sender; });
        w = New1Click();
        ASSERT_NE(w, nullptr);
        cover = CoverSheet::of(*w);
        ASSERT_NE(cover, nullptr);
        boxes.clear();
    }
    void TearDown() override {
        closeAll();
        if (previousRecalc_) estimateCommands().add(QStringLiteral("K11Click"), previousRecalc_);
        else estimateCommands().remove(QStringLiteral("K11Click"));
        EditorFixture::TearDown();
    }

    // A row of a master table (database NMRATBL8).
    void master(const QString& file, const Values& values) {
        db::Table t(dbm->DbTbl, file);
        t.Open();
        t.Append();
        for (const auto& [name, value] : values) t.FieldByName(name).SetValue(value);
        t.Post();
    }
    int masterRows(const QString& file) {
        db::Table t(dbm->DbTbl, file);
        t.Open();
        return t.RecordCount();
    }
    // What an edit of the sheet does with typed text: the header in edit
    // state, the text through the field's entry path. False when refused.
    bool type(const char* field, const QString& text) {
        try {
            if (w->TblKen.State() == db::DataSetState::Browse) w->DsrKen.Edit();
            w->TblKen.FieldByName(QLatin1String(field)).SetText(text);
            w->DsrKen.RecordChanged();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    using EditorFixture::value;
    QString value(const char* field) { return w->TblKen.FieldByName(QLatin1String(field)).AsString(); }
    // Header values written as other code writes them, without the entry
    // checks of the fields.
    void setHeader(const Values& values) {
        if (w->TblKen.State() == db::DataSetState::Browse) w->TblKen.Edit();
        for (const auto& [name, v] : values) {
            db::Field& f = w->TblKen.FieldByName(name);
            auto validate = std::exchange(f.OnValidate, nullptr);
            f.SetValue(v);
            f.OnValidate = std::move(validate);
        }
        w->TblKen.Post();
        w->DsrKen.Resync();
        w->DsrKen.RecordChanged();
        boxes.clear();
    }
    // A master row replaced or added, by its key field.
    void putMaster(const QString& file, const QString& keyField, const Values& values) {
        db::Table t(dbm->DbTbl, file);
        t.Open();
        for (const auto& [name, v] : values)
            if (name == keyField && t.Locate(keyField, {v})) t.Delete();
        t.Append();
        for (const auto& [name, v] : values) t.FieldByName(name).SetValue(v);
        t.Post();
    }
    QString shown(const char* control) { return cover->edit(QLatin1String(control))->text(); }
    // Runs the queued work (the recalculation offers run after the entry).
    static void settle() { QCoreApplication::processEvents(); }

    TFrmMis* w = nullptr;
    CoverSheet* cover = nullptr;
    QStringList recalcs;  // senders of the recalculations run

private:
    EstimateHandler previousRecalc_;
};

}  // namespace nm::test
