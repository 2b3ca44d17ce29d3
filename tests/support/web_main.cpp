// Test main for Qt WebEngine tests: they need a display (Xvfb) and, as root, no sandbox.
#include <QApplication>
#include <QProcessEnvironment>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

#include "tests/support/test_environment.h"

int main(int argc, char** argv)
{
    bool listingOnly = false;
    for (int i = 1; i < argc; ++i)
        listingOnly = listingOnly || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    ::testing::InitGoogleTest(&argc, argv);
    SetTestEnvironment();
    if (listingOnly)
        return RUN_ALL_TESTS();
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    if (!std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // A variable added once the engine runs can crash one of its threads inside
    // getenv (see SetTestEnvironment): catch a test that adds one, every run.
    const QStringList startNames = QProcessEnvironment::systemEnvironment().keys();
    const int result = RUN_ALL_TESTS();
    QStringList added = QProcessEnvironment::systemEnvironment().keys();
    added.removeIf([&startNames](const QString& name) { return startNames.contains(name); });
    if (!added.isEmpty()) {
        std::fprintf(stderr, "Environment variables added while the web engine was running: %s. "
                             "Give them an empty value in SetTestEnvironment.\n",
                     added.join(QLatin1Char(' ')).toLocal8Bit().constData());
        return 1;
    }
    return result;
}
