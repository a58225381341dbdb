// What the designer's two layout writers (225/207-byte records and the old
// 193-byte ".nrp" records) share: packing objects into the slots of a
// record kind, the font height that places derived entries, and where the
// cells of a detail grid's first row lie.
#pragma once

#include "designer/files/layout_writer.h"
#include "layoutfile/layout_file.h"

#include <optional>
#include <utility>
#include <vector>

namespace nm {
class TNMMeisaiGridEx;
}

namespace nm::designer {

// A record kind whose objects share records slot by slot: a record is
// written when full or when the objects of the kind are exhausted.
class Slots {
public:
    Slots(LayoutFile& file, int size, uint8_t kind, int count) : file_(file), size_(size), kind_(kind), count_(count) {}
    ~Slots() { Flush(); }
    Slots(const Slots&) = delete;
    Slots& operator=(const Slots&) = delete;
    // The record and slot for the next object.
    std::pair<LayoutRecord*, int> Next() {
        if (!record_) record_.emplace(size_, kind_);
        const int slot = used_++;
        return {&*record_, slot};
    }
    void Done() {
        if (used_ == count_) Flush();
    }
    void Flush() {
        if (record_) file_.records.push_back(*record_);
        record_.reset();
        used_ = 0;
    }

private:
    LayoutFile& file_;
    int size_;
    uint8_t kind_;
    int count_;
    std::optional<LayoutRecord> record_;
    int used_ = 0;
};

// A font's character height in pixels at the writer's screen resolution.
int CharHeightOf(const LayoutFont& font, const LayoutWriteOptions& options);

// The cells of a detail grid's first row as the derived entries place
// them, in 0.1 mm from the grid's top left: the widths of the preceding
// columns summed in 0.0001 mm and rounded half away from zero, the row
// height the written height over the written rows, vertical placement by
// the column's text layout within the cell margins.
class FirstRowCells {
public:
    struct Place {
        int left = 0, top = 0, width = 0, height = 0;
    };
    // `rows` and `height`: the grid's rows and height as written.
    FirstRowCells(const TNMMeisaiGridEx& grid, int rows, int height, const LayoutWriteOptions& options);

    int Count() const { return int(before_.size()); }
    // The width of the columns before `c`.
    int Before(int c) const { return before_[c]; }
    // A print item column: inside the cell margins; a wrapping column
    // takes the row's height inside them.
    Place Item(int c) const;
    // A caption column: a centred caption spans the whole cell.
    Place Caption(int c) const;
    // The picture place of print item 293: the cell inside its margins.
    Place Picture(int c) const;
    int FontHeight(int c) const { return fontHeight_[c]; }

private:
    const TNMMeisaiGridEx& grid_;
    int rowHeight_ = 0;
    std::vector<int> before_, width_, fontHeight_;
};

}  // namespace nm::designer
