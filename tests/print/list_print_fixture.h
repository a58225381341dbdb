// Small fixtures of every master for the master list prints, and a list
// form whose preview keeps its page offsets instead of showing them.
#pragma once

#include "app/calc/calc_master_fixture.h"
#include "device/device_mode.h"
#include "print/lists/list_print_form.h"
#include "recorded_pages.h"
#include "support/primitive_log.h"

namespace nm::test {

using RecordedList = RecordedRun<TFrmQrList>;

// A4 portrait and landscape at 600 dpi in device pixels.
inline constexpr int kA4W600 = 4961, kA4H600 = 7016;

class ListPrintFixture : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        ProgramDeviceMode() = DeviceMode{};
        ProgramPageRange() = {};
    }
    void TearDown() override {
        ProgramDeviceMode() = DeviceMode{};
        ProgramPageRange() = {};
        CalcMasterFixture::TearDown();
    }

    void addPersons(int count, int from = 1) {
        for (int i = from; i < from + count; ++i)
            append(dbm->DbTbl, "M10TNT.DB",
                   {{"fTanCD", i}, {"fTMei", QStringLiteral("担当%1").arg(i)},
                    {"fTel", QStringLiteral("03-0000-%1").arg(i)}, {"fMail", QStringLiteral("p%1@example.jp").arg(i)}});
    }

    // The list of `kind` drawn on a recording device of `dpi` with the page
    // size in its pixels; one list of primitives per page.
    QList<QStringList> compose(TFrmQrList& list, int dpi, int width, int height) {
        PrimitiveLog log(dpi);
        list.myCanvas = &log;
        list.PhyW = width;
        list.PhyH = height;
        list.PhyOffX = list.PhyOffY = 0;
        list.ComposePages();
        list.myCanvas = nullptr;
        // Each page starts with its white fill.
        QList<QStringList> pages{{}};
        const QString white = QStringLiteral("fill 0,0,%1,%2 #ffffff").arg(width).arg(height);
        for (const QString& line : log.lines) {
            if (line == white) pages.push_back({});
            else pages.back() << line;
        }
        return pages;
    }
};

}  // namespace nm::test
