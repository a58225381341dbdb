// The list's filter, status texts and settings files.
#include "estimatefile/filelist/list_filter.h"

#include "estimatefile/records/record_buffer.h"
#include "platform/cp932.h"

#include <QFile>
#include <QSaveFile>

namespace nm::filelist {

// Each flag adds its own string, current first; both false gives an empty gExtStr, so no file is
// listed at all. Both true gives ".nm8.nem.nma…", which holds the same extensions as
// kAllExtensions in a different order, so the equality tests in ShowFilterStatus add no file-kind
// note for it.
QString FileListFilter::extensions(bool current, bool older) {
    QString s;
    if (current) s += QLatin1String(kCurrentExtension);
    if (older) s += QLatin1String(kOlderExtensions);
    return s;
}

// A filter value of 0 turns its condition off. The date range is switched on by gStrYMD alone, and
// gEndYMD is then its inclusive upper bound. For example, 20050401 to 20050430 keeps a header with
// fYY2 2005, fMM2 4 and fDD2 15 (20050415). The year compared is the stored fYY2, not the era year
// shown in the cell.
bool MatchesFilter(const FileListFilter& f, const EstimateHeader& h) {
    // The estimate kind is kept in the header's fPHyo, which is also the value the 見積区分 cell
    // shows.
    if (f.gMisKu > 0 && f.gMisKu != h.fPHyo) return false;
    const int ymd = h.submissionYmd();
    if (f.gStrYMD > 0 && (ymd < f.gStrYMD || ymd > f.gEndYMD)) return false;
    if (f.gTeiCD > 0 && f.gTeiCD != h.fTeiCD) return false;
    if (f.gTanCD > 0 && f.gTanCD != h.fTanCD) return false;
    if (f.gSyaCD > 0 && f.gSyaCD != h.fSyaCD) return false;
    if (f.gJyuKu > 0 && f.gJyuKu != h.fJyuKu) return false;
    return true;
}

// The extension is cut from the last point, so it always starts with '.'. Any four-character
// substring of gExtStr that starts with '.' is a whole entry. The size test stops shorter strings
// such as "." or ".nm" from matching part of an entry.
bool extensionListed(const FileListFilter& filter, const QString& extension) {
    return extension.size() == 4 && filter.gExtStr.contains(extension);
}

namespace {

QString pagingNote(int maxCnt) {
    return QStringLiteral("　１回の読込件数最大%1件（次のファイル…次へ、前のファイル…前へ）").arg(maxCnt);
}

}  // namespace

// panel1 always carries the folder and page counts. While nothing is selected, panel0 is "全て表示"
// plus the paging note and the label stays hidden. Otherwise one bracketed part is added to t for
// each active condition, in a fixed order.
StatusTexts ShowFilterStatus(const StatusInput& in, const MasterNames& names) {
    StatusTexts out;
    out.panel1 = QStringLiteral("全ファイル数＝%1 : 対象ファイル数＝%2").arg(in.pathCount).arg(in.fileCnt);
    if (!in.SelectFlg) {
        out.panel0 = QStringLiteral("全て表示");
        if (in.maxCnt != 0) out.panel0 += pagingNote(in.maxCnt);
        return out;
    }
    const FileListFilter& f = in.filter;
    QString t;
    static const char* const jyu[] = {"未定） ", "受注） ", "失注） ", "請求前） ", "請求済） "};
    if (f.gJyuKu != 0) {
        t += QStringLiteral("（受注区分：");
        if (f.gJyuKu >= 1 && f.gJyuKu <= 5) t += QString::fromUtf8(jyu[f.gJyuKu - 1]);
    }
    static const char* const mis[] = {"見積） ", "請求） ", "その他） "};
    if (f.gMisKu != 0) {
        t += QStringLiteral("（見積区分：");
        if (f.gMisKu >= 1 && f.gMisKu <= 3) t += QString::fromUtf8(mis[f.gMisKu - 1]);
    }
    // The date parts are not zero-padded. For example, gStrYMD 20050401 becomes 2005, 20050401 /
    // 100 % 100 = 4 and 20050401 % 100 = 1, which shows as "2005/4/1".
    if (f.gStrYMD != 0)
        t += QStringLiteral("（提出日：%1/%2/%3～%4 /%5/%6） ")
                 .arg(f.gStrYMD / 10000).arg(f.gStrYMD / 100 % 100).arg(f.gStrYMD % 100)
                 .arg(f.gEndYMD / 10000).arg(f.gEndYMD / 100 % 100).arg(f.gEndYMD % 100);
    // A code of 0 adds nothing. When the lookup is empty or returns nullopt, only the heading is
    // added, with no name and no closing bracket.
    auto named = [&t](const QString& head, const std::function<std::optional<QString>(int)>& look, int code) {
        if (code == 0) return;
        t += head;
        if (look)
            if (const auto name = look(code)) t += *name + QStringLiteral("） ");
    };
    named(QStringLiteral("（提出先："), names.customer, f.gTeiCD);
    named(QStringLiteral("（担当："), names.person, f.gTanCD);
    named(QStringLiteral("（自社："), names.company, f.gSyaCD);
    // Each name search also appends its result count to panel1, so with both searches set the
    // count appears twice.
    if (!in.gKMei.isEmpty()) {
        t += QStringLiteral("（工事名：%1）").arg(in.gKMei);
        out.panel1 += QStringLiteral(" : 検索結果＝%1").arg(in.allFileCnt);
    }
    if (!in.gTMei.isEmpty()) {
        t += QStringLiteral("（提出先名：%1）").arg(in.gTMei);
        out.panel1 += QStringLiteral(" : 検索結果＝%1").arg(in.allFileCnt);
    }
    // A note is added only when gExtStr equals one of the two single-kind strings exactly. The
    // default list of all kinds adds nothing.
    if (f.gExtStr == QLatin1String(kCurrentExtension)) t += QStringLiteral("（ファイルの種類：Ver.8）");
    else if (f.gExtStr == QLatin1String(kOlderExtensions)) t += QStringLiteral("（ファイルの種類：Ver.1～7）");
    // An empty t means no condition added text; the label is shown only when some did.
    if (t.isEmpty()) {
        t = QStringLiteral("全て表示");
    } else {
        out.labelVisible = true;
    }
    if (in.maxCnt != 0) t += pagingNote(in.maxCnt);
    out.panel0 = t;
    if (out.labelVisible) out.label = QStringLiteral("　表示設定中　") + t;
    return out;
}

// The record holds 52 bytes. Offsets 6 to 27 hold eleven 16-bit widths and offsets 30 to 48 hold
// the filter and options. The casts keep only the low 8 or 16 bits of each code. gExtStr is stored
// only as two flags, and the older flag tests ".nm7" alone.
QByteArray encodeListSettings(const ListSettings& s) {
    RecordBuffer r(kListSettingsSize);
    r.putI32(0, s.sortColumn);
    r.putU8(4, s.descending ? 1 : 0);
    for (int i = 0; i < 11; ++i) r.putU16(6 + 2 * i, static_cast<quint16>(s.widths[static_cast<size_t>(i)]));
    r.putU8(30, static_cast<quint8>(s.filter.gJyuKu));
    r.putU8(31, static_cast<quint8>(s.filter.gMisKu));
    r.putI32(32, s.filter.gStrYMD);
    r.putI32(36, s.filter.gEndYMD);
    r.putI16(40, static_cast<qint16>(s.filter.gTeiCD));
    r.putI16(42, static_cast<qint16>(s.filter.gTanCD));
    r.putI16(44, static_cast<qint16>(s.filter.gSyaCD));
    r.putU8(46, s.filter.listsCurrent() ? 1 : 0);
    r.putU8(47, s.filter.listsOlder() ? 1 : 0);
    r.putU8(48, s.subFolders ? 1 : 0);
    return r.bytes();
}

// Only the first 52 bytes are read and any bytes after them are ignored. The sort column 99 (no
// sort) passes the range check.
std::optional<ListSettings> decodeListSettings(const QByteArray& bytes) {
    if (bytes.size() < kListSettingsSize) return std::nullopt;
    const RecordBuffer r = RecordBuffer::fromBytes(bytes.left(kListSettingsSize));
    ListSettings s;
    s.sortColumn = r.i32(0);
    if (s.sortColumn != ListSettings::kNoSortColumnSetting && (s.sortColumn < 0 || s.sortColumn > 16))
        return std::nullopt;
    s.descending = r.u8(4) != 0;
    for (int i = 0; i < 11; ++i) s.widths[static_cast<size_t>(i)] = r.u16(6 + 2 * i);
    s.filter.gJyuKu = r.u8(30);
    s.filter.gMisKu = r.u8(31);
    s.filter.gStrYMD = r.i32(32);
    s.filter.gEndYMD = r.i32(36);
    s.filter.gTeiCD = r.i16(40);
    s.filter.gTanCD = r.i16(42);
    s.filter.gSyaCD = r.i16(44);
    // The file kinds are rebuilt from the two flags, so a saved kAllExtensions comes back as the
    // current-then-older string made by extensions().
    s.filter.gExtStr = FileListFilter::extensions(r.u8(46) != 0, r.u8(47) != 0);
    s.subFolders = r.u8(48) != 0;
    return s;
}

// A file that cannot be opened gives nullopt. At most 52 bytes are read, and a shorter file fails
// in decodeListSettings.
std::optional<ListSettings> readListSettings(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return decodeListSettings(file.read(kListSettingsSize));
}

namespace {

// QSaveFile writes to a temporary file and commit() replaces the target with it. A short write
// cancels, so the existing file stays unchanged on any failure.
bool writeWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace

bool writeListSettings(const QString& path, const ListSettings& s) {
    return writeWhole(path, encodeListSettings(s));
}

// Splits on LF and drops a trailing CR, so both LF and CR LF files are read. Empty lines are
// skipped, and reading stops after 12 lines. A missing file gives an empty list.
QStringList readPathLog(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines;
    for (QByteArray line : file.readAll().split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (line.isEmpty()) continue;
        lines << cp932::decode(line);
        if (lines.size() == kPathLogLines) break;
    }
    return lines;
}

// History entries are written as given, so an entry equal to `folder` appears a second time. Only
// kPathLogLines - 1 entries follow the folder, which keeps the file at 12 lines.
bool writePathLog(const QString& path, const QString& folder, const QStringList& history) {
    QByteArray bytes = cp932::encode(folder) + "\r\n";
    for (int i = 0; i < history.size() && i < kPathLogLines - 1; ++i)
        bytes += cp932::encode(history[i]) + "\r\n";
    return writeWhole(path, bytes);
}

}  // namespace nm::filelist
