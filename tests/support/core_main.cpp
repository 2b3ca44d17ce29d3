// Test main for logic tests: a QCoreApplication, no display needed.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "tests/support/test_environment.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    SetTestEnvironment();
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
