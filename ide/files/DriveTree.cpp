/*
 * Keeps the explorer's places as a tree of nodes and converts between nodes and paths. The mounts
 * table is first reduced to the drives worth showing, which a caller can then add below My
 * Computer. From a node to a path the code walks up the parents until a drive or server completes
 * it; from a path to a node it picks the drive or server and goes down one directory at a time.
 * Directories are filled in lazily, so the way down calls the caller's expand function before it
 * searches a node's children. Parents own their children, and removing children destroys
 * everything below them.
 */
#include "files/DriveTree.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <strings.h>

#include "platform/Diag.h"
#include "platform/PathUtil.h"

namespace {

// Serves both as the node's name and as the one path text that GetNodeFromPath takes for this
// node.
constexpr const char *kMyComputer = "My Computer";
constexpr const char *kRemoteMark = "://";

// Mount points below these hold removable media.
constexpr std::array kRemovableRoots = {"/media", "/run/media", "/mnt"};

struct FsKind {
    const char *type;
    int image;
};
// Types are compared whole, so each variant needs its own row: "nfs" does not cover "nfs4".
constexpr FsKind kFsKinds[] = {
    {"iso9660", DriveImage_Optical}, {"udf", DriveImage_Optical},
    {"nfs", DriveImage_Network},     {"nfs4", DriveImage_Network},
    {"cifs", DriveImage_Network},    {"smb3", DriveImage_Network},
    {"smbfs", DriveImage_Network},   {"fuse.sshfs", DriveImage_Network},
    {"9p", DriveImage_Network},      {"afs", DriveImage_Network},
    {"ceph", DriveImage_Network},
};

// The root itself counts as below. The match must end at a '/' or at the end of the path, so
// "/media" covers "/media/usb" but not "/media2". "/" is handled apart because the character after
// it is already part of a name.
bool IsBelow(const std::string &path, std::string_view root)
{
    if (root == "/")
        return !path.empty() && path[0] == '/';
    return path.compare(0, root.size(), root) == 0 &&
           (path.size() == root.size() || path[root.size()] == '/');
}

bool IsOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

// The mounts table writes blanks and backslashes in names as '\' and three octal digits.
std::string Unescaped(const std::string &field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // All three digits must be present; otherwise the backslash is kept as an ordinary
        // character. "My\040Disk" becomes "My Disk", as octal 040 is 32, a blank.
        if (field[i] == '\\' && i + 3 < field.size() && IsOctalDigit(field[i + 1]) &&
            IsOctalDigit(field[i + 2]) && IsOctalDigit(field[i + 3])) {
            out += static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// The image of a mount point, or none when it is not shown.
std::optional<int> MountImage(const std::string &path, const std::string &fs_type)
{
    // The file system type goes before the place, so a "udf" disc mounted below /media is shown as
    // optical, not as removable.
    for (const FsKind &kind : kFsKinds)
        if (fs_type == kind.type)
            return kind.image;
    for (const char *root : kRemovableRoots)
        if (IsBelow(path, root))
            return DriveImage_Removable;
    return std::nullopt;
}

bool IsSorted(int type)
{
    return type == DriveNode_Drive || type == DriveNode_Dir;
}

}  // namespace

// Looking at the first child is enough: drives and directories are inserted before a placeholder,
// so it is first only while none of them is there.
bool DriveNode::HasPlaceholder() const
{
    return !children.empty() && children.front()->type == DriveNode_Placeholder;
}

// False both for a node not yet expanded and for one found to be empty.
bool DriveNode::HasRealChildren() const
{
    return !children.empty() && !HasPlaceholder();
}

// The order of the result is "/", the home directory, then the table's order. The first entry for
// a path wins, so a home directory that is itself a network mount stays DriveImage_Fixed and is
// still probed for subdirectories.
std::vector<DriveMount> DriveTree_ParseMounts(std::string_view mounts, const std::string &home)
{
    std::vector<DriveMount> drives{{"/", DriveImage_Fixed}};
    const auto add = [&drives](const std::string &path, int image) {
        if (std::ranges::none_of(drives, [&](const DriveMount &d) { return d.path == path; }))
            drives.push_back({path, image});
    };
    // An empty or relative home is left out, and a home of "/" is dropped by add as a duplicate.
    if (!home.empty() && home[0] == '/')
        add(home, DriveImage_Fixed);
    std::istringstream lines{std::string(mounts)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, point, fs_type;
        // Lines with fewer than three fields are skipped; fields after the type are not read.
        if (!(fields >> device >> point >> fs_type))
            continue;
        // Decoded only after the line is split, since a decoded blank would cut the mount point in
        // two.
        point = Unescaped(point);
        if (const std::optional<int> image = MountImage(point, fs_type))
            add(point, *image);
    }
    return drives;
}

DriveTree::DriveTree()
{
    Add(m_top, kMyComputer, {}, DriveNode_MyComputer, DriveImage_Computer);
}

DriveNode *DriveTree::MyComputer() const
{
    return FindTop(DriveNode_MyComputer, kMyComputer);
}

// The tree owns the new node. The reference stays valid when siblings are added, because the
// vector moves only the pointers to the nodes. Names already present are not checked for.
DriveNode &DriveTree::Add(DriveNode &parent, const std::string &name,
                          const std::string &display_name, int type, int image)
{
    auto node = std::make_unique<DriveNode>();
    node->name = name;
    node->display_name = display_name;
    node->type = type;
    node->image = image;
    node->parent = &parent;
    auto place = parent.children.end();
    // The place is before the first sibling with a greater text or of an unsorted type: "etc"
    // added to "bin", "lib" and a placeholder goes before "lib". Equal texts keep the order of
    // adding. The shown text is compared by character value, so "Z" comes before "a".
    if (IsSorted(type))
        place = std::ranges::find_if(parent.children, [&](const auto &sibling) {
            return !IsSorted(sibling->type) || sibling->Text() > node->Text();
        });
    return **parent.children.insert(place, std::move(node));
}

DriveNode &DriveTree::AddPlaceholder(DriveNode &parent)
{
    return Add(parent, {}, {}, DriveNode_Placeholder, DriveImage_Dir);
}

// Pointers to nodes anywhere below this one are invalid afterwards, and a placeholder goes as
// well.
void DriveTree::RemoveChildren(DriveNode &node)
{
    node.children.clear();
}

// Finds the node by address, so equal names do not matter. The invisible root has no parent and
// must not be passed.
std::size_t DriveTree::IndexOf(const DriveNode &node)
{
    KS_ASSERT(node.parent);
    const auto &siblings = node.parent->children;
    return static_cast<std::size_t>(
        std::ranges::find_if(siblings,
                             [&](const auto &sibling) { return sibling.get() == &node; }) -
        siblings.begin());
}

// Builds the path from its end: for "src" in "home" on the drive "/", rest grows from "src" to
// "home/src" and the drive makes it "/home/src". My Computer gives an empty string, which is not
// the same as none.
std::optional<std::string> DriveTree::GetPathFromNode(const DriveNode &node)
{
    std::string rest;
    for (const DriveNode *at = &node; at; at = at->parent) {
        switch (at->type) {
        // Reached only when the walk starts here, as a drive returns before its parent is looked
        // at.
        case DriveNode_MyComputer: KS_ASSERT(rest.empty()); return rest;
        case DriveNode_Drive: {
            std::string path = at->name;
            if (!rest.empty())
                DIR_JoinPath(path, rest);
            return path;
        }
        case DriveNode_Server: return at->name + kRemoteMark + rest;
        case DriveNode_Dir: {
            std::string front = at->name;
            if (!rest.empty())
                DIR_JoinPath(front, rest);
            rest = front;
            break;
        }
        // The invisible root keeps the default type, placeholder, so it ends here too.
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

// Server names are compared without regard to case, as the file layer and the server list
// compare them.
DriveNode *DriveTree::FindTop(int type, const std::string &name) const
{
    for (const auto &child : m_top.children)
        if (child->type == type &&
            (type == DriveNode_Server ? strcasecmp(child->name.c_str(), name.c_str()) == 0
                                      : child->name == name))
            return child.get();
    return nullptr;
}

// Drives can lie inside one another: with "/" and "/home/a", the path "/home/a/src" belongs to
// "/home/a" and leaves "src". When no drive fits, rest is left unchanged.
DriveNode *DriveTree::LongestDrive(const std::string &path, std::string &rest) const
{
    DriveNode *best = nullptr;
    if (DriveNode *computer = MyComputer())
        for (const auto &drive : computer->children)
            if (drive->type == DriveNode_Drive && IsBelow(path, drive->name) &&
                (!best || drive->name.size() > best->name.size()))
                best = drive.get();
    if (best) {
        rest = path.substr(best->name.size());
        // After "/home/a" the remainder still starts with '/', after "/" it does not. If only
        // slashes remain, nothing is found and the whole remainder is erased.
        rest.erase(0, rest.find_first_not_of('/'));
    }
    return best;
}

// A null node with a warning means a kind of path the tree cannot hold; a null node without one
// means that the place was not found.
DriveTree::Lookup DriveTree::GetNodeFromPath(const std::string &path,
                                             const std::function<void(DriveNode &)> &expand)
{
    if (path == kMyComputer)
        return {MyComputer(), {}};
    std::string rest;
    DriveNode *node = nullptr;
    if (DIR_IsRemotePath(path)) {
        rest = path;
        std::string server;
        DIR_SplitFirst(rest, server);
        node = FindTop(DriveNode_Server, server);
    } else if (!path.empty() && path[0] == '/') {
        node = LongestDrive(path, rest);
    } else {
        return {nullptr, "Path prefix not handled:\n" + path};
    }
    std::string component;
    while (node && DIR_SplitFirst(rest, component)) {
        // An empty part stays at the current node.
        if (component.empty())
            continue;
        // The node may hold just its placeholder until now. This runs at every level, also for
        // nodes expanded earlier, and must leave the node itself in place.
        expand(*node);
        const auto found = std::ranges::find_if(node->children, [&](const auto &child) {
            return child->type == DriveNode_Dir && child->name == component;
        });
        // One missing directory fails the whole lookup; the deepest node reached is not returned.
        // Directory names must match in case.
        node = found == node->children.end() ? nullptr : found->get();
    }
    return {node, {}};
}
