// What a layout reader builds: the printable objects on their band panels
// and the page model of the layout. The print forms of the documents are
// built on it.
#pragma once

#include "layoutobjects/device_geometry.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

#include <array>

namespace nm {

// Per page layout 1-7 (index 0 unused).
template <typename T>
using PerLayout = std::array<T, 8>;

struct TPageModel {
    int RepKind = 1;
    int Version = 0;
    int Qr0_Page_LeftMargin = 0, Qr0_Page_TopMargin = 0, Qr0_Page_RightMargin = 0,
        Qr0_Page_BottomMargin = 0;
    int Qr0_Page_PaperSize = 9;  // platform paper number
    int Qr0_Page_Width = 0, Qr0_Page_Length = 0;  // user size, 0.1 mm
    int Qr0_Width = 0, Qr0_Height = 0;            // inch sizes in form pixels
    bool Landscape = false;         // Qr0_Page_Orientation
    bool PrinterLandscape = false;  // Qr0_PrinterSettings_Orientation: forced on the printer
    int PgSta = 0, PgInt = 0, PgPat = 0;
    int rSu1 = 0, rSyo0 = 0, rSu0 = 0, rTan0 = 0, rKin0 = 0;
    bool rSyousu = false;
    QString rJiyoM1, rJiyoM2, rZenM1, gTitle2, rRepStr;
    int HeadSW = 1;
    int rRuiKu = 0;
    QString YMDFormat1 = QStringLiteral("yy/mm/dd"), YMDFormat2 = QStringLiteral("mm/dd");
    int GyoHeight = 0, QRBand1_Size_Height = 0, QRBand2_Size_Height = 0;
    int rGyo1 = 0, rGyo2 = 0, Pg2Height = 0, Pg2DHeight = 0;  // old layouts
    int Pg1HHeight = 0, Pg1CHeight = 0, Pg1DHeight = 0, Pg1FHeight = 0;
    bool HyosiSW = false;
    PerLayout<int> PgGyo{}, PgHHeight{}, PgCHeight{}, PgDHeight{}, PgFHeight{};
    PerLayout<bool> UseHead{}, UseGHead{}, UseDetail{}, UseFoot{};
    PerLayout<int> PgHeadNo{}, PgGHeadNo{}, PgDetailNo{}, PgFootNo{};
    bool Pg2HFlg = false, Pg2CFlg = false, Pg2DFlg = false, Pg2FFlg = false, Page2Flg = false;
};

class TLayoutForm : public QWidget, public TPrintOwner {
public:
    explicit TLayoutForm(QWidget* parent = nullptr);

    QWidget* NMBand1;  // page head and column head
    QWidget* NMBand2;  // detail and page foot
    TPageModel Page;
    // Sort keys (band x 1000 + drawing order) followed by the object names.
    QStringList DrawOrder;

    // The object of that name among the form's objects, or null. Looked up
    // in an index of the names, made again after objects came or went.
    template <typename T = QWidget>
    T* Find(const QString& name) const {
        return dynamic_cast<T*>(FindWidget(name));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* FindWidget(const QString& name) const;
    mutable QHash<QString, QWidget*> index_;
    mutable bool stale_ = true;
};

}  // namespace nm
