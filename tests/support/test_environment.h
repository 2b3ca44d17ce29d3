#pragma once
// Sets the variables every test may read, unless the caller's environment already has them:
// LORIX_SOURCE_DIR (the source tree, for fixtures) and LORIX_BUILD_BIN (the built program folder),
// and, empty, the variables tests set for a while, so that setting them never adds one.
// Call it before anything starts a thread.
void SetTestEnvironment();
