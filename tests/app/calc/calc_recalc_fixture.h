// A data module over scratch folders with every table created (work tables,
// settings, masters, item master), for the tests of line amounts, the full
// recalculation and the deletion of zero lines: writers of header, item and
// line rows and readers of totals vectors.
#pragma once

#include "app/calc/totals/totals_vector.h"
#include "app/calc/calc_master_fixture.h"

#include <array>

namespace nm::test {

// The tables of an estimate by file name.
inline const QString kHeaderFile = QStringLiteral("M10KENMEI.DB");
inline const QString kItemFile = QStringLiteral("M10KBN.DB");
inline const QString kLineFile = QStringLiteral("M9MEISAI.DB");

class RecalcFixture : public CalcMasterFixture {
protected:
    // The header with the calculation settings the tests assume unless they
    // give others: amounts half up, no per-cent unit, tax processing 1 at
    // 10 % rounded half up, payments from the lines.
    void addEstimate(const Values& values = {}) {
        Values row = {{"fKinHa", 1}, {"fTaniPer", 0}, {"fZSyori", "1"}, {"fZRitsu", 10},
                      {"fZHasu", "1"}, {"fHasu", 1}, {"fNyuKu", 0}};
        row.insert(row.end(), values.begin(), values.end());
        addHeader(row);
    }

    void addItem(int kouNo, int parent, const Values& values = {}) {
        Values row = {{"fMisNo", kMisNo}, {"fKouNo", kouNo}, {"fOKouNo", parent}, {"fFLG", 1}};
        row.insert(row.end(), values.begin(), values.end());
        append(dbm->DbIni, kItemFile, row);
    }

    // The 26 totals of an item, or of the header for kouNo -1.
    TotalsVector totalsOf(int kouNo) {
        const bool header = kouNo < 0;
        const QString file = header ? kHeaderFile : kItemFile;
        const QVariantList key = header ? QVariantList{kMisNo} : QVariantList{kMisNo, kouNo};
        TotalsVector v{};
        for (int i = 0; i < kTotalsSize; ++i) {
            const char* name = i < kBlockSize
                                   ? (header ? kHeaderBlockFields[i] : kItemBlockFields[i])
                                   : (header ? kHeaderFurtherFields[i - kBlockSize]
                                             : kItemFurtherFields[i - kBlockSize]);
            v[i] = rowValue(file, key, QString::fromLatin1(name)).toDouble();
        }
        return v;
    }
};

}  // namespace nm::test
