// Filling the help page template: every token '<!--kest: name-->' whose name is "baseurl" or
// "helpurl" (either case) becomes its value, HTML-escaped; everything else is copied as it is.
#pragma once

#include <string>
#include <string_view>

struct HelpPageValues {
    std::string baseURL;
    std::string helpURL;
};

std::string HelpTemplate_Fill(std::string_view text, const HelpPageValues &values);

// The text with & < > " ' written as character references.
std::string Html_Escape(std::string_view text);
