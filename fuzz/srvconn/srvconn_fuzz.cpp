// Any bytes as what a server sends: they are assembled into frames in pieces of varying
// size, and every frame is read as items, as debug response messages and as a directory
// listing. Nothing may crash, hang or read outside the reply; refusals are decode failures.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "debug/DebugResponse.h"
#include "files/FileAccess.h"
#include "platform/MsgBox.h"
#include "platform/UserException.h"
#include "server/SrvFrame.h"
#include "server/SrvQueue.h"

namespace {

constexpr std::uint32_t kLargestFuzzFrame = 1 << 16;

class QuietBoxes final : public MsgBoxSink {
public:
    int Show(const MsgBoxRequest &box) override { return MsgBox_DefaultResult(box.style); }
    int ShowForThread(const MsgBoxRequest &box) override { return Show(box); }
};

class CountingOutput final : public DebugOutputSink {
public:
    void QueueDebugText(const char *text) override { length += std::strlen(text); }
    void ShowTabOnIdle() override {}
    std::size_t length = 0;
};

// A reply as a local transaction whose written bytes are read back.
std::unique_ptr<SrvQueue> Reply(const std::vector<unsigned char> &payload)
{
    auto queue = std::make_unique<SrvQueue>(nullptr);
    unsigned char *at = queue->PutRaw(payload.size());
    if (!payload.empty())
        std::memcpy(at, payload.data(), payload.size());
    queue->Loopback();
    return queue;
}

void ReadItems(const std::vector<unsigned char> &payload)
{
    auto queue = Reply(payload);
    queue->flags |= SrvQueue_CONVERT;
    try {
        for (;;) {
            std::int16_t kind = 0;
            const char *text = nullptr;
            unsigned char *data = nullptr;
            std::uint32_t size = 0;
            std::int32_t number = 0;
            queue->GetInt16(kind);
            switch (kind & 3) {
            case 0: queue->GetString(text); break;
            case 1: queue->GetObject(data, size); break;
            case 2: queue->GetInt32(number); break;
            default: queue->GetStringRaw(text); break;
            }
        }
    } catch (const UserException &) {
    }
}

void ReadDebugMessages(const std::vector<unsigned char> &payload)
{
    auto queue = Reply(payload);
    CountingOutput output;
    try {
        while (!Debug_ReadMessage(*queue, output)) {
        }
    } catch (const UserException &) {
    }
}

void ReadListing(const std::vector<unsigned char> &payload)
{
    std::unique_ptr<DirList> list = DirList_FromReply(Reply(payload));
    while (list->Next()) {
    }
}

void ReadFrame(const std::vector<unsigned char> &payload)
{
    ReadItems(payload);
    ReadDebugMessages(payload);
    ReadListing(payload);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QuietBoxes boxes;
    MsgBox_SetSink(&boxes);
    SrvFrameReader reader;
    std::size_t at = 0;
    while (at < size) {
        // Each step's first byte chooses how much the "socket" delivers.
        std::size_t piece = 1 + data[at++] % 64;
        std::size_t n = std::min({piece, reader.SpaceSize(), size - at});
        if (n == 0)
            break;
        std::memcpy(reader.Space(), data + at, n);
        at += n;
        SrvFrameReader::Step step = reader.Advance(n);
        if (step == SrvFrameReader::Step::HeaderDone) {
            if (reader.Length() > kLargestFuzzFrame || !reader.StartPayload(true))
                return 0;
            if (reader.Length() == 0)
                step = SrvFrameReader::Step::FrameDone;
        }
        if (step == SrvFrameReader::Step::FrameDone) {
            std::uint32_t length = reader.Length();
            std::vector<unsigned char> payload = reader.TakePayload();
            payload.resize(length);
            ReadFrame(payload);
        }
    }
    return 0;
}
