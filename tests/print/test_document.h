// A small document over the print form: a page head with a title, one
// detail label showing "行n" per row and a foot "以上", five rows on
// every page. Tests and the preview benchmark print it.
#pragma once

#include "layoutobjects/label_ex.h"
#include "print/print_form.h"

#include <functional>

namespace nm::test {

class TestDocument : public TFrmQr0 {
public:
    explicit TestDocument(int rows, int rowsPerPage = 5) : rows_(rows) {
        auto& p = Page;
        p.Qr0_Page_PaperSize = 9;
        p.Qr0_Page_TopMargin = 100;
        p.Qr0_Page_LeftMargin = 100;
        for (int l = 1; l <= 7; ++l) {
            p.PgHHeight[l] = 200;
            p.PgCHeight[l] = 0;
            p.PgDHeight[l] = 80;
            p.PgFHeight[l] = 100;
            p.PgGyo[l] = rowsPerPage;
            p.PgHeadNo[l] = p.PgGHeadNo[l] = p.PgDetailNo[l] = p.PgFootNo[l] = 1;
        }
        p.QRBand1_Size_Height = 200;
        GyoHeight = 80;
        Title = AddLabel(NMBand1, "KPr11001", 50, QStringLiteral("見積書"));
        Row = AddLabel(NMBand2, "KPr21027", 10, QString());
        AddLabel(NMBand2, "LPr31001", 10, QStringLiteral("以上"));
    }

    TNMLabelEx* AddLabel(QWidget* band, const char* name, int top, const QString& text) {
        auto* label = new TNMLabelEx(band);
        label->setObjectName(name);
        label->Size.SetLeft(0);
        label->Size.SetTop(int16_t(top));
        label->Size.SetWidth(600);
        label->Size.SetHeight(60);
        label->SetCaption(text);
        return label;
    }

    void PrintMyReport() override {
        BeginReport();
        int row = 0, y = 0;
        const auto head = [&] {
            if (OnPage) OnPage(PrtPageNumber);
            y = DrawPageHead();
        };
        while (row < rows_) {
            if (!NextRowPage(head, [&] { DrawPageFoot(y); })) break;
            for (; LCnt <= PageRows() && row < rows_ && PollRow(); ++LCnt) {
                Row->SetCaption(QStringLiteral("行%1").arg(++row));
                y = DrawDetailRow(y);
            }
            DrawPageFoot(y);
            FinishPage();
            LayoutNo = 2;
        }
        EndReport();
    }

    TNMLabelEx* Title;
    TNMLabelEx* Row;
    std::function<void(int)> OnPage;
    // What the preview was given, and the answer it returns.
    QStringList PreviewPages;
    bool PreviewShown = false;
    bool PreviewPrints = false;

protected:
    bool ShowPreview(const QStringList& metaPos, const QString&) override {
        PreviewShown = true;
        PreviewPages = metaPos;
        return PreviewPrints;
    }

private:
    int rows_;
};

}  // namespace nm::test
