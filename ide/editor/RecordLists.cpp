/*
 * Checks, loads and saves the lists of debug sessions, environment variables and passwords, held
 * in memory as vectors of rows. A check returns the first problem it meets, or nothing when the
 * entry may be accepted, and leaves the rows untouched. A load rebuilds the rows from the
 * configuration in list order. A save clears the stored list and appends the rows again, so it
 * needs the full vector: a row left out of it is gone from the configuration.
 */
#include "editor/RecordLists.h"

#include "editor/KsProgram.h"
#include "shell/CfgRegistry.h"
#include "shell/DebugArgs.h"

#include <cctype>

namespace {

constexpr const char *DEBUG_LIST = "Debug";
constexpr const char *ENV_LIST = "Environment";
constexpr const char *SERVER_LIST = "Server";
constexpr const char *PASSWD_LIST = "Passwords";

// Compares byte by byte after the length test. The casts matter because std::tolower is undefined
// for negative values, which a signed char yields for bytes above 127.
bool EqualNoCase(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Whether a row other than the one being edited has the name, without regard to case.
template <typename Row, typename Name>
bool NameInUse(const std::vector<Row> &rows, const std::string &name, int edited_row, Name key)
{
    // Skipping the edited row lets an entry keep its own name or change only its case. With
    // edited_row -1 no row is skipped, so a new entry is compared with the whole list.
    for (size_t row = 0; row < rows.size(); ++row) {
        if (static_cast<int>(row) != edited_row && EqualNoCase(key(rows[row]), name))
            return true;
    }
    return false;
}

RecordProblem MissingEntry(const char *field)
{
    return {std::string("An entry in the field named \"") + field + "\" is required.",
            "Missing Entry"};
}

}  // namespace

// The title is tested before the command. An empty command passes only when serverIndex is 0 and
// appendCurrentFile is set; with serverIndex 2 it is reported as missing even if appendCurrentFile
// is set.
std::optional<RecordProblem> Debug_CheckEntry(const std::vector<DebugINFO> &rows,
                                              const DebugINFO &entry, int edited_row)
{
    if (entry.title.empty())
        return MissingEntry("Description");
    if (NameInUse(rows, entry.title, edited_row, [](const DebugINFO &r) { return r.title; }))
        return RecordProblem{"The session titled \"" + entry.title +
                                 "\" is already in use.\nPlease choose a different session title.",
                             "Duplicate Session Title"};
    // Without a command a session could only start with the current window's program, which a
    // server cannot run.
    if (entry.command.empty() && (entry.serverIndex != 0 || !entry.appendCurrentFile))
        return MissingEntry("Command");
    // The split words are discarded; only the success of the split counts here. The row keeps the
    // command as typed.
    std::vector<std::string> words;
    if (!DebugArgs::SplitWords(entry.command, words))
        return RecordProblem{"A quotation mark in the field named \"Command\" is not closed.",
                             "Invalid Command"};
    return std::nullopt;
}

std::optional<RecordProblem> Env_CheckEntry(const std::vector<EnvINFO> &rows, const EnvINFO &entry,
                                            int edited_row)
{
    // The duplicate test runs before the empty test, so an empty name is reported as a duplicate
    // if another row already has an empty name, and as a missing entry otherwise.
    if (NameInUse(rows, entry.name, edited_row, [](const EnvINFO &r) { return r.name; }))
        return RecordProblem{"Variable \"" + entry.name +
                                 "\" is already in use.\nPlease choose a different variable name.",
                             "Duplicate Variable Name"};
    if (entry.name.empty())
        return MissingEntry("Variable");
    return std::nullopt;
}

std::optional<RecordProblem> Passwd_CheckEntry(const std::vector<PasswdINFO> &rows,
                                               const PasswdEntry &entry, int edited_row)
{
    if (NameInUse(rows, entry.description, edited_row,
                  [](const PasswdINFO &r) { return r.description; }))
        return RecordProblem{"The password titled \"" + entry.description +
                                 "\" is already in use.\nPlease choose a different password "
                                 "description.",
                             "Duplicate Password Description"};
    if (entry.description.empty())
        return MissingEntry("Description");
    if (entry.password.empty())
        return MissingEntry("Password");
    // The comparison is exact, unlike that of the description, because case matters in a password.
    if (entry.password != entry.confirm)
        return RecordProblem{"Your password could not be verified.\nPlease enter your password "
                             "twice,\nfirst in the field named \"Password\"\nand second in the "
                             "field named \"Confirm Password\".",
                             "Invalid Password"};
    return std::nullopt;
}

void Passwd_ApplyEntry(PasswdINFO &row, const PasswdEntry &entry)
{
    row.description = entry.description;
    // A password field equal to the stored digest means the password was not changed. Hashing it
    // again would store the digest of a digest, which the real password no longer matches. Any
    // other text is taken as a new password and hashed.
    if (entry.password != row.pswdMD5)
        row.pswdMD5 = GetPswdMD5(entry.password);
}

// Keeps the current index on the same session after a row is erased. With current 3, removing row
// 1 gives 2, removing row 5 leaves 3, and removing row 3 gives -1 for no current session. A
// current of -1 stays -1.
int Debug_CurrentAfterRemoval(int current, int removed)
{
    if (removed == current)
        return -1;
    return removed < current ? current - 1 : current;
}

std::vector<DebugINFO> Debug_LoadSessions()
{
    std::vector<DebugINFO> rows;
    int count = Cfg_GetListCount(DEBUG_LIST);
    for (int index = 0; index < count; ++index) {
        std::string key = Cfg_GetListItemKey(DEBUG_LIST, index);
        DebugINFO row;
        // The title is recovered from the entry's key rather than read as a value, the counterpart
        // of the save passing it to Cfg_AppendListEntry.
        row.title = Cfg_ListItemName(key);
        Cfg_GetString(key, "Command", row.command);
        Cfg_GetString(key, "Environment", row.environment);
        Cfg_GetString(key, "StartDirectory", row.startDirectory);
        Cfg_GetString(key, "TtyDevice", row.ttyDevice);
        Cfg_GetInt(key, "ServerIndex", row.serverIndex);
        Cfg_GetBool(key, "AppendCurrentFile", row.appendCurrentFile);
        Cfg_GetBool(key, "HideLocalKestCORE", row.hideLocalKestCORE);
        rows.push_back(std::move(row));
    }
    return rows;
}

void Debug_SaveSessions(const std::vector<DebugINFO> &rows)
{
    // Declared ahead of the clear so that its lifetime spans the clear and all the writes up to
    // the end of the function.
    CfgWriteBatch batch;
    Cfg_ClearList(DEBUG_LIST);
    for (const DebugINFO &row : rows) {
        std::string key = Cfg_AppendListEntry(DEBUG_LIST, row.title);
        // An empty key leaves nowhere to write the values, so this row is skipped and the
        // following ones are still saved.
        if (key.empty())
            continue;
        Cfg_WriteString(key, "Command", row.command);
        Cfg_WriteString(key, "Environment", row.environment);
        Cfg_WriteString(key, "StartDirectory", row.startDirectory);
        Cfg_WriteString(key, "TtyDevice", row.ttyDevice);
        Cfg_WriteInt(key, "ServerIndex", row.serverIndex);
        Cfg_WriteBoolTrueFalse(key, "AppendCurrentFile", row.appendCurrentFile);
        Cfg_WriteBoolTrueFalse(key, "HideLocalKestCORE", row.hideLocalKestCORE);
    }
}

std::vector<EnvINFO> Env_LoadVariables()
{
    std::vector<EnvINFO> rows;
    int count = Cfg_GetListCount(ENV_LIST);
    for (int index = 0; index < count; ++index) {
        std::string key = Cfg_GetListItemKey(ENV_LIST, index);
        rows.push_back({Cfg_ListItemName(key), Cfg_GetString(key, "Value")});
    }
    return rows;
}

void Env_SaveVariables(const std::vector<EnvINFO> &rows)
{
    CfgWriteBatch batch;
    Cfg_ClearList(ENV_LIST);
    for (const EnvINFO &row : rows) {
        std::string key = Cfg_AppendListEntry(ENV_LIST, row.name);
        if (!key.empty())
            Cfg_WriteString(key, "Value", row.value);
    }
}

std::vector<PasswdINFO> Passwd_LoadList()
{
    std::vector<PasswdINFO> rows;
    int count = Cfg_GetListCount(PASSWD_LIST);
    for (int index = 0; index < count; ++index) {
        std::string key = Cfg_GetListItemKey(PASSWD_LIST, index);
        // Only the digest is stored and loaded, so a row never holds the password's text.
        rows.push_back({Cfg_ListItemName(key), Cfg_GetString(key, "PswdMD5")});
    }
    return rows;
}

void Passwd_SaveList(const std::vector<PasswdINFO> &rows)
{
    CfgWriteBatch batch;
    Cfg_ClearList(PASSWD_LIST);
    for (const PasswdINFO &row : rows) {
        std::string key = Cfg_AppendListEntry(PASSWD_LIST, row.description);
        if (!key.empty())
            Cfg_WriteString(key, "PswdMD5", row.pswdMD5);
    }
}

// Runs a whole load, check, append and save cycle on the stored list, which is rewritten only when
// the check passes. The -1 compares the description with every stored row. An empty digest is
// still refused as a missing password.
std::optional<RecordProblem> Passwd_AddToList(const std::string &description,
                                              const std::string &digest)
{
    std::vector<PasswdINFO> rows = Passwd_LoadList();
    // The digest stands in both password fields: only the description is checked.
    if (auto problem = Passwd_CheckEntry(rows, {description, digest, digest}, -1))
        return problem;
    // The digest goes in as it is; passing it through Passwd_ApplyEntry would hash it a second
    // time.
    rows.push_back({description, digest});
    Passwd_SaveList(rows);
    return std::nullopt;
}

// The local system takes position 0, so the server at list index i is choice i + 1: with two
// servers there are three choices, the second server being choice 2. This agrees with
// Debug_CheckEntry, where a nonzero serverIndex means a server.
std::vector<std::string> Debug_ServerChoices()
{
    std::vector<std::string> choices = {"Local System"};
    int count = Cfg_GetListCount(SERVER_LIST);
    for (int index = 0; index < count; ++index) {
        std::string key = Cfg_GetListItemKey(SERVER_LIST, index);
        choices.push_back(Cfg_ListItemName(key) + " (" + Cfg_GetString(key, "Title") + ")");
    }
    return choices;
}
