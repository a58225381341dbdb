// What a file format cannot hold of an estimate, gathered as the lines of
// the one question asked before the estimate is written in that format.
//
// A format's record layouts say what it holds; set against the layouts of
// the current format they give the columns it lacks, and its field widths
// give the texts it cuts and the numbers it cannot store.
#pragma once

#include "estimatefile/records/record_layout.h"
#include "platform/db/table.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace nm {

using Layouts = std::vector<const RecordLayout*>;

class FormatLosses {
public:
    explicit FormatLosses(QString key) : key_(std::move(key)) {}

    // The estimate's rows of `table`, named `what` in the list, held in the
    // fields of `kept` (the format's layouts of that table): the columns
    // that `current` (the current format's layouts) carries and `kept`
    // does not, where a row holds a value; texts longer than their field;
    // numbers beyond it. The columns of `rebuilt` are made again from the
    // others when the file is opened, and are not counted.
    void rows(const QString& what, db::Table& table, const Layouts& kept, const Layouts& current,
              const QStringList& rebuilt = {});
    // The layouts of the estimate's print patterns (fPPatS1-fPPatS10 with
    // their names in `repNames`) that the current format embeds from
    // `folder` and this one does not: none of `keptExtensions` exists.
    void layouts(db::Table& header, db::Table& repNames, const QString& folder, const QStringList& keptExtensions);
    // The estimate's save history, which the format does not keep.
    void saveLog(db::Table& log);
    // A line of the format's own (lines left out).
    void add(const QString& line) { lines_ << line; }

    const QStringList& lines() const { return lines_; }

private:
    QString key_;
    QStringList lines_;
};

}  // namespace nm
