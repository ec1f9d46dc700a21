// The settings of a remote debug session on the fake runtime server: the server "localhost"
// with its login, and the current debug session on it.
#pragma once

#include <string>

#include "FakeServerSettings.h"
#include "editor/RecordLists.h"

namespace debug_gui {

// The lines of the fake's script that let the IDE log in.
inline std::string FakeLoginScript()
{
    return fake_server::LoginScript();
}

inline void WriteFakeServerSession(const std::string &port)
{
    fake_server::WriteServer(port);
    DebugINFO session;
    session.title = "remote";
    session.serverIndex = 1;
    session.command = "prog";
    Debug_SaveSessions({session});
    Cfg_WriteInt("Debug", "CurrentSession", 0);
}

}  // namespace debug_gui
