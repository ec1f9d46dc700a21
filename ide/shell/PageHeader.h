// Page header and footer formats: "&F" and the other codes expand into the text of one line,
// drawn left, centred or right through a drawer that knows the page and its font.
#pragma once

#include <cstdint>
#include <string>

struct PageHeaderInfo {
    std::string file_name;
    std::uint32_t page = 0;
    std::uint32_t pages = 0;
    int alignment = 0;  // 0 centre, 1 left, 2 right
};

enum PageAlign : int { PageAlign_Center = 0, PageAlign_Left = 1, PageAlign_Right = 2 };

class HeaderDrawer {
public:
    virtual ~HeaderDrawer() = default;
    // One line of text, vertically centred in the header's room.
    virtual void DrawLine(const std::string &text, PageAlign align) = 0;
};

// The date and time a header shows; taken once per page.
struct HeaderClock {
    std::string date;
    std::string time;
};

// The local date in the short date format and the time without seconds.
HeaderClock HeaderClock_Now();
// The locale's time format with the seconds taken out.
std::string HeaderClock_TimeFormat(const std::string &locale_format);

// Draws the collected text, when there is any, by the info's alignment; then empties it.
void Cfg_FlushHeaderText(HeaderDrawer &drawer, std::string &text, const PageHeaderInfo &info);
void Cfg_DrawHeaderFooter(HeaderDrawer &drawer, const std::string &format, PageHeaderInfo &info,
                          const HeaderClock &clock);
