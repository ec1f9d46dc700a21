// The Call Stack window's document: at most one, an editor document over the process-wide
// call-stack text, opened and closed through the Callstack operations.
#pragma once

#include "editor/ui/CEditorDoc.h"
#include "shell/Config.h"

class CCallstackFrame;

// Makes the document template once (the text exists from the start).
void Callstack_InitTemplate();

class CCallstackDoc : public CEditorDoc {
public:
    CCallstackDoc();
    ~CCallstackDoc() override;

    static CCallstackDoc *Get() { return s_doc; }
    CCallstackFrame *Frame() const { return m_frame; }
    CEditorView *View() const { return m_view; }

    bool OnCreate(const wxString &path, long flags) override;
    bool OnNewDocument() override;
    bool IsModified() const override { return false; }
    bool ShowsCaretPanes() const override { return false; }

    TextObj &GetTextObj() override;
    Config &GetDocConfig() override { return m_config; }
    std::unique_ptr<wxMenu> GetContextMenu() override;
    bool OnDblClkLine(CEditorView *view, std::uint32_t line_idx, bool &handled) override;

private:
    Config m_config;
    CCallstackFrame *m_frame = nullptr;
    CEditorView *m_view = nullptr;
    static CCallstackDoc *s_doc;
    wxDECLARE_DYNAMIC_CLASS(CCallstackDoc);
};
