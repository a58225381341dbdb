// The code page of a text file that another program wrote: detected from
// its first bytes, shown by name, and the file read line by line in it.
#pragma once

#include <QByteArray>
#include <QString>

namespace nm {

// The code page found by the last detection (0 before any).
extern int gCodePage;

// Guesses the code page of the bytes (the first 512 of a file): 1200/1201
// UTF-16 LE/BE and 65001 UTF-8 by their byte-order marks, 50220 JIS, 932
// Shift-JIS, 20932 EUC-JP, 65002 UTF-8 without mark, 2 Shift-JIS or EUC-JP
// undecided, 1252 no multi-byte evidence, 0 not text. Stores the result in
// gCodePage (an empty buffer returns 0 and leaves it).
int DetectCodePage(const char* bytes, qsizetype length);

// Reads the detection window of the file and detects its code page; raises
// Error when the file cannot be opened.
int DetectFileCodePage(const QString& path);

// "Shift-JIS", "UTF-16 LE", ... ; "Unknown" for 0, 2 and any other.
QString CodePageName(int codePage);

}  // namespace nm
