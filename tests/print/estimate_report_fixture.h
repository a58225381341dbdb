// An estimate in the work tables and a small estimate layout built on the
// form: page number, title and the name caption in the head, line number,
// name, quantity, amount and remark in the rows, the foot text and the
// totals in the foot; five rows a page. Pages are read back as text lines.
#pragma once

#include "app/calc/calc_master_fixture.h"
#include "layoutobjects/label_ex.h"
#include "print/documents/estimate_report.h"
#include "recorded_pages.h"

namespace nm::test {

template <typename Document>
class EstimateDocument : public RecordedRun<Document> {
public:
    EstimateDocument(TFrmDbm& dbm, const QString& pageFile) : RecordedRun<Document>(dbm, kMisNo) {
        this->PrevFlg = true;
        this->PageFileName = pageFile;
        this->HinUBFlg = false;
        auto& p = this->Page;
        p.RepKind = 1;
        p.Qr0_Page_TopMargin = 100;
        p.Qr0_Page_LeftMargin = 100;
        p.rJiyoM1 = QStringLiteral("次頁へ");
        p.rJiyoM2 = QStringLiteral("合計");
        for (int l = 1; l <= 7; ++l) {
            p.PgHHeight[l] = 150;
            p.PgCHeight[l] = 50;
            p.PgDHeight[l] = 50;
            p.PgFHeight[l] = 100;
            p.PgGyo[l] = 5;
            p.PgHeadNo[l] = p.PgGHeadNo[l] = p.PgDetailNo[l] = p.PgFootNo[l] = 1;
        }
        p.PgSta = 1;
        p.PgInt = 1;
        add(this->NMBand1, "KPr11002", 0, 0)->SetCaption(QStringLiteral("頁"));
        add(this->NMBand1, "KPr11000", 300, 0)->SetCaption(QStringLiteral("見積書"));
        add(this->NMBand1, "KPr41135", 0, 160);
        add(this->NMBand2, "KPr21024", 0, 0);
        add(this->NMBand2, "KPr21026", 100, 0);
        add(this->NMBand2, "KPr21027", 400, 0);
        add(this->NMBand2, "KPr21030", 500, 0);
        add(this->NMBand2, "KPr21031", 700, 0);
        for (int item : {32, 33, 34, 141})
            add(this->NMBand2, QStringLiteral("KPr31%1").arg(item, 3, 10, QLatin1Char('0')).toLatin1(),
                item == 32 ? 0 : item == 33 ? 200 : item == 34 ? 400 : 600, 10);
    }

    TNMLabelEx* add(QWidget* band, const QByteArray& name, int left, int top) {
        auto* label = new TNMLabelEx(band);
        label->setObjectName(QString::fromLatin1(name));
        label->Size.SetLeft(int16_t(left));
        label->Size.SetTop(int16_t(top));
        label->Size.SetWidth(95);
        label->Size.SetHeight(40);
        label->SetCaption(QStringLiteral(" "));
        return label;
    }

    QList<QStringList> run() {
        this->PrintMyReport();
        QList<QStringList> pages;
        for (const QStringList& primitives : PagePrimitives(this->PageFileName, this->PreviewPages))
            pages << TextLines(primitives);
        return pages;
    }
};

class EstimateReportFixture : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        addHeader({{"fHyodai", QStringLiteral("本社改修工事")}});
    }
    void addItem(int kouNo, int parent = 0, const Values& more = {}) {
        Values row = {{"fMisNo", kMisNo}, {"fKouNo", kouNo}, {"fOKouNo", parent}, {"fFLG", 1}};
        row.insert(row.end(), more.begin(), more.end());
        append(dbm->DbIni, "M10KBN.DB", row);
    }
    // An ordinary line of quantity 1 with that amount.
    void addPriced(int kouNo, int gyoNo, const QString& name, int amount, const Values& more = {}) {
        Values row = {{"fMei", name}, {"fHinCD", "A01"}, {"fMSu", "1"}, {"fGSu", "1"},
                      {"fMTan", QString::number(amount)}, {"fKin", QString::number(amount)},
                      {"fGyoKu", 0}};
        row.insert(row.end(), more.begin(), more.end());
        addLine(kouNo, gyoNo, row);
    }
    ScratchDir dir;
};

}  // namespace nm::test
