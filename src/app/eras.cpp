// Japanese eras: the system's era list (ICU's Japanese calendar), the era
// table rows made from it, and the calendar-kind routines of estimate headers.
#include "app/eras.h"

#include "platform/errors.h"

#include <QChar>
#include <QStringList>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <memory>

namespace nm {

namespace {

// The Windows era list began with Meiji; older eras of ICU's calendar are
// not offered (they have no English one-letter abbreviation either).
constexpr int kFirstEraYear = 1868;

// ICU's UnicodeString and QString both hold UTF-16, so the buffer is copied into the QString as it
// is.
QString fromIcu(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// "Taishō" -> "Taisho": the English names as the system's list spells them.
QString withoutDiacritics(const QString& text) {
    // NFD splits a letter such as "ō" into "o" plus a combining macron. Dropping the non-spacing
    // marks then leaves "o".
    QString out;
    for (QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out;
}

QString eraFormat(icu::SimpleDateFormat& format, UDate day) {
    icu::UnicodeString text;
    format.format(day, text);
    return fromIcu(text);
}

// Any ICU failure, or a calendar that is not the Japanese one, answers an empty list, so
// systemEras falls back to the built-in eras. The eras are walked from the newest down.
std::vector<SystemEra> icuEras() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale ja("ja_JP@calendar=japanese");
    const icu::Locale en("en_US@calendar=japanese");
    std::unique_ptr<icu::Calendar> cal(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), ja, status));
    icu::SimpleDateFormat jaName(icu::UnicodeString(u"GGGG"), ja, status);
    icu::SimpleDateFormat enName(icu::UnicodeString(u"GGGG"), en, status);
    icu::SimpleDateFormat enLetter(icu::UnicodeString(u"GGGGG"), en, status);
    if (U_FAILURE(status) || !cal || std::string_view(cal->getType()) != "japanese")
        return {};
    for (icu::SimpleDateFormat* format : {&jaName, &enName, &enLetter})
        format->setTimeZone(*icu::TimeZone::getGMT());

    std::vector<SystemEra> eras;
    for (int era = cal->getMaximum(UCAL_ERA); era >= 0; --era) {
        // Year 1 of an era may begin in the middle of a Western year: start
        // at its January 1st and step to the era's first day.
        cal->clear();
        cal->set(UCAL_ERA, era);
        cal->set(UCAL_YEAR, 1);
        cal->set(UCAL_MONTH, UCAL_JANUARY);
        cal->set(UCAL_DATE, 1);
        // Setting era Reiwa, year 1, January 1 names a day that still lies in Heisei, so
        // get(UCAL_ERA) reports the older era. Stepping a day at a time reaches the era's first
        // day ("2019 05 01"). The 400-step bound covers any first day within that year.
        for (int step = 0; step < 400 && cal->get(UCAL_ERA, status) != era; ++step)
            cal->add(UCAL_DATE, 1, status);
        if (U_FAILURE(status) || cal->get(UCAL_ERA, status) != era)
            return {};
        const int year = cal->get(UCAL_EXTENDED_YEAR, status);
        // The walk goes newest to oldest, so once one era begins before 1868, every remaining one
        // does too.
        if (year < kFirstEraYear)
            break;
        const UDate day = cal->getTime(status);
        const QString name = eraFormat(jaName, day);
        const QString englishName = withoutDiacritics(eraFormat(enName, day));
        const QString letter = eraLetter(eraFormat(enLetter, day), englishName);
        // An era without a Japanese name or a Latin letter is left out rather than ending the
        // list.
        if (U_FAILURE(status) || name.isEmpty() || letter.isEmpty())
            continue;
        // UCAL_MONTH counts from 0, hence the + 1.
        eras.push_back({QString::asprintf("%04d %02d %02d", year, cal->get(UCAL_MONTH, status) + 1,
                                          cal->get(UCAL_DATE, status)),
                        QStringList{name, name.left(1), englishName, letter}
                            .join('_')});
    }
    if (U_FAILURE(status))
        return {};
    // Built newest first, returned oldest first.
    std::reverse(eras.begin(), eras.end());
    return eras;
}

// Throws nm::Error for any text that is not a whole integer.
int toNumber(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

}  // namespace

// Example: narrow "R" is returned as it is. For narrow "Keiō (1865–1868)" with English name
// "Keiō", the answer is "K".
QString eraLetter(const QString& narrow, const QString& englishName) {
    const auto latin = [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); };
    if (narrow.size() == 1 && latin(narrow[0]))
        return narrow;
    const QString first = withoutDiacritics(englishName).left(1).toUpper();
    return !first.isEmpty() && latin(first[0]) ? first : QString();
}

std::vector<SystemEra> builtInEras() {
    return {{"1868 01 01", "明治_明_Meiji_M"},
            {"1912 07 30", "大正_大_Taisho_T"},
            {"1926 12 25", "昭和_昭_Showa_S"},
            {"1989 01 08", "平成_平_Heisei_H"},
            {"2019 05 01", "令和_令_Reiwa_R"}};
}

std::vector<SystemEra> systemEras() {
    std::vector<SystemEra> eras = icuEras();
    return eras.empty() ? builtInEras() : eras;
}

// Sorting the texts orders the entries by date because each part of "yyyy mm dd" has a fixed
// width. Month and day are only checked to be integers; only the year is kept. Offset is year - 1,
// so Reiwa, first year 2019, gets 2018, and Reiwa 1 + 2018 gives 2019.
std::vector<EraRow> eraRowsFrom(std::vector<SystemEra> entries) {
    std::sort(entries.begin(), entries.end(),
              [](const SystemEra& a, const SystemEra& b) { return a.firstDay < b.firstDay; });
    std::vector<EraRow> rows;
    for (const SystemEra& entry : entries) {
        const QStringList day = entry.firstDay.split(' ', Qt::SkipEmptyParts);
        if (day.size() != 3)
            throw Error(QStringLiteral("'%1' is not a valid integer value").arg(entry.firstDay));
        const int year = toNumber(day[0]);
        toNumber(day[1]);
        toNumber(day[2]);
        const QStringList parts = entry.data.split('_');
        if (parts.size() < 4 || parts[0].isEmpty() || parts[3].isEmpty())
            throw Error(QStringLiteral("'%1' is not a valid era").arg(entry.data));
        rows.push_back({parts[0], parts[3], year - 1});
    }
    return rows;
}

// Example: nengo "平成", yy 2000, wa 1988 shows year 12. The date is not Western, and Heisei (offset
// 1988) matches by name, giving kind "H", yy 2000, wa 1988. With nengo empty and wa 1925, the era
// is matched by offset instead. With nengo empty, yy 2005 and wa 0, the result is {"0", 2005, 0}.
std::optional<RekiKubun> deriveRekiKubun(const EraDate& date, const std::vector<EraRow>& eras) {
    // A date without an era name and a four-digit year, a date without era
    // name and offset, and a shown year of four digits are Western dates.
    const bool western = (date.nengo.isEmpty() && date.yy > 999) ||
                         (date.wa == 0 && date.nengo.isEmpty()) || (date.yy - date.wa > 999);
    if (western)
        return RekiKubun{"0", date.yy - date.wa, 0};
    auto found = std::find_if(eras.begin(), eras.end(),
                              [&](const EraRow& era) { return era.name == date.nengo; });
    if (found == eras.end())
        found = std::find_if(eras.begin(), eras.end(),
                             [&](const EraRow& era) { return era.offset == date.wa; });
    if (found == eras.end())
        return std::nullopt;
    return RekiKubun{found->letter, date.yy - date.wa + found->offset, found->offset};
}

// "0" is always known. Otherwise the letter must equal an era's letter exactly, case included.
int checkRekiKubun(const QString& rekiKu, const std::vector<EraRow>& eras) {
    if (rekiKu == "0")
        return kEraKnown;
    const bool known = std::any_of(eras.begin(), eras.end(),
                                   [&](const EraRow& era) { return era.letter == rekiKu; });
    return known ? kEraKnown : kEraUnknown;
}

}  // namespace nm
