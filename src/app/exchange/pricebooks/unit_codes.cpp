// The price-book unit codes; see unit_codes.h.
#include "app/exchange/pricebooks/unit_codes.h"

#include "app/exchange/pricebooks/price_lines.h"

#include "platform/db/table.h"

namespace nm {

namespace {

// The two-character codes of the price files with their units.
const QHash<QString, QString>& builtInUnits() {
    // Built once, on the first call, by the function-local static initialiser.
    static const QHash<QString, QString> units = [] {
        static const char* const pairs[][2] = {
            {"A5", "柱"},   {"A6", "穴"},   {"BQ", "10ha"}, {"BR", "20ha"},  {"BS", "30ha"}, {"BT", "40ha"},
            {"BU", "50ha"}, {"BV", "台分"}, {"K5", "往復"}, {"K7", "ｼｰﾄ"},   {"K9", "冊"},   {"L7", "部"},
            {"P3", "cm2"},  {"P6", "mm"},   {"P7", "層"},   {"W5", "測線"},  {"W6", "行"},   {"W7", "梱"},
            {"W8", "柾判"}, {"W9", "A0"},   {"X1", "辺"},   {"X2", "実面"},  {"X3", "検体"}, {"X4", "成分"},
            {"X5", "包"},   {"X6", "灯"},   {"X7", "100ｺ"}, {"X8", "系統"},  {"Y2", "1km2"}, {"Y4", "車"},
            {"Y5", "継手"}, {"Y7", "ﾎﾟｯﾄ"}, {"Y8", "缶"},   {"Y9", "段日"},  {"Z1", "組月"}, {"Z2", "ct"},
            {"Z3", "ｶｯﾄ"},
        };
        QHash<QString, QString> h;
        // Codes are Latin-1 literals, units UTF-8 literals.
        for (const auto& p : pairs) h.insert(QString::fromLatin1(p[0]), QString::fromUtf8(p[1]));
        return h;
    }();
    return units;
}

}  // namespace

// Every row is read; a later row with the same fCD replaces the earlier one in the hash.
QHash<int, QString> ReadUnitCodes(db::Database& iniDatabase) {
    QHash<int, QString> units;
    db::Table tani(iniDatabase, QStringLiteral("TaniTbl.db"));
    tani.Open();
    for (tani.First(); !tani.Eof(); tani.Next())
        units.insert(tani.FieldByName("fCD").AsInteger(), tani.FieldByName("fTan").AsString());
    return units;
}

QString GetTaniName(const QString& code, const QHash<int, QString>& units) {
    const QString c = code.trimmed();
    // More than nine digits gives "" rather than risking overflow in toInt; "07" looks up 7, and a
    // missing code gives "".
    if (AllDigits(c)) return c.size() > 9 ? QString() : units.value(c.toInt());
    if (c.isEmpty()) return {};
    // An unknown code is returned as it stands: "Q1", absent from the table, gives "Q1".
    return builtInUnits().value(c, c);
}

}  // namespace nm
