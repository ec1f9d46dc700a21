/*
 * File helpers for tests: whole-file reads and writes, file checks, sorted listings and a
 * temporary directory that lives as long as its TempDir object.
 */
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

void write_bytes(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

std::string read_bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool file_exists(const std::string &path)
{
    // symlink_status does not follow links, so a dangling link counts as existing, whereas
    // file_mode below follows them.
    return std::filesystem::exists(std::filesystem::symlink_status(path));
}

unsigned file_mode(const std::string &path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

TempDir::TempDir()
{
    // mkdtemp replaces the six X characters in place, which is why the string is modified and then
    // kept as the path.
    std::string pattern = std::filesystem::temp_directory_path() / "kest-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        ADD_FAILURE() << "mkdtemp failed";
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::filesystem::remove_all(m_path);
}

std::vector<std::string> directory_entries(const std::string &directory)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename());
    // Directory iteration has no fixed order; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}
