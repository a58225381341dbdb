// Files of the user's folders opened for reading only when they are regular
// files, and without waiting: a FIFO, device or socket named like a data
// file is never opened (opening a FIFO waits for a writer, for ever when
// none comes; opening a device can act on it).
#pragma once

class QFile;
class QString;

namespace nm {

// Whether a symbolic link named `path` is followed to its target.
enum class LinkRule { Follow, Refuse };

// Opens `file` read-only on `path` when `path` names a regular file (with
// LinkRule::Follow a symbolic link to one included; with LinkRule::Refuse
// the name itself must be the regular file). False, with `file` closed, for
// anything else and when the file cannot be opened.
bool OpenRegularFile(QFile& file, const QString& path, LinkRule links = LinkRule::Follow);

}  // namespace nm
