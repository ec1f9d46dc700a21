// One kestide start per test that runs the debug windows probe's steps, with the fake
// runtime server as the server "localhost" and a remote debug session on it, or with the
// fake local runtime as the runtime program of a local session.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FakeLocalSession.h"
#include "FakeRuntime.h"
#include "FakeServerSession.h"
#include "KestideRun.h"
#include "editor/RecordLists.h"
#include "shell/CfgRegistry.h"

namespace debug_gui {

namespace fs = std::filesystem;

using Output = std::vector<std::pair<std::string, std::string>>;

class DebugGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_run = std::make_unique<kestide_gui::KestideRun>("debug-" + name);
        m_probe = m_run->report / "probe";
        fs::create_directories(m_probe);
    }

    // The fake with that script, the server entry and the session on it.
    void StartFake(const std::string &script)
    {
        m_fake = std::make_unique<FakeRuntime>((m_run->home / "fake").string(),
                                               FakeLoginScript() + script);
        setenv("XDG_CONFIG_HOME", m_run->ConfigDir().c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (m_run->home / "etc").c_str(), 1);
        SettingsStore::ReopenHives();
        WriteFakeServerSession(m_fake->Port());
        SettingsStore::ReopenHives();
    }

    // A local session that starts the fake local runtime with that script.
    void LocalSession(const std::string &script)
    {
        m_coreDir = m_run->home / "core";
        setenv("XDG_CONFIG_HOME", m_run->ConfigDir().c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (m_run->home / "etc").c_str(), 1);
        SettingsStore::ReopenHives();
        WriteFakeLocalSession(m_coreDir, script);
        SettingsStore::ReopenHives();
    }

    std::string CoreLog() const
    {
        std::ifstream in(m_coreDir / "log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Runs the steps; the probe's "key=value" lines in order.
    Output Run(const std::string &steps)
    {
        std::ofstream(m_probe / "steps.txt") << steps;
        m_run->extra_env.push_back("KESTIDE_DEBUG_PROBE=" + m_probe.string());
        EXPECT_EQ(m_run->Run({}), 0);
        return kestide_gui::ReadKeyValues(m_probe / "out.txt");
    }

    static std::vector<std::string> Values(const Output &out, const std::string &key)
    {
        std::vector<std::string> values;
        for (const auto &[k, v] : out)
            if (k == key)
                values.push_back(v);
        return values;
    }

    std::unique_ptr<kestide_gui::KestideRun> m_run;
    fs::path m_probe;
    std::unique_ptr<FakeRuntime> m_fake;
    fs::path m_coreDir;
};

}  // namespace debug_gui
