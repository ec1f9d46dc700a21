// Password cipher: DES (ECB) under a key derived from a key text, with the cipher text
// written as lowercase hexadecimal digits. Server passwords are kept in the settings in
// this form, and the runtime server's login challenge is answered with it.
//
// The key derivation starts from a 24-byte key table that the runtime server shares. It is
// a setting (48 hexadecimal digits) with no value built in: callers read it and pass it in.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int PWCRYPT_KEY_SIZE = 8;
constexpr int PWCRYPT_TABLE_HEX_LEN = 48;

// Three DES keys; the derivation uses the first two (two-key triple DES).
struct pwcrypt_table {
    std::uint8_t key[3][PWCRYPT_KEY_SIZE];
};

// Results of reading the key-table setting.
constexpr int PWCRYPT_TABLE_OK = 0;
constexpr int PWCRYPT_TABLE_MISSING = -1;  // no setting, or an empty one
constexpr int PWCRYPT_TABLE_BAD = -2;      // not 48 hexadecimal digits

// Reads the setting's text into table.
int pwcrypt_table_from_hex(const char *hex, pwcrypt_table *table);
// The message that tells the user what is wrong with the setting, for a result above.
const char *pwcrypt_table_message(int result);

// Key record: 9 bytes, freed by the caller with free().
struct pwcrypt_key {
    std::uint8_t length;  // PWCRYPT_KEY_SIZE
    std::uint8_t key[PWCRYPT_KEY_SIZE];
};
static_assert(sizeof(pwcrypt_key) == 9, "a key record is 9 bytes");

// Derives a DES key from the key text under the table; the text's characters are
// overwritten with zero bytes. Null when memory is exhausted.
pwcrypt_key *pwcrypt_make_key(const pwcrypt_table *table, char *key_text);

// Enciphers len bytes of data, padded to whole blocks (the last byte of the last block
// counts the pad bytes, 1..8), into a new NUL-terminated text of lowercase hexadecimal
// digits that the caller frees. The size of that text with its NUL (twice the enciphered
// byte count plus 1), or -1 for a bad key record or exhausted memory.
int pwcrypt_encrypt_hex(const pwcrypt_key *key, const void *data, std::size_t len, char **text);

// Deciphers a text of hexadecimal digits (either case; a positive multiple of 16 of them)
// into new data that the caller frees, NUL-terminated after its last byte. The data's
// length, or -1 for a bad key record, exhausted memory, a bad digit, a bad text length or a
// bad pad count (as a wrong key gives).
int pwcrypt_decrypt_hex(const pwcrypt_key *key, const char *text, std::size_t len, char **data);
