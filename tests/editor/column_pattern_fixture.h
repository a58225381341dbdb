// An estimate window with the column pattern commands registered: pattern
// files written into the settings folder, the estimate "見積A" opened, and
// the detail grid's columns as shown and as stored for a pattern.
#pragma once

#include "editor/editor_fixture.h"
#include "editor/files/column_patterns.h"
#include "editor/window/grid_layout.h"
#include "editor/files/open_estimate.h"
#include "editor/window/estimate_commands.h"

#include <QStringList>

namespace nm::test {

class ColumnPatternFixture : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        registerColumnPatternCommands();
    }
    void TearDown() override {
        for (const char* name : {"MnPat0Click", "MnMeiPatIniClick", "MnFuEditClick", "K4Click"})
            estimateCommands().remove(name);
        EditorFixture::TearDown();
    }
    QString settingsFile(int pattern) { return scratch.file("ini/" + patternFileName(pattern)); }
    void writePattern(int pattern, const QStringList& fields, int width = 50) {
        std::vector<PatternColumn> columns;
        for (const QString& f : fields) columns.push_back({f, width});
        writePatternFile(settingsFile(pattern), columns);
    }
    TFrmMis* open(const Values& header = {}) {
        const QString file = writeEstimate("見積A.nm8", {{0, 1, "5001", "配管"}}, {}, header);
        TFrmMis* w = OpenMisFile(file, kOpenNormal);
        EXPECT_TRUE(w);
        return w;
    }
    static QStringList shown(TFrmMis* w) {
        QStringList fields;
        for (const TColumn& c : w->DBGrd1->Columns()) fields << c.FieldName;
        return fields;
    }
    QStringList stored(TFrmMis* w, int pattern) {
        QStringList fields;
        for (const GridLayoutRow& r : readGridLayout(dbm->TblGrd, w->Name(), pattern)) fields << r.field;
        return fields;
    }
};

}  // namespace nm::test
