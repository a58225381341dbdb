// The field tables of the small masters; see master_entries.h.
#include "app/masters/grid/master_entries.h"

#include "app/galdan/galdan_conversion.h"
#include "platform/messages.h"

#include <algorithm>

namespace nm {

namespace {

using IM = InputMode;
using Range = std::optional<double>;

// A code column: a whole number in its range, typed in half-width.
FieldRule code(const char* field, const char* label, double low, double high, bool required, const char* hint) {
    // Both bounds are always given and the format stays empty. The eighth member is false here, as
    // in number(), and true only in text(). The input mode is fixed to half-width alphanumerics.
    return FieldRule{QString::fromLatin1(field), QString::fromUtf8(label), QString(), low, high, required,
                     QString::fromUtf8(hint), false, IM::Alphanumeric};
}

// A text column; names take the input method's hiragana, the rest half-width.
FieldRule text(const char* field, const char* label, const char* hint, IM input = IM::Hiragana) {
    // A text column has no bounds and is never required; eras() sets required on its letter rule
    // after the call because this helper cannot. Callers pass IM::Alphanumeric for telephone,
    // postal, mail and URL columns and leave the hiragana default for names.
    return FieldRule{QString::fromLatin1(field), QString::fromUtf8(label), QString(), Range(), Range(), false,
                     QString::fromUtf8(hint), true, input};
}

// A number column without a code's meaning (rates, digits, range kinds).
FieldRule number(const char* field, const char* label, Range low, Range high, bool required, const char* hint) {
    // Like code(), but either bound may be left out with Range(); galdanExpenseMap passes Range()
    // for both bounds of its item kind.
    return FieldRule{QString::fromLatin1(field), QString::fromUtf8(label), QString(), low, high, required,
                     QString::fromUtf8(hint), false, IM::Alphanumeric};
}

// Every entry starts from the header's defaults (workDatabase false, showsCount true, closeCaption
// "閉じる", guard None, no kept codes), and the builders below change only the members they need
// after this returns. Form and table names are converted as Latin-1 and the caption as UTF-8, so a
// table name keeps the case it is written in ("M8PRH.db" beside "M8TIS.DB").
MasterGridEntry entry(const char* form, const char* caption, const char* table, FieldRules rules, bool inLabel) {
    MasterGridEntry s;
    s.form = QString::fromLatin1(form);
    s.caption = QString::fromUtf8(caption);
    s.table = QString::fromLatin1(table);
    s.rules = std::move(rules);
    s.countInLabel = inLabel;
    return s;
}

// The group column fCD2 admits 0 and is not required, while the key fTeiCD must be 1 to 9999.
// countInLabel false puts the record count in status panel 1 rather than above the grid.
MasterGridEntry customers() {
    return entry("TFrmTis", "提出先設定", "M8TIS.DB",
                {
                    code("fTeiCD", "コード", 1, 9999, true, "得意先 ｺｰﾄﾞ番号（数字４桁以内 重複はできません。）"),
                    text("fTei1", "提出先上段", "提出先名（上）入力（全角３２文字以内）"),
                    text("fTei2", "提出先下段", "提出先名（下）入力（全角３２文字以内）"),
                    text("fAdd1", "住所１", "住所１ 入力（全角３２文字以内）"),
                    text("fAdd2", "住所２", "住所２ 入力（全角３２文字以内）"),
                    text("fTel1", "電話１", "電話１ 入力（半角１５文字以内）", IM::Alphanumeric),
                    text("fTel2", "電話２", "電話２ 入力（半角１５文字以内）", IM::Alphanumeric),
                    text("fYubin", "郵便番号", "郵便番号 入力（999-9999）", IM::Alphanumeric),
                    number("fTRitsu", "単価率", 0, 300, false, "単価率 入力（０～３００）％"),
                    number("fHasu", "端数処理", 1, 3, false,
                           "単価率 計算時の端数処理（１‥四捨五入／２‥切り捨て／３‥切り上げ）"),
                    code("fCD2", "グループ", 0, 999, false, "グループ ｺｰﾄﾞ番号（数字３桁以内 重複はできません。）"),
                },
                false);
}

// This master and the others built with true show their count above the grid.
MasterGridEntry persons() {
    return entry("TFrmTnt", "担当者設定", "M10TNT.DB",
                {
                    code("fTanCD", "コード", 1, 999, true, "担当者 ｺｰﾄﾞ番号（数字３桁以内 重複はできません。）"),
                    text("fTMei", "担当者名", "名前（１０文字以内）"),
                    text("fTel", "電話番号", "電話番号（１５文字以内）", IM::Alphanumeric),
                    text("fMail", "メールアドレス", "メールアドレス（３２文字以内）", IM::Alphanumeric),
                },
                true);
}

MasterGridEntry units() {
    return entry("TFrmTani", "単位設定", "M6TANI.DB",
                {
                    code("fCode", "コード", 1, 40, true, "単位 ｺｰﾄﾞ番号（１～４０ 重複はできません。）"),
                    text("fMei", "単位", "単位入力（２文字以内）"),
                },
                true);
}

MasterGridEntry kojiNames() {
    return entry("TFrmKom", "工事項目名設定", "M6KOM.DB",
                {
                    code("fCD", "コード", 1, 999, true, "工事項目 ｺｰﾄﾞ番号（数字３桁以内 重複はできません。）"),
                    text("fMei", "工事項目名", "項目名称（３２文字以内）"),
                },
                true);
}

// The form name is "TFrmBco" for both variants and only the non-detail one goes into allEntries(),
// so FindMasterEntry("TFrmBco") always yields M6BCO.DB; the M8MBC.DB variant is reachable only
// through RemarkEntry(1). The flag switches the caption, the table and the hint's length (15 or 32
// characters).
MasterGridEntry remarks(bool detail) {
    MasterGridEntry s = entry("TFrmBco", detail ? "明細備考設定" : "備考設定", detail ? "M8MBC.DB" : "M6BCO.DB",
                            {
                                code("fBikCD", "コード", 1, 999, true,
                                     "備考 ｺｰﾄﾞ番号（数字３桁以内 重複はできません。）"),
                                text("fBikou", "備考",
                                     detail ? "備考名称（１５文字以内）" : "備考名称（３２文字以内）"),
                            },
                            false);
    return s;
}

MasterGridEntry conditionNames() {
    FieldRules rules = {
        code("fCD", "コード", 1, 9999, true, "コード番号（数字４桁以内 重複はできません。）"),
        text("fMei", "名称", "名称入力（１０文字以内）"),
    };
    // Six titles, numbered 6 to 11, one for each of fMei1 to fMei6; the loop bound must match this
    // count.
    const char* const titles[] = {"6. 工事名", "7. 工事場所", "8. 有効期限", "9. 備考", "10. 概要", "11. 支払条件"};
    for (int i = 0; i < 6; ++i) {
        // Builds "fMei1" to "fMei6". text() converts the name at once, so the QByteArray only has
        // to live until the end of the statement that uses it.
        const QByteArray field = "fMei" + QByteArray::number(i + 1);
        rules.push_back(text(field.constData(), titles[i], "条件名入力（５文字以内）"));
    }
    MasterGridEntry s = entry("TFrmJMei", "条件名設定", "M6JYOMEI.DB", std::move(rules), false);
    // Codes 1, 2 and 3 cannot be deleted; with the Fixed guard RefuseDeletion shows the plain
    // message "このﾚｺｰﾄﾞは削除できません", which does not name the code.
    s.keptCodes = {1, 2, 3};
    s.guard = MasterGridEntry::Guard::Fixed;
    return s;
}

MasterGridEntry printHeaders() {
    MasterGridEntry s = entry("TFrmPrh", "明細印刷ﾍｯﾀﾞ設定", "M8PRH.db",
                            {
                                code("fCD", "ｺｰﾄﾞ", 1, 99, true, "ｺｰﾄﾞ番号（数字２桁以内 重複はできません。）"),
                                text("fMei", "名 称", "名称 入力（全角１０文字以内）"),
                                text("fHinM", "品 名 欄", "品名欄 入力（全角３２文字以内）"),
                                text("fSuM", "数量欄", "数量欄 入力（全角３文字以内）"),
                                text("fTaniM", "単位欄", "単位欄 入力（全角２文字以内）"),
                                text("fTanM", "単価欄", "単価欄 入力（全角６文字以内）"),
                                text("fKinM", "金額欄", "金額欄 入力（全角６文字以内）"),
                                text("fBiM", "備 考 欄", "備考欄 入力（全角１５文字以内）"),
                                text("fHBanM", "品番欄", "品番欄 入力（全角８文字以内）"),
                                text("fGyoM", "行欄", "行番号欄 入力（半角３文字以内）", IM::Alphanumeric),
                                text("fHyoM", "印刷表題", "印刷表題 入力（全角６文字以内）"),
                                text("fImgM", "画像欄", "画像欄 入力（全角６文字以内）"),
                                text("fMoji1", "次葉繰越文字", "次葉繰越文字 入力（全角１５文字以内）"),
                                text("fMoji2", "合計文字", "合計文字 入力（全角１５文字以内）"),
                                text("fYMDM", "日付欄", "日付欄 入力（全角６文字以内）"),
                                text("fKaMeiM", "歩掛名称欄", "歩掛名称欄 入力（全角１５文字以内）"),
                                text("fHin2M", "品名２欄", "品名２欄 入力（全角１５文字以内）"),
                                text("fHin3M", "品名３欄", "品名３欄 入力（全角１５文字以内）"),
                                text("fURLM", "URL欄", "ＵＲＬ欄 入力（全角１５文字以内）"),
                                text("fExpCD1M", "外部コード１欄", "外部コード１欄 入力（全角１５文字以内）"),
                                text("fExpCD2M", "外部コード２欄", "外部コード２欄 入力（全角１５文字以内）"),
                                text("fBi2M", "備考２欄", "備考２欄 入力（全角１５文字以内）"),
                                text("fTeiTanM", "定価欄", "定価欄 入力（全角６文字以内）"),
                                text("fTeiKinM", "定価金額欄", "定価金額欄 入力（全角６文字以内）"),
                            },
                            false);
    // With the System guard a refusal names the code: deleting 99 shows "\r\nｺｰﾄﾞ
    // 99はｼｽﾃﾑで使用されています。削除できません。".
    s.keptCodes = {98, 99};
    s.guard = MasterGridEntry::Guard::System;
    return s;
}

MasterGridEntry orderDestinations() {
    MasterGridEntry s = entry("TFrmHat", "発注先設定", "M6HAT.db",
                            {
                                code("fCD", "コード", 1, 999, false, "発注先 ｺｰﾄﾞ番号（数字３桁以内 重複はできません。）"),
                                text("fMei", "名称", "発注先名称（３２文字以内）"),
                            },
                            true);
    // The caption carries an accelerator (Alt+C); other entries keep the default "閉じる" without
    // one.
    s.closeCaption = QStringLiteral("閉じる(&C)");
    return s;
}

MasterGridEntry ownCompany() {
    MasterGridEntry s = entry("TFrmSya", "自社名設定", "M10SYA.db",
                            {
                                code("fCD", "コード", 1, 999, false, "自社名 ｺｰﾄﾞ番号（数字３桁以内 重複はできません。）"),
                                text("fMei1", "社名", "社名入力（全角１６文字以内）"),
                                text("fMei2", "名称２", "名称２入力（全角１６文字以内）"),
                                text("fMei3", "名称３", "名称３入力（全角１６文字以内）"),
                                text("fAdd1", "住所１", "住所１入力（全角１６文字以内）"),
                                text("fAdd2", "住所２", "住所２入力（全角１６文字以内）"),
                                text("fTel1", "電話番号", "電話番号（半角１５文字以内）", IM::Alphanumeric),
                                text("fTel2", "FAX番号", "FAX番号（半角１５文字以内）", IM::Alphanumeric),
                                text("fYubin", "郵便番号", "郵便番号（半角８文字以内）", IM::Alphanumeric),
                                text("fTNo", "登録番号", "インボイス登録番号（半角４８文字以内）", IM::Alphanumeric),
                                text("fMail", "メールアドレス", "メールアドレス（半角３２文字以内）", IM::Alphanumeric),
                                text("fURL", "URL", "ＵＲＬ（半角１２８文字以内）", IM::Alphanumeric),
                            },
                            false);
    s.closeCaption = QStringLiteral("閉じる(&C)");
    return s;
}

// The unit codes of the 建設物価 price files, in the work database.
MasterGridEntry priceBookUnits() {
    MasterGridEntry s = entry("TFrTaniKB", "建設物価単位設定", "TaniTbl.db",
                            {
                                code("fCD", "コード", 1, 99, true, "単位 ｺｰﾄﾞ番号（１～９９ 重複はできません。）"),
                                text("fTan", "単位", "単位入力（２文字以内）"),
                            },
                            true);
    // Read from the work database, not the master database; galdanExpenseMap sets the same flag.
    s.workDatabase = true;
    return s;
}

// The expense map of the other product's imports: its item kind to one of
// this program's seven expense kinds, named beside it. In the work database.
MasterGridEntry galdanExpenseMap() {
    MasterGridEntry s = entry("TFrGtoN", "ガルダン　経費読込設定", "M10GtoN.DB",
                              {
                                  number("fCD", "品種コード", Range(), Range(), false, ""),
                                  number("fSubCD", "ネモリアの経費", 0, 7, false, ""),
                                  text("fKName", "名称", ""),
                              },
                              false);
    s.workDatabase = true;
    s.showsCount = false;
    // The widths are set by position in the rule list above (0 fCD, 1 fSubCD, 2 fKName), so
    // reordering those rules moves the widths with them.
    for (auto [rule, width] : {std::pair{0, 68}, std::pair{1, 68}, std::pair{2, 96}}) s.rules[size_t(rule)].width = width;
    QStringList kinds;
    // The drop-down of fSubCD offers the texts "1" to "7".
    for (int kind = 1; kind <= 7; ++kind) kinds << QString::number(kind);
    s.pickLists = {{QStringLiteral("fSubCD"), kinds}};
    // fKName is displayed but not stored: its text comes from ExpenseKindName applied to the row's
    // fSubCD value.
    s.nameColumn = MasterGridEntry::NameColumn{QStringLiteral("fKName"), QStringLiteral("fSubCD"), ExpenseKindName};
    return s;
}

// The era table, newest era first; the letter is the key.
MasterGridEntry eras() {
    FieldRule letter = text("fMei2", "略称", "元号の略称（１文字）", IM::Alphanumeric);
    letter.required = true;
    MasterGridEntry s = entry("TFrmRki", "元号設定", "M10Rki.db",
                              {
                                  text("fMei1", "名称", "元号の名称（漢字２文字)"),
                                  letter,
                                  number("fSa1", "和暦計算値", -32768, 32767, false,
                                         "和暦計算値（和暦計算値＝西暦年－和暦年）"),
                              },
                              true);
    // Rows are shown in the order of index "ix2" instead of the primary key.
    s.index = QStringLiteral("ix2");
    return s;
}

// Shared by both formula masters; each prefixes "単価 " or "原価 " to make the hints of its two
// rounding-digit columns.
const char* const kRoundingHint = "四捨五入桁 入力（整数値は「0」/ 未入力の時は初期設定に従う）";

MasterGridEntry calculationFormulas() {
    // The concatenated byte arrays stay alive until entry() returns, and number() converts them
    // with fromUtf8 before that, so their pointers remain valid.
    const QByteArray unitDigit = QByteArray("単価 ") + kRoundingHint;
    const QByteArray costDigit = QByteArray("原価 ") + kRoundingHint;
    return entry("TFrmKis2", "自動計算品番設定", "M9KIS.DB",
                {
                    code("fCD1", "品 種", 100, 9999, true, "品種ｺｰﾄﾞ番号(100-9999)入力"),
                    code("fCD2", "品 番", 1001, 90999, true, "品名ｺｰﾄﾞ番号(1001-90999)入力"),
                    text("fMei", "名  称", "計算式名称 入力（全角７文字以内）"),
                    number("fSyuTai", "範 囲", 1, 4, true,
                           "計算範囲の設定: 1...ｺｰﾄﾞ範囲/ 2...材料/ 3...経費（労務費含む）/ 4...労務費"),
                    code("fHSyuS", "開始品種", 100, 9999, false, "計算対照範囲の 開始 品種ｺｰﾄﾞ番号 入力"),
                    code("fHSyuE", "終了品種", 100, 9999, false, "計算対照範囲の 終了 品種ｺｰﾄﾞ番号 入力"),
                    code("fHinS1", "開始品番１", 1001, 90999, false, "計算対照範囲の 開始 品名ｺｰﾄﾞ番号 入力"),
                    code("fHinE1", "終了品番１", 1001, 90999, false, "計算対照範囲の 終了 品名ｺｰﾄﾞ番号 入力"),
                    code("fHinS2", "開始品番２", 1001, 90999, false, "計算対照範囲の 開始 品名ｺｰﾄﾞ番号 入力"),
                    code("fHinE2", "終了品番２", 1001, 90999, false, "計算対照範囲の 終了 品名ｺｰﾄﾞ番号 入力"),
                    text("fSiki1", "単価計算式", "単価計算式 入力（半角３６文字以内）", IM::Alphanumeric),
                    number("fMaru1", "桁", 0, 9, false, unitDigit.constData()),
                    text("fSiki2", "原価計算式", "原価 計算式 入力（半角３６文字以内）", IM::Alphanumeric),
                    number("fMaru2", "桁", 0, 9, false, costDigit.constData()),
                    number("fKeiKu", "ｵｰﾄ", 1, 3, true,
                           "再計算時の処理 1...再計算しない/ 2...再計算する/ 3...自動計算"),
                    number("fKeiKu2", "工事項目行の内訳", 1, 2, false,
                           "工事項目行の内訳 1...内訳を含まない/ 2...内訳を含む"),
                },
                false);
}

MasterGridEntry compositeFormulas() {
    const QByteArray unitDigit = QByteArray("単価 ") + kRoundingHint;
    const QByteArray costDigit = QByteArray("原価 ") + kRoundingHint;
    return entry("TFrmFuk1", "複合単価計算式設定", "M9FUK.DB",
                {
                    code("fCD", "ｺｰﾄﾞ", 1, 9999, true, "複合単価式 ｺｰﾄﾞ番号（数字４桁以内 重複はできません。）"),
                    text("fMei", "名称", "複合単価計算式名称 入力（全角１０文字以内）"),
                    text("fSiki1", "複合単価計算式", "複合単価計算式 入力（半角６０文字以内）", IM::Alphanumeric),
                    text("fSiki2", "複合原価計算式", "複合原価計算式 入力（半角６０文字以内）", IM::Alphanumeric),
                    number("fMaru1", "ﾏﾙﾒ桁", 0, 9, false, unitDigit.constData()),
                    number("fMaru2", "ﾏﾙﾒ桁", 0, 9, false, costDigit.constData()),
                },
                false);
}

// Built once on first call as a function-local static and never changed afterwards, so the
// pointers FindMasterEntry returns stay valid for the rest of the program. Each of the 14 form
// names appears once, so the first match is the only one.
const std::vector<MasterGridEntry>& allEntries() {
    static const std::vector<MasterGridEntry> entries = {
        customers(),    persons(),         units(),      kojiNames(),           remarks(false),     conditionNames(),
        printHeaders(), orderDestinations(), ownCompany(), calculationFormulas(), compositeFormulas(),
        priceBookUnits(), galdanExpenseMap(), eras(),
    };
    return entries;
}

}  // namespace

const MasterGridEntry* FindMasterEntry(const QString& form) {
    // Exact, case-sensitive comparison in list order; a name not in the list falls through to
    // nullptr.
    for (const MasterGridEntry& s : allEntries())
        if (s.form == form) return &s;
    return nullptr;
}

const MasterGridEntry& RemarkEntry(int sw) {
    static const MasterGridEntry detail = remarks(true);
    // The dereference relies on "TFrmBco" being in allEntries(); the detail entry is a separate
    // static, built once on the first call.
    return sw == 1 ? detail : *FindMasterEntry(QStringLiteral("TFrmBco"));
}

const FieldRules& CustomerGroupRules() {
    // The group code admits 0 up to 999 and is required, matching the 0 to 999 range of the
    // customers' fCD2 column.
    static const FieldRules rules = {
        code("fCD", "コード", 0, 999, true, "グループ ｺｰﾄﾞ番号（数字３桁以内 重複はできません。）"),
        text("fMei", "名称", "グループ名 入力（全角３２文字以内）"),
    };
    return rules;
}

QString RecordCountText(int count) {
    // For example, 12 gives "登録件数 12 件".
    return QStringLiteral("登録件数 ") + QString::number(count) + QStringLiteral(" 件");
}

bool RefuseDeletion(const MasterGridEntry& entry, int code) {
    // Entries with no kept codes (most of them) never refuse and show nothing; only a listed code
    // reaches a message, and true is returned after it is shown.
    if (std::find(entry.keptCodes.begin(), entry.keptCodes.end(), code) == entry.keptCodes.end()) return false;
    if (entry.guard == MasterGridEntry::Guard::System) {
        showWarning(QStringLiteral("\r\nｺｰﾄﾞ ") + QString::number(code) +
                    QStringLiteral("はｼｽﾃﾑで使用されています。削除できません。"));
    } else {
        showWarning(QStringLiteral("このﾚｺｰﾄﾞは削除できません"));
    }
    return true;
}

}  // namespace nm
