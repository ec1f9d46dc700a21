// The records of the settings sheet's list pages (debug sessions, IDE environment
// variables and saved program passwords): the checks of an entry before it joins its list, and the
// lists' reading from and writing to the profile. The profile's keys ignore case, so names that
// differ only in case are duplicates.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct DebugINFO {
    std::string title;
    std::string command;
    std::string environment;
    std::string startDirectory;
    std::string ttyDevice;
    int serverIndex = 0;  // 0 the local system, k the k-th entry of the server list
    bool appendCurrentFile = false;
    bool hideLocalKestCORE = true;
};

struct EnvINFO {
    std::string name;
    std::string value;
};

// A saved program password: only its digest (32 lowercase hexadecimal digits) is kept.
struct PasswdINFO {
    std::string description;
    std::string pswdMD5;
};

// What the Password Setup dialog gives: the typed texts.
struct PasswdEntry {
    std::string description;
    std::string password;
    std::string confirm;
};

// A refused entry: the warning box's text and caption.
struct RecordProblem {
    std::string message;
    std::string caption;
};

// edited_row is the row being edited (skipped in the comparison), -1 for a new entry.
std::optional<RecordProblem> Debug_CheckEntry(const std::vector<DebugINFO> &rows,
                                              const DebugINFO &entry, int edited_row);
std::optional<RecordProblem> Env_CheckEntry(const std::vector<EnvINFO> &rows, const EnvINFO &entry,
                                            int edited_row);

std::optional<RecordProblem> Passwd_CheckEntry(const std::vector<PasswdINFO> &rows,
                                               const PasswdEntry &entry, int edited_row);
// The fields of a row from an accepted entry. An edited row keeps its digest while the
// password field still holds the digest text it was shown with.
void Passwd_ApplyEntry(PasswdINFO &row, const PasswdEntry &entry);

// The current session's row after a row was removed: none when it was the current one, one
// up when it lay above; the rows keep their marks, only their indices move.
int Debug_CurrentAfterRemoval(int current, int removed);

std::vector<DebugINFO> Debug_LoadSessions();
void Debug_SaveSessions(const std::vector<DebugINFO> &rows);
std::vector<EnvINFO> Env_LoadVariables();
void Env_SaveVariables(const std::vector<EnvINFO> &rows);
std::vector<PasswdINFO> Passwd_LoadList();
void Passwd_SaveList(const std::vector<PasswdINFO> &rows);
// Appends a saved password to the profile's list unless the description is empty or taken.
std::optional<RecordProblem> Passwd_AddToList(const std::string &description,
                                              const std::string &digest);

// "Local System", then "name (Title)" for each entry of the server list.
std::vector<std::string> Debug_ServerChoices();
