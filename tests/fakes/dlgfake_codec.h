// The fake dialog server's own reading of the dialog-driver wire format, kept apart from the
// client's codec so that one misreading cannot pass on both sides: a frame is the total
// length, the length of the rest, an error word, a code, 19 parameter words and a string
// area whose strings are referenced by 1 + offset, all words big-endian.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dlgfake {

constexpr std::size_t kHeaderBytes = 16;
constexpr int kParams = 19;
constexpr std::size_t kFixedBytes = kHeaderBytes + 4 * kParams;

struct Frame {
    std::uint32_t error = 0;
    std::uint32_t code = 0;
    std::uint32_t p[kParams] = {};
    std::string strings;  // the string area
};

std::uint32_t be32(const unsigned char *at);
void put_be32(std::string *out, std::uint32_t value);

// Decodes the bytes after the total-length word. False when the frame is damaged.
bool decode_frame(const std::string &rest, std::uint32_t total, Frame *frame);
// The string a parameter refers to; "<bad ref>" when it does not lie in the area.
std::string string_param(const Frame &frame, int index);
// The whole reply frame: code and parameters, and the strings in the order given, each
// referenced from the parameter named with it.
std::string encode_reply(std::uint32_t code, std::vector<std::uint32_t> params,
                         const std::vector<std::pair<int, std::string>> &strings = {});

// The request as one log line, e.g. SET "W.x" INT 5.
std::string describe_request(const Frame &frame);

}  // namespace dlgfake
