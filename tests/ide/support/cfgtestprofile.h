// A private profile for each test: both settings hives and the state directory point into a
// fresh temporary directory, and the environment is put back afterwards.
#pragma once

#include "platform/SettingsStore.h"
#include "shell/CfgRegistry.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

class CfgProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/cfgprofile.XXXXXX";
        m_root = mkdtemp(pattern);
        SetVariable("XDG_CONFIG_HOME", m_root + "/config");
        SetVariable("XDG_CONFIG_DIRS", m_root + "/etc");
        SetVariable("XDG_STATE_HOME", m_root + "/state");
        SettingsStore::ReopenHives();
    }

    void TearDown() override
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            const auto &[name, value] = *it;
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        SettingsStore::ReopenHives();
        std::filesystem::remove_all(m_root);
    }

    void SetVariable(const std::string &name, const std::string &value)
    {
        const char *old = std::getenv(name.c_str());
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }

    std::string ProfilePath() const { return m_root + "/config/kestrel/settings"; }

    std::string ReadProfile() const
    {
        std::ifstream in(ProfilePath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Replaces the user's hive with the text given (header and key lines of the store's form).
    void WriteProfile(const std::string &text)
    {
        std::filesystem::create_directories(m_root + "/config/kestrel");
        std::ofstream(ProfilePath(), std::ios::binary) << text;
    }

    // The inode of the profile file, which every write of the store changes.
    ino_t ProfileInode() const
    {
        struct stat info {};
        stat(ProfilePath().c_str(), &info);
        return info.st_ino;
    }

    mode_t ProfileMode() const
    {
        struct stat info {};
        stat(ProfilePath().c_str(), &info);
        return info.st_mode & 07777;
    }

    SettingsStore &User() { return SettingsStore::Hive(SettingsHive::CurrentUser); }

    std::string m_root;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// The profile root as it appears in the key lines of the hive file.
inline const std::string kProfileKey = "Software\\Vandrell\\Kestrel Development Environment";

// A private profile holding a password key table of the tests' own.
class KeyTableProfileTest : public CfgProfileTest {
protected:
    void SetUp() override
    {
        CfgProfileTest::SetUp();
        Cfg_WriteString("Security", "PswdKeyTable",
                        "0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123");
    }
};

// A hive text written with "[~" for the profile root in its key lines, as the store writes it.
inline std::string UnderProfile(const std::string &text)
{
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        if (line.rfind("[~", 0) == 0)
            line = "[" + kProfileKey + line.substr(2);
        out += line + "\n";
        start = end + 1;
    }
    return out;
}
