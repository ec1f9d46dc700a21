/*
 * Formats each message at its full length and hands it to one replaceable hook; with no hook
 * installed nothing is formatted.
 */
#include "drv_message.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

DrvMessageHook g_hook = nullptr;

}  // namespace

DrvMessageHook drv_set_message_hook(DrvMessageHook hook)
{
    DrvMessageHook previous = g_hook;
    g_hook = hook;
    return previous;
}

void drv_message(int level, const char *format, ...)
{
    if (g_hook == nullptr)
        return;
    std::va_list args;
    va_start(args, format);
    // The first vsnprintf only measures but uses up args, so the second, which writes the text,
    // needs its own copy.
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? std::size_t(length) : 0, '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    g_hook(level, text.c_str());
}
