/*
 * Expands a header or footer format and draws it in runs, one for each stretch of text under the
 * same alignment. Text gathers in a buffer while codes insert values; an alignment code flushes
 * the buffer through the drawer and then switches the alignment. The date and time come from a
 * HeaderClock that the caller passes in, formatted for the locale.
 */
#include "shell/PageHeader.h"

#include <langinfo.h>

#include <array>
#include <ctime>

namespace {

// Time formats reduced to hours and minutes, applied in order.
struct Replacement {
    const char *from;
    const char *to;
};
// The separators go before the bare "%S": "%H:%M:%S" becomes "%H:%M", whereas removing "%S" first
// would leave a trailing colon.
constexpr Replacement kWithoutSeconds[] = {
    {"%T", "%H:%M"}, {"%r", "%I:%M %p"}, {":%S", ""}, {".%S", ""}, {"%S", ""},
};

std::string FormatNow(const std::string &format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 128> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), format.c_str(), &local);
    // strftime returns 0 when the result does not fit, which gives an empty string.
    return std::string(text.data(), length);
}

PageAlign AlignOf(int alignment)
{
    if (alignment == PageAlign_Center)
        return PageAlign_Center;
    return alignment == PageAlign_Right ? PageAlign_Right : PageAlign_Left;
}

// The text a code inserts; false for the alignment codes.
bool Insertion(char code, const PageHeaderInfo &info, const HeaderClock &clock, std::string &text)
{
    switch (code) {
    case 'F': text = info.file_name; return true;
    case 'P': text = std::to_string(info.page); return true;
    case 'A': text = std::to_string(info.pages); return true;
    case 'D': text = clock.date; return true;
    case 'T': text = clock.time; return true;
    case 'L':
    case 'C':
    case 'R': return false;
    // An unknown code stays in the text together with its '&', so "&&" prints both characters.
    default: text = std::string("&") + code; return true;
    }
}

int AlignmentCode(char code)
{
    if (code == 'L')
        return PageAlign_Left;
    return code == 'R' ? PageAlign_Right : PageAlign_Center;
}

}  // namespace

std::string HeaderClock_TimeFormat(const std::string &locale_format)
{
    std::string format = locale_format;
    for (const Replacement &r : kWithoutSeconds) {
        const std::string from = r.from;
        // The search restarts from the beginning and still ends, because no replacement contains
        // the pattern it replaces.
        for (std::size_t at = format.find(from); at != std::string::npos; at = format.find(from))
            format.replace(at, from.size(), r.to);
    }
    return format;
}

HeaderClock HeaderClock_Now()
{
    return {FormatNow("%x"), FormatNow(HeaderClock_TimeFormat(nl_langinfo(T_FMT)))};
}

void Cfg_FlushHeaderText(HeaderDrawer &drawer, std::string &text, const PageHeaderInfo &info)
{
    if (!text.empty())
        drawer.DrawLine(text, AlignOf(info.alignment));
    text.clear();
}

void Cfg_DrawHeaderFooter(HeaderDrawer &drawer, const std::string &format, PageHeaderInfo &info,
                          const HeaderClock &clock)
{
    std::string collected;
    std::size_t rest = 0;
    // A '&' at the very end has no code; the loop stops there and the '&' is drawn as text.
    for (std::size_t amp = format.find('&', rest);
         amp != std::string::npos && amp + 1 < format.size(); amp = format.find('&', rest)) {
        collected.append(format, rest, amp - rest);
        const char code = format[amp + 1];
        rest = amp + 2;
        std::string insertion;
        if (Insertion(code, info, clock, insertion)) {
            collected += insertion;
            continue;
        }
        // The collected text belongs to the old alignment, so it is drawn before the change. On
        // page 3 of a.c, "&LPage &P&R&F" draws "Page 3" left, then "a.c" right.
        Cfg_FlushHeaderText(drawer, collected, info);
        info.alignment = AlignmentCode(code);
    }
    collected.append(format, rest, std::string::npos);
    // The last alignment stays in info, and another call with the same info starts from it.
    Cfg_FlushHeaderText(drawer, collected, info);
}
