// The print preview: shows the pages of the page file one at a time, pages
// through them by their offsets (MetaPos), zooms (fit page, 100 %, fit
// width) and hands a print request back to the run (the retry result).
// Only the page shown is held in memory.
#pragma once

#include "print/page_file.h"

#include <QByteArray>
#include <QDialog>
#include <QStringList>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace nm {

class TFrmPrv2 : public QDialog {
public:
    static constexpr int kRetry = 4;   // print on the printer
    static constexpr int kCancel = 2;  // closed

    // `pageFile` missing: no page is shown and paging loads nothing.
    explicit TFrmPrv2(const QString& pageFile, QWidget* parent = nullptr);

    QStringList MetaPos;
    int FZoomScale = 100;
    int PageNumber = 1;
    int IniWidth = 0;
    int ZoomSW = 3;

    QWidget* Panel1;
    QToolButton* BtnFit;
    QToolButton* BtnOrg;
    QToolButton* BtnHaba;
    QToolButton* BtnPrev;
    QToolButton* BtnNext;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* BtnPrt;
    QLabel* Label1;
    QPushButton* Button1;
    QScrollArea* ScrollBox1;
    QFrame* ShBack;
    QFrame* Panel2;
    QWidget* Image1;

    void FormShow();
    void BtnFitClick();
    void BtnOrgClick();
    void BtnHabaClick();
    void BtnNextClick();
    void BtnPrevClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void BtnPrtClick() { done(kRetry); }

    // The metafile of the page shown (empty when none).
    const QByteArray& CurrentPage() const { return page_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Shown modally, the preview is never minimised: the windows behind it
    // wait for it, and nothing would be left to bring it back with.
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadPage(qint64 offset);
    int PageCount() const { return int(MetaPos.size()); }

    PageFileReader myFile_;
    QByteArray page_;
    qint64 nextOffset_ = 0;
    QSize pagePixels_{794, 1123};  // the page at 100 %, from its header
    bool created_ = false;
};

}  // namespace nm
