#include "tests/support/test_environment.h"

#include <cstdlib>

void SetTestEnvironment()
{
    setenv("LORIX_SOURCE_DIR", LORIX_TEST_SOURCE_DIR, 0);
    setenv("LORIX_BUILD_BIN", LORIX_TEST_BUILD_BIN, 0);
}
