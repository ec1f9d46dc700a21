/*
 * Checks the password enciphering functions in two ways: against the same DES operations run
 * through libcrypto's EVP interface, and against fixed answers. The helpers turn hexadecimal text
 * into keys and bytes, call the C interface and take ownership of the buffers it hands back, so
 * the tests compare plain strings and vectors. Fixture tests share a Reference that must have
 * found its ciphers before a body runs; the others rest on fixed values and round trips. The last
 * group feeds damaged texts and key records and expects -1.
 */
#include "pwcrypt.h"

#include "hextext.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// EXPECT is used here because gtest's ASSERT macros return without a value and don't compile in a
// function that returns one. A bad digit marks the test as failed, but the bytes still go back to
// the caller.
Bytes from_hex(const std::string &hex)
{
    Bytes out(hex.size() / 2);
    EXPECT_TRUE(hex_to_bytes(hex.data(), out.size(), out.data())) << hex;
    return out;
}

std::string to_hex(const Bytes &bytes)
{
    std::string out(2 * bytes.size(), '\0');
    hex_from_bytes(bytes.data(), bytes.size(), out.data());
    return out;
}

// A key table of the tests' own; the real one is a setting shared with the server.
const char *const test_table_hex = "0123456789abcdef23456789abcdef01456789abcdef0123";

pwcrypt_table test_table()
{
    pwcrypt_table table;
    EXPECT_EQ(pwcrypt_table_from_hex(test_table_hex, &table), PWCRYPT_TABLE_OK);
    return table;
}

// The text must hold at least PWCRYPT_KEY_SIZE bytes, since the copy takes that many whatever the
// vector's size. The length field is set as well, because a record with another length is refused.
pwcrypt_key key_of(const std::string &hex)
{
    pwcrypt_key key{PWCRYPT_KEY_SIZE, {}};
    const Bytes bytes = from_hex(hex);
    std::memcpy(key.key, bytes.data(), PWCRYPT_KEY_SIZE);
    return key;
}

// ---- Reference: libcrypto's EVP ciphers, apart from the module's low-level calls ----------

class Reference {
public:
    Reference()
    {
        // A library context of its own keeps these providers out of the process-wide default
        // context.
        m_ctx = OSSL_LIB_CTX_new();
        m_legacy = OSSL_PROVIDER_load(m_ctx, "legacy");
        // Once a provider is loaded by name, libcrypto no longer loads the default one by itself,
        // so it has to be named too; triple DES comes from it, single DES from the legacy one.
        m_default = OSSL_PROVIDER_load(m_ctx, "default");
        // A fetch returns null when no loaded provider has the cipher; ready() reports that later.
        m_des = EVP_CIPHER_fetch(m_ctx, "DES-ECB", nullptr);
        m_ede = EVP_CIPHER_fetch(m_ctx, "DES-EDE-ECB", nullptr);
    }
    // Release runs from the inside out: the ciphers, the providers they came from, then the
    // context that holds both.
    ~Reference()
    {
        EVP_CIPHER_free(m_des);
        EVP_CIPHER_free(m_ede);
        OSSL_PROVIDER_unload(m_legacy);
        OSSL_PROVIDER_unload(m_default);
        OSSL_LIB_CTX_free(m_ctx);
    }
    bool ready() const { return m_des != nullptr && m_ede != nullptr; }

    // Single DES, ECB, no padding.
    Bytes des(const Bytes &key, const Bytes &data, bool encrypt) const
    {
        return run(m_des, key, data, encrypt);
    }
    // Two-key triple DES (encrypt k1, decrypt k2, encrypt k1), ECB.
    Bytes ede(const Bytes &k1k2, const Bytes &data) const { return run(m_ede, k1k2, data, true); }

private:
    static Bytes run(EVP_CIPHER *cipher, const Bytes &key, const Bytes &data, bool encrypt)
    {
        EVP_CIPHER_CTX *c = EVP_CIPHER_CTX_new();
        // EVP may write up to a block more than it was given, hence the spare room; the resize at
        // the end cuts the result to the bytes written.
        Bytes out(data.size() + 16);
        int n = 0, m = 0;
        EXPECT_EQ(EVP_CipherInit_ex2(c, cipher, key.data(), nullptr, encrypt ? 1 : 0, nullptr), 1);
        // Otherwise EVP would add padding of its own and 8 bytes would come back as 16. With
        // padding off, the data must be whole 8-byte blocks or the final step fails.
        EVP_CIPHER_CTX_set_padding(c, 0);
        EXPECT_EQ(EVP_CipherUpdate(c, out.data(), &n, data.data(), int(data.size())), 1);
        EXPECT_EQ(EVP_CipherFinal_ex(c, out.data() + n, &m), 1);
        EVP_CIPHER_CTX_free(c);
        out.resize(std::size_t(n + m));
        return out;
    }

    OSSL_LIB_CTX *m_ctx = nullptr;
    OSSL_PROVIDER *m_legacy = nullptr;
    OSSL_PROVIDER *m_default = nullptr;
    EVP_CIPHER *m_des = nullptr;
    EVP_CIPHER *m_ede = nullptr;
};

// What enciphering should give: the data padded to whole blocks, the last byte counting
// the pad bytes, under single DES.
std::string reference_cipher_text(const Reference &ref, const Bytes &key, const Bytes &data)
{
    Bytes padded = data;
    // The count runs from 1 to 8 and is never 0: 5 bytes gain 00 00 03, while 8 bytes gain a whole
    // further block ending in 08.
    const std::size_t pad = 8 - data.size() % 8;
    padded.resize(data.size() + pad, 0);
    padded.back() = std::uint8_t(pad);
    return to_hex(ref.des(key, padded, true));
}

// What the key derivation should give: XOR the text in 8 characters at a time (7 bits
// each) into a block that starts as the first table key, enciphering after each group.
Bytes reference_key(const Reference &ref, const std::string &text)
{
    const Bytes table = from_hex(test_table_hex);
    // The first table key serves twice, as the starting block and as k1; the second is k2, and the
    // third plays no part here.
    Bytes block(table.begin(), table.begin() + 8);
    const Bytes k1k2(table.begin(), table.begin() + 16);
    std::size_t i = 0;
    // The body runs once even for an empty text, whose key is therefore the enciphered starting
    // block. With nine characters the second pass changes just the first byte before enciphering
    // again.
    do {
        for (std::size_t b = 0; b < 8 && i < text.size(); ++b, ++i)
            block[b] ^= std::uint8_t(text[i] & 0x7F);
        block = ref.ede(k1k2, block);
    } while (i < text.size());
    return block;
}

// Lets unique_ptr release what the C interface allocates, which needs free() and not delete.
struct Freed {
    void operator()(void *p) const { std::free(p); }
};

// A refusal gives an empty string, and the raw result goes to size, which counts one more than the
// digits.
std::string encrypt(const pwcrypt_key &key, const Bytes &data, int *size = nullptr)
{
    char *text = nullptr;
    const int n = pwcrypt_encrypt_hex(&key, data.data(), data.size(), &text);
    std::unique_ptr<char, Freed> owned(text);
    if (size != nullptr)
        *size = n;
    return n < 0 ? "" : std::string(text);
}

// On success the buffer has a zero byte after the n data bytes. The copy still goes by n, since
// the data may contain zeros itself. On refusal *data is left as it was.
int decrypt(const pwcrypt_key &key, const std::string &text, Bytes *data)
{
    char *out = nullptr;
    const int n = pwcrypt_decrypt_hex(&key, text.data(), text.size(), &out);
    std::unique_ptr<char, Freed> owned(out);
    if (n >= 0) {
        EXPECT_EQ(out[n], '\0');
        data->assign(out, out + n);
    }
    return n;
}

// The bytes climb in steps of 7 from 0x30, so a shifted or swapped byte shows up. From 13 bytes on
// they pass 0x7F (the thirteenth is 0x84), which also covers values with the high bit set.
Bytes sample_data(std::size_t n)
{
    Bytes data(n);
    for (std::size_t i = 0; i < n; ++i)
        data[i] = std::uint8_t(0x30 + 7 * i);
    return data;
}

// ---- Key table setting ----------------------------------------------------------------------

TEST(PwcryptTable, SettingMustBe48HexDigits)
{
    pwcrypt_table table;
    ASSERT_EQ(pwcrypt_table_from_hex(test_table_hex, &table), PWCRYPT_TABLE_OK);
    EXPECT_EQ(to_hex(Bytes(table.key[2], table.key[2] + 8)), "456789abcdef0123");
    EXPECT_EQ(pwcrypt_table_from_hex("0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123", &table),
              PWCRYPT_TABLE_OK);

    EXPECT_EQ(pwcrypt_table_from_hex(nullptr, &table), PWCRYPT_TABLE_MISSING);
    EXPECT_EQ(pwcrypt_table_from_hex("", &table), PWCRYPT_TABLE_MISSING);
    const std::string good = test_table_hex;
    // Two cases have the wrong length, 47 and 49 digits. The other two have 48 characters with one
    // that is no digit: append(good, 1) adds good from its second character on, so the "g"
    // replaces the first.
    for (const std::string &bad :
         {good.substr(1), good + "0", std::string("g").append(good, 1), good.substr(0, 47) + " "})
        EXPECT_EQ(pwcrypt_table_from_hex(bad.c_str(), &table), PWCRYPT_TABLE_BAD) << bad;

    EXPECT_NE(std::string(pwcrypt_table_message(PWCRYPT_TABLE_MISSING)).find("not set"),
              std::string::npos);
    EXPECT_NE(std::string(pwcrypt_table_message(PWCRYPT_TABLE_BAD)).find("48 hexadecimal digits"),
              std::string::npos);
}

// ---- Known answers --------------------------------------------------------------------------

class Pwcrypt : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with null ciphers.
    void SetUp() override
    {
        ASSERT_TRUE(m_ref.ready()) << "libcrypto's legacy provider is needed for single DES";
    }
    Reference m_ref;
};

// The textbook DES example: key 133457799BBCDFF1, block 0123456789ABCDEF.
TEST_F(Pwcrypt, TextbookBlock)
{
    const std::string text = encrypt(key_of("133457799bbcdff1"), from_hex("0123456789abcdef"));
    // Eight bytes encipher to 32 digits, because a full block is followed by a block of padding.
    // Just the first 16 digits belong to the textbook answer.
    EXPECT_EQ(text.substr(0, 16), "85e813540f0ab405");
    EXPECT_EQ(m_ref.des(from_hex("133457799bbcdff1"), from_hex("0123456789abcdef"), true),
              from_hex("85e813540f0ab405"));
}

TEST_F(Pwcrypt, EncipheringMatchesLibcryptoForEveryLength)
{
    const std::string key_hex = "0e329232ea6d0d73";
    for (std::size_t n = 0; n <= 17; ++n) {
        SCOPED_TRACE(n);
        const Bytes data = sample_data(n);
        int size = 0;
        const std::string text = encrypt(key_of(key_hex), data, &size);
        EXPECT_EQ(text, reference_cipher_text(m_ref, from_hex(key_hex), data));
        // Each block is 16 digits and the extra 1 matches the terminator: n = 7 gives 17, n = 8
        // gives 33.
        EXPECT_EQ(size, int(16 * (n / 8 + 1) + 1));
    }
}

TEST_F(Pwcrypt, SizesOfTheText)
{
    int size = 0;
    EXPECT_EQ(encrypt(key_of("0e329232ea6d0d73"), sample_data(5), &size).size(), 16u);
    EXPECT_EQ(size, 17);
    EXPECT_EQ(encrypt(key_of("0e329232ea6d0d73"), sample_data(8), &size).size(), 32u);
    EXPECT_EQ(size, 33);
}

TEST_F(Pwcrypt, KeyDerivationMatchesLibcrypto)
{
    const pwcrypt_table table = test_table();
    // The texts cover none, part, exactly one and more than one group of 8. In the last, 0x80 and
    // 0xFF count as 0x00 and 0x7F, as the high bit is dropped.
    for (const std::string text :
         {"", "abc", "12345678", "123456789", "server.example:7000", "\x80\xff high bits"}) {
        SCOPED_TRACE(text);
        std::string buffer = text;
        std::unique_ptr<pwcrypt_key, Freed> key(pwcrypt_make_key(&table, buffer.data()));
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->length, PWCRYPT_KEY_SIZE);
        EXPECT_EQ(to_hex(Bytes(key->key, key->key + 8)), to_hex(reference_key(m_ref, text)));
        EXPECT_EQ(buffer, std::string(text.size(), '\0'));  // the key text is consumed
    }
}

// Values worked out beforehand with the openssl command line for the test table.
TEST(PwcryptKnownKeys, DerivedFromTheTestTable)
{
    const pwcrypt_table table = test_table();
    // These answers don't pass through reference_key, so a mistake shared by it and the module
    // would still show.
    for (const auto &[text, hex] : {std::pair<std::string, const char *>{"abc", "614b1d44cec8311d"},
                                    {"", "a6bb373e196b375e"}}) {
        std::string buffer = text;
        std::unique_ptr<pwcrypt_key, Freed> key(pwcrypt_make_key(&table, buffer.data()));
        EXPECT_EQ(to_hex(Bytes(key->key, key->key + 8)), hex) << text;
    }
}

TEST(PwcryptKnownKeys, SameTextSameKey)
{
    const pwcrypt_table table = test_table();
    // Two copies are needed, because making a key overwrites its text with zeros.
    char first[] = "challenge-42", second[] = "challenge-42";
    std::unique_ptr<pwcrypt_key, Freed> a(pwcrypt_make_key(&table, first)),
        b(pwcrypt_make_key(&table, second));
    EXPECT_EQ(std::memcmp(a.get(), b.get(), sizeof(pwcrypt_key)), 0);
}

// ---- Round trips and refusals --------------------------------------------------------------

TEST(PwcryptRoundTrip, EveryLengthComesBack)
{
    const pwcrypt_table table = test_table();
    char key_text[] = "srv01";
    std::unique_ptr<pwcrypt_key, Freed> key(pwcrypt_make_key(&table, key_text));
    for (std::size_t n = 0; n <= 17; ++n) {
        SCOPED_TRACE(n);
        const Bytes data = sample_data(n);
        Bytes back;
        EXPECT_EQ(decrypt(*key, encrypt(*key, data), &back), int(n));
        EXPECT_EQ(back, data);
    }
}

TEST(PwcryptRoundTrip, UpperCaseDigitsAreAccepted)
{
    const pwcrypt_key key = key_of("0e329232ea6d0d73");
    std::string text = encrypt(key, sample_data(11));
    for (char &c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    Bytes back;
    EXPECT_EQ(decrypt(key, text, &back), 11);
    EXPECT_EQ(back, sample_data(11));
}

TEST_F(Pwcrypt, BadTextsAreRefused)
{
    const pwcrypt_key key = key_of("0e329232ea6d0d73");
    const std::string good = encrypt(key, sample_data(9));  // 32 digits
    const Bytes raw = from_hex("0e329232ea6d0d73");
    // Blocks whose last byte, deciphered, is no pad count.
    const std::string pad0 = to_hex(m_ref.des(raw, from_hex("4142434445464700"), true));
    const std::string pad9 = to_hex(m_ref.des(raw, from_hex("4142434445464709"), true));
    const std::string pad255 = to_hex(m_ref.des(raw, from_hex("41424344454647ff"), true));
    // In order: empty, lengths that are no whole number of 16-digit blocks (24 digits are whole
    // bytes but half a block), characters that are no digits at the end, start and middle, then
    // pad counts outside 1 to 8. The last case puts a bad pad block after a good first one.
    const std::string cases[] = {
        "",
        good.substr(0, 15),
        good.substr(0, 17),
        good.substr(0, 24),
        good.substr(0, 31) + "g",
        std::string("x").append(good, 1),
        good.substr(0, 16) + "  " + good.substr(18),
        pad0,
        pad9,
        pad255,
        good.substr(0, 16) + pad0,
    };
    for (const std::string &text : cases) {
        Bytes back;
        EXPECT_EQ(decrypt(key, text, &back), -1) << text;
    }
    // A block that is padding throughout is valid and means empty data, so 0 has to stay distinct
    // from the -1 of a refusal.
    const std::string pad8 = to_hex(m_ref.des(raw, from_hex("0000000000000008"), true));
    Bytes back;
    EXPECT_EQ(decrypt(key, pad8, &back), 0);
}

TEST(PwcryptRoundTrip, KeyRecordOfAnotherLengthIsRefused)
{
    pwcrypt_key key = key_of("0e329232ea6d0d73");
    const std::string text = encrypt(key, sample_data(3));
    // The key bytes stay intact; the length alone must cause the refusal, and the output pointer
    // must be left null.
    key.length = 7;
    char *out = nullptr;
    EXPECT_EQ(pwcrypt_encrypt_hex(&key, "abc", 3, &out), -1);
    EXPECT_EQ(pwcrypt_decrypt_hex(&key, text.data(), text.size(), &out), -1);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(pwcrypt_encrypt_hex(nullptr, "abc", 3, &out), -1);
}

}  // namespace
