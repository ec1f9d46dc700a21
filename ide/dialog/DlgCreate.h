// The copy of a palette object that a drop or a double click makes: linked as the last child
// of the container (or, without one, as the root object of the given new dialog), real,
// named "Untitled" with the first free number and sized by its properties or the plug-in's
// defaults. A class default object hands over its coordinate properties as defaults; a
// template clones its children and becomes the copy's template. The caller places the copy,
// records it for undo and shows it.
#pragma once

class DlgAnchor;
class DlgObject;
class DlgPluginOps;

DlgObject *DlgCreate_Copy(DlgObject &tmpl, DlgAnchor &anchor, DlgObject *container,
                          DlgPluginOps &plugin);
