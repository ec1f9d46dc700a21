// Password cipher on libcrypto's DES. The scheme is fixed by the runtime server (single
// DES, ECB, a key derived by two-key triple DES), so the deprecated low-level DES calls
// are the right tool: the EVP interface would need the legacy provider for single DES.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "pwcrypt.h"

#include "hextext.h"

#include <openssl/crypto.h>
#include <openssl/des.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t BLOCK = 8;
// Two hexadecimal digits for each byte of a block.
constexpr std::size_t BLOCK_DIGITS = 2 * BLOCK;

void schedule(const std::uint8_t *key, DES_key_schedule *ks)
{
    DES_cblock block;
    std::memcpy(block, key, BLOCK);
    // Derived keys need not have odd parity and may be weak keys; the server takes them as
    // they are.
    DES_set_key_unchecked(&block, ks);
    OPENSSL_cleanse(block, sizeof block);
}

// Works in place: the input is copied first so that the output can overwrite block, and the copy
// is wiped because it may hold plain text.
void des_block(std::uint8_t *block, DES_key_schedule *ks, int direction)
{
    DES_cblock in;
    std::memcpy(in, block, BLOCK);
    DES_ecb_encrypt(&in, reinterpret_cast<DES_cblock *>(block), ks, direction);
    OPENSSL_cleanse(in, sizeof in);
}

bool key_usable(const pwcrypt_key *key)
{
    return key != nullptr && key->length == PWCRYPT_KEY_SIZE;
}

}  // namespace

// Parses into a local table, so the caller's table changes only when the whole text is good. The
// length is tested first, which keeps hex_to_bytes within the text.
int pwcrypt_table_from_hex(const char *hex, pwcrypt_table *table)
{
    if (hex == nullptr || hex[0] == '\0')
        return PWCRYPT_TABLE_MISSING;
    pwcrypt_table parsed;
    if (std::strlen(hex) != PWCRYPT_TABLE_HEX_LEN ||
        !hex_to_bytes(hex, sizeof parsed.key, &parsed.key[0][0]))
        return PWCRYPT_TABLE_BAD;
    *table = parsed;
    OPENSSL_cleanse(&parsed, sizeof parsed);
    return PWCRYPT_TABLE_OK;
}

const char *pwcrypt_table_message(int result)
{
    switch (result) {
    case PWCRYPT_TABLE_OK: return "";
    case PWCRYPT_TABLE_MISSING:
        return "The password key table is not set: server passwords cannot be enciphered";
    default:
        return "The password key table must be 48 hexadecimal digits: server passwords cannot be "
               "enciphered";
    }
}

// Chains the key text through triple DES: the block starts as the first table key, and each round
// XORs in up to eight characters and enciphers the result. Ten characters take two rounds, the
// second changing only two bytes before enciphering. A null or empty text still gets one round, so
// its key depends on the table alone.
pwcrypt_key *pwcrypt_make_key(const pwcrypt_table *table, char *key_text)
{
    auto *record = static_cast<pwcrypt_key *>(std::malloc(sizeof(pwcrypt_key)));
    if (record == nullptr)
        return nullptr;
    DES_key_schedule ks1, ks2;
    schedule(table->key[0], &ks1);
    schedule(table->key[1], &ks2);
    DES_cblock block;
    std::memcpy(block, table->key[0], BLOCK);
    std::size_t i = 0;
    const auto more = [&] { return key_text != nullptr && key_text[i] != '\0'; };
    do {
        for (std::size_t b = 0; b < BLOCK && more(); ++b, ++i) {
            // Only the low seven bits count, so the characters 0x41 and 0xC1 act alike.
            block[b] ^= std::uint8_t(key_text[i] & 0x7F);
            key_text[i] = '\0';
        }
        DES_ecb3_encrypt(&block, &block, &ks1, &ks2, &ks1, DES_ENCRYPT);
    } while (more());
    record->length = PWCRYPT_KEY_SIZE;
    std::memcpy(record->key, block, BLOCK);
    OPENSSL_cleanse(block, sizeof block);
    OPENSSL_cleanse(&ks1, sizeof ks1);
    OPENSSL_cleanse(&ks2, sizeof ks2);
    return record;
}

int pwcrypt_encrypt_hex(const pwcrypt_key *key, const void *data, std::size_t len, char **text)
{
    if (!key_usable(key))
        return -1;
    // There is always room for a pad: 5 bytes make one block and 17 characters with the NUL, while
    // 8 bytes make two blocks and 33 characters.
    const std::size_t blocks = len / BLOCK + 1;
    const std::size_t size = blocks * BLOCK_DIGITS + 1;
    // The size is returned as an int, so a larger one is refused.
    if (size > std::size_t(INT32_MAX))
        return -1;
    auto *out = static_cast<char *>(std::malloc(size));
    if (out == nullptr)
        return -1;
    DES_key_schedule ks;
    schedule(key->key, &ks);
    const auto *bytes = static_cast<const std::uint8_t *>(data);
    for (std::size_t b = 0; b < blocks; ++b) {
        std::uint8_t block[BLOCK] = {};
        // The last block takes what is left, possibly nothing; then no copy is made, so data may
        // be null when len is 0.
        const std::size_t take = b + 1 < blocks ? BLOCK : len % BLOCK;
        if (take > 0)
            std::memcpy(block, bytes + b * BLOCK, take);
        // With 5 bytes taken the count is 3. At most 7 are taken here, so the count never
        // overwrites data; the bytes between stay zero.
        if (b + 1 == blocks)
            block[BLOCK - 1] = std::uint8_t(BLOCK - take);
        des_block(block, &ks, DES_ENCRYPT);
        hex_from_bytes(block, BLOCK, out + b * BLOCK_DIGITS);
    }
    out[size - 1] = '\0';
    OPENSSL_cleanse(&ks, sizeof ks);
    *text = out;
    return int(size);
}

int pwcrypt_decrypt_hex(const pwcrypt_key *key, const char *text, std::size_t len, char **data)
{
    if (!key_usable(key) || len == 0 || len % BLOCK_DIGITS != 0 || len / 2 > std::size_t(INT32_MAX))
        return -1;
    const std::size_t size = len / 2;
    auto *out = static_cast<std::uint8_t *>(std::malloc(size));
    if (out == nullptr)
        return -1;
    DES_key_schedule ks;
    schedule(key->key, &ks);
    bool ok = hex_to_bytes(text, size, out);
    for (std::size_t b = 0; ok && b < size; b += BLOCK)
        des_block(out + b, &ks, DES_DECRYPT);
    OPENSSL_cleanse(&ks, sizeof ks);
    // A bad digit gives a count of 0, so it shares the clean-up below with a bad pad. Only the
    // count is checked, not the other pad bytes.
    const std::size_t pad = ok ? out[size - 1] : 0;
    if (pad < 1 || pad > BLOCK) {
        OPENSSL_cleanse(out, size);
        std::free(out);
        return -1;
    }
    // The pad is at least one byte, so the NUL fits: 16 bytes with a count of 3 give length 13 and
    // a NUL at index 13.
    out[size - pad] = '\0';
    *data = reinterpret_cast<char *>(out);
    return int(size - pad);
}
