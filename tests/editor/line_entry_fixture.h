// An estimate window on a new estimate with item classes and items in the
// item master, a stand-in for the entry services (guide, dialogs) that
// records what it was asked, and helpers that type a code and post a line.
#pragma once

#include "app/calc/estimate_context.h"
#include "app/calc/totals/full_recalc.h"
#include "app/calc/totals/totals_vector.h"
#include "editor/lines/code_entry.h"
#include "editor/lines/entry_services.h"
#include "editor_fixture.h"
#include "platform/errors.h"
#include "platform/settings/registry_settings.h"

#include <QAction>
#include <QLabel>

namespace nm::test {

class FakeEntryServices : public EntryServices {
public:
    void DisplayMod(int tCode) override { guide.push_back(tCode); }
    GuideSearchResult SearchGuide(const QString& text) override {
        searches << text;
        return searchResult;
    }
    std::optional<double> AskSetCount(LineHost&) override { return setCount; }
    void ExpandSetHin(LineHost&, double count) override { expanded.push_back(count); }
    int SelectKakeKu(LineHost&) override {
        ++kakeAsked;
        return kakeAnswer;
    }
    int ChooseFormulaLabourRate(LineHost&, const LabourRateQuestion& q) override {
        formulaQuestions.push_back(q);
        return formulaAnswer;
    }

    std::vector<int> guide;
    QStringList searches;
    GuideSearchResult searchResult;
    std::optional<double> setCount;
    std::vector<double> expanded;
    int kakeAsked = 0;
    int kakeAnswer = 0;
    std::vector<LabourRateQuestion> formulaQuestions;
    int formulaAnswer = 0;
};

class LineEntryFixture : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        QDir().mkpath(scratch.file("backup"));
        gBackUpDir = scratch.file("backup") + "/";
        setEntryServices(&services);
        RegSettings::SetKakeKu(0);
        w = New1Click();
        ASSERT_NE(w, nullptr);
        w->showPage(kPageDetail);
        w->SetMeisai(0);
    }
    void TearDown() override {
        setEntryServices(nullptr);
        EditorFixture::TearDown();
        gBackUpDir.clear();
    }

    static void appendTo(db::Database& database, const QString& file, const Values& values) {
        AppendRow(database, file, values);
    }
    void addClass(int cls, int hinsyu = 0) { appendTo(dbm->DbHin, "M9HIMST.DB", {{"fCD", cls}, {"fHinsyu", hinsyu}}); }
    void addMasterItem(int code, const Values& values) {
        Values row = {{"fCD", code}};
        row.insert(row.end(), values.begin(), values.end());
        appendTo(dbm->DbHin, "M9HINMEI.DB", row);
    }
    void setHeader(const Values& values) {
        w->TblKen.Edit();
        for (const auto& [name, value] : values) w->TblKen.FieldByName(name).SetValue(value);
        w->TblKen.Post();
    }
    void check(const char* item, bool on) {
        QAction* a = w->menuItem(QLatin1String(item));
        ASSERT_NE(a, nullptr) << item;
        a->setChecked(on);
    }

    db::Table& line() { return w->TblMei; }
    QString text(const char* field) { return line().FieldByName(QLatin1String(field)).AsString(); }
    double number(const char* field) { return line().FieldByName(QLatin1String(field)).AsString().toDouble(); }

    // A new line that will take number insGyoNo, its code column in `mode`.
    void newLine(int insGyoNo, int mode = 1) {
        w->setEntryMode(1);
        w->state().InsGyoNo = insGyoNo;
        w->DsrMei.Insert();
        w->state().KouFLG = mode;
    }
    // Types `code` into the code column; false when the entry was abandoned.
    bool type(const QString& code) {
        try {
            line().FieldByName("fHinCD").SetText(code);
            return true;
        } catch (const Abort&) {
            return false;
        }
    }
    // Posts the line; false when the post was refused.
    bool post() {
        try {
            w->DsrMei.Post();
            return true;
        } catch (const Abort&) {
            return false;
        }
    }

    // Lines of an item as (number, code) in order.
    std::vector<std::pair<int, QString>> linesOf(int kouNo) {
        std::vector<std::pair<int, QString>> out;
        db::Table t(dbm->DbIni, "M9MEISAI.DB");
        t.Open();
        t.SetRange({w->Name(), kouNo}, {w->Name(), kouNo});
        for (t.First(); !t.Eof(); t.Next())
            out.push_back({t.FieldByName("fGyoNo").AsInteger(), t.FieldByName("fHinCD").AsString()});
        return out;
    }

    FakeEntryServices services;
    TFrmMis* w = nullptr;
};

}  // namespace nm::test
