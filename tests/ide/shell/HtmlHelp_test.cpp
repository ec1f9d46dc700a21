/*
 * Runs HtmlHelp on temporary directories with a launcher that records commands instead of starting
 * them. ShowTopic looks the topic up in the map, fills the template, writes the page to the state
 * directory and launches xdg-open on its file URL. The map and the template are found beside the
 * config file, so SetUp writes them before a test calls ShowTopic.
 */
#include "shell/HtmlHelp.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class RecordingLauncher : public HelpLauncher {
public:
    bool Launch(const std::vector<std::string> &argv) override
    {
        launched.push_back(argv);
        return true;
    }
    std::vector<std::vector<std::string>> launched;
};

class HtmlHelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        write_bytes(m_html / "kshelp.hmap", "HIDD_FIND = find.html : target=main\n");
        write_bytes(m_html / "kshelp-template.html",
                    "<a href=\"<!--kest: helpurl-->\">go</a> <!--kest: BASEURL-->");
    }

    // SetUp does not create this file: the tests need its directory, where the map and the
    // template lie.
    std::string ConfigFile() const { return m_html / "kshelp.cfg"; }

    TempDir m_html;
    TempDir m_state;
    RecordingLauncher m_launcher;
    // The ampersand must become &amp; in the written page but stay plain in a command argument.
    const std::string m_url = "http://docs.example/m&n/index.html";
};

TEST_F(HtmlHelpTest, WritesAPrivatePageAndOpensItsFileURL)
{
    HtmlHelp help(m_launcher, m_state / "help");
    ASSERT_EQ(help.ShowTopic("HIDD_FIND", m_url, ConfigFile()), 0);
    std::string page = m_state / "help/kestrel-online-help.html";
    EXPECT_EQ(file_mode(m_state / "help"), 0700u);
    EXPECT_EQ(file_mode(page), 0600u);
    // The base URL is the help URL up to its last slash, and the mapped file find.html is appended
    // to it.
    EXPECT_EQ(read_bytes(page), "<a href=\"http://docs.example/m&amp;n/find.html\">go</a> "
                                "http://docs.example/m&amp;n/");
    ASSERT_EQ(m_launcher.launched.size(), 1u);
    EXPECT_EQ(m_launcher.launched[0], (std::vector<std::string>{"xdg-open", Help_FileURL(page)}));
    // Nothing but the page may be left behind, so a temporary file would fail here.
    EXPECT_EQ(directory_entries(m_state / "help"),
              (std::vector<std::string>{"kestrel-online-help.html"}));
}

TEST_F(HtmlHelpTest, ALinkInThePagesPlaceIsReplacedNotFollowed)
{
    std::string victim = m_state / "victim";
    write_bytes(victim, "keep");
    mkdir((m_state / "help").c_str(), 0700);
    // If the page were written through this link, the victim's text would be lost.
    ASSERT_EQ(symlink(victim.c_str(), (m_state / "help/kestrel-online-help.html").c_str()), 0);
    HtmlHelp help(m_launcher, m_state / "help");
    ASSERT_EQ(help.ShowTopic("HIDD_FIND", m_url, ConfigFile()), 0);
    EXPECT_EQ(read_bytes(victim), "keep");
}

TEST_F(HtmlHelpTest, AnUnknownTopicShowsNothing)
{
    HtmlHelp help(m_launcher, m_state / "help");
    // An unknown topic is no error: the result is 0 and nothing is launched.
    EXPECT_EQ(help.ShowTopic("NOPE", m_url, ConfigFile()), 0);
    EXPECT_TRUE(m_launcher.launched.empty());
}

TEST_F(HtmlHelpTest, AFailedSetUpStaysFailed)
{
    HtmlHelp help(m_launcher, m_state / "help");
    // This directory has no map, so the set-up fails. The same object keeps failing with the right
    // config file, which is why the case of a URL without a slash needs a fresh object.
    EXPECT_EQ(help.ShowTopic("HIDD_FIND", m_url, m_state / "kshelp.cfg"), -1);
    EXPECT_EQ(help.ShowTopic("HIDD_FIND", m_url, ConfigFile()), -1);
    HtmlHelp no_slash(m_launcher, m_state / "help");
    EXPECT_EQ(no_slash.ShowTopic("HIDD_FIND", "index.html", ConfigFile()), -1);
    EXPECT_TRUE(m_launcher.launched.empty());
}

TEST_F(HtmlHelpTest, AMissingTemplateFails)
{
    // The map stays in place, so the failure can only come from the template.
    unlink((m_html / "kshelp-template.html").c_str());
    HtmlHelp help(m_launcher, m_state / "help");
    EXPECT_EQ(help.ShowTopic("HIDD_FIND", m_url, ConfigFile()), -1);
}

TEST_F(HtmlHelpTest, AContentsPageOpensBaseURLAndItemURL)
{
    HtmlHelp help(m_launcher, m_state / "help");
    EXPECT_TRUE(help.ShowContentsPage("intro.html", m_url));
    EXPECT_EQ(m_launcher.launched.at(0),
              (std::vector<std::string>{"xdg-open", "http://docs.example/m&n/intro.html"}));
}

TEST(HelpFileURL, EncodesBytesOutsideTheUnreservedSet)
{
    // The two UTF-8 bytes of é are encoded one by one, as %C3%A9, while slashes stay.
    EXPECT_EQ(Help_FileURL("/a b/c%d#é.html"), "file:///a%20b/c%25d%23%C3%A9.html");
}

}  // namespace
