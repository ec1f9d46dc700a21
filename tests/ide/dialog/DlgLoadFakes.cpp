/*
 * Serves file reads, environment values and questions from maps and preset answers, noting what
 * was asked, and loads the test plug-in once for the process.
 */
#include "DlgLoadFakes.h"

#include <cstdlib>

namespace dlgfake {

bool MemLoadHost::ReadFile(const std::string &path, std::string &bytes)
{
    // Noted before the lookup, so that a failed read is listed too.
    reads.push_back(path);
    auto found = files.find(path);
    if (found == files.end()) {
        boxes.push_back("File \"" + path + "\" could not be opened");
        return false;
    }
    bytes = found->second;
    return true;
}

const char *MemLoadHost::EnvironmentValue(const std::string &name)
{
    auto found = env.find(name);
    return found == env.end() ? nullptr : found->second.c_str();
}

bool MemLoadHost::AskYesNo(const std::string &text)
{
    questions.push_back(text);
    return answer_yes;
}

PluginID &TestPlugin()
{
    // A static initializer runs once, so later calls share one plug-in.
    static PluginID *plugin = [] {
        const char *dir = std::getenv("KEST_BINARY_DIR");
        PluginID::Initialize((std::string(dir ? dir : ".") + "/tests/dialog-lib").c_str());
        return PluginID::Find("dlp-test");
    }();
    // Stops here rather than dereference null below.
    if (!plugin)
        std::abort();
    return *plugin;
}

const PluginFileType &TestType(int index)
{
    return TestPlugin().Plugin()->filetypes[index];
}

}  // namespace dlgfake
