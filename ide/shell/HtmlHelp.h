// Showing a help topic as a page of the manuals: the topic is looked up in the help map, the
// page template filled with the manual's base URL and the page's URL, written into a private
// directory and opened in the desktop's browser by its file:// URL.
#pragma once

#include "shell/HelpLauncher.h"
#include "shell/HelpMap.h"

#include <string>

// The help URL up to and including its last '/'; empty when it has none.
std::string Help_BaseURL(const std::string &help_url);

class HtmlHelp {
public:
    static constexpr const char *PAGE_NAME = "kestrel-online-help.html";
    static constexpr const char *MAP_NAME = "kshelp.hmap";
    static constexpr const char *TEMPLATE_NAME = "kshelp-template.html";

    // The page goes into page_dir (made 0700); with none, into a directory made by mkdtemp.
    HtmlHelp(HelpLauncher &launcher, std::string page_dir);

    // 0 when the page was opened or the topic is not in the map; -1 when the help cannot be
    // set up (once failed, it stays so) or the page cannot be written.
    int ShowTopic(const std::string &topic, const std::string &help_url,
                  const std::string &config_file);
    // Opens a page of the contents: the base URL followed by the item's URL.
    bool ShowContentsPage(const std::string &item_url, const std::string &help_url);
    std::string PagePath() const { return m_pageDir + "/" + PAGE_NAME; }

private:
    enum class State { NotYet, Ready, Failed };

    bool SetUp(const std::string &help_url, const std::string &config_file);
    bool PreparePageDir();

    HelpLauncher &m_launcher;
    std::string m_pageDir;
    State m_state = State::NotYet;
    std::string m_baseURL;
    std::string m_templateDir;
    HelpMap m_map;
};
