// Readable formula texts; see formula_display.h.
#include "editortools/lines/formula_display.h"

#include <utility>

namespace nm {

// Each code letter is replaced in its own pass, in an order chosen so that no inserted text is
// rewritten: A, B and V go first, because 労A to 労E introduce those letters later. T becomes the
// letter of column kakeColumn before C to S are replaced. For example, "A*T" with kakeColumn 2
// becomes "単価*歩2". Outside 1 to 5, T stays unchanged.
QString SikiToText(QString s, int kakeColumn) {
    using Pair = std::pair<const char*, const char*>;
    auto replaceAll = [&s](std::initializer_list<Pair> pairs) {
        for (const auto& [from, to] : pairs) s.replace(QString::fromUtf8(from), QString::fromUtf8(to));
    };
    replaceAll({{"A", "単価"}, {"B", "原価"}, {"V", "定価"}});
    static const char* const kColumnLetters[] = {"C", "D", "Q", "R", "S"};
    if (kakeColumn >= 1 && kakeColumn <= 5 && s.contains(QLatin1Char('T')))
        s.replace(QLatin1Char('T'), QLatin1String(kColumnLetters[kakeColumn - 1]));
    replaceAll({{"C", "歩1"}, {"D", "歩2"}, {"Q", "歩3"}, {"R", "歩4"}, {"S", "歩5"}});
    replaceAll({{"E", "労A"}, {"F", "労B"}, {"G", "労C"}, {"H", "労D"}, {"I", "労E"}});
    replaceAll({{"J", "単価率"}, {"K", "見積計"}, {"L", "原価計"}, {"M", "歩計(見積)"},
                {"N", "歩計(原価)"}, {"O", "数量計(見積)"}, {"P", "数量計(原価)"}});
    return s;
}

}  // namespace nm
