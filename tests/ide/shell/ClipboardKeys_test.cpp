/*
 * Checks a table of key and modifier combinations against MapClipboardKey. The modifiers have to
 * match exactly: Ctrl+C copies, but Ctrl+Shift+C maps to None and is left for other handling, so a
 * new shortcut needs cases for its near misses as well.
 */
#include "shell/ClipboardKeys.h"

#include <gtest/gtest.h>

namespace {

TEST(ClipboardKeysTest, MappingTable)
{
    struct {
        EditKey key;
        bool ctrl, shift, alt;
        ClipboardOp op;
    } cases[] = {
        {EditKey::Insert, true, false, false, ClipboardOp::Copy},
        {EditKey::C, true, false, false, ClipboardOp::Copy},
        {EditKey::V, true, false, false, ClipboardOp::Paste},
        {EditKey::X, true, false, false, ClipboardOp::Cut},
        {EditKey::Z, true, false, false, ClipboardOp::Undo},
        {EditKey::Insert, false, true, false, ClipboardOp::Paste},
        {EditKey::Delete, false, true, false, ClipboardOp::Cut},
        {EditKey::Backspace, false, false, true, ClipboardOp::Undo},
        // Extra modifiers or none: the key is left alone.
        {EditKey::C, true, true, false, ClipboardOp::None},
        {EditKey::V, true, false, true, ClipboardOp::None},
        {EditKey::Insert, false, false, false, ClipboardOp::None},
        {EditKey::Delete, true, false, false, ClipboardOp::None},
        {EditKey::Backspace, true, false, true, ClipboardOp::None},
        {EditKey::Other, true, false, false, ClipboardOp::None},
        {EditKey::Z, false, true, false, ClipboardOp::None},
    };
    // The message on failure is the key's number followed by the Ctrl, Shift and Alt flags as 0 or
    // 1, so a trailing 100 means Ctrl alone.
    for (auto c : cases)
        EXPECT_EQ(MapClipboardKey(c.key, c.ctrl, c.shift, c.alt), c.op)
            << static_cast<int>(c.key) << c.ctrl << c.shift << c.alt;
}

}  // namespace
