// The manual of the build tree: the contents file reads without error and names pages that
// exist; every topic of the topic map, the panes' own topics and every statement and function
// keyword have a page in the map.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "keywords.h"
#include "shell/HelpContents.h"
#include "shell/HelpMap.h"
#include "shell/HelpTopics.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

class Manual : public ::testing::Test {
protected:
    static fs::path Dir() { return fs::path(std::getenv("KEST_BINARY_DIR")) / "html"; }

    // The page of a topic, or "" when the map has none or the file is missing.
    std::string PageOf(const std::string &topic) const
    {
        const auto entry = m_map.find(topic);
        if (entry == m_map.end() || !fs::is_regular_file(Dir() / entry->second.file))
            return "";
        return read_bytes(Dir() / entry->second.file);
    }

    HelpMap m_map = HelpMap_Parse(read_bytes(Dir() / "kshelp.hmap"));
};

TEST_F(Manual, ContentsReadAndNameExistingPages)
{
    const HelpContents contents = HelpContents_Parse(read_bytes(Dir() / "kshelp.cfg"));
    EXPECT_EQ(contents.errorLine, 0);
    EXPECT_EQ(contents.startDocument, "index.html");
    ASSERT_GT(contents.items.size(), 30u);
    for (const ContentItem &item : contents.items) {
        if (!item.url.empty()) {
            EXPECT_TRUE(fs::is_regular_file(Dir() / item.url)) << item.url;
        }
    }
    EXPECT_TRUE(fs::is_regular_file(Dir() / "kshelp-template.html"));
}

TEST_F(Manual, EveryTopicTheIdeAsksForHasAPage)
{
    for (const char *topic : {"CONTENTS", "HIDW_CONTENT_PANE", "HIDW_XREF_PANE"})
        EXPECT_NE(PageOf(topic), "") << topic;
    for (int resource = 0; resource < 0x400; ++resource) {
        const std::string topic = Help_TopicOfResource(resource);
        EXPECT_NE(PageOf(topic), "") << topic;
    }
}

// F1 on a keyword names it as the editor finds it: the first word, or a selected keyword
// with or without its channel sign.
TEST_F(Manual, KeywordsHaveTheirLanguagePage)
{
    for (const char *word : {"print", "PRINT USING", "ON ERROR", "SEND CONTROL HALT #", "END"})
        EXPECT_NE(PageOf(Help_KeywordTopic(word)).find("<code>"), std::string::npos) << word;
    for (const t_PKEYWORD *keyword = pkeywd; keyword->token != 0; ++keyword) {
        const std::string text = keyword->text;
        if (keyword->list == PL_NONE || text.empty())
            continue;
        const std::string first_word = text.substr(0, text.find_first_of(" ="));
        EXPECT_NE(PageOf(Help_KeywordTopic(first_word.c_str())), "") << text;
    }
    const std::string page = PageOf(Help_KeywordTopic("DBEXPLAIN$"));
    EXPECT_NE(page.find("DBEXPLAIN$(a)"), std::string::npos) << page;
}

}  // namespace
