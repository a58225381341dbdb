// The estimate list (件名一覧表) on a layout of report kind 6: one detail
// line per listed estimate file, each file read whole into the work tables
// under the key "zzz", its values put into the line's print items and its
// rows deleted again; the list's filter in the page head and the running
// totals of the printed estimates in every page foot.
#pragma once

#include "estimatefile/filelist/list_print_port.h"
#include "print/print_form.h"

#include <QDate>

#include <functional>

namespace nm {

class TFrmDbm;

// Reads an estimate file into the work tables under `key` by the reader
// of its extension; the version read, or 99 and below when nothing was
// read (also when no reader takes the extension).
using EstimateFileLoader = std::function<int(const QString& file, const QString& key)>;

// The key the listed estimates are read under, apart from every window's.
inline const QString kListedEstimateKey = QStringLiteral("zzz");

class TFrmQr7 : public TFrmQr0 {
public:
    TFrmQr7(TFrmDbm& dbm, filelist::FileListPrintRequest list, EstimateFileLoader load, QWidget* parent = nullptr);
    ~TFrmQr7() override;

    QDate Today = QDate::currentDate();
    int PrtRow = 1;
    // Running totals of the printed estimates.
    double wgMKin = 0, wgGKin = 0, wgZei = 0, wgZBKin = 0, wgZKKin = 0;
    double wgMZai = 0, wgGZai = 0, wgMRou = 0, wgGRou = 0, wgMKei = 0, wgGKei = 0;
    double wgMTa0 = 0, wgGTa0 = 0, wgMTa1 = 0, wgGTa1 = 0, wgMTa2 = 0, wgGTa2 = 0;
    double wgMTa3 = 0, wgGTa3 = 0, wgMTa4 = 0, wgGTa4 = 0;
    double wgZenSei = 0, wgNyukin = 0;

    // The page head items of the list's filter, in layouts 1 and 2.
    void SetFixedLabel2();
    // Every page on the program's printer or, with PrevFlg, in the preview.
    void PrintMyReport() override;

private:
    void PrintPageHeader();
    void PrintFileLine(int y);
    void FillFileLine(const filelist::FileListRow& row, int d);
    void FillDamagedLine(const filelist::FileListRow& row, int d);
    void PrintPageFooter(int y);
    void FillTotals();
    QString SubFolder(const filelist::FileListRow& row) const;
    void SetNumber(int key, int item, double value);
    void ZeroEmptyHeaderFields();

    TFrmDbm& dbm_;
    filelist::FileListPrintRequest list_;
    EstimateFileLoader load_;
};

}  // namespace nm
