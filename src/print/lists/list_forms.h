// The twelve forms of the master lists as data: per form the table walked,
// the field the code range applies to, the band heights and design width,
// and the labels of its title, caption and row bands. The list print form
// builds its printable labels from these tables; no form has drawing code
// of its own.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace nm {

// Where a row label's text comes from.
enum class ListText {
    Fixed,        // the caption as given
    Field,        // the field's text as the table gives it
    HasuName,     // fHasu: 1 "四捨五入", 2 "切り捨て", 3 "切り上げ"
    SyuTaiName,   // fSyuTai: 1 "1.ｺｰﾄﾞ" .. 4 "4.労務費"
    KeiKuName,    // fKeiKu: 1 "1.再計算しない" .. 3 "3.自動計算"
    GroupName,    // the name of the customer's group fCD2 in M8GRP.DB
    FormulaName,  // the name of the composite price formula fFTanCD in M9FUK.DB
    SetPart,      // filled by the set walk (heading and component rows)
};

// A label in 0.1 mm from the top-left corner of its band. A label with a
// right edge is right-aligned and its text ends there.
struct ListLabel {
    QString name;
    QString text;  // Fixed: the caption; else the field
    int x = 0, y = 0;
    int right = 0;  // 0: left-aligned at x
    ListText kind = ListText::Fixed;
    bool bold = false;
};

struct ListForm {
    QString formName;      // "TFrmQrTis1"
    bool b4 = false;       // B4 landscape, one column
    QString table;         // the table walked
    bool itemDatabase = false;  // in the item master folder, else the master folder
    QString rangeField;    // the (first) key field the code range applies to
    int openEnd = 9999;    // the end of a range left open
    int titleHeight = 50, captionHeight = 50, rowHeight = 50;  // 0.1 mm
    int pageWidth = 2099;  // design page width, 0.1 mm
    QString title;
    int rangeX = 0;        // x of the range and count text
    // Names of the labels that print begin with one of these.
    QStringList printable{QStringLiteral("L")};
    std::vector<ListLabel> titleBand, captions, rows;
    bool setWalk = false;  // the set item list: heading rows before each set's components
};

// The form of a list kind (5 to 19); `b4` chooses the B4 form of the
// customer (9) and item kind (13) lists. An unknown kind gives an empty form.
ListForm MasterListForm(int repKind, bool b4);

// The range box length of a kind and its printer job title.
int ListRangeLength(int repKind);
QString ListJobTitle(int repKind);

}  // namespace nm
