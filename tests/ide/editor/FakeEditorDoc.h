// A document for the editor view model: a text, a settings copy, and a log of what the
// model asked of its document and window.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "editor/EditorViewModel.h"
#include "editor/TextObj.h"
#include "shell/Config.h"

class FakeEditorDoc : public EditorViewHost {
public:
    TextObj text;
    Config config;
    std::vector<std::string> log;
    int beeps = 0;
    bool dblclk_handled = false;
    bool dblclk_jumps = false;
    std::uint16_t exec_line = 0;
    // Called back when the model ends a line's edit, to see what the model had done by then.
    std::function<void(TextLine *)> on_end_edit;

    // Program mode with IndentSize 10 and TabSize 3: stops at 9, 12, 15 ...
    FakeEditorDoc()
    {
        config.file.mode = CfgFileMode_BinaryPROGv6;
        config.file.codepage = CfgCodepage_ISO8859_1;
        CfgEditItem &item = config.edit.GetItemFor(config.file);
        item.indentSize = 10;
        item.tabSize = 3;
    }

    void Load(const std::vector<std::string> &lines)
    {
        text.SetFlag(TextObj_NO_UNDO);
        for (const std::string &line : lines)
            (new TextLine(&text))->InsertNative(0, line.c_str(), 0);
        text.ClearFlag(TextObj_NO_UNDO | TextObj_MODIFIED);
    }

    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        for (TextLine *line = text.FirstLine(); line; line = line->Next())
            lines.emplace_back(line->Data());
        return lines;
    }

    TextObj &GetTextObj() override { return text; }
    Config &GetDocConfig() override { return config; }
    bool BeginLineEdit(TextLine *line) override
    {
        log.push_back("begin " + std::to_string(line->Index()));
        return false;
    }
    bool EndLineEdit(TextLine *line) override
    {
        log.push_back("end " + std::to_string(line->Index()));
        if (on_end_edit)
            on_end_edit(line);
        return false;
    }
    void SetExecLine(std::uint16_t prog_line) override { exec_line = prog_line; }
    bool OnDblClkLine(std::uint32_t, bool &handled) override
    {
        handled = dblclk_handled;
        return dblclk_jumps;
    }
    void SetDocModified(bool) override {}
    void ShowProperties() override { log.push_back("properties"); }
    void ShowMessage(const char *message) override { log.push_back(message); }
    void Beep() override { ++beeps; }
    void UpdateOtherViews(EditorHint hint, std::uint32_t, std::uint32_t) override
    {
        if (hint != EditorHint_REPAINT)
            log.push_back("hint " + std::to_string(int(hint)));
    }
};

// A model over a fake document in a window of 80 x 25 cells of 8 x 16 pixels.
struct ViewFixture {
    FakeEditorDoc doc;
    EditorViewModel view{doc};

    explicit ViewFixture(const std::vector<std::string> &lines, int cols = 80, int rows = 25)
    {
        doc.Load(lines);
        view.SetMetrics(8, 16);
        view.Resize(EditorViewModel::kGutter + cols * 8, rows * 16);
        view.InitialUpdate();
        view.SetFocus(true);
    }
    // Puts the caret at a place without running the line-edit protocol.
    void At(std::uint32_t line, std::uint32_t col)
    {
        std::uint32_t state[4] = {line, col, view.TopRow(), view.LeftCol()};
        view.RestoreViewState(state);
    }
    int X(std::uint32_t col) const { return EditorViewModel::kGutter + int(col) * 8; }
    int Y(std::uint32_t row) const { return int(row) * 16 + 8; }
};
