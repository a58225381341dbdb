// A print form with a detail band of labels drawn on a logging canvas, over
// a data module whose print-overflow table receives the recorded lines; the
// line being printed is a map of field values.
#pragma once

#include "app/calc/calc_master_fixture.h"
#include "device/emf_recorder.h"
#include "layoutobjects/label_ex.h"
#include "print/print_form.h"
#include "layout_only_form.h"
#include "support/primitive_log.h"

#include <QRegularExpression>
#include <QVariantMap>

namespace nm::test {

// One text the canvas was asked to draw.
struct DrawnText {
    int x = 0;
    QString text, face;
    int height = 0;
    bool bold = false;
    QString color;
    int extra = 0;
};

inline QList<DrawnText> DrawnTexts(const PrimitiveLog& log) {
    static const QRegularExpression re(
        R"re(^text (-?\d+),-?\d+ "(.*)" font (.*)/(\d+)( bold)?( underline)? (#\w+) extra (-?\d+))re");
    QList<DrawnText> texts;
    for (const QString& line : log.lines) {
        const auto m = re.match(line);
        if (m.hasMatch())
            texts.push_back({m.captured(1).toInt(), m.captured(2), m.captured(3),
                             m.captured(4).toInt(), !m.captured(5).isEmpty(), m.captured(7),
                             m.captured(8).toInt()});
    }
    return texts;
}

class DetailCellFixture : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        form.PrevFlg = true;
        form.myCanvas = &canvas;
        form.PPIX = form.PPIY = canvas.LogPixelsX();
        form.Page.Qr0_Page_LeftMargin = 0;
        dbm->TblPMei.Open();
        form.TblPMei = &dbm->TblPMei;
        line = QVariantMap{{"fMisNo", kMisNo}, {"fKouNo", 1},    {"fGyoNo", 3},
                           {"fHinCD", "A01"},  {"fGyoKu", 0},    {"fHinsyu", 2},
                           {"fMei", "配管"},   {"fMSu", "2"},    {"fMTan", "100"},
                           {"fKin", "200"},    {"fBikou", ""},   {"fHinban", ""}};
        form.CurrentLine = [this](const char* field) { return line.value(field); };
    }

    // A label of the detail band of layout 1, `width` 0.1 mm wide.
    TNMLabelEx* addLabel(const QString& name, const QString& text, int width, int size = 11,
                         const QString& face = QStringLiteral("ＭＳ 明朝")) {
        auto* label = new TNMLabelEx(form.NMBand2);
        label->setObjectName(name);
        label->Size.SetLeft(0);
        label->Size.SetTop(0);
        label->Size.SetWidth(int16_t(width));
        label->Size.SetHeight(50);
        LayoutFont font;
        font.Name = face;
        font.Size = size;
        label->SetFont(font);
        label->SetCaption(text);
        return label;
    }

    // The narrowest frame (0.1 mm) in which the text fits at `size` points
    // on the device the form measures with.
    int frameFor(const QString& text, int size, const QString& face = QStringLiteral("ＭＳ 明朝")) {
        DrawingDevice& printer = form.PrinterCanvas();
        LayoutFont font;
        font.Name = face;
        font.Size = size;
        SelectLayoutFont(printer, font);
        printer.SetCharacterExtra(0);
        const int pixels = printer.TextWidth(text);
        int width = pixels * 254 / printer.LogPixelsX();
        while (MmToDeviceX(printer.LogPixelsX(), width) < pixels) ++width;
        return width;
    }

    void drawRow() { form.DrawMyBand2(form.NMBand2, 2, 0, 1); }

    DrawnText drawn(const QString& text) {
        for (const DrawnText& t : DrawnTexts(canvas))
            if (t.text == text) return t;
        ADD_FAILURE() << "not drawn: " << text.toStdString();
        return {};
    }

    // The recorded row of the line, field by name; empty when none.
    QVariantMap recorded() {
        db::Table t(dbm->DbIni, "M10PrtMei.DB");
        t.Open();
        QVariantMap row;
        if (!t.FindKey({kMisNo, line["fKouNo"], line["fGyoNo"]})) return row;
        for (db::Field* f : t.Fields()) row[f->FieldName()] = f->Value();
        return row;
    }

    int heightAt(int points) const { return (points * canvas.LogPixelsY() + 36) / 72; }

    LayoutOnlyForm form;
    PrimitiveLog canvas{96};
    QVariantMap line;
};

}  // namespace nm::test
