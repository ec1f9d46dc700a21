// The script of the fake runtime server: who may log in, what it serves, and what it does
// to the requests the test expects.
//
//   key HEX48            key table for deciphering login responses
//   user LOGIN PASSWORD  the one account
//   challenge TEXT       the start-up challenge
//   root DIR             files are served from below DIR only
//   startup-refuse TEXT  start-up replies with status 1 and TEXT
//   startup-size N       the start-up reply is padded to N payload bytes
//   login-close          the connection is closed when the login arrives, without a reply
//   on OP                the next request must have that operation code; the actions after
//                        the line (until the next "on") answer it:
//     serve              the built-in answer
//     reply ITEM...      one frame: i8 N, i16 N, i32 N, str TEXT, obj TEXT, hex HEX
//                        (TEXT may be "quoted", "" is empty)
//     raw HEX            bytes on the wire as they are
//     trickle [MS]       later frames go out one byte at a time, MS (2) apart
//     delay MS           pause
//     close-after N      the next frame stops after N bytes and the connection closes
//     stall              nothing more is sent; the connection is held until the client ends it
//     close              the connection is closed
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace fake {

struct Action {
    std::string verb;
    std::vector<std::string> args;
};

struct Expectation {
    unsigned op;
    std::vector<Action> actions;
};

// The operation code under which the fake local runtime keeps its start-up actions.
inline constexpr unsigned kStartOp = 0;

struct Script {
    std::string key_hex;
    std::string login;
    std::string password;
    std::string challenge = "challenge";
    std::string root;
    std::string startup_refusal;
    std::size_t startup_size = 0;
    bool login_close = false;
    std::deque<Expectation> expected;
    int exit_code = 0;
};

// Throws std::runtime_error naming the line that cannot be read.
Script load_script(const std::string &path);
// Splits a line into words; "quoted text" is one word.
std::vector<std::string> split_words(const std::string &line);

}  // namespace fake
