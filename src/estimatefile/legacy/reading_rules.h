// Where a reader of the older formats reads differently for the migration
// tool than for the estimate program. The defaults are the estimate
// program's reading; the tool asks for its own through these switches, so
// that both programs share one reader of each format.
#pragma once

#include "estimatefile/file_refusal.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace nm::legacy {

// The tool's refusal of an empty file of fixed-size records (half-width
// kana, as the tool writes it).
inline const QString kEmptyFileMessage = QStringLiteral("ﾈﾓﾘｱのﾌｧｲﾙではありません");

// A file that gives no estimate of a known version: no header record with a
// version, or no header at all.
inline const QString kOtherVersionMessage =
    QStringLiteral("選択したﾈﾓﾘｱのﾌｧｲﾙはﾊﾞｰｼﾞｮﾝが違います。このｱﾌﾟﾘｹｰｼｮﾝでは使用できません。");

// A line of an estimate of versions 1 to 7 about to be appended to the
// lines' table, for a caller that gives it values of its own.
class LineBeingRead {
public:
    // The file's version word.
    virtual int version() const = 0;
    // The value read for `field`, after the reader's own rules; a null
    // QVariant for a field the file's version lacks.
    virtual QVariant value(const char* field) const = 0;
    // Sets `field`, a number field of the lines' table, of the line.
    virtual void setNumber(const char* field, double value) = 0;

protected:
    ~LineBeingRead() = default;
};

struct ReadingRules {
    // The file is a file of fixed-size records: only whole records are read
    // (a part record at the end is not), and a file without one is refused
    // with kEmptyFileMessage. Otherwise the size must be whole records and
    // an empty file reads as an estimate without a header.
    bool wholeRecordsOnly = false;
    // Memo pieces of a version without memo pages are appended to the one
    // memo row of the estimate, found by fMisNo alone; a row made for them
    // leaves fPage empty. Otherwise the pieces replace page 0.
    bool memoOneRow = false;
    // Every header number a DOS file leaves unset becomes 0, the print
    // colours included (otherwise they stay unset for the completion of the
    // estimate to give them "no colour").
    bool headerColoursZero = false;
    // Called for each line of versions 1 to 7 before it is appended (the
    // DOS reader does not call it): the tool gives the line values that its
    // completion of the estimate would otherwise write line by line.
    std::function<void(LineBeingRead&)> completeLine;
};

}  // namespace nm::legacy
