/*
 * Names the topic for a help request and decides whether it is shown now. Resource ids go through
 * a table, framework requests are first reduced to a resource id, and keywords are spelled into a
 * topic of their own. HelpCaller passes the result to its shower, using the last topic, its time
 * and a flag that stays set until OnIdle to hold back repeats.
 */
#include "shell/HelpTopics.h"

#include <array>
#include <cctype>
#include <string_view>

namespace {

struct TopicRow {
    int resourceId;
    std::string_view topic;
};

// Searched in order; the first row of an id wins.
constexpr std::array<TopicRow, 36> TOPICS = {{
    {168, "HIDR_MAINFRAME"},
    {169, "HIDR_EDITTYPE"},
    {212, "HIDR_DLGEDITTYPE"},
    {173, "HIDR_EXPLORETYPE"},
    {201, "HIDR_OUTPUTTYPE"},
    {203, "HIDR_VARIABLETYPE"},
    {205, "HIDR_CALLSTACKTYPE"},
    {204, "HIDR_DLGPROPTYPE"},
    {253, "HIDR_DLGPROPTYPE"},
    {214, "HIDR_DLGPALETTYPE"},
    {100, "HIDD_ABOUTBOX"},
    {243, "HIDD_PRINT_PAGE_SETUP"},
    {198, "HIDD_FIND"},
    {188, "HIDD_REPLACE"},
    {106, "HIDD_PROP_GENERAL"},
    {108, "HIDD_PROP_SERVER"},
    {197, "HIDD_PROP_DEBUG"},
    {200, "HIDD_PROP_EDIT"},
    {HELP_RESOURCE_PROP_COLORS, "HIDD_PROP_COLORS"},
    {206, "HIDD_PROP_FILE"},
    {254, "HIDD_PROP_FILE"},
    {211, "HIDD_PROP_HELP"},
    {236, "HIDD_PROP_PROGRAM"},
    {244, "HIDD_PROP_PASSWD"},
    {249, "HIDD_PROP_ENV"},
    {251, "HIDD_PROP_PLUGIN"},
    {175, "HIDD_SERVER_SETUP"},
    {215, "HIDD_DEBUG_SETUP"},
    {245, "HIDD_PASSWD_SETUP"},
    {250, "HIDD_ENV_SETUP"},
    {252, "HIDD_PLUGIN_INFO"},
    {234, "HIDD_BREAKPOINTS"},
    {235, "HIDD_LINEDRAW"},
    {246, "HIDD_PASSWD_ENTER"},
    {247, "HIDD_PASSWD_ADDTOLIST"},
    {248, "HIDD_PASSWD_CHANGE"},
}};

constexpr std::string_view TOPIC_NOT_FOUND = "TOPIC_NOT_FOUND";
constexpr std::chrono::milliseconds REPEAT_INTERVAL{1000};

}  // namespace

std::string Help_TopicOfResource(int resource_id)
{
    for (const TopicRow &row : TOPICS) {
        if (row.resourceId == resource_id)
            return std::string(row.topic);
    }
    return std::string(TOPIC_NOT_FOUND);
}

std::string Help_TopicOfRequest(uint32_t data, HelpCommand command)
{
    // Other commands lead to the contents, and data is ignored for them.
    if (command != HelpCommand::Context && command != HelpCommand::ContextPopup)
        return "CONTENTS";
    // data is unsigned, so a smaller value would wrap around in the subtraction below. With
    // 0x200A8 the difference is 168, which gives HIDR_MAINFRAME.
    if (data < HELP_ID_BASE)
        return std::string(TOPIC_NOT_FOUND);
    return Help_TopicOfResource(static_cast<int>(data - HELP_ID_BASE));
}

std::string Help_KeywordTopic(const char *word)
{
    std::string topic = "Key__";
    if (!word)
        return topic + "NULL";
    for (const char *c = word; *c; ++c) {
        if (*c == '#')
            continue;
        // "#if" becomes "Key__IF" and "end if" becomes "Key__END_IF"; an empty word leaves just
        // "Key__".
        topic += *c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    }
    return topic;
}

HelpCaller::HelpCaller(Clock clock, Shower shower)
    : m_clock(std::move(clock)), m_shower(std::move(shower))
{
}

void HelpCaller::CallHelp(const std::string &topic, const std::string &help_url)
{
    if (help_url.empty() || m_helpGiven)
        return;
    if (topic == m_lastTopic && m_clock() - m_lastTick < REPEAT_INTERVAL)
        return;
    m_lastTopic = topic;
    m_shower(topic);
    // The clock is read again after the shower returns, so the time spent showing does not count
    // towards the repeat interval.
    m_lastTick = m_clock();
}

void HelpCaller::CallTopicHelp(const std::string &topic, const std::string &help_url)
{
    // An explicit request gets past the flag, though the repeat interval still applies. Setting
    // the flag afterwards, even if nothing was shown, makes a WinHelp call for the same key press
    // do nothing until OnIdle.
    m_helpGiven = false;
    CallHelp(topic, help_url);
    m_helpGiven = true;
}

void HelpCaller::CallKeywordHelp(const char *word, const std::string &help_url)
{
    CallTopicHelp(Help_KeywordTopic(word), help_url);
}

void HelpCaller::WinHelp(uint32_t data, HelpCommand command, const std::string &help_url)
{
    CallHelp(Help_TopicOfRequest(data, command), help_url);
}
