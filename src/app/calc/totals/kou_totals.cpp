// Construction-item totals by differences (KouKinCalc), the totals check
// (CheckGoukei) and the quantity chain of the material summary
// (ZairyoSuCalc); see kou_totals.h.
#include "app/calc/totals/kou_totals.h"

#include "app/calc/calc_support.h"
#include "app/calc/lines/page_lines.h"
#include "app/calc/lines/subtotal_lines.h"
#include "app/data_module.h"
#include "common/rounding.h"

namespace nm {

namespace {

const QString kKeyCall = QStringLiteral("fMisNo;fHinCD");

// Payments of a call line: a currency value kept in the text column fTanStr;
// an empty column counts as 0.
double callLinePayments(db::Table& line) { return Cur4(Num(line, "fTanStr")); }

// Adds the line's contribution to the item totals `sum` (KouKinCalc's
// walk over the item's lines); RouTan/RouGen take the line's labour unit costs when they are
// not 0.
void addLine(db::Table& line, TotalsVector& sum, double& rouTan, double& rouGen) {
    AddLineTotals(line, sum);
    const double tan = Num(line, "fRouTan");
    if (tan != 0) rouTan = Cur4(tan);
    const double gen = Num(line, "fRouGen");
    if (gen != 0) rouGen = Cur4(gen);
}

// The totals of the call line under the cursor, in vector order.
void readCallLine(db::Table& line, TotalsVector& v) {
    ReadBlock(line, kLineBlockFields, v);
    for (int i = kTotZei; i < kTotalsSize; ++i) v[i] = Num(line, kCallLineFurtherFields[i - kBlockSize]);
    v[kTotNyukin] = callLinePayments(line);
}

// The call line under the cursor takes the called item's totals `v` as unit
// values and `v` times its quantities as totals; `v` becomes the latter.
void writeCallLine(db::Table& line, const EstimateContext& ctx, TotalsVector& v, double rouTan,
                   double rouGen) {
    SetNum(line, "fMTan", v[kTotKin]);
    SetNum(line, "fMGen", v[kTotGen]);
    SetNum(line, "fSouTan", v[kTotSouKin]);
    SetNum(line, "fTeiTan", v[kTotTeiKin]);
    SetNum(line, "fKake", v[kTotBuKinAll]);

    const double q = Num(line, "fMSu");
    const double g = Num(line, "fGSu");
    const double c = ctx.gSyori == 1 ? g : q;
    for (int i = 0; i < kBlockSize; i += 2) {
        v[i] = RoundWhole(ctx.kinHa, q * v[i]);
        v[i + 1] = RoundWhole(ctx.kinHa, c * v[i + 1]);
    }
    v[kTotZei] = HasuCalc(ctx.zHasu, 0, Cur(q * v[kTotZei]));
    v[kTotBuKin] = q * v[kTotBuKin];
    v[kTotBuGen] = g * v[kTotBuGen];
    v[kTotSouKin] = RoundWhole(ctx.kinHa, q * v[kTotSouKin]);
    v[kTotNyukin] = RoundWhole(ctx.kinHa, q * v[kTotNyukin]);
    v[kTotBuKinAll] = q * v[kTotBuKinAll];
    v[kTotBuGenAll] = g * v[kTotBuGenAll];
    v[kTotTeiKin] = RoundWhole(ctx.kinHa, q * v[kTotTeiKin]);

    for (int i = 0; i < kBlockSize; ++i) SetNum(line, kLineBlockFields[i], v[i]);
    for (int i = kTotZei; i < kTotalsSize; ++i) {
        if (i == kTotNyukin) continue;
        SetNum(line, kCallLineFurtherFields[i - kBlockSize], v[i]);
    }
    Fld(line, "fTanStr").SetAsCurrency(v[kTotNyukin]);
    SetNum(line, "fBuKin", v[kTotBuKinAll]);
    SetNum(line, "fBuGen", v[kTotBuGenAll]);
    SetNum(line, "fRouTan", rouTan);
    SetNum(line, "fRouGen", rouGen);
}

// The item under the cursor changes by newKin - oldKin; newKin becomes the
// item's totals as stored.
void applyToItem(db::Table& item, const TotalsVector& oldKin, TotalsVector& newKin, double rouTan,
                 double rouGen) {
    item.Edit();
    for (int i = 0; i < kBlockSize; ++i)
        SetNum(item, kItemBlockFields[i], Num(item, kItemBlockFields[i]) - oldKin[i] + newKin[i]);
    for (int i = kTotZei; i < kTotalsSize; ++i) {
        const char* name = kItemFurtherFields[i - kBlockSize];
        SetNum(item, name, Num(item, name) - oldKin[i] + newKin[i]);
    }
    SetNum(item, "fRouTan", rouTan);
    SetNum(item, "fRouGen", rouGen);
    item.Post();

    ReadBlock(item, kItemBlockFields, newKin);
    for (int i = kTotZei; i < kTotalsSize; ++i) newKin[i] = Num(item, kItemFurtherFields[i - kBlockSize]);
    for (int i : {kTotSouKin, kTotNyukin, kTotTeiKin}) newKin[i] = Cur4(newKin[i]);
}

// Walks from item k to the root page: each call line takes the new totals of
// the item it calls, the subtotal and tax lines over it follow, and the
// parent item changes by the difference. On return oldKin/newKin hold the
// old and new values of the call line in the root page. When an item has no
// call line the change reaches no page above it: the walk stops and the two
// vectors are made equal, so the header does not move. The caller closes
// the tables.
void OyaKinMod(TFrmDbm& dbm, const EstimateContext& ctx, const QString& misNo, int k,
               TotalsVector& oldKin, TotalsVector& newKin, double rouTan, double rouGen) {
    db::Table& mei = dbm.TblMei;
    db::Table& kbn = dbm.TblKbn;
    OpenOnIndex(mei, "MeiIX2");
    kbn.Open();
    // Opened once for the subtotal and tax lines of every page on the way.
    OpenOnIndex(dbm.TblMei4, "MeiIX4");

    WalkGuard walked;
    while (k > 0) {
        walked.Enter(k);
        if (!mei.FindKey({misNo, QString::number(k)})) {
            oldKin = newKin;
            break;
        }
        mei.Edit();
        readCallLine(mei, oldKin);
        writeCallLine(mei, ctx, newKin, rouTan, rouGen);
        const int lineKou = Int(mei, "fKouNo");
        const int lineGyo = Int(mei, "fGyoNo");
        mei.Post();
        Syoukei1Mod(dbm, ctx, misNo, lineKou, lineGyo, oldKin, newKin);

        if (!kbn.Locate(kKeyItem, {misNo, k})) break;
        k = Int(kbn, "fOKouNo");
        if (k == 0) break;
        if (!kbn.Locate(kKeyItem, {misNo, k})) break;
        applyToItem(kbn, oldKin, newKin, rouTan, rouGen);
    }
}

void writeHeader(db::Table& ken, int k, const TotalsVector& oldKin, const TotalsVector& newKin) {
    ken.Edit();
    for (int i = 0; i < kBlockSize; ++i)
        SetNum(ken, kHeaderBlockFields[i], Num(ken, kHeaderBlockFields[i]) - oldKin[i] + newKin[i]);
    for (int i : {kTotSouKin, kTotTeiKin, kTotBuKin, kTotBuGen, kTotBuKinAll, kTotBuGenAll}) {
        const char* name = kHeaderFurtherFields[i - kBlockSize];
        SetNum(ken, name, Num(ken, name) - oldKin[i] + newKin[i]);
    }
    SetNum(ken, "fZei", k != 0 ? Num(ken, "fZei") - oldKin[kTotZei] + newKin[kTotZei] : newKin[kTotZei]);
    if (Int(ken, "fNyuKu") == 0)
        SetNum(ken, "fNyukin", Num(ken, "fNyukin") - oldKin[kTotNyukin] + newKin[kTotNyukin]);
    ken.Post();
}

}  // namespace

namespace {

// A line table's current record as addLineTotals reads it: values by field
// name, read only when taken.
struct TableLineValues {
    db::Table& line;
    int kind() const { return Int(line, "fGyoKu"); }
    int code() const { return LineCode(Fld(line, "fHinCD")); }
    double num(int field) const { return Num(line, PageFieldName(field)); }
};

// A line held in memory as addLineTotals reads it.
struct HeldLineValues {
    const PageLine& line;
    int kind() const { return line.kind; }
    int code() const { return line.code; }
    double num(int field) const { return line.value(field); }
};

template <typename Line>
void addLineTotals(const Line& line, TotalsVector& sum) {
    const int kind = line.kind();
    if (kind == kKindPayment) sum[kTotNyukin] += line.num(kPfKin);
    if (!CountsInTotals(kind)) return;

    for (int i = 0; i < kBlockSize; ++i) sum[i] += line.num(kPfKin + i);
    sum[kTotSouKin] += line.num(kPfSouKin);
    sum[kTotTeiKin] += line.num(kPfTeiKin);
    if (kind == kKindTax) sum[kTotZei] += line.num(kPfKin);

    if (IsCallCode(line.code())) {
        sum[kTotZei] += line.num(kPfMKake1);
        sum[kTotBuKin] += line.num(kPfMasTan);
        sum[kTotBuGen] += line.num(kPfMasGen);
        // Payments: a currency value kept in the text column fTanStr.
        sum[kTotNyukin] += Cur4(line.num(kPfTanStr));
        sum[kTotBuKinAll] += line.num(kPfMKake4);
        sum[kTotBuGenAll] += line.num(kPfMKake5);
        return;
    }
    const double buKin = line.num(kPfBuKin);
    const double buGen = line.num(kPfBuGen);
    sum[kTotBuKinAll] += buKin;
    sum[kTotBuGenAll] += buGen;
    if (kind != kKindComposite) {
        sum[kTotBuKin] += buKin;
        sum[kTotBuGen] += buGen;
    }
}

}  // namespace

void AddLineTotals(db::Table& line, TotalsVector& sum) { addLineTotals(TableLineValues{line}, sum); }

void AddLineTotals(const PageLine& line, TotalsVector& sum) { addLineTotals(HeldLineValues{line}, sum); }

void KouKinCalc(TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo, int k) {
    db::Database::Transaction transaction(dbm.DbIni);
    CloseOnExit closer{&dbm.TblKen, &dbm.TblKbn, &dbm.TblMei4};
    CloseOnIndexOnExit lineCloser(dbm.TblMei, QString());
    TotalsVector oldKin{};
    TotalsVector newKin{};
    double rouTan = 0;
    double rouGen = 0;

    db::Table& ken = dbm.TblKen;
    ken.Open();
    if (!ken.Locate(kKey1, {misNo})) return;
    ctx.kinHa = Int(ken, "fKinHa");

    db::Table& mei = dbm.TblMei;
    OpenOnIndex(mei, "");
    mei.SetRange({misNo, k}, {misNo, k});
    for (; !mei.Eof(); mei.Next()) addLine(mei, newKin, rouTan, rouGen);

    if (k == 0) {
        ReadBlock(ken, kHeaderBlockFields, oldKin);
        for (int i = kTotZei; i < kTotalsSize; ++i)
            oldKin[i] = Num(ken, kHeaderFurtherFields[i - kBlockSize]);
    } else {
        db::Table& kbn = dbm.TblKbn;
        kbn.Open();
        if (kbn.Locate(kKeyItem, {misNo, k})) {
            kbn.Edit();
            for (int i = 0; i < kBlockSize; ++i) SetNum(kbn, kItemBlockFields[i], newKin[i]);
            for (int i = kTotZei; i < kTotalsSize; ++i)
                SetNum(kbn, kItemFurtherFields[i - kBlockSize], newKin[i]);
            SetNum(kbn, "fRouTan", rouTan);
            SetNum(kbn, "fRouGen", rouGen);
            kbn.Post();
        }
        OyaKinMod(dbm, ctx, misNo, k, oldKin, newKin, rouTan, rouGen);
    }

    writeHeader(ken, k, oldKin, newKin);
    transaction.Commit();
}

int CheckGoukei(TFrmDbm& dbm, const QString& misNo) {
    db::Table& ken = dbm.TblKen;
    db::Table& mei = dbm.TblMei;
    db::Table& kbn = dbm.TblKbn;
    mei.Close();
    CloseOnExit closer{&ken, &mei, &kbn};
    ken.Open();
    mei.SetIndexName("");
    mei.Open();
    kbn.Open();
    if (!ken.Locate(kKey1, {misNo})) return -1;

    db::Table calls(dbm.DbIni, dbm.TblMei.TableName());
    calls.SetIndexName("MeiIX2");
    calls.Open();

    kbn.SetRange({misNo}, {misNo});
    for (; !kbn.Eof(); kbn.Next()) {
        if (Int(kbn, "fFLG") == 0) continue;
        const int k = Int(kbn, "fKouNo");
        int64_t expectKin = 0;
        int64_t expectGen = 0;
        if (k == 0) {
            expectKin = Cur(Num(ken, "fKin"));
            expectGen = Cur(Num(ken, "fGenka"));
        } else if (calls.FindKey({misNo, QString::number(k)})) {
            expectKin = Cur(Num(calls, "fMTan"));
            expectGen = Cur(Num(calls, "fMGen"));
        }
        int64_t kin = 0;
        int64_t gen = 0;
        mei.SetRange({misNo, k}, {misNo, k});
        for (; !mei.Eof(); mei.Next()) {
            if (!CountsInSubtotal(Int(mei, "fGyoKu"))) continue;
            kin += Cur(Num(mei, "fKin"));
            gen += Cur(Num(mei, "fGen"));
        }
        if (kin != expectKin || gen != expectGen) return k;
        mei.CancelRange();
    }
    return -1;
}

void ZairyoSuCalc(TFrmDbm& dbm, const QString& misNo, int k, const QStringList& zaiKNos,
                  double& mSu, double& gSu) {
    for (const auto& [m, g] : ZairyoSuFactors(dbm, misNo, k, zaiKNos)) {
        mSu *= m;
        gSu *= g;
    }
}

std::vector<std::pair<double, double>> ZairyoSuFactors(TFrmDbm& dbm, const QString& misNo, int k,
                                                       const QStringList& zaiKNos) {
    std::vector<std::pair<double, double>> factors;
    db::Table& kbn = dbm.TblKbn;
    db::Table& lines = dbm.TblMei4;
    if (!kbn.Active()) kbn.Open();
    if (!lines.Active()) lines.Open();

    const auto selected = [&](int parent) {
        for (const QString& s : zaiKNos) {
            bool ok = false;
            if (s.trimmed().toInt(&ok) == parent && ok) return true;
        }
        return false;
    };

    WalkGuard walked;
    for (;;) {
        walked.Enter(k);
        if (!kbn.Locate(kKeyItem, {misNo, k})) return factors;
        const int parent = Int(kbn, "fOKouNo");
        if (!zaiKNos.isEmpty() && !selected(parent)) return factors;
        if (lines.Locate(kKeyCall, {misNo, QString::number(k)}))
            factors.emplace_back(Num(lines, "fMSu"), Num(lines, "fGSu"));
        if (k == 0) return factors;
        k = parent;
    }
}

}  // namespace nm
