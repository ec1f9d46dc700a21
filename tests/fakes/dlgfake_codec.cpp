/*
 * Decodes request frames, describes them as log lines and builds reply frames. The caller reads
 * the total-length word itself and passes the remaining bytes to decode_frame; the resulting Frame
 * goes to describe_request, which resolves its strings through string_param. Bad references and
 * unknown types or codes become marker text or plain numbers, so they show in the log line instead
 * of stopping the server.
 */
#include "dlgfake_codec.h"

#include <cstring>

namespace dlgfake {

namespace {

std::string quoted(const std::string &text)
{
    return "\"" + text + "\"";
}

// A (type, value) pair: 1 integer, 2 string reference, 0 nothing.
std::string typed(const Frame &frame, int index)
{
    // Reads the word after index too, so index may be at most kParams - 2.
    switch (frame.p[index]) {
    case 0: return "VOID";
    // The cast restores the sign: 0xfffffffe is logged as -2.
    case 1: return "INT " + std::to_string(std::int32_t(frame.p[index + 1]));
    case 2: return "STRING " + quoted(string_param(frame, index + 1));
    default: return "BADTYPE " + std::to_string(frame.p[index]);
    }
}

std::string describe_rule(const Frame &frame)
{
    std::string line = "RULE ";
    line.append(quoted(string_param(frame, 0))).append(" ");
    line.append(quoted(string_param(frame, 1))).append(" ");
    line.append(std::to_string(frame.p[2]));
    // Eight pairs after three words use all 3 + 2 * 8 = 19 parameters, and a ninth would be read
    // past the end of p. The count logged before them is the one received, even if it is larger.
    for (std::uint32_t i = 0; i < frame.p[2] && i < 8; ++i)
        line.append(" ").append(typed(frame, 3 + 2 * int(i)));
    return line;
}

}  // namespace

std::uint32_t be32(const unsigned char *at)
{
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 |
           std::uint32_t(at[3]);
}

void put_be32(std::string *out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out->push_back(char((value >> shift) & 0xff));
}

bool decode_frame(const std::string &rest, std::uint32_t total, Frame *frame)
{
    // Checking the minimum first keeps total - 4 from wrapping around, and the size check then
    // guarantees that the fixed words read below are present. On failure the frame is left
    // unchanged.
    if (total < kFixedBytes || rest.size() != total - 4)
        return false;
    const auto *bytes = reinterpret_cast<const unsigned char *>(rest.data());
    if (be32(bytes) != total - 4)
        return false;
    // The total-length word is not in rest, so each offset is four less than in the whole frame,
    // and the string area starts at 92 - 4 = 88.
    frame->error = be32(bytes + 4);
    frame->code = be32(bytes + 8);
    for (int i = 0; i < kParams; ++i)
        frame->p[i] = be32(bytes + 12 + 4 * i);
    frame->strings = rest.substr(kFixedBytes - 4);
    return true;
}

std::string string_param(const Frame &frame, int index)
{
    const std::uint32_t ref = frame.p[index];
    // References count from 1, so 5 means offset 4. Ruling out 0 here keeps ref - 1 from wrapping,
    // and a reference equal to the size still names the last byte.
    if (ref == 0 || ref > frame.strings.size())
        return "<bad ref>";
    const std::size_t end = frame.strings.find('\0', ref - 1);
    if (end == std::string::npos)
        return "<bad ref>";
    return frame.strings.substr(ref - 1, end - (ref - 1));
}

std::string encode_reply(std::uint32_t code, std::vector<std::uint32_t> params,
                         const std::vector<std::pair<int, std::string>> &strings)
{
    std::string area;
    // Parameters not given become 0. Each index in strings must be below kParams, because it is
    // used below without a check.
    params.resize(kParams, 0);
    for (const auto &[index, text] : strings) {
        params[std::size_t(index)] = std::uint32_t(area.size() + 1);
        area += text;
        // Adds one to four NULs, so a terminator is there even when the length is a multiple of
        // four: "abc" gets one, "abcd" gets four and takes eight bytes.
        area.append(4 - text.size() % 4, '\0');
    }
    std::string out;
    put_be32(&out, std::uint32_t(kFixedBytes + area.size()));
    put_be32(&out, std::uint32_t(kFixedBytes + area.size() - 4));
    put_be32(&out, 0);
    put_be32(&out, code);
    for (std::uint32_t word : params)
        put_be32(&out, word);
    return out + area;
}

std::string describe_request(const Frame &frame)
{
    switch (frame.code) {
    case 2: return "STOP";
    case 4: return "NEW " + quoted(string_param(frame, 0)) + " " + quoted(string_param(frame, 1));
    case 5: return "DEL " + quoted(string_param(frame, 0));
    case 6: return "SET " + quoted(string_param(frame, 0)) + " " + typed(frame, 1);
    case 14: return describe_rule(frame);
    case 16: return "ASYNC " + std::to_string(frame.p[0]);
    default: return "REQUEST " + std::to_string(frame.code);
    }
}

}  // namespace dlgfake
