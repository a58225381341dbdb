// The designer's main window shown and active, driven with real mouse and
// key events through QTest on its bands and ruler strip.
#pragma once

#include "designer/designer_world.h"
#include "designer/editing/surface_editor.h"
#include "designer/surface/design_surface.h"
#include "designer/surface/object_geometry.h"
#include "designer/window/main_window.h"
#include "layoutobjects/shape_ex.h"

#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace nm::test {

// Each test gets a new main window of 1200 x 900, shown and made active before the test body runs.
// The helpers below reach the window's bands by index and send left-button events only.
class EditingFixture : public ::testing::Test {
public:
    using TForm1 = designer::TForm1;

    void SetUp() override {
        window = std::make_unique<TForm1>();
        window->resize(1200, 900);
        window->show();
        window->activateWindow();
        // Waiting for activation lets QTest's key and mouse events reach the window. If it never
        // becomes active, the assert ends SetUp and the test body does not run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        // The tests expect Tag to be 1 after any edit, so it is set back to 0 here before the
        // window is destroyed.
        window->Tag = 0;
        window.reset();
    }

    // Band 1 is the Page Header, band 2 the Detail band and band 3 the Page Footer, as the
    // creation cases name them.
    QWidget* Band(int band) const { return window->Surface()->Band(band); }
    designer::SurfaceEditor& Editor() const { return *window->Editor(); }
    int State() const { return window->EditState; }

    // A shape of the shown layout at the bounds, its logical size set.
    QWidget* AddShape(const QString& name, const QRect& bounds, int band = 1) {
        auto* shape = new TNMShapeEx;
        shape->setObjectName(name);
        window->Surface()->AddObject(shape, Band(band));
        shape->setGeometry(bounds);
        designer::PutDSizeToLSize(shape, window->Surface()->PixelsPerInch());
        return shape;
    }
    void Tool(const char* name) { window->Action(QLatin1String(name))->setChecked(true); }

    void Press(QWidget* on, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mousePress(on, Qt::LeftButton, modifiers, at);
    }
    void Move(QWidget* on, QPoint to) { QTest::mouseMove(on, to); }
    void Release(QWidget* on, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseRelease(on, Qt::LeftButton, modifiers, at);
    }
    // Press, moves in two steps, release.
    void Drag(QWidget* on, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Press(on, from, modifiers);
        // The midpoint move gives the editor a move before the final position. QPoint division
        // rounds, so the point can differ from the exact half by a pixel.
        Move(on, (from + to) / 2);
        Move(on, to);
        Release(on, to, modifiers);
    }
    void Click(QWidget* on, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Press(on, at, modifiers);
        Release(on, at, modifiers);
    }
    std::vector<QWidget*> Selection() const {
        std::vector<QWidget*> objects;
        // The pointers are copied in selection order, so comparing with a vector also checks the
        // order in which objects were selected.
        for (const auto& o : window->SelObjs) objects.push_back(o.data());
        return objects;
    }

    DesignerWorld world;
    // Collects the message boxes shown. Tests check boxes.shown to tell whether an error was
    // reported.
    MessageRecorder boxes;
    std::unique_ptr<TForm1> window;
};

}  // namespace nm::test
