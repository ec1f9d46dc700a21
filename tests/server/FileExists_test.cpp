// Whether a file exists: the name is asked of its directory's listing, and a local name must
// match byte for byte.
#include <gtest/gtest.h>

#include <fnmatch.h>

#include <map>
#include <vector>

#include "server/FileAccess.h"
#include "server/FileExists.h"

namespace {

// Only its address is passed on; the tests never read the value.
const int kContext = 0;

// Local directories held in memory; records what was asked.
class MemoryLocal final : public FileAccessLocal {
public:
    class List final : public DirList {
    public:
        explicit List(std::vector<std::string> names) : m_names(std::move(names)) {}
        std::unique_ptr<DirEntry> Next() override
        {
            // Null ends the listing.
            if (m_next == m_names.size())
                return nullptr;
            auto entry = std::make_unique<DirEntry>();
            entry->name = m_names[m_next++];
            entry->mode = DirEntry_REGULAR;
            return entry;
        }

    private:
        std::vector<std::string> m_names;
        std::size_t m_next = 0;
    };

    std::unique_ptr<DirList> OpenList(const std::string &path, const std::string &pattern,
                                      int mode) override
    {
        // Recorded before the lookup, so a question about an unknown directory is kept as well.
        asked.push_back(path + " " + pattern + " " + std::to_string(mode));
        const auto dir = dirs.find(path);
        // An unknown directory gives no list at all, while a known one without matches gives an
        // empty list.
        if (dir == dirs.end())
            return nullptr;
        std::vector<std::string> matching;
        // With flags 0, fnmatch respects case, and a pattern without wildcards matches only
        // itself: "a.prog" does not find "A.prog".
        for (const std::string &name : dir->second)
            if (fnmatch(pattern.c_str(), name.c_str(), 0) == 0)
                matching.push_back(name);
        return std::make_unique<List>(matching);
    }
    std::unique_ptr<FileReader> OpenReader(const std::string &) override { return nullptr; }
    std::unique_ptr<FileWriter> OpenWriter(const std::string &) override { return nullptr; }

    std::map<std::string, std::vector<std::string>> dirs;
    std::vector<std::string> asked;
};

class FileExistsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_local.dirs["/work"] = {"A.prog", "b.prog"};
        m_local.dirs["/"] = {"top.prog"};
        // The pointer is installed for the whole program, so TearDown has to take it back before
        // m_local is destroyed.
        FileAccess_SetLocal(&m_local);
    }
    void TearDown() override { FileAccess_SetLocal(nullptr); }

    MemoryLocal m_local;
};

TEST_F(FileExistsTest, LocalNamesMatchExactly)
{
    // The cases cover a difference in case both ways, a missing name, a file directly under the
    // root and a directory that cannot be listed.
    const struct {
        const char *path;
        bool exists;
    } cases[] = {
        {"/work/A.prog", true},     {"/work/a.prog", false}, {"/work/b.prog", true},
        {"/work/B.PROG", false},    {"/work/c.prog", false}, {"/top.prog", true},
        {"/nowhere/x.prog", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DIR_FileExists(c.path, &kContext), c.exists) << c.path;
}

TEST_F(FileExistsTest, AsksTheDirectoryForFilesOfThatName)
{
    DIR_FileExists("/work/b.prog", &kContext);
    DIR_FileExists("/top.prog", &kContext);
    // The path is split at its last slash: "/work/b.prog" asks "/work" for "b.prog". For
    // "/top.prog" the directory stays "/" and does not become empty. The final 1 is the mode.
    EXPECT_EQ(m_local.asked, (std::vector<std::string>{"/work b.prog 1", "/ top.prog 1"}));
}

}  // namespace
