// A private directory for the files a test writes, and whole files read and written as bytes.
#pragma once

#include <string>
#include <vector>

void write_bytes(const std::string &path, const std::string &bytes);
std::string read_bytes(const std::string &path);
bool file_exists(const std::string &path);
// The permission bits of a file (07777); 0 when it does not exist.
unsigned file_mode(const std::string &path);
// The names of a directory's entries, sorted.
std::vector<std::string> directory_entries(const std::string &directory);

// A fresh directory, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &path() const { return m_path; }
    std::string operator/(const std::string &name) const { return m_path + "/" + name; }
    std::vector<std::string> entries() const { return directory_entries(m_path); }

private:
    std::string m_path;
};
