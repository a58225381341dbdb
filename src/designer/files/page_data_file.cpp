// The page settings scratch file (see page_data_file.h).
#include "designer/files/page_data_file.h"

#include "designer/files/designer_folder.h"
#include "layoutfile/layout_building.h"
#include "layoutfile/layout_fields.h"

#include <QFile>

namespace nm::designer {

bool WritePageData(const TDesignPage& page, const PageHead& head, const BandUse& use, QString* error) {
    LayoutFile file;
    PageHead h = head;
    h.version = 100;
    AppendPageRecords(file, page, h, use, layout::kShortRecordSize);
    return WriteLayoutFile(DesignerFile(kPageDataFile), file, error);
}

bool ReadPageData(TDesignPage* page, PageHead* head, QString* error) {
    const QString path = DesignerFile(kPageDataFile);
    QFile f(path);
    LayoutFile file;
    if (!f.open(QIODevice::ReadOnly) || !ParseLayoutRecords(f.readAll(), layout::kShortRecordSize, &file, error)) {
        if (error) *error = LayoutDamagedMessage(path);
        return false;
    }
    // Read into copies first, so that a damaged file changes nothing.
    TDesignPage read = *page;
    PageHead readHead = *head;
    ClearSelectableLayouts(read);
    try {
        // The designer's own file: a take-off layout's page comes back too.
        for (const LayoutRecord& r : file.records) ReadPageRecord(r, &read, &readHead);
    } catch (const LayoutDamaged&) {
        if (error) *error = LayoutDamagedMessage(path);
        return false;
    }
    *page = read;
    *head = readHead;
    return true;
}

}  // namespace nm::designer
