/*
 * Runs AppendUserAgentToken over a table of agent strings and compares each result with the full
 * string expected, whether the token was appended or not.
 */
#include "common/user_agent.h"

#include <gtest/gtest.h>
#include "tests/support/case_name.h"

namespace {

struct AgentCase {
    std::string agent;
    std::string expected;
    friend void PrintTo(const AgentCase& c, std::ostream* os) { case_name::PrintText(c.agent, os); }
};

class UserAgentTest : public ::testing::TestWithParam<AgentCase> {};

TEST_P(UserAgentTest, AppendsTheTokenUnderTheRule)
{
    EXPECT_EQ(AppendUserAgentToken(GetParam().agent), GetParam().expected);
}

// Pads the Mozilla prefix to an exact length. 149 and 150 straddle the limit: the former still
// gets the token.
std::string OfLength(size_t length)
{
    std::string agent = "Mozilla/5.0 ";
    agent.resize(length, 'x');
    return agent;
}

INSTANTIATE_TEST_SUITE_P(Agents, UserAgentTest, ::testing::Values(
    AgentCase{OfLength(149), OfLength(149) + " Lorix/1.46"},
    AgentCase{OfLength(150), OfLength(150)},
    AgentCase{"Mozzila/4.0 (compatible)", "Mozzila/4.0 (compatible)"},
    AgentCase{"Mozilla/5.0 (X11; Linux x86_64)", "Mozilla/5.0 (X11; Linux x86_64) Lorix/1.46"},
    AgentCase{"", " Lorix/1.46"}));

}  // namespace
