// Passwords of the console tools read from standard input ("-p -"), so that they need not
// stand on the command line, where the process list shows them.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Results of pswd_read_line.
constexpr int PSWD_READ = 0;
constexpr int PSWD_NO_LINE = -1;   // the stream ended before any character
constexpr int PSWD_TOO_LONG = -2;  // the line does not fit the buffer

// Reads the first line of the stream into buf (size bytes, NUL-terminated), without its
// newline and one carriage return before it. From a terminal it prompts on standard error
// and reads without echo. The caller wipes buf once the password is used.
int pswd_read_line(std::FILE *in, char *buf, std::size_t size);

// Overwrites a password's text with zero bytes, as in an argument vector once it is read.
void pswd_wipe(char *text);

// The digest (as text) of a password: the program file's, given by the caller, so that reading
// a password knows nothing of program files.
using PswdDigest = const char *(*)(const char *text, std::size_t length);

// "-p -": the digest of the password on the first line of standard input; the text itself is
// wiped once digested. Ends the run with tool's usage error (exit code 2) when there is no
// line, the line is too long, or it is empty and allow_empty is false.
std::string pswd_read_digest(const char *tool, bool allow_empty, PswdDigest digest_of);
