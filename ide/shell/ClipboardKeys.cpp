/*
 * Finds the clipboard operation for a key and its held modifiers in a fixed table, giving None
 * when no row fits.
 */
#include "shell/ClipboardKeys.h"

namespace {

enum Modifiers { Ctrl = 1, Shift = 2, Alt = 4 };

struct KeyMapping {
    int modifiers;  // exactly these are down
    EditKey key;
    ClipboardOp op;
};

constexpr KeyMapping kMappings[] = {
    {Ctrl, EditKey::Insert, ClipboardOp::Copy}, {Ctrl, EditKey::C, ClipboardOp::Copy},
    {Ctrl, EditKey::V, ClipboardOp::Paste},     {Ctrl, EditKey::X, ClipboardOp::Cut},
    {Ctrl, EditKey::Z, ClipboardOp::Undo},      {Shift, EditKey::Insert, ClipboardOp::Paste},
    {Shift, EditKey::Delete, ClipboardOp::Cut}, {Alt, EditKey::Backspace, ClipboardOp::Undo},
};

}  // namespace

ClipboardOp MapClipboardKey(EditKey key, bool ctrl, bool shift, bool alt)
{
    // The modifiers are packed into bits and compared as a whole: Ctrl+Shift+V gives 3, which
    // misses the Ctrl row's 1, so an extra modifier prevents the match.
    const int modifiers = (ctrl ? Ctrl : 0) | (shift ? Shift : 0) | (alt ? Alt : 0);
    for (const KeyMapping &m : kMappings)
        if (m.modifiers == modifiers && m.key == key)
            return m.op;
    return ClipboardOp::None;
}
