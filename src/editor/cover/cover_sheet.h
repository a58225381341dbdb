// The behaviour of the estimate window's cover sheet (page Tbs1): the entry
// handlers of the header fields, the key filters of its edits, the hints on
// entry, the look-ups in the masters with the registration of new customers
// and persons at the header's post, the date and era fields, the tax and
// rounding settings with their recalculation offers and the tax-inclusive
// columns, the print kind with the order status and the condition names,
// the memo pages, and the buttons that open the detail dialogs.
//
// One CoverSheet is made by the window when its pages are built and lives
// as the window's child named "CoverSheet"; the window deletes it first
// when it goes, so no handler runs on a half-destroyed window. The handler
// names are the ones the documents use (TblKenfTeiCDValidate ...). The
// pieces live in files of their own: cover_sheet.cpp (fields of the sheet,
// header post, dialogs), tax_settings.cpp, print_kind.cpp, memo_pages.cpp.
#pragma once

#include "platform/db/field.h"

#include <QObject>
#include <QString>

class QLineEdit;
class QPushButton;

namespace nm {

class CoverHost;

class CoverSheet : public QObject {
    Q_OBJECT
public:
    explicit CoverSheet(CoverHost& window);
    ~CoverSheet() override;

    // The cover sheet of a window (nullptr while it has none).
    static CoverSheet* of(CoverHost& window);

    // ---- Customer, person, group, own company.
    void TblKenfTeiCDValidate(db::Field& field);
    void TblKenfTanCDValidate(db::Field& field);
    void TblKenfGrpCDValidate(db::Field& field);
    void TblKenfSyaCDSetText(db::Field& field, const QString& text);
    // ---- Honorific, conditions, labour prices, generic entry.
    void TblKenfKeiCDSetText(db::Field& field, const QString& text);
    void TblKenfKMeiSetText(db::Field& field, const QString& text);
    void TblKenfRoumu1SetText(db::Field& field, const QString& text);
    void TblKenfMisNoSetText(db::Field& field, const QString& text);
    // ---- Date and era.
    void TblKenfYY2SetText(db::Field& field, const QString& text);
    void CbGengo1Change(int index);
    // ---- Header post.
    void TblKenBeforePost();
    void TblKenAfterPost();
    // ---- Detail dialogs.
    void BtTisClick();
    void BtTntClick();
    void BtMLogClick();

    // ---- Tax and rounding settings (tax_settings.cpp).
    void TblKenfTanKuSetText(db::Field& field, const QString& text);
    void TblKenfHasuSetText(db::Field& field, const QString& text);
    void TblKenfZHasuSetText(db::Field& field, const QString& text);
    void TblKenfZRitsuSetText(db::Field& field, const QString& text);
    void TblKenfZSyoriSetText(db::Field& field, const QString& text);
    void TblKenfZRitsuValidate(db::Field& field);
    // Shows the tax-inclusive total of the totals bar for tax processing 3,
    // hides it for any other value.
    void SetZeikomiLabel(int zSyori);
    // The grid's tax-inclusive price and amount columns shown or removed.
    void setTaxInclusiveColumns(bool show);
    void BtMisDrvClick();

    // ---- Print kind, order status, condition names (print_kind.cpp).
    void TblKenfPHyoSetText(db::Field& field, const QString& text);
    void TblKenfPHyoValidate(db::Field& field);
    // False when the status was refused (the focus goes back to the field).
    bool EditJyuKuExit();
    void BtSeiClick();

    // ---- Memo pages (memo_pages.cpp).
    void TabCtl1Changing();
    void TabCtl1Change(int page);
    void SpTabMeiClick();
    // Sets the title of tab `page` as SpTabMeiClick does with an answer.
    void setMemoTitle(int page, const QString& answer);

    // The edit or button of the sheet with that name.
    QLineEdit* edit(const QString& name) const;
    QPushButton* button(const QString& name) const;

protected:
    // The key filters of the numeric, code and labour-price edits, and the
    // last key of the honorific edit.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void installFieldHandlers();
    void installEditBehaviour();
    void installButtons();
    void installTaxHandlers();
    void installPrintKindHandlers();
    void installMemoPages();
    void removeHandlers();

    // Puts the header into edit state when it is browsing.
    void editHeader();
    db::Field& header(const char* field) const;
    void showCodeName(const char* box, const char* field, int code);
    void enterField(const QString& control, int hint, bool hasGuide);
    // The full recalculation without its dialog, run once the entry that
    // asked for it has been stored.
    void recalcLater(const QString& sender, bool detachBeforePost);
    void showMemoText();
    void memoTextEdited();

    CoverHost& w_;
    bool shiftFlg_ = false;    // ShiftFLG: Shift alone held with the honorific's last key
    int previousKind_ = 0;     // EditInsHyoudai.Tag while a print kind change is processed
    bool loadingMemo_ = false;
};

}  // namespace nm
