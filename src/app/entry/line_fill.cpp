// Filling a detail line from its code; see line_fill.h.
#include "app/entry/line_fill.h"

#include "app/calc/calc_fields.h"
#include "app/calc/calc_support.h"
#include "app/calc/lines/composite_price.h"
#include "app/calc/lines/line_amounts.h"
#include "app/calc/lines/subtotal_lines.h"
#include "app/data_module.h"
#include "app/entry/code_check.h"
#include "common/rounding.h"
#include "platform/messages.h"
#include "platform/settings/registry_settings.h"

#include <QSet>

namespace nm {

// Shown as a warning, after a beep, when a set item (fSetFlg "1") has no row keyed (code, 1) in
// M9HINSET.DB; the fill then ends with Abort.
const QString kMsgEmptySet = QStringLiteral("このｾｯﾄ品番には子品番が１件も登録されていません。");

namespace {

using calc::Numbered;

// A setting of the settings row as a number, with its default for an empty
// field.
int settingNumber(TFrmDbm& dbm, const char* field, int whenEmpty) {
    db::Field* f = calc::SettingsRow(dbm).FindField(QLatin1String(field));
    if (!f || calc::IsBlank(*f)) return whenEmpty;
    bool ok = false;
    // A value that is not a whole number also falls back to whenEmpty: "1.5" or "x" give the
    // default, while " 3" gives 3 after trimming.
    const int v = f->AsString().trimmed().toInt(&ok);
    return ok ? v : whenEmpty;
}

// The trimmed text of a setting; a field the settings row lacks gives an empty QString.
QString settingText(TFrmDbm& dbm, const char* field) {
    db::Field* f = calc::SettingsRow(dbm).FindField(QLatin1String(field));
    return f ? f->AsString().trimmed() : QString();
}

// Holds the fill environment and the line only by reference for one fill, so it must not outlive
// either; every f(name) reads or writes the line's current record through FieldByName.
class Filler {
public:
    Filler(LineFillEnv& env, db::Table& line) : env_(env), line_(line) {}

    // A field counts as protected only when the environment supplies isProtected and it answers
    // true; without the callback nothing is protected.
    bool prot(const QString& name) const { return env_.isProtected && env_.isProtected(name); }
    db::Field& f(const QString& name) { return line_.FieldByName(name); }

    // Clears every field of the line except those named.
    void clearAllBut(const QSet<QString>& kept) {
        // Names are lowercased before the lookup, so `kept` must hold lower-case names.
        for (db::Field* field : line_.Fields())
            if (!kept.contains(field->FieldName().toLower())) field->Clear();
    }

    // Special codes: every field from fHinban to the last field in table order is cleared, fields
    // before fHinban keep their values, and the kind is set to 0.
    void special(int code) {
        // `from` stays true once fHinban is met, so the clear runs on to the end of the field
        // list.
        bool from = false;
        for (db::Field* field : line_.Fields()) {
            from = from || field->FieldName().compare(QLatin1String("fHinban"), Qt::CaseInsensitive) == 0;
            if (from) field->Clear();
        }
        f("fHinsyu").SetAsInteger(0);
        const int r = std::max(1, env_.gyoNo - 1);
        switch (code) {
        case kCodeHeading: f("fGyoKu").SetAsInteger(kKindHeading); break;
        case kCodeSubtotal: {
            // An empty registry value falls back to the default subtotal label.
            QString name = RegSettings::SumStr();
            if (name.isEmpty()) name = RegSettings::kSumStrDefault;
            f("fMei").SetAsString(name);
            f("fGyoKu").SetAsInteger(kKindSubtotal);
            f("fMSu").SetAsString(QStringLiteral("1"));
            f("fGSu").SetAsString(QString::number(r));
            SyoukeiMod(env_.dbm, env_.misNo, env_.kouNo, env_.gyoNo, 1, r, line_);
            break;
        }
        case kCodeTax:
            // The tax line's name is built from the header's integer tax rate fZRitsu.
            f("fMei").SetAsString(TaxLineName(env_.header.FieldByName("fZRitsu").AsInteger()));
            f("fGyoKu").SetAsInteger(kKindTax);
            f("fMSu").SetAsString(QStringLiteral("1"));
            f("fGSu").SetAsString(QString::number(r));
            // Unlike SyoukeiMod, ZeiMod also takes the estimate context.
            ZeiMod(env_.dbm, env_.ctx, env_.misNo, env_.kouNo, env_.gyoNo, 1, r, line_);
            break;
        case kCodeRemark: f("fGyoKu").SetAsInteger(kKindRemark); break;
        // A payment line gets the fixed quantities 1 and 1 and no range call.
        case kCodePayment:
            f("fMei").SetAsString(QStringLiteral("当月入金額"));
            f("fGyoKu").SetAsInteger(kKindPayment);
            f("fMSu").SetAsString(QStringLiteral("1"));
            f("fGSu").SetAsString(QStringLiteral("1"));
            break;
        // Any other special code keeps only the clear and the zero kind.
        default: break;
        }
    }

    // A call of child item c: the line carries the item's totals.
    void call(int c) {
        // The lower-case set is what clearAllBut expects. The key, code, kind, name, unit, remarks
        // and fHikCD survive; the quantities survive too but are overwritten with 1 below.
        static const QSet<QString> kept = {"fmisno", "fkouno", "fgyono", "fhincd", "fgyoku", "fmei",
                                           "fmsu",   "fgsu",   "ftani",  "fbikou", "fhikcd"};
        clearAllBut(kept);
        f("fMSu").SetAsString(QStringLiteral("1"));
        f("fGSu").SetAsString(QStringLiteral("1"));
        f("fTani").SetAsString(QStringLiteral("式"));
        // The child item is looked up by (estimate key, c). When it is absent, the line keeps only
        // the kept fields, with quantities 1 and unit 式.
        db::Table items(env_.dbm.DbIni, QStringLiteral("M10KBN.DB"));
        items.Open();
        if (!items.FindKey({env_.misNo, c})) return;
        // Each pair copies a total of the child item (right) into a line field (left). For
        // example, fTKin becomes the unit price fMTan, which matches the quantity 1 set above.
        static const std::pair<const char*, const char*> copies[] = {
            {"fSouTan", "fTSouKin"}, {"fMTan", "fTKin"},    {"fMGen", "fTGen"},     {"fMasTan", "fTKake1"},
            {"fMasGen", "fTKake2"},  {"fMKake1", "fTZei"},  {"fZai", "fTZai"},      {"fZGen", "fTZGen"},
            {"fRoumu", "fTRou"},     {"fRGen", "fTRGen"},   {"fKeihi", "fTKei"},    {"fKGen", "fTKGen"},
            {"fEKei", "fTEKei"},     {"fEGen", "fTEGen"},   {"fEKei1", "fTEKei1"},  {"fEGen1", "fTEGen1"},
            {"fEKei2", "fTEKei2"},   {"fEGen2", "fTEGen2"}, {"fEKei3", "fTEKei3"},  {"fEGen3", "fTEGen3"},
            {"fEKei4", "fTEKei4"},   {"fEGen4", "fTEGen4"}, {"fMKake4", "fTKakeF1"}, {"fMKake5", "fTKakeF2"},
            {"fTeiTan", "fTTeiKin"},
        };
        for (const auto& [to, from] : copies) SetNum(line_, to, Num(items, from));
        SetNum(line_, "fTanStr", Cur4(Num(items, "fTNyukin")));
        // fTKakeF1, passed through Cur4, fills both fBuKin and fKake, and fTKakeF2 fills fBuGen.
        const double kakeF1 = Cur4(Num(items, "fTKakeF1"));
        f("fBuKin").SetAsFloat(kakeF1);
        f("fKake").SetAsFloat(kakeF1);
        f("fBuGen").SetAsFloat(Cur4(Num(items, "fTKakeF2")));
    }

    // An item code 1001-90999 from the item master.
    void item(int c) {
        TFrmDbm& dbm = env_.dbm;
        // fHikCD takes the settings value, 0 when blank. fHinsyu is zeroed here so that the kind
        // comes only from the item master or its class.
        f("fHikCD").SetAsInteger(settingNumber(dbm, "fHikCD", 0));
        if (!prot("fHinsyu")) f("fHinsyu").SetAsInteger(0);

        // The class's kind.
        int k = 0;
        {
            db::Table classes(dbm.DbHin, QStringLiteral("M9HIMST.DB"));
            classes.Open();
            // The class key is the item code divided by 1000 in integer arithmetic: 12345 gives
            // class 12. A missing class or a null class kind leaves k at 0.
            if (classes.FindKey({c / 1000}) && !classes.FieldByName("fHinsyu").IsNull())
                k = classes.FieldByName("fHinsyu").AsInteger();
        }

        db::Table items(dbm.DbHin, QStringLiteral("M9HINMEI.DB"));
        items.Open();
        int b = 0;
        // A code missing from M9HINMEI.DB takes the class kind and zero prices, costs and rates.
        // fKake1 becomes gKakeKu, or 1 when that is 0, and b stays 0, meaning no remembered
        // labour-rate choice.
        if (items.FindKey({c})) {
            b = fromItem(items, c, k);
        } else {
            if (!prot("fHinsyu")) f("fHinsyu").SetAsInteger(k);
            if (!prot("fSouTan")) f("fSouTan").SetAsFloat(0);
            if (!prot("fMTan")) f("fMTan").SetAsString(QStringLiteral("0"));
            if (!prot("fMGen")) f("fMGen").SetAsString(QStringLiteral("0"));
            if (!prot("fKake")) f("fKake").SetAsFloat(0);
            for (const char* name : {"fTeiTan", "fMasTan", "fMasGen", "fMKake1", "fMKake2", "fMKake3", "fMKake4",
                                     "fMKake5", "fHokyu"})
                f(QLatin1String(name)).SetAsFloat(0);
            f("fRitsu1").SetAsInteger(0);
            f("fRitsu2").SetAsInteger(0);
            f("fKake1").SetAsInteger(env_.gKakeKu != 0 ? env_.gKakeKu : 1);
            b = 0;
        }

        // kindDefaults reads M7HINCD.DB by the fHinsyu set above, so it must follow both branches.
        kindDefaults();
        const bool formula = formulaLine(c);
        // When formulaLine returns false because fMTan or fMGen is protected, composite prices
        // still run in composite mode.
        if (env_.compositeOn && !formula) composite(b);

        // A unit "式" takes quantities 1 when the settings ask so.
        QString unit = f("fTani").AsString();
        while (unit.startsWith(QLatin1Char(' ')) || unit.startsWith(QChar(0x3000))) unit.remove(0, 1);
        // Leading half-width and ideographic spaces are stripped first; the fTaniMd setting must
        // be exactly "2".
        if (unit == QStringLiteral("式") && settingText(dbm, "fTaniMd") == QStringLiteral("2")) {
            f("fMSu").SetAsString(QStringLiteral("1"));
            f("fGSu").SetAsString(QStringLiteral("1"));
        }
    }

private:
    // Fills the line from an item found in the master; answers the remembered
    // labour-rate choice b.
    int fromItem(db::Table& it, int c, int k) {
        TFrmDbm& dbm = env_.dbm;
        EstimateContext& ctx = env_.ctx;
        db::Table& header = env_.header;
        auto item = [&](const char* name) -> db::Field& { return it.FieldByName(QLatin1String(name)); };

        // A null master kind keeps the zero written in item(), and a zero kind falls back to the
        // class kind k.
        if (!prot("fHinsyu")) {
            if (!item("fHinsyu").IsNull()) f("fHinsyu").SetAsInteger(item("fHinsyu").AsInteger());
            if (f("fHinsyu").AsInteger() == 0) f("fHinsyu").SetAsInteger(k);
        }
        if (!prot("fMei")) f("fMei").SetValue(item("fMei").Value());
        if (!prot("fTani")) f("fTani").SetValue(item("fTani").Value());

        // Base price by the estimate's price basis, the customer rate
        // applied and rounded to the unit-price decimals.
        const QString tanKu = header.FieldByName("fTanKu").AsString().trimmed();
        // fTanKu 1, 2 and 3 select the master's fTanka, fGenka or fTeika. Any other value gives a
        // base of 0, so P stays 0.
        const char* basis = tanKu == QStringLiteral("1") ? "fTanka"
                            : tanKu == QStringLiteral("2") ? "fGenka"
                            : tanKu == QStringLiteral("3") ? "fTeika"
                                                           : nullptr;
        const double p = basis ? Cur4(item(basis).AsFloat()) : 0.0;
        double P = 0;
        // Example: a base of 1000 with fTRitsu 80 gives 800, which HasuCalc then rounds by the
        // header's fHasu to ctx.tanSyo decimals. A zero base skips the rate.
        if (p != 0) {
            const double rate = header.FieldByName("fTRitsu").AsInteger();
            P = HasuCalc(header.FieldByName("fHasu").AsInteger(), ctx.tanSyo, Cur(p * rate / 100.0));
        }

        if (!prot("fMasTan")) f("fMasTan").SetValue(item("fTanka").Value());
        if (!prot("fRi1")) f("fRitsu1").SetValue(item("fRi1").Value());
        if (!prot("fRi2")) f("fRitsu2").SetValue(item("fRi2").Value());
        if (!prot("fHokyu")) f("fHokyu").SetValue(item("fHokyu").Value());
        // fSouTan is derived from P through HasuCalcPer with the context's zHasu, tanSyo and
        // zRitsu, before fMTan itself is written.
        if (!prot("fSouTan")) f("fSouTan").SetAsFloat(HasuCalcPer(ctx.zHasu, ctx.tanSyo, ctx.zRitsu, Cur(P)));
        if (!prot("fMTan")) SetNum(line_, "fMTan", P);

        // fMGen takes the master cost as text and fMasGen as a number; a null cost gives 0 in
        // both.
        if (!item("fGenka").IsNull()) {
            if (!prot("fMGen")) f("fMGen").SetAsString(item("fGenka").AsString());
            if (!prot("fMasGen")) f("fMasGen").SetAsFloat(item("fGenka").AsFloat());
        } else {
            if (!prot("fMGen")) f("fMGen").SetAsString(QStringLiteral("0"));
            if (!prot("fMasGen")) f("fMasGen").SetAsFloat(0);
        }
        // The options dialog stores the list-price choice as fTeika: either
        // name protects the line's list price.
        if (!prot("fTeiTan") && !prot("fTeika")) f("fTeiTan").SetValue(item("fTeika").Value());

        // The master's labour rates fKake1-5 go to fMKake1-5, a null rate becoming 0. These fields
        // are written whether or not anything is protected.
        for (int j = 1; j <= 5; ++j) {
            const db::Field& kake = it.FieldByName(Numbered("fKake", j));
            f(Numbered("fMKake", j)).SetAsFloat(kake.IsNull() ? 0.0 : kake.AsFloat());
        }

        // Labour-rate column a and the remembered choice b.
        int a = 0, b = 0;
        // A global gKakeKu decides column a and leaves b at 0. Otherwise the non-zero rates
        // decide: none gives 1, one gives its column, and several go to selectKakeKu. For example,
        // rates 0, 2.5, 0, 0, 0 give a = b = 2.
        if (env_.gKakeKu != 0) {
            a = env_.gKakeKu;
        } else {
            int count = 0, last = 0;
            for (int j = 1; j <= 5; ++j)
                if (f(Numbered("fMKake", j)).AsFloat() != 0) ++count, last = j;
            if (count == 0) a = b = 1;
            else if (count == 1) a = b = last;
            else a = b = env_.selectKakeKu ? env_.selectKakeKu() : 0;
        }
        // A choice outside 1-5, such as 0 when no chooser is set, falls back to column 1 and drops
        // the remembered choice.
        if (a < 1 || a > 5) a = 1, b = 0;
        if (!prot("fKake")) {
            const db::Field& kake = it.FieldByName(Numbered("fKake", a));
            // A null rate in column a leaves fKake as it was.
            if (!kake.IsNull()) f("fKake").SetAsFloat(kake.AsFloat());
        }
        f("fKake1").SetAsInteger(a);
        if (!prot("fHinban")) f("fHinban").SetValue(item("fHinban").Value());

        // A set item is replaced by its components; the typed code goes.
        if (item("fSetFlg").AsString() == QStringLiteral("1")) {
            db::Table sets(dbm.DbHin, QStringLiteral("M9HINSET.DB"));
            sets.Open();
            const bool hasRows = sets.FindKey({c, 1});
            // The set table is closed before the beep and any dialog.
            sets.Close();
            messages().beep();
            if (!hasRows) {
                showMessage(kMsgEmptySet, MsgIcon::Warning);
                throw Abort();
            }
            const std::optional<double> count = env_.askSetCount ? env_.askSetCount() : std::nullopt;
            if (!count) throw Abort();
            if (env_.expandSet) env_.expandSet(*count);
            throw Abort();
        }

        if (!prot("fURL")) f("fURL").SetValue(item("fURL").Value());
        if (!prot("fImage") && env_.setMeiImage) env_.setMeiImage();
        for (const char* name : {"fTiiki", "fExpCD1", "fExpCD2"})
            if (!prot(QLatin1String(name))) f(QLatin1String(name)).SetValue(item(name).Value());

        // fHinSu always takes the master's fHinSu1. A non-zero value also becomes fMSu, rounded by
        // the settings fSuHa (default 1) and fSuSyo (default 3 decimals), and fGSu copies fMSu's
        // text.
        const double hinSu = item("fHinSu1").AsFloat();
        f("fHinSu").SetAsFloat(hinSu);
        if (!prot("fMSu") && hinSu != 0) {
            const double su = HasuCalc(settingNumber(dbm, "fSuHa", 1), settingNumber(dbm, "fSuSyo", 3), Cur(hinSu));
            SetNum(line_, "fMSu", su);
            f("fGSu").SetAsString(f("fMSu").AsString());
        }
        return b;
    }

    // Rates, supply rate and labour-rate names of the line's kind.
    void kindDefaults() {
        // A protected kind leaves the rates, supply rate and labour-rate names untouched.
        if (prot("fHinsyu")) return;
        db::Table kinds(env_.dbm.DbTbl, QStringLiteral("M7HINCD.DB"));
        kinds.Open();
        // An unknown kind zeroes the two rates unless they are protected.
        if (!kinds.FindKey({f("fHinsyu").AsInteger()})) {
            if (!prot("fRi1")) f("fRitsu1").SetAsInteger(0);
            if (!prot("fRi2")) f("fRitsu2").SetAsInteger(0);
            return;
        }
        // A kind value is copied only when it is non-null and the line's value is still zero, so a
        // non-zero value from the item master wins.
        auto fromKind = [&](const char* prot_, const char* lineField, const char* kindField) {
            if (prot(QLatin1String(prot_))) return;
            const db::Field& kindValue = kinds.FieldByName(QLatin1String(kindField));
            if (!kindValue.IsNull() && f(QLatin1String(lineField)).AsFloat() == 0)
                f(QLatin1String(lineField)).SetValue(kindValue.Value());
        };
        fromKind("fRi1", "fRitsu1", "fRi1");
        fromKind("fRi2", "fRitsu2", "fRi2");
        fromKind("fHokyu", "fHokyu", "fHokyu");
        // fKaMei1-5 take the kind's five names, and fKaMei0 takes the name of the column in fKake1
        // when that is 1-5.
        if (!prot("fKake1")) {
            for (int j = 1; j <= 5; ++j)
                f(Numbered("fKaMei", j)).SetValue(kinds.FieldByName(Numbered("fKakeMei", j)).Value());
            const int kake1 = f("fKake1").AsInteger();
            if (kake1 >= 1 && kake1 <= 5)
                f("fKaMei0").SetValue(kinds.FieldByName(Numbered("fKakeMei", kake1)).Value());
        }
    }

    // A formula line of M9KIS.DB computes its prices.
    bool formulaLine(int c) {
        // Protected prices skip the formula lookup; the caller then lets composite() run.
        if (prot("fMTan") || prot("fMGen")) return false;
        TFrmDbm& dbm = env_.dbm;
        const bool wasOpen = dbm.TblKis.Active();
        if (!wasOpen) dbm.TblKis.Open();
        // Closes TblKis on every exit, a throw from keiSikiCalc included, but only when this call
        // opened it.
        struct Restore {
            TFrmDbm& dbm;
            bool wasOpen;
            ~Restore() {
                if (!wasOpen) dbm.TblKis.Close();
            }
        } restore{dbm, wasOpen};
        if (!dbm.TblKis.FindKey({f("fHinsyu").AsInteger(), c})) return false;
        keiSikiCalc(dbm, env_.ctx, env_.misNo, env_.kouNo, env_.gyoNo, line_);
        // fKeiKu 3 marks an auto-formula line and 2 a formula line. Any other value keeps the
        // normal kind but still counts as a formula line, which suppresses composite prices.
        const int keiKu = dbm.TblKis.FieldByName("fKeiKu").AsInteger();
        if (keiKu == 3) f("fGyoKu").SetAsInteger(kKindAutoFormula);
        else if (keiKu == 2) f("fGyoKu").SetAsInteger(kKindFormula);
        return true;
    }

    // Composite prices from the kind's composite formulas.
    void composite(int b) {
        TFrmDbm& dbm = env_.dbm;
        EstimateContext& ctx = env_.ctx;
        db::Table kinds(dbm.DbTbl, QStringLiteral("M7HINCD.DB"));
        kinds.Open();
        // A missing kind, a null composite code or a missing M9FUK.DB row returns early, before
        // the kind changes to composite.
        if (!kinds.FindKey({f("fHinsyu").AsInteger()})) return;
        const db::Field& code = kinds.FieldByName("fFTanCD");
        if (code.IsNull()) return;
        db::Table fuk(dbm.DbTbl, QStringLiteral("M9FUK.DB"));
        fuk.Open();
        if (!fuk.FindKey({code.AsInteger()})) return;

        const QString siki1 = fuk.FieldByName("fSiki1").AsString().trimmed();
        const QString siki2 = fuk.FieldByName("fSiki2").AsString().trimmed();
        int s = 0;
        // Only a formula containing 'T' needs a labour column s, which stays 0 otherwise. A
        // remembered b is used as is. Otherwise s is the last non-zero column (1 if none); with
        // two or more, the user chooses, and an answer outside 1-5 makes s -1.
        if (siki1.contains(u'T') || siki2.contains(u'T')) {
            if (b != 0) {
                s = b;
            } else {
                int count = 0;
                s = 1;
                for (int j = 1; j <= 5; ++j)
                    if (f(Numbered("fMKake", j)).AsFloat() != 0) ++count, s = j;
                if (count >= 2) {
                    LabourRateQuestion q;
                    q.hinsyu = f("fHinsyu").AsInteger();
                    q.kakeValueKind = 0;
                    q.hinCD = f("fHinCD").AsString();
                    q.message1 = QStringLiteral("設定された式に選択歩掛があります。歩掛を選択してください。");
                    q.message2 = QStringLiteral("式：") + (siki1.contains(u'T') ? siki1 : siki2);
                    const int chosen = env_.chooseFormulaLabourRate ? env_.chooseFormulaLabourRate(q) : 0;
                    s = chosen >= 1 && chosen <= 5 ? chosen : -1;
                }
            }
        }

        // With s at -1, both calculations are skipped and fMTan and fMGen keep their values, yet
        // the kind below still becomes composite.
        double P = Num(line_, "fMTan");
        if (s != -1) {
            // An empty fSiki1 uses the line's own fMTan text as the formula, with fMaru1 giving
            // the rounding.
            const QString formula = WithLabourColumn(siki1.isEmpty() ? f("fMTan").AsString().trimmed() : siki1, s);
            int myKakeKu = 0;
            P = FukuTanCalc(dbm, ctx, env_.header, line_, formula, RoundingDigitOf(fuk.FieldByName("fMaru1")), 0,
                            myKakeKu);
            // A positive column reported by FukuTanCalc resets fKake1 and fKake, and fKaMei0 too
            // when the column is at most 5.
            if (myKakeKu > 0) {
                f("fKake1").SetAsInteger(myKakeKu);
                f("fKake").SetAsFloat(f(Numbered("fMKake", myKakeKu)).AsFloat());
                if (myKakeKu <= 5) f("fKaMei0").SetValue(f(Numbered("fKaMei", myKakeKu)).Value());
            }
            // The protection test comes after the calculation, so the labour column above may
            // change even when the price is kept.
            if (!prot("fMTan")) {
                f("fSouTan").SetAsFloat(HasuCalcPer(ctx.zHasu, ctx.tanSyo, ctx.zRitsu, Cur(P)));
                SetNum(line_, "fMTan", Cur4(P));
            }
        }
        double G = Num(line_, "fMGen");
        if (s != -1) {
            const QString formula = WithLabourColumn(siki2.isEmpty() ? f("fMGen").AsString().trimmed() : siki2, s);
            int myKakeKu = 0;
            G = FukuTanCalc(dbm, ctx, env_.header, line_, formula, RoundingDigitOf(fuk.FieldByName("fMaru2")), 0,
                            myKakeKu);
            if (!prot("fMGen")) SetNum(line_, "fMGen", Cur4(G));
        }
        f("fGyoKu").SetAsInteger(kKindComposite);
    }

    LineFillEnv& env_;
    db::Table& line_;
};

}  // namespace

// Special codes are handled apart and return at once. Every other code makes the line normal; only
// call codes in code mode 0 and item codes between kOrdinaryCode and kCodeHeading fill anything
// further.
void FillLineFromCode(LineFillEnv& env, db::Table& line, int code, int kouFLG) {
    Filler filler(env, line);
    if (IsSpecialCode(code)) {
        filler.special(code);
        return;
    }
    // A line whose kind is above kKindAutoFormula loses its quantities before it becomes normal.
    if (line.FieldByName("fGyoKu").AsInteger() > kKindAutoFormula) {
        line.FieldByName("fMSu").Clear();
        line.FieldByName("fGSu").Clear();
    }
    line.FieldByName("fGyoKu").SetAsInteger(kKindNormal);
    // Call codes count only in code mode 0; in other modes they fall through to the item range
    // test.
    if (kouFLG == 0 && IsCallCode(code))
        filler.call(code);
    else if (code > kOrdinaryCode && code < kCodeHeading)
        filler.item(code);
}

}  // namespace nm
