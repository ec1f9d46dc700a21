// The start-up and login exchange that opens every outgoing connection. Neither its payloads
// nor the password or the response ever reach a trace.
#include <algorithm>
#include <cstring>

#include "platform/Diag.h"
#include "platform/UserException.h"
#include "pwcrypt.h"
#include "server/PswdCipher.h"
#include "server/SrvConn.h"
#include "server/SrvLogin.h"
#include "server/SrvQueue.h"

namespace {

// The client's identification: the peer protocol fixes these values.
constexpr char kMagic[] = "KS.KESTD";
constexpr std::int16_t kStartupVersion = 5;
constexpr std::int16_t kStartupCode = 1234;
constexpr const char *kClientPlatform = "WIN32/Ix86";
constexpr const char *kClientCharset = "ISO8859/1";

}  // namespace

void SrvLogin_WriteStartup(SrvQueue &queue)
{
    std::memcpy(queue.PutRaw(sizeof kMagic - 1), kMagic, sizeof kMagic - 1);
    queue.PutInt16(kStartupVersion);
    queue.PutInt16(kStartupCode);
    queue.PutString(kClientPlatform);
    queue.PutString(kClientCharset);
}

namespace {

// Sends the request and reads the status; a refusal shows the server's text under that
// number.
bool Exchange(SrvQueue &queue, int step, const std::string &name)
{
    queue.flags |= SrvQueue_STARTUP;
    queue.Go();
    std::int16_t status = 0;
    queue.GetInt16(status);
    if (status == 0)
        return true;
    const char *text = nullptr;
    queue.GetString(text);
    Diag_GeneralFailure("Unable to establish connection [%d]:\n%s\n%s", step, text, name.c_str());
    return false;
}

bool LoginSteps(SrvQueue &queue, const SrvConn &conn)
{
    std::string name = conn.GetName();
    SrvLogin_WriteStartup(queue);
    if (!Exchange(queue, 1, name))
        return false;
    // The challenge is the cipher's key text: its bytes count, not the letters they spell.
    const char *challenge = nullptr;
    queue.GetStringRaw(challenge);
    int table = Pswd_KeyTableStatus();
    if (table != PWCRYPT_TABLE_OK) {
        Diag_GeneralFailure("Unable to establish connection [3]:\n%s\n%s",
                            Pswd_KeyTableMessage(table).c_str(), name.c_str());
        return false;
    }
    std::string response = PswdEncrypt(conn.password, challenge);
    queue.Reset();
    queue.PutInt16(SrvOp_LOGIN);
    queue.PutString(conn.login.c_str());
    queue.PutString(response.c_str());
    std::fill(response.begin(), response.end(), '\0');
    return Exchange(queue, 2, name);
}

}  // namespace

// The login's own transaction uses up no id: the first transaction of a connection is 1.
bool SrvConn::StartupTransaction()
{
    std::uint32_t ids = next_id;
    // The strings of this connection travel in the set the start-up declares.
    charset = *SrvCharset_Named(kClientCharset);
    flags |= SrvConn_SYNC;
    bool ok = false;
    try {
        SrvQueue queue(this);
        ok = LoginSteps(queue, *this);
    } catch (const UserException &) {
        ok = false;
    }
    next_id = ids;
    flags &= ~SrvConn_SYNC;
    if (ok)
        flags |= SrvConn_LOGGED_IN;
    Diag_Trace('N', 3, "SrvConn::StartupTransaction() %s, login=%s", ok ? "succeeded" : "failed",
               login.c_str());
    return ok;
}
