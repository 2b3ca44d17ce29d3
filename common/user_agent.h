#pragma once
// The program's token in the browser engine's user agent, so that sites and logs can
// tell its requests apart.
#include <string>

inline constexpr char kUserAgentToken[] = " Lorix/1.46";

// The agent with the token appended; unchanged when it is 150 bytes or longer, which
// keeps the agent within what servers accept, or when it contains "Mozzila".
std::string AppendUserAgentToken(const std::string& agent);
