// Local listings and the existence test.
#include "server/DirList.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../ide/MsgBoxCapture.h"
#include "server/DirAccess.h"
#include "temp_dir.h"

namespace {

class DirListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sizes and nesting matter to the tests: b.txt has 2 bytes, and d1 holds a directory
        // while d2 is empty.
        write_bytes(m_dir / "a.prog", "x");
        write_bytes(m_dir / "b.txt", "yz");
        write_bytes(m_dir / ".hidden", "");
        mkdir((m_dir / "d1").c_str(), 0700);
        mkdir((m_dir / "d1/inner").c_str(), 0700);
        mkdir((m_dir / "d2").c_str(), 0700);
    }
    std::vector<std::string> Names(const std::string &pattern, int mode)
    {
        std::unique_ptr<DirList> list = DirList::Open(m_dir.path(), pattern, mode, nullptr);
        std::vector<std::string> names;
        while (std::unique_ptr<DirEntry> entry = list->Next())
            names.push_back(entry->name);
        // Directory order is not fixed, so the names are sorted before they are compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::unique_ptr<DirEntry> Find(const std::string &name)
    {
        std::unique_ptr<DirList> list = DirList::Open(m_dir.path(), "", DirList::ALL, nullptr);
        while (std::unique_ptr<DirEntry> entry = list->Next()) {
            if (entry->name == name)
                return entry;
        }
        return nullptr;
    }
    TempDir m_dir;
};

TEST_F(DirListTest, ModesAndPatternsSelectEntries)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(Names("", DirList::ALL), (V{"a.prog", "b.txt", "d1", "d2"})) << "hidden left out";
    EXPECT_EQ(Names("", DirList::FILES_ONLY), (V{"a.prog", "b.txt"}));
    EXPECT_EQ(Names("", DirList::DIRS_ONLY), (V{"d1", "d2"}));
    // Which directory comes first depends on the listing order, so only the count is checked.
    EXPECT_EQ(Names("", DirList::FIRST_DIR_ONLY).size(), 1u);
    EXPECT_EQ(Names("*.prog", DirList::ALL), (V{"a.prog"}));
}

TEST_F(DirListTest, EntriesCarryTheRealModeAndSubdirectoryBit)
{
    const std::unique_ptr<DirEntry> file = Find("b.txt");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size, 2u);
    EXPECT_TRUE(file->mode & DIR_MODE_FILE);
    EXPECT_GT(file->mtime, 0);
    EXPECT_EQ(file->GetDisplayName(), nullptr);
    EXPECT_FALSE(file->IsTreeNode());
    const std::unique_ptr<DirEntry> with_sub = Find("d1");
    const std::unique_ptr<DirEntry> without = Find("d2");
    ASSERT_TRUE(with_sub && without);
    EXPECT_TRUE(with_sub->mode & DIR_MODE_DIRECTORY);
    EXPECT_TRUE(with_sub->mode & DIR_MODE_HAS_SUBDIRS);
    EXPECT_FALSE(without->mode & DIR_MODE_HAS_SUBDIRS);
}

TEST_F(DirListTest, MissingDirectoryIsAnEmptyListWithoutABox)
{
    MsgBoxCapture boxes;
    std::unique_ptr<DirList> list = DirList::Open(m_dir / "none", "", DirList::ALL, nullptr);
    // A missing directory still gives a list object; it is the first Next that returns null.
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->Next());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DirListTest, FileExistsComparesNamesExactly)
{
    EXPECT_TRUE(DIR_FileExists(m_dir / "a.prog", nullptr));
    EXPECT_FALSE(DIR_FileExists(m_dir / "A.PROG", nullptr));
    // The existence test finds the hidden file that the ALL listing leaves out.
    EXPECT_TRUE(DIR_FileExists(m_dir / ".hidden", nullptr));
    EXPECT_FALSE(DIR_FileExists(m_dir / "d1", nullptr)) << "directories are not files";
}

TEST(DirConnectTest, RemotePathGoesToTheConnectorWithItsServerPart)
{
    std::string seen_server;
    // The connector notes the server and returns no connection, so DIR_Connect gives a false
    // result although the path is recognized as remote.
    DIR_SetConnector([&](const std::string &server, const void *) {
        seen_server = server;
        return std::unique_ptr<DirConnection>();
    });
    // The path is split at "://" and rewritten in place: "srv" goes to the connector and
    // "usr/prog/a.prog" stays in path.
    std::string path = "srv://usr/prog/a.prog";
    bool is_remote = false;
    EXPECT_FALSE(DIR_Connect(path, &is_remote, nullptr));
    EXPECT_TRUE(is_remote);
    EXPECT_EQ(seen_server, "srv");
    EXPECT_EQ(path, "usr/prog/a.prog");
    // The connector holds a reference to the local seen_server, so it must be removed before this
    // test returns.
    DIR_SetConnector(nullptr);

    // A "://" further inside an absolute path does not make it remote. is_remote is still true
    // from the first call, so the check also proves that DIR_Connect writes false, and the path
    // must come back unchanged.
    std::string local = "/tmp/a://b";
    EXPECT_FALSE(DIR_Connect(local, &is_remote, nullptr));
    EXPECT_FALSE(is_remote);
    EXPECT_EQ(local, "/tmp/a://b");
}

}  // namespace
