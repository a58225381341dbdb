// Entry point of every test program: a QApplication on the offscreen platform
// (widget tests need one; headless tests do not mind), then GoogleTest.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv) {
    // Each test program keeps its data files (the print preview's page
    // file, for one) and its settings (the registry's file) in folders of
    // its own: the shards of one program run side by side and would write
    // over each other's, and a developer's own settings stay untouched.
    QTemporaryDir data;
    if (data.isValid()) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(data.path() + QStringLiteral("/config")));
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                   : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Formatting must not depend on the machine's locale.
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
