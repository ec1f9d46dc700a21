#include "server/PswdCipher.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "pwcrypt.h"
#include "shell/CfgRegistry.h"

namespace {

struct FreeDeleter {
    void operator()(void *block) const { std::free(block); }
};

// The table the product was built with (a build option shared with the server, empty unless
// given); a value in the settings replaces it.
constexpr const char *kBuildKeyTable = KEST_PSWD_KEY_TABLE;

int ReadKeyTable(pwcrypt_table &table)
{
    std::string hex = Cfg_GetString("Security", "PswdKeyTable");
    return pwcrypt_table_from_hex(hex.empty() ? kBuildKeyTable : hex.c_str(), &table);
}

// The key made from a copy of the key text (the cipher wipes the text it is given).
std::unique_ptr<pwcrypt_key, FreeDeleter> MakeKey(std::string_view key_text)
{
    pwcrypt_table table{};
    if (ReadKeyTable(table) != PWCRYPT_TABLE_OK)
        return nullptr;
    std::vector<char> text(key_text.begin(), key_text.end());
    text.push_back('\0');
    return std::unique_ptr<pwcrypt_key, FreeDeleter>(pwcrypt_make_key(&table, text.data()));
}

}  // namespace

const char *const Pswd_KeyTablePlaceholder = "<the 48 hexadecimal digits of the server's table>";

int Pswd_KeyTableStatus()
{
    pwcrypt_table table{};
    return ReadKeyTable(table);
}

std::string Pswd_KeyTableMessage(int status)
{
    return std::string(pwcrypt_table_message(status)) +
           ".\nThe table is the setting Security\\PswdKeyTable, or is built in with the CMake "
           "option KEST_PSWD_KEY_TABLE.\n\nTo set it, add these two lines at the end of the "
           "file\n" +
           Cfg_ProfileFile() + "\nand try again:\n\n" +
           Cfg_ProfileLines("Security", "PswdKeyTable", Pswd_KeyTablePlaceholder);
}

std::string PswdEncrypt(std::string_view text, std::string_view key_text)
{
    auto key = MakeKey(key_text);
    char *hex = nullptr;
    if (!key || pwcrypt_encrypt_hex(key.get(), text.data(), text.size(), &hex) < 0)
        return {};
    std::unique_ptr<char, FreeDeleter> owned(hex);
    return hex;
}

std::string PswdDecrypt(std::string_view hex, std::string_view key_text)
{
    auto key = MakeKey(key_text);
    char *data = nullptr;
    int length = key ? pwcrypt_decrypt_hex(key.get(), hex.data(), hex.size(), &data) : -1;
    if (length < 0)
        return {};
    std::unique_ptr<char, FreeDeleter> owned(data);
    return std::string(data, static_cast<std::size_t>(length));
}
