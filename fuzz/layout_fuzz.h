// One body for the two layout fuzz targets: the input is a layout file of
// the reader's family, read onto a fresh form as the print engine reads it.
// A refused layout names its fault in a message; an accepted one holds
// whole records that give back the input's bytes when written again.
#pragma once

#include "fuzz_support.h"

#include "layoutfile/layout_file.h"
#include "layoutfile/layout_form.h"
#include "layoutfile/layout_reader.h"

#include <functional>

namespace nm::fuzz {

using LayoutReader = std::function<bool(TLayoutForm&, const QString&, const LayoutLoadContext&, QString*)>;

inline void checkLayoutInput(const QString& name, const uint8_t* data, size_t size, const LayoutReader& read) {
    const QString path = writeInput(name, data, size);
    LayoutLoadContext context;
    context.estimatePrintKind = 1;
    context.suSyo = 2;
    context.tanSyo = 2;
    QString error;
    bool ok = false;
    {
        TLayoutForm form;
        ok = read(form, path, context, &error);
    }
    if (!ok) {
        require(!error.isEmpty(), "a refused layout without a message");
        return;
    }
    LayoutFile file;
    QString parseError;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    require(ParseLayoutRecords(bytes, LayoutRecordSize(path), &file, &parseError),
            "an accepted layout whose records do not parse", parseError);
    require(LayoutFileBytes(file) == bytes, "an accepted layout changes when written again");
}

}  // namespace nm::fuzz
