// Another program on the desktop for the input-method program tests: a
// window of one line edit, in which the user's input method keeps a state
// of its own, as in any other program the user works in beside NM101. It
// stays above other windows, so that a click on NM101's maximized window
// does not hide it.
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("他のプログラム"));
    window.setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    edit->setObjectName(QStringLiteral("edOther"));
    layout->addWidget(edit);
    window.resize(320, 60);
    window.show();
    return app.exec();
}
