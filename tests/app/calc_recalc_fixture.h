// A data module over scratch folders with every table created (work tables,
// settings, masters, item master), for the tests of line amounts, the full
// recalculation and the deletion of zero lines: writers of header, item and
// line rows, readers of totals vectors, and a dump of the estimate's rows.
#pragma once

#include "app/calc/totals_vector.h"
#include "calc_master_fixture.h"

#include <QStringList>
#include <array>
#include <map>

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

    void setRow(const QString& file, const QVariantList& key, const Values& values) {
        db::Table t(dbm->DbIni, file);
        t.Open();
        ASSERT_TRUE(t.FindKey(key)) << file.toStdString();
        t.Edit();
        for (const auto& [name, value] : values) t.FieldByName(name).SetValue(value);
        t.Post();
    }

    QVariant rowValue(const QString& file, const QVariantList& key, const QString& field) {
        db::Table t(dbm->DbIni, file);
        t.Open();
        if (!t.FindKey(key)) {
            ADD_FAILURE() << "no row in " << file.toStdString();
            return {};
        }
        return t.FieldByName(field).Value();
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

    // Every row of the header, item and line tables as text, keyed by table
    // and primary key.
    std::map<QString, QString> dump() {
        std::map<QString, QString> d;
        for (const QString& file : {kHeaderFile, kItemFile, kLineFile}) {
            db::Table t(dbm->DbIni, file);
            t.Open();
            const QStringList key = t.Definition().primaryKey;
            for (; !t.Eof(); t.Next()) {
                QStringList k{file};
                for (const QString& f : key) k << t.FieldByName(f).AsString();
                QStringList row;
                for (db::Field* f : t.Fields())
                    row << f->FieldName() + "=" + (f->IsNull() ? "<null>" : f->AsString());
                d[k.join('/')] = row.join(' ');
            }
        }
        return d;
    }
};

}  // namespace nm::test
