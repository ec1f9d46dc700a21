// Clipboard text is outside input: random bytes pasted at random places of a text, with
// attribute and colour mode on or off, then copied, undone and redone. Nothing may crash,
// and a copy never carries a NUL.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editor/EditorViewModel.h"

namespace {

class FuzzDoc : public EditorViewHost {
public:
    TextObj text;
    Config config;

    TextObj &GetTextObj() override { return text; }
    Config &GetDocConfig() override { return config; }
    bool BeginLineEdit(TextLine *) override { return false; }
    bool EndLineEdit(TextLine *) override { return false; }
    void SetExecLine(std::uint16_t) override {}
    bool OnDblClkLine(std::uint32_t, bool &handled) override
    {
        handled = false;
        return false;
    }
    void SetDocModified(bool) override {}
    void ShowProperties() override {}
    void ShowMessage(const char *) override {}
    void Beep() override {}
    void UpdateOtherViews(EditorHint, std::uint32_t, std::uint32_t) override {}
};

// Input: a mode byte, then pieces of [line, column, length, bytes...].
struct Input {
    const std::uint8_t *data;
    std::size_t size;
    std::uint8_t Byte()
    {
        if (!size)
            return 0;
        --size;
        return *data++;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Input in{data, size};
    FuzzDoc doc;
    const std::uint8_t mode = in.Byte();
    doc.text.SetAttrMode(mode & 1);
    doc.text.SetColorMode(mode & 2);
    doc.text.SetFlag(TextObj_NO_UNDO);
    for (const char *line : {"Start: LOOP",
                             "\x1b\x03"
                             "A = 1",
                             "", "END LOOP"})
        (new TextLine(&doc.text))->InsertNative(0, line, 0);
    doc.text.ClearFlag(TextObj_NO_UNDO);
    EditorViewModel view(doc);
    view.SetMetrics(8, 16);
    view.Resize(16 + 8 * 40, 16 * 10);
    view.InitialUpdate();
    view.SetLineWrap(mode & 4);
    view.SetOverwrite(mode & 8);
    int pastes = 0;
    while (in.size && pastes < 40) {
        std::uint32_t state[4] = {in.Byte(), in.Byte(), 0, 0};
        view.RestoreViewState(state);
        std::size_t length = std::size_t(in.Byte()) * (mode & 16 ? 64 : 1);
        length = std::min(length, in.size);
        view.Paste(std::string(reinterpret_cast<const char *>(in.data), length));
        in.data += length;
        in.size -= length;
        ++pastes;
    }
    view.SelectAll();
    const std::string copied = view.Copy();
    if (copied.find('\0') != std::string::npos)
        std::abort();
    while (doc.text.CanUndo())
        view.Undo();
    while (doc.text.CanRedo())
        view.Redo();
    return 0;
}
