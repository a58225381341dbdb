// Writing an export or settings file whole: the bytes go to a temporary file
// beside the target, which replaces the target only when complete, so a
// failed write leaves the old file (or none) and no half file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace nm {

// Raises Error with "ファイル … を作成できません。" when the file cannot be
// written.
void writeWholeFile(const QString& path, const QByteArray& bytes);

// The lines of a text export as its file holds them: CP932, each line
// ended by CR LF, no byte-order mark.
QByteArray textFileBytes(const QStringList& lines);

}  // namespace nm
