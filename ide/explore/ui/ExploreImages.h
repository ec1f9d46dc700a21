// The explorer's pictures, from the desktop theme, at 16 or 32 pixels. Their order is the
// index order the tree and the file list use (drives, folders, servers, file kinds).
#pragma once

class wxImageList;

// A new list; the caller owns it.
wxImageList *Explore_CreateImageList(int size);
