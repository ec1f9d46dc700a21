/*
 * Checks how ini_get_value finds a key within its section and trims the value, what it does with a
 * small buffer or an absent file, and where it looks for a bare file name. The tests look at the
 * return value and the buffer together, since the buffer is filled in either case, with the
 * default when the key is not found.
 */
#include "kestini.h"

#include "dlg_test_env.h"

#include <gtest/gtest.h>

namespace {

// The last section ends its lines with CR LF, and the CR must not become part of the section name
// or the value.
const char kSectionsIni[] = "; a comment\n"
                            "# another\n"
                            "[ Prod ]\n"
                            "dlg = \"kestdlg://srv:8100\" ; the test server\n"
                            "[other]\n"
                            "a line without an equals sign\n"
                            ";hidden=1\n"
                            "#hidden2=1\n"
                            "key=value # trailing comment\n"
                            " spaced key  =   spaced value   \n"
                            "quoted=\"a;b\"\n"
                            "tail = \"x\"  \n"
                            "empty=\n"
                            "[kestdlg]\r\n"
                            "Service=9100\r\n";

// The value is the text expected in the buffer, so it is "default" wherever found is false.
struct IniCase {
    const char *section;
    const char *key;
    bool found;
    const char *value;
};

// A semicolon ends the value even between quotes, so "a;b" gives a. The key dlg exists in [Prod]
// alone, so asking for it in other shows that the search keeps to its section.
const IniCase kIniCases[] = {
    {"prod", "DLG", true, "kestdlg://srv:8100"},
    {"PROD", "dlg", true, "kestdlg://srv:8100"},
    {"other", "KEY", true, "value"},
    {"other", "spaced key", true, "spaced value"},
    {"other", "quoted", true, "a"},
    {"other", "tail", true, "x"},
    {"other", "empty", true, ""},
    {"other", "hidden", false, "default"},
    {"other", "hidden2", false, "default"},
    {"other", "dlg", false, "default"},
    {"kestdlg", "service", true, "9100"},
    {"missing", "key", false, "default"},
};

TEST(IniGetValue, ReadsSectionsKeysAndValues)
{
    DlgTestEnv env;
    env.write_file("test.ini", kSectionsIni);
    const std::string file = env.path("test.ini");
    for (const IniCase &c : kIniCases) {
        // Filled beforehand so that a call that leaves the buffer untouched is noticed.
        char buffer[64] = "junk";
        EXPECT_EQ(ini_get_value(file.c_str(), c.section, c.key, "default", buffer, sizeof buffer),
                  c.found)
            << c.section << "/" << c.key;
        EXPECT_STREQ(buffer, c.value) << c.section << "/" << c.key;
    }
}

TEST(IniGetValue, CutsTheValueToTheBuffer)
{
    DlgTestEnv env;
    env.write_file("test.ini", kSectionsIni);
    char buffer[5];
    EXPECT_TRUE(
        ini_get_value(env.path("test.ini").c_str(), "prod", "dlg", "", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "kest");
}

TEST(IniGetValue, AMissingFileGivesTheDefault)
{
    DlgTestEnv env;
    char buffer[32];
    EXPECT_FALSE(
        ini_get_value(env.path("none.ini").c_str(), "a", "b", "fallback", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "fallback");
}

TEST(IniGetValue, ANameWithoutSlashLiesInTheEtcDirectory)
{
    DlgTestEnv env;
    env.write_ini("[s]\nk=from etc\n");
    char buffer[32];
    EXPECT_TRUE(ini_get_value("kest.ini", "s", "k", "", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "from etc");
}

}  // namespace
