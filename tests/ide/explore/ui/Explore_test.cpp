// The explorer windows in kestide on the display, browsing the fake runtime server: the
// probe carries out the steps, answers the message boxes and writes what it saw.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

constexpr const char *kKeyTable = "0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123";
constexpr const char *kLogin = "alice";
constexpr const char *kPassword = "s3cret!";
constexpr const char *kServer = "localhost";

class ExploreGui : public ::testing::Test {
protected:
    // The fake's scripted answers.
    virtual std::string FakeScript() const { return {}; }
    // The service of the server "localhost".
    virtual std::string ServerPort() const { return m_fake->Port(); }

    void SetUp() override
    {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_run = std::make_unique<KestideRun>("explore-" + name);
        m_probe = m_run->report / "probe";
        fs::create_directories(m_probe);
        m_fake = std::make_unique<FakeRuntime>((m_run->home / "fake").string(),
                                               std::string("key ") + kKeyTable + "\nuser " +
                                                   kLogin + " " + kPassword +
                                                   "\nchallenge ch4llenge\n" + FakeScript());
        const std::string root = m_fake->Root();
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
        setenv("XDG_CONFIG_HOME", m_run->ConfigDir().c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (m_run->home / "etc").c_str(), 1);
        SettingsStore::ReopenHives();
        Cfg_WriteString("Security", "PswdKeyTable", kKeyTable);
        const std::string key = Cfg_AppendListEntry("Server", kServer);
        Cfg_WriteString(key, "Title", "Fake server");
        Cfg_WriteString(key, "Service", ServerPort());
        Cfg_WriteString(key, "Login", kLogin);
        Cfg_WriteString(key, "SecurePswd", PswdEncrypt(kPassword, kServer));
        Cfg_WriteString("Explore", "OpenDirectory", "localhost://usr/prog");
        SettingsStore::ReopenHives();
    }

    // Runs the steps; the probe's "key=value" lines in order.
    std::vector<std::pair<std::string, std::string>> Run(const std::string &steps)
    {
        std::ofstream(m_probe / "steps.txt") << steps;
        m_run->extra_env.push_back("KESTIDE_EXPLORE_PROBE=" + m_probe.string());
        EXPECT_EQ(m_run->Run({}), 0);
        return ReadKeyValues(m_probe / "out.txt");
    }

    // The values of a key, in order.
    static std::vector<std::string>
    Values(const std::vector<std::pair<std::string, std::string>> &out, const std::string &key)
    {
        std::vector<std::string> values;
        for (const auto &[k, v] : out)
            if (k == key)
                values.push_back(v);
        return values;
    }

    static int Count(const std::string &text, const std::string &part)
    {
        int count = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    std::unique_ptr<KestideRun> m_run;
    fs::path m_probe;
    std::unique_ptr<FakeRuntime> m_fake;
};

TEST_F(ExploreGui, OpenExplorerSelectsOpensAndNavigates)
{
    const auto out = Run("open\n"
                         "report\n"
                         "select a.prog b.prog\n"
                         "report\n"
                         "shot open-explorer\n"
                         "ok\n"
                         "type sub\n"
                         "ok\n"
                         "report\n"
                         "type newprog\n"
                         "answer 7\n"
                         "ok\n"
                         "style 0\n"
                         "report\n"
                         "open\n"
                         "report\n");
    ASSERT_EQ(Values(out, "end"), std::vector<std::string>{"1"});
    const auto titles = Values(out, "title");
    const auto names = Values(out, "names");
    const auto rows = Values(out, "rows");
    ASSERT_EQ(titles.size(), 5U);
    EXPECT_EQ(titles[0], "Open [localhost://usr/prog]");
    EXPECT_EQ(rows[0], "deep,sub,a.prog,b.prog") << "directories first, the filter hides notes.txt";
    EXPECT_EQ(names[1], "a.prog; b.prog");
    EXPECT_EQ(titles[2], "Open [localhost://usr/prog/sub]") << "a directory name navigates";
    EXPECT_EQ(names[2], "");
    const std::string log = m_fake->Log();
    EXPECT_NE(log.find("op 61 path=usr/prog pattern=a.prog mode=1"), std::string::npos) << log;
    EXPECT_NE(log.find("op 61 path=usr/prog pattern=b.prog mode=1"), std::string::npos) << log;
    const auto boxes = Values(out, "box");
    bool offered = false;
    for (const std::string &box : boxes)
        offered = offered || box == "Open|localhost://usr/prog/sub/newprog.PROG\\nThis file does "
                                    "not exist.\\nDo you want to create a new file?";
    EXPECT_TRUE(offered) << ::testing::PrintToString(boxes);
    const auto report_view = Values(out, "report-view");
    EXPECT_EQ(report_view[3], "0") << "Large Icons in this explorer";
    EXPECT_EQ(report_view[4], "1") << "the next explorer opens in Details";
    EXPECT_EQ(Values(out, "explorers").back(), "2");
    EXPECT_TRUE(fs::exists(m_probe / "open-explorer.png"));
}

TEST_F(ExploreGui, SaveAsAsksBeforeReplacingAndRunsOnce)
{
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
    ASSERT_EQ(Values(out, "end"), std::vector<std::string>{"1"});
    const auto titles = Values(out, "title");
    ASSERT_GE(titles.size(), 2U);
    EXPECT_EQ(titles[0].rfind("Save ", 0), 0U) << titles[0];
    EXPECT_NE(titles[0].find(" [localhost://usr/prog]"), std::string::npos) << titles[0];
    EXPECT_EQ(Values(out, "names")[0], "a.prog") << "the name part is put into the field";
    const auto boxes = Values(out, "box");
    const std::vector<std::string> expected = {
        "Save As|localhost://usr/prog/a.prog\\nThis file already exists.\\nDo you want to "
        "replace the existing file?",
        "Save As|You specified more than one file name.\\nA file cannot be saved with multiple "
        "names.\\nPlease specify exactly one file name.",
        "Save As|You have already opened a \"Save As\" window.\\nPlease close it first before "
        "trying another \"Save As\".",
    };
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

TEST_F(ExploreGui, ADocumentsSaveAsRunsTheExplorerWithItsProposedName)
{
    const fs::path saved = m_run->home / "saved.txt";
    const auto out = Run("saveas\n"
                         "report\n"
                         "savemode 3\n"
                         "type " +
                         saved.string() +
                         "\n"
                         "ok\n"
                         "doc\n");
    ASSERT_EQ(Values(out, "end"), std::vector<std::string>{"1"});
    const auto names = Values(out, "names");
    ASSERT_EQ(names.size(), 1U);
    EXPECT_EQ(names[0].rfind("Prog", 0), 0U) << names[0];
    EXPECT_EQ(names[0].substr(names[0].size() - 5), ".PROG") << "title and the mode's extension";
    EXPECT_EQ(Values(out, "saveas"), std::vector<std::string>{"1"});
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_EQ(Values(out, "doc"), std::vector<std::string>{"saved.txt 4 0"})
        << "named after the file, in the mode chosen in the explorer";
}

// Each "doc" line: title, file mode, read-only.
TEST_F(ExploreGui, OpenAsAndReadOnlyReachTheOpenedAndTheCreatedDocument)
{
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
    const std::string log = m_fake->Log();
    EXPECT_NE(log.find("op 70"), std::string::npos) << log;
}

TEST_F(ExploreGui, ADirectoryFoundEmptyLosesItsExpandButton)
{
    const auto out = Run("open\n"
                         "children localhost://usr\n"
                         "collapse localhost://usr\n"
                         "children localhost://usr\n"
                         "remove " +
                         m_fake->Root() +
                         "/usr/prog\n"
                         "expand localhost://usr\n"
                         "children localhost://usr\n"
                         "report\n");
    ASSERT_EQ(Values(out, "end"), std::vector<std::string>{"1"});
    EXPECT_EQ(Values(out, "children localhost://usr"), (std::vector<std::string>{"1", "1", "0"}))
        << "prog, then the placeholder of a collapsed directory, then nothing";
    EXPECT_EQ(Values(out, "rows"), std::vector<std::string>{""});
}

TEST_F(ExploreGui, ServerNodeListsItsTopAndListsAgainAfterCollapsing)
{
    const auto out = Run("open\n"
                         "tree localhost://\n"
                         "report\n"
                         "collapse localhost://usr\n"
                         "expand localhost://usr\n"
                         "report\n");
    ASSERT_EQ(Values(out, "end"), std::vector<std::string>{"1"});
    const auto rows = Values(out, "rows");
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0], "[usr]") << "the server's top-level entries, by display name";
    EXPECT_EQ(rows[1], "prog");
    const std::string log = m_fake->Log();
    EXPECT_GE(Count(log, "op 60\n"), 1) << log;
    EXPECT_GE(Count(log, "op 61 path=usr pattern= mode=0\n"), 2)
        << "collapse then expand lists the directory again\n"
        << log;
}

// Tab walks tree, file list and name field and round again; Enter acts on the name field;
// Escape closes the explorer.
TEST_F(ExploreGui, KeysMoveTheFocusActAndClose)
{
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
    EXPECT_EQ(std::stoi(explorers[1]), std::stoi(explorers[0]) - 1) << "Escape closed it";
}

// Size sorts directories first, then files by size; Name sorts back; the context menu checks
// the current style and switches it.
TEST_F(ExploreGui, ColumnClicksSortAndTheContextMenuSwitchesTheStyle)
{
    const std::string dir = m_fake->Root() + "/usr/prog/";
    std::ofstream(dir + "b.prog") << std::string(40, 'x');
    std::ofstream(dir + "c.prog") << "1";
    const auto out = Run("open\n"
                         "sort 1\n"
                         "report\n"
                         "sort 0\n"
                         "report\n"
                         "context\n"
                         "command " +
                         std::to_string(ID_EXPLORE_LIST) +
                         "\n"
                         "context\n"
                         "report\n");
    ASSERT_EQ(Values(out, "end"), std::vector<std::string>{"1"});
    const auto rows = Values(out, "rows");
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_TRUE(rows[0] == "deep,sub,c.prog,a.prog,b.prog" ||
                rows[0] == "sub,deep,c.prog,a.prog,b.prog")
        << rows[0];
    EXPECT_EQ(rows[1], "deep,sub,a.prog,b.prog,c.prog");
    EXPECT_EQ(Values(out, "context"),
              (std::vector<std::string>{"Large Icons,Small Icons,List,Details*",
                                        "Large Icons,Small Icons,List*,Details"}));
    EXPECT_EQ(Values(out, "report-view")[2], "0");
}

// Dialog documents save through their plug-in's "Save as:" types: the IDM document under a
// name of the ASCII plug-in's type is renamed to its own type, the ASCII one offers its only
// savable type (its FORM type is load-only). In Auto mode a name with a plug-in's extension
// opens as that plug-in's document; the plug-in row names a new file with its extension.
TEST_F(ExploreGui, DialogDocumentsSaveAndOpenThroughTheirPlugins)
{
    const fs::path home = m_run->home;
    fs::copy_file(fs::path(KEST_ETC_DIR) / "dlp-ascii.dlg", home / "claimed.dlg");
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
    EXPECT_EQ(Values(out, "saveas-rows"),
              (std::vector<std::string>{"IDM Dialog File", "ASCII DLG File"}));
    EXPECT_EQ(Values(out, "saveas"), (std::vector<std::string>{"1", "1"}));
    EXPECT_FALSE(fs::exists(home / "first.dlg"));
    ASSERT_TRUE(fs::exists(home / "first.idm")) << "the other plug-in's extension gives way";
    EXPECT_NE(read_bytes(home / "first.idm").find("window Untitled1\n{\n  .w 40;"),
              std::string::npos)
        << "written by the IDM plug-in";
    ASSERT_TRUE(fs::exists(home / "second.dlg"));
    EXPECT_NE(read_bytes(home / "second.dlg").find("Dialog Untitled1 {\n .w = 40"),
              std::string::npos)
        << "written by the ASCII plug-in";
    EXPECT_EQ(Values(out, "docs"),
              std::vector<std::string>{"first.idm,second.dlg,claimed.dlg,fresh.idm"});
    EXPECT_TRUE(fs::exists(m_probe / "dialog-saveas-explorer.png"));
}

// A long program opened from the explorer shows its progress in the status bar while it is
// read: the picture is taken from within the open, at half the gauge.
TEST_F(ExploreGui, ALongProgramShowsItsProgressWhileItOpens)
{
    constexpr int lines = 9000;
    const fs::path program = m_run->home / "long.txt";
    {
        std::ofstream text(program);
        for (int line = 1; line <= lines; ++line)
            text << line * 10 << " PRINT \"line " << line << "\"\n";
    }
    const auto out = Run("progressshot open-progress 50\n"
                         "open\n"
                         "openas 2\n"
                         "type " +
                         program.string() +
                         "\n"
                         "ok\n"
                         "progress\n"
                         "docs\n");
    ASSERT_EQ(Values(out, "end"), std::vector<std::string>{"1"});
    const auto shown = Values(out, "progress-percent");
    ASSERT_EQ(shown.size(), 1U) << "one picture, taken while the gauge showed";
    EXPECT_GE(std::stoi(shown[0]), 50);
    EXPECT_LT(std::stoi(shown[0]), 100);
    EXPECT_EQ(Values(out, "progress"), std::vector<std::string>{"-1"}) << "ended with the open";
    EXPECT_EQ(Values(out, "docs"), std::vector<std::string>{"long.txt"});
    EXPECT_GT(fs::file_size(m_probe / "open-progress.png"), 1000U);
}

// The server refuses its first top-level listing.
class ExploreGuiRefused : public ExploreGui {
protected:
    std::string FakeScript() const override { return "on 60\nreply i16 1 str \"Access denied\"\n"; }
};

TEST_F(ExploreGuiRefused, AFailedListingShowsItsBoxAndTheExplorerStaysUsable)
{
    const auto out = Run("open\n"
                         "report\n"
                         "tree localhost://usr/prog\n"
                         "report\n");
    ASSERT_EQ(Values(out, "end"), std::vector<std::string>{"1"});
    const auto boxes = Values(out, "box");
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].find("Access denied"), std::string::npos) << boxes[0];
    const auto titles = Values(out, "title");
    ASSERT_EQ(titles.size(), 2U);
    EXPECT_EQ(titles[0], "Open") << "the remembered directory could not be listed";
    EXPECT_EQ(titles[1], "Open [localhost://usr/prog]");
    EXPECT_EQ(Values(out, "rows")[1], "deep,sub,a.prog,b.prog");
}

// "localhost" is a port that takes no more connections: its queue is full, so a connect
// waits without an answer until its time runs out.
class ExploreGuiUnanswered : public ExploreGui {
protected:
    void SetUp() override
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ASSERT_EQ(bind(m_listener, reinterpret_cast<sockaddr *>(&address), length), 0);
        ASSERT_EQ(listen(m_listener, 0), 0);
        ASSERT_EQ(getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
        m_port = std::to_string(ntohs(address.sin_port));
        for (int &filler : m_fillers) {
            filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            connect(filler, reinterpret_cast<sockaddr *>(&address), sizeof address);
        }
        ExploreGui::SetUp();
    }
    void TearDown() override
    {
        for (int filler : m_fillers)
            close(filler);
        close(m_listener);
    }
    std::string ServerPort() const override { return m_port; }

    int m_listener = -1;
    int m_fillers[2] = {-1, -1};
    std::string m_port;
};

// While the connect waits, the status bar names the server and the wait cursor shows; when
// the time is up, both end.
TEST_F(ExploreGuiUnanswered, ConnectingShowsTheServerAtOnce)
{
    const auto out = Run("statusat 2000\n"
                         "open\n"
                         "statusat 100\n"
                         "report\n");
    ASSERT_EQ(Values(out, "end"), std::vector<std::string>{"1"});
    const auto status = Values(out, "status");
    ASSERT_EQ(status.size(), 2U);
    EXPECT_EQ(status[0], "Trying to connect to localhost:" + m_port + "...");
    EXPECT_EQ(status[1], "For Help, press F1");
    EXPECT_EQ(Values(out, "busy"), (std::vector<std::string>{"1", "0"}));
}

}  // namespace
