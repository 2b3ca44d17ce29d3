#include "tests/support/test_environment.h"

#include <cstdlib>
#include <initializer_list>

void SetTestEnvironment()
{
    setenv("LORIX_SOURCE_DIR", LORIX_TEST_SOURCE_DIR, 0);
    setenv("LORIX_BUILD_BIN", LORIX_TEST_BUILD_BIN, 0);
    // Tests point the first two at their own folders while the web engine's threads
    // run and read the environment, and the engine's GPU thread sets the third for
    // Mesa as it starts. glibc moves the array of variables when one is added and
    // frees the old one under a reader; a variable that exists from the start only
    // has its value replaced. An empty value means "not set" to the program, to Qt
    // and to Mesa.
    for (const char* name : {"LORIX_PROGRAM_DIR", "XDG_DATA_HOME", "force_s3tc_enable"})
        setenv(name, "", 0);
}
