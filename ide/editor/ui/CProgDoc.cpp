#include "editor/ui/CProgDoc.h"

#include <fstream>
#include <iterator>

#include <wx/log.h>
#include <wx/menu.h>

#include "shell/ui/CKsApp.h"
#include "shell/ui/KsIds.h"

wxIMPLEMENT_DYNAMIC_CLASS(CProgDoc, wxDocument);

namespace {

bool HasProgSuffix(const std::string &path)
{
    static const std::string suffix = ".prog";
    if (path.size() < suffix.size())
        return false;
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(path[path.size() - suffix.size() + i])) !=
            suffix[i])
            return false;
    return true;
}

}  // namespace

CProgDoc::CProgDoc() : m_config(Config::ForDocument(wxGetApp().MasterConfig()))
{
    m_config.InitForDocument();
}

bool CProgDoc::OpenByPath(const char *path, bool)
{
    wxDocTemplate *program = wxGetApp().GetProgTemplate();
    if (!program)
        return false;
    wxDocManager *manager = program->GetDocumentManager();
    if (!path) {
        wxDocument *doc = program->CreateDocument(wxEmptyString, wxDOC_NEW);
        if (doc && !doc->OnNewDocument()) {
            doc->DeleteAllViews();
            return false;
        }
        return doc != nullptr;
    }
    return manager->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT) != nullptr;
}

CProgDoc *CProgDoc::FindByName(const std::string &name)
{
    for (wxDocument *doc : wxGetApp().GetProgTemplate()->GetDocumentManager()->GetDocumentsVector())
        if (auto *prog = dynamic_cast<CProgDoc *>(doc); prog && prog->GetPathName() == name)
            return prog;
    return nullptr;
}

void CProgDoc::GoToProgLine(std::uint16_t, std::uint16_t, bool, bool) {}

void CProgDoc::ClearBreakpoints() {}

bool CProgDoc::OnNewDocument()
{
    if (!wxDocument::OnNewDocument())
        return false;
    LoadText("");
    return true;
}

// Text lines as a loader reads them: one CR before each LF dropped, not recorded for undo.
void CProgDoc::LoadText(const std::string &bytes)
{
    m_text.Clear();
    m_text.SetFlag(TextObj_NO_UNDO);
    std::size_t start = 0;
    do {
        std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r' && end < bytes.size())
            line.pop_back();
        std::erase(line, '\0');
        (new TextLine(&m_text))->InsertNative(0, line.c_str(), line.size());
        start = end + 1;
    } while (start <= bytes.size());
    m_text.ClearFlag(TextObj_NO_UNDO | TextObj_MODIFIED);
}

bool CProgDoc::OnOpenDocument(const wxString &filename)
{
    std::ifstream in(filename.fn_str(), std::ios::binary);
    if (!in) {
        wxLogError("\"%s\" could not be opened.", filename);
        return false;
    }
    const std::string path = filename.utf8_string();
    m_config.file.mode = HasProgSuffix(path) ? CfgFileMode_BinaryPROGv6 : CfgFileMode_Text_CRLF;
    LoadText(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    SetDocumentSaved(true);
    SetPathName(path, true);
    Modify(false);
    UpdateAllViews();
    return true;
}

// Writing the program format comes with the program document; until then nothing is
// written, so that a file is never replaced by an empty one.
bool CProgDoc::DoSaveDocument(const wxString &filename)
{
    wxLogError("\"%s\": Failed to save file.", filename);
    return false;
}

void CProgDoc::SetDocModified(bool modified)
{
    Modify(modified);
}

int CProgDoc::GetFileMode()
{
    return m_config.file.mode;
}

std::unique_ptr<wxMenu> CProgDoc::GetContextMenu()
{
    auto menu = std::make_unique<wxMenu>();
    auto *popup = new wxMenu;
    popup->Append(ID_EDIT_CUT, "Cu&t");
    popup->Append(ID_EDIT_COPY, "&Copy");
    popup->Append(ID_EDIT_PASTE, "&Paste");
    popup->AppendSeparator();
    popup->Append(ID_EDIT_SELECT_ALL, "Select &All");
    menu->AppendSubMenu(popup, "Edit");
    return menu;
}

bool CProgDoc::GetExecLine(std::uint16_t &prog_line)
{
    prog_line = m_execLine;
    return m_execLine != 0;
}

bool CProgDoc::OnUpdateProgLine(wxUpdateUIEvent &state)
{
    const bool shown =
        m_config.file.IsProgramMode() && (m_config.program.flags & CfgProgram::ShowLineNumber);
    state.Enable(shown);
    return shown;
}
