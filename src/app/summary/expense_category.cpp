// Expense categories of the material summary; see expense_category.h.
#include "app/summary/expense_category.h"

#include "app/data_module.h"
#include "platform/db/table.h"

namespace nm {

namespace {

// Each step pairs a category with two indexes into ranges_ and, for named categories, the index of
// its name in names_.
struct Step {
    int category;
    int rangeA;
    int rangeB;
    int nameIndex;  // -1: taken without a name
};

// Order matters, because the first step whose range holds the code wins. Category 7 (ranges 9 and
// 10) is tried last, after ranges 11-14.
constexpr std::array<Step, 7> kSteps = {{
    {1, 1, 2, -1},
    {2, 3, 4, -1},
    {3, 5, 6, 0},
    {4, 7, 8, 1},
    {5, 11, 12, 2},
    {6, 13, 14, 3},
    {7, 9, 10, -1},
}};

constexpr int kNoRangeCategory = 5;

}  // namespace

ExpenseCategories ExpenseCategories::Read(TFrmDbm& dbm) {
    ExpenseCategories c;
    db::Table& settings = calc::SettingsRow(dbm);
    // Without a settings row, the default-constructed ranges and empty names are returned.
    if (settings.IsEmpty()) return c;
    // Index 0 stays unused so the array index equals the field number: ranges_[3] comes from
    // fBunS3/fBunE3.
    for (int r = 1; r <= 14; ++r) {
        c.ranges_[static_cast<size_t>(r)] =
            calc::CodeRange(settings, calc::Numbered("fBunS", r), calc::Numbered("fBunE", r));
    }
    for (int i = 0; i < 4; ++i)
        c.names_[static_cast<size_t>(i)] = settings.FieldByName(calc::Numbered("fBunMei", i + 1)).AsString();
    return c;
}

int ExpenseCategories::Of(int code) const {
    for (const Step& step : kSteps) {
        // A named step whose name is empty is skipped, ranges included. For example, with fBunMei2
        // empty, a code in range 7 falls through to later steps, or else to category 5.
        if (step.nameIndex >= 0 && names_[static_cast<size_t>(step.nameIndex)].isEmpty()) continue;
        if (ranges_[static_cast<size_t>(step.rangeA)].Holds(code) ||
            ranges_[static_cast<size_t>(step.rangeB)].Holds(code))
            return step.category;
    }
    return kNoRangeCategory;
}

QString ExpenseCategories::SubtotalLabel(int category) const {
    switch (category) {
    case 1: return QStringLiteral("労　務　費　小　計");
    case 2: return QStringLiteral("諸　経　費　小　計");
    case 3:
    case 4:
    case 5:
    case 6: return names_[static_cast<size_t>(category - 3)] + QStringLiteral("　小　計");
    default: return QStringLiteral("そ　の　他　小　計");
    }
}

QString ExpenseCategories::ChartLabel(int category) const {
    static const QString kOthers[4] = {QStringLiteral("その他１"), QStringLiteral("その他２"),
                                       QStringLiteral("その他３"), QStringLiteral("その他４")};
    switch (category) {
    case 1: return QStringLiteral("労務費");
    case 2: return QStringLiteral("諸経費");
    case 3:
    case 4:
    case 5:
    case 6: {
        const QString& name = names_[static_cast<size_t>(category - 3)];
        // An empty name falls back to a numbered placeholder. For example, category 5 with an
        // empty fBunMei3 gives "その他３".
        return name.isEmpty() ? kOthers[category - 3] : name;
    }
    default: return QStringLiteral("その他");
    }
}

}  // namespace nm
