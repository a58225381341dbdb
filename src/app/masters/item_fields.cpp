// Field rules of the item master forms; see item_fields.h.
#include "app/masters/item_fields.h"

namespace nm {

namespace {

using IM = InputMode;

// The defaults leave a column unformatted, unbounded, optional, with the eighth flag false and any
// input mode, so rule("fImage", ...) needs only three arguments. The hint is the third argument
// here but lands seventh in FieldRule.
FieldRule rule(const char* field, const char* label, const char* hint, const char* format = "",
               std::optional<double> low = {}, std::optional<double> high = {}, bool required = false,
               bool keepEditor = false, InputMode input = IM::Any) {
    return FieldRule{QString::fromUtf8(field), QString::fromUtf8(label), QString::fromUtf8(format), low, high,
                     required, QString::fromUtf8(hint), keepEditor, input};
}

}  // namespace

const FieldRules& ItemFieldRules() {
    // Built once on first use; the returned reference stays valid for the program's life. The fCD
    // bounds 1001 to 90999 match the full item-code range of ClassCodeLimits(0), and the 歩掛, 品種, 率
    // and 補給率 columns carry display formats, which are passed on unchanged.
    static const FieldRules rules = {
        rule("fCD", "コード", "コード番号入力", "", 1001, 90999, true, false, IM::Alphanumeric),
        rule("fHinban", "品  番", "品番 入力（半角６４文字以内）", "", {}, {}, false, true, IM::Alphanumeric),
        rule("fMei", "品名", "品名 入力（４０文字以内）", "", {}, {}, false, true, IM::Hiragana),
        rule("fHinSu1", "数量", "数量 入力", "", {}, {}, false, false, IM::Alphanumeric),
        rule("fTani", "単位", "単位入力／Ｆ１ 単位選択", "", {}, {}, false, true, IM::Hiragana),
        rule("fTanka", "単価", "単価 入力", "", {}, {}, false, false, IM::Alphanumeric),
        rule("fGenka", "原価", "原価 入力", "", {}, {}, false, false, IM::Alphanumeric),
        rule("fTeika", "定価", "定価 入力", "", {}, {}, false, false, IM::Alphanumeric),
        rule("fKake1", "歩掛１", "歩掛１ 入力", "0.0000;;#", {}, {}, false, false, IM::Alphanumeric),
        rule("fKake2", "歩掛２", "歩掛２ 入力", "0.0000;;#", {}, {}, false, false, IM::Alphanumeric),
        rule("fKake3", "歩掛３", "歩掛３ 入力", "0.0000;;#", {}, {}, false, false, IM::Alphanumeric),
        rule("fKake4", "歩掛４", "歩掛４ 入力", "0.0000;;#", {}, {}, false, false, IM::Alphanumeric),
        rule("fKake5", "歩掛５", "歩掛５ 入力", "0.0000;;#", {}, {}, false, false, IM::Alphanumeric),
        rule("fHinsyu", "品種", "品種コード 入力／Ｆ１ 品種選択", "#", 0, 9999, false, false, IM::Alphanumeric),
        rule("fSetFlg", "セット", "セット品番設定／１…セット、空白…解除", "", {}, {}, false, false, IM::Alphanumeric),
        rule("fRi1", "率１", "率1 入力", "#", {}, {}, false, false, IM::Alphanumeric),
        rule("fRi2", "率２", "率2 入力", "#", {}, {}, false, false, IM::Alphanumeric),
        rule("fHokyu", "補給率", "補給率 入力", "0.00;;#", {}, {}, false, false, IM::Alphanumeric),
        rule("fURL", "URL", "ＵＲＬ 入力（半角１２８文字以内）", "", {}, {}, false, true, IM::Alphanumeric),
        rule("fImage", "画像", "画像　○：有り　　空白：無し"),
        rule("fTiiki", "地域名", "単価地域名 入力（１０文字以内）", "", {}, {}, false, true, IM::Hiragana),
        rule("fExpCD1", "外部コード1", "外部コード1 入力（半角３２文字以内）", "", {}, {}, false, true, IM::Alphanumeric),
        rule("fExpCD2", "外部コード2", "外部コード2 入力（半角１８文字以内）", "", {}, {}, false, true, IM::Alphanumeric),
    };
    return rules;
}

// Class codes 1 to 90 line up with the item codes: class c owns c x 1000 + 1 to c x 1000 + 999, so
// 90 ends at 90999. fHinsyu admits 100 to 9999, the same range as the kind codes of the
// calculation-formula master.
const FieldRules& ClassFieldRules() {
    static const FieldRules rules = {
        rule("fCD", "コード", "コード（１～９０）入力", "", 1, 90, true, false, IM::Alphanumeric),
        rule("fHinsyu", "品種", "品種コード番号 入力", "", 100, 9999, true, false, IM::Alphanumeric),
        rule("fMei", "名  称", "分類名称 入力（５０文字以内）", "", {}, {}, false, true, IM::Hiragana),
    };
    return rules;
}

// The rates fRi1 and fRi2 have only an upper bound of 999. fFTanMei takes only a label and a hint,
// so it keeps the defaults of no bounds, not required and any input mode.
const FieldRules& KindFieldRules() {
    static const FieldRules rules = {
        rule("fCD", "コード", "品種コード番号（数字４桁以内 重複はできません。）", "", 1, 9999, true, false,
             IM::Alphanumeric),
        rule("fMei", "名称", "品種名称（１５文字以内）", "", {}, {}, false, true, IM::Hiragana),
        rule("fRi1", "率１", "雑材率 １ 入力 ０～９９９（単位％）", "", {}, 999, false, false, IM::Alphanumeric),
        rule("fRi2", "率２", "雑材率 ２ 入力 ０～９９９（単位％）", "", {}, 999, false, false, IM::Alphanumeric),
        rule("fFTanCD", "式Ｎｏ", "複合単価の計算式Ｎｏ入力", "", {}, {}, false, false, IM::Alphanumeric),
        rule("fFTanMei", "複合単価計算式", "複合単価計算式を選択"),
        rule("fKakeMei1", "歩掛名称１", "歩掛名称１（１６文字以内）", "", {}, {}, false, true, IM::Hiragana),
        rule("fKakeMei2", "歩掛名称２", "歩掛名称２（１６文字以内）", "", {}, {}, false, true, IM::Hiragana),
        rule("fKakeMei3", "歩掛名称３", "歩掛名称３（１６文字以内）", "", {}, {}, false, true, IM::Hiragana),
        rule("fKakeMei4", "歩掛名称４", "歩掛名称４（１６文字以内）", "", {}, {}, false, true, IM::Hiragana),
        rule("fKakeMei5", "歩掛名称５", "歩掛名称５（１６文字以内）", "", {}, {}, false, true, IM::Hiragana),
        rule("fHokyu", "補給率", "補給率 入力", "", {}, {}, false, false, IM::Alphanumeric),
    };
    return rules;
}

const FieldRules& SetLineFieldRules() {
    // Only fHinCD is required, and it has no range; fGyo and fKu1 use the defaults, and no column
    // has a hint text.
    static const FieldRules rules = {
        rule("fGyo", "行", ""),
        rule("fHinCD", "品ｺｰﾄﾞ", "", "", {}, {}, true, false, IM::Alphanumeric),
        rule("fMei2", "名  称", "", "", {}, {}, false, false, IM::Hiragana),
        rule("fKu1", "数量区分", ""),
        rule("fbai", "数量", "", "", {}, {}, false, false, IM::Alphanumeric),
    };
    return rules;
}

}  // namespace nm
