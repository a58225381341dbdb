// The estimate window as the host of a bulk change; see window_bulk_edit.h.
#include "editor/tools/window_bulk_edit.h"

#include "editor/lines/editor_undo.h"
#include "editor/window/faces/tool_host.h"
#include "editor/window/main_window_port.h"

namespace nm {

void WindowBulkEdit::takeUndoSnapshot() { TakeUndoSnapshot(w_); }

// The post handlers are moved out and the table's own slots left empty, so every post during the
// bulk change runs without them.
void WindowBulkEdit::hold() {
    w_.DsrMei.DisableControls();
    beforePost_ = std::move(w_.TblMei.BeforePost);
    afterPost_ = std::move(w_.TblMei.AfterPost);
    // A moved-from std::function is valid but unspecified; setting nullptr makes the slots empty
    // for certain.
    w_.TblMei.BeforePost = nullptr;
    w_.TblMei.AfterPost = nullptr;
    held_ = true;
}

void WindowBulkEdit::release() noexcept {
    // The held_ guard makes a second release do nothing; without it, a second call would move the
    // now-empty saved handlers over the ones just restored.
    if (!held_) return;
    held_ = false;
    w_.TblMei.BeforePost = std::move(beforePost_);
    w_.TblMei.AfterPost = std::move(afterPost_);
    w_.DsrMei.EnableControls();
}

void WindowBulkEdit::markChanged() {
    // Sets the Undo flag on the main window and marks the window's lines as edited and its
    // estimate as needing a save.
    mainWindowPort().setUndoFlg(true);
    w_.state().EditMeiFlg = true;
    w_.state().SaveFlg = true;
}

}  // namespace nm
