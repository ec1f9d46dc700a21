// Shared pieces of the dialogconv tests: the product settings in temporary places, and the
// messages of the driver layers collected instead of shown.
#pragma once

#include "temp_dir.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A fresh directory with the settings store's two hives in it (XDG_CONFIG_HOME and
// XDG_CONFIG_DIRS point there while the object lives), BaseDirectory set to its "base"
// directory, and base/etc ready for kest.ini.
class DlgTestEnv {
public:
    DlgTestEnv();
    ~DlgTestEnv();
    DlgTestEnv(const DlgTestEnv &) = delete;
    DlgTestEnv &operator=(const DlgTestEnv &) = delete;

    std::string path(const std::string &name) const { return m_dir / name; }
    void write_file(const std::string &name, const std::string &text) const;
    std::string read_file(const std::string &name) const;
    void write_ini(const std::string &text) const { write_file("base/etc/kest.ini", text); }

private:
    TempDir m_dir;
    std::optional<std::string> m_saved_home, m_saved_dirs;
};

// Collects the messages of the driver layers while it lives.
class MessageLog {
public:
    MessageLog();
    ~MessageLog();
    MessageLog(const MessageLog &) = delete;
    MessageLog &operator=(const MessageLog &) = delete;

    // The level 0 messages (errors), in order.
    std::vector<std::string> errors() const;
};

// A reply frame written word by word, independently of the module's writer.
struct ReplyBytes {
    ReplyBytes(std::vector<std::uint32_t> words, std::string area = "",
               std::uint32_t reply_code = 12, std::uint32_t error_word = 0, int total_change = 0,
               int length_change = 0)
        : params(std::move(words)), strings(std::move(area)), code(reply_code), error(error_word),
          total_delta(total_change), length_delta(length_change)
    {
    }

    std::vector<std::uint32_t> params;
    std::string strings;
    std::uint32_t code;  // 12: a status reply
    std::uint32_t error;
    int total_delta;   // added to the total length word
    int length_delta;  // added to the second length word

    std::vector<unsigned char> frame() const
    {
        std::vector<unsigned char> bytes;
        const auto put = [&](std::uint32_t v) {
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes.push_back(static_cast<unsigned char>(v >> shift));
        };
        const std::uint32_t size = std::uint32_t(92 + strings.size());
        put(size + std::uint32_t(total_delta));
        put(size - 4 + std::uint32_t(length_delta));
        put(error);
        put(code);
        for (int i = 0; i < 19; ++i)
            put(std::size_t(i) < params.size() ? params[std::size_t(i)] : 0);
        bytes.insert(bytes.end(), strings.begin(), strings.end());
        return bytes;
    }
};

// A listening socket on the loopback address, and its port.
int listen_loopback(int *port);
