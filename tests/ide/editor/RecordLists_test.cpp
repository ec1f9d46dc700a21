/*
 * Tests the lists of debug sessions, environment variables and passwords that the editor keeps:
 * the checks on an entry before it is stored, and saving and loading through the configuration.
 * The check functions take the present rows, the new entry and the index of the row being edited,
 * -1 for an added one, and return a problem with a caption and a message, or nothing. The plain
 * tests work on vectors in memory. Those built on the profile fixture write a list with one call
 * and read it back with another, so they depend on that fixture's configuration store.
 */
#include "editor/RecordLists.h"

#include "editor/KsProgram.h"

#include "shell/CfgParts.h"
#include "shell/CfgRegistry.h"

#include "cfgtestprofile.h"

namespace {

using RecordListsTest = CfgProfileTest;

// The default command makes the entry valid, so a table row fails just for the field it spoils.
DebugINFO Session(const std::string &title, const std::string &command = "kest")
{
    DebugINFO info;
    info.title = title;
    info.command = command;
    return info;
}

// The session runs the foreground window's program, on the server of that index.
DebugINFO CurrentWindow(DebugINFO info, int server_index)
{
    // With this flag set the command may be empty, but the table accepts that for server index 0
    // and reports a missing entry for index 1.
    info.appendCurrentFile = true;
    info.serverIndex = server_index;
    return info;
}

// The row under edit is left out of the search for duplicates: "Test" saved over row 0 passes,
// while "TEST" on row 1 collides with row 0, since titles are compared without regard to case.
TEST(RecordLists, DebugEntryChecks)
{
    std::vector<DebugINFO> rows = {Session("Test"), Session("Other")};
    struct Case {
        DebugINFO entry;
        int edited;
        const char *caption;  // null when accepted
    } cases[] = {
        {Session("New"), -1, nullptr},
        {Session("Test"), -1, "Duplicate Session Title"},
        {Session("test"), -1, "Duplicate Session Title"},
        {Session("TEST"), 1, "Duplicate Session Title"},
        {Session("Test"), 0, nullptr},
        {Session(""), 0, "Missing Entry"},
        {Session("New", "kest \"open"), -1, "Invalid Command"},
        {Session("New", ""), -1, "Missing Entry"},
        {CurrentWindow(Session("New", ""), 0), -1, nullptr},
        {CurrentWindow(Session("New", ""), 1), -1, "Missing Entry"},
    };
    for (const Case &c : cases) {
        auto problem = Debug_CheckEntry(rows, c.entry, c.edited);
        if (!c.caption) {
            EXPECT_FALSE(problem) << c.entry.title;
            continue;
        }
        // ASSERT, because the next line reads through the optional.
        ASSERT_TRUE(problem) << c.entry.title;
        EXPECT_EQ(problem->caption, c.caption) << c.entry.title;
    }
    // The message quotes the title as typed, "test", and not the stored spelling "Test".
    EXPECT_EQ(Debug_CheckEntry(rows, Session("test"), -1)->message,
              "The session titled \"test\" is already in use.\n"
              "Please choose a different session title.");
    // Both empty fields share the caption "Missing Entry", so the message has to name the one that
    // is missing.
    EXPECT_EQ(Debug_CheckEntry(rows, Session(""), -1)->message,
              "An entry in the field named \"Description\" is required.");
    EXPECT_EQ(Debug_CheckEntry(rows, Session("New", ""), -1)->message,
              "An entry in the field named \"Command\" is required.");
}

TEST(RecordLists, EnvironmentEntryChecks)
{
    std::vector<EnvINFO> rows = {{"PATH", "/bin"}};
    EXPECT_FALSE(Env_CheckEntry(rows, {"HOME", "/h"}, -1));
    // Row 0 may keep its own name while its value changes.
    EXPECT_FALSE(Env_CheckEntry(rows, {"PATH", "/usr/bin"}, 0));
    // Names that differ in case only count as the same variable here.
    auto duplicate = Env_CheckEntry(rows, {"path", "x"}, -1);
    ASSERT_TRUE(duplicate);
    EXPECT_EQ(duplicate->caption, "Duplicate Variable Name");
    EXPECT_EQ(duplicate->message,
              "Variable \"path\" is already in use.\nPlease choose a different variable name.");
    auto missing = Env_CheckEntry(rows, {"", "x"}, -1);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->message, "An entry in the field named \"Variable\" is required.");
}

// Only removing the current session leaves none current; a row above it moves it up.
TEST(RecordLists, RemovingASessionKeepsTheCurrentOneUnlessItGoes)
{
    struct Case {
        int current, removed, after;
    };
    // With row 2 current, removing row 0 moves it to 1 and removing row 3 leaves it at 2. The -1
    // for no current session is not an index and must not be counted down.
    for (const Case &c : {Case{2, 2, -1}, Case{2, 0, 1}, Case{2, 3, 2}, Case{-1, 0, -1}})
        EXPECT_EQ(Debug_CurrentAfterRemoval(c.current, c.removed), c.after)
            << c.current << " without " << c.removed;
}

TEST_F(RecordListsTest, SessionsRoundTripThroughTheProfile)
{
    DebugINFO remote = Session("Remote", "kest -x");
    // The remote session differs from the local one in both flags, so a flag lost on the way
    // through the profile would show in one of the two rows.
    remote.serverIndex = 2;
    remote.appendCurrentFile = true;
    remote.hideLocalKestCORE = false;
    remote.ttyDevice = "/dev/pts/3";
    Debug_SaveSessions({Session("Local"), remote});
    std::vector<DebugINFO> rows = Debug_LoadSessions();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].title, "Local");
    EXPECT_FALSE(rows[0].appendCurrentFile);
    EXPECT_TRUE(rows[0].hideLocalKestCORE);
    EXPECT_EQ(rows[1].command, "kest -x");
    EXPECT_EQ(rows[1].serverIndex, 2);
    EXPECT_TRUE(rows[1].appendCurrentFile);
    EXPECT_FALSE(rows[1].hideLocalKestCORE);
    EXPECT_EQ(rows[1].ttyDevice, "/dev/pts/3");
}

TEST_F(RecordListsTest, MissingFlagsTakeTheirDefaults)
{
    // The entry is made by hand with a command and nothing else, so the loader has to supply both
    // flags itself. Their defaults differ: one is false, the other true.
    std::string key = Cfg_AppendListEntry("Debug", "Bare");
    Cfg_WriteString(key, "Command", "kest");
    std::vector<DebugINFO> rows = Debug_LoadSessions();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0].appendCurrentFile);
    EXPECT_TRUE(rows[0].hideLocalKestCORE);
}

TEST_F(RecordListsTest, VariablesRoundTripAndReplaceTheOldList)
{
    Env_SaveVariables({{"A", "1"}, {"B", "2"}});
    // Saving replaces the stored list. Variables A and B must be gone from the loaded rows and
    // from the lookup by name, which gives null for a name it does not hold.
    Env_SaveVariables({{"C", "3"}});
    std::vector<EnvINFO> rows = Env_LoadVariables();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "C");
    EXPECT_EQ(rows[0].value, "3");
    EXPECT_STREQ(Cfg_GetEnvironmentValue("C"), "3");
    EXPECT_EQ(Cfg_GetEnvironmentValue("A"), nullptr);
}

TEST_F(RecordListsTest, ServerChoicesFollowLocalSystem)
{
    std::string key = Cfg_AppendListEntry("Server", "server1");
    Cfg_WriteString(key, "Title", "Test host");
    // The local system comes first, so configured servers start at index 1 of the choices.
    EXPECT_EQ(Debug_ServerChoices(),
              (std::vector<std::string>{"Local System", "server1 (Test host)"}));
}

}  // namespace

namespace {

// Several rows break more than one rule to fix the order of the checks: duplicate description,
// then missing fields, then passwords that differ. {"New", "", "other"} is therefore a missing
// entry and not a mismatch.
TEST(RecordLists, PasswordEntryChecksInOrder)
{
    const std::vector<PasswdINFO> rows = {{"foo", GetPswdMD5("x")}, {"Bar", GetPswdMD5("y")}};
    struct Case {
        PasswdEntry entry;
        int edited;
        const char *caption;  // null when accepted
    } cases[] = {
        {{"New", "pw", "pw"}, -1, nullptr},
        // A duplicate is reported before anything else, in any case of letters.
        {{"Foo", "", "other"}, -1, "Duplicate Password Description"},
        {{"foo", "pw", "pw"}, 1, "Duplicate Password Description"},
        {{"foo", "pw", "pw"}, 0, nullptr},
        {{"", "", "other"}, -1, "Missing Entry"},
        {{"New", "", "other"}, -1, "Missing Entry"},
        {{"New", "pw", "pW"}, -1, "Invalid Password"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry.description + "/" + c.entry.password);
        auto problem = Passwd_CheckEntry(rows, c.entry, c.edited);
        if (!c.caption) {
            EXPECT_FALSE(problem);
            continue;
        }
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->caption, c.caption);
    }
    // With both fields empty the description is named, so it is checked before the password.
    EXPECT_EQ(Passwd_CheckEntry(rows, {"", "", ""}, -1)->message,
              "An entry in the field named \"Description\" is required.");
    EXPECT_EQ(Passwd_CheckEntry(rows, {"New", "", ""}, -1)->message,
              "An entry in the field named \"Password\" is required.");
}

// The Edit dialog shows the digest in both password fields: confirming them untouched keeps
// the password, typing a new one replaces the digest.
TEST(RecordLists, PasswordEditKeepsTheDigestUnlessTyped)
{
    PasswdINFO row{"old", GetPswdMD5("secret")};
    const std::string kept = row.pswdMD5;
    // Both password fields hold the stored digest here. Hashing them like typed text would replace
    // the digest by a digest of itself and lose the password.
    Passwd_ApplyEntry(row, {"renamed", kept, kept});
    EXPECT_EQ(row.description, "renamed");
    EXPECT_EQ(row.pswdMD5, kept);
    Passwd_ApplyEntry(row, {"renamed", "fresh", "fresh"});
    EXPECT_EQ(row.pswdMD5, GetPswdMD5("fresh"));
}

TEST_F(RecordListsTest, PasswordsAddAndRoundTrip)
{
    const std::string digest = GetPswdMD5("secret");
    // The result is a problem or nothing, so false means that the entry was added.
    EXPECT_FALSE(Passwd_AddToList("foo", digest));
    auto duplicate = Passwd_AddToList("Foo", GetPswdMD5("other"));
    ASSERT_TRUE(duplicate);
    EXPECT_EQ(duplicate->message, "The password titled \"Foo\" is already in use.\nPlease choose "
                                  "a different password description.");
    // A refused entry must leave the list alone: after four calls, two of them refused, two rows
    // are stored.
    EXPECT_TRUE(Passwd_AddToList("", digest));
    EXPECT_FALSE(Passwd_AddToList("bar", GetPswdMD5("b")));
    std::vector<PasswdINFO> rows = Passwd_LoadList();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].description, "foo");
    EXPECT_EQ(rows[0].pswdMD5, digest);
    Passwd_SaveList({rows[1]});
    rows = Passwd_LoadList();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].description, "bar");
}

}  // namespace
