// The Output window's document: at most one, showing the three tabs' text objects, one per
// view; opened and closed through the Output operations.
#pragma once

#include "editor/ui/CEditorDoc.h"
#include "shell/Config.h"

class COutputFrame;
class wxMenu;

// The settings copy of a read-only text window (Output, Call Stack).
Config OutputDoc_TextWindowConfig();
// The text commands that open such a window's context menu, closed by a separator.
void OutputDoc_AppendTextCommands(wxMenu &menu, bool bookmarks);

class COutputDoc : public CEditorDoc {
public:
    COutputDoc();
    ~COutputDoc() override;

    // The open Output document, or none.
    static COutputDoc *Get() { return s_doc; }
    COutputFrame *Frame() const { return m_frame; }

    bool OnCreate(const wxString &path, long flags) override;
    bool OnNewDocument() override;
    bool IsModified() const override { return false; }

    TextObj &GetTextObj() override;
    TextObj &GetViewTextObj(CEditorView *view) override;
    Config &GetDocConfig() override { return m_config; }
    std::unique_ptr<wxMenu> GetContextMenu() override;
    void OnViewInitialUpdate(CEditorView *view) override;
    bool CanAutoScroll() const override;
    bool ShowsCaretPanes() const override { return false; }
    bool CanClearOutput() const override;
    void OnClearOutput(CEditorView *view) override;
    bool OnDblClkLine(CEditorView *view, std::uint32_t line_idx, bool &handled) override;

private:
    Config m_config;
    COutputFrame *m_frame = nullptr;
    static COutputDoc *s_doc;
    wxDECLARE_DYNAMIC_CLASS(COutputDoc);
};
