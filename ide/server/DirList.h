// Directory listings of the file layer: a list yields one entry after another, local ones
// from the file system, remote ones from a server's reply.
#pragma once

#include <dirent.h>

#include <cstdint>
#include <memory>
#include <string>

// Mode bits in the st_mode layout, and the layer's own has-subdirectories bit.
constexpr std::uint32_t DIR_MODE_DIRECTORY = 0x4000;
constexpr std::uint32_t DIR_MODE_FILE = 0x8000;
constexpr std::uint32_t DIR_MODE_HAS_SUBDIRS = 0x1000000;

struct DirEntry {
    DirEntry() = default;
    DirEntry(std::string entry_name, std::string entry_owner, std::string entry_group,
             std::uint32_t entry_size, std::int64_t entry_mtime, std::uint32_t entry_mode)
        : name(std::move(entry_name)), owner(std::move(entry_owner)), group(std::move(entry_group)),
          size(entry_size), mtime(entry_mtime), mode(entry_mode)
    {
    }
    virtual ~DirEntry() = default;
    // The text shown instead of the name; none shows the name.
    virtual const std::string *GetDisplayName() const { return nullptr; }
    // An entry that stands for a tree node rather than a file.
    virtual bool IsTreeNode() const { return false; }
    bool IsDirectory() const { return (mode & DIR_MODE_DIRECTORY) != 0; }

    std::string name;
    std::string owner;
    std::string group;
    std::uint32_t size = 0;  // bytes, at most 0xFFFFFFFF
    std::int64_t mtime = 0;  // seconds since 1970; 0 when not known
    std::uint32_t mode = 0;
};

// A remote entry with a name of its own for display.
struct DirEntry_Named : DirEntry {
    DirEntry_Named(DirEntry entry, std::string display)
        : DirEntry(std::move(entry)), display_name(std::move(display))
    {
    }
    const std::string *GetDisplayName() const override { return &display_name; }
    std::string display_name;
};

// A tree node shown in a file list: only its name.
struct DirEntry_Node : DirEntry {
    explicit DirEntry_Node(std::string node_name) { name = std::move(node_name); }
    bool IsTreeNode() const override { return true; }
};

class DirList {
public:
    enum Mode { ALL = 0, FILES_ONLY = 1, DIRS_ONLY = 2, FIRST_DIR_ONLY = 3 };

    virtual ~DirList() = default;
    // The next entry, or none at the end.
    virtual std::unique_ptr<DirEntry> Next() = 0;

    // A listing of the directory: entries whose names match the pattern (empty: every
    // name) of the mode's kind. None when a remote directory cannot be listed.
    static std::unique_ptr<DirList> Open(const std::string &path, const std::string &pattern,
                                         int mode, const void *context);
};

class DirList_Local : public DirList {
public:
    DirList_Local(std::string path, std::string pattern, int mode);
    ~DirList_Local() override;
    DirList_Local(const DirList_Local &) = delete;
    DirList_Local &operator=(const DirList_Local &) = delete;
    std::unique_ptr<DirEntry> Next() override;

private:
    bool Start();
    std::unique_ptr<DirEntry> MakeEntry(const std::string &name, bool &keep);
    bool HasSubdirectory(const std::string &dir) const;

    std::string m_path;
    std::string m_pattern;
    int m_mode;
    DIR *m_handle = nullptr;
    bool m_started = false;
    bool m_found = false;
    bool m_assumeSubdirs = false;
};
