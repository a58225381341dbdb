// Text encoded in a charset through iconv, as other programs write files.
#pragma once

#include <QByteArray>
#include <QString>

#include <iconv.h>

#include <gtest/gtest.h>

namespace nm::test {

inline QByteArray encoded(const QString& text, const char* charset) {
    iconv_t cd = iconv_open(charset, "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << charset;
    QByteArray in = text.toUtf8();
    QByteArray out(in.size() * 4 + 16, Qt::Uninitialized);
    char* ip = in.data();
    size_t il = size_t(in.size());
    char* op = out.data();
    size_t ol = size_t(out.size());
    EXPECT_NE(iconv(cd, &ip, &il, &op, &ol), size_t(-1)) << charset;
    iconv(cd, nullptr, nullptr, &op, &ol);
    iconv_close(cd);
    out.truncate(out.size() - qsizetype(ol));
    return out;
}

// The same lines in every encoding the CSV import accepts, with the code
// page each is detected as.
struct EncodedFile {
    const char* name;
    QByteArray bytes;
    int codePage;
};

inline std::vector<EncodedFile> encodedFiles(const QString& text) {
    return {
        {"cp932", encoded(text, "CP932"), 932},
        {"utf8bom", QByteArray::fromHex("efbbbf") + text.toUtf8(), 65001},
        {"utf8", text.toUtf8(), 65002},
        {"utf16le", QByteArray::fromHex("fffe") + encoded(text, "UTF-16LE"), 1200},
        {"utf16be", QByteArray::fromHex("feff") + encoded(text, "UTF-16BE"), 1201},
        {"eucjp", encoded(text, "EUC-JP-MS"), 20932},
        {"jis", encoded(text, "ISO-2022-JP-3"), 50220},
    };
}

}  // namespace nm::test
