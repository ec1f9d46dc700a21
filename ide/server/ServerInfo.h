// The configured servers: the settings list "Server", one entry per server name, and the
// rules the Server Setup dialog applies to what the user typed.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct ServerINFO {
    std::string title;
    std::string name;  // also the host name used to connect
    std::string service;
    std::string login;
    std::string secure_pswd;  // the password enciphered under the name
};

// What the Server Setup dialog holds.
struct ServerSetupFields {
    std::string title;
    std::string name;
    std::string service;
    std::string login;
    std::string password;
    std::string confirm;
};

// A refusal: the box's text and caption.
struct ServerSetupProblem {
    std::string message;
    std::string caption;
};

inline constexpr const char *ServerList_Section = "Server";
inline constexpr const char *ServerINFO_DefaultService = "kestsd";

std::vector<ServerINFO> ServerList_Load();
// Rewrites the list in row order. A "Timeout" set by hand on an entry is kept while the
// entry keeps its name.
void ServerList_Save(const std::vector<ServerINFO> &rows);

// The first check the fields fail, in the dialog's order; none when they pass. edited_row is
// the row being edited (-1 for a new server); it is not compared with itself.
std::optional<ServerSetupProblem> ServerSetup_Validate(const std::vector<ServerINFO> &rows,
                                                       int edited_row,
                                                       const ServerSetupFields &fields);
// The record of valid fields, its password enciphered under the (new) server name.
ServerINFO ServerSetup_Record(const ServerSetupFields &fields);
// The fields of a record; a password that does not decipher gives empty password fields.
ServerSetupFields ServerSetup_Fields(const ServerINFO &record);
