#include "shell/DebugArgs.h"

extern char **environ;

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Length of the name before the first '=', or 0 when there is no name.
std::size_t NameLength(const std::string &entry) {
    std::size_t equals = entry.find('=');
    return equals == std::string::npos ? 0 : equals;
}

}  // namespace

DebugArgs::DebugArgs(EnvironmentSource source) : source_(std::move(source)) {}

std::vector<std::string> DebugArgs::ProcessEnvironment() {
    std::vector<std::string> environment;
    for (char **entry = environ; entry && *entry; ++entry)
        environment.emplace_back(*entry);
    return environment;
}

bool DebugArgs::SplitWords(const std::string &text, std::vector<std::string> &words) {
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

void DebugArgs::SplitArgs(const std::string &text) { SplitWords(text, items_); }

void DebugArgs::PutEnv(const char *text) {
    if (!block_)
        block_ = source_();
    if (!text)
        return;
    std::string entry = text;
    std::size_t nameLength = NameLength(entry);
    if (nameLength == 0)
        return;
    std::erase_if(*block_, [&](const std::string &existing) {
        return NameLength(existing) == nameLength &&
               existing.compare(0, nameLength, entry, 0, nameLength) == 0;
    });
    block_->push_back(std::move(entry));
}

void DebugArgs::ResetEnvBlock() { block_.reset(); }

std::vector<std::string> DebugArgs::BuildEnvironment(const std::string &text) {
    PutEnv(nullptr);
    std::vector<std::string> words;
    SplitWords(text, words);
    for (const std::string &word : words)
        PutEnv(word.c_str());
    std::vector<std::string> environment = std::move(*block_);
    ResetEnvBlock();
    return environment;
}

const char *DebugArgs::GetItem(int index) const {
    if (index < 0 || index >= GetItemCount())
        return nullptr;
    return items_[static_cast<std::size_t>(index)].c_str();
}
