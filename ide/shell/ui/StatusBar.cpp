/*
 * Turns printf-style calls into finished messages. The variadic methods each pair their arguments
 * with a message kind and pass them to SetMessageV, which formats them and hands the text to the
 * virtual SetMessage.
 */
#include "shell/ui/StatusBar.h"

#include <cstdarg>
#include <cstdio>

namespace {
constexpr int kMessageBufferSize = 8192;
}

void StatusBar::SetMessageV(int kind, const char *format, va_list args)
{
    char text[kMessageBufferSize];
    // Text beyond 8191 bytes is cut off; vsnprintf still ends it with a null.
    std::vsnprintf(text, sizeof text, format, args);
    SetMessage(kind, text);
}

void StatusBar::ShowMessage(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    SetMessageV(Message_Plain, format, args);
    va_end(args);
}

void StatusBar::ShowInfo(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    SetMessageV(Message_Info, format, args);
    va_end(args);
}

void StatusBar::ShowWarning(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    SetMessageV(Message_Warning, format, args);
    va_end(args);
}

void StatusBar::ShowError(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    SetMessageV(Message_Error, format, args);
    va_end(args);
}
