// Reading and rewriting the small text files that hold settings: the ini file
// beside the program and the per-user registry file.
//
// Configuration files are UTF-8 (data files stay CP932). A file that is not
// valid UTF-8 but valid CP932 is an ini file carried over from a Windows
// installation and is read as CP932, so that its folder names survive the
// next rewrite. A file that is neither is read as UTF-8 with its bad bytes
// replaced (the next rewrite repairs it); the user is told once per file.
//
// A rewrite holds a lock file beside the target (the three programs share
// these files), reads the current text, applies the change and replaces the
// file atomically (temporary file, then rename): a reader sees the old file
// or the new one, never a half-written one.
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace nm::settings_file {

// The whole text of the file; empty when it is missing or unreadable.
QString readText(const QString& path);

// Locks the file, passes its current text to `change` and writes back what
// `change` returns (nothing is written when it returns std::nullopt). Missing
// parent folders are created. Throws nm::Error when the file cannot be written.
void rewrite(const QString& path,
             const std::function<std::optional<QString>(const QString& text)>& change);

}  // namespace nm::settings_file
