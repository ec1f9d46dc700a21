// The explorer's tree model: the drives a mounts table gives, and paths and nodes turned
// into each other.
#include <gtest/gtest.h>

#include "files/DriveTree.h"

namespace {

// Checks the parser that turns a mounts table into drives, and the tree that holds those drives
// beside servers. The table below feeds both parts: the first test compares the parsed drives
// directly, and the fixture puts them into a tree. Its lookup starts with placeholders and fills
// in directories through a callback while a path is followed, so the tests can see both the node
// found and the nodes expanded on the way.
const char *const kMounts = "/dev/sda1 / ext4 rw 0 0\n"
                            "proc /proc proc rw 0 0\n"
                            "/dev/sdb1 /media/ann/USB\\040Stick vfat rw 0 0\n"
                            "/dev/sr0 /srv/cdrom iso9660 ro 0 0\n"
                            "fs:/export /net/data nfs4 rw 0 0\n"
                            "/dev/sdc1 /mnt ext4 rw 0 0\n"
                            "/dev/sdd1 /mntx ext4 rw 0 0\n"
                            "tmpfs /run/user/1000 tmpfs rw 0 0\n"
                            "garbage\n"
                            "/dev/sda1 / ext4 rw 0 0\n";

TEST(DriveTree, MountsGiveRootHomeAndTheMediaKinds)
{
    // Six drives come from ten lines. /home/ann is added from the second argument, right after the
    // root. /proc, /run/user/1000, /mntx and the line without fields give nothing, and the
    // repeated root counts once. The \040 in the table is read as a blank.
    const std::vector<DriveMount> drives = DriveTree_ParseMounts(kMounts, "/home/ann");
    const struct {
        const char *path;
        int image;
    } expected[] = {
        {"/", DriveImage_Fixed},
        {"/home/ann", DriveImage_Fixed},
        {"/media/ann/USB Stick", DriveImage_Removable},
        {"/srv/cdrom", DriveImage_Optical},
        {"/net/data", DriveImage_Network},
        {"/mnt", DriveImage_Removable},
    };
    // Asserted because the loop indexes both lists with the same i.
    ASSERT_EQ(drives.size(), std::size(expected));
    for (std::size_t i = 0; i < drives.size(); ++i) {
        EXPECT_EQ(drives[i].path, expected[i].path);
        EXPECT_EQ(drives[i].image, expected[i].image) << expected[i].path;
        EXPECT_EQ(drives[i].Probed(), expected[i].image == DriveImage_Fixed) << expected[i].path;
    }
}

// A tree with the fixture's drives and a server "srv", whose directories appear as the
// lookup expands them; records what was expanded.
class DriveTreeLookup : public ::testing::Test {
protected:
    // Drives and server each start with a placeholder child, the mark that their directories have
    // not been read yet.
    DriveTreeLookup()
    {
        DriveNode &computer = *m_tree.MyComputer();
        for (const DriveMount &drive : DriveTree_ParseMounts(kMounts, "/home/ann"))
            m_tree.AddPlaceholder(
                m_tree.Add(computer, drive.path, {}, DriveNode_Drive, drive.image));
        m_tree.AddPlaceholder(m_tree.Add(m_tree.Top(), "srv", "Server", DriveNode_Server, 5));
    }

    // The callback notes each node it is called for, even one already filled, and then replaces a
    // placeholder by the same four directories at every level. Each of these gets its own
    // placeholder, so a path can go on to any depth.
    DriveNode *Find(const std::string &path)
    {
        DriveTree::Lookup found = m_tree.GetNodeFromPath(path, [this](DriveNode &node) {
            m_expanded.push_back(*DriveTree::GetPathFromNode(node));
            if (!node.HasPlaceholder())
                return;
            // The placeholder has to go first, or it would stay among the real directories.
            m_tree.RemoveChildren(node);
            for (const char *name : {"usr", "USB", "prog", "x y"})
                m_tree.AddPlaceholder(m_tree.Add(node, name, {}, DriveNode_Dir, 3));
        });
        m_warning = found.warning;
        return found.node;
    }

    DriveTree m_tree;
    std::vector<std::string> m_expanded;
    std::string m_warning;
};

TEST_F(DriveTreeLookup, PathsOfNodesFoundFromPaths)
{
    // The cases share one tree, so later ones meet nodes that earlier ones filled. A server's name
    // matches in any case (SRV finds srv), a directory's only exactly. An unknown server gives no
    // node and no warning.
    const struct {
        const char *path;
        const char *node_path;  // null: no node
    } cases[] = {
        {"srv://", "srv://"},
        {"srv://usr", "srv://usr"},
        {"srv://usr/prog", "srv://usr/prog"},
        {"SRV://usr", "srv://usr"},
        {"srv://USR", nullptr},
        {"other://usr", nullptr},
        {"/", "/"},
        {"/usr/prog", "/usr/prog"},
        {"/home/ann", "/home/ann"},
        {"/home/ann/x y", "/home/ann/x y"},
        {"/media/ann/USB Stick/prog", "/media/ann/USB Stick/prog"},
        {"/Usr", nullptr},
        {"/usr/nothing", nullptr},
        {"My Computer", ""},
    };
    for (const auto &c : cases) {
        DriveNode *node = Find(c.path);
        ASSERT_EQ(node != nullptr, c.node_path != nullptr) << c.path;
        if (node) {
            // The path is an optional: for My Computer it has to be present and empty, which
            // differs from having none.
            EXPECT_EQ(DriveTree::GetPathFromNode(*node), c.node_path) << c.path;
        }
        EXPECT_EQ(m_warning, "") << c.path;
    }
}

TEST_F(DriveTreeLookup, APathBelowAMountStartsAtTheLongestMount)
{
    m_expanded.clear();
    ASSERT_NE(Find("/media/ann/USB Stick/prog"), nullptr);
    // A single expansion: the root is not read, although the path lies below it too.
    EXPECT_EQ(m_expanded, std::vector<std::string>{"/media/ann/USB Stick"});
    EXPECT_EQ(Find("/mntx/usr"), nullptr) << "/mntx is not below the mount /mnt";
    // The lookup fell back to the root, which has no "mntx".
    EXPECT_EQ(m_expanded.back(), "/");
}

TEST_F(DriveTreeLookup, ARelativePathIsWarnedAbout)
{
    // A path with neither a leading slash nor a server prefix is refused before any node is
    // expanded.
    EXPECT_EQ(Find("usr/prog"), nullptr);
    EXPECT_EQ(m_warning, "Path prefix not handled:\nusr/prog");
    EXPECT_TRUE(m_expanded.empty());
}

TEST_F(DriveTreeLookup, DirectoriesInsertInNameOrderServersAfterMyComputer)
{
    // Looking up /usr fills the root, and the parent of the node found is that root.
    DriveNode &root = *Find("/usr")->parent;
    std::vector<std::string> names;
    for (const auto &child : root.children)
        names.push_back(child->name);
    // The callback adds usr, USB, prog, x y; the order here is by character code, with capitals
    // before small letters.
    EXPECT_EQ(names, (std::vector<std::string>{"USB", "prog", "usr", "x y"}));
    EXPECT_EQ(m_tree.Top().children.back()->name, "srv");
    EXPECT_EQ(DriveTree::IndexOf(*m_tree.MyComputer()), 0U);
    EXPECT_FALSE(DriveTree::GetPathFromNode(*root.children[0]->children[0]))
        << "a placeholder has no path";
}

}  // namespace
