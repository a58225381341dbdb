// The composite price dialog TFrChgFuku; see composite_change_dialog.h.
#include "editortools/calc/composite_change_dialog.h"

#include "app/calc/calc_support.h"
#include "app/calc/lines/composite_price.h"
#include "app/calc/lines/line_amounts.h"
#include "app/data_module.h"
#include "editortools/common/dialog_parts.h"
#include "editortools/common/shown_errors.h"
#include "editortools/lines/labour_rate_dialog.h"
#include "platform/db/table.h"
#include "platform/utf8_text.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

namespace {


// The selection dialog of the line's labour rates, asking with the
// question's two messages.
int askLabourRate(QWidget* owner, TFrmDbm& dbm, db::Table& line, const LabourRateQuestion& q) {
    TFrSelKake dialog(owner);
    dialog.FormKind = 1;
    dialog.SetKakeValue(dbm.TblHsy, q.hinsyu, line);
    dialog.LbMsg1->setText(q.message1);
    dialog.LbMsg2->setText(q.message2);
    // A cancelled selection returns 0. compute treats 0 as outside 1..5 and returns false, so this
    // dialog stays open.
    return dialog.exec() == QDialog::Accepted ? dialog.SelCD : 0;
}

}  // namespace

TFrChgFuku::TFrChgFuku(QWidget* owner, TFrmDbm& dbm, const EstimateContext& ctx, db::Table& header,
                       db::Table& line, bool priceColumn, LabourRateChooser chooser)
    : QDialog(owner), dbm_(dbm), ctx_(ctx), header_(header), line_(line), priceColumn_(priceColumn),
      chooser_(std::move(chooser)) {
    setObjectName(QStringLiteral("FrChgFuku"));
    setWindowTitle(u("複合単価に変更"));
    auto* layout = new QVBoxLayout(this);
    RgTan = radioGroup(this, QStringLiteral("RgTan"), u("単価"),
                       {"マスタ単価で複合値を計算", "入力単価で複合値を計算"}, layout);
    // Master prices are preselected, so tankaSW is 0 unless the user switches to entered prices.
    RgTan->button(0)->setChecked(true);
    const OkCancelButtons buttons = makeOkCancelButtons(this, "BtnOk", "BtnCancel");
    BtnOk = buttons.ok;
    BtnCancel = buttons.cancel;
    layout->addLayout(buttons.row);
    // Tests or callers may pass their own chooser; only the default one opens the selection dialog
    // on this line's rates.
    if (!chooser_)
        chooser_ = [this](const LabourRateQuestion& q) { return askLabourRate(this, dbm_, line_, q); };
    connect(BtnOk, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrChgFuku::OkClick() {
    bool chosen = false;
    // Accepts only when compute ran without throwing and returned true; a thrown error or a
    // cancelled rate choice leaves the dialog open.
    if (!runShowingErrors([&] { chosen = compute(); }) || !chosen) return;
    accept();
}

bool TFrChgFuku::compute() {
    // Reset first, so each early `return true` below closes the dialog with 0.
    RetKin = 0;
    db::Table kinds(dbm_.DbTbl, QStringLiteral("M7HINCD.DB"));
    kinds.Open();
    // A missing kind, a null formula code or a missing formula row all count as "no formula" and
    // give RetKin 0.
    if (!kinds.FindKey({line_.FieldByName("fHinsyu").AsInteger()})) return true;
    const db::Field& code = kinds.FieldByName("fFTanCD");
    if (code.IsNull()) return true;
    db::Table fuk(dbm_.DbTbl, QStringLiteral("M9FUK.DB"));
    fuk.Open();
    if (!fuk.FindKey({code.AsInteger()})) return true;

    // The unit price column reads fSiki1 and fMaru1; any other column reads fSiki2 and fMaru2.
    QString formula = fuk.FieldByName(priceColumn_ ? "fSiki1" : "fSiki2").AsString().trimmed();
    const QChar digit = RoundingDigitOf(fuk.FieldByName(priceColumn_ ? "fMaru1" : "fMaru2"));
    // Radio id 1 (entered prices) becomes tankaSW 2; id 0 (master prices) becomes 0.
    const int tankaSW = RgTan->checkedId() == 1 ? 2 : 0;

    if (formula.contains(u'T')) {
        int column = 1;
        int set = 0;
        // Counts the nonzero labour factors and keeps the last one. For example, fMKake1 = 0 and
        // fMKake3 = 1.5 give set 1 and column 3 without a question; two nonzero factors ask the
        // chooser.
        for (int j = 1; j <= 5; ++j)
            if (NumValue(line_.FieldByName(QStringLiteral("fMKake%1").arg(j))) != 0) ++set, column = j;
        if (set == 0) column = 1;
        if (set >= 2) {
            LabourRateQuestion q;
            q.hinsyu = line_.FieldByName("fHinsyu").AsInteger();
            q.hinCD = line_.FieldByName("fHinCD").AsString();
            q.message1 = u("設定された式に選択歩掛があります。歩掛を選択してください。");
            q.message2 = u("式：") + formula;
            column = chooser_(q);
            // A chooser answer outside 1..5 returns false with RetKin still 0.
            if (column < 1 || column > 5) return false;
        }
        formula = WithLabourColumn(formula, column);
    }
    int kakeKu = 0;
    RetKin = FukuTanCalc(dbm_, ctx_, header_, line_, formula, digit, tankaSW, kakeKu);
    return true;
}

}  // namespace nm
