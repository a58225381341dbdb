// The detail lines that take part in a material summary; see summary_lines.h.
#include "app/summary/summary_lines.h"

#include "app/calc/calc_support.h"
#include "app/calc/item_rows.h"
#include "app/data_module.h"

#include <QSet>
#include <QStringList>
#include <optional>
#include <string_view>
#include <map>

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
constexpr std::array<const char*, 6> kLineFieldsRead = {"fExpCD1", "fExpCD2", "fMasTan",
                                                        "fMasGen", "fTeiTan", "fTeiKin"};

QStringList lineFieldNames() {
    QStringList names;
    for (const char* name : kPrintLineCopies) names << QString::fromLatin1(name);
    for (const char* name : kLineFieldsRead) names << QString::fromLatin1(name);
    return names;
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
        for (size_t i = 0; i < kPrintLineCopies.size(); ++i) copies[i] = &named(row, kPrintLineCopies[i]);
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
        for (size_t i = 0; i < kPrintLineCopies.size(); ++i) readCopy(*copies[i], l, i);
        l.kouNo = kouNo.AsInteger();
        l.gyoKu = gyoKu.AsInteger();
        l.hinsyu = hinsyu.AsInteger();
        l.hatCD = hatCD.AsInteger();
        l.hinCD = copiedText(hinCD, l, kCopyHinCD);
        l.code = LineCode(hinCD);
        l.mei = copiedText(mei, l, kCopyMei);
        l.tani = copiedText(tani, l, kCopyTani);
        l.hinban = copiedText(hinban, l, kCopyHinban);
        l.expCD1 = expCD1.AsString();
        l.expCD2 = expCD2.AsString();
        l.mSu = NumValue(mSu);
        l.gSu = NumValue(gSu);
        l.mTan = NumValue(mTan);
        l.mGen = NumValue(mGen);
        l.kin = NumValue(kin);
        l.gen = NumValue(gen);
        l.masTan = NumValue(masTan);
        l.masGen = NumValue(masGen);
        l.masTanStored = masTan.Value();
        l.kake = NumValue(kake);
        l.teiTan = NumValue(teiTan);
        l.teiKin = NumValue(teiKin);
    }

    // Copy `copy` of the line: the stored cell where its value needs no
    // conversion (Value() of it would be the int, the double or the text the
    // typed appender setters store alike), else the field's Value().
    static void readCopy(const db::Field& field, SummaryLine& l, size_t copy) {
        db::detail::Cell c;
        const char* bytes = nullptr;
        if (field.StoredCell(c, bytes)) {
            switch (field.DataType()) {
            case db::FieldType::Short:
            case db::FieldType::Long:
            case db::FieldType::AutoInc:
                if (c.kind == db::detail::Cell::Int) return void(l.cells[copy] = c);
                break;
            case db::FieldType::Number:
            case db::FieldType::Money:
                if (c.kind == db::detail::Cell::Real) return void(l.cells[copy] = c);
                break;
            case db::FieldType::Alpha:
            case db::FieldType::Memo:
                if (c.kind == db::detail::Cell::Text && asciiOnly(bytes + c.bytes.offset, c.bytes.length)) {
                    const char* text = bytes + c.bytes.offset;
                    c.bytes.offset = static_cast<qint32>(l.asciiTexts.size());
                    l.asciiTexts.append(text, c.bytes.length);
                    return void(l.cells[copy] = c);
                }
                break;
            default: break;
            }
        }
        l.cells[copy].kind = db::detail::Cell::Unread;
        l.copies[copy] = field.Value();
    }

    static bool asciiOnly(const char* p, qint32 n) {
        for (qint32 i = 0; i < n; ++i)
            if (static_cast<unsigned char>(p[i]) > 0x7F) return false;
        return true;
    }

    // The text of a field also copied into the print line, shared with the
    // copy: a text field's AsString is its value's text.
    static QString copiedText(const db::Field& field, const SummaryLine& l, size_t copy) {
        if (field.DataType() != db::FieldType::Alpha) return field.AsString();
        const db::detail::Cell& c = l.cells[copy];
        if (c.kind == db::detail::Cell::Text)
            return QString::fromLatin1(l.asciiTexts.constData() + c.bytes.offset, c.bytes.length);
        return l.copies[copy].toString();
    }

    const db::Field &kouNo, &gyoKu, &hinsyu, &hatCD, &hinCD, &mei, &tani, &hinban, &expCD1, &expCD2;
    const db::Field &mSu, &gSu, &mTan, &mGen, &kin, &gen, &masTan, &masGen, &kake, &teiTan, &teiKin;
    std::array<const db::Field*, kPrintLineCopies.size()> copies{};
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
