// The records of the settings sheet's list pages (debug sessions and IDE environment
// variables): the checks of an entry before it joins its list, and the lists' reading from
// and writing to the profile. The profile's keys ignore case, so names that differ only in
// case are duplicates.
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

std::vector<DebugINFO> Debug_LoadSessions();
void Debug_SaveSessions(const std::vector<DebugINFO> &rows);
std::vector<EnvINFO> Env_LoadVariables();
void Env_SaveVariables(const std::vector<EnvINFO> &rows);

// "Local System", then "name (Title)" for each entry of the server list.
std::vector<std::string> Debug_ServerChoices();
