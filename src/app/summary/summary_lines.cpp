// The detail lines that take part in a material summary; see summary_lines.h.
#include "app/summary/summary_lines.h"

#include "app/calc/calc_support.h"
#include "app/calc/item_rows.h"
#include "app/data_module.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <map>
#include <optional>
#include <string_view>

namespace nm {

namespace {

// Which construction items take part, answered once per item.
class ItemSelection {
public:
    ItemSelection(TFrmDbm& dbm, const SummaryRequest& request) {
        for (const QString& s : request.conditions.ZaiKNos) {
            bool ok = false;
            const int n = s.trimmed().toInt(&ok);
            if (ok) listed_.insert(n);
        }
        byList_ = !request.conditions.ZaiKNos.isEmpty();
        if (!byList_) items_ = ReadItemRows(dbm.TblKbn, request.name);
    }

    bool TakesPart(int kouNo) {
        if (byList_) return listed_.contains(kouNo);
        if (kouNo <= 0) return true;
        const auto known = answers_.find(kouNo);
        if (known != answers_.end()) return known->second;
        const auto it = items_.find(kouNo);
        const bool on = it != items_.end() && it->second.flg != 0 &&
                        !ItemSwitchedOff(items_, it->second.parent);
        answers_[kouNo] = on;
        return on;
    }

private:
    bool byList_ = false;
    QSet<int> listed_;
    std::map<int, ItemRow> items_;
    std::map<int, bool> answers_;
};

bool countedKind(int gyoKu) {
    return (gyoKu >= kKindNormal && gyoKu <= kKindAutoFormula) || gyoKu == kKindPriceText;
}

// Where fields read as text stand in kPrintLineCopies.
constexpr size_t copyIndex(const char* name) {
    for (size_t i = 0; i < kPrintLineCopies.size(); ++i)
        if (std::string_view(kPrintLineCopies[i]) == name) return i;
    return kPrintLineCopies.size();
}
constexpr size_t kCopyHinCD = copyIndex("fHinCD");
constexpr size_t kCopyMei = copyIndex("fMei");
constexpr size_t kCopyTani = copyIndex("fTani");
constexpr size_t kCopyHinban = copyIndex("fHinban");
static_assert(kCopyHinCD < kPrintLineCopies.size() && kCopyMei < kPrintLineCopies.size() &&
              kCopyTani < kPrintLineCopies.size() && kCopyHinban < kPrintLineCopies.size());

// The fields of the line table the summary reads: the copies and these.
constexpr std::array<const char*, 6> kLineFieldsRead = {"fMasTan", "fExpCD1", "fExpCD2",
                                                        "fMasGen", "fTeiTan", "fTeiKin"};
static_assert(std::string_view(kLineFieldsRead[0]) == "fMasTan", "fMasTan follows the copies");

QStringList lineFieldNames() {
    QStringList names;
    for (const char* name : kPrintLineCopies) names << QString::fromLatin1(name);
    for (const char* name : kLineFieldsRead) names << QString::fromLatin1(name);
    return names;
}

// NumValue of the field, without a text of a stored number that is not blank.
double numberOf(const db::Field& field) {
    db::Cell c;
    const char* bytes = nullptr;
    const db::FieldType type = field.DataType();
    const bool plain = type == db::FieldType::Alpha || type == db::FieldType::Number ||
                       type == db::FieldType::Short || type == db::FieldType::Long;
    if (plain && field.StoredCell(c, bytes)) {
        switch (c.kind) {
        case db::Cell::Null: return 0;
        case db::Cell::Int: return static_cast<double>(c.i);
        case db::Cell::Real: return c.d;
        case db::Cell::Text: {
            // A text whose first character is no blank is not blank trimmed.
            const auto first = c.bytes.length > 0 ? static_cast<unsigned char>(bytes[c.bytes.offset]) : 0;
            if (first > 0x20 && first < 0x80) return field.AsFloat();
            break;
        }
        default: break;
        }
    }
    return NumValue(field);
}

// The fields of the line table the summary reads, found once per read among
// the fields a read hands out.
struct LineFields {
    explicit LineFields(const std::vector<const db::Field*>& row)
        : kouNo(named(row, "fKouNo")), gyoKu(named(row, "fGyoKu")), hinsyu(named(row, "fHinsyu")),
          hatCD(named(row, "fHatCD")), hinCD(named(row, "fHinCD")), mei(named(row, "fMei")),
          tani(named(row, "fTani")), hinban(named(row, "fHinban")), expCD1(named(row, "fExpCD1")),
          expCD2(named(row, "fExpCD2")), mSu(named(row, "fMSu")), gSu(named(row, "fGSu")),
          mTan(named(row, "fMTan")), mGen(named(row, "fMGen")), kin(named(row, "fKin")),
          gen(named(row, "fGen")), masTan(named(row, "fMasTan")), masGen(named(row, "fMasGen")),
          kake(named(row, "fKake")), teiTan(named(row, "fTeiTan")), teiKin(named(row, "fTeiKin")) {
        for (size_t i = 0; i < kCopySlots; ++i) copies[i] = row[i];
    }

    // Field `name` of the fields lineFieldNames() names, in their order.
    static const db::Field& named(const std::vector<const db::Field*>& row, std::string_view name) {
        size_t i = 0;
        while (i < kPrintLineCopies.size() && kPrintLineCopies[i] != name) ++i;
        if (i == kPrintLineCopies.size())
            while (kLineFieldsRead[i - kPrintLineCopies.size()] != name) ++i;
        return *row[i];
    }

    // Reads the current record into `l` (a new line, filled in place
    // because moving a line costs about as much as filling it).
    void read(SummaryLine& l) const {
        // The copied texts keep their places in the row's bytes, which are
        // copied once up to the end of the last of them.
        const char* texts = nullptr;
        qint32 textsEnd = 0;
        for (size_t i = 0; i < kCopySlots; ++i) readCopy(*copies[i], l, i, texts, textsEnd);
        if (textsEnd > 0) l.texts = QByteArray(texts, textsEnd);
        l.kouNo = kouNo.AsInteger();
        l.gyoKu = gyoKu.AsInteger();
        l.hinsyu = hinsyu.AsInteger();
        l.hatCD = hatCD.AsInteger();
        l.hinCD = copiedText(hinCD, l, kCopyHinCD);
        // LineCode(hinCD): its text is the one copied.
        l.code = LineCode(l.hinCD, hinCD.DataType() == db::FieldType::Alpha
                                       ? l.cells[kCopyHinCD].kind == db::Cell::Null
                                       : hinCD.IsNull());
        l.mei = copiedText(mei, l, kCopyMei);
        l.tani = copiedText(tani, l, kCopyTani);
        l.hinban = copiedText(hinban, l, kCopyHinban);
        l.expCD1 = expCD1.AsString();
        l.expCD2 = expCD2.AsString();
        l.mSu = numberOf(mSu);
        l.gSu = numberOf(gSu);
        l.mTan = numberOf(mTan);
        l.mGen = numberOf(mGen);
        l.kin = numberOf(kin);
        l.gen = numberOf(gen);
        l.masTan = numberOf(masTan);
        l.masGen = numberOf(masGen);
        l.kake = numberOf(kake);
        l.teiTan = numberOf(teiTan);
        l.teiKin = numberOf(teiKin);
    }

    // Copy `copy` of the line: the stored cell where its value needs no
    // conversion (Value() of it would be the null, the int, the double or
    // the text the typed appender setters store alike), else the field's
    // Value().
    static void readCopy(const db::Field& field, SummaryLine& l, size_t copy, const char*& texts,
                         qint32& textsEnd) {
        db::Cell c;
        const char* bytes = nullptr;
        if (field.StoredCell(c, bytes)) {
            bool plain = c.kind == db::Cell::Null;
            switch (field.DataType()) {
            case db::FieldType::Short:
            case db::FieldType::Long:
            case db::FieldType::AutoInc: plain = plain || c.kind == db::Cell::Int; break;
            case db::FieldType::Number:
            case db::FieldType::Money: plain = plain || c.kind == db::Cell::Real; break;
            case db::FieldType::Alpha:
            case db::FieldType::Memo:
                if (c.kind == db::Cell::Text && (!texts || texts == bytes)) {
                    texts = bytes;
                    textsEnd = std::max(textsEnd, c.bytes.offset + c.bytes.length);
                    plain = true;
                }
                break;
            default: plain = false; break;
            }
            if (plain) return void(l.cells[copy] = c);
        }
        l.cells[copy].kind = db::Cell::Unread;
        l.cells[copy].bytes.offset = static_cast<qint32>(l.others.size());
        l.others.push_back(field.Value());
    }

    // The text of a field also copied into the print line, shared with the
    // copy: a text field's AsString is its stored text.
    static QString copiedText(const db::Field& field, const SummaryLine& l, size_t copy) {
        if (field.DataType() != db::FieldType::Alpha) return field.AsString();
        const db::Cell& c = l.cells[copy];
        switch (c.kind) {
        case db::Cell::Text:
            return QString::fromUtf8(l.texts.constData() + c.bytes.offset, c.bytes.length);
        case db::Cell::Null: return QString();
        default: return l.others[size_t(c.bytes.offset)].toString();
        }
    }

    const db::Field &kouNo, &gyoKu, &hinsyu, &hatCD, &hinCD, &mei, &tani, &hinban, &expCD1, &expCD2;
    const db::Field &mSu, &gSu, &mTan, &mGen, &kin, &gen, &masTan, &masGen, &kake, &teiTan, &teiKin;
    std::array<const db::Field*, kCopySlots> copies{};
};

}  // namespace

std::vector<SummaryLine> ReadSummaryLines(TFrmDbm& dbm, const SummaryRequest& request) {
    ItemSelection items(dbm, request);
    db::Table& t = dbm.TblMei;
    t.Close();
    t.SetIndexName(QStringLiteral("MeiIX5"));
    t.Open();
    t.SetRange({request.name}, {request.name});
    std::optional<LineFields> f;
    std::vector<SummaryLine> lines;
    lines.reserve(static_cast<size_t>(t.RecordCount()));
    // The lines in one statement of just the fields read, not through the
    // cursor's pages.
    t.ReadInOrder(lineFieldNames(), [&](const std::vector<const db::Field*>& row) {
        if (!f) f.emplace(row);
        if (!countedKind(f->gyoKu.AsInteger()) || f->hinsyu.AsInteger() == 0) return;
        if (request.hatCD != 0 && f->hatCD.AsInteger() != request.hatCD) return;
        if (!items.TakesPart(f->kouNo.AsInteger())) return;
        f->read(lines.emplace_back());
    });
    return lines;
}

}  // namespace nm
