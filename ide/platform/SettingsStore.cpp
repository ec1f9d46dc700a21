/*
 * Keeps each hive as an in-memory tree backed by one file, and turns every write into a journal
 * entry that is replayed onto the newest copy of that file. A public method locks its store's
 * mutex and calls into State, which re-reads the file when its stamp changed. Write applies
 * changes to the view and the journal, and Commit merges them into the file at once, or later
 * while a batch is open. State's methods take no lock themselves, so they must be called with the
 * mutex held. The hive stores are process-wide, created on first use from the environment.
 */
#include "platform/SettingsStore.h"

#include "platform/SettingsFile.h"
#include "platform/SettingsTree.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace {

constexpr const char kFileName[] = "settings";
constexpr const char kProductDirectory[] = "/kestrel";

// The stores are indexed by the numeric value of SettingsHive, so a further hive needs a larger
// array. The mutex guards the slots only; each store has its own mutex for its contents.
struct HiveTable {
    std::mutex mutex;
    std::unique_ptr<SettingsStore> stores[2];
};

HiveTable &Hives()
{
    static HiveTable table;
    return table;
}

bool IsAbsolute(const char *path)
{
    return path && path[0] == '/';
}

// Falls back to the password entry of the effective user when HOME is unset or relative. An empty
// result means that no usable home is known.
std::string HomeDirectory()
{
    const char *home = std::getenv("HOME");
    if (IsAbsolute(home))
        return home;
    const passwd *entry = getpwuid(geteuid());
    return entry && IsAbsolute(entry->pw_dir) ? entry->pw_dir : "";
}

// An empty result travels on through HiveDirectory into the store's path, which gives a store
// without a file that refuses writes.
std::string UserConfigDirectory()
{
    const char *config = std::getenv("XDG_CONFIG_HOME");
    if (IsAbsolute(config))
        return config;
    std::string home = HomeDirectory();
    return home.empty() ? "" : home + "/.config";
}

// The first absolute entry of the search list.
std::string MachineConfigDirectory()
{
    const char *dirs = std::getenv("XDG_CONFIG_DIRS");
    std::string_view list = dirs ? dirs : "";
    while (!list.empty()) {
        // Without a ':' find returns npos and the entry is the whole rest. With "rel:/opt/xdg" the
        // entry "rel" is skipped by removing 3 + 1 characters, which leaves "/opt/xdg".
        std::string_view entry = list.substr(0, list.find(':'));
        if (!entry.empty() && entry.front() == '/')
            return std::string(entry);
        // The last entry has no ':' after it, so size + 1 would go one past the end; the minimum
        // stops at an empty list.
        list.remove_prefix(std::min(list.size(), entry.size() + 1));
    }
    return "/etc/xdg";
}

}  // namespace

SettingsValue SettingsValue::String(std::string_view text)
{
    return {SettingsType::String, std::string(text), 0};
}

// The text stays empty here, as the number stays 0 in String, because operator== compares all
// fields, including the one the type does not use.
SettingsValue SettingsValue::Dword(uint32_t value)
{
    return {SettingsType::Dword, {}, value};
}

// What a store knows, guarded by its mutex. While a batch is open, view already contains the
// changes in pending, so reads see writes that are not in the file yet.
struct SettingsStore::State {
    std::string directory;
    std::string path;
    Access access;
    std::mutex mutex;
    SettingsNode view;  // the file as last read, with the pending changes applied
    std::vector<SettingsChange> pending;
    SettingsFileStamp stamp;
    bool loaded = false;
    std::string loadError;
    // Set by Commit when the lock could not be had, and not cleared again: Write refuses from then
    // on, for as long as this store exists.
    std::string writeError;
    int batchDepth = 0;

    mode_t FileMode() const { return access == Access::MachineWide ? 0644 : 0600; }
    mode_t DirectoryMode() const { return access == Access::MachineWide ? 0755 : 0700; }
    // A private file found readable by others is made private again; others are left alone.
    mode_t AllowedMode() const { return access == Access::ReadWrite ? 0600 : 07777; }

    // Reads the file again when another program replaced it since.
    void Refresh()
    {
        // Without a path there is nothing to read and the view stays empty. Otherwise an unchanged
        // stamp saves reading and parsing the file on every access.
        if (path.empty() || (loaded && SettingsFile_Stamp(path) == stamp))
            return;
        std::string text;
        loadError.clear();
        view = SettingsNode{};
        if (SettingsFile_Read(path, AllowedMode(), text, stamp, loadError))
            SettingsFile_Parse(text, view, loadError);
        // The fresh view comes from the file alone, so the uncommitted changes of an open batch
        // have to be applied again or they would vanish from reads.
        for (const SettingsChange &change : pending)
            Settings_Apply(view, change);
        loaded = true;
    }

    // Refuses before touching view or pending, so a rejected write leaves no trace. Ok inside a
    // batch means only that the changes were accepted; whether they reach the file is decided by
    // the later Commit.
    SettingsStatus Write(std::vector<SettingsChange> changes)
    {
        Refresh();
        if (path.empty() || access == Access::ReadOnly || !writeError.empty())
            return SettingsStatus::AccessDenied;
        if (!loadError.empty())
            return SettingsStatus::Damaged;
        for (SettingsChange &change : changes) {
            // The change is applied before it is moved into the journal, since the move empties
            // it.
            Settings_Apply(view, change);
            pending.push_back(std::move(change));
        }
        return batchDepth == 0 ? Commit() : SettingsStatus::Ok;
    }

    // Under the lock: read the file as it is now, replay this program's changes onto it, and
    // replace it when that changed anything.
    SettingsStatus Merge(SettingsNode &merged)
    {
        SettingsStatus status = SettingsFile_MakeDirectory(directory, DirectoryMode());
        // The lock lives until Merge returns, so reading, replacing and taking the new stamp all
        // happen while it is held.
        SettingsFileLock lock;
        if (status == SettingsStatus::Ok)
            status = lock.Acquire(path, FileMode());
        if (status != SettingsStatus::Ok)
            return status;
        std::string text, error;
        // Stopping here keeps a file that could not be read in full from being replaced by a
        // partial tree.
        if (!SettingsFile_Read(path, AllowedMode(), text, stamp, error) ||
            !SettingsFile_Parse(text, merged, error))
            return SettingsStatus::Damaged;
        bool changed = false;
        for (const SettingsChange &change : pending)
            changed = Settings_Apply(merged, change) || changed;
        // Replaying changes the file already contains, such as setting "On" where "On" is stored,
        // leaves changed false and the file is not rewritten.
        if (changed)
            status = SettingsFile_WriteAtomic(path, SettingsFile_Format(merged), FileMode());
        // Taken before the lock is released; a stamp taken later could belong to another program's
        // file, and Refresh would then take the older view for current.
        if (status == SettingsStatus::Ok)
            stamp = SettingsFile_Stamp(path);
        return status;
    }

    // Empties the journal whatever the outcome, so a failed commit is not retried by the next
    // write. On success the merged tree becomes the view, which also brings in what other programs
    // had stored.
    SettingsStatus Commit()
    {
        if (pending.empty())
            return SettingsStatus::Ok;
        SettingsNode merged;
        SettingsStatus status = Merge(merged);
        pending.clear();
        if (status == SettingsStatus::Locked)
            writeError = "another program keeps " + path + " locked";
        if (status == SettingsStatus::Ok) {
            view = std::move(merged);
        } else {
            // The changes are lost; show the file as it is.
            loaded = false;
            // Merge may already have stored the stamp of the current file, so the stamp test alone
            // would keep the view with the lost changes. Clearing loaded forces the read.
            Refresh();
        }
        return status;
    }

    // The pointer leads into view, which a later Refresh or Write may replace or change. Use it
    // only while the mutex is held and before calling either; the same holds for Value.
    const SettingsNode *Key(std::string_view key)
    {
        Refresh();
        return view.Find(Settings_SplitPath(key));
    }

    const SettingsNamedValue *Value(std::string_view key, std::string_view name)
    {
        const SettingsNode *node = Key(key);
        if (!node)
            return nullptr;
        auto it = node->values.find(Settings_FoldName(name));
        return it == node->values.end() ? nullptr : &it->second;
    }
};

SettingsStore::SettingsStore(std::string directory, Access access)
    : m_state(std::make_unique<State>())
{
    m_state->directory = std::move(directory);
    m_state->access = access;
    if (!m_state->directory.empty())
        m_state->path = m_state->directory + "/" + kFileName;
}

SettingsStore::~SettingsStore() = default;

// The reference stays valid until ReopenHives destroys the store.
SettingsStore &SettingsStore::Hive(SettingsHive hive)
{
    HiveTable &table = Hives();
    std::lock_guard guard(table.mutex);
    std::unique_ptr<SettingsStore> &store = table.stores[static_cast<int>(hive)];
    if (!store) {
        Access access = hive == SettingsHive::CurrentUser ? Access::ReadWrite : Access::MachineWide;
        store = std::make_unique<SettingsStore>(HiveDirectory(hive), access);
    }
    return *store;
}

// Ends every reference that Hive gave out, so no other thread may be using a hive store and no
// SettingsBatch may be open on one.
void SettingsStore::ReopenHives()
{
    HiveTable &table = Hives();
    std::lock_guard guard(table.mutex);
    for (std::unique_ptr<SettingsStore> &store : table.stores)
        store.reset();
}

std::string SettingsStore::HiveDirectory(SettingsHive hive)
{
    std::string base =
        hive == SettingsHive::CurrentUser ? UserConfigDirectory() : MachineConfigDirectory();
    return base.empty() ? "" : base + kProductDirectory;
}

// Needs no lock, because the path is set in the constructor and not changed afterwards.
const std::string &SettingsStore::FilePath() const
{
    return m_state->path;
}

std::string SettingsStore::LoadError()
{
    std::lock_guard guard(m_state->mutex);
    m_state->Refresh();
    return m_state->loadError;
}

std::string SettingsStore::WriteError()
{
    std::lock_guard guard(m_state->mutex);
    return m_state->writeError;
}

bool SettingsStore::KeyExists(std::string_view key)
{
    std::lock_guard guard(m_state->mutex);
    return m_state->Key(key) != nullptr;
}

SettingsStatus SettingsStore::CreateKey(std::string_view key)
{
    std::lock_guard guard(m_state->mutex);
    return m_state->Write({{SettingsChange::Kind::CreateKey, Settings_SplitPath(key), {}, {}}});
}

// Returns a copy, since the entry in the view may change as soon as the mutex is released.
std::optional<SettingsValue> SettingsStore::GetValue(std::string_view key, std::string_view name)
{
    std::lock_guard guard(m_state->mutex);
    const SettingsNamedValue *entry = m_state->Value(key, name);
    if (!entry)
        return std::nullopt;
    return entry->value;
}

std::optional<std::string> SettingsStore::GetString(std::string_view key, std::string_view name)
{
    std::optional<SettingsValue> value = GetValue(key, name);
    if (!value || value->type != SettingsType::String)
        return std::nullopt;
    return std::move(value->text);
}

std::optional<uint32_t> SettingsStore::GetDword(std::string_view key, std::string_view name)
{
    std::optional<SettingsValue> value = GetValue(key, name);
    if (!value || value->type != SettingsType::Dword)
        return std::nullopt;
    return value->dword;
}

SettingsStatus SettingsStore::SetValue(std::string_view key, std::string_view name,
                                       const SettingsValue &value)
{
    std::lock_guard guard(m_state->mutex);
    return m_state->Write(
        {{SettingsChange::Kind::SetValue, Settings_SplitPath(key), std::string(name), value}});
}

SettingsStatus SettingsStore::SetString(std::string_view key, std::string_view name,
                                        std::string_view text)
{
    return SetValue(key, name, SettingsValue::String(text));
}

SettingsStatus SettingsStore::SetDword(std::string_view key, std::string_view name, uint32_t value)
{
    return SetValue(key, name, SettingsValue::Dword(value));
}

// Looks in the view first, so a value set earlier in the same open batch is found, and a missing
// one gives NotFound even on a store that refuses writes.
SettingsStatus SettingsStore::DeleteValue(std::string_view key, std::string_view name)
{
    std::lock_guard guard(m_state->mutex);
    if (!m_state->Value(key, name))
        return SettingsStatus::NotFound;
    return m_state->Write(
        {{SettingsChange::Kind::DeleteValue, Settings_SplitPath(key), std::string(name), {}}});
}

std::vector<std::string> SettingsStore::SubKeys(std::string_view key)
{
    std::lock_guard guard(m_state->mutex);
    std::vector<std::string> names;
    if (const SettingsNode *node = m_state->Key(key)) {
        for (const auto &[folded, child] : node->keys)
            names.push_back(child->name);
    }
    return names;
}

std::vector<SettingsNamedValue> SettingsStore::Values(std::string_view key)
{
    std::lock_guard guard(m_state->mutex);
    std::vector<SettingsNamedValue> values;
    if (const SettingsNode *node = m_state->Key(key)) {
        for (const auto &[folded, entry] : node->values)
            values.push_back(entry);
    }
    return values;
}

SettingsStatus SettingsStore::DeleteTree(std::string_view key)
{
    std::lock_guard guard(m_state->mutex);
    std::vector<std::string> path = Settings_SplitPath(key);
    if (path.empty())
        return SettingsStatus::AccessDenied;  // the hive itself cannot be deleted
    if (!m_state->Key(key))
        return SettingsStatus::NotFound;
    return m_state->Write({{SettingsChange::Kind::DeleteTree, std::move(path), {}, {}}});
}

// The whole copy goes to the target in a single Write, so outside a batch it costs one commit.
SettingsStatus SettingsStore::CopyTree(std::string_view source_key, SettingsStore &target,
                                       std::string_view target_key)
{
    // Take the source whole before writing, so that a copy into its own sub-tree ends.
    std::vector<SettingsChange> changes;
    {
        std::lock_guard guard(m_state->mutex);
        const SettingsNode *source = m_state->Key(source_key);
        if (!source)
            return SettingsStatus::NotFound;
        Settings_CopyChanges(*source, Settings_SplitPath(target_key), changes);
    }
    // The source's guard has ended by now. Source and target may be the same store, whose mutex
    // cannot be locked twice by one thread, and two opposite copies cannot block each other.
    std::lock_guard guard(target.m_state->mutex);
    return target.m_state->Write(std::move(changes));
}

// Commits even inside a batch and leaves the batch open; later writes collect again.
SettingsStatus SettingsStore::Flush()
{
    std::lock_guard guard(m_state->mutex);
    return m_state->Commit();
}

SettingsBatch::SettingsBatch(SettingsStore &store) : m_store(store)
{
    std::lock_guard guard(m_store.m_state->mutex);
    ++m_store.m_state->batchDepth;
}

// Only the outermost batch commits: with two nested ones the depth goes 2, 1, 0. A destructor
// cannot return the status, so a caller who needs it calls Flush before the batch ends.
SettingsBatch::~SettingsBatch()
{
    std::lock_guard guard(m_store.m_state->mutex);
    if (--m_store.m_state->batchDepth == 0)
        m_store.m_state->Commit();
}
