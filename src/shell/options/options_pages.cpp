// The six pages of the options dialog and their controls.
#include "shell/options/options_dialog.h"

#include "platform/messages.h"
#include "shell/options/colour_shape.h"
#include "shell/options/key_gate.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace nm {

namespace {

// Captions are paired with kOneTwoThree by position, so 四捨五入 stores "1", 切り捨て "2" and 切り上げ "3".
const QStringList kRounding = {QStringLiteral("四捨五入"), QStringLiteral("切り捨て"), QStringLiteral("切り上げ")};
const QStringList kOneTwoThree = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
const QStringList kOneTwo = {QStringLiteral("1"), QStringLiteral("2")};

// Font sizes of the item master, cover sheet and guide fonts.
QStringList guideSizes() {
    // Sizes 7 to 16 in steps of one, then 18, 20, 22 and 24: fourteen entries in all.
    QStringList sizes;
    for (int s = 7; s <= 16; ++s) sizes << QString::number(s);
    sizes << QStringLiteral("18") << QStringLiteral("20") << QStringLiteral("22") << QStringLiteral("24");
    return sizes;
}

// Entries of the unit-price rounding lists; band k (1 to 6) offers the first k + 2.
const QStringList kPriceRounding = {QStringLiteral("初期設定"), QStringLiteral("整数"),   QStringLiteral("10"),
                                    QStringLiteral("100"),      QStringLiteral("1,000"),  QStringLiteral("10,000"),
                                    QStringLiteral("100,000"),  QStringLiteral("1,000,000")};
// One caption per price band, by band order. The page places band k's caption right before that
// band's combo.
const QStringList kPriceBandCaptions = {QStringLiteral("1～99"),          QStringLiteral("100～999"),
                                        QStringLiteral("1,000～9,999"),   QStringLiteral("10,000～99,999"),
                                        QStringLiteral("100,000～999,999"), QStringLiteral("1,000,000～")};

// The group box is parented directly; its layout is set up by the caller.
QGroupBox* box(const QString& title, QWidget* parent) { return new QGroupBox(title, parent); }

// Lays the widgets out in a row with no margins. The trailing stretch keeps them at their own
// width; passing false lets them fill the row, which suits pairs like a code and its name.
QWidget* hbox(QWidget* parent, std::initializer_list<QWidget*> widgets, bool stretch = true) {
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* child : widgets) l->addWidget(child);
    if (stretch) l->addStretch(1);
    return w;
}

QLabel* label(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

// The colour list: each line kind in its text colour on its background colour.
class LineKindDelegate : public QStyledItemDelegate {
public:
    // Holds a reference to the dialog and reads MeiColor, MeiBColor and MeiBold at paint time. Any
    // change to those arrays therefore shows on the next repaint, without touching the list's
    // items.
    LineKindDelegate(TFrmDrv& dialog, QObject* parent) : QStyledItemDelegate(parent), dialog_(dialog) {}
    // The list row is used directly as the index into the dialog's line-kind arrays.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int i = index.row();
        // save() and restore() bracket the pen, font and fill changes so they do not leak into
        // other rows.
        p->save();
        // Paints the line kind in its own colours instead of the style's, so the list doubles as a
        // preview.
        p->fillRect(option.rect, dialog_.MeiBColor[i]);
        QFont f = option.font;
        f.setBold(dialog_.MeiBold[i]);
        p->setFont(f);
        p->setPen(dialog_.MeiColor[i]);
        // Text is inset four pixels from the left edge and centred vertically.
        p->drawText(option.rect.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
        // Selection is marked with a two-pixel highlight frame rather than a highlight fill, so
        // the chosen line kind's colours stay visible while it is edited.
        if (option.state & QStyle::State_Selected) {
            p->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
            p->drawRect(option.rect.adjusted(1, 1, -1, -1));
        }
        p->restore();
    }

private:
    TFrmDrv& dialog_;
};

}  // namespace

// Tabs are added in page order, which fixes their indexes: ドライブ is 0 and レポート is 5.
void TFrmDrv::buildPages() {
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildDrivePage(), QStringLiteral("ドライブ"));
    PageControl1->addTab(buildSystemPage(), QStringLiteral("システム・表紙"));
    PageControl1->addTab(buildDetailPage(), QStringLiteral("明細入力"));
    PageControl1->addTab(buildExpensePage(), QStringLiteral("経費"));
    PageControl1->addTab(buildDisplayPage(), QStringLiteral("表示"));
    PageControl1->addTab(buildReportPage(), QStringLiteral("レポート"));
    layout->addWidget(PageControl1, 1);

    Button2 = new QPushButton(QStringLiteral("OK"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // As the default button, OK also runs on Enter.
    Button2->setDefault(true);
    Button1 = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // The buttons call the handlers rather than accept() or reject(), so OK can refuse to close
    // after a failed check.
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    layout->addLayout(buttons);
}

// Builds four folder rows, each an edit with its own browse button.
QWidget* TFrmDrv::buildDrivePage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabDrive"));
    auto* outer = new QVBoxLayout(page);
    QGroupBox* places = box(QStringLiteral("保存場所"), page);
    auto* grid = new QGridLayout(places);
    const std::array<std::pair<QString, QString>, 4> rows = {{
        {QStringLiteral("各種マスタのフォルダ"), QStringLiteral("eMstDir")},
        {QStringLiteral("見積書の保管フォルダ"), QStringLiteral("eDatDir")},
        {QStringLiteral("レポートファイルフォルダ"), QStringLiteral("eRepDir")},
        {QStringLiteral("品名マスタ退避フォルダ"), QStringLiteral("eHbkDir")},
    }};
    // These hold the addresses of the named members, so the loop can fill eMstDir to eHbkDir and
    // Button3 to Button6 by index.
    std::array<QLineEdit**, 4> edits = {&eMstDir, &eDatDir, &eRepDir, &eHbkDir};
    std::array<QPushButton**, 4> buttons = {&Button3, &Button4, &Button5, &Button6};
    for (int i = 0; i < 4; ++i) {
        auto* edit = new QLineEdit(places);
        edit->setObjectName(rows[i].second);
        edit->setMinimumWidth(360);
        auto* browse = new QPushButton(QStringLiteral("参照..."), places);
        browse->setObjectName(QStringLiteral("Button%1").arg(i + 3));
        // Each lambda captures its own edit, so Button5, for example, fills only eRepDir.
        connect(browse, &QPushButton::clicked, this, [this, edit] { chooseFolder(edit); });
        *edits[i] = edit;
        *buttons[i] = browse;
        // Each folder takes two grid rows: its caption spans both columns on row 2i, then the edit
        // and button sit on row 2i+1. For i = 2, the report folder's caption is on row 4 and its
        // edit and button on row 5.
        grid->addWidget(label(rows[i].first, places), i * 2, 0, 1, 2);
        grid->addWidget(edit, i * 2 + 1, 0);
        grid->addWidget(browse, i * 2 + 1, 1);
    }
    outer->addWidget(places);
    outer->addStretch(1);
    return page;
}

QWidget* TFrmDrv::buildSystemPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSystem"));
    auto* grid = new QGridLayout(page);

    QGroupBox* tax = box(QStringLiteral("消費税"), page);
    auto* taxLayout = new QHBoxLayout(tax);
    // Digits only, up to three, so the rate typed can be 0 to 999.
    DBEdit7 = boundEdit(QStringLiteral("DBEdit7"), QStringLiteral("fZRitsu"), true, 3);
    DBEdit7->setMaximumWidth(40);
    taxLayout->addWidget(label(QStringLiteral("税率"), tax));
    taxLayout->addWidget(DBEdit7);
    taxLayout->addWidget(label(QStringLiteral("％"), tax));
    auto* zHasuBox = box(QStringLiteral("端数処理"), tax);
    rZHasu = boundRadioGroup(zHasuBox, QStringLiteral("rZHasu"), QStringLiteral("fZHasu"), kRounding, kOneTwoThree, 0);
    auto* zSyoriBox = box(QStringLiteral("自動計算"), tax);
    rZSyori = boundRadioGroup(zSyoriBox, QStringLiteral("rZSyori"), QStringLiteral("fZSyori"),
                              {QStringLiteral("する"), QStringLiteral("しない")}, kOneTwo, 0);
    taxLayout->addWidget(zHasuBox);
    taxLayout->addWidget(zSyoriBox);
    grid->addWidget(tax, 0, 0, 1, 2);

    auto* jyunBox = box(QStringLiteral("見積出力順序"), page);
    // This group stores "0" and "1", unlike the other two-choice groups, which store "1" and "2"
    // through kOneTwo.
    rJyun = boundRadioGroup(jyunBox, QStringLiteral("rJyun"), QStringLiteral("fJyun"),
                            {QStringLiteral("標準"), QStringLiteral("工事項目番号順")},
                            {QStringLiteral("0"), QStringLiteral("1")}, 1);
    grid->addWidget(jyunBox, 1, 0);

    auto* fNameBox = box(QStringLiteral("保存ﾌｧｲﾙ名の初期値"), page);
    // Built with radioGroup, so it is bound to no column of the settings row.
    rFName = radioGroup(fNameBox, QStringLiteral("rFName"),
                        {QStringLiteral("見積No."), QStringLiteral("工事名"), QStringLiteral("空白"),
                         QStringLiteral("日付"), QStringLiteral("使用しない")});
    grid->addWidget(fNameBox, 1, 1, 2, 1);

    auto* form = new QFormLayout;
    // The own-company code takes up to four digits. EdSyaMei is read-only because it only shows
    // the name found for that code.
    DbSyaCD = boundEdit(QStringLiteral("DbSyaCD"), QStringLiteral("fSyaCD"), true, 4);
    DbSyaCD->setMaximumWidth(60);
    EdSyaMei = new QLineEdit(page);
    EdSyaMei->setObjectName(QStringLiteral("EdSyaMei"));
    EdSyaMei->setReadOnly(true);
    // editingFinished fires on Return or on leaving the edit, which refreshes the name shown for
    // the code.
    connect(DbSyaCD, &QLineEdit::editingFinished, this, [this] { DbSyaCDExit(); });
    form->addRow(QStringLiteral("自社名　初期値"), hbox(page, {DbSyaCD, EdSyaMei}, false));

    CbGengo1 = new QComboBox(page);
    CbGengo1->setObjectName(QStringLiteral("CbGengo1"));
    // activated fires only on a user's choice, not on setCurrentIndex(). Filling or selecting the
    // eras in code therefore does not rewrite the row's era columns.
    connect(CbGengo1, &QComboBox::activated, this, [this] { CbGengo1Change(); });
    // fNengo is shown read-only, so only CbGengo1Change changes it.
    DBEdit1 = boundEdit(QStringLiteral("DBEdit1"), QStringLiteral("fNengo"), false, 4);
    DBEdit1->setReadOnly(true);
    DBEdit1->setMaximumWidth(60);
    BtGengo1 = new QPushButton(QStringLiteral("元号登録..."), page);
    BtGengo1->setObjectName(QStringLiteral("BtGengo1"));
    // Era registration runs through the main window's command, so it is unavailable without one.
    BtGengo1->setEnabled(main_ != nullptr);
    connect(BtGengo1, &QPushButton::clicked, this, [this] { BtGengo1Click(); });
    LbGengo1 = new QLabel(page);
    LbGengo1->setObjectName(QStringLiteral("LbGengo1"));
    form->addRow(QStringLiteral("日付 初期値"), hbox(page, {CbGengo1, DBEdit1, BtGengo1, LbGengo1}));

    // Up to four digits, so at most 9999 days.
    DbBkDay = boundEdit(QStringLiteral("DbBkDay"), QStringLiteral("fBkDay"), true, 4);
    DbBkDay->setMaximumWidth(60);
    form->addRow(QStringLiteral("バックアップファイル保存期間"), hbox(page, {DbBkDay, label(QStringLiteral("日"), page)}));

    CbDirect = new QCheckBox(QStringLiteral("表形式入力"), page);
    CbDirect->setObjectName(QStringLiteral("CbDirect"));
    form->addRow(QString(), CbDirect);

    // The three title edits and the two memo edits are bound to no column of the settings row.
    for (int i = 0; i < 3; ++i) {
        EdHyodai[i] = new QLineEdit(page);
        EdHyodai[i]->setObjectName(QStringLiteral("EdHyodai%1").arg(i + 1));
        EdHyodai[i]->setMaxLength(14);
    }
    form->addRow(QStringLiteral("印刷表題　初期値"), hbox(page, {EdHyodai[0], EdHyodai[1], EdHyodai[2]}, false));
    for (int i = 0; i < 2; ++i) {
        EdMemo[i] = new QLineEdit(page);
        EdMemo[i]->setObjectName(QStringLiteral("EdMemo%1").arg(i + 1));
        EdMemo[i]->setMaxLength(16);
    }
    form->addRow(QStringLiteral("メモ欄ﾀｲﾄﾙ名　初期値"), hbox(page, {EdMemo[0], EdMemo[1]}, false));

    EdHyoMax = new QLineEdit(page);
    EdHyoMax->setObjectName(QStringLiteral("EdHyoMax"));
    EdHyoMax->setMaxLength(5);
    EdHyoMax->setMaximumWidth(60);
    // Both the validator and the KeyGate filter admit only digits. With at most five characters
    // the count ranges from 0 to 99999, and 0 means no limit.
    EdHyoMax->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EdHyoMax));
    EdHyoMax->installEventFilter(new KeyGate(KeyGate::digitsOnly, EdHyoMax));
    form->addRow(QStringLiteral("一回の最大読込件数　（0=無制限)"), hbox(page, {EdHyoMax}));

    grid->addLayout(form, 3, 0, 1, 2);
    grid->setRowStretch(4, 1);
    return page;
}

QWidget* TFrmDrv::buildDetailPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabMeisai"));
    auto* grid = new QGridLayout(page);

    QGroupBox* decimals = box(QStringLiteral("小数点以下桁数"), page);
    auto* decLayout = new QFormLayout(decimals);
    // Quantity decimals offer 0 to 3 places and unit-price decimals 0 or 1. The stored value is
    // the item's text.
    cSuSyo = boundCombo(QStringLiteral("cSuSyo"), QStringLiteral("fSuSyo"),
                        {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, 3);
    cTanSyo = boundCombo(QStringLiteral("cTanSyo"), QStringLiteral("fTanSyo"), {QStringLiteral("0"), QStringLiteral("1")}, 1);
    decLayout->addRow(QStringLiteral("数量"), cSuSyo);
    decLayout->addRow(QStringLiteral("単価"), cTanSyo);
    grid->addWidget(decimals, 0, 0);

    auto* kouRenBox = box(QStringLiteral("項目名称の連動"), page);
    // Stores "0", "1" or "2" by position of the caption.
    rKouRen = boundRadioGroup(kouRenBox, QStringLiteral("rKouRen"), QStringLiteral("fKouRen"),
                              {QStringLiteral("連動する"), QStringLiteral("連動しない"), QStringLiteral("記入しない")},
                              {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}, 0);
    grid->addWidget(kouRenBox, 0, 1);
    auto* taniMdBox = box(QStringLiteral("単位「式」の数量"), page);
    rTaniMd = boundRadioGroup(taniMdBox, QStringLiteral("rTaniMd"), QStringLiteral("fTaniMd"),
                              {QStringLiteral("手動入力"), QStringLiteral("自動入力")}, kOneTwo, 1);
    grid->addWidget(taniMdBox, 0, 2);
    auto* suHaBox = box(QStringLiteral("数量端数処理"), page);
    rSuHa = boundRadioGroup(suHaBox, QStringLiteral("rSuHa"), QStringLiteral("fSuHa"), kRounding, kOneTwoThree, 0);
    grid->addWidget(suHaBox, 1, 0);
    auto* kinHaBox = box(QStringLiteral("金額端数処理"), page);
    rKinHa = boundRadioGroup(kinHaBox, QStringLiteral("rKinHa"), QStringLiteral("fKinHa"), kRounding, kOneTwoThree, 0);
    grid->addWidget(kinHaBox, 1, 1);
    auto* gSyoriBox = box(QStringLiteral("原価計算設定"), page);
    rGSyori = boundRadioGroup(gSyoriBox, QStringLiteral("rGSyori"), QStringLiteral("fGSyori"),
                              {QStringLiteral("原価数量×原価"), QStringLiteral("見積数量×原価")}, kOneTwo, 0);
    grid->addWidget(gSyoriBox, 1, 2);
    auto* yusenBox = box(QStringLiteral("明細第１画面"), page);
    rYusen = boundRadioGroup(yusenBox, QStringLiteral("rYusen"), QStringLiteral("fYusen"),
                             {QStringLiteral("項目優先"), QStringLiteral("品名優先")}, kOneTwo, 0);
    grid->addWidget(yusenBox, 2, 0);
    auto* taniPerBox = box(QStringLiteral("単位「％」の金額計算"), page);
    // Like rFName, this group is bound to no column of the settings row.
    rTaniPer = radioGroup(taniPerBox, QStringLiteral("rTaniPer"),
                          {QStringLiteral("数量×単価"), QStringLiteral("数量×単価÷100")});
    grid->addWidget(taniPerBox, 2, 1);

    auto* form = new QFormLayout;
    // The automatic item number allows nine digits and its category four; they are shown category
    // first, then number.
    DbAHinCD = boundEdit(QStringLiteral("DbAHinCD"), QStringLiteral("fAHinCD"), true, 9);
    DbAHsyCD = boundEdit(QStringLiteral("DbAHsyCD"), QStringLiteral("fAHsyCD"), true, 4);
    form->addRow(QStringLiteral("品ｺｰﾄﾞ未入力時に自動でｺｰﾄﾞをｾｯﾄ"),
                 hbox(page, {label(QStringLiteral("品種"), page), DbAHsyCD, label(QStringLiteral("品番"), page), DbAHinCD}));
    DBEdit5 = boundEdit(QStringLiteral("DBEdit5"), QStringLiteral("fHaHin"), true, 4);
    DBEdit6 = boundEdit(QStringLiteral("DBEdit6"), QStringLiteral("fHaHinCD"), true, 9);
    form->addRow(QStringLiteral("端数調整品番"),
                 hbox(page, {label(QStringLiteral("品種"), page), DBEdit5, label(QStringLiteral("品番"), page), DBEdit6}));
    // The unit-price and amount strings are free text of up to twelve characters.
    DbTanStr = boundEdit(QStringLiteral("DbTanStr"), QStringLiteral("fTanStr"), false, 12);
    DbKinStr = boundEdit(QStringLiteral("DbKinStr"), QStringLiteral("fKinStr"), false, 12);
    form->addRow(QStringLiteral("単価、金額文字　初期値"), hbox(page, {DbTanStr, DbKinStr}));
    // The five labour-rate edits keep the control names DBEdit3, DBEdit4 and DBEdit8 to DBEdit10.
    // They are bound to fRou1 to fRou5 and captioned A to E, so DBRou[2] is DBEdit8, bound to
    // fRou3 and captioned C.
    static const char* kRouNames[5] = {"DBEdit3", "DBEdit4", "DBEdit8", "DBEdit9", "DBEdit10"};
    static const char* kRouLetters[5] = {"A", "B", "C", "D", "E"};
    auto* rou = new QWidget(page);
    auto* rouLayout = new QHBoxLayout(rou);
    rouLayout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 5; ++i) {
        DBRou[i] = boundEdit(QString::fromLatin1(kRouNames[i]), QStringLiteral("fRou%1").arg(i + 1), false, 6);
        DBRou[i]->setMaximumWidth(60);
        rouLayout->addWidget(label(QString::fromLatin1(kRouLetters[i]), rou));
        rouLayout->addWidget(DBRou[i]);
    }
    rouLayout->addStretch(1);
    form->addRow(QStringLiteral("労務単価"), rou);
    // The subtotal text and the 歩掛 choice are bound to no column of the settings row.
    EdSum = new QLineEdit(page);
    EdSum->setObjectName(QStringLiteral("EdSum"));
    EdSum->setMaxLength(64);
    form->addRow(QStringLiteral("小計行　文字"), EdSum);
    // Entry 0, 常に選択, comes before 歩掛１ to 歩掛５, so the index of 歩掛n is n.
    cKakeKu = new QComboBox(page);
    cKakeKu->setObjectName(QStringLiteral("cKakeKu"));
    cKakeKu->addItems({QStringLiteral("常に選択"), QStringLiteral("歩掛１"), QStringLiteral("歩掛２"),
                       QStringLiteral("歩掛３"), QStringLiteral("歩掛４"), QStringLiteral("歩掛５")});
    form->addRow(QStringLiteral("歩掛　初期値"), hbox(page, {cKakeKu}));
    BtMIni3 = new QPushButton(QStringLiteral("明細上書き項目の設定..."), page);
    BtMIni3->setObjectName(QStringLiteral("BtMIni3"));
    // Enabled only when the caller supplies the overwrite-fields dialog; BtMIni3Click also checks
    // for it.
    BtMIni3->setEnabled(bool(services_.editOverwriteFields));
    connect(BtMIni3, &QPushButton::clicked, this, [this] { BtMIni3Click(); });
    form->addRow(QString(), hbox(page, {BtMIni3}));
    grid->addLayout(form, 3, 0, 1, 3);

    QGroupBox* prices = box(QStringLiteral("金額設定、複合、計算式の単価端数処理"), page);
    auto* priceGrid = new QGridLayout(prices);
    // Band k offers the first k+2 rounding entries, so band 1 has 初期設定, 整数 and 10, and band 6 has
    // all eight. Three bands fill a grid row, each as a caption and combo pair; band 4 lands on
    // row 1, columns 0 and 1.
    for (int k = 1; k <= kPriceBands; ++k) {
        auto* combo = new QComboBox(prices);
        combo->setObjectName(QStringLiteral("ComboT%1").arg(k));
        combo->addItems(kPriceRounding.mid(0, k + 2));
        ComboT[k - 1] = combo;
        priceGrid->addWidget(label(kPriceBandCaptions[k - 1], prices), (k - 1) / 3, ((k - 1) % 3) * 2);
        priceGrid->addWidget(combo, (k - 1) / 3, ((k - 1) % 3) * 2 + 1);
    }
    Button8 = new QPushButton(QStringLiteral("初期設定に戻す"), prices);
    Button8->setObjectName(QStringLiteral("Button8"));
    connect(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
    // The reset button sits on the grid row after the bands, at the last combo column.
    priceGrid->addWidget(Button8, 2, 5);
    grid->addWidget(prices, 4, 0, 1, 3);
    grid->setRowStretch(5, 1);
    return page;
}

QWidget* TFrmDrv::buildExpensePage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabKeihi"));
    auto* outer = new QVBoxLayout(page);
    QGroupBox* ranges = box(QStringLiteral("経費区分の品種コード範囲"), page);
    auto* grid = new QGridLayout(ranges);
    // The four category names are free text of up to twenty characters. The fourteen range bounds
    // take up to five digits each.
    for (int i = 0; i < 4; ++i)
        DBunMei[i] = boundEdit(QStringLiteral("DBunMei%1").arg(i + 1), QStringLiteral("fBunMei%1").arg(i + 1), false, 20);
    for (int k = 1; k <= 14; ++k) {
        DBunS[k - 1] = boundEdit(QStringLiteral("DBunS%1").arg(k), QStringLiteral("fBunS%1").arg(k), true, 5);
        DBunE[k - 1] = boundEdit(QStringLiteral("DBunE%1").arg(k), QStringLiteral("fBunE%1").arg(k), true, 5);
        DBunS[k - 1]->setMaximumWidth(64);
        DBunE[k - 1]->setMaximumWidth(64);
    }
    // Categories in page order, each with its two ranges.
    struct Category {
        QWidget* name;
        int first;
    };
    // Each category shows ranges `first` and `first`+1. The page order differs from the column
    // numbers: その他 comes last yet uses fBunS9 to fBunE10, while the last two named categories use
    // 11 to 14.
    const std::array<Category, 7> categories = {{
        {label(QStringLiteral("労務費"), ranges), 1},
        {label(QStringLiteral("諸経費"), ranges), 3},
        {DBunMei[0], 5},
        {DBunMei[1], 7},
        {DBunMei[2], 11},
        {DBunMei[3], 13},
        {label(QStringLiteral("その他"), ranges), 9},
    }};
    grid->addWidget(label(QStringLiteral("区分"), ranges), 0, 0);
    grid->addWidget(label(QStringLiteral("範囲１"), ranges), 0, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("範囲２"), ranges), 0, 4, 1, 3);
    // Row 0 holds the headings, so category i goes on row i+1. Range 1 fills columns 1 to 3 and
    // range 2 columns 4 to 6, each as start, "～" and end. For j = 1 the start goes in column 4 and
    // the end in column 6.
    for (int i = 0; i < 7; ++i) {
        const int r = i + 1;
        grid->addWidget(categories[i].name, r, 0);
        for (int j = 0; j < 2; ++j) {
            const int k = categories[i].first + j;
            grid->addWidget(DBunS[k - 1], r, 1 + j * 3);
            grid->addWidget(label(QStringLiteral("～"), ranges), r, 2 + j * 3);
            grid->addWidget(DBunE[k - 1], r, 3 + j * 3);
        }
    }
    // Stretching the empty column 7 keeps the range columns at their own width.
    grid->setColumnStretch(7, 1);
    outer->addWidget(ranges);
    outer->addStretch(1);
    return page;
}

QWidget* TFrmDrv::buildDisplayPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabHyoji"));
    auto* grid = new QGridLayout(page);

    // Every font combo comes from fillFontCombo and is capped at 200 pixels wide.
    auto fontCombo = [this, page](const QString& name) {
        auto* c = new QComboBox(page);
        c->setObjectName(name);
        fillFontCombo(c);
        c->setMaximumWidth(200);
        return c;
    };
    auto sizeCombo = [page](const QString& name, const QStringList& sizes) {
        auto* c = new QComboBox(page);
        c->setObjectName(name);
        c->addItems(sizes);
        return c;
    };
    // The detail-line font offers sizes 7 to 36, a wider range than the guideSizes lists of the
    // other fonts.
    QStringList gridSizes;
    for (int s = 7; s <= 36; ++s) gridSizes << QString::number(s);

    QGroupBox* fonts = box(QStringLiteral("フォント"), page);
    auto* fontForm = new QFormLayout(fonts);
    Combo1 = fontCombo(QStringLiteral("Combo1"));
    Combo2 = sizeCombo(QStringLiteral("Combo2"), gridSizes);
    fontForm->addRow(QStringLiteral("明細行のﾌｫﾝﾄ"), hbox(fonts, {Combo1, Combo2}));
    cbFont2 = fontCombo(QStringLiteral("cbFont2"));
    cbSize2 = sizeCombo(QStringLiteral("cbSize2"), guideSizes());
    fontForm->addRow(QStringLiteral("品名ﾏｽﾀ"), hbox(fonts, {cbFont2, cbSize2}));
    CbKenFont = fontCombo(QStringLiteral("CbKenFont"));
    CbKenSize = sizeCombo(QStringLiteral("CbKenSize"), guideSizes());
    fontForm->addRow(QStringLiteral("表紙画面のﾌｫﾝﾄ"), hbox(fonts, {CbKenFont, CbKenSize}));
    grid->addWidget(fonts, 0, 0);

    QGroupBox* colours = box(QStringLiteral("明細行の色"), page);
    auto* colourLayout = new QGridLayout(colours);
    List1 = new QListWidget(colours);
    List1->setObjectName(QStringLiteral("List1"));
    List1->addItems(lineKindCaptions());
    List1->setItemDelegate(new LineKindDelegate(*this, List1));
    List1->setMaximumWidth(150);
    // Sized to show every line kind without scrolling: one row's height times the number of line
    // kinds, plus the frame on both sides.
    List1->setMinimumHeight(List1->sizeHintForRow(0) * kLineKinds + 2 * List1->frameWidth());
    // currentRowChanged also follows keyboard moves, so the shapes and check box always show the
    // current line kind.
    connect(List1, &QListWidget::currentRowChanged, this, [this] { List1Click(); });
    ShCol1 = new ColourShape(colours);
    ShCol1->setObjectName(QStringLiteral("ShCol1"));
    ShCol2 = new ColourShape(colours);
    ShCol2->setObjectName(QStringLiteral("ShCol2"));
    // ColourShape calls onMouseUp on a click, which opens the colour dialog for that shape.
    ShCol1->onMouseUp = [this] { chooseShapeColour(ShCol1); };
    ShCol2->onMouseUp = [this] { chooseShapeColour(ShCol2); };
    cBold = new QCheckBox(QStringLiteral("太字"), colours);
    cBold->setObjectName(QStringLiteral("cBold"));
    // clicked fires only on a user's click, so List1Click setting the box does not write back.
    // With no current row the click is ignored.
    connect(cBold, &QCheckBox::clicked, this, [this] {
        const int i = List1->currentRow();
        if (i < 0) return;
        MeiBold[i] = cBold->isChecked();
        List1->viewport()->update();
    });
    colourLayout->addWidget(List1, 0, 0, 4, 1);
    colourLayout->addWidget(label(QStringLiteral("文字"), colours), 0, 1);
    colourLayout->addWidget(ShCol1, 0, 2);
    colourLayout->addWidget(label(QStringLiteral("背景"), colours), 1, 1);
    colourLayout->addWidget(ShCol2, 1, 2);
    colourLayout->addWidget(cBold, 2, 1, 1, 2);
    // The auto-master colour is kept only in shAuto, outside the per-line-kind arrays.
    shAuto = new ColourShape(colours);
    shAuto->setObjectName(QStringLiteral("shAuto"));
    shAuto->onMouseUp = [this] { chooseShapeColour(shAuto); };
    colourLayout->addWidget(label(QStringLiteral("ｵｰﾄﾏｽﾀの色"), colours), 3, 1);
    colourLayout->addWidget(shAuto, 3, 2);
    grid->addWidget(colours, 0, 1);

    // Builds the material guide or the code guide. The letter G or C in the object names tells
    // them apart: SpGBack versus SpCBack.
    auto guideBox = [&](bool material) {
        QGroupBox* g = box(material ? QStringLiteral("材料ｶﾞｲﾄﾞ") : QStringLiteral("ｺｰﾄﾞｶﾞｲﾄﾞ"), page);
        auto* l = new QGridLayout(g);
        const QString p = material ? QStringLiteral("G") : QStringLiteral("C");
        QComboBox* font = fontCombo(material ? QStringLiteral("cbZFont") : QStringLiteral("cbCFont"));
        QComboBox* size = sizeCombo(material ? QStringLiteral("cbZFSize") : QStringLiteral("cbCFSize"), guideSizes());
        auto* back = new QPushButton(QStringLiteral("背景色"), g);
        back->setObjectName(QStringLiteral("Sp%1Back").arg(p));
        auto* text = new QPushButton(QStringLiteral("文字色"), g);
        text->setObjectName(QStringLiteral("Sp%1Font").arg(p));
        auto* select = new QPushButton(QStringLiteral("選択色"), g);
        select->setObjectName(QStringLiteral("Sp%1Select").arg(p));
        // The shape shows the background colour. The two preview labels are its children at (6, 2)
        // and (6, 22), so they are drawn over it.
        auto* shape = new ColourShape(g);
        shape->setObjectName(QStringLiteral("Sh%1Back").arg(p));
        shape->setFixedSize(160, 50);
        shape->setCursor(Qt::ArrowCursor);
        auto* previewText = new QLabel(QStringLiteral("ﾃｷｽﾄ"), shape);
        previewText->setObjectName(QStringLiteral("Lb%1Font").arg(p));
        previewText->move(6, 2);
        auto* previewSelect = new QLabel(QStringLiteral("選択"), shape);
        previewSelect->setObjectName(QStringLiteral("Lb%1Select").arg(p));
        previewSelect->move(6, 22);
        l->addWidget(font, 0, 0);
        l->addWidget(size, 0, 1);
        l->addWidget(shape, 1, 0, 3, 1);
        l->addWidget(back, 1, 1);
        l->addWidget(text, 2, 1);
        l->addWidget(select, 3, 1);
        // Button index 0, 1 and 2 matches chooseGuideColour's background, text and selection.
        for (int which = 0; which < 3; ++which) {
            QPushButton* b = which == 0 ? back : which == 1 ? text : select;
            connect(b, &QPushButton::clicked, this, [this, material, which] { chooseGuideColour(material, which); });
        }
        // Only a user's choice of font or size redraws the previews.
        connect(font, &QComboBox::activated, this, [this] { showGuidePreviews(); });
        connect(size, &QComboBox::activated, this, [this] { showGuidePreviews(); });
        // The members are filled only here, so showGuidePreviews needs both guideBox calls to have
        // run first.
        if (material) {
            cbZFont = font, cbZFSize = size, SpGBack = back, SpGFont = text, SpGSelect = select;
            ShGBack = shape, LbGFont = previewText, LbGSelect = previewSelect;
        } else {
            cbCFont = font, cbCFSize = size, SpCBack = back, SpCFont = text, SpCSelect = select;
            ShCBack = shape, LbCFont = previewText, LbCSelect = previewSelect;
        }
        return g;
    };
    grid->addWidget(guideBox(true), 1, 0);
    grid->addWidget(guideBox(false), 2, 0);

    // The line-number shapes are not line-kind shapes, so chooseShapeColour keeps their colour in
    // the shape alone.
    QGroupBox* lineNumbers = box(QStringLiteral("行番号欄の色"), page);
    auto* lnLayout = new QHBoxLayout(lineNumbers);
    ShGyoF = new ColourShape(lineNumbers);
    ShGyoF->setObjectName(QStringLiteral("ShGyoF"));
    ShgyoB = new ColourShape(lineNumbers);
    ShgyoB->setObjectName(QStringLiteral("ShgyoB"));
    ShGyoF->onMouseUp = [this] { chooseShapeColour(ShGyoF); };
    ShgyoB->onMouseUp = [this] { chooseShapeColour(ShgyoB); };
    cGyoBold = new QCheckBox(QStringLiteral("太字"), lineNumbers);
    cGyoBold->setObjectName(QStringLiteral("cGyoBold"));
    lnLayout->addWidget(label(QStringLiteral("文字"), lineNumbers));
    lnLayout->addWidget(ShGyoF);
    lnLayout->addWidget(label(QStringLiteral("背景"), lineNumbers));
    lnLayout->addWidget(ShgyoB);
    lnLayout->addWidget(cGyoBold);
    lnLayout->addStretch(1);
    grid->addWidget(lineNumbers, 2, 1, Qt::AlignTop);

    QGroupBox* patterns = box(QStringLiteral("明細項目"), page);
    auto* patLayout = new QGridLayout(patterns);
    RbMei1 = new QRadioButton(QStringLiteral("見積書"), patterns);
    RbMei1->setObjectName(QStringLiteral("RbMei1"));
    RbMei2 = new QRadioButton(QStringLiteral("請求書"), patterns);
    RbMei2->setObjectName(QStringLiteral("RbMei2"));
    RbMei3 = new QRadioButton(QStringLiteral("複合単価入力用"), patterns);
    RbMei3->setObjectName(QStringLiteral("RbMei3"));
    // Checked before the toggled signals are connected, so RbMei1Click does not run here; CbMeiPat
    // starts enabled.
    RbMei1->setChecked(true);
    // toggled fires for the button turned off as well as the one turned on. RbMei1Click only reads
    // RbMei1's state, so running twice changes nothing.
    for (QRadioButton* rb : {RbMei1, RbMei2, RbMei3})
        connect(rb, &QRadioButton::toggled, this, [this] { RbMei1Click(); });
    CbMeiPat = new QComboBox(patterns);
    CbMeiPat->setObjectName(QStringLiteral("CbMeiPat"));
    CbMeiPat->addItem(QStringLiteral("見積書（通常）"));
    // Entry 0 is the normal estimate. Entry n is user pattern n, which Button7Click sends as print
    // kind 10+n.
    for (int n = 1; n <= kUserPatterns; ++n) CbMeiPat->addItem(QStringLiteral("ユーザーパターン%1").arg(n));
    CbMeiPat->setCurrentIndex(0);
    Button7 = new QPushButton(QStringLiteral("明細項目設定..."), patterns);
    Button7->setObjectName(QStringLiteral("Button7"));
    // Enabled only when the caller supplies the detail-column dialog.
    Button7->setEnabled(bool(services_.editDetailColumns));
    connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    patLayout->addWidget(RbMei1, 0, 0);
    patLayout->addWidget(CbMeiPat, 0, 1);
    patLayout->addWidget(RbMei2, 1, 0);
    patLayout->addWidget(RbMei3, 2, 0);
    patLayout->addWidget(Button7, 2, 1);
    grid->addWidget(patterns, 1, 1);
    grid->setRowStretch(3, 1);
    return page;
}

QWidget* TFrmDrv::buildReportPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabReport"));
    auto* outer = new QVBoxLayout(page);
    QGroupBox* files = box(QStringLiteral("ﾚﾎﾟｰﾄ ﾌｧｲﾙ名"), page);
    auto* grid = new QGridLayout(files);
    // Slots run down columns of five: slot i goes on row i%5, with its number label in column
    // (i/5)*2 and its edit next to it. The eighth slot, index 7, sits on row 2 in columns 2 and 3.
    for (int i = 0; i < kReportSlots; ++i) {
        ePPat[i] = new QLineEdit(files);
        ePPat[i]->setObjectName(QStringLiteral("ePPat%1").arg(i + 1));
        ePPat[i]->setMinimumWidth(240);
        grid->addWidget(label(QString::number(i + 1), files), i % 5, (i / 5) * 2);
        grid->addWidget(ePPat[i], i % 5, (i / 5) * 2 + 1);
    }
    SpBtn1 = new QToolButton(files);
    SpBtn1->setObjectName(QStringLiteral("SpBtn1"));
    SpBtn1->setText(QStringLiteral("参照..."));
    // Like a speed button it takes no focus, so the report slot keeps it.
    SpBtn1->setFocusPolicy(Qt::NoFocus);
    connect(SpBtn1, &QToolButton::clicked, this, [this] { SpBtn1Click(); });
    // The browse button sits on row 5, below the slots, at the right of column 3.
    grid->addWidget(SpBtn1, 5, 3, Qt::AlignRight);
    outer->addWidget(files);
    // Bound to no column of the settings row.
    CbHin1 = new QCheckBox(QStringLiteral("\"_\"を印刷しない"), page);
    CbHin1->setObjectName(QStringLiteral("CbHin1"));
    outer->addWidget(CbHin1);
    outer->addStretch(1);
    return page;
}

}  // namespace nm
