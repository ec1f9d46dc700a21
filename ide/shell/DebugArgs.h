// Working storage of a debug session's start: the words of its command line and the
// environment of a local runtime, made from the session's "Command" and "Environment"
// texts. The debug settings part holds one of these; it is neither copied nor stored.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

class DebugArgs {
public:
    // The environment that every build starts from: NAME=value strings.
    using EnvironmentSource = std::function<std::vector<std::string>()>;

    // By default the environment is the process's own at the time a build begins.
    explicit DebugArgs(EnvironmentSource source = ProcessEnvironment);

    // Splits a text into words: blanks, tabs and newlines separate; '...' and "..."
    // quote; a backslash makes the next character ordinary. Empty words are dropped, and
    // so is a quoted stretch left open at the end. Returns false in that last case, so a
    // setup page can refuse the text.
    static bool SplitWords(const std::string &text, std::vector<std::string> &words);

    // Replaces the items by the words of the text.
    void SplitArgs(const std::string &text);
    // The environment with each NAME=value word of the text merged in, in order. The next
    // build starts again from the process environment.
    std::vector<std::string> BuildEnvironment(const std::string &text);
    // Merges one NAME=value string into the block being built; a string without '=' or
    // with an empty name changes nothing. Names compare exactly. Null only fills the block
    // from the process environment when it is still empty.
    void PutEnv(const char *text);
    // Forgets the block, so the next build starts from the process environment.
    void ResetEnvBlock();

    const char *GetItem(int index) const;
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    void FreeItems() { m_items.clear(); }

    static std::vector<std::string> ProcessEnvironment();

private:
    EnvironmentSource m_source;
    std::vector<std::string> m_items;
    std::optional<std::vector<std::string>> m_block;  // empty until filled from the source
};
