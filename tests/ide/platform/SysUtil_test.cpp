/*
 * Checks the Sys_ functions that read and write product settings, find product directories,
 * convert between two 8-bit character sets, keep the main window and start a viewer. Settings
 * tests point both hives at temporary directories, plant values through the stores and then call
 * the function under test. String lookups ask the user's hive before the machine's, and directory
 * lookups go from a stored path to a stored base directory and then to the executable's location.
 * The main window and the viewer launcher are process-wide, so their tests use a child process or
 * put the old value back.
 */
#include "platform/SysUtil.h"

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "MsgBoxCapture.h"
#include "charset.h"

namespace {

namespace fs = std::filesystem;

// The Sys_ functions take a section below the product key: "Manuals" leads to kManuals, and a null
// or empty section to kProduct itself. The tests plant values under the full path.
constexpr const char *kProduct = "SOFTWARE\\Vandrell\\Kestrel";
constexpr const char *kDirs = "SOFTWARE\\Vandrell\\Kestrel\\Directories";
constexpr const char *kManuals = "SOFTWARE\\Vandrell\\Kestrel\\Manuals";

// Both hives in fresh temporary directories for each test.
class SysStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::path(::testing::TempDir()) /
                 ("kest_sysutil_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run may have left if it ended before TearDown. The directory name
        // contains the test's name, so different tests do not share one.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "user");
        fs::create_directories(m_root / "machine");
        Save("XDG_CONFIG_HOME", m_savedHome);
        Save("XDG_CONFIG_DIRS", m_savedDirs);
        setenv("XDG_CONFIG_HOME", (m_root / "user").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (m_root / "machine").c_str(), 1);
        // Must follow both setenv calls, since hives opened earlier would keep their old paths and
        // the test would work on real settings.
        SettingsStore::ReopenHives();
    }
    void TearDown() override
    {
        // The order matters: variables first, then the hives that depend on them, and the
        // directory last, when no hive refers to it any more.
        Restore("XDG_CONFIG_HOME", m_savedHome);
        Restore("XDG_CONFIG_DIRS", m_savedDirs);
        SettingsStore::ReopenHives();
        fs::remove_all(m_root);
    }

    static SettingsStore &User() { return SettingsStore::Hive(SettingsHive::CurrentUser); }
    static SettingsStore &Machine() { return SettingsStore::Hive(SettingsHive::LocalMachine); }

    // Where the test program's own product tree lies: the parent of its directory.
    static std::string ExecutableBase()
    {
        // Two steps up from the resolved program file: /x/bin/test gives /x. Resolving links first
        // makes this the real location, not that of a link.
        return fs::canonical("/proc/self/exe").parent_path().parent_path().string();
    }

    static std::string Directory(const char *name, std::size_t size = 1024)
    {
        std::string buffer(size, '\0');
        int length = Sys_GetDirectory(name, buffer.data(), size);
        return length < 0 ? "<none>" : buffer.substr(0, static_cast<std::size_t>(length));
    }

    fs::path m_root;

private:
    static void Save(const char *name, std::optional<std::string> &slot)
    {
        const char *value = std::getenv(name);
        slot = value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char *name, const std::optional<std::string> &slot)
    {
        if (slot)
            setenv(name, slot->c_str(), 1);
        else
            unsetenv(name);
    }
    std::optional<std::string> m_savedHome, m_savedDirs;
};

TEST_F(SysStore, QueryPrefersTheCurrentUser)
{
    char buffer[64];
    EXPECT_EQ(Sys_RegQueryString("Manuals", "URL", buffer, sizeof buffer), -1);

    Machine().SetString(kManuals, "URL", "http://machine/");
    EXPECT_EQ(Sys_RegQueryString("Manuals", "URL", buffer, sizeof buffer), 15);
    EXPECT_STREQ(buffer, "http://machine/");

    // The fallback works per value and not per key: a user key that lacks URL must not hide the
    // machine's URL.
    User().SetString(kManuals, "Other", "x");  // the user's key without the value
    EXPECT_EQ(Sys_RegQueryString("Manuals", "URL", buffer, sizeof buffer), 15);

    User().SetString(kManuals, "url", "http://user/");
    EXPECT_EQ(Sys_RegQueryString("Manuals", "URL", buffer, sizeof buffer), 12);
    EXPECT_STREQ(buffer, "http://user/");
}

TEST_F(SysStore, QueryTakesOnlyStringsThatFit)
{
    // Room for seven characters and the terminating null. The value of eight is refused as a whole
    // and not cut short, and a number is not turned into text.
    char buffer[8];
    User().SetString(kProduct, "Seven", "1234567");
    User().SetString(kProduct, "Eight", "12345678");
    User().SetDword(kProduct, "Number", 5);
    EXPECT_EQ(Sys_RegQueryString(nullptr, "Seven", buffer, sizeof buffer), 7);
    EXPECT_EQ(Sys_RegQueryString("", "Eight", buffer, sizeof buffer), -1);
    EXPECT_EQ(Sys_RegQueryString(nullptr, "Number", buffer, sizeof buffer), -1);

    // A per-user value too long for the buffer lets the machine's value through.
    Machine().SetString(kProduct, "Eight", "short");
    EXPECT_EQ(Sys_RegQueryString(nullptr, "Eight", buffer, sizeof buffer), 5);
}

TEST_F(SysStore, SetWritesWhatReadsSeeFirst)
{
    Machine().SetString(kManuals, "ConfigFile", "/machine/help.cfg");
    // The return value is the length written, 14 characters here. The value goes to the user's
    // hive, so it wins over the machine's on the next read.
    EXPECT_EQ(Sys_SetHelpConfigFile("/mine/help.cfg"), 14);
    EXPECT_EQ(User().GetString(kManuals, "ConfigFile"), "/mine/help.cfg");
    EXPECT_STREQ(Sys_GetHelpConfigFile(), "/mine/help.cfg");
    EXPECT_EQ(Sys_RegSetString("Manuals", "URL", nullptr), -1);
}

TEST_F(SysStore, DirectoriesFromTheStore)
{
    Machine().SetString(kDirs, "BaseDirectory", "/opt/kest");
    EXPECT_EQ(Directory("lib"), "/opt/kest/lib");
    EXPECT_STREQ(Sys_GetEtcDir(), "/opt/kest/etc");

    // A directory's own entry replaces the base for that directory alone; bin still comes from
    // /opt/kest.
    Machine().SetString(kDirs, "lib", "/usr/local/kest-plugins");
    EXPECT_STREQ(Sys_GetLibDir(), "/usr/local/kest-plugins");
    EXPECT_STREQ(Sys_GetBinDir(), "/opt/kest/bin");

    // The specific entry is sought in both hives before any base directory is used. The user's
    // base therefore moves bin but not lib, which the machine's entry still decides.
    User().SetString(kDirs, "BaseDirectory", "/home/u/kest");
    EXPECT_EQ(Directory("bin"), "/home/u/kest/bin");
    EXPECT_EQ(Directory("lib"), "/usr/local/kest-plugins");
}

TEST_F(SysStore, DirectoriesFromTheExecutablesLocation)
{
    std::string base = ExecutableBase();
    EXPECT_EQ(Directory("lib"), base + "/lib");
    EXPECT_EQ(Directory("html"), base + "/html");
}

TEST_F(SysStore, StoredPathsThatAreNotAbsoluteDoNotCount)
{
    std::string base = ExecutableBase();
    // A relative path, an empty one and one that starts with ".." are all passed over, so the
    // search ends at the executable's location as if nothing were stored.
    User().SetString(kDirs, "lib", "plugins");
    User().SetString(kDirs, "etc", "");
    User().SetString(kDirs, "BaseDirectory", "../kest");
    EXPECT_EQ(Directory("lib"), base + "/lib");
    EXPECT_EQ(Directory("etc"), base + "/etc");
}

TEST_F(SysStore, NeverFromTheCurrentDirectory)
{
    // Builds a directory that looks like an installed tree and makes it current, so a lookup
    // relative to the current directory would give itself away.
    fs::path fake = m_root / "kest" / "bin";
    fs::create_directories(fake);
    fs::path previous = fs::current_path();
    fs::current_path(fake);
    std::string lib = Directory("lib");
    // Restored before the check, because the current directory belongs to the whole process and
    // TearDown deletes this one.
    fs::current_path(previous);
    EXPECT_EQ(lib, ExecutableBase() + "/lib");
}

TEST_F(SysStore, PathsLongerThanTheBufferCountAsAbsent)
{
    // At 1101 characters the user's entry does not fit and is treated as missing instead of being
    // cut. The search moves on to the machine's base directory.
    User().SetString(kDirs, "lib", "/" + std::string(1100, 'x'));
    Machine().SetString(kDirs, "BaseDirectory", "/opt/kest");
    EXPECT_STREQ(Sys_GetLibDir(), "/opt/kest/lib");
    // "/opt/kest/lib" has 13 characters, so with its terminating null it needs 14 bytes; 13 are
    // one too few.
    EXPECT_EQ(Directory("lib", 14), "/opt/kest/lib");
    EXPECT_EQ(Directory("lib", 13), "<none>");
}

TEST_F(SysStore, HelpConfigFile)
{
    Machine().SetString(kDirs, "BaseDirectory", "/opt/kest");
    EXPECT_STREQ(Sys_GetHelpConfigFile(), "/opt/kest/html/kshelp.cfg");

    Machine().SetString(kManuals, "ConfigFile", "/srv/help/main.cfg");
    EXPECT_STREQ(Sys_GetHelpConfigFile(), "/srv/help/main.cfg");

    // An empty per-user value hides the machine's and selects the default.
    User().SetString(kManuals, "ConfigFile", "");
    EXPECT_STREQ(Sys_GetHelpConfigFile(), "/opt/kest/html/kshelp.cfg");
}

TEST_F(SysStore, HelpURLMayBeEmptyButNotAbsent)
{
    // Null means that no URL is stored, while an empty text is a stored value. Callers have to
    // tell the two apart.
    EXPECT_EQ(Sys_GetHelpURL(), nullptr);
    EXPECT_EQ(Sys_SetHelpURL(""), 0);
    ASSERT_NE(Sys_GetHelpURL(), nullptr);
    EXPECT_STREQ(Sys_GetHelpURL(), "");
    EXPECT_EQ(Sys_SetHelpURL("file:///opt/kest/html/"), 22);
    EXPECT_STREQ(Sys_GetHelpURL(), "file:///opt/kest/html/");
}

TEST_F(SysStore, CopyTreeBetweenHives)
{
    Machine().SetString("Old\\Profile", "Name", "x");
    Machine().SetDword("Old\\Profile\\Sub", "Count", 3);
    Machine().SetString("Old\\Profile\\Sub\\Deep", "Long", std::string(5000, 'v'));
    User().SetString("New\\Profile", "Name", "overwritten");
    User().SetString("New\\Profile", "Kept", "yes");

    // The copy merges into the existing target: Name is overwritten, and Kept, which the source
    // lacks, stays.
    EXPECT_EQ(Sys_RegCopyTree(SettingsHive::LocalMachine, "Old\\Profile", SettingsHive::CurrentUser,
                              "New\\Profile"),
              SettingsStatus::Ok);
    EXPECT_EQ(User().GetString("New\\Profile", "Name"), "x");
    EXPECT_EQ(User().GetString("New\\Profile", "Kept"), "yes");
    EXPECT_EQ(User().GetDword("New\\Profile\\Sub", "Count"), 3u);
    EXPECT_EQ(User().GetString("New\\Profile\\Sub\\Deep", "Long"), std::string(5000, 'v'));
}

TEST_F(SysStore, CopyFromAMissingKeyLeavesTheTargetCreated)
{
    EXPECT_EQ(Sys_RegCopyTree(SettingsHive::CurrentUser, "Nowhere", SettingsHive::CurrentUser,
                              "Target\\Key"),
              SettingsStatus::NotFound);
    // The target key exists although there was nothing to copy, so a caller cannot take its
    // presence as a sign of success.
    EXPECT_TRUE(User().KeyExists("Target\\Key"));
}

TEST_F(SysStore, DeleteTree)
{
    User().SetString("Gone\\A\\B", "v", "1");
    User().SetString("Stays", "v", "1");
    EXPECT_EQ(Sys_RegDeleteTree(SettingsHive::CurrentUser, "Gone"), SettingsStatus::Ok);
    EXPECT_FALSE(User().KeyExists("Gone"));
    EXPECT_FALSE(User().KeyExists("Gone\\A\\B"));
    EXPECT_TRUE(User().KeyExists("Stays"));
}

// Takes the text by value because the conversion works in place on the buffer; the length stays
// the same. The return code is checked here, so callers compare just the text.
std::string Convert(int from, int to, std::string text, int expected = 0)
{
    EXPECT_EQ(Sys_ConvertCharset(from, to, text.data(), text.size()), expected);
    return text;
}

TEST(SysCharset, RoundTripOfARoman8Letter)
{
    Sys_InitCharsetMaps();
    // Set 0 is Roman-8 and set 1 is ISO 8859-1. The same accented letter is 0xA1 in the first and
    // 0xC0 in the second.
    EXPECT_EQ(Convert(0, 1, "a\xA1z"), "a\xC0z");
    EXPECT_EQ(Convert(1, 0, "a\xC0z"), "a\xA1z");
}

TEST(SysCharset, DisplayMapsBlankWhatTheOtherSetLacks)
{
    // Roman-8 128..159 have no display form; the language library keeps them.
    std::string controls = "\x80\x85\x9F";
    EXPECT_EQ(Convert(0, 1, controls), "   ");
    std::string library = controls;
    ASSERT_EQ(charset_convert(CHARSET_ROMAN8, CHARSET_ISO8859_1, library.data(), library.size()),
              0);
    EXPECT_EQ(library, controls);

    // ISO codes that no Roman-8 code maps to, and the high controls, become blanks.
    EXPECT_EQ(Convert(1, 0, "\x80\x81\xA0\xA6"), "    ");
    // Two Roman-8 codes give ISO 0xA3; the higher one is the way back.
    EXPECT_EQ(Convert(0, 1, "\xAF\xBB"), "\xA3\xA3");
    // The way back is not exact: 0xAF becomes 0xA3 and returns as 0xBB.
    EXPECT_EQ(Convert(1, 0, "\xA3"), "\xBB");
    // Below 128 nothing changes.
    EXPECT_EQ(Convert(0, 1, "Az\x7F\x01"), "Az\x7F\x01");
}

TEST(SysCharset, UnknownPairsChangeNothing)
{
    // An unknown set on either side gives -1 and leaves the text alone. Converting a set to itself
    // succeeds without using the maps, so even 0x85 is not blanked.
    EXPECT_EQ(Convert(2, 0, "\xA1", -1), "\xA1");
    EXPECT_EQ(Convert(0, -1, "\xA1", -1), "\xA1");
    EXPECT_EQ(Convert(1, 1, "\xA1"), "\xA1");
    EXPECT_EQ(Convert(0, 0, "\x85"), "\x85");
}

TEST(SysMainWnd, SetOnceClearedAtTheEndAndParentOfEveryBox)
{
    // Runs the block in a child process, because the last call is expected to end it. Exit codes
    // 3, 4 and 5 tell which earlier check failed. Clearing with null allows a new window to be
    // set, while setting one over another trips the assertion, even if it is the same window.
    EXPECT_EXIT(
        {
            if (Sys_GetMainWnd() != nullptr)
                _exit(3);
            int frame = 0;
            Sys_SetMainWnd(&frame);
            {
                MsgBoxCapture boxes;
                MsgBox_Show("x", nullptr, MsgBox_Ok);
                if (boxes.shown.at(0).parent != &frame)
                    _exit(4);
            }
            Sys_SetMainWnd(nullptr);  // the frame is gone
            if (Sys_GetMainWnd() != nullptr)
                _exit(5);
            Sys_SetMainWnd(&frame);
            Sys_SetMainWnd(&frame);
        },
        ::testing::ExitedWithCode(1), "Assertion failed: !hwndMain");
}

// A stand-in viewer on the search path that records the arguments it was given.
TEST(SysViewer, PathReachesTheViewerAsOneArgument)
{
    fs::path dir = fs::path(::testing::TempDir()) / "kest_viewer";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path record = dir / "args.txt";
    {
        // The scope closes the stream, so the script is complete on disk before anything runs it.
        std::ofstream script(dir / "xdg-open");
        // The arguments go to a temporary name that is then renamed, so once args.txt exists it is
        // complete. The loop below relies on that when it waits for the file to appear.
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '<%s>' \"$a\"; done > '" << record.string()
               << ".tmp'\nmv '" << record.string() << ".tmp' '" << record.string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    std::string saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Put in front of the old path, so this xdg-open is found before an installed one.
    setenv("PATH", (dir.string() + ":" + saved_path).c_str(), 1);

    // A space, a semicolon, a command substitution and both kinds of quotes: a shell given this
    // text would split it or run part of it.
    const char *tricky = "/tmp/a b;$(touch x)'\".txt";
    bool started = Sys_OpenInViewer(tricky);
    // Restored before the assertion, which would leave the test at once on failure.
    setenv("PATH", saved_path.c_str(), 1);
    ASSERT_TRUE(started);
    // Sys_OpenInViewer can return before the viewer has finished. The wait ends when the record
    // appears, or after 200 times 50 ms, which is 10 seconds.
    for (int i = 0; i < 200 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(record);
    std::stringstream got;
    got << in.rdbuf();
    // The script puts one pair of angle brackets around each argument, so a path split in two
    // would show two pairs.
    EXPECT_EQ(got.str(), std::string("<") + tricky + ">");
    EXPECT_FALSE(fs::exists(dir / "x"));
}

TEST(SysViewer, LauncherCanBeReplaced)
{
    // Static, because the launcher is a plain function pointer and the lambda can therefore
    // capture nothing.
    static std::string seen;
    SysViewerLauncher previous = Sys_SetViewerLauncher([](const char *path) {
        seen = path;
        return false;
    });
    // The launcher's false comes back as the result, and the path reaches it unchanged.
    EXPECT_FALSE(Sys_OpenInViewer("/x/CrashLog.txt"));
    EXPECT_EQ(seen, "/x/CrashLog.txt");
    Sys_SetViewerLauncher(previous);
}

}  // namespace
