// The Edit tool bar's find box, as the search commands reach it.
#pragma once

#include <string>

// The text in the box; empty when the bar is not there.
std::string FindBox_GetText();
// The text in the box, recorded in the find history.
std::string FindBox_TakeText();
// Refills the box from the find history and shows its newest entry.
void FindBox_Reload();
// Shows the newest history entry again.
void FindBox_SelectFirst();
