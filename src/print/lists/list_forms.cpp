// The master list forms' tables.
#include "print/lists/list_forms.h"

namespace nm {

namespace {

using L = ListLabel;

// A caption at (x, y); named when its form is complete.
L Cap(const char* text, int x, int y = 5) { return {QString(), QString::fromUtf8(text), x, y}; }
// A row label showing `field` at (x, y), or ending at `right`.
L Fld(const char* name, const char* field, int x, int y = 5, int right = 0,
      ListText kind = ListText::Field) {
    // The fields follow ListLabel's order: name, text, x, y, right, kind; bold keeps its default
    // of false.
    return {QString::fromLatin1(name), QString::fromLatin1(field), x, y, right, kind};
}
// x is 0 and the text ends at `right`; Right("LbCD", "fCD", 105) right-aligns the code so it ends
// at 105.
L Right(const char* name, const char* field, int right, int y = 5) {
    return Fld(name, field, 0, y, right);
}

// Builds the four title labels: the bold fixed title at x 21, the range text at rangeX, then the
// date and page. The date and page sit at 2645 and 2915 on B4 and at 1481 and 1730 on A4. Because
// it reads f.b4, it must run after Base has set that flag.
void TitleBand(ListForm& f, const QString& title, int rangeX) {
    f.title = title;
    f.rangeX = rangeX;
    f.titleBand = {
        {QStringLiteral("LPrTitle"), title, 21, 5, 0, ListText::Fixed, true},
        {QStringLiteral("LPrHani"), QString(), rangeX, 5},
        {QStringLiteral("LPrDate"), QString(), f.b4 ? 2645 : 1481, 5},
        {QStringLiteral("LPrPage"), QString(), f.b4 ? 2915 : 1730, 5},
    };
}

// Sets everything but the title band; each form calls TitleBand right after this so the b4 flag is
// already in place.
ListForm Base(const char* formName, const char* table, const char* rangeField, int title,
              int caption, int row, int width, bool b4 = false) {
    ListForm f;
    f.formName = QString::fromLatin1(formName);
    f.table = QString::fromLatin1(table);
    f.rangeField = QString::fromLatin1(rangeField);
    f.titleHeight = title;
    f.captionHeight = caption;
    f.rowHeight = row;
    f.pageWidth = width;
    f.b4 = b4;
    return f;
}

struct PersonKind {
    int kind;
    const char *table, *code, *name, *title, *caption;
};
// The six kinds that share the NameList form; FormOf searches this table before its switch.
constexpr PersonKind kNameLists[] = {
    {5, "M10TNT.DB", "fTanCD", "fTMei", "担当者マスターリスト", "担当者名"},
    {6, "M6BCO.DB", "fBikCD", "fBikou", "備考マスターリスト", "備考"},
    {7, "M6KOM.DB", "fCD", "fMei", "工事項目マスターリスト", "工事項目名"},
    {8, "M6TANI.DB", "fCode", "fMei", "単位マスターリスト", "単位"},
    {16, "M6HAT.db", "fCD", "fMei", "発注先マスターリスト", "発注先名"},
    {19, "M8GRP.DB", "fCD", "fMei", "グループ名マスターリスト", "グループ名"},
};

// TFrmQrTnt21: code and name; phone and mail on the persons in charge only.
ListForm NameList(const PersonKind& k) {
    // Every name list has the same form name, heights of 50 and a width of 2102; only the table,
    // fields and captions differ.
    ListForm f = Base("TFrmQrTnt21", k.table, k.code, 50, 50, 50, 2102);
    TitleBand(f, QString::fromUtf8(k.title), 486);
    const bool persons = k.kind == 5;
    f.captions = {Cap("ｺｰﾄﾞ", 21), Cap(k.caption, 132), Cap("電話", 746), Cap("メール", 1232)};
    f.rows = {Right("LbCD", k.code, 84), Fld("LbMei", k.name, 132), Fld("LbTel", "fTel", 746),
              Fld("LbMail", "fMail", 1232)};
    // Names starting with "A" match no printable prefix (only "L" by default), so phone and mail
    // vanish from every list but kind 5. Because these captions already have names, MasterListForm
    // does not rename them; only the first two become LPr101 and LPr102.
    if (!persons) {
        // Renamed out of the print.
        f.captions[2].name = QStringLiteral("APr114");
        f.captions[3].name = QStringLiteral("APr115");
        f.rows[2].name = QStringLiteral("AbTel");
        f.rows[3].name = QStringLiteral("AbMail");
    }
    return f;
}

ListForm CustomersA4() {
    // The printable prefixes are "f" and "LPr" because these rows are named after their fields
    // (fTeiCD, fTei1, ...). The captions and the title band print as LPr labels.
    ListForm f = Base("TFrmQrTis1", "M8TIS.DB", "fTeiCD", 50, 95, 95, 2099);
    TitleBand(f, QStringLiteral("提出先マスターリスト"), 423);
    f.printable = {QStringLiteral("f"), QStringLiteral("LPr")};
    f.captions = {Cap("ｺｰﾄﾞ", 21), Cap("提出先上段", 132), Cap("提出先下段", 132, 47),
                  Cap("単価率", 1301), Cap("端数処理", 1460)};
    // fHasu appears twice: right-aligned as the number ending at 1494, and as its name through
    // HasuName under fHasuMei from 1502.
    f.rows = {Right("fTeiCD", "fTeiCD", 97), Fld("fTei1", "fTei1", 132), Fld("fTei2", "fTei2", 132, 44),
              Right("fTRitsu", "fTRitsu", 1422), Right("fHasu", "fHasu", 1494),
              Fld("fHasuMei", "fHasu", 1502, 5, 0, ListText::HasuName)};
    return f;
}

ListForm CustomersB4() {
    // The B4 form keeps the default prefix "L", which covers both the Lb row labels and the LPr
    // captions and title labels. Its three lines sit at y 5 (42 or 47 for the second line) and 84.
    ListForm f = Base("TFrQrTisB41", "M8TIS.DB", "fTeiCD", 52, 137, 137, 3589, true);
    TitleBand(f, QStringLiteral("提出先マスターリスト"), 423);
    f.captions = {Cap("ｺｰﾄﾞ", 21),        Cap("提出先上段", 127), Cap("住所１", 1354),
                  Cap("電話１", 2582),     Cap("電話２", 2878),    Cap("郵便番号", 3175),
                  Cap("提出先下段", 127, 42), Cap("住所２", 1354, 42), Cap("単価率", 2582, 42),
                  Cap("端数処理", 2730, 42), Cap("印刷No.", 2921, 42), Cap("グループ名", 127, 84)};
    f.rows = {Right("LbCD", "fTeiCD", 105),   Fld("LbMei1", "fTei1", 127),
              Fld("LbAdd1", "fAdd1", 1354),   Fld("LbTel1", "fTel1", 2582),
              Fld("LbTel2", "fTel2", 2878),   Fld("LbYubin", "fYubin", 3175),
              Fld("LbMei2", "fTei2", 127, 42), Fld("LbAdd2", "fAdd2", 1354, 42),
              Right("LbTRitsu", "fTRitsu", 2687, 42),
              Fld("LbHasu", "fHasu", 2730, 47, 0, ListText::HasuName),
              Fld("LbPNo", "fPNo", 2984, 47),
              Fld("LbGMei", "fCD2", 127, 84, 0, ListText::GroupName)};
    return f;
}

ListForm CompositeFormulas() {
    ListForm f = Base("TFrmQrFuk1", "M9FUK.DB", "fCD", 50, 95, 95, 2099);
    TitleBand(f, QStringLiteral("複合単価式マスターリスト"), 508);
    f.captions = {Cap("ｺｰﾄﾞ", 21), Cap("名称", 132), Cap("複合単価計算式", 566), Cap("複合単価計算式", 566, 47),
                  Cap("ﾏﾙﾒ桁", 1719), Cap("ﾏﾙﾒ桁", 1719, 47)};
    // The second formula and its digits sit on a second line at y 47, under the first at y 5.
    f.rows = {Right("LbCD", "fCD", 105), Fld("LbMei", "fMei", 132), Fld("LbSiki1", "fSiki1", 566),
              Fld("LbSiki2", "fSiki2", 566, 47), Fld("LbMaru1", "fMaru1", 1804),
              Fld("LbMaru2", "fMaru2", 1804, 47)};
    return f;
}

ListForm CalculationFormulas() {
    // The code range applies to fCD1 only, the first of the two key fields printed as 品種 and 品番.
    ListForm f = Base("TFrmQrKis2", "M9KIS.DB", "fCD1", 50, 95, 95, 2099);
    TitleBand(f, QStringLiteral("計算式マスターリスト"), 423);
    f.captions = {Cap("品種", 21),         Cap("品番", 145),         Cap("名称", 251),
                  Cap("範囲", 582),        Cap("品種範囲", 867),     Cap("品番範囲１", 1222),
                  Cap("品番範囲２", 1619), Cap("単価計算式", 251, 47), Cap("桁", 867, 47),
                  Cap("原価計算式", 952, 47), Cap("桁", 1568, 47),   Cap("ｵｰﾄ", 1624, 47)};
    // fSyuTai and fKeiKu print as names through SyuTaiName and KeiKuName; the range bounds print
    // right-aligned as numbers.
    f.rows = {Right("LbCD1", "fCD1", 105),  Right("LbCD2", "fCD2", 229),  Fld("LbMei", "fMei", 251),
              Fld("LbSyuTai", "fSyuTai", 582, 5, 0, ListText::SyuTaiName),
              Right("LbHSyuS", "fHSyuS", 930), Right("LbHSyuE", "fHSyuE", 1041),
              Right("LbHinS1", "fHinS1", 1295), Right("LbHinE1", "fHinE1", 1419),
              Right("LbHinS2", "fHinS2", 1692), Right("LbHinE2", "fHinE2", 1816),
              Fld("LbSiki1", "fSiki1", 251, 47), Fld("LbMaru1", "fMaru1", 867, 47),
              Fld("LbSiki2", "fSiki2", 952, 47), Fld("LbMaru2", "fMaru2", 1568, 47),
              Fld("LbKeiKu", "fKeiKu", 1624, 47, 0, ListText::KeiKuName)};
    return f;
}

ListForm ConditionNames() {
    ListForm f = Base("TFrmQrJMe1", "M6JYOMEI.DB", "fCD", 50, 50, 50, 2099);
    TitleBand(f, QStringLiteral("条件名マスターリスト"), 402);
    f.captions = {Cap("ｺｰﾄﾞ", 21),      Cap("名称", 132),      Cap("6.工事名", 523),
                  Cap("7.工事場所", 746), Cap("8.有効期限", 968), Cap("9.備考", 1190),
                  Cap("10.概要", 1423),   Cap("11.支払条件", 1656)};
    f.rows = {Right("LbCD", "fCD", 105), Fld("LbMei", "fMei", 132),  Fld("LbMei1", "fMei1", 523),
              Fld("LbMei2", "fMei2", 746), Fld("LbMei3", "fMei3", 968), Fld("LbMei4", "fMei4", 1190),
              Fld("LbMei5", "fMei5", 1423), Fld("LbMei6", "fMei6", 1656)};
    return f;
}

ListForm ItemKindsA4() {
    ListForm f = Base("TFrmQrHsy1", "M7HINCD.DB", "fCD", 50, 50, 50, 2099);
    TitleBand(f, QStringLiteral("品種マスターリスト"), 381);
    f.captions = {Cap("ｺｰﾄﾞ", 21), Cap("名称", 132), Cap("率１", 772), Cap("率２", 889),
                  Cap("式No.", 1005), Cap("複合単価計算式", 1143)};
    // fFTanCD prints twice: as the number ending at 1110 and as the formula's name looked up
    // through FormulaName.
    f.rows = {Right("LbCD", "fCD", 105), Fld("LbMei", "fMei", 132), Fld("LbRi1", "fRi1", 772),
              Right("LbRi2", "fRi2", 952), Right("LbFTanCD", "fFTanCD", 1110),
              Fld("LbSiki1", "fFTanCD", 1143, 5, 0, ListText::FormulaName)};
    return f;
}

ListForm ItemKindsB4() {
    ListForm f = Base("TFrQrHsyB41", "M7HINCD.DB", "fCD", 52, 116, 116, 3589, true);
    TitleBand(f, QStringLiteral("品種マスターリスト"), 381);
    f.captions = {Cap("ｺｰﾄﾞ", 21), Cap("名称", 132), Cap("率１", 772), Cap("率２", 867),
                  Cap("式No.", 1005), Cap("複合単価計算式", 1143), Cap("補給率", 1651)};
    f.rows = {Right("LbCD", "fCD", 105), Fld("LbMei", "fMei", 132), Right("LbRi1", "fRi1", 814),
              Right("LbRi2", "fRi2", 909), Right("LbFTanCD1", "fFTanCD", 1110),
              Fld("LbFMei1", "fFTanCD", 1143, 5, 0, ListText::FormulaName),
              Right("LbHokyu", "fHokyu", 1756)};
    // Adds five more captions and rows at y 63, one per x. The caption text uses QChar(0xFF11 +
    // i), the full-width digits １ to ５, and the rows are LbKakeMei1..5 showing fKakeMei1..5.
    const int xs[] = {317, 931, 1545, 2159, 2772};
    for (int i = 0; i < 5; ++i) {
        // Built as byte arrays because Cap reads UTF-8 and Fld reads Latin-1 through const char*.
        // Each array outlives the call that copies it into QString.
        const QByteArray caption = QStringLiteral("歩掛名%1").arg(QChar(0xFF11 + i)).toUtf8();
        f.captions.push_back(Cap(caption.constData(), xs[i], 63));
        const QByteArray name = "LbKakeMei" + QByteArray::number(i + 1);
        const QByteArray field = "fKakeMei" + QByteArray::number(i + 1);
        f.rows.push_back(Fld(name.constData(), field.constData(), xs[i], 63));
    }
    return f;
}

ListForm PrintHeaders() {
    ListForm f = Base("TFrmQrPrh1", "M8PRH.db", "fCD", 50, 142, 142, 2099);
    TitleBand(f, QStringLiteral("明細印刷ヘッダーリスト"), 465);
    f.captions = {Cap("ｺｰﾄﾞ", 5),         Cap("名称", 100),         Cap("品名欄", 486),
                  Cap("数量欄", 1714),    Cap("単位欄", 132, 47),   Cap("単価欄", 264, 47),
                  Cap("金額欄", 486, 47), Cap("備考欄", 724, 47),   Cap("品番欄", 1270, 47),
                  Cap("行欄", 1563, 47),  Cap("日付欄", 1714, 47),  Cap("画像欄", 132, 89),
                  Cap("印刷表題", 484, 89), Cap("次葉繰越文字", 767, 89), Cap("合計文字", 1338, 89)};
    f.rows = {Right("LbCD", "fCD", 63),          Fld("LbMei", "fMei", 79),
              Fld("LbHinM", "fHinM", 486),       Fld("LbSuM", "fSuM", 1714),
              Fld("LbTaniM", "fTaniM", 132, 47), Fld("LbTanM", "fTanM", 264, 47),
              Fld("LbKinM", "fKinM", 486, 47),   Fld("LbBiM", "fBiM", 724, 47),
              Fld("LbHBanM", "fHBanM", 1270, 47), Fld("LbGyoM", "fGyoM", 1584, 47),
              Fld("LbYMDM", "fYMDM", 1714, 47),  Fld("LbImgM", "fImgM", 134, 89),
              Fld("LbHyoM", "fHyoM", 486, 89),   Fld("LbMoji1", "fMoji1", 762, 89),
              Fld("LbMoji2", "fMoji2", 1333, 89)};
    return f;
}

ListForm SetItems() {
    // The row height (50) is below the caption height (95). openEnd 99999 fills the five digits
    // that ListRangeLength gives kind 15, and the table lies in the item master folder.
    ListForm f = Base("TFrmQrSet1", "M9HINSET.DB", "fCD", 50, 95, 50, 2099);
    f.itemDatabase = true;
    f.openEnd = 99999;
    f.setWalk = true;
    TitleBand(f, QStringLiteral("セット品番マスターリスト"), 465);
    f.captions = {Cap("ｾｯﾄ品番", 21),  Cap("名称", 185),   Cap("行", 381, 47), Cap("品ｺｰﾄﾞ", 444, 47),
                  Cap("名称", 571, 47), Cap("区(0=入力、1=ﾏｽﾀ値)", 1397, 47), Cap("倍数", 1778, 47)};
    // Every set row is a SetPart label with an empty field, filled in by the set walk. A nonzero
    // right edge right-aligns it; otherwise it starts at x.
    const auto part = [](const char* name, int x, int right) {
        return Fld(name, "", x, 5, right, ListText::SetPart);
    };
    f.rows = {part("LbCD", 0, 126),   part("LbMei1", 148, 0), part("LbGyo", 0, 422),
              part("LbHinCD", 0, 549), part("LbMei2", 571, 0), part("LBKu1", 1719, 0),
              part("LbBai", 0, 1867)};
    return f;
}

ListForm OwnCompany() {
    // As with the A4 customer list, the rows are named after their fields, so "f" and "LPr" are
    // the printable prefixes.
    ListForm f = Base("TFrmQrSya1", "M10SYA.db", "fCD", 50, 177, 169, 2149);
    TitleBand(f, QStringLiteral("自社名マスターリスト"), 423);
    f.printable = {QStringLiteral("f"), QStringLiteral("LPr")};
    f.captions = {Cap("ｺｰﾄﾞ", 21),        Cap("社名", 132),          Cap("名称２", 743),
                  Cap("名称３", 1354),    Cap("住所１", 132, 47),    Cap("住所２", 743, 47),
                  Cap("郵便番号", 1354, 47), Cap("電話１", 743, 89),  Cap("FAX番号", 1060, 89),
                  Cap("メール", 1354, 89), Cap("登録番号", 132, 132), Cap("URL", 743, 132)};
    f.rows = {Right("fCD", "fCD", 97),         Fld("fMei1", "fMei1", 132),
              Fld("fMei2", "fMei2", 743),       Fld("fMei3", "fMei3", 1354),
              Fld("fAdd1", "fAdd1", 132, 44),   Fld("fAdd2", "fAdd2", 743, 47),
              Fld("fYubin", "fYubin", 1354, 47), Fld("fTel1", "fTel1", 743, 89),
              Fld("fTel2", "fTel2", 1060, 89),  Fld("fMail", "fMail", 1354, 89),
              Fld("fTNo", "fTNo", 132, 124),    Fld("fURL", "fURL", 743, 124)};
    return f;
}

ListForm Classes() {
    // The only other form read from the item master folder; its range keeps the default open end
    // of 9999.
    ListForm f = Base("TFrmQrHme1", "M9HIMST.DB", "fCD", 50, 50, 50, 2099);
    f.itemDatabase = true;
    TitleBand(f, QStringLiteral("分類マスターリスト"), 381);
    f.captions = {Cap("ｺｰﾄﾞ", 21), Cap("品種", 132), Cap("名称", 238)};
    f.rows = {Right("LbCD", "fCD", 105), Right("LbHsyCD", "fHinsyu", 216), Fld("LbMei", "fMei", 238)};
    return f;
}

// The name lists are matched first, then the switch; B4 matters only for kinds 9 and 13, and any
// kind outside these gives a default ListForm with no labels.
ListForm FormOf(int repKind, bool b4) {
    for (const PersonKind& k : kNameLists)
        if (k.kind == repKind) return NameList(k);
    switch (repKind) {
    case 9: return b4 ? CustomersB4() : CustomersA4();
    case 10: return CompositeFormulas();
    case 11: return CalculationFormulas();
    case 12: return ConditionNames();
    case 13: return b4 ? ItemKindsB4() : ItemKindsA4();
    case 14: return PrintHeaders();
    case 15: return SetItems();
    case 17: return OwnCompany();
    case 18: return Classes();
    default: return {};
    }
}

}  // namespace

// Every caption still unnamed gets "LPr1" plus its index + 1 padded to two digits: index 0 becomes
// "LPr101", index 11 becomes "LPr112".
ListForm MasterListForm(int repKind, bool b4) {
    ListForm f = FormOf(repKind, b4);
    // Captions print by their names: "LPr1" and their place in the band.
    for (size_t i = 0; i < f.captions.size(); ++i)
        if (f.captions[i].name.isEmpty()) f.captions[i].name = QStringLiteral("LPr1%1").arg(i + 1, 2, 10, QChar('0'));
    return f;
}

// Kinds 8 and 14 give 2, kinds 9 to 13 give 4, kind 15 gives 5, and every other value, including
// unknown kinds, gives 3.
int ListRangeLength(int repKind) {
    if (repKind == 8 || repKind == 14) return 2;
    if (repKind >= 9 && repKind <= 13) return 4;
    if (repKind == 15) return 5;
    return 3;
}

// The list is indexed by repKind - 5, so its 15 entries cover kinds 5 to 19 in order. For example,
// 16 picks "'発注先 " and gives "'発注先 マスタリスト'"; any kind outside 5 to 19 gives an empty title.
QString ListJobTitle(int repKind) {
    static const char* const starts[] = {"'担当者 ", "'備考 ", "'工事項目 ", "'単位 ", "'提出先 ",
                                         "'複合単価式 ", "'計算式 ", "'条件名 ", "'品種 ",
                                         "'明細印刷ヘッダ ", "'セット品番 ", "'発注先 ", "'自社名 ",
                                         "'分類 ", "'グループ名 "};
    if (repKind < 5 || repKind > 19) return {};
    return QString::fromUtf8(starts[repKind - 5]) + QStringLiteral("マスタリスト'");
}

}  // namespace nm
