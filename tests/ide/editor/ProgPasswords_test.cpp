// Changing a program's password.
#include <gtest/gtest.h>

#include "editor/KsProgram.h"
#include "editor/ProgPasswords.h"

namespace {

// The three fields are the old password, the new one and its repetition. Refused and AskAgain
// share a caption, so the change value is what tells a wrong old password from a mistyped
// repetition.
TEST(ProgPasswords, ChangeTable)
{
    // An empty digest stands for a program without a password, as in the first row and in what the
    // removal row leaves behind.
    const std::string secret = GetPswdMD5("secret");
    struct Case {
        const char *name;
        std::string digest;
        PasswordChangeFields fields;
        PasswordChange change;
        std::string digest_after;
        const char *caption;  // null: no box
    } cases[] = {
        {"UnprotectedIgnoresTheOldField",
         "",
         {"anything", "new", "new"},
         PasswordChange::Changed,
         GetPswdMD5("new"),
         nullptr},
        {"WrongOldKeepsTheDigest",
         secret,
         {"wrong", "new", "new"},
         PasswordChange::Refused,
         secret,
         "Invalid Password"},
        {"RightOldAndEmptyNewRemovesProtection",
         secret,
         {"secret", "", ""},
         PasswordChange::Changed,
         "",
         nullptr},
        {"RightOldChanges",
         secret,
         {"secret", "new", "new"},
         PasswordChange::Changed,
         GetPswdMD5("new"),
         nullptr},
        {"MismatchAsksAgain",
         secret,
         {"secret", "new", "neW"},
         PasswordChange::AskAgain,
         secret,
         "Invalid Password"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The call writes the new digest through its argument, so it gets a copy and the row keeps
        // its starting value.
        std::string digest = c.digest;
        const PasswordChangeResult result = Pswd_ChangeDigest(digest, c.fields);
        EXPECT_EQ(result.change, c.change);
        EXPECT_EQ(digest, c.digest_after);
        EXPECT_EQ(result.problem.has_value(), c.caption != nullptr);
        // EXPECT lets the test run on, so both sides are tested again before the optional is read.
        if (result.problem && c.caption) {
            EXPECT_EQ(result.problem->caption, c.caption);
        }
    }
}

}  // namespace
