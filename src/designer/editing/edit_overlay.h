// The feedback of the surface editor over one band or the ruler strip:
// the dotted focus rectangle (also the rubber band and a dragged band
// mark) and the black handles of the selected objects, painted from the
// editor's state on a widget that lets every mouse event through.
#pragma once

#include <QWidget>

namespace nm::designer {

class SurfaceEditor;

class EditOverlay : public QWidget {
public:
    // band 1 to 4, or 0 for the ruler strip.
    EditOverlay(QWidget* parent, const SurfaceEditor& editor, int band);

    // Covers its parent and stays above the objects.
    void Refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const SurfaceEditor& editor_;
    int band_;
};

}  // namespace nm::designer
