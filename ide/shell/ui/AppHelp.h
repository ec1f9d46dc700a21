// The IDE's help calls: topics go to the manuals' pages in the desktop's browser, with the
// help settings of the master settings object.
#pragma once

#include <string>

void AppHelp_CallHelp(const std::string &topic);
// Help for this key press only: the framework's own request that follows is dropped.
void AppHelp_CallTopicHelp(const std::string &topic);
void AppHelp_CallKeywordHelp(const char *word);
// A framework help request: a help id (0: the contents).
void AppHelp_WinHelp(unsigned long help_id);
// A page of the contents pane, by its URL relative to the manuals' base.
void AppHelp_ShowContentsPage(const std::string &item_url);
void AppHelp_OnIdle();
