// The framework's user exception: thrown after the user has been told what went wrong, so
// that a command unwinds to its caller without a second message.
#pragma once

#include <exception>

class UserException : public std::exception {
public:
    const char *what() const noexcept override { return "operation abandoned"; }
};
