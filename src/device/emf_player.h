// Plays a recorded page back onto any drawing device: the preview draws the
// recorded pages through a painter device, and tests play them onto a
// device that lists what it was asked to draw.
//
// The player reads only what lies inside the metafile: a record whose size
// or offsets point outside it ends the play with an error, never a read
// beyond the bytes.
#pragma once

#include "device/drawing_device.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace nm {

struct EmfInfo {
    QSize devicePixels;   // reference device size in pixels
    QSize deviceMm;       // reference device size in mm
    uint32_t records = 0;
};

// Checks the header of a metafile; false with an error message when it is
// not an Enhanced Metafile.
bool ReadEmfHeader(const QByteArray& bytes, EmfInfo* info, QString* error);

// Draws every record of the metafile on `device`. False with an error
// message when the metafile is damaged; what was drawn before stays.
bool PlayEmf(const QByteArray& bytes, DrawingDevice& device, QString* error);

}  // namespace nm
