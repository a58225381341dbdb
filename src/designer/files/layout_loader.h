// The designer's layout reader: a layout file (225- or 207-byte records)
// read either as the whole layout (open) or as extra objects for the shown
// layout (paste, undo). The file is read whole into detached objects and
// a page value first; only a file read to its end without damage reaches
// the surface, so a refused file leaves the open layout as it was.
#pragma once

#include "designer/files/page_records.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

namespace nm::designer {

class DesignSurface;

struct LoadRequest {
    bool paste = false;
    // Paste: the layout the objects join and the band of the last press
    // (0: the first pasted object's band).
    int curPage = 1;
    int curBand = 0;
    // The folder of the file chosen in the open dialog, where layouts of
    // versions before 800 keep their pictures.
    QString folder;
    int pixelsPerInch = 96;
};

struct LoadedObject {
    std::unique_ptr<QWidget> object;
    int band = 0;
};

struct LoadedLayout {
    // Open: the page settings as the file sets them (rows 2 to 6 of the
    // layout table cleared first); paste: the current ones, unchanged.
    TDesignPage page;
    PageHead head;
    // The file is a take-off layout (report kind 7), which the designer
    // refuses; nothing else was read.
    bool takeOff = false;
    std::vector<LoadedObject> objects;  // in the order read
    QStringList stacking;                // band x 1000 + z-order, then the name
    int curBand = 0;
    // Pictures of an older layout that were not found, by name.
    QStringList missingPictures;
};

// Reads the records. `page` and `head` are the current page settings (the
// starting point of an open, kept by a paste). False with the damage
// message when a record is damaged; nothing of the surface is touched.
bool ReadLayoutObjects(const LayoutFile& file, const LoadRequest& request, const DesignSurface& surface,
                       const TDesignPage& page, const PageHead& head, LoadedLayout* out, QString* error);

// Puts read objects on the surface: each on its band, its screen bounds
// from its logical size; pasted objects kept inside their band. Then pairs
// linked grids and restores the stacking order. Returns the objects added.
std::vector<QWidget*> AdoptLayoutObjects(DesignSurface& surface, LoadedLayout& layout, const LoadRequest& request,
                                         const TDesignPage& page, int repKind);

// The message of a missing picture file of an older layout.
QString MissingPictureMessage(const QString& name);

}  // namespace nm::designer
