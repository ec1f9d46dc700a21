// Cipher texts come from the settings and key texts from the network (a login challenge):
// random hex and key texts deciphered give a text or an empty result, never a crash, and
// what is enciphered deciphers to itself.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/SettingsStore.h"
#include "server/PswdCipher.h"
#include "shell/CfgRegistry.h"

namespace {

std::string g_profile;

void RemoveProfile()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_profile, ignored);
}

// Mostly hexadecimal digits, now and then a byte that is not one.
std::string HexLike(const std::string &bytes)
{
    static constexpr char kDigits[] = "0123456789abcdefABCDEFx";
    std::string hex;
    for (unsigned char byte : bytes)
        hex += kDigits[byte % (sizeof kDigits - 1)];
    return hex;
}

}  // namespace

// A private profile holding a key table of the fuzzer's own.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    char pattern[] = "/tmp/pswdfuzz.XXXXXX";
    if (!mkdtemp(pattern))
        std::abort();
    g_profile = pattern;
    std::atexit(RemoveProfile);
    setenv("XDG_CONFIG_HOME", (g_profile + "/config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (g_profile + "/etc").c_str(), 1);
    setenv("XDG_STATE_HOME", (g_profile + "/state").c_str(), 1);
    SettingsStore::ReopenHives();
    Cfg_WriteString("Security", "PswdKeyTable", "0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123");
    return 0;
}

// Byte 0: how the rest splits into key text and cipher text, and whether the cipher text is
// taken as it is or mapped onto hexadecimal digits.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string rest(reinterpret_cast<const char *>(data + 1), size - 1);
    const std::size_t key_size = std::min<std::size_t>(data[0] >> 1, rest.size());
    const std::string key = rest.substr(0, key_size);
    const std::string text = rest.substr(key_size);
    const std::string hex = (data[0] & 1) ? HexLike(text) : text;
    PswdDecrypt(hex, key);
    if (PswdDecrypt(PswdEncrypt(text, key), key) != text)
        std::abort();
    return 0;
}
