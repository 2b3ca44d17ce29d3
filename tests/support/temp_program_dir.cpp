/*
 * Redirects LORIX_PROGRAM_DIR to a temporary folder on construction and puts the earlier state
 * back on destruction.
 */
#include "tests/support/temp_program_dir.h"

#include <cstdlib>

TempProgramDir::TempProgramDir()
    : m_previous(qgetenv("LORIX_PROGRAM_DIR")), m_hadPrevious(qEnvironmentVariableIsSet("LORIX_PROGRAM_DIR"))
{
    qputenv("LORIX_PROGRAM_DIR", m_dir.path().toLocal8Bit());
}

TempProgramDir::~TempProgramDir()
{
    // qgetenv returns an empty array for both an unset and an empty variable; the flag tells them
    // apart.
    if (m_hadPrevious)
        qputenv("LORIX_PROGRAM_DIR", m_previous);
    else
        qunsetenv("LORIX_PROGRAM_DIR");
}
