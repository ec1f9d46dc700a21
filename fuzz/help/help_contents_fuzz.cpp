/*
 * Parses arbitrary bytes as help contents and aborts unless the resulting items form an ordered
 * tree.
 */
#include "shell/HelpContents.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    HelpContents contents =
        HelpContents_Parse(std::string_view(reinterpret_cast<const char *>(data), size));
    // Every parent comes before its child and is one level up.
    for (size_t i = 0; i < contents.items.size(); ++i) {
        const ContentItem &item = contents.items[i];
        bool top = item.parent < 0 && item.depth == 0;
        // An item of depth 2 at index 5 needs a parent of depth 1 at an index below 5.
        bool child = item.parent >= 0 && static_cast<size_t>(item.parent) < i &&
                     contents.items[item.parent].depth + 1 == item.depth;
        if (!top && !child)
            std::abort();
        item.Image();
        item.ExpandedImage();
    }
    return 0;
}
