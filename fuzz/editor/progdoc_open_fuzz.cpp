// Files are outside input: random bytes opened as a program and as a text file by the
// document core. Damage gives the reader's box and a failed open, never a crash.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "editor/ProgDocCore.h"
#include "platform/MsgBox.h"

namespace {

// Answers the document's questions as a user who declines would: no password and no confirmation.
// Nothing waits for input.
class QuietHost : public ProgDocHost {
public:
    void ShowBox(const std::string &, Icon) override {}
    std::optional<std::string> AskPassword() override { return std::nullopt; }
    std::vector<std::string> SavedDigests() override { return {}; }
    void Message(const std::string &, const std::string &) override {}
    std::string Title() override { return "Prog1"; }
    void ClearBuild(const std::string &) override {}
    void BuildLine(const std::string &, std::uint32_t) override {}
    void Status(const std::string &) override {}
    void StatusError(const std::string &) override {}
    bool Confirm(const std::string &) override { return false; }
    void BeginProgress(const std::string &, std::int64_t) override {}
    void StepProgress(std::int64_t) override {}
    void EndProgress() override {}
};

// Answers a box with OK at once, so a run cannot stall on it.
class QuietBoxes : public MsgBoxSink {
public:
    int Show(const MsgBoxRequest &) override { return MsgBox_IdOk; }
    int ShowForThread(const MsgBoxRequest &) override { return MsgBox_IdOk; }
};

// The fuzzer's bytes as a file's content.
class BytesReader : public FileReader {
public:
    // The added zero byte lies just past the size given to Attach and keeps the buffer from being
    // empty when the input is. The buffer is not changed after Attach, so the address handed over
    // stays valid.
    BytesReader(const std::uint8_t *data, std::size_t size) : m_bytes(data, data + size)
    {
        m_bytes.push_back(0);
        Attach(m_bytes.data(), static_cast<std::uint32_t>(size));
    }

private:
    std::vector<unsigned char> m_bytes;
};

// Uses a fresh reader, host and document per mode, so nothing carries over through them. The host
// is declared before the document and so outlives it. Compiling follows only a successful decode
// outside text mode.
void OpenAs(int mode, const std::uint8_t *data, std::size_t size)
{
    BytesReader reader(data, size);
    QuietHost host;
    ProgDocCore doc(host);
    doc.SetFileMode(mode);
    if (doc.Decode(reader, 8, "input.prog") && mode != CfgFileMode_Text_LF)
        doc.Compile(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Static, so the sink outlives the single run that installs it; the initializer below is run
    // once per process.
    static QuietBoxes boxes;
    static MsgBoxSink *previous = MsgBox_SetSink(&boxes);
    (void)previous;
    OpenAs(CfgFileMode_BinaryPROGv6, data, size);
    OpenAs(CfgFileMode_Text_LF, data, size);
    return 0;
}
