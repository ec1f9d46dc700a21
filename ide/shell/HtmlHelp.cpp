/*
 * Shows a topic by filling a template into a local page and handing that page's URL to the
 * launcher. The first ShowTopic call runs the setup, which fixes the base URL, the page directory,
 * the template directory and the map for all later calls. Contents pages need none of this and go
 * straight to the launcher.
 */
#include "shell/HtmlHelp.h"

#include "atomicfile.h"
#include "platform/SettingsFile.h"
#include "shell/HelpTemplate.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool ReadWholeFile(const std::string &path, std::string &text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream contents;
    contents << in.rdbuf();
    text = contents.str();
    // An empty file counts as read: inserting nothing sets the fail bit of contents, not of in.
    return !in.bad();
}

// A directory of our own that nobody else can enter.
bool IsPrivateDirectory(const std::string &directory)
{
    struct stat info;
    // lstat does not follow a symbolic link, so a link to a directory is refused too. Any
    // permission bit for group or others also fails the test.
    return lstat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() && (info.st_mode & 0077) == 0;
}

}  // namespace

std::string Help_BaseURL(const std::string &help_url)
{
    size_t slash = help_url.rfind('/');
    return slash == std::string::npos ? std::string() : help_url.substr(0, slash + 1);
}

HtmlHelp::HtmlHelp(HelpLauncher &launcher, std::string page_dir)
    : m_launcher(launcher), m_pageDir(std::move(page_dir))
{
}

bool HtmlHelp::PreparePageDir()
{
    if (m_pageDir.empty()) {
        std::string pattern = "/tmp/kestrel-help-XXXXXX";
        // mkdtemp replaces the X characters in place, so pattern then holds the real name.
        if (!mkdtemp(pattern.data()))
            return false;
        m_pageDir = pattern;
    }
    SettingsFile_MakeDirectory(m_pageDir, 0700);
    return IsPrivateDirectory(m_pageDir);
}

bool HtmlHelp::SetUp(const std::string &help_url, const std::string &config_file)
{
    m_baseURL = Help_BaseURL(help_url);
    size_t slash = config_file.rfind('/');
    // PreparePageDir comes last so that no directory is made when either argument is unusable.
    if (m_baseURL.empty() || slash == std::string::npos || !PreparePageDir())
        return false;
    m_templateDir = config_file.substr(0, slash + 1);
    std::string map_text;
    if (!ReadWholeFile(m_templateDir + MAP_NAME, map_text))
        return false;
    m_map = HelpMap_Parse(map_text);
    return true;
}

int HtmlHelp::ShowTopic(const std::string &topic, const std::string &help_url,
                        const std::string &config_file)
{
    // Once this has run, a different help_url or config_file has no effect on this object.
    if (m_state == State::NotYet)
        m_state = SetUp(help_url, config_file) ? State::Ready : State::Failed;
    if (m_state == State::Failed)
        return -1;
    auto entry = m_map.find(topic);
    if (entry == m_map.end())
        return 0;
    // Unlike the map, the template is read for each topic, so an edited template shows at the next
    // call.
    std::string template_text;
    if (!ReadWholeFile(m_templateDir + TEMPLATE_NAME, template_text))
        return -1;
    HelpPageValues values{m_baseURL, m_baseURL + entry->second.file};
    const std::string page = HelpTemplate_Fill(template_text, values);
    if (!atomic_write(PagePath().c_str(), page.data(), page.size(), ATOMIC_PRIVATE))
        return -1;
    m_launcher.Launch(Help_OpenURLCommand(Help_FileURL(PagePath())));
    return 0;
}

bool HtmlHelp::ShowContentsPage(const std::string &item_url, const std::string &help_url)
{
    std::string base = Help_BaseURL(help_url);
    if (base.empty() || item_url.empty())
        return false;
    return m_launcher.Launch(Help_OpenURLCommand(base + item_url));
}
