// The mouse and keyboard editing of the design surface: one state machine
// (EditState 0 to 15) fed by an application-wide event filter while the
// main window is active. It selects by click, Shift-click and rubber band,
// moves the selection with snapping, resizes one object by its handles,
// creates objects with the creation tools and drags the band marks. Its
// feedback (focus rectangle, rubber band, handles) is painted from its
// state on an overlay over each band and over the ruler strip.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <array>
#include <vector>

class QWidget;

namespace nm::designer {

class EditOverlay;
class DesignerHost;

// EditState values.
enum EditStates : int {
    kIdle = 0,
    // 1 to 8: resizing by handle 0 to 7.
    kSelected = 9,
    kDraggingD = 10,
    kDraggingF = 11,
    kDraggingE = 12,
    kDraggingS = 13,
    kPressedOnBand = 14,
    kMoving = 15,
};

class SurfaceEditor : public QObject {
public:
    explicit SurfaceEditor(DesignerHost& form);
    ~SurfaceEditor() override;

    // The hook: installed at start; taken off while a creation dialog,
    // a preview or a print runs and always put back (HookPause).
    void Install();
    void Remove();
    bool Installed() const { return installed_; }

    // The band of the last press (1 to 4), 0 for none.
    int CurBand = 0;
    QPoint DownPos, CurPos;
    bool ShiftSel = false;
    QRect FocusRect, StartRect;
    int ResizeMode = 0;

    // Clears the selection.
    void ResetObj();
    // Finishes a move or a resize and shows the selection.
    void DisplayObj();
    // Shows or hides the handles of every selected object.
    void DrawSizeRect(bool show);
    // Makes the object the selection alone, as a click on it does.
    void SelectObject(QWidget* object);

    // What the overlays paint.
    bool FocusShown() const { return focusShown_; }
    // The window the editor works for.
    const DesignerHost& Host() const { return form_; }
    bool HandlesShown() const { return handlesShown_; }
    // The overlay of band 1 to 4, or of the ruler strip with 0.
    EditOverlay* Overlay(int band) const { return overlays_[band]; }

    // The band number (1 to 4) of a band panel, 0 for any other widget.
    int BandNumber(const QWidget* widget) const;
    QWidget* BandWidget(int band) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MousePress(const QPoint& global, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void MouseMove(const QPoint& global, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void MouseRelease(const QPoint& global);
    bool KeyDown(int key);
    bool FontListOpen() const;
    QPoint ToBand(const QPoint& global) const;
    QPoint ToStrip(const QPoint& global) const;

    void SelectAtPoint();
    void SelectInRect();
    void TrackRubberBand();
    void TrackMove();
    void TrackResize();
    void ApplyResize();
    void FinishMove();
    void FinishResize();
    void AppendToSelection(QWidget* object);
    QWidget* ObjectAt(int band, const QPoint& point) const;
    int SelectedCount() const;
    QWidget* First() const;
    void ShowMousePos(const QPoint& global);
    void ShowRectPos();
    void UpdateSizeCursor();
    void Repaint();

    // Band marks.
    void StartMarkDrag();
    void TrackMark();
    void EndMarkDrag();
    QWidget* MarkOfState(int state) const;
    int MarkLimit(int state) const;

    DesignerHost& form_;
    bool installed_ = false;
    bool focusShown_ = false;
    bool handlesShown_ = false;
    // The object's bounds when a handle was pressed.
    QRect pressBounds_;
    // The mark's rectangle when it was pressed.
    QRect markRect_;
    std::array<EditOverlay*, 5> overlays_{};
};

// Takes the editor's hook off for the scope (a modal dialog, a preview)
// and puts it back afterwards whatever happens.
class HookPause {
public:
    explicit HookPause(SurfaceEditor& editor) : editor_(editor), was_(editor.Installed()) { editor_.Remove(); }
    ~HookPause() {
        if (was_) editor_.Install();
    }
    HookPause(const HookPause&) = delete;
    HookPause& operator=(const HookPause&) = delete;

private:
    SurfaceEditor& editor_;
    bool was_;
};

}  // namespace nm::designer
