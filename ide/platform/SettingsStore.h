// The settings store: a small registry of our own. Two hives, each one file:
//   current user  $XDG_CONFIG_HOME/kestrel/settings (default ~/.config/kestrel/settings)
//   machine       <first of $XDG_CONFIG_DIRS>/kestrel/settings (default /etc/xdg/kestrel/settings),
//                 read-only unless the process may write there.
// A key path is a sequence of names joined by '\' (empty names are skipped); a value name is any
// byte string. Key and value names are compared without regard to ASCII case and keep the
// spelling they were created with. Values are strings or 32-bit DWORDs.
//
// Every write is committed at once (or at the end of the outermost SettingsBatch): under a lock
// file the hive file is read again, only this process's changes are applied to it, and the result
// is written to a temporary file, synced and renamed over the old one. So two running programs
// never wipe each other's changes, and an interrupted write leaves the old file whole. Reads see
// the other programs' committed changes (the file is re-read when it changed on disk).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class SettingsHive { CurrentUser, LocalMachine };

enum class SettingsType { String, Dword };

enum class SettingsStatus {
    Ok = 0,
    NotFound,      // the key (or value) does not exist
    AccessDenied,  // the hive is read-only or its file cannot be written
    Damaged,       // the hive file could not be read completely; it is not written over
    IoError,       // the write failed; the file on disk is unchanged
    Locked,        // another program held the file's lock too long; the store is read-only now
};

struct SettingsValue {
    SettingsType type = SettingsType::String;
    std::string text;    // String values
    uint32_t dword = 0;  // Dword values

    static SettingsValue String(std::string_view text);
    static SettingsValue Dword(uint32_t value);
    bool operator==(const SettingsValue &) const = default;
};

struct SettingsNamedValue {
    std::string name;
    SettingsValue value;
};

class SettingsStore {
public:
    enum class Access {
        ReadWrite,    // private: file 0600, directory 0700
        ReadOnly,     // writes are refused with AccessDenied
        MachineWide,  // shared with every user: file 0644, directory 0755
    };

    // A store over the file "settings" in the directory given (created on the first write). An
    // empty directory means no file: the store is empty and refuses writes.
    SettingsStore(std::string directory, Access access);
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // The process-wide store of a hive, opened at the first use from the environment.
    static SettingsStore &Hive(SettingsHive hive);
    // Drops the process-wide stores so that the next use opens them again from the environment
    // (after XDG_CONFIG_HOME or XDG_CONFIG_DIRS changed).
    static void ReopenHives();
    // The directory of a hive's file as the environment gives it.
    static std::string HiveDirectory(SettingsHive hive);

    const std::string &FilePath() const;
    // Why the hive file could not be read, empty when it was read (or does not exist).
    std::string LoadError();
    // Why a writable store stopped writing (another program kept the file locked), else empty.
    std::string WriteError();

    bool KeyExists(std::string_view key);
    SettingsStatus CreateKey(std::string_view key);

    std::optional<SettingsValue> GetValue(std::string_view key, std::string_view name);
    // Only a value of the matching type is returned.
    std::optional<std::string> GetString(std::string_view key, std::string_view name);
    std::optional<uint32_t> GetDword(std::string_view key, std::string_view name);

    // Setting a value creates its key (and the keys above it) when missing.
    SettingsStatus SetValue(std::string_view key, std::string_view name,
                            const SettingsValue &value);
    SettingsStatus SetString(std::string_view key, std::string_view name, std::string_view text);
    SettingsStatus SetDword(std::string_view key, std::string_view name, uint32_t value);
    SettingsStatus DeleteValue(std::string_view key, std::string_view name);

    // Names in their stored spelling, in order of their case-folded names; empty when the key
    // does not exist.
    std::vector<std::string> SubKeys(std::string_view key);
    std::vector<SettingsNamedValue> Values(std::string_view key);

    // Deletes a key with all its sub-keys and values.
    SettingsStatus DeleteTree(std::string_view key);
    // Copies every sub-key and value below source key into target key (created when missing),
    // overwriting values of the same name. The target may be in this store or another one.
    SettingsStatus CopyTree(std::string_view source_key, SettingsStore &target,
                            std::string_view target_key);

    // Commits the pending changes of an open batch now.
    SettingsStatus Flush();

private:
    friend class SettingsBatch;
    struct State;
    std::unique_ptr<State> m_state;
};

// While a batch is open on a store, its writes collect in memory and are committed together
// when the outermost batch ends (one file write instead of one per value).
class SettingsBatch {
public:
    explicit SettingsBatch(SettingsStore &store);
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch &) = delete;
    SettingsBatch &operator=(const SettingsBatch &) = delete;

private:
    SettingsStore &m_store;
};
