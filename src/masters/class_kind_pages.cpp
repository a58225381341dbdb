// TFrmHin: the class page "分類登録" (with the kind list beside it), the
// kind page "品種登録" (with the formula list).
#include "app/data_module.h"
#include "app/masters/class_moves.h"
#include "app/masters/item_fields.h"
#include "controls/control_errors.h"
#include "editortools/common/wait_cursor.h"
#include "masters/digit_edits.h"
#include "masters/item_master_window.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace nm {

namespace {

// Makes one column per (field, title) pair, in order. fCD is 56 wide and every other field 200.
// readOnly applies to all of them.
std::vector<TColumn> plainColumns(const std::vector<std::pair<const char*, const char*>>& fields, bool readOnly) {
    std::vector<TColumn> out;
    for (const auto& [field, title] : fields) {
        TColumn c;
        c.FieldName = QString::fromLatin1(field);
        c.Title = QString::fromUtf8(title);
        c.Width = c.FieldName == QLatin1String("fCD") ? 56 : 200;
        c.ReadOnly = readOnly;
        out.push_back(c);
    }
    return out;
}

// Each page grid is named, bound to its source and shows whole titles.
TNMGrid* makeGrid(QWidget* parent, const char* name, TDataSource* source) {
    auto* grid = new TNMGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->SetDataSource(source);
    grid->SetWholeTitles(true);
    return grid;
}

// With no selected field this returns an empty name, so the double-click handlers below do
// nothing.
QString selectedFieldName(TNMGrid& grid) {
    db::Field* f = grid.SelectedField();
    return f ? f->FieldName() : QString();
}

}  // namespace

// The class grid takes two thirds of the width and the read-only kind list one third. A
// double-click on a kind writes its code into the current class row, but only while the class
// grid's selected column is fHinsyu.
void TFrmHin::buildClassPage(QWidget* page) {
    auto* split = new QSplitter(Qt::Horizontal, page);
    DBGrd3 = makeGrid(split, "DBGrd3", DsrHme);
    DBGrd3->SetColumns(plainColumns({{"fCD", "コード"}, {"fHinsyu", "品種"}, {"fMei", "名  称"}}, false));
    // The kind list reads the data module's TblHsy, not this form's. installKindEvents refreshes
    // it when kinds change.
    DsrHsy2->SetDataSet(&dbm_.TblHsy);
    DBGrd4 = makeGrid(split, "DBGrd4", DsrHsy2);
    DBGrd4->SetColumns(plainColumns({{"fCD", "コード"}, {"fMei", "名称"}}, true));
    DBGrd4->SetOptions(dgTitles | dgRowSelect);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(split);
    DBGrd3->OnColEnter = [this] { columnEntered(*DBGrd3, ClassFieldRules()); };
    AcceptOnlyDigitsInColumns(*DBGrd3, {QStringLiteral("fCD"), QStringLiteral("fHinsyu")});
    DBGrd4->OnDblClick = [this] {
        if (selectedFieldName(*DBGrd3) != QLatin1String("fHinsyu") || !TblHme.Active()) return;
        const QVariant kind = dbm_.TblHsy.FieldByName("fCD").Value();
        // The edit runs inside RunReported, and its result is not used here. The focus goes back
        // to the class grid whether or not the edit succeeded.
        RunReported([&] {
            DsrHme->Edit();
            TblHme.FieldByName("fHinsyu").SetValue(kind);
            DsrHme->RecordChanged();
        });
        DBGrd3->setFocus();
    };
}

// This page mirrors the class page: a double-click on a formula writes its fCD into the kind's
// fFTanCD, but only while that column is selected.
void TFrmHin::buildKindPage(QWidget* page) {
    auto* split = new QSplitter(Qt::Vertical, page);
    DBGrd1 = makeGrid(split, "DBGrd1", DsrHsy);
    DBGrd2 = makeGrid(split, "DBGrd2", DsrFuku);
    DBGrd2->SetColumns(plainColumns({{"fCD", "式Ｎｏ"}, {"fMei", "名称"}, {"fSiki1", "複合単価計算式"}}, true));
    DBGrd2->SetOptions(dgTitles | dgRowSelect);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(split);
    DBGrd1->OnColEnter = [this] { columnEntered(*DBGrd1, KindFieldRules()); };
    AcceptOnlyDigitsInColumns(*DBGrd1, {QStringLiteral("fCD"), QStringLiteral("fFTanCD")});
    DBGrd2->OnDblClick = [this] {
        if (selectedFieldName(*DBGrd1) != QLatin1String("fFTanCD") || !TblHsy.Active()) return;
        const QVariant formula = TblFuku.FieldByName("fCD").Value();
        RunReported([&] {
            DsrHsy->Edit();
            TblHsy.FieldByName("fFTanCD").SetValue(formula);
            DsrHsy->RecordChanged();
        });
        DBGrd1->setFocus();
    };
}

void TFrmHin::installClassEvents() {
    ApplyFieldRules(TblHme, ClassFieldRules());
    // This records the code the row had before editing. A value of 0 makes BeforePost skip the
    // item move, and AfterCancel and AfterPost set it back to 0.
    TblHme.AfterEdit = [this](db::Table& t) { oldBunCD_ = t.FieldByName("fCD").AsInteger(); };
    TblHme.AfterCancel = [this](db::Table&) { oldBunCD_ = 0; };
    TblHme.BeforePost = [this](db::Table& t) {
        CheckRequiredFields(t, ClassFieldRules());
        const int now = t.FieldByName("fCD").AsInteger();
        // For example, when class 12 is edited to 15, oldBunCD_ is 12 and now is 15, so the items
        // move. An unchanged code returns at once.
        if (oldBunCD_ == 0 || now == oldBunCD_) return;
        db::Table lookup(t.GetDatabase(), t.TableName());
        lookup.Open();
        // A separate cursor looks for the new code. If it is already taken, nothing moves.
        if (lookup.FindKey({now})) return;  // left to the key check
        // The items move and the class row is posted in one transaction:
        // AfterPost commits it; when the post fails, the items go back as
        // soon as the failure has left the post.
        classMove_ = std::make_unique<db::Database::Transaction>(dbm_.DbHin);
        // When AfterPost runs first, it has already committed and cleared classMove_, so this
        // deferred reset finds nothing to do.
        QTimer::singleShot(0, this, [this] { classMove_.reset(); });
        WaitCursor wait;
        // The move runs after the transaction is opened, so it commits or rolls back together with
        // the class row.
        MoveClassItems(dbm_, oldBunCD_, now);
    };
    TblHme.AfterPost = [this](db::Table&) {
        if (classMove_) {
            classMove_->Commit();
            classMove_.reset();
        }
        oldBunCD_ = 0;
        // Deferred until the post has returned, this reloads the class list, the items table and
        // the record count.
        QTimer::singleShot(0, this, [this] {
            LoadClassList();
            if (TblHin.Active()) {
                TblHin.Refresh();
                DsrHin->DataSetChanged();
            }
            ShowRecordCount();
        });
    };
}

void TFrmHin::DeleteClassRow() {
    if (!TblHme.Active() || TblHme.IsEmpty()) return;
    // Any pending edit is settled first. If that fails, nothing is asked or deleted.
    if (!RunReported([this] { DsrHme->CheckBrowseMode(); })) return;
    const int code = TblHme.FieldByName("fCD").AsInteger();
    messages().beep();
    if (showMessage(DeleteClassQuestion(code), MsgIcon::Warning, MsgButtons::OkCancel) != MsgResult::Ok) return;
    RunReported([&] {
        WaitCursor wait;
        DeleteClass(dbm_, code);
    });
    // The refresh runs even when DeleteClass reported a failure, so the grids show what the table
    // now holds.
    TblHme.Refresh();
    DsrHme->DataSetChanged();
    LoadClassList();
    if (TblHin.Active()) {
        TblHin.Refresh();
        DsrHin->DataSetChanged();
    }
    ShowRecordCount();
}

void TFrmHin::installKindEvents() {
    ApplyFieldRules(TblHsy, KindFieldRules());
    // Blank text clears the field. Other text must be an integer that names an existing formula;
    // for example, "7" is stored as 7 if formula 7 exists. Anything else is refused with a beep
    // and a warning, and throwing Abort keeps the text out of the field.
    TblHsy.FieldByName("fFTanCD").OnSetText = [this](db::Field& f, const QString& text) {
        if (text.trimmed().isEmpty()) {
            f.Clear();
            return;
        }
        bool ok = false;
        const int code = text.trimmed().toInt(&ok);
        // The lookup searches its own cursor on the formula table, not TblFuku itself.
        db::Table formulas(TblFuku.GetDatabase(), TblFuku.TableName());
        formulas.Open();
        if (!ok || !formulas.FindKey({code})) {
            messages().beep();
            showMessage(QStringLiteral("\r\n複合単価式が設定されていません"), MsgIcon::Warning);
            throw Abort();
        }
        f.SetAsInteger(code);
    };
    // A 50-character display column. Its text is the name of the formula whose code the shown
    // record holds, and it is empty when the code is null or names no formula.
    db::Field& name = TblHsy.AddDisplayField({QStringLiteral("fFTanMei"), db::FieldType::Alpha, 50});
    name.OnGetText = [this](const db::Field&) -> QString {
        const QVariant code = DsrHsy->DisplayRecord().FieldByName("fFTanCD").Value();
        if (code.isNull()) return {};
        db::Table formulas(TblFuku.GetDatabase(), TblFuku.TableName());
        formulas.Open();
        return formulas.FindKey({code}) ? formulas.FieldByName("fMei").AsString() : QString();
    };
    TblHsy.BeforePost = [](db::Table& t) { CheckRequiredFields(t, KindFieldRules()); };
    // The kind list beside the classes reads the kinds through the data
    // module's cursor: a kind posted or deleted here shows there at once.
    const auto kindsChanged = [this](db::Table&) {
        ShowRecordCount();
        if (!dbm_.TblHsy.Active()) return;
        dbm_.TblHsy.Refresh();
        DsrHsy2->DataSetChanged();
    };
    // A post and a delete both refresh the count and the kind list on the class page.
    TblHsy.AfterPost = kindsChanged;
    TblHsy.AfterDelete = kindsChanged;
}

}  // namespace nm
