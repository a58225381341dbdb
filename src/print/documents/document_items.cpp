// Page numbers and name items of the documents.
#include "print/documents/document_items.h"

#include "layoutobjects/label_ex.h"
#include "print/print_form.h"

namespace nm {

namespace {

QString ItemName(int key, int item) {
    return QStringLiteral("KPr%1%2").arg(key).arg(item, 3, 10, QLatin1Char('0'));
}

QString Blanked(QString text, bool blank) {
    if (blank) text.replace(QLatin1Char('_'), QLatin1Char(' '));
    return text;
}

}  // namespace

TNMLabelEx* PrintItem(const TFrmQr0& form, int key, int item) {
    return form.Find<TNMLabelEx>(ItemName(key, item));
}

void SetItemText(const TFrmQr0& form, int key, int item, const QString& text) {
    if (TNMLabelEx* label = PrintItem(form, key, item)) label->SetCaption(text);
}

void SetPageNumberItems(TFrmQr0& form, int lastLayout) {
    const TPageModel& p = form.Page;
    if (form.MisPageNumber < p.PgSta) return;
    const int n = form.MisPageNumber + p.PgInt - p.PgSta;
    QString text;
    switch (p.PgPat) {
    case 0: text = QString::number(n); break;
    case 1: text = QStringLiteral("(%1)").arg(n); break;
    case 2: text = QStringLiteral("-%1-").arg(n); break;
    default: return;
    }
    for (int band = 1; band <= 3; ++band)
        for (int layout = 1; layout <= lastLayout; ++layout)
            SetItemText(form, band * 10 + layout, 2, text);
}

void SetNameItems(TFrmQr0& form, int layoutDigit, const QString& name) {
    const int key = 20 + layoutDigit;
    TNMLabelEx* mei = PrintItem(form, key, 26);
    if (!mei) return;
    const QVariant stored = mei->property("Tag");
    if (stored.isValid()) mei->SetAlignment(TAlignment(std::clamp(stored.toInt(), 0, 2)));
    QString text = name;
    if (TNMLabelEx* third = PrintItem(form, key, 323)) {
        const int first = text.indexOf(QLatin1Char('_'));
        const int second = first < 0 ? -1 : text.indexOf(QLatin1Char('_'), first + 1);
        if (second >= 0) {
            third->SetCaption(Blanked(text.mid(second + 1), form.HinUBFlg));
            text = text.left(second);
        }
    }
    if (TNMLabelEx* part2 = PrintItem(form, key, 150)) {
        const int first = text.indexOf(QLatin1Char('_'));
        if (first >= 0) {
            part2->SetCaption(Blanked(text.mid(first + 1), form.HinUBFlg));
            text = text.left(first);
        }
    }
    text = Blanked(text, form.HinUBFlg);
    if (form.GrpMeiFlg) {
        if (text == form.oldfMei) {
            text = form.Page.rRepStr;
            mei->SetAlignment(taLeftJustify);
        } else {
            form.oldfMei = text;
        }
    }
    mei->SetCaption(text);
}

}  // namespace nm
