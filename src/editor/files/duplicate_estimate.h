// Duplicating an estimate into a new unsaved window (CopyNmraFile) and
// carrying an invoice over into the next one (KurikosiNmraFile), both from
// an estimate file the caller has written.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace nm {

class TFrmDbm;
class TFrmMis;

// The caption of a copy: newCaption + n + " ～ " + srcCaption for the first
// n from 1 that no caption in `taken` has, up to 499 (499 when all are
// taken).
QString copyCaption(const QString& newCaption, const QString& srcCaption,
                    const QStringList& taken);

// The amount of the old invoice by the tax handling fZSyori: 1 fKin plus the
// tax rounded to whole yen by fZHasu, 2 fKin, 3 fSouKin, otherwise 0.
double oldInvoiceAmount(int zSyori, double kin, int zRitsu, int zHasu, double souKin);

// Turns the estimate `key` in the data module's tables into the carried-over
// invoice, dated `now`: the header takes the amount still owed, the
// payments 0, the status 4 and today's document date; deleteSW 0 removes
// every line and every construction item but item 0, 1 keeps the items, the
// call lines and the headings and numbers the kept lines anew. False (and
// nothing changed) when the header row is missing. The tables are left
// closed.
bool carryOverEstimate(TFrmDbm& dbm, const QString& key, int deleteSW, const QDateTime& now);

// CopyNmraFile: opens the file as a new unsaved estimate window and gives it
// the copy caption and its backup name. nullptr when the file could not be
// opened; no other window is touched then.
TFrmMis* CopyNmraFile(const QString& myFileName, const QString& srcCaption,
                      const QString& newCaption);

// KurikosiNmraFile: the copy captioned "繰越", carried over and recalculated,
// its tree and status bar redrawn. nullptr when the open failed.
TFrmMis* KurikosiNmraFile(const QString& myFileName, const QString& srcCaption, int deleteSW);

}  // namespace nm
