/*
 * Feeds small HTML texts to HelpTemplate_Fill and checks that known tokens give way to escaped
 * values while other text comes through unchanged.
 */
#include "shell/HelpTemplate.h"

#include <gtest/gtest.h>

namespace {

const HelpPageValues VALUES{"http://h/m/", "http://h/m/p.html?a=1&b=2"};

TEST(HelpTemplate, ReplacesKnownTokensAndCopiesTheRest)
{
    // Case does not matter in a token, but blanks do: one missing after the colon or added before
    // the closing dashes leaves the text as it was. Unknown names are copied whole.
    struct Case {
        std::string text;
        std::string filled;
    } cases[] = {
        {"<a href=\"<!--kest: baseurl-->\">", "<a href=\"http://h/m/\">"},
        {"<!--KEST: HELPURL-->", "http://h/m/p.html?a=1&amp;b=2"},
        {"<!--kest: baseurl -->", "<!--kest: baseurl -->"},
        {"<!--kest: other-->", "<!--kest: other-->"},
        {"<b><!--kest:baseurl-->", "<b><!--kest:baseurl-->"},
        {"<<!--kest: baseurl-->", "<<!--kest: baseurl-->"},
        {"<!--kest: baseurl-x>", "<!--kest: baseurl-x>"},
        {"<!--kest: baseurl", "<!--kest: baseurl"},
        {"<!--kest: " + std::string(32, 'n') + "-->", "<!--kest: " + std::string(32, 'n') + "-->"},
        {"<!--kest: " + std::string(31, 'n') + "-->", "<!--kest: " + std::string(31, 'n') + "-->"},
        {"<!--", "<!--"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HelpTemplate_Fill(c.text, VALUES), c.filled) << c.text;
}

TEST(HelpTemplate, ValuesAreEscaped)
{
    // Tokens stand inside attributes such as href, so a quote in a value must not end the
    // attribute.
    HelpPageValues values{"\"><script>x</script>", "'"};
    EXPECT_EQ(HelpTemplate_Fill("<!--kest: baseurl--><!--kest: helpurl-->", values),
              "&quot;&gt;&lt;script&gt;x&lt;/script&gt;&#39;");
}

}  // namespace
