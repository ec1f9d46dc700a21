// OpenFile and CloseFile of the load context: name resolution (environment prefixes,
// $NAME expansion, names relative to the file being read) and the file buffers.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "dialog/DlgLoadState.h"
#include "dialog/DlgRoot.h"
#include "platform/Diag.h"
#include "platform/PathUtil.h"

namespace {

constexpr std::size_t kMaxEnvName = 80;  // a prefix this long is refused
constexpr std::size_t kMaxVarName = 79;  // a $NAME run longer than this is refused

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

struct CapEffect {
    std::int32_t cap;
    std::uint32_t root_flags;
    std::uint32_t const_flags;
};

constexpr CapEffect kCapEffects[] = {
    {CAP_CASE_NAMES, DlgRoot::F_CASE, DlgConstTable_CASE},
    {CAP_REDEFINE_CONST, 0, DlgConstTable_REDEFINE},
    {CAP_FIRST_CONST_WINS, 0, DlgConstTable_FIRST_WINS},
    {CAP_ALL_DIALOGS, DlgRoot::F_ALL_DIALOGS, 0},
    {CAP_RECORDED, DlgRoot::F_CAPS20, 0},
    {CAP_ATTACHMENTS, DlgRoot::F_ATTACH, 0},
};

// The length of an environment prefix ("NAME:rest"), 0 when the name has none. One
// character before the ':' is a drive letter, a '/' after it a server-less path.
std::size_t EnvPrefixLength(const std::string &name)
{
    std::size_t colon = name.find(':');
    if (colon == std::string::npos || colon < 2)
        return 0;
    if (colon + 1 < name.size() && (name[colon + 1] == '/' || name[colon + 1] == '\\'))
        return 0;
    for (std::size_t i = 0; i < colon; ++i) {
        if (!IsNameChar(name[i]))
            return 0;
    }
    return colon;
}

// Step 1: the first directory of the prefix's list that holds the file, else the name.
std::optional<std::string> ResolvePrefix(pload *ctx, const std::string &name)
{
    std::size_t length = EnvPrefixLength(name);
    if (!length)
        return name;
    std::string prefix = name.substr(0, length);
    if (prefix.size() >= kMaxEnvName) {
        DlgLoad_Error(ctx, "Environment variable name is too long:\n%.80s", prefix.c_str());
        return std::nullopt;
    }
    DlgLoadHost &host = *DlgLoad_State().host;
    const char *value = host.EnvironmentValue(prefix);
    if (!value || !*value) {
        DlgLoad_Error(ctx, "Environment variable not defined:\n%s", prefix.c_str());
        return std::nullopt;
    }
    const std::string rest = name.substr(length + 1);
    const std::string dirs = value;
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(';', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + rest;
        DIR_NormalizePath(candidate);
        if (host.FileExists(candidate))
            return candidate;
        start = end + 1;
    }
    return name;
}

// Step 2: a relative name is taken from the directory of the file being read.
std::string MakeAbsolute(const pload *ctx, std::string name)
{
    DIR_NormalizePath(name);
    if ((!name.empty() && name[0] == '$') || DIR_IsAbsolutePath(name))
        return name;
    const char *slash = std::strrchr(ctx->file_name, '/');
    if (!slash)
        return name;
    return std::string(ctx->file_name, slash + 1) + name;
}

// Step 3: every $NAME replaced by its Environment entry.
std::optional<std::string> Expand(pload *ctx, const std::string &name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '$') {
            out += name[i];
            continue;
        }
        std::size_t end = i + 1;
        while (end < name.size() && std::isalnum(static_cast<unsigned char>(name[end])))
            ++end;
        std::string var = name.substr(i + 1, end - i - 1);
        if (var.empty() || var.size() > kMaxVarName) {
            std::string shown = var.empty() ? name.substr(i) : var.substr(0, kMaxVarName);
            DlgLoad_Error(ctx, "Bad environment variable:\n%s", shown.c_str());
            return std::nullopt;
        }
        const char *value = DlgLoad_State().host->EnvironmentValue(var);
        if (!value) {
            DlgLoad_Error(ctx, "Environment variable not defined:\n%s", var.c_str());
            return std::nullopt;
        }
        out += value;
        i = end - 1;
    }
    return out;
}

std::optional<std::string> ResolveName(pload *ctx, const char *name)
{
    std::optional<std::string> resolved = ResolvePrefix(ctx, name);
    if (!resolved)
        return std::nullopt;
    resolved = Expand(ctx, MakeAbsolute(ctx, *resolved));
    if (!resolved)
        return std::nullopt;
    DIR_NormalizePath(*resolved);
    return resolved;
}

// A local file must not make the IDE connect to a server.
bool RemoteFromLocal(const pload *ctx, const std::string &resolved)
{
    return ctx->file_name[0] && !DIR_IsRemotePath(ctx->file_name) && DIR_IsRemotePath(resolved);
}

// A file that a file names (include, import, template) and that is not there: the plug-in
// words that failure, or skips an optional file without a word. The file a document opens
// gets the file layer's box; a server's files are not looked for in advance.
bool MissingNestedFile(const pload *ctx, const std::string &resolved)
{
    return ctx->nesting > 0 && !DIR_IsRemotePath(resolved) &&
           !DlgLoad_State().host->FileExists(resolved);
}

void FreeOwnBuffer(pload *ctx)
{
    auto &buffers = DlgLoad_State().buffers;
    auto found = buffers.find(ctx->data);
    if (found != buffers.end() && found->second == ctx) {
        std::free(found->first);
        buffers.erase(found);
    }
    ctx->data = nullptr;
    ctx->length = 0;
}

void ApplyCapabilities(const pload *ctx, DlgRoot &root)
{
    for (const CapEffect &effect : kCapEffects) {
        if (ctx->capabilities & effect.cap) {
            root.flags |= effect.root_flags;
            root.consts.flags |= effect.const_flags;
        }
    }
    root.load_word = std::uint32_t(ctx->load_word);
}

}  // namespace

int DlgLoad_OpenFile(pload *ctx, const char *name)
{
    if (!DlgLoad_Ready(ctx, "OpenFile"))
        return -1;
    if (!name) {
        DlgLoad_Refuse("OpenFile", "name");
        return -1;
    }
    ctx->file_name[PLOAD_NAME_SIZE - 1] = '\0';
    std::optional<std::string> resolved = ResolveName(ctx, name);
    if (!resolved)
        return -1;
    if (RemoteFromLocal(ctx, *resolved)) {
        DlgLoad_Error(ctx, "A local file cannot name a file on a server:\n%s", resolved->c_str());
        return -1;
    }
    if (resolved->size() >= PLOAD_NAME_SIZE) {
        DlgLoad_Error(ctx, "File name is too long:\n%.80s", resolved->c_str());
        return -1;
    }
    if (MissingNestedFile(ctx, *resolved)) {
        Diag_Trace('P', 1, "OpenFile: no file %s", resolved->c_str());
        return -1;
    }
    std::string bytes;
    if (!DlgLoad_State().host->ReadFile(*resolved, bytes))
        return -1;
    if (bytes.size() >= std::size_t(INT32_MAX)) {
        DlgLoad_Error(ctx, "File is too large:\n%s", resolved->c_str());
        return -1;
    }
    FreeOwnBuffer(ctx);
    char *data = static_cast<char *>(std::malloc(bytes.size() + 1));
    if (!data)
        return -1;
    std::memcpy(data, bytes.data(), bytes.size());
    data[bytes.size()] = '\0';
    DlgLoad_State().buffers[data] = ctx;
    std::memcpy(ctx->file_name, resolved->c_str(), resolved->size() + 1);
    ctx->data = data;
    ctx->length = std::int32_t(bytes.size());
    ctx->line = 0;
    ApplyCapabilities(ctx, *DlgLoad_State().root);
    return 0;
}

// A copy of a context shares its original's buffer; only the context that opened it frees
// it, the rest go when the operation ends.
void DlgLoad_CloseFile(pload *ctx)
{
    if (DlgLoad_Ready(ctx, "CloseFile", false))
        FreeOwnBuffer(ctx);
}
