// The guard of a bulk change to an open estimate: a tool that rewrites many
// lines at once (batch price, quantity or rate changes, replacements, sorts)
// runs its change inside a BulkEdit, so that the estimate is never left half
// changed in the window and one Undo brings the old state back.
//
//   BulkEdit edit(host);   // undo snapshot taken, then the window held still
//   ... change the rows in one transaction ...
//   edit.commit();         // gUndoFlg and SaveFlg set
//
// When the scope ends, by commit or by an exception, the window's controls
// follow the line table again and its post handlers are back. Without
// commit() nothing is marked changed.
#pragma once

namespace nm {

// What the guard asks of the window that shows the estimate; the estimate
// window implements it.
class BulkEditHost {
public:
    virtual ~BulkEditHost() = default;
    // Posts what is being edited and writes the undo snapshot.
    virtual void takeUndoSnapshot() = 0;
    // Stops the controls from following the line table and detaches the
    // handlers that run when a line is posted.
    virtual void hold() = 0;
    // Undoes hold(); must not throw.
    virtual void release() noexcept = 0;
    // The change is done: the snapshot may be undone (gUndoFlg) and the
    // estimate needs saving (SaveFlg).
    virtual void markChanged() = 0;
};

class BulkEdit {
public:
    explicit BulkEdit(BulkEditHost& host) : host_(host) {
        host_.takeUndoSnapshot();
        host_.hold();
    }
    ~BulkEdit() { host_.release(); }
    BulkEdit(const BulkEdit&) = delete;
    BulkEdit& operator=(const BulkEdit&) = delete;

    void commit() { host_.markChanged(); }

private:
    BulkEditHost& host_;
};

}  // namespace nm
