// Print item values.
#include "print/print_items.h"

#include "app/eras.h"
#include "common/format_float.h"
#include "common/rounding.h"
#include "layoutfile/layout_form.h"
#include "layoutobjects/label_ex.h"

#include <QHash>

#include <cmath>

namespace nm {

namespace {

// Builds the label name from the key and item, then appends any suffix: key 11 and item 27 look
// for "KPr11027", and with suffix "B" for "KPr11027B". A null result means the layout has no such
// item.
TNMLabelEx* Item(TLayoutForm& form, int key, int item, const QString& suffix = QString()) {
    return form.Find<TNMLabelEx>(QString("KPr%1").arg(key * 1000 + item) + suffix);
}

// Skips companion items that the layout does not contain.
void SetText(TNMLabelEx* label, const QString& text) {
    if (label) label->SetCaption(text);
}

// ".0", ".00" or ".000": the point and up to three fraction places.
QString FractionPattern(int decimals) {
    // Takes the point plus `decimals` characters. For example, 2 gives ".00", and any value above
    // 3 is capped at ".000".
    return QStringLiteral(".000").left(std::clamp(decimals, 0, 3) + 1);
}

}  // namespace

// `value` is fixed-point ×10000, so 12300 is 1.23. `fits` multiplies by 10^decimals and checks
// that the result, divided back by 10000, has no fraction. With 2 decimals, 12300 gives 123 and
// fits, while 12345 gives 123.45 and does not. When decimal alignment is on and the value fits,
// 1.23 puts "1" in the main item and ".23" in the "B" item. When it does not fit, only the "C"
// item receives the full value, with up to three decimals.
void SetNumPrintItem(TLayoutForm& form, int key, int item, int64_t value, int align, int decimals,
                     int trim, int zeroBlank) {
    // This returns before any label is touched, so a blanked zero leaves every caption as it was.
    if (zeroBlank == 1 && value == 0) return;
    TNMLabelEx* main = Item(form, key, item);
    if (!main) return;
    const double v = value / 10000.0;
    // The value has no more fraction digits than the setting allows.
    const bool fits = std::fmod(std::nearbyint(double(value) * std::pow(10.0, decimals)) / 10000.0, 1.0) == 0;
    const bool whole = value % 10000 == 0;
    if (align == 1 && main->Alignment() == taRightJustify && decimals != 0) {
        if (fits) {
            main->SetCaption(FormatFloat("#0", std::trunc(v)));
            if (trim == 1 && whole) return;
            // The fraction is taken unsigned. For -1.5, the main item shows "-1" and the "B" item
            // shows the fraction of 0.5.
            const double fraction = std::fabs(v - std::trunc(v));
            SetText(Item(form, key, item, "B"),
                    FormatFloat(trim != 0 ? QStringLiteral(".###") : FractionPattern(decimals), fraction));
        } else {
            SetText(Item(form, key, item, "C"), FormatFloat("#0.###", v));
        }
    } else if (trim != 0) {
        main->SetCaption(FormatFloat("#0.###", v));
    } else if (fits) {
        main->SetCaption(FormatFloat("#0" + FractionPattern(decimals), v));
    } else {
        main->SetCaption(FormatFloat("#0.###", v));
    }
}

// The era list is read once, on the first call. An era whose first day is not exactly three
// space-separated numbers is skipped. The latest era that starts on or before `day` wins. Eras
// starting in the same year are compared by year only, so the later one in the list wins. The name
// is the part of `data` before the first '_'. An era whose first day falls five years before
// `day`'s year gives year 6.
bool EraOf(const QDate& day, QString* name, int* year) {
    static const std::vector<SystemEra> eras = systemEras();  // fixed for the run
    const SystemEra* found = nullptr;
    int firstYear = 0;
    for (const SystemEra& e : eras) {
        const QStringList p = e.firstDay.split(' ', Qt::SkipEmptyParts);
        if (p.size() != 3) continue;
        const QDate first(p[0].toInt(), p[1].toInt(), p[2].toInt());
        if (first.isValid() && first <= day && (!found || first.year() >= firstYear)) {
            found = &e;
            firstYear = first.year();
        }
    }
    if (!found) return false;
    *name = found->data.section('_', 0, 0);
    *year = day.year() - firstYear + 1;
    return true;
}

namespace {

// The print items of a band by key x 1000 + item ("KPr" + digits, no suffix).
QHash<int, TNMLabelEx*> ItemsOfBand(const TLayoutForm& form, int band) {
    QHash<int, TNMLabelEx*> items;
    for (QWidget* widget : form.findChildren<QWidget*>()) {
        auto* label = dynamic_cast<TNMLabelEx*>(widget);
        if (!label) continue;
        const QString name = label->objectName();
        if (name.size() != 8 || !name.startsWith(QLatin1String("KPr")) || name[3].digitValue() != band) continue;
        bool ok = false;
        const int number = QStringView(name).mid(3).toInt(&ok);
        if (ok) items.insert(number, label);
    }
    return items;
}

}  // namespace

// A number is scaled and rounded to the nearest unit, so 1.23456 becomes 12346.
int64_t FixedValue(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) return ParseAmountText(value.toString());
    return std::llround(value.toDouble() * 10000);
}

// Item 69 is the difference of the two quantities: fMSu 3 and fGSu 1.5 give 15000 (1.5). Any other
// item number yields 0.
void SetSuPrintItems(TLayoutForm& form, const LineField& line, int key, int item, int align,
                     int trim, int zeroBlank, int suSyo) {
    const int64_t mSu = FixedValue(line("fMSu")), gSu = FixedValue(line("fGSu"));
    const int64_t value = item == 27 ? mSu : item == 45 ? gSu : item == 69 ? mSu - gSu : 0;
    if (zeroBlank == 1 && value == 0) return;
    SetNumPrintItem(form, key, item, value, align, suSyo, trim, zeroBlank);
}

// The zero-blank test runs before the quantity-one rule. The quantity-one rule then reads fMSu
// (and fGSu, unless this is the plain estimate) as 10000, i.e. exactly 1. With `oneRule` 2, only
// lines whose trimmed unit is "式" are blanked.
void SetTanKinPrintItems(TLayoutForm& form, const LineField& line, int key, int item, int align,
                         int zSyori, int trim, int oneRule, int zeroBlank, int tanSyo,
                         bool plainEstimate) {
    const auto v = [&](const char* field) { return FixedValue(line(field)); };
    int64_t value = 0;
    switch (item) {
    case 29: value = zSyori == 3 ? v("fSouTan") : v("fMTan"); break;
    case 46: value = v("fMGen"); break;
    case 51: value = v("fMasTan"); break;
    case 52: value = v("fMasGen"); break;
    case 71: value = v("fMTan") - v("fMGen"); break;
    case 94: value = v("fMTan") - v("fMasTan"); break;
    case 95: value = v("fMGen") - v("fMasGen"); break;
    case 325: value = v("fTeiTan"); break;
    default: break;
    }
    if (zeroBlank == 1 && value == 0) return;
    if (oneRule == 1 || oneRule == 2) {
        const bool one = v("fMSu") == 10000 && (plainEstimate || v("fGSu") == 10000);
        const bool lumpSum = line("fTani").toString().trimmed() == QStringLiteral("式");
        if (one && (oneRule == 1 || lumpSum)) return;
    }
    SetNumPrintItem(form, key, item, value, align, tanSyo, trim, zeroBlank);
}

// Items whose calling line has no name are dropped. If none of the selected items has a name, the
// result is empty rather than "全工事".
QString SummarisedItemsText(const QStringList& selection,
                            const std::function<QString(const QString& item)>& callingLineName) {
    if (selection.isEmpty()) return QStringLiteral("全工事");
    QStringList names;
    for (const QString& item : selection)
        if (const QString name = callingLineName(item); !name.isEmpty()) names << name;
    return names.join(QStringLiteral(" , "));
}

// The band's items are gathered once. Every write then goes through `set`, which ignores item
// numbers the layout lacks. The title goes to item 0 of layout 1, and the fixed heading goes to
// item 0 of layout 2.
void FillPrintItems(TLayoutForm& form, const HeaderField& header, const FillOptions& options,
                    int band) {
    const QHash<int, TNMLabelEx*> items = ItemsOfBand(form, band);
    if (items.isEmpty()) return;
    const QString pattern = options.zeroBlank != 0 ? QStringLiteral("#") : QStringLiteral("#0");
    const auto num = [&](const char* f) { return header(f).toDouble(); };
    const auto text = [&](const char* f) { return header(f).toString(); };
    const TaxInputs in{header("fZSyori").toInt(), num("fKin"), num("fZei"), num("fSouKin"),
                       num("fZRitsu"), header("fZHasu").toInt()};
    // Report kind 4 uses a default-constructed tax and skips items 12 and 13. Item 298 still adds
    // `tax.total`.
    const EstimateTax tax = options.repKind == 4 ? EstimateTax{} : TaxOf(in);
    const auto set = [&items](int key, int item, const QString& value) {
        if (TNMLabelEx* label = items.value(key * 1000 + item)) label->SetCaption(value);
    };
    set(band * 10 + 1, 0, text("fHyodai"));
    set(band * 10 + 2, 0, QStringLiteral("内 訳 明 細 書"));

    // The values once, in the order they are written; every layout takes the
    // same values.
    std::vector<std::pair<int, QString>> values;
    // Items are written in the order they were put, so a later put of the same item overrides an
    // earlier one. With report kind 3, item 14 first receives the zSyori-dependent amount, then
    // `in.kin`. With a summary for kinds 2 and 5, items 14 and 44 take the summary's amounts.
    const auto put = [&](int item, const QString& value) { values.emplace_back(item, value); };
    const auto amount = [&](int item, double value) { put(item, FormatFloat(pattern, value)); };
    const auto plain = [&](int item, double value) { put(item, FormatFloat("0.####", value)); };
    QString eraName;
    int eraYear = 0;
    // Item 39 is written only when `today` falls within an era.
    const bool era = EraOf(options.today, &eraName, &eraYear);
    if (era) put(39, eraName);
    put(41, QString::number(options.today.month()));
    put(42, QString::number(options.today.day()));
    put(1, text("fMisNo2"));
    put(3, text("fNengo2"));
    if (options.printDate) {
        const int yy = header("fYY2").toInt();
        const QVariant wa = header("fWa2");
        // A year of 0 omits item 36. Otherwise, when fWa2 is set, it is subtracted: fYY2 2030 with
        // fWa2 2018 gives "12".
        if (yy != 0) put(36, QString::number(wa.isNull() ? yy : yy - wa.toInt()));
        put(37, FormatFloat("##", num("fMM2")));
        put(38, FormatFloat("##", num("fDD2")));
    }
    static const std::pair<int, const char*> kTexts[] = {
        {100, "fTeiCD"}, {4, "fTei1"},    {5, "fTei2"},     {283, "fTAdd1"}, {284, "fTAdd2"},
        {285, "fTTel1"}, {286, "fTTel2"}, {287, "fTYubin"}, {319, "fGrpMei"}, {6, "fKeisyo"},
        {66, "fTanCD"},  {10, "fTMei"},   {353, "fTTel"},   {354, "fTMail"}};
    for (auto [item, field] : kTexts) put(item, text(field));
    // Item 11 is written only when AmountBeforeTax yields a value.
    if (const auto before = AmountBeforeTax(in)) amount(11, *before);
    if (options.repKind != 4) {
        amount(12, tax.tax);
        amount(13, tax.total);
    }
    amount(14, in.zSyori == 3 ? in.souKin : in.kin);
    amount(327, num("fTeiKin"));
    plain(296, num("fZenSei"));
    plain(297, num("fNyukin"));
    // Item 298 is fZenSei minus fNyukin plus the tax total. For example, 1000 − 400 + 550 gives
    // "1150". Plain items use "0.####" whatever the zero-blank setting.
    plain(298, num("fZenSei") - num("fNyukin") + tax.total);
    plain(307, num("fZenSei") - num("fNyukin"));
    static const std::pair<int, const char*> kConstruction[] = {
        {15, "fKMei"},   {16, "fKBasyo"}, {17, "fKigen"}, {18, "fBikou"}, {184, "fGaiyo"},
        {185, "fHarai"}, {19, "fJyo1"},   {20, "fJyo2"},  {21, "fJyo3"},  {22, "fJyo4"},
        {182, "fJyo5"},  {183, "fJyo6"},  {23, "fMemo"},  {43, "fTRitsu"}};
    for (auto [item, field] : kConstruction) put(item, text(field));
    static constexpr int kExpenseNameItems[] = {101, 102, 337, 338};
    // Each of the four names goes to its item in order. An empty name still writes an empty
    // caption.
    for (size_t i = 0; i < options.expenseNames.size(); ++i) put(kExpenseNameItems[i], options.expenseNames[i]);
    if (options.repKind == 3) {
        amount(14, in.kin);
        amount(44, num("fGenka"));
        amount(53, in.kin - in.zei - num("fGenka"));
    }
    if ((options.repKind == 2 || options.repKind == 5) && options.summary) {
        // The summary texts are parsed to fixed-point and scaled back to units before being
        // formatted.
        amount(14, double(ParseAmountText(options.summary->amount)) / 10000);
        amount(44, double(ParseAmountText(options.summary->cost)) / 10000);
        put(169, options.summary->items);
    }
    if (options.repKind == 1 || options.repKind == 3) {
        static const std::pair<int, const char*> kTotals[] = {
            {54, "fZai"},    {55, "fZGen"},   {56, "fRKin"},    {57, "fRGen"},    {58, "fKKin"},
            {59, "fKGen"},   {64, "fTa0Kin"}, {65, "fTa0Gen"},  {60, "fTa1Kin"},  {61, "fTa1Gen"},
            {62, "fTa2Kin"}, {63, "fTa2Gen"}, {347, "fTa3Kin"}, {348, "fTa3Gen"}, {349, "fTa4Kin"},
            {350, "fTa4Gen"}};
        for (auto [item, field] : kTotals) amount(item, num(field));
    }
    // `company` is an unset std::function when the company row is missing. In that case, items 145
    // to 352 keep their captions.
    if (options.repKind != 4 && options.company) {
        static const std::pair<int, const char*> kCompany[] = {
            {145, "fMei1"}, {146, "fMei2"}, {147, "fMei3"}, {148, "fAdd1"}, {149, "fAdd2"},
            {152, "fTel1"}, {153, "fTel2"}, {151, "fYubin"}, {320, "fMail"}, {321, "fURL"},
            {352, "fTNo"}};
        for (auto [item, field] : kCompany) put(item, options.company(field).toString());
    }
    if (options.memo1) put(144, *options.memo1);
    if (options.memo2) put(336, *options.memo2);
    put(334, options.memoTitle1);
    put(335, options.memoTitle2);
    put(351, text("fZRitsu"));

    // The same values go to every layout of the band. Item 40 is the era year only when that
    // layout has an item 39 and an era was found. Otherwise it is the four-digit year followed by
    // a blank.
    for (int layout = 1; layout <= 7; ++layout) {
        const int key = band * 10 + layout;
        // The year of today: the era year beside an era item, else four
        // digits and a blank.
        set(key, 40, items.contains(key * 1000 + 39) && era ? QString::number(eraYear)
                                                             : QString::number(options.today.year()) + " ");
        for (const auto& [item, value] : values) set(key, item, value);
    }
}

}  // namespace nm
