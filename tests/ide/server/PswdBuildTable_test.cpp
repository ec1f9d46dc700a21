// The key table built in with KEST_PSWD_KEY_TABLE (this test's copy of the cipher module is
// compiled with the tests' table): with no setting it serves Server Setup and the login; the
// setting replaces it.
#include <gtest/gtest.h>

#include <memory>

#include "PeerFixture.h"
#include "pwcrypt.h"
#include "server/ServerInfo.h"

namespace {

class BuildTableTest : public PeerTest {
protected:
    void SetUp() override
    {
        PeerTest::SetUp();
        Cfg_DeleteValue("Security", "PswdKeyTable");
    }
};

TEST_F(BuildTableTest, ServerSetupTakesAPasswordWithoutTheSetting)
{
    EXPECT_EQ(Pswd_KeyTableStatus(), PWCRYPT_TABLE_OK);
    const ServerSetupFields fields{"Test host", "server1", "kestsd", kLogin, kPassword, kPassword};
    EXPECT_FALSE(ServerSetup_Validate({}, -1, fields));
    const ServerINFO record = ServerSetup_Record(fields);
    EXPECT_NE(record.secure_pswd, "");
    EXPECT_EQ(ServerSetup_Fields(record).password, kPassword);
}

TEST_F(BuildTableTest, TheSettingReplacesTheBuiltInTable)
{
    const std::string built_in = PswdEncrypt(kPassword, "server1");
    Cfg_WriteString("Security", "PswdKeyTable", "FEDCBA9876543210FEDCBA9876543210FEDCBA9876543210");
    EXPECT_NE(PswdEncrypt(kPassword, "server1"), built_in);
    Cfg_WriteString("Security", "PswdKeyTable", "12345");
    EXPECT_EQ(Pswd_KeyTableStatus(), PWCRYPT_TABLE_BAD);
}

TEST_F(BuildTableTest, LoginUsesTheBuiltInTable)
{
    StartFake();
    std::unique_ptr<SrvQueue> queue(Connect());
    EXPECT_TRUE(queue);
    EXPECT_TRUE(m_boxes.shown.empty());
    EXPECT_NE(Log().find("login alice ok"), std::string::npos) << Log();
}

}  // namespace
