/*
 * Judges a password change in a fixed order, the old password first, then the confirmation, and
 * overwrites the caller's digest only after both pass.
 */
#include "editor/ProgPasswords.h"

#include "editor/KsProgram.h"

PasswordChangeResult Pswd_ChangeDigest(std::string &digest, const PasswordChangeFields &fields)
{
    // A program without protection has an empty digest, so whatever the old password field holds
    // is ignored for it.
    if (!digest.empty() && GetPswdMD5(fields.old_password) != digest)
        return {PasswordChange::Refused,
                RecordProblem{"The password you entered in the field\nnamed \"Old Password\" is "
                              "invalid.",
                              "Invalid Password"}};
    if (fields.new_password != fields.confirm)
        return {PasswordChange::AskAgain,
                RecordProblem{"Your password could not be verified.\nPlease enter your password "
                              "twice,\nfirst in the field named \"New Password\"\nand second in "
                              "the field named \"Confirm New Password\".",
                              "Invalid Password"}};
    digest = fields.new_password.empty() ? std::string() : GetPswdMD5(fields.new_password);
    return {PasswordChange::Changed, std::nullopt};
}
