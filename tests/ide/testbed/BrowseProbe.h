// The dialog probe's scenario of a dialog file's nodes in the browse tree.
#pragma once

#include <string>

// With a file "browse-scenario" in the dialog probe's directory: opens browse.tdlg from
// there through the plug-in named in plugin.txt, writes the tree (browse-tree.txt), activates
// the node of Main.Ok, drags it onto Main.Box and undoes the move, writing what the view and
// the model show (browse-results.txt, name=value lines) and a screenshot of the tree. False
// when the directory asks for no scenario.
bool BrowseProbe_RunDialog(const std::string &dir);
