// The calculators "単価・原価計算（範囲×％）" TFrmKei1 and
// "単価・原価計算（合計×％）" TFrmKei2: a total of the construction item's
// lines, chosen in Combo1, times a percent (or a price), rounded by the
// estimate's rounding of unit prices. The result stays in RetKin; the
// estimate window writes it into the current line after OK.
#pragma once

#include "app/calc/totals/range_totals.h"

#include <QDialog>
#include <QStringList>
#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nm {

namespace db {
class Table;
}

// What both calculators round their result with.
struct ResultRounding {
    int hasu = 0;    // header fHasu
    int tanSyo = 1;  // unit-price decimals
};

class TFrmKei1 : public QDialog {
    Q_OBJECT
public:
    // header: the estimate's header row (the labour unit prices fRoumu1-5).
    TFrmKei1(QWidget* owner, db::Table& header, ResultRounding rounding);

    // The lines walked: those of `item` between LStrGyo and LEndGyo.
    void SetMeiRange(const ItemLines& item);
    // Recomputes the seven totals for the range shown.
    void HaniKeisan();
    // What "範囲変更" shows the range dialog with: the current line and the
    // number of lines of the item.
    void SetRangeDialogLines(int curGyoNo, int maxGyo);

    double Total(int index) const { return totals_[size_t(index)]; }

    QComboBox* Combo1 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLabel* LSu = nullptr;
    QLabel* LSiki = nullptr;
    QLabel* LKin = nullptr;
    QLabel* LStrGyo = nullptr;
    QLabel* LEndGyo = nullptr;
    QComboBox* CbRou1 = nullptr;
    QPushButton* Button3 = nullptr;  // 範囲変更
    QPushButton* Button1 = nullptr;  // OK
    QPushButton* Button2 = nullptr;  // ｷｬﾝｾﾙ

    double RetKin = 0;
    int myIndex = 0;  // the range dialog's choice
    std::array<double, 5> myRoum{};

    void Combo1Change();
    void Button3Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void recompute();
    bool percentItem() const;

    db::Table& header_;
    ResultRounding rounding_;
    std::unique_ptr<ItemLines> item_;
    RangeTotals totals_{};
    int curGyoNo_ = 0;
    int maxGyo_ = 0;
};

class TFrmKei2 : public QDialog {
    Q_OBJECT
public:
    // bunMei: the names of the four extra expense categories (fBunMei1-4 of
    // the settings).
    TFrmKei2(QWidget* owner, const QStringList& bunMei, ResultRounding rounding);

    // Totals every line of the item but line currentGyoNo and shows the
    // chosen one.
    void SetActiveMei(const ItemLines& item, int currentGyoNo);

    double Total(int index) const { return totals_[size_t(index)]; }

    QLineEdit* Edit1 = nullptr;  // the total
    QComboBox* Combo1 = nullptr;
    QLineEdit* Edit3 = nullptr;  // percent
    QLabel* LKin = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    double RetKin = 0;

    void Combo1Change();

private:
    void recompute();

    ResultRounding rounding_;
    ItemTotals totals_{};
};

}  // namespace nm
