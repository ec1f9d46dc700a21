// Text-in, text-out wrappers of the password cipher, keyed by a text (a server name, a login
// challenge). The key table comes from the setting Security\PswdKeyTable.
#pragma once

#include <string>
#include <string_view>

// The text enciphered as lowercase hexadecimal digits; empty when the key table is missing or
// the cipher fails.
std::string PswdEncrypt(std::string_view text, std::string_view key_text);
// The reverse; empty for a bad text, a wrong key or a missing key table.
std::string PswdDecrypt(std::string_view hex, std::string_view key_text);

// PWCRYPT_TABLE_OK when the key-table setting is usable, else the reason
// (pwcrypt_table_message tells it to the user).
int Pswd_KeyTableStatus();
