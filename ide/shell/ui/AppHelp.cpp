/*
 * Connects the IDE's help functions to two objects that live as long as the program: a HelpCaller
 * for topics, keywords, help ids and idle time, and an HtmlHelp that shows the pages. The caller
 * reaches HtmlHelp through a callback, while contents pages go to it directly. The help settings
 * are read again at each request, so a changed URL needs no restart.
 */
#include "shell/ui/AppHelp.h"
#include "shell/ui/Workbench.h"

#include "platform/SysUtil.h"
#include "shell/CfgParts.h"
#include "shell/Config.h"
#include "shell/HelpTopics.h"
#include "shell/HtmlHelp.h"

#include <wx/utils.h>

namespace {

const CfgHelp &HelpSettings()
{
    return Workbench::Get().MasterConfig().help;
}

std::string ConfigFile()
{
    const std::string &file = HelpSettings().configFile;
    return file.empty() ? std::string(Sys_GetHelpConfigFile()) : file;
}

HtmlHelp &Html()
{
    // Declared first, the launcher is destroyed after the help object that was given it.
    static SpawnLauncher launcher;
    // The directory is fixed at the first call. An empty state directory stays empty instead of
    // turning into "/help" at the root.
    static HtmlHelp help(launcher, Cfg_PrivateStateDir().empty() ? std::string()
                                                                 : Cfg_PrivateStateDir() + "/help");
    return help;
}

HelpCaller &Caller()
{
    static HelpCaller caller(std::chrono::steady_clock::now, [](const std::string &topic) {
        wxBusyCursor busy;
        return Html().ShowTopic(topic, HelpSettings().helpURL, ConfigFile());
    });
    return caller;
}

}  // namespace

void AppHelp_CallHelp(const std::string &topic)
{
    Caller().CallHelp(topic, HelpSettings().helpURL);
}

void AppHelp_CallTopicHelp(const std::string &topic)
{
    Caller().CallTopicHelp(topic, HelpSettings().helpURL);
}

void AppHelp_CallKeywordHelp(const char *word)
{
    Caller().CallKeywordHelp(word, HelpSettings().helpURL);
}

void AppHelp_WinHelp(unsigned long help_id)
{
    HelpCommand command = help_id == 0 ? HelpCommand::Contents : HelpCommand::Context;
    Caller().WinHelp(static_cast<uint32_t>(help_id), command, HelpSettings().helpURL);
}

void AppHelp_ShowContentsPage(const std::string &item_url)
{
    Html().ShowContentsPage(item_url, HelpSettings().helpURL);
}

void AppHelp_OnIdle()
{
    Caller().OnIdle();
}
