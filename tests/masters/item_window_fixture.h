// The item master editor over a fresh calculation master: items added by
// code, the window opened on its item page, messages recorded, and the
// window and the message service put away after each test.
#pragma once

#include "masters/item_master_window.h"

#include "app/calc/calc_master_fixture.h"
#include "platform/messages.h"

#include <QString>

#include <memory>

namespace nm::test {

class ItemWindowFixture : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        setMessageService(&shown);
    }
    void TearDown() override {
        form.reset();
        setMessageService(nullptr);
        CalcMasterFixture::TearDown();
    }
    void addItem(int code, const Values& more = {}) {
        Values row = {{"fCD", code}, {"fMei", QStringLiteral("品%1").arg(code)}};
        row.insert(row.end(), more.begin(), more.end());
        append(dbm->DbHin, "M9HINMEI.DB", row);
    }
    TFrmHin& open() {
        form = std::make_unique<TFrmHin>(*dbm);
        form->SetActivePage(TFrmHin::Tbs1);
        form->PgcHinChange();
        return *form;
    }

    RecordingMessages shown;
    std::unique_ptr<TFrmHin> form;
};

}  // namespace nm::test
