#include "shell/DebugArgs.h"

extern char **environ;

namespace {

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

// Length of the name before the first '=', or 0 when there is no name.
std::size_t NameLength(const std::string &entry)
{
    std::size_t equals = entry.find('=');
    return equals == std::string::npos ? 0 : equals;
}

}  // namespace

DebugArgs::DebugArgs(EnvironmentSource source) : m_source(std::move(source)) {}

std::vector<std::string> DebugArgs::ProcessEnvironment()
{
    std::vector<std::string> environment;
    for (char **entry = environ; entry && *entry; ++entry)
        environment.emplace_back(*entry);
    return environment;
}

bool DebugArgs::SplitWords(const std::string &text, std::vector<std::string> &words)
{
    words.clear();
    std::string word;
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\') {
            if (i + 1 < text.size())
                word += text[++i];
        } else if (quote) {
            if (c == quote)
                quote = 0;
            else
                word += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (IsSeparator(c)) {
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (quote)
        return false;
    if (!word.empty())
        words.push_back(std::move(word));
    return true;
}

void DebugArgs::SplitArgs(const std::string &text)
{
    SplitWords(text, m_items);
}

void DebugArgs::PutEnv(const char *text)
{
    if (!m_block)
        m_block = m_source();
    if (!text)
        return;
    std::string entry = text;
    std::size_t name_length = NameLength(entry);
    if (name_length == 0)
        return;
    std::erase_if(*m_block, [&](const std::string &existing) {
        return NameLength(existing) == name_length &&
               existing.compare(0, name_length, entry, 0, name_length) == 0;
    });
    m_block->push_back(std::move(entry));
}

void DebugArgs::ResetEnvBlock()
{
    m_block.reset();
}

std::vector<std::string> DebugArgs::BuildEnvironment(const std::string &text)
{
    PutEnv(nullptr);
    std::vector<std::string> words;
    SplitWords(text, words);
    for (const std::string &word : words)
        PutEnv(word.c_str());
    std::vector<std::string> environment = std::move(*m_block);
    ResetEnvBlock();
    return environment;
}

const char *DebugArgs::GetItem(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return nullptr;
    return m_items[static_cast<std::size_t>(index)].c_str();
}
