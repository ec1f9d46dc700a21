// Text-in, text-out wrappers of the password cipher, keyed by a text (a server name, a login
// challenge). The key table comes from the setting Security\PswdKeyTable, else from the build
// option KEST_PSWD_KEY_TABLE.
#pragma once

#include <string>
#include <string_view>

// The text enciphered as lowercase hexadecimal digits; empty when the key table is missing or
// the cipher fails.
std::string PswdEncrypt(std::string_view text, std::string_view key_text);
// The reverse; empty for a bad text, a wrong key or a missing key table.
std::string PswdDecrypt(std::string_view hex, std::string_view key_text);

// PWCRYPT_TABLE_OK when the key table is usable, else the reason.
int Pswd_KeyTableStatus();
// The reason told to the user, with where the table comes from and the lines that set it in
// the settings file.
std::string Pswd_KeyTableMessage(int status);
// The text that stands for the table in those lines.
extern const char *const Pswd_KeyTablePlaceholder;
