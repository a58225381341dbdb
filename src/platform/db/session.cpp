// Alias file of the table layer (see session.h).
//
// The file holds one alias a line, "NAME=folder", in UTF-8; it is rewritten
// whole through a temporary file, so a failed save leaves the old file.
#include "platform/db/session.h"

#include "platform/errors.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace nm::db {

namespace {

// Aliases in file order.
QList<QPair<QString, QString>> readAliases(const QString& path) {
    // A missing or unreadable file yields an empty list. Lines starting with ';' or '[', and lines
    // with no '=' or a leading '=', are skipped. Name and folder are each trimmed, so " DATA =
    // /work " gives ("DATA", "/work").
    QList<QPair<QString, QString>> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        QString line = QString::fromUtf8(raw).trimmed();
        qsizetype eq = line.indexOf('=');
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('[') || eq <= 0) continue;
        out.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return out;
}

}  // namespace

Session::Session(QString configFile) : configFile_(std::move(configFile)) {}

// The file is reread on every call, and the name is compared case-sensitively.
bool Session::AliasExists(const QString& name) const {
    for (const auto& [alias, folder] : readAliases(configFile_))
        if (alias == name) return true;
    return false;
}

// Names are limited to ASCII letters, digits and '_'. A folder containing a line break would split
// the line, so it is refused.
void Session::AddAlias(const QString& name, const QString& folder) {
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!valid.match(name).hasMatch())
        throw nm::Error(QStringLiteral("エイリアス名 '%1' は使えません。").arg(name));
    if (folder.contains('\n') || folder.contains('\r'))
        throw nm::Error(QStringLiteral("エイリアス %1 のフォルダ名が正しくありません。").arg(name));
    auto aliases = readAliases(configFile_);
    bool replaced = false;
    // Every entry with that name is updated in place, which keeps file order. A new name is
    // appended at the end.
    for (auto& entry : aliases)
        if (entry.first == name) {
            entry.second = folder;
            replaced = true;
        }
    if (!replaced) aliases.append({name, folder});
    // Only the header and the aliases are written back, so comment lines in the old file are not
    // kept. readAliases skips the header.
    QByteArray text = "[Aliases]\n";
    for (const auto& [alias, path] : aliases) text += (alias + "=" + path).toUtf8() + "\n";
    QSaveFile f(configFile_);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit())
        throw nm::Error(QStringLiteral("エイリアスの設定ファイル %1 に書き込めません。").arg(configFile_));
}

// The first matching alias wins. A non-empty folder always ends with '/', so "/work" becomes
// "/work/". An unknown alias gives an empty string.
QString Session::GetAliasPath(const QString& name) const {
    for (const auto& [alias, folder] : readAliases(configFile_))
        if (alias == name) return folder.isEmpty() || folder.endsWith('/') ? folder : folder + '/';
    return {};
}

}  // namespace nm::db
