// The in-memory form of one settings hive and the changes a process makes to it. Changes are
// kept as a journal so that they can be replayed onto a newer copy of the hive file: that is how
// two programs writing the same hive keep each other's values.
#pragma once

#include "platform/SettingsStore.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Names compare without regard to ASCII case; the map keys are the folded names.
std::string Settings_FoldName(std::string_view name);
// The names of a key path; empty names (doubled, leading or trailing '\') are skipped.
std::vector<std::string> Settings_SplitPath(std::string_view path);

struct SettingsNode {
    std::string name;  // spelling as created
    std::map<std::string, std::unique_ptr<SettingsNode>> keys;
    std::map<std::string, SettingsNamedValue> values;

    const SettingsNode *Find(const std::vector<std::string> &path) const;
    SettingsNode *Find(const std::vector<std::string> &path);
    // Finds or creates the key; sets created when any key was added.
    SettingsNode &Make(const std::vector<std::string> &path, bool &created);
    std::unique_ptr<SettingsNode> Clone() const;
};

struct SettingsChange {
    enum class Kind { CreateKey, SetValue, DeleteValue, DeleteTree };
    Kind kind;
    std::vector<std::string> path;
    std::string name;
    SettingsValue value;
};

// Applies one change; returns whether the tree changed.
bool Settings_Apply(SettingsNode &root, const SettingsChange &change);
// The changes that recreate every key and value below source under the target path.
void Settings_CopyChanges(const SettingsNode &source, std::vector<std::string> target_path,
                          std::vector<SettingsChange> &out);
