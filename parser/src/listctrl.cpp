/*
 * Keeps one process-wide set of output settings, changed through list_ctrl and read through the
 * accessors by the code that builds the output text. Setting a markup table copies its pointers
 * and then resolves them once into open and close markers with their lengths, so wrapping a piece
 * of text needs no strlen and no null test. The table is also kept as the caller gave it, and
 * LIST_GET_MARKUP hands back that form. Two ready-made tables, tags and colour states, follow the
 * functions.
 */
#include "listctrl.h"

#include <cassert>
#include <cerrno>
#include <cstring>

namespace {

struct Marker {
    const char *text = "";
    int length = 0;
};

struct ListCtrlState {
    charset_id charset = CHARSET_ROMAN8;
    ListMarkup markup{};
    Marker open[LC_CLASS_COUNT];
    Marker close[LC_CLASS_COUNT];
};

ListCtrlState lc;

Marker marker(const char *text)
{
    return text == nullptr ? Marker{} : Marker{text, int(std::strlen(text))};
}

void cache_lengths()
{
    for (int c = 0; c < LC_CLASS_COUNT; ++c) {
        const ListMarkupPair &pair = lc.markup.cls[c];
        lc.open[c] = marker(pair.open);
        const char *close = pair.close;
        // Only a class that opens gets the default close. With list_markup_tags a comment opens
        // with "<R>" and closes with "</X>", 4 bytes; a class with neither string stays bare.
        if (close == nullptr && pair.open != nullptr)
            close = lc.markup.default_close;
        lc.close[c] = marker(close);
    }
}

int invalid()
{
    errno = EINVAL;
    return -1;
}

}  // namespace

int list_ctrl(int operation, void *arg)
{
    // Reset takes no argument, so it is handled ahead of the null test that the other operations
    // share.
    if (operation == LIST_RESET) {
        lc = ListCtrlState{};
        return 0;
    }
    if (arg == nullptr)
        return invalid();
    switch (operation) {
    case LIST_GET_CHARSET: *static_cast<int *>(arg) = lc.charset; return 0;
    case LIST_GET_MARKUP: *static_cast<ListMarkup *>(arg) = lc.markup; return 0;
    case LIST_SET_CHARSET: {
        const int set = *static_cast<const int *>(arg);
        if (set != CHARSET_ROMAN8 && set != CHARSET_ISO8859_1)
            return invalid();
        lc.charset = set;
        return 0;
    }
    case LIST_SET_MARKUP:
        lc.markup = *static_cast<const ListMarkup *>(arg);
        // The accessors read only the cached markers, so a new table has no effect on the output
        // until they are rebuilt.
        cache_lengths();
        return 0;
    default: return invalid();
    }
}

charset_id list_output_charset()
{
    return lc.charset;
}

const char *list_markup_open(int cls, int *length)
{
    assert(cls >= 0 && cls < LC_CLASS_COUNT);
    *length = lc.open[cls].length;
    return lc.open[cls].text;
}

const char *list_markup_close(int cls, int *length)
{
    assert(cls >= 0 && cls < LC_CLASS_COUNT);
    *length = lc.close[cls].length;
    return lc.close[cls].text;
}

// ---- The two markup sets --------------------------------------------------------------------

// clang-format off
const ListMarkup list_markup_tags = {
    "</X>",
    {
        {"<R>", nullptr},   // comments: closed by the default
        {"<S>", "</S>"},    // strings
        {"<P>", "</P>"},    // keywords
        {"<P>", "</P>"},    // functions
        {"<O>", "</O>"},    // operators
        {"<C>", "</C>"},    // constants
        {"<V>", "</V>"},    // variables
        {"<L>", "</L>"},    // labels
        {"<N>", "</N>"},    // line numbers
        {"<S>", "</S>"},    // SUB and FN names
        {"<E>", "</E>"},    // errors
    },
};
// clang-format on

// ESC n selects the editor's colour state n - 1; every class closes with ESC 1 (state 0).
const ListMarkup list_markup_colours = {
    "\x1b\x01",
    {
        {"\x1b\x05", nullptr},
        {"\x1b\x0d", nullptr},
        {"\x1b\x09", nullptr},
        {"\x1b\x0a", nullptr},
        {"\x1b\x0b", nullptr},
        {"\x1b\x0c", nullptr},
        {"\x1b\x0e", nullptr},
        {"\x1b\x07", nullptr},
        {"\x1b\x08", nullptr},
        {"\x1b\x06", nullptr},
        {"\x1b\x04", nullptr},
    },
};
