// Starting the desktop's web browser on a page. The program is started with an argument
// vector, never through a shell, so that no URL can turn into a command.
#pragma once

#include <string>
#include <vector>

class HelpLauncher {
public:
    virtual ~HelpLauncher() = default;
    // Starts the program of argv[0] (found on PATH) without waiting for it; false when it
    // cannot be started.
    virtual bool Launch(const std::vector<std::string> &argv) = 0;
};

class SpawnLauncher : public HelpLauncher {
public:
    bool Launch(const std::vector<std::string> &argv) override;
};

// The argument vector that opens the URL in the desktop's browser.
std::vector<std::string> Help_OpenURLCommand(const std::string &url);

// The file:// URL of an absolute local path, with every byte outside the unreserved set and
// '/' percent-encoded.
std::string Help_FileURL(const std::string &path);
// The path as Help_FileURL writes it, without the scheme.
std::string Help_EncodePath(const std::string &path);
