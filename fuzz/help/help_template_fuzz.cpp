#include "shell/HelpTemplate.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string_view text(reinterpret_cast<const char *>(data), size);
    // Without a token to replace, the page is the template itself.
    HelpPageValues values{"<!--kest: baseurl-->", "<!--kest: helpurl-->"};
    std::string filled = HelpTemplate_Fill(text, values);
    if (text.find("<!--") == std::string_view::npos && filled != text)
        std::abort();
    return 0;
}
