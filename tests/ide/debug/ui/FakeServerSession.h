// The settings of a remote debug session on the fake runtime server: the server "localhost"
// with its login, and the current debug session on it.
#pragma once

#include <string>

#include "editor/RecordLists.h"
#include "server/PswdCipher.h"
#include "server/ServerInfo.h"
#include "shell/CfgRegistry.h"

namespace debug_gui {

constexpr const char *kKeyTable = "0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123";
constexpr const char *kLogin = "alice";
constexpr const char *kPassword = "s3cret!";
constexpr const char *kServer = "localhost";

// The lines of the fake's script that let the IDE log in.
inline std::string FakeLoginScript()
{
    return std::string("key ") + kKeyTable + "\nuser " + kLogin + " " + kPassword +
           "\nchallenge ch4llenge\n";
}

inline void WriteFakeServerSession(const std::string &port)
{
    Cfg_WriteString("Security", "PswdKeyTable", kKeyTable);
    ServerList_Save(
        {ServerINFO{"Fake server", kServer, port, kLogin, PswdEncrypt(kPassword, kServer)}});
    DebugINFO session;
    session.title = "remote";
    session.serverIndex = 1;
    session.command = "prog";
    Debug_SaveSessions({session});
    Cfg_WriteInt("Debug", "CurrentSession", 0);
}

}  // namespace debug_gui
