// Test main for Qt WebEngine tests: they need a display (Xvfb) and, as root, no sandbox.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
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
    // getenv (see SetTestEnvironment): catch a test that does it, every run.
    char** const startEnvironment = environ;
    const int result = RUN_ALL_TESTS();
    if (environ != startEnvironment) {
        std::fprintf(stderr, "A test added an environment variable while the web engine was running; "
                             "give it an empty value in SetTestEnvironment.\n");
        return 1;
    }
    return result;
}
