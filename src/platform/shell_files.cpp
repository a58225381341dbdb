// Shell-style file operations and the desktop trash (see shell_files.h).
#include "platform/shell_files.h"

#include <QDateTime>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nm {

namespace fs = std::filesystem;

namespace {

// Converts through the local 8-bit file name encoding. fromPath below is the reverse conversion.
fs::path toPath(const QString& s) { return fs::path(QFile::encodeName(s).toStdString()); }
QString fromPath(const fs::path& p) { return QFile::decodeName(QByteArray::fromStdString(p.native())); }

// For example, "a\0\0b" gives ["a", "b"], and an empty list gives no names.
QStringList splitNames(const QString& list) { return list.split(QChar(0), Qt::SkipEmptyParts); }

bool hasWildcard(const QString& s) {
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

// With no slash, lastIndexOf gives -1 and the whole entry is returned.
QString fileNamePart(const QString& entry) { return entry.mid(entry.lastIndexOf(QLatin1Char('/')) + 1); }

// Matches without regard to case only when the caller has case-folded both strings. It remembers
// the last '*' seen and the name position it started at. On a mismatch the star takes one more
// character and matching resumes after it. For example, "ab.txt" against "*.txt": the star first
// takes nothing, fails at 'a', then grows to "ab", and ".txt" matches.
bool globMatch(QStringView name, QStringView pattern) {
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*')) ++p;
    return p == pattern.size();
}

// The files a name list entry names; nullopt when it names nothing it must.
std::optional<std::vector<fs::path>> resolve(const QString& entry) {
    // Examples: "x.txt" looks in ".", "/x" looks in "/", and "a/b/c" looks in "a/b".
    const qsizetype slash = entry.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : entry.left(slash);
    const QString pattern = entry.mid(slash + 1);
    std::error_code ec;
    const fs::path dir = toPath(folder);
    // An entry ending in '/' has an empty pattern. Both that and a missing folder count as naming
    // nothing, even for a wildcard.
    if (pattern.isEmpty() || !fs::is_directory(dir, ec)) return std::nullopt;

    const bool wildcard = hasWildcard(pattern);
    // The exact spelling is tried first, without listing the folder.
    if (!wildcard) {
        const fs::path exact = dir / toPath(pattern);
        if (fs::is_regular_file(exact, ec)) return std::vector<fs::path>{exact};
    }
    std::vector<fs::path> found;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) continue;
        // MatchesWildcard folds case, so a plain name here also finds the same name spelled with
        // other case.
        if (MatchesWildcard(fromPath(it->path().filename()), pattern)) found.push_back(it->path());
    }
    if (ec) return std::nullopt;
    // Sorting makes both the order of operations and the one spelling picked below the same on
    // every run.
    std::sort(found.begin(), found.end());
    // For a plain name, only the first case variant in sorted order is kept.
    if (!wildcard) {
        if (found.empty()) return std::nullopt;
        found.resize(1);
    }
    return found;
}

// --- the desktop trash ---------------------------------------------------------

QString& testTrashDir() {
    // An empty value means the real home trash is used.
    static QString dir;
    return dir;
}

std::optional<dev_t> deviceOf(const fs::path& path) {
    struct stat st {};
    // Uses stat, which follows symbolic links, so this gives the device of the target.
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return st.st_dev;
}

// The device of the path, or of its nearest existing parent.
std::optional<dev_t> deviceOfNearest(fs::path path) {
    // The home trash may not exist yet. For example, a missing ~/.local/share/Trash yields the
    // device of ~/.local/share.
    for (;;) {
        if (auto dev = deviceOf(path)) return dev;
        if (!path.has_parent_path() || path.parent_path() == path) return std::nullopt;
        path = path.parent_path();
    }
}

// The top folder of the file system that holds `dir` (its mount point).
fs::path mountTop(fs::path dir) {
    // If `dir` cannot be stat'ed, `dev` is empty and `dir` is returned unchanged. The climb stops
    // at "/" because "/" is its own parent.
    const std::optional<dev_t> dev = deviceOf(dir);
    while (dev && dir.has_parent_path() && dir.parent_path() != dir &&
           deviceOf(dir.parent_path()) == dev)
        dir = dir.parent_path();
    return dir;
}

// A folder only its owner may enter, created when missing; a symbolic link
// in its place is refused.
bool privateDir(const fs::path& dir) {
    std::error_code ec;
    // Owner-only permissions are applied only to a folder created here. An existing folder keeps
    // its mode, and a failure to set the mode is not checked.
    if (fs::symlink_status(dir, ec).type() == fs::file_type::not_found) {
        fs::create_directories(dir, ec);
        if (ec) return false;
        fs::permissions(dir, fs::perms::owner_all, ec);
    }
    // symlink_status does not follow links, so a link or a plain file in the folder's place fails
    // here.
    const fs::file_status st = fs::symlink_status(dir, ec);
    return !ec && st.type() == fs::file_type::directory;
}

// The trash of a file system other than the home one: $topdir/.Trash/$uid
// when the administrator provided a sticky $topdir/.Trash, else
// $topdir/.Trash-$uid.
fs::path topdirTrash(const fs::path& top) {
    const std::string uid = std::to_string(::getuid());
    struct stat st {};
    const fs::path shared = top / ".Trash";
    // lstat ensures that a .Trash which is a symbolic link is not accepted as the shared trash.
    // The sticky bit is required as well.
    if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX))
        return shared / uid;
    return top / (".Trash-" + uid);
}

// write may store only part of the bytes, so it is repeated until all are written. A zero return
// is treated as failure so the loop cannot spin.
bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// Moves `file` into the trash folder `trash`. The name in files/ is reserved
// by creating its info/<name>.trashinfo exclusively first, as the
// freedesktop.org trash rules require, so two programs never pick one name.
bool trashInto(const fs::path& trash, const fs::path& file, const fs::path& recordedPath) {
    const fs::path files = trash / "files";
    const fs::path info = trash / "info";
    if (!privateDir(trash) || !privateDir(files) || !privateDir(info)) return false;

    // Path is percent-encoded with '/' left as is. DeletionDate is local time without a zone.
    const QByteArray record =
        "[Trash Info]\nPath=" + QUrl::toPercentEncoding(QByteArray::fromStdString(recordedPath.native()), "/") +
        "\nDeletionDate=" + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() +
        "\n";
    // Candidate names are the file's own name, then stem.N.extension. For example, "a.txt" gives
    // "a.txt", "a.2.txt", "a.3.txt", and "x.tar.gz" gives "x.tar.2.gz".
    const std::string stem = file.stem().native();
    const std::string extension = file.extension().native();
    for (int n = 1; n < 100000; ++n) {
        const std::string name =
            n == 1 ? file.filename().native() : stem + "." + std::to_string(n) + extension;
        const fs::path infoFile = info / (name + ".trashinfo");
        // O_EXCL makes creating the record the reservation. Another program creating the same
        // record gets EEXIST.
        const int fd = ::open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        const bool written = writeAll(fd, record);
        const bool closed = ::close(fd) == 0;
        std::error_code ec;
        // A record that was not written completely is removed, so no record is left without its
        // file.
        if (!written || !closed) {
            ::unlink(infoFile.c_str());
            return false;
        }
        if (fs::symlink_status(files / name, ec).type() != fs::file_type::not_found) {
            ::unlink(infoFile.c_str());  // a leftover without its record: take another name
            continue;
        }
        // rename fails across file systems. That is why moveToTrash picks a trash on the file's
        // own device. A failure releases the reserved name.
        if (::rename(file.c_str(), (files / name).c_str()) != 0) {
            ::unlink(infoFile.c_str());
            return false;
        }
        return true;
    }
    // All 99999 names were taken.
    return false;
}

bool moveToTrash(const fs::path& file) {
    std::error_code ec;
    // The recorded path has no "." or ".." parts. Symbolic links in it are not resolved.
    const fs::path absolute = fs::absolute(file, ec).lexically_normal();
    if (ec) return false;
    // A test folder takes every file, whatever its device, and records the absolute path.
    if (!testTrashDir().isEmpty()) return trashInto(toPath(testTrashDir()), absolute, absolute);

    const fs::path home = toPath(TrashDir());
    const fs::path parent = absolute.parent_path();
    // The device of the parent folder is used, because that is where the entry itself lives even
    // when it is a link to another file system.
    const std::optional<dev_t> fileDev = deviceOf(parent);
    if (fileDev && fileDev == deviceOfNearest(home)) return trashInto(home, absolute, absolute);
    const fs::path top = mountTop(parent);
    return trashInto(topdirTrash(top), absolute, absolute.lexically_relative(top));
}

bool deleteFile(const fs::path& file, DeleteMode mode) {
    // In ToTrash mode, a file that no trash takes falls through to permanent removal. Permanent
    // mode skips the trash entirely.
    if (mode == DeleteMode::ToTrash && moveToTrash(file)) return true;
    std::error_code ec;
    // fs::remove returns false when the file is already gone, which counts as failure.
    return fs::remove(file, ec) && !ec;
}

}  // namespace

// The Windows rule is applied only after the plain match fails. For example, "readme" matches
// "readme.*", and "*.*" matches a name without a dot through the chopped pattern "*".
bool MatchesWildcard(const QString& name, const QString& pattern) {
    const QString n = name.toCaseFolded();
    const QString p = pattern.toCaseFolded();
    if (globMatch(n, p)) return true;
    return p.endsWith(QLatin1String(".*")) && !n.contains(QLatin1Char('.')) &&
           globMatch(n, QStringView(p).chopped(2));
}

bool SHCopyFile(const QString& NameFrom, const QString& NameTo) {
    const QStringList entries = splitNames(NameFrom);
    // Only the first name of `NameTo` is used as the destination folder.
    const QString destination = splitNames(NameTo).value(0);
    if (entries.isEmpty() || destination.isEmpty()) return false;
    const fs::path dest = toPath(destination);
    bool ok = true;
    // A failing entry or file does not stop the rest. It only makes the result false.
    for (const QString& entry : entries) {
        const auto files = resolve(entry);
        if (!files) {
            ok = false;
            continue;
        }
        for (const fs::path& file : *files) {
            std::error_code ec;
            // Errors here are ignored: the copy below then fails and sets `ok`.
            fs::create_directories(dest, ec);
            const fs::path target = dest / file.filename();
            // equivalent also catches the same file reached through another path or link.
            if (fs::exists(target, ec) && fs::equivalent(file, target, ec)) {
                ok = false;  // a file cannot be copied onto itself
                continue;
            }
            if (!fs::copy_file(file, target, fs::copy_options::overwrite_existing, ec) || ec) ok = false;
        }
    }
    return ok;
}

bool SHRenameFile(const QString& NameFrom, const QString& NameTo) {
    const QStringList from = splitNames(NameFrom);
    const QStringList to = splitNames(NameTo);
    // Wildcards are refused, but a plain name may still resolve to a case variant. `NameTo` is
    // taken literally.
    if (from.size() != 1 || to.size() != 1 || hasWildcard(fileNamePart(from.front()))) return false;
    const auto files = resolve(from.front());
    if (!files) return false;
    const fs::path source = files->front();
    const fs::path target = toPath(to.front());

    std::error_code ec;
    // An existing target is allowed only if it is the source itself, such as a rename that changes
    // only case. symlink_status makes a dangling link at the target count as existing.
    if (fs::symlink_status(target, ec).type() != fs::file_type::not_found &&
        !fs::equivalent(source, target, ec))
        return false;  // never replaces another file
    // equivalent may have set `ec`, which must not be mistaken for a rename error.
    ec.clear();
    fs::rename(source, target, ec);
    // Across file systems, the file is copied, then the source is removed. copy_options::none
    // refuses to overwrite.
    if (ec == std::errc::cross_device_link) {
        ec.clear();
        if (!fs::copy_file(source, target, fs::copy_options::none, ec) || ec) {
            std::error_code ignore;
            fs::remove(target, ignore);
            return false;
        }
        if (!fs::remove(source, ec) || ec) {
            std::error_code ignore;
            // Removing the copy leaves exactly one copy of the file.
            fs::remove(target, ignore);  // the source stays where it was
            return false;
        }
    }
    // Any other rename error gives false.
    return !ec;
}

bool SHDeleteFile(const QString& NameFrom, const QString& NameTo, DeleteMode mode) {
    const QStringList entries = splitNames(NameFrom);
    if (entries.isEmpty()) return false;
    bool ok = true;
    for (const QString& entry : entries) {
        // Each entry is resolved on its own. Files of the resolvable entries are still deleted
        // when another entry fails.
        const auto files = resolve(entry);
        if (!files) {
            ok = false;
            continue;
        }
        for (const fs::path& file : *files)
            if (!deleteFile(file, mode)) ok = false;
    }
    return ok;
}

bool MoveToTrash(const QString& path) {
    std::error_code ec;
    // symlink_status examines the entry itself, so a link is moved rather than its target.
    const fs::file_type type = fs::symlink_status(toPath(path), ec).type();
    if (ec || type == fs::file_type::not_found || type == fs::file_type::directory) return false;
    // Unlike SHDeleteFile, a failure here removes nothing.
    return moveToTrash(toPath(path));
}

bool CheckFileName(const QString& name) {
    // Every character in this list is refused wherever it appears.
    static const QString refused = QStringLiteral("\\/:,;*?<>|\"");
    for (const QChar c : refused)
        if (name.contains(c)) return false;
    return true;
}

QString TrashDir() {
    if (!testTrashDir().isEmpty()) return testTrashDir();
    // GenericDataLocation is $XDG_DATA_HOME, which defaults to ~/.local/share.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

// The folder stays set for every later call until it is set to empty.
void SetTrashDirForTesting(const QString& dir) { testTrashDir() = dir; }

}  // namespace nm
