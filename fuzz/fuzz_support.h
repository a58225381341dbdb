// What the fuzz targets share: a Qt application on the offscreen platform
// (the layout readers build widgets), a scratch folder for the file under
// test, and a check that stops the run with a message when a property of
// the readers does not hold.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace nm::fuzz {

// Starts the application once; later calls do nothing.
void startApplication();

// Writes the input into the scratch folder under `name` and returns its path.
QString writeInput(const QString& name, const uint8_t* data, size_t size);
// A path in the scratch folder.
QString scratchPath(const QString& name);

// Prints the message and aborts, so that libFuzzer keeps the input.
[[noreturn]] void fail(const char* what, const QString& detail = {});
inline void require(bool ok, const char* what, const QString& detail = {}) {
    if (!ok) fail(what, detail);
}

}  // namespace nm::fuzz
