// The user's settings for the fake runtime server: the server "localhost" with its login, and
// the lines of the fake's script that let the IDE log in.
#pragma once

#include <string>

#include "server/PswdCipher.h"
#include "server/ServerInfo.h"
#include "shell/CfgRegistry.h"

namespace fake_server {

constexpr const char *kKeyTable = "0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123";
constexpr const char *kLogin = "alice";
constexpr const char *kPassword = "s3cret!";
constexpr const char *kServer = "localhost";

inline std::string LoginScript()
{
    return std::string("key ") + kKeyTable + "\nuser " + kLogin + " " + kPassword +
           "\nchallenge ch4llenge\n";
}

// The fake, listening at port, as the only server of the current settings.
inline void WriteServer(const std::string &port)
{
    Cfg_WriteString("Security", "PswdKeyTable", kKeyTable);
    ServerList_Save(
        {ServerINFO{"Fake server", kServer, port, kLogin, PswdEncrypt(kPassword, kServer)}});
}

}  // namespace fake_server
