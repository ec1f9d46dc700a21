// The explorer windows in kestide on the display, browsing the fake runtime server: the
// probe carries out the steps, answers the message boxes and writes what it saw. (The
// explorer's other gui tests run in the test process: Explore_gui_test.cpp.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FakeRuntime.h"
#include "KestideRun.h"
#include "server/PswdCipher.h"
#include "shell/CfgRegistry.h"
#include "shell/ui/KsIds.h"
#include "temp_dir.h"

namespace {

using kestide_gui::KestideRun;
using kestide_gui::ReadKeyValues;
namespace fs = std::filesystem;

// Drives a separate run of the IDE through a text script and checks what the probe in it wrote.
// SetUp makes the run's directories, starts the fake server, fills its disk and writes settings
// that point at it, in that order, as each step uses the one before. A test then hands its steps
// to Run, which stores them, starts the program and returns the probe's lines, and Values picks
// one key's values from them. The numbers after "openas" and "answer" are choices the program sees
// as plain codes, and the order of the steps is part of each test.
constexpr const char *kKeyTable = "0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123";
constexpr const char *kLogin = "alice";
constexpr const char *kPassword = "s3cret!";
constexpr const char *kServer = "localhost";

// The two virtual methods are hooks for derived fixtures. They are called from SetUp and not from
// a constructor, so an override takes effect.
class ExploreGui : public ::testing::Test {
protected:
    // The fake's scripted answers.
    virtual std::string FakeScript() const { return {}; }
    // The service of the server "localhost".
    virtual std::string ServerPort() const { return m_fake->Port(); }

    void SetUp() override
    {
        // The test's name goes into the run's name, which keeps the runs of different tests apart.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_run = std::make_unique<KestideRun>("explore-" + name);
        m_probe = m_run->report / "probe";
        fs::create_directories(m_probe);
        // Has to exist before WriteSettings, because ServerPort() asks it for its port. It gets
        // the same key table, login and password that the settings carry, so that the two sides
        // match. The extra answers of FakeScript() come last.
        m_fake = std::make_unique<FakeRuntime>((m_run->home / "fake").string(),
                                               std::string("key ") + kKeyTable + "\nuser " +
                                                   kLogin + " " + kPassword +
                                                   "\nchallenge ch4llenge\n" + FakeScript());
        const std::string root = m_fake->Root();
        // The parents are made too. "sub" stays empty while "deep" has a directory of its own.
        fs::create_directories(root + "/usr/prog/sub");
        fs::create_directories(root + "/usr/prog/deep/more");
        for (const char *file : {"a.prog", "b.prog", "notes.txt"})
            std::ofstream(root + "/usr/prog/" + file) << "10 PRINT\n";
        WriteSettings();
    }

    // The user's settings of the run: the fake as the server "localhost" and the remembered
    // open directory on it.
    void WriteSettings()
    {
        // The 1 replaces a value already in the environment. This changes the test process itself,
        // so the settings written below land in the run's directories and not in the user's.
        setenv("XDG_CONFIG_HOME", m_run->ConfigDir().c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (m_run->home / "etc").c_str(), 1);
        // Comes after the variables are set and before the first write, so that the store is
        // opened anew with the run's directories.
        SettingsStore::ReopenHives();
        Cfg_WriteString("Security", "PswdKeyTable", kKeyTable);
        // The returned key names the new entry's section; the server's title, service, login and
        // password are written under it.
        const std::string key = Cfg_AppendListEntry("Server", kServer);
        Cfg_WriteString(key, "Title", "Fake server");
        Cfg_WriteString(key, "Service", ServerPort());
        Cfg_WriteString(key, "Login", kLogin);
        // The server's name goes into the encryption as well, so it has to be the name the entry
        // was added with.
        Cfg_WriteString(key, "SecurePswd", PswdEncrypt(kPassword, kServer));
        Cfg_WriteString("Explore", "OpenDirectory", "localhost://usr/prog");
        SettingsStore::ReopenHives();
    }

    // Runs the steps; the probe's "key=value" lines in order.
    std::vector<std::pair<std::string, std::string>> Run(const std::string &steps)
    {
        // The temporary stream is closed at the end of this statement, so the steps are completely
        // on disk before the program starts.
        std::ofstream(m_probe / "steps.txt") << steps;
        // Tells the started program which directory holds steps.txt; out.txt is read back from the
        // same place.
        m_run->extra_env.push_back("KESTIDE_EXPLORE_PROBE=" + m_probe.string());
        // EXPECT, as ASSERT cannot be used in a method that returns a value. The output is still
        // read after a bad exit code.
        EXPECT_EQ(m_run->Run({}), 0);
        return ReadKeyValues(m_probe / "out.txt");
    }

    // The values of a key, in order.
    static std::vector<std::string>
    Values(const std::vector<std::pair<std::string, std::string>> &out, const std::string &key)
    {
        // A key may occur many times: index n is its n-th line, so "explorers" at [1] belongs to
        // the second "report". An absent key gives an empty vector, which must not be indexed.
        std::vector<std::string> values;
        for (const auto &[k, v] : out)
            if (k == key)
                values.push_back(v);
        return values;
    }

    // Declared before the fake, so it is destroyed after it: the fake's directory lies in this
    // run's home.
    std::unique_ptr<KestideRun> m_run;
    fs::path m_probe;
    std::unique_ptr<FakeRuntime> m_fake;
};

TEST_F(ExploreGui, SaveAsAsksBeforeReplacingAndRunsOnce)
{
    // An answer has to be set before the "ok" that brings up its box. Here 7 is No, so the
    // explorer stays open and takes the two names next, which are refused in turn. The Save As for
    // b.prog then meets the first one still open. The three reports show the state at the start,
    // after No and after "closemain".
    const auto out = Run("saveas localhost://usr/prog/a.prog\n"
                         "report\n"
                         "shot saveas-explorer\n"
                         "answer 7\n"
                         "ok\n"
                         "report\n"
                         "type x.prog; y.prog\n"
                         "ok\n"
                         "saveas localhost://usr/prog/b.prog\n"
                         "closemain\n"
                         "report\n");
    // Asserted, so that a script that broke off stops the test here, before the reads by fixed
    // index below.
    ASSERT_EQ(Values(out, "end"), std::vector<std::string>{"1"});
    const auto titles = Values(out, "title");
    ASSERT_GE(titles.size(), 2U);
    // rfind with position 0 can match at the start alone, which makes it a prefix test.
    EXPECT_EQ(titles[0].rfind("Save ", 0), 0U) << titles[0];
    EXPECT_NE(titles[0].find(" [localhost://usr/prog]"), std::string::npos) << titles[0];
    EXPECT_EQ(Values(out, "names")[0], "a.prog") << "the name part is put into the field";
    const auto boxes = Values(out, "box");
    // The line breaks of a box appear as a backslash and an n, since each value in the output
    // takes one line.
    const std::vector<std::string> expected = {
        "Save As|localhost://usr/prog/a.prog\\nThis file already exists.\\nDo you want to "
        "replace the existing file?",
        "Save As|You specified more than one file name.\\nA file cannot be saved with multiple "
        "names.\\nPlease specify exactly one file name.",
        "Save As|You have already opened a \"Save As\" window.\\nPlease close it first before "
        "trying another \"Save As\".",
    };
    // Looks for each text anywhere among the boxes, so neither their order nor a further box
    // matters.
    for (const std::string &box : expected)
        EXPECT_NE(std::find(boxes.begin(), boxes.end(), box), boxes.end()) << box;
    EXPECT_EQ(Values(out, "explorers")[1], "1") << "No keeps the explorer";
    EXPECT_EQ(Values(out, "saveas"), (std::vector<std::string>{"0", "0"}))
        << "the second Save As returns at once, the first when the main window closes it";
    EXPECT_EQ(Values(out, "mainclosed"), std::vector<std::string>{"0"})
        << "the main window stays open";
    EXPECT_EQ(Values(out, "explorers").back(), "0");
    EXPECT_TRUE(fs::exists(m_probe / "saveas-explorer.png"));
}

// Each "doc" line: title, file mode, read-only.
TEST_F(ExploreGui, OpenAsAndReadOnlyReachTheOpenedAndTheCreatedDocument)
{
    // One explorer serves both halves, as it stays open after a successful "ok". The first "ok"
    // opens an existing file with choice 2 (text) and read-only set. The second names a file that
    // does not exist, with both settings put back to 0, and 6 (Yes) answers the question about
    // creating it.
    const auto out = Run("open\n"
                         "openas 2\n"
                         "readonly 1\n"
                         "select a.prog\n"
                         "ok\n"
                         "doc\n"
                         "openas 0\n"
                         "readonly 0\n"
                         "type newprog\n"
                         "answer 6\n"
                         "ok\n"
                         "doc\n");
    ASSERT_EQ(Values(out, "end"), std::vector<std::string>{"1"});
    EXPECT_EQ(Values(out, "doc"), (std::vector<std::string>{"a.prog 5 1", "newprog.PROG 1 0"}))
        << "a.prog holds LF-ended text: opened as text (mode 5 by its separator) and read-only; "
           "the new file is named and takes its mode from the name";
    // The "doc" lines are the program's own account; this looks at the fake's log, to see that the
    // operation reached the server.
    const std::string log = m_fake->Log();
    EXPECT_NE(log.find("op 70"), std::string::npos) << log;
}

// Tab walks tree, file list and name field and round again; Enter acts on the name field;
// Escape closes the explorer.
TEST_F(ExploreGui, KeysMoveTheFocusActAndClose)
{
    // The focus is put on the tree first, so the three Tabs have a known start and the third one
    // has to come back to it.
    const auto out = Run("open\n"
                         "focus tree\n"
                         "key tab\n"
                         "focused\n"
                         "key tab\n"
                         "focused\n"
                         "key tab\n"
                         "focused\n"
                         "type notes.txt\n"
                         "key enter\n"
                         "docs\n"
                         "report\n"
                         "key escape\n"
                         "report\n");
    ASSERT_EQ(Values(out, "end"), std::vector<std::string>{"1"});
    EXPECT_EQ(Values(out, "focused"), (std::vector<std::string>{"list", "name", "tree"}));
    EXPECT_EQ(Values(out, "docs"), std::vector<std::string>{"notes.txt"});
    const auto explorers = Values(out, "explorers");
    ASSERT_EQ(explorers.size(), 2U);
    // Compared with the count before Escape, not with a fixed number, so other open explorers
    // would not matter.
    EXPECT_EQ(std::stoi(explorers[1]), std::stoi(explorers[0]) - 1) << "Escape closed it";
}

// Dialog documents save through their plug-in's "Save as:" types: the IDM document under a
// name of the ASCII plug-in's type is renamed to its own type, the ASCII one offers its only
// savable type (its FORM type is load-only). In Auto mode a name with a plug-in's extension
// opens as that plug-in's document; the plug-in row names a new file with its extension.
TEST_F(ExploreGui, DialogDocumentsSaveAndOpenThroughTheirPlugins)
{
    const fs::path home = m_run->home;
    // An existing file with the ASCII plug-in's extension, for the Auto step: "claimed.dlg" has to
    // be opened, not created, so no answer is set before its "ok".
    fs::copy_file(fs::path(KEST_ETC_DIR) / "dlp-ascii.dlg", home / "claimed.dlg");
    // Full local paths are typed because the remembered directory lies on the server. "first.dlg"
    // has the wrong extension for its document and "second" has none, as does "fresh", which takes
    // its extension from the plug-in choice 3.
    const auto out = Run("dlgsaveas dlp-idm\n"
                         "report\n"
                         "shot dialog-saveas-explorer\n"
                         "type " +
                         (home / "first.dlg").string() +
                         "\n"
                         "ok\n"
                         "dlgsaveas dlp-ascii\n"
                         "report\n"
                         "type " +
                         (home / "second").string() +
                         "\n"
                         "ok\n"
                         "open\n"
                         "openas 0\n"
                         "type " +
                         (home / "claimed.dlg").string() +
                         "\n"
                         "ok\n"
                         "openas 3\n"
                         "type " +
                         (home / "fresh").string() +
                         "\n"
                         "answer 6\n"
                         "ok\n"
                         "docs\n");
    ASSERT_EQ(Values(out, "end"), std::vector<std::string>{"1"});
    // One value for each of the two reports; each explorer offers a single type.
    EXPECT_EQ(Values(out, "saveas-rows"),
              (std::vector<std::string>{"IDM Dialog File", "ASCII DLG File"}));
    // 1 for a finished Save As, where the closed and the refused one in the first test gave 0.
    EXPECT_EQ(Values(out, "saveas"), (std::vector<std::string>{"1", "1"}));
    EXPECT_FALSE(fs::exists(home / "first.dlg"));
    // Asserted because the file is read next.
    ASSERT_TRUE(fs::exists(home / "first.idm")) << "the other plug-in's extension gives way";
    EXPECT_NE(read_bytes(home / "first.idm").find("window Untitled1\n{\n  .w 40;"),
              std::string::npos)
        << "written by the IDM plug-in";
    ASSERT_TRUE(fs::exists(home / "second.dlg"));
    EXPECT_NE(read_bytes(home / "second.dlg").find("Dialog Untitled1 {\n .w = 40"),
              std::string::npos)
        << "written by the ASCII plug-in";
    // A single line with the names joined by commas: the two saved documents under their new
    // names, then the two opened ones.
    EXPECT_EQ(Values(out, "docs"),
              std::vector<std::string>{"first.idm,second.dlg,claimed.dlg,fresh.idm"});
    EXPECT_TRUE(fs::exists(m_probe / "dialog-saveas-explorer.png"));
}

}  // namespace
