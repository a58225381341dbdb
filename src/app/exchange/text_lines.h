// A text file read line by line in a detected code page, without reading
// more of the file than the lines asked for: a preview of a huge file
// reads its first lines only.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

namespace nm {

class LineDecoder;

class TextFileLines {
public:
    // Opens the file for reading in the code page (a value of
    // DetectCodePage); its byte-order mark is skipped. Shift-JIS, undecided
    // and unknown files read as CP932, a file detected as 1252 reads as
    // CP932 where its lines are valid CP932. Raises Error when the file
    // cannot be opened.
    TextFileLines(const QString& path, int codePage);
    ~TextFileLines();

    // The next line without its line end (LF or CR LF); false at the end of
    // the file. Only the first `keepBytes` bytes of a longer line are
    // decoded (-1: all); the rest is passed over. Raises Error, naming the
    // line, for bytes the code page cannot read and for a line beyond the
    // length any data file line has.
    bool next(QString& line, qsizetype keepBytes = -1);
    // Passes over the next line without decoding it; false at the end.
    bool skip();
    // The number of the line last read or passed over (1 for the first).
    int lineNumber() const { return lineNumber_; }
    // How far the lines read have come into the file, in bytes, and the
    // file's size: the measure of a progress bar.
    qint64 bytesRead() const { return file_.pos() - (buffer_.size() - pos_); }
    qint64 size() const { return file_.size(); }

    // The longest line read in full.
    static constexpr qsizetype kMaxLineBytes = qsizetype(64) << 20;

private:
    bool readLineBytes(QByteArray* into, qsizetype keepBytes);
    bool fill();

    QFile file_;
    QString path_;
    std::unique_ptr<LineDecoder> decoder_;
    int unit_ = 1;            // bytes per code unit (2 in UTF-16)
    bool bigEndian_ = false;  // UTF-16 BE
    QByteArray buffer_;
    qsizetype pos_ = 0;
    bool eof_ = false;
    int lineNumber_ = 0;
    qsizetype lastLength_ = 0;  // bytes of the line last read, before any cut
};

}  // namespace nm
