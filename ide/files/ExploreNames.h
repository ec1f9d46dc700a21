// The explorer's file-name field: names separated by ';'. The count follows the text on every
// change; a name is read back trimmed, normalised and joined to the listed directory.
#pragma once

#include <string>

// The number of ';' plus one when text follows the last one.
int ExploreNames_Count(const std::string &text);

class ExploreNames {
public:
    const std::string &Text() const { return m_text; }
    int Count() const { return m_count; }

    void SetText(const std::string &text);
    void Clear();
    // Appends "; " and the name (just the name to an empty field).
    void Add(const std::string &name);
    // The n-th name (0-based, below the count): "." and ".." and absolute paths as they are,
    // an empty name empty, any other name joined to the directory.
    std::string GetName(int n, const std::string &directory) const;

private:
    std::string m_text;
    int m_count = 0;
};
