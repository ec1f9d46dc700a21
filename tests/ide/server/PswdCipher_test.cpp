// The text-in, text-out password cipher over a key table of the tests' own.
#include "server/PswdCipher.h"

#include "shell/CfgRegistry.h"

#include "cfgtestprofile.h"

namespace {

using PswdCipherTest = KeyTableProfileTest;

TEST_F(PswdCipherTest, RoundTripsUnderAnyKeyText)
{
    // A key far longer than any cipher key, next to an empty one, shows that key text of whatever
    // length is taken.
    const std::string long_key(3000, 'k');
    for (const std::string &key : {std::string(), std::string("server1"), long_key}) {
        for (const std::string &text :
             {std::string(), std::string("12345678"), std::string("pass\0word\xff", 10)}) {
            const std::string hex = PswdEncrypt(text, key);
            // The result is whole 8-byte blocks with at least one byte beyond the text, at two hex
            // digits a byte: no text gives 16 digits, "12345678" gives (8 / 8 + 1) * 16 = 32, and
            // the ten-byte text gives 32 too.
            EXPECT_EQ(hex.size(), (text.size() / 8 + 1) * 16);
            EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);
            EXPECT_EQ(PswdDecrypt(hex, key), text);
        }
    }
    EXPECT_NE(PswdEncrypt("secret", "a"), PswdEncrypt("secret", "b"));
}

TEST_F(PswdCipherTest, BadInputGivesAnEmptyResult)
{
    const std::string hex = PswdEncrypt("secret", "key");
    // Nothing at all, 15 digits, 17 digits, and the right 16 with one that is not hex.
    for (const std::string &bad :
         {std::string(), hex.substr(0, 15), hex + "0", hex.substr(1) + "g"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(PswdDecrypt(bad, "key"), "");
    }
    // A wrong key need not give an empty result, so this only rules out the right password.
    EXPECT_NE(PswdDecrypt(hex, "other key"), "secret");
    Cfg_DeleteValue("Security", "PswdKeyTable");
    EXPECT_EQ(PswdEncrypt("secret", "key"), "");
    EXPECT_EQ(PswdDecrypt(hex, "key"), "");
}

}  // namespace
