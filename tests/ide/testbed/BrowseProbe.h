// The editor probe's steps on the program window's frame and the Browse bar: splitting,
// the captions, the browse tree's items, the Browse bar's tabs and the list-column fit; and
// the dialog probe's scenario of a dialog file's nodes in the browse tree.
#pragma once

#include <sstream>
#include <string>

class CEditorView;

// Carries out one step; false when the verb is not one of these.
bool BrowseProbe_Step(CEditorView &view, const std::string &dir, const std::string &verb,
                      std::istringstream &args);

// With a file "browse-scenario" in the dialog probe's directory: opens browse.tdlg from
// there through the plug-in named in plugin.txt, writes the tree (browse-tree.txt), activates
// the node of Main.Ok, drags it onto Main.Box and undoes the move, writing what the view and
// the model show (browse-results.txt, name=value lines) and a screenshot of the tree. False
// when the directory asks for no scenario.
bool BrowseProbe_RunDialog(const std::string &dir);
