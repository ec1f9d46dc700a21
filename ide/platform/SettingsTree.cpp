/*
 * Implements the key tree and the replay of changes onto it. Paths are split into names, and each
 * name is folded before it is looked up in a map, while nodes and values keep the spelling they
 * were created with. Settings_Apply carries out one change and reports whether the tree differs
 * afterwards, which the store uses to decide whether the file needs writing. Copying a sub-tree is
 * expressed as a list of such changes, so it goes through the same journal.
 */
#include "platform/SettingsTree.h"

#include <utility>

// Only 'A' to 'Z' change, independent of the locale, so "AutoSave" becomes "autosave" and bytes
// above 127 stay as they are.
std::string Settings_FoldName(std::string_view name)
{
    std::string folded(name);
    for (char &c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

// For "\A\\B" the empty names before A and between the doubled separators are dropped, giving A
// and B. An empty path gives no names, which stands for the root.
std::vector<std::string> Settings_SplitPath(std::string_view path)
{
    std::vector<std::string> names;
    while (!path.empty()) {
        size_t end = path.find('\\');
        std::string_view name = path.substr(0, end);
        if (!name.empty())
            names.emplace_back(name);
        // Must come before the removal below: npos + 1 wraps to 0, nothing would be removed and
        // the loop would not end.
        if (end == std::string_view::npos)
            break;
        path.remove_prefix(end + 1);
    }
    return names;
}

const SettingsNode *SettingsNode::Find(const std::vector<std::string> &path) const
{
    const SettingsNode *node = this;
    for (const std::string &name : path) {
        auto it = node->keys.find(Settings_FoldName(name));
        if (it == node->keys.end())
            return nullptr;
        node = it->second.get();
    }
    return node;
}

SettingsNode *SettingsNode::Find(const std::vector<std::string> &path)
{
    // as_const selects the const overload; without it this function would call itself. Casting
    // const away is sound because this object is not const here.
    return const_cast<SettingsNode *>(std::as_const(*this).Find(path));
}

// Sets created to true but never to false, so the caller has to initialise it. An empty path
// returns this node and creates nothing.
SettingsNode &SettingsNode::Make(const std::vector<std::string> &path, bool &created)
{
    SettingsNode *node = this;
    for (const std::string &name : path) {
        std::unique_ptr<SettingsNode> &slot = node->keys[Settings_FoldName(name)];
        if (!slot) {
            slot = std::make_unique<SettingsNode>();
            slot->name = name;
            created = true;
        }
        node = slot.get();
    }
    return *node;
}

// The child maps hold unique_ptr and cannot be copied as a whole, so each child is cloned in turn;
// the values copy directly.
std::unique_ptr<SettingsNode> SettingsNode::Clone() const
{
    auto copy = std::make_unique<SettingsNode>();
    copy->name = name;
    copy->values = values;
    for (const auto &[folded, child] : keys)
        copy->keys.emplace(folded, child->Clone());
    return copy;
}

namespace {

bool SetValue(SettingsNode &root, const SettingsChange &change)
{
    bool changed = false;
    SettingsNode &key = root.Make(change.path, changed);
    // try_emplace leaves an existing entry alone. With "AutoSave"="On" stored, setting "autosave"
    // to "On" reports no change, and setting it to "Off" keeps the name "AutoSave".
    auto [it, inserted] = key.values.try_emplace(Settings_FoldName(change.name),
                                                 SettingsNamedValue{change.name, change.value});
    if (inserted)
        return true;
    // An existing value keeps the spelling of its name.
    if (it->second.value == change.value)
        return changed;
    it->second.value = change.value;
    return true;
}

// A missing key or value is no error: on replay another program may have deleted it already.
bool DeleteValue(SettingsNode &root, const SettingsChange &change)
{
    SettingsNode *key = root.Find(change.path);
    return key && key->values.erase(Settings_FoldName(change.name)) > 0;
}

bool DeleteTree(SettingsNode &root, const SettingsChange &change)
{
    // The root has no parent to be erased from, and end() - 1 below needs at least one name.
    if (change.path.empty())
        return false;
    std::vector<std::string> parent_path(change.path.begin(), change.path.end() - 1);
    SettingsNode *parent = root.Find(parent_path);
    return parent && parent->keys.erase(Settings_FoldName(change.path.back())) > 0;
}

}  // namespace

bool Settings_Apply(SettingsNode &root, const SettingsChange &change)
{
    bool created = false;
    switch (change.kind) {
    case SettingsChange::Kind::CreateKey: root.Make(change.path, created); return created;
    case SettingsChange::Kind::SetValue: return SetValue(root, change);
    case SettingsChange::Kind::DeleteValue: return DeleteValue(root, change);
    case SettingsChange::Kind::DeleteTree: return DeleteTree(root, change);
    }
    return false;
}

void Settings_CopyChanges(const SettingsNode &source, std::vector<std::string> target_path,
                          std::vector<SettingsChange> &out)
{
    // Creating the key explicitly lets a key without values or sub-keys be copied too. For target
    // T and a sub-key X the list starts with T, then T\X with its contents, and ends with T's own
    // values.
    out.push_back({SettingsChange::Kind::CreateKey, target_path, {}, {}});
    for (const auto &[folded, child] : source.keys) {
        target_path.push_back(child->name);
        Settings_CopyChanges(*child, target_path, out);
        target_path.pop_back();
    }
    for (const auto &[folded, entry] : source.values)
        out.push_back({SettingsChange::Kind::SetValue, target_path, entry.name, entry.value});
}
