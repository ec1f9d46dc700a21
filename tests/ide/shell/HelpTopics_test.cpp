/*
 * Checks how keywords and help request numbers turn into topic names, and when HelpCaller passes a
 * topic on to be shown. The HelpCaller tests run on a clock they set themselves and a callback
 * that records topics, so they neither wait nor open anything.
 */
#include "shell/HelpTopics.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(HelpTopics, KeywordTopics)
{
    // The # is dropped, a blank becomes an underscore, and a null keyword has a topic of its own.
    EXPECT_EQ(Help_KeywordTopic("print#"), "Key__PRINT");
    EXPECT_EQ(Help_KeywordTopic("end if"), "Key__END_IF");
    EXPECT_EQ(Help_KeywordTopic(nullptr), "Key__NULL");
}

TEST(HelpTopics, RequestsGiveTheTopicOfTheirResource)
{
    // A context request carries the resource number plus HELP_ID_BASE, so a bare 168 is not found.
    // The other commands give CONTENTS whatever the data.
    struct Case {
        uint32_t data;
        HelpCommand command;
        const char *topic;
    } cases[] = {
        {HELP_ID_BASE + 168, HelpCommand::Context, "HIDR_MAINFRAME"},
        {HELP_ID_BASE + 204, HelpCommand::ContextPopup, "HIDR_DLGPROPTYPE"},
        {HELP_ID_BASE + HELP_RESOURCE_PROP_COLORS, HelpCommand::Context, "HIDD_PROP_COLORS"},
        {HELP_ID_BASE + 254, HelpCommand::Context, "HIDD_PROP_FILE"},
        {HELP_ID_BASE + 248, HelpCommand::Context, "HIDD_PASSWD_CHANGE"},
        {HELP_ID_BASE + 9999, HelpCommand::Context, "TOPIC_NOT_FOUND"},
        {168, HelpCommand::Context, "TOPIC_NOT_FOUND"},
        {HELP_ID_BASE + 168, HelpCommand::Contents, "CONTENTS"},
        {0, HelpCommand::Other, "CONTENTS"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Help_TopicOfRequest(c.data, c.command), c.topic) << c.data;
}

class HelpCallerTest : public ::testing::Test {
protected:
    std::chrono::steady_clock::time_point m_now{10s};
    std::vector<std::string> m_shown;
    HelpCaller m_caller{[this] { return m_now; },
                        [this](const std::string &topic) {
                            m_shown.push_back(topic);
                            return 0;
                        }};
    const std::string m_url = "http://h/m/index.html";
};

TEST_F(HelpCallerTest, TheSameTopicWithinASecondShowsOnce)
{
    // A shows at 10.000 s and its repeat at 10.999 s is dropped. B shows at 10.999 s, being
    // another topic, and again at 11.999 s, since a full second has passed.
    m_caller.CallHelp("A", m_url);
    m_now += 999ms;
    m_caller.CallHelp("A", m_url);
    m_caller.CallHelp("B", m_url);
    m_now += 1000ms;
    m_caller.CallHelp("B", m_url);
    EXPECT_EQ(m_shown, (std::vector<std::string>{"A", "B", "B"}));
}

TEST_F(HelpCallerTest, TopicHelpDropsTheFrameworksRequestUntilIdle)
{
    // The first WinHelp names a different topic and is still dropped. The clock stands still here,
    // so it is OnIdle, not time, that lets the second one through.
    m_caller.CallTopicHelp("HIDW_CONTENT_PANE", m_url);
    m_caller.WinHelp(HELP_ID_BASE + 168, HelpCommand::Context, m_url);
    m_caller.OnIdle();
    m_caller.WinHelp(HELP_ID_BASE + 168, HelpCommand::Context, m_url);
    EXPECT_EQ(m_shown, (std::vector<std::string>{"HIDW_CONTENT_PANE", "HIDR_MAINFRAME"}));
}

TEST_F(HelpCallerTest, NothingWithoutAHelpURL)
{
    m_caller.CallKeywordHelp("print#", "");
    EXPECT_TRUE(m_shown.empty());
    m_caller.OnIdle();
    m_caller.CallKeywordHelp("print#", m_url);
    EXPECT_EQ(m_shown, (std::vector<std::string>{"Key__PRINT"}));
}

}  // namespace
