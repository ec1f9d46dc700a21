// A private profile with the tests' key table, captured boxes, short transfer limits and a
// fake runtime server per test; every connection is closed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FakeRuntime.h"
#include "MsgBoxCapture.h"
#include "cfgtestprofile.h"
#include "server/PswdCipher.h"
#include "server/SrvConn.h"
#include "server/SrvQueue.h"
#include "shell/CfgRegistry.h"

inline constexpr const char *kTestKeyTable = "0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123";
inline constexpr const char *kLogin = "alice";
inline constexpr const char *kPassword = "s3cret!";
inline constexpr const char *kHost = "127.0.0.1";

class PeerTest : public CfgProfileTest {
protected:
    void SetUp() override
    {
        CfgProfileTest::SetUp();
        Cfg_WriteString("Security", "PswdKeyTable", kTestKeyTable);
        // Generous limits: a loaded machine must not trip them by accident.
        SrvConn::SetTimeouts(SrvTimeouts{20000, 20000});
    }

    void TearDown() override
    {
        SrvConn::CloseAll();
        SrvConn::SetTimeouts(SrvTimeouts{});
        m_fake.reset();
        CfgProfileTest::TearDown();
    }

    // Starts the fake with the account and the given extra script lines.
    void StartFake(const std::string &script = "")
    {
        std::string lines = std::string("key ") + kTestKeyTable + "\nuser " + kLogin + " " +
                            kPassword + "\nchallenge ch4llenge\n" + script;
        m_fake = std::make_unique<FakeRuntime>(m_root + "/fake", lines);
    }

    SrvQueue *Connect(const char *password = kPassword)
    {
        return SrvConn::Connect(kHost, m_fake->Port().c_str(), kLogin, password);
    }

    std::string Log() const { return m_fake->Log(); }

    static int Count(const std::string &text, const std::string &part)
    {
        int count = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    MsgBoxCapture m_boxes;
    std::unique_ptr<FakeRuntime> m_fake;
};
