// The estimate list.
#include "print/lists/estimate_list_form.h"

#include "app/calc/delete_estimate.h"
#include "app/data_module.h"
#include "common/format_float.h"
#include "layoutfile/layout_form.h"
#include "platform/db/table.h"
#include "platform/db/table_def.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "print/documents/document_items.h"
#include "print/print_items.h"

namespace nm {

using namespace filelist;

namespace {

// The estimate files the list prints; other rows take no line.
bool IsEstimateFile(const QString& fileName) {
    static const char* const kExtensions[] = {".nma", ".nem", ".nm3", ".nm4", ".nm5", ".nm6", ".nm7", ".nm8"};
    // The name is lowered once so "FILE.NM8" matches like "file.nm8"; only the end of the name is
    // compared, so "a.nm8.bak" takes no line.
    const QString lower = fileName.toLower();
    for (const char* ext : kExtensions)
        if (lower.endsWith(QLatin1String(ext))) return true;
    return false;
}

// Removes the rows read under the listed key whatever ends the line.
struct ListedRowsRemoval {
    TFrmDbm& dbm;
    // The destructor runs when the guard leaves scope, by return or by exception, so the key's
    // rows go after each line and each run; a delete error is swallowed because a destructor must
    // not throw.
    ~ListedRowsRemoval() {
        try {
            DeleteMitsumoriFile(dbm, kListedEstimateKey);
        } catch (const Error&) {
            // The next line removes them before it reads.
        }
    }
};

QString JyuKuText(int value) {
    static const char* const kTexts[] = {"全て", "未定", "受注", "失注", "請求前", "請求済"};
    // Indexes 0 to 5 follow the filter codes, e.g. 2 gives "受注"; any other value prints blank
    // instead of reading past the table.
    return value >= 0 && value <= 5 ? QString::fromUtf8(kTexts[value]) : QString();
}

QString MisKuText(int value) {
    static const char* const kTexts[] = {"全て", "見積", "請求", "その他"};
    return value >= 0 && value <= 3 ? QString::fromUtf8(kTexts[value]) : QString();
}

// "2023/4/1": a date number year * 10000 + month * 100 + day.
QString DateNumberText(qint32 date) {
    // Example: 20230401 gives 20230401 / 10000 = 2023, 202304 % 100 = 4 and 1, so "2023/4/1";
    // month and day print without leading zeros.
    return QStringLiteral("%1/%2/%3").arg(date / 10000).arg(date / 100 % 100).arg(date % 100);
}

}  // namespace

TFrmQr7::TFrmQr7(TFrmDbm& dbm, FileListPrintRequest list, EstimateFileLoader load, QWidget* parent)
    : TFrmQr0(parent), dbm_(dbm), list_(std::move(list)), load_(std::move(load)) {}

TFrmQr7::~TFrmQr7() = default;

void TFrmQr7::SetFixedLabel2() {
    const FileListFilter& f = list_.filter;
    // A filter code of 0 means no restriction and prints "全て"; a missing lookup, or a code it does
    // not find, prints blank.
    const auto name = [](const std::function<std::optional<QString>(int)>& lookUp, int code) {
        if (code == 0) return QStringLiteral("全て");
        const std::optional<QString> found = lookUp ? lookUp(code) : std::nullopt;
        return found.value_or(QString());
    };
    QString eraName;
    int eraYear = 0;
    // Era name and year print only when EraOf finds an era for today; month and day always print.
    const bool era = EraOf(Today, &eraName, &eraYear);
    QString files = QStringLiteral("全て(.nem;.nma;.nm3;.nm4;.nm5;.nm6;.nm7;.nm8)");
    // The files text narrows only when exactly one of the current and older files is listed; both
    // or neither keep the full list.
    if (f.listsCurrent() && !f.listsOlder()) files = QStringLiteral("V8(.nm8)");
    else if (f.listsOlder() && !f.listsCurrent()) files = QStringLiteral("V1～V7(.nem;.nma;.nm3;.nm4;.nm5;.nm6;.nm7)");
    std::array<QString, 4> expenseNames;
    // The four expense names come from the settings table's first row; an empty table leaves them
    // blank.
    if (!dbm_.TblDrv.Active()) dbm_.TblDrv.Open();
    if (!dbm_.TblDrv.IsEmpty()) {
        dbm_.TblDrv.First();
        for (int i = 0; i < 4; ++i)
            expenseNames[size_t(i)] = dbm_.TblDrv.FieldByName(QStringLiteral("fBunMei%1").arg(i + 1)).AsString();
    }
    // Head keys 11 and 12 get the same texts, so the filter shows whichever of the two heads a
    // page's layout uses.
    for (int key : {11, 12}) {
        if (era) {
            SetItemText(*this, key, 39, eraName);
            SetItemText(*this, key, 40, QString::number(eraYear));
        }
        SetItemText(*this, key, 41, QString::number(Today.month()));
        SetItemText(*this, key, 42, QString::number(Today.day()));
        SetItemText(*this, key, 158, list_.folderText);
        SetItemText(*this, key, 154, JyuKuText(f.gJyuKu));
        SetItemText(*this, key, 155, MisKuText(f.gMisKu));
        SetItemText(*this, key, 156, name(list_.names.customer, f.gTeiCD));
        SetItemText(*this, key, 157, name(list_.names.person, f.gTanCD));
        // A start date of 0 means no date range; otherwise start and end are joined by "～", e.g.
        // "2023/4/1～2023/4/30".
        SetItemText(*this, key, 165,
                    f.gStrYMD == 0 ? QStringLiteral("全て")
                                   : DateNumberText(f.gStrYMD) + QStringLiteral("～") + DateNumberText(f.gEndYMD));
        SetItemText(*this, key, 292, name(list_.names.company, f.gSyaCD));
        const int expenseItems[] = {101, 102, 337, 338};
        for (int i = 0; i < 4; ++i) SetItemText(*this, key, expenseItems[i], expenseNames[size_t(i)]);
        SetItemText(*this, key, 295, files);
    }
}

void TFrmQr7::PrintMyReport() {
    // The guard is declared first, so its destructor runs after EndReport and also when a page
    // throws, removing any rows still under the listed key.
    ListedRowsRemoval removal{dbm_};
    BeginReport();
    PrtRow = 1;
    LayoutNo = 1;
    const int rows = int(list_.rows.size());
    // PrtRow counts grid rows, not printed lines: rows of other files still advance it. The loop
    // ends once every row is passed, or earlier when PageWanted returns false.
    while (PrtRow <= rows && PageWanted()) {
        StartPage();
        // The first page uses layout 1, every later page layout 2.
        LayoutNo = MisPageNumber == 1 ? 1 : 2;
        PrintPageHeader();
        const int L = EffectiveLayout();
        GyoHeight = Page.PgDHeight[Page.PgDetailNo[L]];
        // The first line starts below the rounded top margin, the page head and the group head of
        // the effective layout.
        int y = RoundHalfAway(Page.Qr0_Page_TopMargin) + Page.PgHHeight[Page.PgHeadNo[L]] +
                Page.PgCHeight[Page.PgGHeadNo[L]];
        // `line` advances only when a line is drawn, while PrtRow advances on every pass. Once
        // PrtRow runs past the rows, the remaining slots still print as empty lines until the page
        // is full, unless PollRow returns false.
        for (int line = 1; line <= Page.PgGyo[L] && PollRow(); ++PrtRow) {
            // A row of another file takes no line.
            if (PrtRow <= rows && !IsEstimateFile(list_.rows[size_t(PrtRow - 1)].cells[kColFile])) continue;
            PrintFileLine(y);
            y += GyoHeight;
            ++line;
        }
        PrintPageFooter(y);
        FinishPage();
        // A layout without lines would print its head for ever.
        if (Page.PgGyo[L] <= 0) break;
    }
    EndReport();
}

void TFrmQr7::PrintPageHeader() {
    SetPageNumberItems(*this, 2);
    DrawPageHead();
}

// The folder below the listed one, beginning with its delimiter; empty for
// a file of the listed folder itself.
QString TFrmQr7::SubFolder(const FileListRow& row) const {
    // Example: root "/data/" becomes "/data", so a row in "/data/sub" gives "/sub" and a row in
    // "/data" gives empty; a root of "/" keeps its slash.
    QString root = list_.rootPath;
    if (root.size() > 1 && root.endsWith(QLatin1Char('/'))) root.chop(1);
    const QString folder = row.cells[kColFolder];
    return folder == root ? QString() : folder.mid(root.size());
}

void TFrmQr7::PrintFileLine(int y) {
    // Clearing first means a skipped or unread file shows no values from the line before.
    ClearDetailItems(*this, QStringLiteral("KPr2"), false);
    const int d = Page.PgDetailNo[EffectiveLayout()];
    if (PrtRow <= int(list_.rows.size())) {
        const FileListRow& row = list_.rows[size_t(PrtRow - 1)];
        if (row.damaged()) {
            FillDamagedLine(row, d);
        } else {
            // Rows a stopped run left under the key go before the file is read.
            DeleteMitsumoriFile(dbm_, kListedEstimateKey);
            // This guard removes this file's rows when the line ends, also when reading or filling
            // throws, so the next file reads into an empty key.
            ListedRowsRemoval removal{dbm_};
            // The tables the reader writes to are opened before the read if they are closed.
            for (db::Table* t : {&dbm_.TblKen, &dbm_.TblMei, &dbm_.TblKbn, &dbm_.TblMLog, &dbm_.TblRep})
                if (!t->Active()) t->Open();
            int version = 0;
            try {
                // With no loader the version is 0. A reader error also leaves 0, so the line is
                // drawn with its cleared items only.
                version = load_ ? load_(row.path(), kListedEstimateKey) : 0;
            } catch (const Error& e) {
                // The reader's message; the line prints as not read.
                showError(e.message());
            }
            // A version of 99 or below means nothing was read; a header not found under the key
            // also leaves the line empty.
            if (version > 99) {
                if (!dbm_.TblKen.Active()) dbm_.TblKen.Open();
                if (dbm_.TblKen.FindKey({kListedEstimateKey})) {
                    // Only headers from files below version 700 have their empty numbers zeroed.
                    if (version < 700) ZeroEmptyHeaderFields();
                    FillFileLine(row, d);
                }
            }
        }
    }
    DrawDetailRow(y);
}

// Headers of files before version 700 leave numbers empty that the list
// adds up: they count as 0, and the memo starts on its first page.
void TFrmQr7::ZeroEmptyHeaderFields() {
    db::Table& ken = dbm_.TblKen;
    ken.Edit();
    // Each null numeric field becomes 0 except fPrtColor1 and fPrtColor2, which keep their null.
    for (db::Field* f : ken.Fields()) {
        const QString name = f->FieldName();
        if (db::IsNumericType(f->DataType()) && f->IsNull() && name != QLatin1String("fPrtColor1") &&
            name != QLatin1String("fPrtColor2"))
            f->SetAsInteger(0);
    }
    ken.Post();
    // A table object of its own over the memo table's name is limited to the listed key; every
    // memo row of that key gets page 0.
    db::Table memo(dbm_.DbIni, dbm_.TblMem.TableName());
    memo.Open();
    memo.SetRange({kListedEstimateKey}, {kListedEstimateKey});
    for (memo.First(); !memo.Eof(); memo.Next()) {
        memo.Edit();
        memo.FieldByName("fPage").SetAsInteger(0);
        memo.Post();
    }
}

void TFrmQr7::SetNumber(int key, int item, double value) {
    // With rKin0 set, the format "#" has no required digit; "#0" always prints at least one digit,
    // so 0 prints as "0".
    SetItemText(*this, key, item, FormatFloat(Page.rKin0 != 0 ? QStringLiteral("#") : QStringLiteral("#0"), value));
}

void TFrmQr7::FillFileLine(const FileListRow& row, int d) {
    // Detail items sit under key 20 plus the layout's detail number.
    const int key = 20 + d;
    db::Table& ken = dbm_.TblKen;
    ClearDetailItems(*this, QStringLiteral("KPr2"), false);
    SetItemText(*this, key, 161, row.cells[kColFile]);
    SetItemText(*this, key, 159, SubFolder(row));
    FillOptions options;
    options.repKind = 6;
    options.zeroBlank = Page.rKin0;
    options.today = Today;
    // The shared items of kind 6 are read from the header row through the field lookup.
    FillPrintItems(*this, [&ken](const char* field) { return ken.FieldByName(field).Value(); }, options, 2);
    const auto num = [&ken](const char* field) {
        const db::Field& f = ken.FieldByName(QString::fromLatin1(field));
        return f.IsNull() ? 0.0 : f.AsFloat();
    };
    const auto code = [&ken](const char* field) { return ken.FieldByName(QString::fromLatin1(field)).AsString().toInt(); };
    static const char* const kPHyo[] = {"", "見積", "請求", "その他"};
    static const char* const kJyuKu[] = {"", "未定", "受注", "失注", "請求前", "請求済"};
    const int pHyo = code("fPHyo"), jyuKu = code("fJyuKu");
    // Codes outside each table's range, 0 included, print nothing; e.g. fPHyo 2 prints "請求".
    if (pHyo >= 1 && pHyo <= 3) SetItemText(*this, key, 163, QString::fromUtf8(kPHyo[pHyo]));
    if (jyuKu >= 1 && jyuKu <= 5) SetItemText(*this, key, 162, QString::fromUtf8(kJyuKu[jyuKu]));

    // Tax and the amounts before and with it by the tax mode; another mode
    // keeps the stored tax and has neither amount.
    const TaxInputs in{code("fZSyori"), num("fKin"), num("fZei"), num("fSouKin"), num("fZRitsu"), code("fZHasu")};
    // Only tax modes 1 to 3 are worked out from the header's values.
    const bool known = in.zSyori >= 1 && in.zSyori <= 3;
    const double tax = known ? TaxOf(in).tax : in.zei;
    const double before = known ? *AmountBeforeTax(in) : 0;
    const double with = known ? TaxOf(in).total : 0;
    // The estimate is the stored total with tax in mode 3, and the amount fKin in any other mode.
    const double estimate = in.zSyori == 3 ? in.souKin : in.kin;
    const double cost = num("fGenka");
    // Totals grow only for lines that are filled, so unread and damaged files add nothing to the
    // foot.
    wgMKin += estimate;
    wgGKin += cost;
    wgZBKin += before;
    wgZKKin += with;
    wgZei += tax;

    SetNumber(key, 44, cost);
    const std::pair<int, const char*> parts[] = {
        {54, "fZai"},     {55, "fZGen"},    {56, "fRKin"},    {57, "fRGen"},    {58, "fKKin"},    {59, "fKGen"},
        {64, "fTa0Kin"},  {65, "fTa0Gen"},  {60, "fTa1Kin"},  {61, "fTa1Gen"},  {62, "fTa2Kin"},  {63, "fTa2Gen"},
        {347, "fTa3Kin"}, {348, "fTa3Gen"}, {349, "fTa4Kin"}, {350, "fTa4Gen"},
    };
    for (const auto& [item, field] : parts) SetNumber(key, item, num(field));
    // Gross profit is the amount before tax minus cost; e.g. 100000 before tax and 80000 cost give
    // 20000, and 20.0 at item 49.
    SetNumber(key, 53, before - cost);
    // A zero amount before tax skips the rate so nothing is divided by zero; the format's zero
    // section "#" prints a zero rate as blank.
    if (before != 0) SetItemText(*this, key, 49, FormatFloat(QStringLiteral("0.0;;#"), (before - cost) / before * 100));
    SetItemText(*this, key, 23, ken.FieldByName("fMemo").AsString());
    SetItemText(*this, key, 18, ken.FieldByName("fBikou").AsString());
    const double zenSei = num("fZenSei"), nyukin = num("fNyukin");
    SetNumber(key, 296, zenSei);
    SetNumber(key, 297, nyukin);
    // The balance is previous billing minus payments; item 298 adds this estimate's total with
    // tax, e.g. 50000 - 30000 + 110000 = 130000.
    SetNumber(key, 307, zenSei - nyukin);
    SetNumber(key, 298, zenSei - nyukin + with);

    // These sums add the same fields the line prints, so each foot agrees with the printed lines.
    wgMZai += num("fZai");
    wgGZai += num("fZGen");
    wgMRou += num("fRKin");
    wgGRou += num("fRGen");
    wgMKei += num("fKKin");
    wgGKei += num("fKGen");
    wgMTa0 += num("fTa0Kin");
    wgGTa0 += num("fTa0Gen");
    wgMTa1 += num("fTa1Kin");
    wgGTa1 += num("fTa1Gen");
    wgMTa2 += num("fTa2Kin");
    wgGTa2 += num("fTa2Gen");
    wgMTa3 += num("fTa3Kin");
    wgGTa3 += num("fTa3Gen");
    wgMTa4 += num("fTa4Kin");
    wgGTa4 += num("fTa4Gen");
    wgZenSei += zenSei;
    wgNyukin += nyukin;
}

void TFrmQr7::FillDamagedLine(const FileListRow& row, int d) {
    // A damaged file prints only its name and subfolder and adds to no total.
    ClearDetailItems(*this, QStringLiteral("KPr2"), false);
    SetItemText(*this, 20 + d, 161, row.cells[kColFile]);
    SetItemText(*this, 20 + d, 159, SubFolder(row));
}

void TFrmQr7::PrintPageFooter(int y) {
    // Totals are filled on every page, so each foot shows the sums of the lines printed so far.
    FillTotals();
    DrawPageFoot(y);
}

void TFrmQr7::FillTotals() {
    // Foot items sit under key 30 plus the layout's foot number.
    const int key = 30 + Page.PgFootNo[EffectiveLayout()];
    // The count is of all grid rows, including rows of other files and rows not yet printed, and
    // is never below 1.
    SetItemText(*this, key, 160, QString::number(std::max<size_t>(1, list_.rows.size())));
    // Item 105 is the profit of the totals, before tax minus cost; 311 and 312 are the balance
    // without and with the total with tax, as on each line.
    const std::pair<int, double> totals[] = {
        {103, wgMKin}, {104, wgGKin}, {111, wgMZai}, {112, wgGZai}, {113, wgMRou}, {114, wgGRou},
        {115, wgMKei}, {116, wgGKei}, {117, wgMTa1}, {118, wgGTa1}, {119, wgMTa2}, {120, wgGTa2},
        {121, wgMTa0}, {122, wgGTa0}, {343, wgMTa3}, {344, wgGTa3}, {345, wgMTa4}, {346, wgGTa4},
        {105, wgZBKin - wgGKin}, {166, wgZBKin}, {167, wgZei}, {168, wgZKKin}, {309, wgZenSei},
        {310, wgNyukin}, {311, wgZenSei - wgNyukin}, {312, wgZenSei - wgNyukin + wgZKKin},
    };
    for (const auto& [item, value] : totals) SetNumber(key, item, value);
    // Example: 200000 before tax and 150000 cost give (200000 - 150000) / 200000 * 100 = 25.0.
    if (wgZBKin != 0)
        SetItemText(*this, key, 106, FormatFloat(QStringLiteral("0.0;;#"), (wgZBKin - wgGKin) / wgZBKin * 100));
}

}  // namespace nm
