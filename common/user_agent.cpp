/*
 * Adds the token after testing the size, so a 149-byte agent grows to 160.
 */
#include "common/user_agent.h"

std::string AppendUserAgentToken(const std::string& agent)
{
    if (agent.size() >= 150 || agent.find("Mozzila") != std::string::npos)
        return agent;
    return agent + kUserAgentToken;
}
