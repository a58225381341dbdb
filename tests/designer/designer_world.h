// A private world for the designer's tests: its own registry file,
// program folder and designer folder, all in a scratch folder, restored
// after the test.
#pragma once

#include "designer/files/designer_folder.h"
#include "platform/app_paths.h"
#include "platform/settings/registry.h"
#include "support/scratch.h"

#include <QDir>

namespace nm::test {

class DesignerWorld {
public:
    DesignerWorld() {
        QDir().mkpath(ProgramFolder());
        QDir().mkpath(scratch.file("designer"));
        Registry::SetStorePathForTesting(scratch.file("registry.conf"));
        SetProgramDirForTesting(ProgramFolder());
        designer::SetDesignerFolderForTesting(scratch.file("designer"));
    }
    ~DesignerWorld() {
        designer::SetDesignerFolderForTesting({});
        SetProgramDirForTesting({});
        Registry::SetStorePathForTesting({});
    }
    QString ProgramFolder() const { return scratch.file("program"); }
    QString DesignerFile(const char* name) const { return scratch.file("designer/") + QString::fromLatin1(name); }

    ScratchDir scratch;
};

}  // namespace nm::test
