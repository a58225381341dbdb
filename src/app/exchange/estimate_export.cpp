// The estimate export's walk; see estimate_export.h. The writers are in
// estimate_export_writers.cpp.
#include "app/exchange/estimate_export.h"

#include "app/calc/item_tree.h"
#include "app/data_module.h"
#include "common/format_float.h"
#include "common/rounding.h"
#include "platform/db/table_def.h"
#include "platform/errors.h"

#include <map>
#include <optional>

namespace nm {

namespace {

// Puts the data module's tables back as the export found them: header,
// item and line tables closed (the item table without index and filter),
// the order destination table open or closed as before.
class TablesBack {
public:
    // Runs before readEstimateExport opens TblHat, so it records whether the order destination
    // table was already open; the destructor closes that table only when it was not.
    explicit TablesBack(TFrmDbm& dbm) : dbm_(dbm), hatWasOpen_(dbm.TblHat.Active()) {}
    ~TablesBack() {
        // The destructor also runs while an Error from the walk unwinds, so any failure while
        // closing is swallowed rather than thrown out of it. The item table's filter and index
        // name are cleared after it is closed, so the next opener finds it plain.
        try {
            dbm_.TblKen.Close();
            dbm_.TblKbn.Close();
            dbm_.TblKbn.SetFiltered(false);
            dbm_.TblKbn.SetFilter(QString());
            dbm_.TblKbn.SetIndexName(QString());
            dbm_.TblMei.Close();
            if (!hatWasOpen_) dbm_.TblHat.Close();
        } catch (...) {
        }
    }

private:
    TFrmDbm& dbm_;
    bool hatWasOpen_;
};

// The text and CSV header amounts use this plain pattern; the HTML cover uses the thousands
// pattern below, as headerText chooses by its html flag.
QString plainNumber(double value) { return FormatFloat(QStringLiteral("0.####"), value); }
QString thousands(double value) { return FormatFloat(QStringLiteral("#,##0"), value); }

// The code of a line as a number; empty is no code (not a call).
bool callsItem(const QString& hinCD, int gyoNo) {
    // The code is trimmed first, so blanks around a number still parse. A blank code is no call,
    // any integer below 1000 is a call (negatives too), and text such as "A1" raises Error with
    // the code and the line number. Examples: "12" is true, "1000" is false.
    const QString code = hinCD.trimmed();
    if (code.isEmpty()) return false;
    bool ok = false;
    const qlonglong n = code.toLongLong(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' は整数ではありません（行 %2 のコード）。").arg(code).arg(gyoNo));
    return n < 1000;
}

// Fields that hold a code give the name the window shows, and the three amounts come from
// HeaderAmounts. Any other field gives the table's text from TblKen's current record. Names match
// without regard to case.
QString headerText(db::Table& ken, const QString& field, const ShownHeaderTexts& shown, const HeaderAmounts& a,
                   bool html) {
    auto amount = [&](double v) { return html ? thousands(v) : plainNumber(v); };
    const auto is = [&](const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("fNengo2")) return shownDateText(shown);
    if (is("fHasu")) return shown.hasu;
    if (is("fJyuKu")) return shown.jyuKu;
    if (is("fZSyori")) return shown.zSyori;
    if (is("fZHasu")) return shown.zHasu;
    if (is("fSyaCD")) return shown.syaMei;
    if (is("fTanKu")) return shown.tanKu;
    if (is("fGenka")) return amount(a.gross);
    if (is("fZei")) return amount(a.tax);
    if (is("fKin")) return amount(a.net);
    return ken.FieldByName(field).AsString();
}

// A cover amount on the workbook: thousands separators, no decimals,
// nothing for zero.
QString coverAmount(double value) { return FormatFloat(QStringLiteral(",#"), value); }

// The cover amounts of the workbook; nothing for other fields.
std::optional<QString> excelHeaderAmount(db::Table& ken, const QString& field, const HeaderAmounts& a) {
    // Only the three amounts and fRoumu1 get a workbook amount. A blank fRoumu1 returns an empty
    // optional, so the caller falls back to the plain header text. Text that is no number raises
    // Error.
    const auto is = [&](const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("fGenka")) return coverAmount(a.gross);
    if (is("fZei")) return coverAmount(a.tax);
    if (is("fKin")) return coverAmount(a.net);
    if (is("fRoumu1")) {
        const QString text = ken.FieldByName(field).AsString().trimmed();
        if (text.isEmpty()) return {};
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok) throw Error(QStringLiteral("'%1' は数値ではありません（フィールド %2）。").arg(text, field));
        return coverAmount(v);
    }
    return std::nullopt;
}

// A field's width in characters: a text field's size, the data layer's
// display width of the other types.
int displayWidth(const db::Field& f) {
    // Alpha uses the field's declared size; every other type gets a fixed width, 10 when the type
    // is not listed.
    switch (f.DataType()) {
    case db::FieldType::Alpha: return f.Size();
    case db::FieldType::Short: return 6;
    case db::FieldType::Long: return 11;
    case db::FieldType::Date: return 10;
    case db::FieldType::Time: return 10;
    case db::FieldType::DateTime: return 18;
    default: return 10;
    }
}

// QString::toInt gives 0 for text that is no integer, so a blank or odd fZSyori counts as "not 1"
// in headerAmounts.
int textAsInt(db::Table& t, const char* field) { return t.FieldByName(field).AsString().trimmed().toInt(); }

}  // namespace

// With era "令和", year "6", month "4" and day "1" this gives "令和6年4月1日".
QString shownDateText(const ShownHeaderTexts& shown) {
    return shown.era + shown.year + QStringLiteral("年") + shown.month + QStringLiteral("月") + shown.day +
           QStringLiteral("日");
}

HeaderAmounts headerAmounts(int zSyori, int zHasu, int zRitsu, double kin, double zei) {
    HeaderAmounts a;
    // Example with fZSyori 1, kin 10000 and zRitsu 10: tax is 1000 passed through HasuCalc with
    // mode zHasu, gross is kin plus tax, and net stays 10000. Otherwise, with kin 11000 and zei
    // 1000, gross is 11000 and net is 10000.
    if (zSyori == 1) {
        a.net = kin;
        a.tax = HasuCalc(zHasu, 0, ToCurrency(kin * zRitsu / 100.0));
        a.gross = kin + a.tax;
    } else {
        a.tax = zei;
        a.gross = kin;
        a.net = kin - zei;
    }
    return a;
}

ExportData readEstimateExport(TFrmDbm& dbm, const ExportRequest& request) {
    // Made before any table is opened, so every throw below still puts the tables back.
    TablesBack back(dbm);
    ExportData data;
    const QString& misNo = request.misNo;

    dbm.TblHat.Open();
    dbm.TblKen.Open();
    // FindKey leaves TblKen on the estimate's record, which every later FieldByName on TblKen
    // reads.
    if (!dbm.TblKen.FindKey({misNo})) throw Error(QStringLiteral("見積データが見つかりません。"));

    // Every chosen field is checked before anything is read.
    const bool cover = request.cover && !request.header.isEmpty();
    std::vector<FieldRow> headerFields;
    for (const FieldRow& r : request.header.rows())
        if (!r.field.isEmpty()) headerFields.push_back(r);
    if (cover)
        for (const FieldRow& r : headerFields) (void)dbm.TblKen.FieldByName(r.field);
    for (const FieldRow& r : request.detail.rows())
        if (!r.field.isEmpty()) data.detailFields.push_back(r);

    data.title = dbm.TblKen.FieldByName("fKMei").AsString();
    data.coverBlock = cover;
    if (cover) {
        const HeaderAmounts amounts = headerAmounts(
            textAsInt(dbm.TblKen, "fZSyori"), textAsInt(dbm.TblKen, "fZHasu"),
            dbm.TblKen.FieldByName("fZRitsu").AsInteger(), dbm.TblKen.FieldByName("fKin").AsFloat(),
            dbm.TblKen.FieldByName("fZei").AsFloat());
        for (const FieldRow& r : headerFields) {
            // The plain text is kept as the workbook value when excelHeaderAmount gives nothing.
            const QString value = headerText(dbm.TblKen, r.field, request.shown, amounts, false);
            const std::optional<QString> amount = excelHeaderAmount(dbm.TblKen, r.field, amounts);
            data.header.push_back({r.label, r.field, value,
                                   headerText(dbm.TblKen, r.field, request.shown, amounts, true),
                                   amount.value_or(value), amount.has_value()});
        }
    }

    // The order of the items.
    QString index = QStringLiteral("KbnIX2");
    // Print order is used only when the settings table is open, has a row and its fJyun trims to
    // "0". SetKbnIndex then recomputes the order, its counter starting at 0, and index KbnIX3 is
    // used; otherwise items follow KbnIX2.
    if (dbm.TblDrv.Active() && !dbm.TblDrv.IsEmpty() &&
        dbm.TblDrv.FieldByName("fJyun").AsString().trimmed() == QLatin1String("0")) {
        int no = 0;
        SetKbnIndex(dbm, misNo, 0, no);
        index = QStringLiteral("KbnIX3");
    }
    // The table is closed before the index name is set, so the new index is in force when it opens
    // again.
    dbm.TblKbn.Close();
    dbm.TblKbn.SetIndexName(index);
    dbm.TblKbn.Open();
    dbm.TblKbn.SetRange({misNo}, {misNo});
    dbm.TblKbn.SetFilter(QStringLiteral("fFLG = 1"));
    dbm.TblKbn.SetFiltered(true);
    std::vector<int> items;
    // The item numbers are gathered first, so the item table's cursor is free while the line table
    // is walked.
    for (dbm.TblKbn.First(); !dbm.TblKbn.Eof(); dbm.TblKbn.Next())
        items.push_back(dbm.TblKbn.FieldByName("fKouNo").AsInteger());

    // The lines, their fields resolved once.
    db::Table& mei = dbm.TblMei;
    // An empty index name opens the lines in the table's key order. The ranges below, first on
    // misNo and then on misNo and kouNo, rely on the key starting with those two fields.
    mei.Close();
    mei.SetIndexName(QString());
    mei.Open();
    std::vector<db::Field*> fields;
    // fHatMei is not a line table field. A null pointer marks it, with width 0 and not numeric,
    // and each line fills it with the name looked up through fHatCD.
    for (const FieldRow& r : data.detailFields) {
        db::Field* f = r.field.compare(QLatin1String("fHatMei"), Qt::CaseInsensitive) == 0
                           ? nullptr
                           : &mei.FieldByName(r.field);
        fields.push_back(f);
        data.detailWidths.push_back(f ? displayWidth(*f) : 0);
        data.detailNumeric.push_back(f && db::IsNumericType(f->DataType()));
    }
    // These fields are resolved once; each AsString reads whatever record is current.
    db::Field& fHinCD = mei.FieldByName("fHinCD");
    db::Field& fGyoKu = mei.FieldByName("fGyoKu");
    db::Field& fGyoNo = mei.FieldByName("fGyoNo");
    db::Field& fHatCD = mei.FieldByName("fHatCD");
    db::Field& fMei = mei.FieldByName("fMei");

    // The line calling each item, for the HTML headings: the first in key order.
    std::map<QString, QString> callers;
    mei.SetRange({misNo}, {misNo});
    // Only the first line per trimmed code is kept. An item is matched by QString::number(kouNo),
    // so a code "007" never names item 7.
    for (mei.First(); !mei.Eof(); mei.Next()) {
        const QString code = fHinCD.AsString().trimmed();
        if (!code.isEmpty() && !callers.count(code)) callers[code] = fMei.AsString();
    }

    std::map<int, QString> hatNames;
    // Misses are cached as empty names too, so each destination code hits TblHat at most once.
    // FindKey moves TblHat's cursor.
    auto hatName = [&](int cd) -> QString {
        const auto it = hatNames.find(cd);
        if (it != hatNames.end()) return it->second;
        QString name;
        if (dbm.TblHat.FindKey({cd})) name = dbm.TblHat.FieldByName("fMei").AsString();
        hatNames[cd] = name;
        return name;
    };

    for (int kouNo : items) {
        ExportItem item;
        item.kouNo = kouNo;
        // Item 0 is never called and so never gets a heading.
        if (kouNo != 0) {
            const auto it = callers.find(QString::number(kouNo));
            if (it != callers.end()) {
                item.called = true;
                item.heading = it->second;
            }
        }
        mei.SetRange({misNo, kouNo}, {misNo, kouNo});
        for (mei.First(); !mei.Eof(); mei.Next()) {
            ExportLine line;
            line.gyoKu = fGyoKu.AsInteger();
            // A code that is no integer throws here and stops the whole export; TablesBack still
            // restores the tables.
            line.callsItem = callsItem(fHinCD.AsString(), fGyoNo.AsInteger());
            line.values.reserve(static_cast<qsizetype>(fields.size()));
            for (db::Field* f : fields)
                line.values << (f ? f->AsString() : fHatCD.IsNull() ? QString() : hatName(fHatCD.AsInteger()));
            item.lines.push_back(std::move(line));
        }
        data.items.push_back(std::move(item));
    }
    return data;
}

}  // namespace nm
