// What the range inputs and the name replacement work on: the construction
// item that the estimate window shows, the window as the host of the bulk
// change, and its detail table to read anew afterwards.
#pragma once

#include <QString>
#include <functional>

namespace nm {

class BulkEditHost;

namespace db {
class Database;
}

struct RangeToolTarget {
    db::Database& db;  // the estimate work tables
    QString misNo;
    int kouNo = 0;
    int lineCount = 0;  // lines of the item shown
    BulkEditHost& window;
    // Reads the window's detail table anew and clears the grid's selected
    // rows; runs after every run of a tool, also a failed one.
    std::function<void()> refresh;
};

}  // namespace nm
