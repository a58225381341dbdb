// TFrmCvt1 "見積書変換": saves the open estimate in an older version or in
// another product's format. The user picks the format in "見積書の種類",
// OK asks for the file name; the extension of the name chosen picks the
// writer. Before writing, what the format cannot hold is put to the user in
// one question. A cancelled name, a refused format or a failed write keeps
// the dialog open; the estimate itself is never changed.
#pragma once

#include "legacy/conversion_formats.h"

#include <QDialog>

#include <functional>
#include <vector>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace nm {

// The warning of an estimate with construction item numbers of 200 and
// more, which versions 5 and older and the other products cannot hold.
inline const QString kItemNumbersOver199Message = QStringLiteral(
    "この見積書は工事項目コードに199より大きい番号を使用しています。\n\r"
    "バージョン5以前の見積書に変換するには1～199の工事項目コードを使用してください。");
inline const QString kNotConvertibleMessage = QStringLiteral("保存できないファイルの種類です。");
inline const QString kLossQuestionHead = QStringLiteral("選択した形式では次の内容が保存されません。");
inline const QString kLossQuestionTail = QStringLiteral("保存しますか？");

// The value of myVerNo for the estimate of `items` (a work table of
// construction items) under `misNo`: 6 after the beep and the warning when
// its highest item number is 200 or more, else 0.
quint16 ConversionVersionLimit(db::Table& items, const QString& misNo);

// The save dialog: the name chosen, empty when cancelled.
using AskConversionFile = std::function<QString(QWidget* owner, const QString& filter,
                                                const QString& defaultExt, const QString& proposed)>;

class TFrmCvt1 : public QDialog {
    Q_OBJECT
public:
    // `formats`: the table of conversionFormats() (tests give their own).
    explicit TFrmCvt1(ConversionSource source, AskConversionFile askFile = {}, QWidget* parent = nullptr,
                      const ConversionFormats& formats = conversionFormats());

    QGroupBox* RgFile1 = nullptr;
    std::vector<QRadioButton*> RgFile1Items;  // in the order of conversionFormats()
    QPushButton *Button1 = nullptr, *Button2 = nullptr;
    // 6: only the versions 7 and 6 may be written (set before showing).
    quint16 myVerNo = 0;
    // The save dialog's file name, kept from one OK to the next.
    QString FileName;

    // The chosen item, counted from 0.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // Enables the choices that can be written under myVerNo.
    void FormShow();
    // The save run: the name, the format of its extension, the question,
    // the write; closes the dialog when the file is written.
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool writable(const ConversionFormat& format) const;
    bool save(const ConversionFormat& format, const QString& path);

    ConversionSource source_;
    AskConversionFile askFile_;
    const ConversionFormats& formats_;
};

}  // namespace nm
