// Layouts of the first three records of every estimate file version, and the
// readers of the list's header values and amounts.
#include "estimatefile/filelist/header_formats.h"

#include "common/rounding.h"
#include "estimatefile/records/delphi_values.h"
#include "estimatefile/records/record_file.h"
#include "platform/errors.h"
#include "platform/regular_file.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace nm::filelist {

namespace {

// The same size is given to every layout of a format; type is the record's expected first byte.
RecordLayout layout(const char* name, int size, quint8 type, std::vector<SlotField> fields) {
    RecordLayout l;
    l.name = name;
    l.recordSize = size;
    l.type = type;
    l.fields = std::move(fields);
    return l;
}

// A text of at most `bytes` bytes, ended by NUL or by the slot's end.
SlotField text(const char* name, int offset, int bytes) { return textField(name, offset, bytes).limit(bytes); }

// Record 0 of .nm8.
std::vector<SlotField> header0Nm8() {
    // Offsets are byte positions in record 0, whose byte 0 holds the record type, so fields start
    // at 1.
    return {text("fMisNo2", 1, 26),     i16Field("fYY2", 43),       i16Field("fWa2", 45),
            u8Field("fMM2", 47),        u8Field("fDD2", 48),        i16Field("fTeiCD", 49),
            text("fTei1", 51, 65),      text("fTei2", 116, 65),     text("fKMei", 196, 65),
            i16Field("fTanCD", 326),    text("fTMei", 328, 21),     u8Field("fPHyo", 349),
            i16Field("fSyaCD", 352)};
}

// Record 0 of the older versions (.nm7 to .nm3, .nma, .nem).
std::vector<SlotField> header0Old() {
    // Only the older layouts carry fYY1, fMM1 and fDD1. Reading them from a .nm8 header gives 0,
    // because intOf returns 0 for absent fields.
    return {text("fMisNo2", 1, 12),     i16Field("fYY1", 17),       u8Field("fMM1", 21),
            u8Field("fDD1", 22),        i16Field("fYY2", 27),       i16Field("fWa2", 29),
            u8Field("fMM2", 31),        u8Field("fDD2", 32),        i16Field("fTeiCD", 33),
            text("fTei1", 35, 64),      text("fTei2", 99, 64),      text("fKMei", 177, 64),
            i16Field("fTanCD", 305),    text("fTMei", 307, 20),     u8Field("fPHyo", 327),
            i16Field("fSyaCD", 330)};
}

// Record 1's order kind and, where the version has them, the three estimate
// dates (a stored 0 reads as no date).
std::vector<SlotField> header1(int jyuKu, int firstDate) {
    // A firstDate of 0 (nm4, nm3) leaves out the three dates. Each date is eight bytes, so they
    // lie at firstDate, +8 and +16.
    std::vector<SlotField> f{u8Field("fJyuKu", jyuKu)};
    if (firstDate > 0) {
        f.push_back(dateTimeField("fCrDate", firstDate).nonZero());
        f.push_back(dateTimeField("fEdDate", firstDate + 8).nonZero());
        f.push_back(dateTimeField("fPrDate", firstDate + 16).nonZero());
    }
    return f;
}

// The settings start at byte 17 in the 859-byte records and at 16 otherwise: fZSyori at base,
// fZRitsu at base+1 and fZHasu at base+3. A souKin of 0 (nm3) stores no total.
std::vector<SlotField> totals1(bool nm8, int souKin) {
    const int base = nm8 ? 17 : 16;
    std::vector<SlotField> f{u8Field("fZSyori", base), i16Field("fZRitsu", base + 1),
                             u8Field("fZHasu", base + 3)};
    if (souKin > 0) f.push_back(f64Field("fSouKin", souKin));
    return f;
}

// For nm8, kin 313 puts fKin at 313, fGenka at 321 and fZei at 425.
std::vector<SlotField> totals2(int kin) {
    return {f64Field("fKin", kin), f64Field("fGenka", kin + 8), f64Field("fZei", kin + 112)};
}

// estimateDateInHeader0 is true only for nm3, the one format with version code 3.
HeaderFormat format(const char* name, int size, int version, std::vector<SlotField> h0, int jyuKu,
                    int firstDate, int souKin, int kin) {
    HeaderFormat f;
    f.name = name;
    f.recordSize = size;
    f.versionCode = version;
    f.header0 = layout(name, size, 0, std::move(h0));
    f.header1 = layout(name, size, 1, header1(jyuKu, firstDate));
    f.totals1 = layout(name, size, 1, totals1(size == 859, souKin));
    f.totals2 = layout(name, size, 2, totals2(kin));
    f.estimateDateInHeader0 = version == 3;
    return f;
}

const HeaderFormat& nm8() {
    // Example: fJyuKu at 16, dates at 215, 223 and 231, fSouKin at 191, fKin at 313.
    static const HeaderFormat f = format("nm8", 859, 8, header0Nm8(), 16, 215, 191, 313);
    return f;
}
const HeaderFormat& nm7() {
    static const HeaderFormat f = format("nm7", 844, 7, header0Old(), 15, 592, 568, 307);
    return f;
}
const HeaderFormat& nm6() {
    static const HeaderFormat f = format("nm6", 788, 6, header0Old(), 15, 400, 376, 307);
    return f;
}
const HeaderFormat& nm5() {
    static const HeaderFormat f = format("nm5", 586, 5, header0Old(), 15, 400, 376, 307);
    return f;
}
const HeaderFormat& nm4() {
    // nm4 shares nm5's version code, size and offsets; it differs only in having no dates in
    // record 1.
    static const HeaderFormat f = format("nm4", 586, 5, header0Old(), 15, 0, 376, 307);
    return f;
}
const HeaderFormat& nm3() {
    // nm3 has neither dates nor a stored total, so tax mode 3 gives it no tax or total.
    static const HeaderFormat f = format("nm3", 346, 3, header0Old(), 15, 0, 0, 179);
    return f;
}

// intOf returns 0 for a field the layout lacks. textOf has no such fallback, so it is called only
// with the five text names that both header0 layouts define.
int intOf(const RecordLayout& l, const RecordValues& v, const char* name) {
    const int i = l.indexOf(name);
    return i < 0 ? 0 : v[static_cast<size_t>(i)].toInt();
}
QString textOf(const RecordLayout& l, const RecordValues& v, const char* name) {
    return v[static_cast<size_t>(l.indexOf(name))].toString();
}
// A date that nonZero left invalid, such as a stored 0, reads as nullopt, the same as an absent
// field.
std::optional<QDateTime> dateOf(const RecordLayout& l, const RecordValues& v, const char* name) {
    const int i = l.indexOf(name);
    if (i < 0) return std::nullopt;
    const QVariant& value = v[static_cast<size_t>(i)];
    if (!value.isValid()) return std::nullopt;
    return value.toDateTime();
}

// The first `bytes` bytes of a regular file and its size; false when it
// cannot be read, or is no regular file (never opened then).
bool readStart(const QString& path, qint64 bytes, QByteArray& data, qint64& size) {
    // A file shorter than `bytes` is read whole. Any short read counts as a failure.
    QFile file;
    if (!OpenRegularFile(file, path)) return false;
    size = file.size();
    data = file.read(std::min(bytes, size));
    return data.size() == std::min(bytes, size);
}

// mid gives a shorter or empty buffer past the data's end, so callers check the file size before
// asking for a record.
RecordBuffer recordAt(const QByteArray& data, int index, int size) {
    return RecordBuffer::fromBytes(data.mid(static_cast<qsizetype>(index) * size, size));
}

// A stored double as a currency value; nullopt for NaN, infinities and
// values beyond the currency range.
std::optional<qint64> currencyOf(const RecordLayout& l, const RecordBuffer& r, const char* name) {
    // fabs(NaN) >= 9.0e14 is false, so the isfinite test is what rejects NaN.
    const double d = r.f64(l.field(QString::fromLatin1(name)).offset);
    if (!std::isfinite(d) || std::fabs(d) >= 9.0e14) return std::nullopt;
    return ToCurrency(d);
}

}  // namespace

// The comparison is exact and includes the dot, so ".NM8" gives nullptr. .nma and .nem are read
// with the nm3 layout.
const HeaderFormat* headerFormatFor(const QString& extension) {
    if (extension == QLatin1String(".nm8")) return &nm8();
    if (extension == QLatin1String(".nm7")) return &nm7();
    if (extension == QLatin1String(".nm6")) return &nm6();
    if (extension == QLatin1String(".nm5")) return &nm5();
    if (extension == QLatin1String(".nm4")) return &nm4();
    if (extension == QLatin1String(".nm3") || extension == QLatin1String(".nma") ||
        extension == QLatin1String(".nem"))
        return &nm3();
    return nullptr;
}

// A file is refused when it is empty, holds a partial record, has a record 0 whose type byte is
// not 0, or has fewer than two records. A .nm8 file needs at least 1718 bytes.
std::optional<EstimateHeader> readEstimateHeader(const QString& path, const HeaderFormat& format) {
    const int size = format.recordSize;
    QByteArray data;
    qint64 fileSize = 0;
    if (!readStart(path, 2LL * size, data, fileSize)) return std::nullopt;
    if (fileSize == 0 || fileSize % size != 0) return std::nullopt;
    const RecordBuffer r0 = recordAt(data, 0, size);
    if (r0.u8(0) != 0) return std::nullopt;
    if (fileSize < 2LL * size) return std::nullopt;
    const RecordBuffer r1 = recordAt(data, 1, size);

    EstimateHeader h;
    const RecordLayout& l0 = format.header0;
    const RecordValues v0 = decodeRecord(l0, r0);
    h.fMisNo2 = textOf(l0, v0, "fMisNo2");
    h.fKMei = textOf(l0, v0, "fKMei");
    h.fTei1 = textOf(l0, v0, "fTei1");
    h.fTei2 = textOf(l0, v0, "fTei2");
    h.fTMei = textOf(l0, v0, "fTMei");
    h.fYY2 = intOf(l0, v0, "fYY2");
    h.fWa2 = intOf(l0, v0, "fWa2");
    h.fMM2 = intOf(l0, v0, "fMM2");
    h.fDD2 = intOf(l0, v0, "fDD2");
    h.fTeiCD = intOf(l0, v0, "fTeiCD");
    h.fTanCD = intOf(l0, v0, "fTanCD");
    h.fSyaCD = intOf(l0, v0, "fSyaCD");
    // fPHyo and fJyuKu are narrowed to qint8 as stored in the header struct.
    h.fPHyo = static_cast<qint8>(intOf(l0, v0, "fPHyo"));
    h.fYY1 = intOf(l0, v0, "fYY1");
    h.fMM1 = intOf(l0, v0, "fMM1");
    h.fDD1 = intOf(l0, v0, "fDD1");

    const RecordLayout& l1 = format.header1;
    const RecordValues v1 = decodeRecord(l1, r1);
    h.fJyuKu = static_cast<qint8>(intOf(l1, v1, "fJyuKu"));
    h.fCrDate = dateOf(l1, v1, "fCrDate");
    h.fEdDate = dateOf(l1, v1, "fEdDate");
    h.fPrDate = dateOf(l1, v1, "fPrDate");
    return h;
}

// Unlike readEstimateHeader, an unreadable file throws here. A malformed file instead returns
// whatever totals were read so far, all nullopt at first.
EstimateTotals readFileTotals(const QString& path, const HeaderFormat& format) {
    const int size = format.recordSize;
    EstimateTotals t;
    QByteArray data;
    qint64 fileSize = 0;
    if (!readStart(path, 3LL * size, data, fileSize)) throw Error(cannotOpenMessage(path));
    if (fileSize == 0 || fileSize % size != 0 || fileSize < 2LL * size) return t;
    const RecordBuffer r1 = recordAt(data, 1, size);
    // A record 1 whose type byte is not 1 leaves every total unset.
    if (r1.u8(0) != 1) return t;
    const RecordLayout& l1 = format.totals1;
    const RecordValues v1 = decodeRecord(l1, r1);
    const int syori = intOf(l1, v1, "fZSyori");
    const int ritsu = intOf(l1, v1, "fZRitsu");
    const int hasu = intOf(l1, v1, "fZHasu");
    const bool storesTotal = l1.indexOf("fSouKin") >= 0;
    if (storesTotal) t.total = currencyOf(l1, r1, "fSouKin");
    // A two-record file keeps only the stored total, with no tax and no cost.
    if (fileSize < 3LL * size) return t;
    const RecordBuffer r2 = recordAt(data, 2, size);
    if (r2.u8(0) != 2) return t;
    const RecordLayout& l2 = format.totals2;
    const std::optional<qint64> kin = currencyOf(l2, r2, "fKin");
    t.cost = currencyOf(l2, r2, "fGenka");
    switch (syori) {
    // Mode 1 computes the tax from fZRitsu. Example: kin 1234567 (123.4567) at rate 10 gives a
    // product of 123456.7, rounded to 123457, then HasuCalc applies mode fZHasu. Mode 2 takes the
    // stored tax and uses kin as the total. Mode 3 derives the tax as stored total minus kin. Any
    // other mode gives tax 0 and keeps the stored total.
    case 1:
        if (kin) {
            // rate x amount / 100 on the four-decimal values, rounded to the
            // nearest such value, then to whole units by the estimate's mode.
            const long double product = static_cast<long double>(*kin) * ritsu / 100.0L;
            const auto tax = ToCurrency(HasuCalc(hasu, 0, static_cast<int64_t>(std::llround(product))));
            t.tax = tax;
            t.total = *kin + tax;
        } else {
            // Without a usable amount, neither the tax nor the total can be given.
            t.tax = t.total = std::nullopt;
        }
        break;
    case 2:
        t.tax = currencyOf(l2, r2, "fZei");
        t.total = kin;
        break;
    case 3:
        if (storesTotal && t.total && kin) t.tax = *t.total - *kin;
        else t.tax = t.total = std::nullopt;
        break;
    default:
        t.tax = 0;
        break;
    }
    return t;
}

// The value has four implied decimals, and trailing zeros of the fraction are dropped. -12345000
// gives "-1234.5" and 0 gives "0". The magnitude is taken in unsigned arithmetic, so the most
// negative qint64 does not overflow.
QString formatCurrency(qint64 currency) {
    const bool negative = currency < 0;
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(currency) : static_cast<quint64>(currency);
    QString s = QString::number(magnitude / 10000);
    quint64 fraction = magnitude % 10000;
    if (fraction != 0) {
        QString digits = QString::number(fraction).rightJustified(4, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0'))) digits.chop(1);
        s += QLatin1Char('.') + digits;
    }
    return negative ? QLatin1Char('-') + s : s;
}

}  // namespace nm::filelist
