// The explorer's tree of places without its window: My Computer with the local file systems,
// the servers of the Server list, and the directories below them, made lazily. A node that
// may have children carries one placeholder child until it is expanded. Paths and nodes are
// turned into each other here; the window mirrors the nodes as tree items.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum DriveNodeType : int {
    DriveNode_MyComputer = 0,
    DriveNode_Drive = 1,
    DriveNode_Server = 6,
    DriveNode_Dir = 7,
    DriveNode_Placeholder = 8,
};

// Images of the tree (and of the file list's node rows).
enum DriveImage : int {
    DriveImage_Fixed = 0,
    DriveImage_Removable = 1,
    DriveImage_Optical = 2,
    DriveImage_Dir = 3,
    DriveImage_DirOpen = 4,
    DriveImage_Network = 5,
    DriveImage_Computer = 6,
};

struct DriveNode {
    std::string name;
    std::string display_name;  // empty: the name is shown
    int type = DriveNode_Placeholder;
    int image = DriveImage_Dir;
    DriveNode *parent = nullptr;
    std::vector<std::unique_ptr<DriveNode>> children;
    void *item = nullptr;  // the window's handle of the node

    const std::string &Text() const { return display_name.empty() ? name : display_name; }
    bool HasPlaceholder() const;
    bool HasRealChildren() const;
};

// A local file system shown below My Computer. Removable, optical and network ones are never
// probed for subdirectories.
struct DriveMount {
    std::string path;
    int image = DriveImage_Fixed;
    bool Probed() const { return image == DriveImage_Fixed; }
};

// "/", the home directory, then the mount points of a mounts table (the text of
// /proc/self/mounts) that lie under /media, /run/media or /mnt or are of a network or optical
// type, each once.
std::vector<DriveMount> DriveTree_ParseMounts(std::string_view mounts, const std::string &home);

class DriveTree {
public:
    DriveTree();

    // The invisible root; its children are the top-level nodes.
    DriveNode &Top() { return m_top; }
    const DriveNode &Top() const { return m_top; }
    DriveNode *MyComputer() const;

    // Drives, directories and servers go in name order among their siblings, My Computer
    // and placeholders after them.
    DriveNode &Add(DriveNode &parent, const std::string &name, const std::string &display_name,
                   int type, int image);
    DriveNode &AddPlaceholder(DriveNode &parent);
    void RemoveChildren(DriveNode &node);
    static std::size_t IndexOf(const DriveNode &node);

    // None for a placeholder.
    static std::optional<std::string> GetPathFromNode(const DriveNode &node);

    struct Lookup {
        DriveNode *node = nullptr;
        std::string warning;  // a path this tree cannot hold, for the user
    };
    // expand gives a node its children before they are searched.
    Lookup GetNodeFromPath(const std::string &path, const std::function<void(DriveNode &)> &expand);

private:
    DriveNode *FindTop(int type, const std::string &name) const;
    DriveNode *LongestDrive(const std::string &path, std::string &rest) const;

    DriveNode m_top;
};
