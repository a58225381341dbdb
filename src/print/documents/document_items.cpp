// Page numbers and name items of the documents.
#include "print/documents/document_items.h"

#include "common/format_date.h"
#include "layoutobjects/image_ex.h"
#include "layoutobjects/label_ex.h"
#include "platform/db/table.h"
#include "platform/jpeg_image.h"
#include "print/print_form.h"

namespace nm {

namespace {

// Builds names from key and item, where key is band × 10 + layout digit; key 21 and item 26 give
// "KPr21026".
QString ItemName(int key, int item) {
    return QStringLiteral("KPr%1%2").arg(key).arg(item, 3, 10, QLatin1Char('0'));
}

// With blank set, every "_" becomes a space. The text is taken by value, so the caller's string is
// unchanged.
QString Blanked(QString text, bool blank) {
    if (blank) text.replace(QLatin1Char('_'), QLatin1Char(' '));
    return text;
}

// Column captions of the page head and column head, from the heading row;
// the first ten are those of every document.
constexpr std::pair<int, const char*> kCaptions[] = {
    {133, "fGyoM"},     {134, "fHBanM"},    {135, "fHinM"},   {136, "fSuM"},    {137, "fTaniM"},
    {138, "fTanM"},     {139, "fKinM"},     {140, "fBiM"},    {294, "fImgM"},   {308, "fYMDM"},
    {314, "fKaMeiM"},   {315, "fURLM"},     {316, "fExpCD1M"}, {317, "fExpCD2M"}, {318, "fBi2M"},
    {181, "fHin2M"},    {324, "fHin3M"},    {331, "fTeiTanM"}, {332, "fTeiKinM"},
};
// Without `all`, SetColumnCaptions takes only the first ten captions: 133-140, 294 and 308.
constexpr int kCommonCaptions = 10;

// Texts of every detail line.
constexpr std::pair<int, const char*> kLineTexts[] = {
    {25, "fHinban"}, {31, "fBikou"}, {313, "fBikou2"}, {290, "fKake1"},
    {291, "fKaMei0"}, {306, "fURL"}, {177, "fExpCD1"}, {301, "fExpCD2"},
};

}  // namespace

// Returns null when the layout lacks the label, so every setter here silently skips missing items.
TNMLabelEx* PrintItem(const TFrmQr0& form, int key, int item) {
    return form.Find<TNMLabelEx>(ItemName(key, item));
}

void SetItemText(const TFrmQr0& form, int key, int item, const QString& text) {
    if (TNMLabelEx* label = PrintItem(form, key, item)) label->SetCaption(text);
}

void SetPageNumberItems(TFrmQr0& form, int lastLayout) {
    const TPageModel& p = form.Page;
    // Pages before PgSta keep their item as it is. With PgSta 2 and PgInt 1, page 5 prints n = 4.
    if (form.MisPageNumber < p.PgSta) return;
    const int n = form.MisPageNumber + p.PgInt - p.PgSta;
    QString text;
    switch (p.PgPat) {
    case 0: text = QString::number(n); break;
    case 1: text = QStringLiteral("(%1)").arg(n); break;
    case 2: text = QStringLiteral("-%1-").arg(n); break;
    default: return;
    }
    // Keys are band × 10 + layout; lastLayout 7 covers 11-17, 21-27 and 31-37.
    for (int band = 1; band <= 3; ++band)
        for (int layout = 1; layout <= lastLayout; ++layout)
            SetItemText(form, band * 10 + layout, 2, text);
}

void SetNameItems(TFrmQr0& form, int layoutDigit, const QString& name) {
    const int key = 20 + layoutDigit;
    TNMLabelEx* mei = PrintItem(form, key, 26);
    if (!mei) return;
    // Alignment is restored from Tag on every call, because a repeated name below may have left
    // the label left-justified; the stored value is clamped to 0-2.
    const QVariant stored = mei->property("Tag");
    if (stored.isValid()) mei->SetAlignment(TAlignment(std::clamp(stored.toInt(), 0, 2)));
    QString text = name;
    // "A_B_C" with item 323 puts "C" in 323 and leaves "A_B". Item 150 then takes "B" and 026
    // keeps "A". Further "_" characters stay in 323's text.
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
    // The grouping comparison uses the text after cutting and blanking, so only the part left in
    // 026 decides whether a name repeats.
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

// Only direct children of NMBand2 are visited. A picture matches when characters 5-7 of its name
// are "293"; character 4 is the layout digit, as in "IPr23293".
void ClearDetailItems(TFrmQr0& form, const QString& labelPrefix, bool pictures) {
    for (QObject* child : form.NMBand2->children()) {
        const QString name = child->objectName();
        if (auto* label = dynamic_cast<TNMLabelEx*>(child); label && name.startsWith(labelPrefix))
            label->SetCaption(QStringLiteral(" "));
        else if (auto* image = dynamic_cast<TNMImageEx*>(child);
                 pictures && image && name.startsWith(QLatin1String("IPr2")) && name.mid(5, 3) == QLatin1String("293"))
            image->SetPicture(QImage());
    }
}

void SetCallerNameItems(TFrmQr0& form, const QString& name) {
    for (int band : {1, 2, 3})
        for (int layout = 1; layout <= 7; ++layout) SetItemText(form, band * 10 + layout, 35, name);
}

void SetColumnCaptions(TFrmQr0& form, int headKey, int columnHeadKey, db::Table& prh, bool all) {
    // An empty heading table leaves every caption as the layout has it.
    if (prh.IsEmpty()) return;
    const int count = all ? int(std::size(kCaptions)) : kCommonCaptions;
    for (int i = 0; i < count; ++i) {
        const QString caption = prh.FieldByName(kCaptions[i].second).AsString();
        SetItemText(form, headKey, kCaptions[i].first, caption);
        SetItemText(form, columnHeadKey, kCaptions[i].first, caption);
    }
}

void SetLineDateItems(TFrmQr0& form, int key, const QDate& date, const QString& format1,
                      const QString& format2) {
    // An invalid date sets nothing, so the slot keeps the blanks from ClearDetailItems.
    if (!date.isValid()) return;
    SetItemText(form, key, 299, FormatDateText(format1, date));
    SetItemText(form, key, 302, FormatDateText(format2, date));
    SetItemText(form, key, 303, FormatDateText(QStringLiteral("mm"), date));
    SetItemText(form, key, 304, FormatDateText(QStringLiteral("dd"), date));
}

void SetLineTextItems(TFrmQr0& form, int key, db::Table& line) {
    for (const auto& [item, field] : kLineTexts) SetItemText(form, key, item, line.FieldByName(field).AsString());
}

void SetPriceTextItems(TFrmQr0& form, int key, const QString& tanStr, const QString& kinStr) {
    const QString prefix = QStringLiteral("KPr") + QString::number(key);
    // The companion labels are named "KPr" + key + item + "C"; for example, key 21 gives
    // "KPr21029C".
    if (TNMLabelEx* t = form.Find<TNMLabelEx>(prefix + QStringLiteral("029C"))) t->SetCaption(tanStr);
    if (TNMLabelEx* k = form.Find<TNMLabelEx>(prefix + QStringLiteral("030C"))) k->SetCaption(kinStr);
}

void SetLinePicture(TFrmQr0& form, int layoutDigit, const QByteArray& jpeg) {
    auto* picture = form.Find<TNMImageEx>(QStringLiteral("IPr2") + QString::number(layoutDigit) + QStringLiteral("293"));
    // Without both objects, or with empty bytes, the picture stays as ClearDetailItems left it.
    if (picture && PrintItem(form, 20 + layoutDigit, 293) && !jpeg.isEmpty()) picture->SetPicture(DecodeJpeg(jpeg));
}

}  // namespace nm
