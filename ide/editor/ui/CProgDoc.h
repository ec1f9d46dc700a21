// The program document. This version reads a file's text and shows it read-only; the
// program document replaces it.
#pragma once

#include <cstdint>
#include <string>

#include "editor/ui/CEditorDoc.h"

class CProgDoc : public CEditorDoc {
public:
    // Opens (or, with a null path, creates) a document through the program template.
    static bool OpenByPath(const char *path, bool allow_plugin);
    // The open program document of that file, null when none.
    static CProgDoc *FindByName(const std::string &name);

    void GoToProgLine(uint16_t first_line, uint16_t line, bool mark, bool activate);
    void ClearBreakpoints();

    bool OnOpenDocument(const wxString &filename) override;
    const std::string &Text() const { return m_text; }

private:
    std::string m_text;
    wxDECLARE_DYNAMIC_CLASS(CProgDoc);
};
