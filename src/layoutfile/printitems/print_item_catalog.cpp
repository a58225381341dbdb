// Captions, sample texts and number defaults of print item codes.
#include "layoutfile/printitems/print_item_catalog.h"

namespace nm::printitems {

namespace {

// A code with no table row has no defaults.
bool HasDefault(int code, NumberDefault bit) {
    const PrintItemRow* row = PrintItemRowOf(code);
    return row && (row->defaults & bit);
}

// Code 299: the date in the page's date format with the page's separator.
QString DateSample(const SampleSettings& s) {
    // An empty separator falls back to "/": format 1 with "." gives "99.99.99", and a format
    // outside 0 to 3 gives an empty sample.
    const QString sep = s.dateSeparator.isEmpty() ? QStringLiteral("/") : s.dateSeparator;
    switch (s.dateFormat) {
    case 0: return "9999" + sep + "99" + sep + "99";
    case 1:
    case 2: return "99" + sep + "99" + sep + "99";
    case 3: return "99" + sep + "99";
    default: return QString();
    }
}

QString PageNumberSample(int style) {
    switch (style) {
    case 0: return QStringLiteral("9999");
    case 1: return QStringLiteral("(9999)");
    case 2: return QStringLiteral("-9999-");
    default: return QString();
    }
}

}  // namespace

// Codes 2 and 299 always take their sample from the settings, even an empty one. Codes 7 to 9, 131
// and 302 use the settings only when they apply and otherwise fall back to the row's sample, as
// every other code does.
QString PrintItemSampleText(int code, const SampleSettings& settings) {
    const PrintItemRow* row = PrintItemRowOf(code);
    if (!row) return QString();
    switch (code) {
    case 2: return PageNumberSample(settings.pageNumberStyle);
    case 7:
    case 8:
    case 9: {
        // Item 7 reads estimateTexts[0] and item 9 reads estimateTexts[2].
        const QString& text = settings.estimateTexts[size_t(code - 7)];
        if (!text.isEmpty()) return text;
        break;
    }
    case 131:
        if (settings.repKind == 4) return QStringLiteral("999/99999");
        break;
    case 299: return DateSample(settings);
    case 302:
        if (settings.dateFormat == 0) return QStringLiteral("9999");
        break;
    default: break;
    }
    return QString::fromUtf8(row->sample);
}

QString PrintItemCaption(int code, PickerList list) {
    const PrintItemRow* row = PrintItemRowOf(code);
    if (!row) return QString();
    // Captions are tried in row order; the first one with text that is for any list or holds this
    // list wins.
    for (const Caption& c : row->captions)
        if (c.text && (c.lists == AnyList || Holds(c.lists, list))) return QString::fromUtf8(c.text);
    return QString();
}

bool DefaultShowKanma(int code) { return HasDefault(code, Sep); }
bool DefaultShowYen(int code) { return HasDefault(code, Yen); }
bool IsHsyCDItem(int code) { return HasDefault(code, KindCode); }

}  // namespace nm::printitems
