// Turning help requests into topic names: the help ids of windows, dialogs and menus, keywords
// of the language, and the request of the moment, debounced.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

// The framework's help id of a window, dialog or menu resource is this plus the resource id.
constexpr uint32_t HELP_ID_BASE = 0x20000;
// The Colors page has its own topic; the resource id it shared with the dialog property
// window showed the wrong page.
constexpr int HELP_RESOURCE_PROP_COLORS = 255;

enum class HelpCommand { Contents, Context, ContextPopup, Other };

// The topic of a resource id; "TOPIC_NOT_FOUND" when the id has none.
std::string Help_TopicOfResource(int resource_id);
// The topic of a framework help request.
std::string Help_TopicOfRequest(uint32_t data, HelpCommand command);
// "Key__" and the word in upper case, blanks as '_' and without '#'; "Key__NULL" for none.
std::string Help_KeywordTopic(const char *word);

// The help calls of the application: a topic goes to the shower unless there is no help URL,
// help was already given for this key press, or the same topic was shown less than a second
// ago.
class HelpCaller {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Shower = std::function<int(const std::string &topic)>;

    HelpCaller(Clock clock, Shower shower);

    void CallHelp(const std::string &topic, const std::string &help_url);
    void CallTopicHelp(const std::string &topic, const std::string &help_url);
    void CallKeywordHelp(const char *word, const std::string &help_url);
    void WinHelp(uint32_t data, HelpCommand command, const std::string &help_url);
    // At idle time, the next key press may ask for help again.
    void OnIdle() { m_helpGiven = false; }

private:
    Clock m_clock;
    Shower m_shower;
    std::string m_lastTopic;
    std::chrono::steady_clock::time_point m_lastTick;
    bool m_helpGiven = false;
};
