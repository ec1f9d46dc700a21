// Variable expansion in debug environment words.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "MsgBoxCapture.h"
#include "debug/Debugger.h"

namespace {

std::string OwnHostName()
{
    // The zeroed buffer and the size less one keep the name terminated even if it is cut off.
    char name[80] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

std::string OwnUserName()
{
    // Looks up the effective user; without an account entry the expected name is empty.
    const passwd *user = getpwuid(geteuid());
    return user ? user->pw_name : "";
}

class DebugExpandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("KEST_EXPAND_SET", "C:\\dir\\x", 1);
        // The variable might be inherited from the environment the tests run in.
        unsetenv("KEST_EXPAND_UNSET");
    }
    void TearDown() override { unsetenv("KEST_EXPAND_SET"); }

    MsgBoxCapture m_boxes;
};

// A null host stands for a local session, and a null login for the user running the tests.
struct ExpandCase {
    const char *text;
    const char *host;
    const char *login;
    std::string expected;
};

TEST_F(DebugExpandTest, ReplacesEachDollarSequenceByItsRule)
{
    const std::string long_name(80, 'N');
    // Backslashes in a variable's value are doubled, so C:\dir\x becomes C:\\dir\\x. An unset
    // variable gives nothing, and an unclosed "$(" stays as written. In "$$H" the two dollars are
    // taken together, so the H after them is plain text.
    const ExpandCase cases[] = {
        {"P=$(KEST_EXPAND_SET)", nullptr, nullptr, "P=C:\\\\dir\\\\x"},
        {"P=$(KEST_EXPAND_UNSET)!", nullptr, nullptr, "P=!"},
        {"a$(KEST_EXPAND_SET", nullptr, nullptr, "a$(KEST_EXPAND_SET"},
        {"$H", nullptr, nullptr, "localhost"},
        {"$h", "localhost", nullptr, "localhost"},
        {"$H", "127.0.0.1", nullptr, "localhost"},
        {"$H", "server.example", nullptr, OwnHostName()},
        {"$I", nullptr, nullptr, "127.0.0.1"},
        {"$i", "localhost", nullptr, "127.0.0.1"},
        {"$L", nullptr, "alice", "alice"},
        {"$l", nullptr, nullptr, OwnUserName()},
        {"a$xb", nullptr, nullptr, "a$xb"},
        {"cost$", nullptr, nullptr, "cost$"},
        {"$$H", nullptr, nullptr, "$$H"},
    };
    for (const ExpandCase &c : cases)
        EXPECT_EQ(Debug_ExpandVars(c.text, c.host, c.login), c.expected) << c.text;
    EXPECT_TRUE(m_boxes.shown.empty());
}

TEST_F(DebugExpandTest, NameOfEightyCharactersStaysAsWritten)
{
    // Pins the length limit: a name of 80 characters is not replaced even though it is set, and
    // one of 79 is.
    const std::string name(80, 'N');
    setenv(name.c_str(), "value", 1);
    EXPECT_EQ(Debug_ExpandVars("$(" + name + ")", nullptr, nullptr), "$(" + name + ")");
    const std::string shorter(79, 'N');
    setenv(shorter.c_str(), "value", 1);
    EXPECT_EQ(Debug_ExpandVars("$(" + shorter + ")", nullptr, nullptr), "value");
    unsetenv(name.c_str());
    unsetenv(shorter.c_str());
}

TEST_F(DebugExpandTest, AddressForAServerIsDottedOrAWarning)
{
    const std::string address = Debug_ExpandVars("$I", "server.example", nullptr);
    // Whether the machine can resolve its own name depends on its setup, so both outcomes are
    // accepted: an address with three dots and no box, or an empty result with the warning.
    if (m_boxes.shown.empty()) {
        int dots = 0;
        for (char c : address)
            dots += c == '.';
        EXPECT_EQ(dots, 3) << address;
    } else {
        EXPECT_EQ(address, "");
        EXPECT_EQ(m_boxes.shown[0].text, "Unable to resolve local host name");
        EXPECT_EQ(m_boxes.shown[0].caption, "Kestrel");
    }
}

}  // namespace
