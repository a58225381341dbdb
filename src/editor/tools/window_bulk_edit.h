// The estimate window as the host of a bulk change (editortools/common/
// bulk_edit.h): its undo snapshot, its line grid held still with the line
// table's post handlers detached, and the change marked for Undo and Save.
//
//   WindowBulkEdit host(window);
//   BulkEdit edit(host);
//   ... change the lines ...
//   edit.commit();
#pragma once

#include "editortools/common/bulk_edit.h"

#include <functional>

namespace nm {

class ToolHost;

namespace db {
class Table;
}

class WindowBulkEdit : public BulkEditHost {
public:
    explicit WindowBulkEdit(ToolHost& window) : w_(window) {}

    void takeUndoSnapshot() override;
    void hold() override;
    void release() noexcept override;
    void markChanged() override;

private:
    ToolHost& w_;
    bool held_ = false;
    std::function<void(db::Table&)> beforePost_;
    std::function<void(db::Table&)> afterPost_;
};

}  // namespace nm
