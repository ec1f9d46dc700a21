// The server list in the settings and the checks of the Server Setup dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "cfgtestprofile.h"
#include "server/PswdCipher.h"
#include "server/ServerInfo.h"
#include "shell/CfgRegistry.h"

namespace {

class ServerInfoTest : public KeyTableProfileTest {
protected:
    // Fields that pass each check on their own; tests choose the name because it is both what must
    // be unique and the key the password is enciphered under.
    static ServerSetupFields Valid(const std::string &name)
    {
        return ServerSetupFields{"Test host", name, "kestsd", "alice", "pw", "pw"};
    }
};

TEST_F(ServerInfoTest, ChecksRunInTheDialogsOrder)
{
    const std::vector<ServerINFO> rows = {
        ServerSetup_Record(Valid("server1")),
        ServerSetup_Record(Valid("server2")),
    };
    struct Case {
        const char *what;
        ServerSetupFields fields;
        // -1 stands for a new entry; otherwise the index in rows of the entry being edited, which
        // the duplicate check must pass over so that an unchanged name is accepted.
        int edited_row;
        const char *caption;  // "" when accepted
        // Null where the caption alone is compared.
        const char *message;
    };
    // Takes the fields by value and returns the changed copy, so calls can be nested to blank two
    // fields, as the "no password" case does to keep the confirmation equal to the password.
    auto with = [](ServerSetupFields fields, std::string ServerSetupFields::*field,
                   const char *value) {
        fields.*field = value;
        return fields;
    };
    // Cases with two faults pin the order: "server1" with no description must be reported as a
    // duplicate, so the name is compared with the other rows before empty fields are looked for.
    const Case cases[] = {
        {"new name", Valid("server3"), -1, "", ""},
        {"duplicate", Valid("server1"), -1, "Duplicate Server Name",
         "The server name \"server1\" is already in use.\nPlease choose a different server "
         "name."},
        {"duplicate in another case", Valid("Server1"), -1, "Duplicate Server Name", nullptr},
        {"own row when edited", Valid("server2"), 1, "", ""},
        {"duplicate before missing", with(Valid("server1"), &ServerSetupFields::title, ""), -1,
         "Duplicate Server Name", nullptr},
        {"no description", with(Valid("x"), &ServerSetupFields::title, ""), -1, "Missing Entry",
         "An entry in the field named \"Description\" is required."},
        {"no name", with(Valid(""), &ServerSetupFields::title, "t"), -1, "Missing Entry",
         "An entry in the field named \"Server Name\" is required."},
        {"no service", with(Valid("x"), &ServerSetupFields::service, ""), -1, "Missing Entry",
         "An entry in the field named \"Service\" is required."},
        {"no login", with(Valid("x"), &ServerSetupFields::login, ""), -1, "Missing Entry",
         "An entry in the field named \"Login ID\" is required."},
        {"no password",
         with(with(Valid("x"), &ServerSetupFields::password, ""), &ServerSetupFields::confirm, ""),
         -1, "Missing Entry", "An entry in the field named \"Password\" is required."},
        {"confirmation differs", with(Valid("x"), &ServerSetupFields::confirm, "pW"), -1,
         "Invalid Password", nullptr},
    };
    for (const Case &c : cases) {
        auto problem = ServerSetup_Validate(rows, c.edited_row, c.fields);
        if (*c.caption == '\0') {
            EXPECT_FALSE(problem) << c.what;
            continue;
        }
        // Ends the test here, since the lines below dereference the result.
        ASSERT_TRUE(problem) << c.what;
        EXPECT_EQ(problem->caption, c.caption) << c.what;
        if (c.message) {
            EXPECT_EQ(problem->message, c.message) << c.what;
        }
    }
}

// The refusal names the settings file by its path and the lines to add there; a user who
// appends them with the server's table put in gets the entry accepted, the IDE still running.
TEST_F(ServerInfoTest, MissingKeyTableSaysWhichLinesToAddToWhichFile)
{
    Cfg_DeleteValue("Security", "PswdKeyTable");
    const std::string file = m_root + "/config/kestrel/settings";
    auto problem = ServerSetup_Validate({}, -1, Valid("x"));
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->caption, "Server Setup");
    const std::string lines = std::string("[Software\\Vandrell\\Kestrel Development "
                                          "Environment\\Security]\n\"PswdKeyTable\"=\"") +
                              Pswd_KeyTablePlaceholder + "\"\n";
    // The path is searched for with a newline on either side, so it has to stand on a line of its
    // own where the user can copy it whole.
    for (const std::string &named :
         {std::string("not set"), std::string("KEST_PSWD_KEY_TABLE"), "\n" + file + "\n", lines})
        EXPECT_NE(problem->message.find(named), std::string::npos) << named << "\nin:\n"
                                                                   << problem->message;

    // Takes everything from the section header to the end of the message, as a user copying it
    // would; text added to the message after these lines would land in the settings file too.
    std::string added = problem->message.substr(problem->message.find(lines));
    // Only the placeholder gives way to a table of 48 hex digits; the quotes around it come from
    // the message itself.
    added.replace(added.find(Pswd_KeyTablePlaceholder), std::strlen(Pswd_KeyTablePlaceholder),
                  "0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123");
    // The temporary stream is closed at the end of this statement, so the lines are on disk before
    // the next check. Nothing here reloads the settings: the check has to notice the changed file
    // by itself.
    std::ofstream(file, std::ios::app) << added;
    EXPECT_FALSE(ServerSetup_Validate({}, -1, Valid("x")));
}

TEST_F(ServerInfoTest, RenameReEnciphersUnderTheNewName)
{
    ServerINFO record = ServerSetup_Record(Valid("server1"));
    EXPECT_EQ(PswdDecrypt(record.secure_pswd, "server1"), "pw");
    // Filling the dialog deciphers the password under the record's present name and puts it in
    // both fields, so a rename needs no retyping.
    ServerSetupFields fields = ServerSetup_Fields(record);
    EXPECT_EQ(fields.password, "pw");
    EXPECT_EQ(fields.confirm, "pw");
    fields.name = "server2";
    // Building the record enciphers again under the new name; carrying the old cipher text over
    // would leave a password that can't be read under "server2".
    ServerINFO renamed = ServerSetup_Record(fields);
    EXPECT_EQ(PswdDecrypt(renamed.secure_pswd, "server2"), "pw");
    EXPECT_NE(PswdDecrypt(renamed.secure_pswd, "server1"), "pw");
}

TEST_F(ServerInfoTest, UndecipherablePasswordGivesEmptyFields)
{
    ServerINFO record = ServerSetup_Record(Valid("server1"));
    // Changes the name behind the cipher's back: the password is still enciphered under "server1"
    // and no longer deciphers. The dialog must then start with empty fields instead of stray
    // bytes.
    record.name = "elsewhere";
    ServerSetupFields fields = ServerSetup_Fields(record);
    EXPECT_EQ(fields.password, "");
    EXPECT_EQ(fields.confirm, "");
}

TEST_F(ServerInfoTest, SaveRewritesTheListInRowOrderAndKeepsTimeouts)
{
    // Saved as b, a so that a list sorted by name on the way would be caught.
    ServerList_Save({ServerSetup_Record(Valid("b")), ServerSetup_Record(Valid("a"))});
    // Written straight to the entry's own key, as a value the Server Setup fields do not carry;
    // saving the list has to leave it alone.
    Cfg_WriteInt(Cfg_FindListItemKey("Server", "a"), "Timeout", 42);
    std::vector<ServerINFO> rows = ServerList_Load();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "b");
    EXPECT_EQ(rows[1].name, "a");
    EXPECT_EQ(rows[1].login, "alice");

    rows.erase(rows.begin());
    // With b gone and c added, a moves from the second row to the first. Its time-out must follow
    // the name, not the position, or 42 would end up with c or be lost.
    rows.push_back(ServerSetup_Record(Valid("c")));
    ServerList_Save(rows);
    std::vector<ServerINFO> reread = ServerList_Load();
    ASSERT_EQ(reread.size(), 2u);
    EXPECT_EQ(reread[0].name, "a");
    EXPECT_EQ(reread[1].name, "c");
    // An empty key means that no such entry exists, so the removed server left nothing behind.
    EXPECT_EQ(Cfg_FindListItemKey("Server", "b"), "");
    EXPECT_EQ(Cfg_GetInt(Cfg_FindListItemKey("Server", "a"), "Timeout"), 42);
}

}  // namespace
