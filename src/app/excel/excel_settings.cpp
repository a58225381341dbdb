// The Excel export's settings file; see excel_settings.h.
#include "app/excel/excel_settings.h"

#include "app/exchange/export_file.h"
#include "platform/cp932.h"
#include "platform/regular_file.h"

#include <QFile>
#include <QStringList>

namespace nm {
namespace {

// The digit at the start of `text` when it lies in 0 to `last`, else `fallback`.
int IndexOf(const QString& text, int last, int fallback) {
    // Only the first character is read, so "12" yields 1 and "8" with `last` 7 yields `fallback`;
    // an empty text also yields `fallback`.
    if (text.isEmpty()) return fallback;
    const char16_t c = text.front().unicode();
    return c >= u'0' && c <= char16_t(u'0' + last) ? int(c - u'0') : fallback;
}

QChar Flag(bool on) { return on ? QLatin1Char('1') : QLatin1Char('0'); }

}  // namespace

ExcelOptions ExcelOptionsFromText(const QString& text, ExcelOptions options) {
    QString normal = text;
    // CR LF is turned into LF before lone CRs are, so that each CR LF ends one line and not two.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normal.split(QLatin1Char('\n'));
    // A text ending in a line break would otherwise leave an empty last entry, and that entry
    // would count as a line that is present.
    if (normal.endsWith(QLatin1Char('\n'))) lines.removeLast();
    if (lines.isEmpty()) return options;

    const ExcelOptions defaults;
    const QString& first = lines[0];
    // The saved form "210000" has six characters: the paper digit, then flags at 1 to 5. A
    // five-character line passes this test but leaves `speed` false through the bound check in
    // `flag`.
    if (first.size() > 4) {
        options.paper = IndexOf(first, 7, defaults.paper);
        const auto flag = [&](int at) { return first.size() > at && first[at] == QLatin1Char('1'); };
        options.keisen = flag(1);
        options.pageBreak = flag(2);
        options.sheetPerItem = flag(3);
        options.siki = flag(4);
        options.speed = flag(5);
    }
    QString* texts[] = {&options.mMoji1, &options.mMoji2, &options.mMoji3,
                        &options.edJiyo, &options.edKei,  &options.edZenyo};
    for (int i = 0; i < 6 && i + 1 < lines.size(); ++i) *texts[i] = lines[i + 1];
    if (lines.size() > 7 && !lines[7].isEmpty()) {
        options.hyodai = IndexOf(lines[7], 2, defaults.hyodai);
        // The title text is taken from the second character on, even when the index digit was
        // rejected.
        options.edHyodai = lines[7].mid(1);
    }
    return options;
}

QByteArray ExcelSettingsBytes(const ExcelOptions& o) {
    QString first = QString::number(o.paper);
    // For example, paper 2 with borders and page breaks on and the rest off gives "211000".
    for (bool flag : {o.keisen, o.pageBreak, o.sheetPerItem, o.siki, o.speed}) first += Flag(flag);
    return textFileBytes({first, o.mMoji1, o.mMoji2, o.mMoji3, o.edJiyo, o.edKei, o.edZenyo,
                          QString::number(o.hyodai) + o.edHyodai});
}

ExcelOptions LoadExcelSettings(const QString& path) {
    QFile file;
    // A path that cannot be opened as a regular file gives the dialog's defaults.
    if (!OpenRegularFile(file, path)) return {};
    return ExcelOptionsFromText(cp932::decode(file.readAll()));
}

void SaveExcelSettings(const QString& path, const ExcelOptions& options) {
    writeWholeFile(path, ExcelSettingsBytes(options));
}

}  // namespace nm
