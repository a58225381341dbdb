// The Enhanced Metafile records that the recorder writes and the player
// reads: the public EMF format, the subset our pages use. All values are
// little-endian; every record starts with its type and its size in bytes (a
// multiple of 4).
//
//   header       type 1, 108 bytes: bounds (pixels), frame (0.01 mm),
//                " EMF" signature, version 0x10000, file size, record count,
//                handle count, reference device size in pixels and mm
//   eof          type 14, 20 bytes, last record
//   pens, brushes, fonts: created into handles 1-3 and selected; the stock
//                null pen and brush select "no outline" and "no fill"
//   MoveToEx + LineTo: a line; Rectangle with the null pen: a fill;
//   Ellipse; ExtTextOutW with a spacing array (reference point = top left);
//   StretchDIBits with a 24-bit bottom-up bitmap; IntersectClipRect ...
//   SelectClipRgn (copy, no region): a clipped stretch of output.
#pragma once

#include <cstdint>

namespace nm::emf {

enum RecordType : uint32_t {
    kHeader = 1,
    kEof = 14,
    kSetBkMode = 18,
    kSetTextAlign = 22,
    kSetTextColor = 24,
    kSetBkColor = 25,
    kMoveToEx = 27,
    kIntersectClipRect = 30,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrushIndirect = 39,
    kDeleteObject = 40,
    kEllipse = 42,
    kRectangle = 43,
    kLineTo = 54,
    kSelectClipRgn = 67,
    kStretchDiBits = 81,
    kExtCreateFontIndirectW = 82,
    kExtTextOutW = 84,
};

constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kHeaderSize = 108;
constexpr uint32_t kEofSize = 20;

// Stock objects selected by their own handle values.
constexpr uint32_t kStockNullBrush = 0x80000005;
constexpr uint32_t kStockBlackPen = 0x80000007;
constexpr uint32_t kStockNullPen = 0x80000008;
constexpr uint32_t kStockWhiteBrush = 0x80000000;

// Object handles of the recorder.
constexpr uint32_t kPenHandle = 1;
constexpr uint32_t kBrushHandle = 2;
constexpr uint32_t kFontHandle = 3;
constexpr uint32_t kHandleCount = 4;  // handle 0 is the metafile itself

constexpr uint32_t kBkTransparent = 1;
constexpr uint32_t kBkOpaque = 2;

// Pen styles (PS_*) and brush styles (BS_*) and hatches (HS_*).
enum PenStyle : uint32_t { kPsSolid = 0, kPsDash = 1, kPsDot = 2, kPsDashDot = 3, kPsDashDotDot = 4, kPsNull = 5 };
enum BrushStyle : uint32_t { kBsSolid = 0, kBsNull = 1, kBsHatched = 2 };
enum Hatch : uint32_t { kHsHorizontal = 0, kHsVertical = 1, kHsFDiagonal = 2, kHsBDiagonal = 3, kHsCross = 4, kHsDiagCross = 5 };

constexpr uint32_t kShiftJisCharset = 128;
constexpr uint32_t kSrcCopy = 0x00CC0020;
constexpr uint32_t kGmCompatible = 1;

}  // namespace nm::emf
