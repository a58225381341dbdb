// One old estimate file converted in the work tables; see conversion.h.
#include "migrate/conversion.h"

#include "app/calc/calc_support.h"
#include "app/calc/estimate_context.h"
#include "app/calc/estimate_tables.h"
#include "app/calc/item_rows.h"
#include "app/calc/item_tree.h"
#include "app/calc/record_repair.h"
#include "app/calc/totals/labour_totals.h"
#include "app/eras.h"
#include "app/grid_patterns.h"
#include "estimatefile/legacy/reading_rules.h"
#include "migrate/scratch_layouts.h"
#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/settings/registry_settings.h"

#include <QFileInfo>

#include <algorithm>

namespace nm::migrate {

namespace {

// "No colour" of the print colours.
constexpr int kNoColour = 536870911;
// The number of print slots fPPatS1..fPPatS10.
constexpr int kPrintSlots = 10;

// Versions 1.0x (their totals recomputed from the lines), up to 4, up to 5,
// up to 6, and the first version with embedded layouts.
constexpr int kFirstVersion = 100;
constexpr int kLastVersion10x = 109;
constexpr int kVersion4 = 400;
constexpr int kVersion5 = 500;
constexpr int kVersion6 = 600;
constexpr int kVersion7 = 700;

QString withFileName(const QString& message, const QString& fileName) {
    return message + QStringLiteral(" (") + fileName + QStringLiteral(")");
}

void setIfEmpty(db::Table& t, const char* name, const QString& value) {
    db::Field& f = Fld(t, name);
    if (f.IsNull() || f.AsString().isEmpty()) f.SetAsString(value);
}

// The settings table's text of `name`; empty when the table has no row.
QString settingText(db::Table& drv, const char* name) {
    if (!drv.Active()) drv.Open();
    if (drv.IsEmpty()) return {};
    drv.First();
    const db::Field* f = drv.FindField(name);
    return f ? f->AsString() : QString();
}

// A value read as the completion reads it from the stored line (NumValue):
// NULL and a blank text are 0, a text is read without locale. False for a
// text that is no plain number (or too long to be one), which the
// completion is left to read.
bool plainNumber(const QVariant& value, double& out) {
    out = 0;
    if (value.isNull()) return true;
    if (value.typeId() != QMetaType::QString) {
        bool ok = false;
        out = value.toDouble(&ok);
        return ok;
    }
    const QString& text = *static_cast<const QString*>(value.constData());
    if (db::ParseNumberText(text, out)) return true;
    out = 0;
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

// The labour quantities fBuKin/fBuGen that SetBukakeGoukei in
// completeEstimate gives a line of a version before 7, computed in the same
// way from the values read and set as the line is appended: the completion
// then finds the line right and does not write it a second time. A head
// start only: a line whose values the completion changes first, or whose
// values are no plain numbers, is brought right by SetBukakeGoukei as before.
void giveLabourQuantities(legacy::LineBeingRead& line) {
    if (line.version() >= kVersion7) return;
    // A value that is no plain number ends the head start.
    struct NotPlain {};
    const auto number = [&line](const char* field) {
        double value = 0;
        if (!plainNumber(line.value(field), value)) throw NotPlain{};
        return value;
    };
    const int kind = line.value("fGyoKu").toInt();
    try {
        const QVariant hinCD = line.value("fHinCD");
        const auto [buKin, buGen] = LineLabourQuantities(
            kind, CarriesLabour(kind) && IsCallCode(LineCode(hinCD.toString(), hinCD.isNull())), number);
        line.setNumber("fBuKin", buKin);
        line.setNumber("fBuGen", buGen);
    } catch (const NotPlain&) {
        // left to the completion
    } catch (const CalcOverflow&) {
        // left to the completion
    }
}

// The header table on the estimate's row, which the reader appended.
db::Table& onHeader(ConvTables& t) {
    ReopenOnIndex(t.TblKen, {});
    t.TblKen.FindKey({kMyMisName});
    return t.TblKen;
}

// Refuses an estimate whose items or calls loop, as the estimate program's
// opening does: the parent chains and the calling lines are walked once.
void checkItemTree(ConvTables& t) {
    const std::map<int, ItemRow> rows = ReadItemRows(t.TblKbn, kMyMisName);
    for (const auto& [kouNo, row] : rows) ItemSwitchedOff(rows, kouNo);
    itemsInPrintOrder(readCallLines(t.TblMei, kMyMisName), 0);
}

}  // namespace

bool isToolReadOnlyColumn(const QString& field) {
    return columnIn(field, {"fGen", "fGyoKu", "fZai", "fZGen", "fRoumu", "fRGen", "fKeihi", "fKGen", "fEKei",
                            "fEGen", "fEKei1", "fEGen1", "fEKei2", "fEGen2", "fKake1", "fTeiKin", "fFTanCD",
                            "fFSiki1", "fFSiki2"});
}

void SetEraFields(db::Table& ken) {
    db::Field& yy = Fld(ken, "fYY2");
    db::Field& wa = Fld(ken, "fWa2");
    const int distance = yy.AsInteger() - wa.AsInteger();
    Fld(ken, "fRekiKu").SetAsString(QStringLiteral("0"));
    struct Era {
        const char* name;
        int wa;
        const char* letter;
    };
    static const Era eras[] = {{"西暦", 0, "0"}, {"", 0, "0"}, {"昭和", 1925, "S"}, {"平成", 1988, "H"},
                               {"令和", 2018, "R"}};
    const QString nengo = Fld(ken, "fNengo2").AsString();
    for (const Era& era : eras) {
        if (nengo != QString::fromUtf8(era.name)) continue;
        wa.SetAsInteger(era.wa);
        Fld(ken, "fRekiKu").SetAsString(QString::fromLatin1(era.letter));
    }
    yy.SetAsInteger(distance + wa.AsInteger());
}

FileConverter::FileConverter(ConvTables& tables, ToolState& state, const QString& workFolder)
    : tables_(tables), state_(state), workFolder_(workFolder) {}

void FileConverter::ClearConvertWork(const QString& misNo) {
    db::Database::Transaction transaction(tables_.DB1);
    for (db::Table* t : {&tables_.TblMei, &tables_.TblKbn, &tables_.TblKen, &tables_.TblMem, &tables_.TblGrd,
                         &tables_.TblRep}) {
        // The range is set at once: no first record is read before it.
        OpenOnIndex(*t, {});
        t->SetRange({misNo}, {misNo});
        t->DeleteRange();
        t->Close();
    }
    transaction.Commit();
}

void FileConverter::LoadDefaultGridLayout(const QString& fileName, int printKind) {
    LoadGridIniData(tables_.TblGrd, kMyMisName, fileName, printKind, isToolReadOnlyColumn);
}

ConvertOutcome FileConverter::ConvertOneFile(const QString& fileName, const QString& layoutFolder) {
    ConvertOutcome outcome;
    const QString name = QFileInfo(fileName).fileName();
    {
        db::Database::Transaction transaction(tables_.DB1);
        ClearConvertWork(kMyMisName);
        tables_.openWorkTables();
        const ReadOutcome read = ReadOldFile(fileName, tables_, state_, giveLabourQuantities);
        outcome.version = read.version;
        outcome.refusal = read.refusal;
        if (read.version == kRefused) {
            transaction.Commit();
            return outcome;
        }
        if (read.version < kFirstVersion) {
            // No version in the header: read, but not to be written.
            outcome.unversioned = true;
            outcome.refusal = withFileName(legacy::kOtherVersionMessage, name);
            transaction.Commit();
            return outcome;
        }
        ReopenOnIndex(tables_.TblKen, {});
        if (!tables_.TblKen.FindKey({kMyMisName})) {
            // A file that gave no estimate, as the estimate program refuses
            // it; the lines or items it gave are taken back with the
            // transaction.
            outcome.version = kRefused;
            outcome.refusal = withFileName(legacy::kOtherVersionMessage, name);
            return outcome;
        }
        // Items or calls in a loop, or amounts beyond the fixed-point range:
        // the file is damaged and refused, as the estimate program's opening
        // refuses it; the transaction's end takes back what this file wrote.
        // Other errors (of the database) end the run.
        const auto refuse = [&](const Error& e) {
            outcome.version = kRefused;
            outcome.refusal = withFileName(e.message(), name);
            return outcome;
        };
        try {
            completeEstimate(read.version);
        } catch (const KouTreeDamaged& e) {
            return refuse(e);
        } catch (const CalcOverflow& e) {
            return refuse(e);
        }
        transaction.Commit();
    }
    tables_.openWorkTables();
    tables_.TblKen.Locate(kKey1, {kMyMisName});

    // The layouts of the slots switched on, once; files before version 4
    // carry none.
    if (outcome.version < kVersion4) return outcome;
    for (int slot = 1; slot <= kPrintSlots; ++slot) {
        if (!tables_.TblKen.FieldByName(QStringLiteral("fPPatS%1").arg(slot)).AsBoolean()) continue;
        outcome.skippedLayouts = ExtractReports(fileName, outcome.version, layoutFolder);
        outcome.reportFlg = true;
        break;
    }
    return outcome;
}

void FileConverter::completeEstimate(int version) {
    ConvTables& t = tables_;
    const EstimateTables estimate{t.TblKen, t.TblKbn, t.TblMei};
    const QString& misNo = kMyMisName;

    AddRootItem(estimate, misNo);
    if (version >= kFirstVersion && version <= kLastVersion10x) {
        // The tool rounds by its own amount rounding, read at its start.
        EstimateContext ctx;
        ctx.kinHa = ctx.gKinHa = state_.gKinHa;
        ctx.gSyori = state_.gGenKei;
        RecordChk(estimate, ctx, misNo, 0);
    }

    db::Table& ken = onHeader(t);
    ken.Edit();
    if (version < kVersion6) {
        Fld(ken, "fYusen").SetAsString(QString::number(TextSettingValue(settingText(t.TblDrv, "fYusen"))));
        Fld(ken, "fTanKu").SetAsString(QStringLiteral("1"));
    }
    if (version < kVersion5) SetCreateDate(ken);
    setIfEmpty(ken, "fPPatNo", QStringLiteral("1"));
    setIfEmpty(ken, "fZSyori", QStringLiteral("1"));
    setIfEmpty(ken, "fPHyo", QStringLiteral("1"));
    if (Fld(ken, "fHasu").IsNull() || Fld(ken, "fHasu").AsInteger() == 0) Fld(ken, "fHasu").SetAsInteger(1);
    setIfEmpty(ken, "fZHasu", QStringLiteral("1"));
    for (db::Field* f : ken.Fields())
        if (db::IsNumericType(f->DataType()) && f->IsNull()) f->SetAsInteger(0);
    ken.Post();

    ReattachDetachedItems(estimate, misNo);
    if (version < kVersion5) BuKakeKeiSet(estimate, misNo, 0, false);

    if (version < kVersion6) {
        ReopenOnIndex(t.TblGrd, {});
        for (int printKind : {1, 2}) {
            if (t.TblGrd.FindKey({misNo, printKind, 1})) continue;
            LoadDefaultGridLayout(findPatternFile(workFolder_, patternFileName(printKind)), printKind);
            ReopenOnIndex(t.TblGrd, {});
        }
    }

    if (version < kVersion7) {
        onHeader(t).Edit();
        const QString kinHa = settingText(t.TblDrv, "fKinHa");
        Fld(ken, "fKinHa").SetAsInteger(kinHa.isEmpty() ? 1 : TextSettingValue(kinHa));
        Fld(ken, "fTaniPer").SetAsInteger(RegSettings::TaniPerOr(0));
        ken.Post();
        // The estimate's first memo row is page 0.
        ReopenOnIndex(t.TblMem, {});
        t.TblMem.SetRange({misNo}, {misNo});
        if (!t.TblMem.Eof()) {
            t.TblMem.Edit();
            Fld(t.TblMem, "fPage").SetAsInteger(0);
            t.TblMem.Post();
        }
        t.TblMem.CancelRange();
        SetBukakeGoukei(estimate, misNo);
    }

    onHeader(t).Edit();
    SetEraFields(ken);
    Fld(ken, "fPrtColor1").SetAsInteger(kNoColour);
    Fld(ken, "fPrtColor2").SetAsInteger(kNoColour);
    ken.Post();

    checkItemTree(t);
}

}  // namespace nm::migrate
