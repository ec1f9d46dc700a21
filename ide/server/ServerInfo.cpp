/*
 * Moves server entries between the settings store and rows in memory, and turns a row into
 * editable fields and back. The functions fit together in this order: load the rows, open one with
 * ServerSetup_Fields, check the edited fields with ServerSetup_Validate, build the new row with
 * ServerSetup_Record, and store the rows with ServerList_Save. Passwords are plain only in the
 * fields; a row holds them enciphered under the server name, so name and cipher text must change
 * together.
 */
#include "server/ServerInfo.h"

#include <strings.h>

#include <map>

#include "pwcrypt.h"
#include "server/PswdCipher.h"
#include "shell/CfgRegistry.h"

namespace {

struct FieldRule {
    const char *label;
    std::string ServerSetupFields::*field;
};

// Required fields in the order they are checked.
const FieldRule kRequired[] = {
    {"Description", &ServerSetupFields::title}, {"Server Name", &ServerSetupFields::name},
    {"Service", &ServerSetupFields::service},   {"Login ID", &ServerSetupFields::login},
    {"Password", &ServerSetupFields::password},
};

// Names are compared without case, as the settings store compares its keys.
bool SameName(const std::string &a, const std::string &b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

std::optional<ServerSetupProblem> DuplicateName(const std::vector<ServerINFO> &rows, int edited_row,
                                                const std::string &name)
{
    // An edited_row of -1 equals no index, so a new server is compared with every row; with 2, row
    // 2 may keep its own name.
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (static_cast<int>(row) != edited_row && SameName(rows[row].name, name))
            return ServerSetupProblem{"The server name \"" + name +
                                          "\" is already in use.\nPlease choose a different "
                                          "server name.",
                                      "Duplicate Server Name"};
    }
    return std::nullopt;
}

}  // namespace

std::vector<ServerINFO> ServerList_Load()
{
    std::vector<ServerINFO> rows;
    int count = Cfg_GetListCount(ServerList_Section);
    for (int index = 0; index < count; ++index) {
        std::string key = Cfg_GetListItemKey(ServerList_Section, index);
        // An index without a key gives no row, so a row's position can be lower than its index in
        // the settings.
        if (key.empty())
            continue;
        rows.push_back(ServerINFO{Cfg_GetString(key, "Title"), Cfg_ListItemName(key),
                                  Cfg_GetString(key, "Service"), Cfg_GetString(key, "Login"),
                                  Cfg_GetString(key, "SecurePswd")});
    }
    return rows;
}

void ServerList_Save(const std::vector<ServerINFO> &rows)
{
    // ServerINFO carries no time-out, so the values are gathered here, before Cfg_ClearList
    // removes the entries that hold them. The preset -1 marks an entry without one; a negative
    // setting is not carried over.
    std::map<std::string, int> timeouts;
    int count = Cfg_GetListCount(ServerList_Section);
    for (int index = 0; index < count; ++index) {
        std::string key = Cfg_GetListItemKey(ServerList_Section, index);
        int seconds = -1;
        if (!key.empty())
            Cfg_GetInt(key, "Timeout", seconds);
        if (seconds >= 0)
            timeouts[Cfg_ListItemName(key)] = seconds;
    }
    CfgWriteBatch batch;
    Cfg_ClearList(ServerList_Section);
    for (const ServerINFO &row : rows) {
        std::string key = Cfg_AppendListEntry(ServerList_Section, row.name);
        if (key.empty())
            continue;
        Cfg_WriteString(key, "Title", row.title);
        Cfg_WriteString(key, "Service", row.service);
        Cfg_WriteString(key, "Login", row.login);
        Cfg_WriteString(key, "SecurePswd", row.secure_pswd);
        // The map is ordered with case, so a lookup would miss a name whose case alone changed;
        // the scan gives "ALPHA" the time-out kept for "alpha".
        for (const auto &[name, seconds] : timeouts)
            if (SameName(name, row.name))
                Cfg_WriteInt(key, "Timeout", seconds);
    }
}

std::optional<ServerSetupProblem> ServerSetup_Validate(const std::vector<ServerINFO> &rows,
                                                       int edited_row,
                                                       const ServerSetupFields &fields)
{
    if (auto problem = DuplicateName(rows, edited_row, fields.name))
        return problem;
    for (const FieldRule &rule : kRequired) {
        if ((fields.*rule.field).empty())
            return ServerSetupProblem{std::string("An entry in the field named \"") + rule.label +
                                          "\" is required.",
                                      "Missing Entry"};
    }
    if (fields.password != fields.confirm)
        return ServerSetupProblem{"Your password could not be verified.\nPlease enter your "
                                  "password twice,\nfirst in the field named \"Password\"\nand "
                                  "second in the field named \"Confirm Password\".",
                                  "Invalid Password"};
    // Without a usable table PswdEncrypt returns an empty text, and the record would be stored
    // without its password.
    int table = Pswd_KeyTableStatus();
    if (table != PWCRYPT_TABLE_OK)
        return ServerSetupProblem{Pswd_KeyTableMessage(table), "Server Setup"};
    return std::nullopt;
}

ServerINFO ServerSetup_Record(const ServerSetupFields &fields)
{
    return ServerINFO{fields.title, fields.name, fields.service, fields.login,
                      PswdEncrypt(fields.password, fields.name)};
}

ServerSetupFields ServerSetup_Fields(const ServerINFO &record)
{
    // Filling both password fields lets an unedited password pass the comparison in
    // ServerSetup_Validate. Empty ones are refused there as a missing entry, so the password has
    // to be typed again.
    std::string password = PswdDecrypt(record.secure_pswd, record.name);
    return ServerSetupFields{record.title, record.name, record.service,
                             record.login, password,    password};
}
