// Changing the password of a program: the answer of the Change Password dialog judged
// against the digest it was opened on.
#pragma once

#include <optional>
#include <string>

#include "editor/RecordLists.h"

struct PasswordChangeFields {
    std::string old_password;
    std::string new_password;
    std::string confirm;
};

enum class PasswordChange {
    Changed,   // the digest holds the new password's, or is empty (no protection)
    Refused,   // the old password was wrong; the digest is kept
    AskAgain,  // the new password and its confirmation differ
};

struct PasswordChangeResult {
    PasswordChange change;
    std::optional<RecordProblem> problem;  // the box to show first
};

PasswordChangeResult Pswd_ChangeDigest(std::string &digest, const PasswordChangeFields &fields);
