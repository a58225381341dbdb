// Named aliases: alias name -> folder, kept in our own alias config file.
//
// The program asks whether an alias such as "NMRAINI8" exists and where it
// points; the answers come from a small ini file that the program keeps
// beside itself. Alias
// names are compared exactly (as the program writes them); a folder is
// returned with a trailing "/".
#pragma once

#include <QString>

namespace nm::db {

class Session {
public:
    // `configFile` is the alias file; it need not exist yet.
    explicit Session(QString configFile);

    const QString& ConfigFile() const { return configFile_; }

    bool AliasExists(const QString& name) const;

    // Adds the alias or points an existing one at `folder`, and saves the
    // file. Alias names are letters, digits and "_"; anything else raises
    // nm::Error (the name appears in SQL as ":NAME:").
    void AddAlias(const QString& name, const QString& folder);

    // The alias's folder with a trailing "/"; "" for an unknown alias.
    QString GetAliasPath(const QString& name) const;

private:
    QString configFile_;
};

}  // namespace nm::db
