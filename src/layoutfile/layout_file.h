// Reading and writing whole layout files as records.
#pragma once

#include "layoutfile/layout_record.h"

#include <QString>

#include <vector>

namespace nm {

// The record size of a layout file by its name: 225 for ".rp8", ".rp6",
// ".rp5", ".rp4", ".rp3", ".rp2" and the designer's scratch files, 193 for
// ".nrp", 207 for ".rp1"; 0 for a name of no layout family.
int LayoutRecordSize(const QString& fileName);

struct LayoutFile {
    std::vector<LayoutRecord> records;
};

// Splits the bytes into records of `recordSize`. An empty file or one whose
// last record is cut short is refused with a message.
bool ParseLayoutRecords(const QByteArray& bytes, int recordSize, LayoutFile* file, QString* error);
// Reads the file at `path` with the record size its name calls for.
bool ReadLayoutFile(const QString& path, LayoutFile* file, QString* error);
// The records one after another.
QByteArray LayoutFileBytes(const LayoutFile& file);
// Writes the file whole or not at all, synced, under a kill at any instant
// (platform/replace_file.h; the old version is dropped).
bool WriteLayoutFile(const QString& path, const LayoutFile& file, QString* error);

// Messages of damaged layouts.
QString LayoutDamagedMessage(const QString& path);

}  // namespace nm
