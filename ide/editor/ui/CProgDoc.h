// The program and text document. This version holds the file's text lines in a TextObj
// with a settings copy; compiling, saving and the program format come with the program
// document.
#pragma once

#include <cstdint>
#include <string>

#include "editor/TextObj.h"
#include "editor/ui/CEditorDoc.h"
#include "shell/Config.h"

class CProgDoc : public CEditorDoc {
public:
    CProgDoc();

    // Opens (or, with a null path, creates) a document through the program template.
    static bool OpenByPath(const char *path, bool allow_plugin);
    // The open program document of that file, null when none.
    static CProgDoc *FindByName(const std::string &name);

    void GoToProgLine(std::uint16_t first_line, std::uint16_t line, bool mark, bool activate);
    void ClearBreakpoints();

    bool OnNewDocument() override;
    bool OnOpenDocument(const wxString &filename) override;
    bool DoSaveDocument(const wxString &filename) override;

    void SetDocModified(bool modified) override;
    int GetFileMode() override;
    std::unique_ptr<wxMenu> GetContextMenu() override;
    Config &GetDocConfig() override { return m_config; }
    TextObj &GetTextObj() override { return m_text; }
    void SetExecLine(std::uint16_t prog_line) override { m_execLine = prog_line; }
    bool GetExecLine(std::uint16_t &prog_line) override;
    bool OnUpdateProgLine(wxUpdateUIEvent &state) override;

private:
    void LoadText(const std::string &bytes);

    TextObj m_text;
    Config m_config;
    std::uint16_t m_execLine = 0;
    wxDECLARE_DYNAMIC_CLASS(CProgDoc);
};
