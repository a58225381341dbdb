// What a guide's choice needs of the active estimate window.
//
// The guides write a chosen code or text into the header or the current
// detail line of the active estimate window and give the focus back. They
// reach the window through this interface; the program's adapter over
// TFrmMis (estimate_guide_target.cpp) is found by guideTarget().
#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace nm {

class GuideTarget {
public:
    virtual ~GuideTarget() = default;

    // The cover-sheet control that has the focus ("EditTeiCD"); empty when
    // the focus is elsewhere.
    virtual QString focusedCoverControl() const = 0;
    // The detail grid DBGrd1 is the window's active control.
    virtual bool detailGridActive() const = 0;
    // The field of the detail grid's selected column ("fHinCD").
    virtual QString selectedColumn() const = 0;
    // The current line's code fHinCD (nullopt when empty) and kind fGyoKu (0 when empty).
    virtual std::optional<int> lineCode() const = 0;
    virtual int lineKind() const = 0;

    // Header into edit; the field of the cover-sheet control takes the text
    // through its text-entry handler.
    virtual void setCoverText(const QString& control, const QString& text) = 0;
    // The focus to the cover-sheet control of a header field ("fKeiCD").
    virtual void focusHeaderField(const QString& field) = 0;
    // Line into edit; the field takes the value.
    virtual void setLineField(const QString& field, const QVariant& value) = 0;
    // The material guide's choice: KouFLG := 2, line into edit, fHinCD :=
    // code, and the grid's column entry runs again.
    virtual void setItemCode(int code) = 0;
};

// The active estimate window as a guide target; nullptr when none is open.
using GuideTargetFinder = std::function<GuideTarget*()>;

}  // namespace nm
