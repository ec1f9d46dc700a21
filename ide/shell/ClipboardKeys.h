// The clipboard keys that the application makes work in every plain edit field, whatever
// accelerators the menus bind to them.
#pragma once

enum class EditKey { Other, Insert, Delete, Backspace, C, V, X, Z };
enum class ClipboardOp { None, Copy, Paste, Cut, Undo };

ClipboardOp MapClipboardKey(EditKey key, bool ctrl, bool shift, bool alt);
