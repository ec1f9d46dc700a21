/*
 * Ties the wxWidgets document to ProgDocCore, which does the reading, compiling and saving, and
 * answers the core's questions with dialogs, the Build tab and the status bar. Settings live
 * twice, in m_config and in the core: ToCore pushes them before an operation that depends on them,
 * and FromCore fetches mode, codepage and digest after the core has created or loaded a text.
 * Opening and creating also pick up the explorer's pending request. Breakpoints are marks on the
 * text lines, copied to the workbench's global list by StoreBreakpoints.
 */
#include "editor/ui/CProgDoc.h"
#include "shell/ui/Workbench.h"

#include <climits>
#include <cstdlib>

#include <wx/menu.h>

#include "editor/DocSettings.h"
#include "editor/EditorDocPath.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CPasswdDlg.h"
#include "editor/ui/EditorHost.h"
#include "editor/ui/Output.h"
#include "editor/ui/SessionRestore.h"
#include "files/ExploreRequest.h"
#include "platform/Diag.h"
#include "platform/MsgBox.h"
#include "shell/FileComboRows.h"
#include "shell/PluginID.h"
#include "shell/ui/CommandTable.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/StatusBar.h"

wxIMPLEMENT_DYNAMIC_CLASS(CProgDoc, wxDocument);

namespace {

constexpr int kBuildTab = 0;

// The path with links and "." and ".." resolved; as given when it cannot be (a new file).
std::string RealPath(const std::string &path)
{
    char resolved[PATH_MAX];
    // realpath needs the file to exist, so the name of a file not yet written comes back
    // unchanged, even when it is relative.
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// Modes 1 and 2 have no room for a password.
bool ModeDropsProtection(int mode)
{
    return mode == CfgFileMode_BinaryPROG || mode == CfgFileMode_BinaryPROGv5;
}

}  // namespace

// The document passes itself to the core as its host, through the private ProgDocHost base.
CProgDoc::CProgDoc() : m_config(Config::ForDocument(Workbench::Get().MasterConfig())), m_core(*this)
{
    m_config.InitForDocument();
}

CProgDoc::~CProgDoc()
{
    // OnCloseDocument deletes the copy as well; this covers a document destroyed without going
    // through it.
    m_core.DeleteAutosaveFile();
}

// The cases are tried in order: a null path makes a new document, then a plug-in may claim the
// type, then a document already open is brought forward, and only then is the file loaded.
bool CProgDoc::OpenByPath(const char *path, bool allow_plugin)
{
    wxDocTemplate *program = Workbench::Get().ProgramTemplate();
    if (!program)
        return false;
    if (!path)
        return CreateNew() != nullptr;
    // A plug-in claims the files of its types: they open as its documents.
    if (allow_plugin) {
        const PluginMatch match = FileOpenAs_FindPluginFileType(FileCombo_LoadedPlugins(), path);
        // Once a plug-in matches, its answer is final: if it fails to open the file, the program
        // template is not tried.
        if (match.plugin) {
            PluginID *id = FileCombo_PluginID(match.plugin);
            return id && id->OpenDocument(path, match.type);
        }
    }
    if (CProgDoc *open = FindByName(RealPath(path))) {
        open->GoToProgLine(0, 0, false, true);
        return true;
    }
    // wxDOC_SILENT keeps the document manager from asking for a file; with a path given it goes on
    // to OnOpenDocument.
    return program->GetDocumentManager()->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT) !=
           nullptr;
}

CProgDoc *CProgDoc::CreateNew()
{
    wxDocTemplate *program = Workbench::Get().ProgramTemplate();
    wxDocument *doc = program ? program->CreateDocument(wxEmptyString, wxDOC_NEW) : nullptr;
    // Creating through the template directly does not run OnNewDocument, so it is called here.
    // When it refuses, deleting the views also disposes of the document, as wxWidgets drops a
    // document with its last view.
    if (doc && !doc->OnNewDocument()) {
        doc->DeleteAllViews();
        return nullptr;
    }
    return dynamic_cast<CProgDoc *>(doc);
}

// A document's name is its path, else its title; paths are compared byte for byte, both
// resolved.
CProgDoc *CProgDoc::FindByName(const std::string &name)
{
    // Documents with a path are compared with the resolved name, untitled ones with the name as
    // given. So "src/../A.PROG" finds the open A.PROG by its full path, while a title is not
    // turned into a path first.
    const std::string real = RealPath(name);
    for (wxDocument *doc :
         Workbench::Get().ProgramTemplate()->GetDocumentManager()->GetDocumentsVector())
        if (auto *prog = dynamic_cast<CProgDoc *>(doc);
            prog && prog->GetDocName() == (prog->GetPathName().empty() ? name : real))
            return prog;
    return nullptr;
}

std::string CProgDoc::GetDocName()
{
    return GetPathName().empty() ? Title() : GetPathName();
}

std::string CProgDoc::Title()
{
    return GetTitle().utf8_string();
}

CEditorView *CProgDoc::FirstView()
{
    return GetViews().empty() ? nullptr : dynamic_cast<CEditorView *>(GetViews().front());
}

void CProgDoc::RepaintViews()
{
    UpdateAllViews();
}

CEditorView *CProgDoc::ShowFirstView(bool activate)
{
    CEditorView *view = FirstView();
    if (view && activate)
        view->BringForward();
    return view;
}

void CProgDoc::GoToProgLine(std::uint16_t first_line, std::uint16_t line, bool mark, bool activate)
{
    CEditorView *view = ShowFirstView(activate);
    if (view && first_line != 0)
        view->GoToProgLine(first_line, line, mark);
}

void CProgDoc::GoToLine(std::uint32_t line_idx, bool activate)
{
    if (CEditorView *view = ShowFirstView(activate))
        view->GoToLine(line_idx);
}

void CProgDoc::ClearBreakpoints()
{
    // Only the marks in the text go here; the global breakpoint list is not touched.
    for (TextLine *line = GetTextObj().FirstLine(); line; line = line->Next())
        line->ClearFlag(TextLine_BREAKPOINT);
    RepaintViews();
}

void CProgDoc::RemoveBreakpointAll(const CfgBreakpoint &record)
{
    // The record may belong to a program that is open or not; only documents where the core really
    // cleared a mark are repainted.
    for (wxDocument *doc :
         Workbench::Get().ProgramTemplate()->GetDocumentManager()->GetDocumentsVector())
        if (auto *prog = dynamic_cast<CProgDoc *>(doc);
            prog && prog->m_core.ClearBreakpoint(record))
            prog->RepaintViews();
    Workbench::Get().Breakpoints().SetModified(true);
}

// --- settings copy and core ----------------------------------------------------------------

void CProgDoc::ToCore()
{
    // Indent and tab sizes come from the edit item chosen for this file's settings, so they can
    // differ between documents.
    const CfgEditItem &item = m_config.edit.GetItemFor(m_config.file);
    ProgCompileSettings &settings = m_core.settings;
    settings.start_line = m_config.program.startLine;
    settings.line_increment = m_config.program.lineIncrement;
    settings.re_indent = (m_config.program.flags & CfgProgram::ReIndent) != 0;
    settings.indent_size = item.indentSize;
    settings.tab_size = item.tabSize;
    settings.space_depend = (m_config.program.flags & CfgProgram::SpaceDepend) != 0;
    settings.syntax_check = (m_config.program.flags & CfgProgram::SyntaxCheck) != 0;
    // These three are overwritten from m_config on each call. A value the core has changed must
    // therefore be fetched with FromCore first, or the next ToCore puts the old one back.
    m_core.SetFileMode(m_config.file.mode);
    m_core.SetCodepage(m_config.file.codepage);
    m_core.SetDigest(m_config.file.password);
}

void CProgDoc::FromCore()
{
    // The core may have settled on another mode, codepage or digest than it was given, for
    // instance when a file was opened with automatic mode or after a password was entered.
    m_config.file.mode = m_core.FileMode();
    m_config.file.codepage = m_core.Codepage();
    m_config.file.password = m_core.Digest();
    DocSettings_ApplyTextModes(m_config, m_core.Text());
    // A document may have no DocID yet; the auto-save interval is then left alone.
    if (DocID *id = GetDocId())
        id->SetAutoSave(m_config.file.AutoSaveMinutes(Workbench::Get().MasterConfig().general));
}

void CProgDoc::ApplyDocConfig()
{
    wxBusyCursor wait;
    ToCore();
    const DocSettingsEffect effect =
        DocSettings_Apply(Workbench::Get().MasterConfig().general, m_config, m_core.Text());
    if (DocID *id = GetDocId())
        id->SetAutoSave(effect.autoSaveMinutes);
    // Set only when the new settings changed the text's state as modified; the flag is not cleared
    // here.
    if (effect.modified)
        Modify(true);
    FollowFileMode();
}

// --- open, save, close ---------------------------------------------------------------------

// A file the explorer asked to create is named at once; one already open is brought forward
// instead.
bool CProgDoc::OnNewDocument()
{
    // Copied, so the later steps see the same request even if the global one changes meanwhile.
    const ExploreOpenRequestData request = ExploreOpenRequest;
    const bool named = request.active && !request.file_name.empty();
    if (named)
        if (CProgDoc *open = FindByName(request.file_name); open && open != this) {
            // The user gets the open document instead, and false makes CreateNew discard this one.
            open->GoToProgLine(0, 0, false, true);
            return false;
        }
    if (!wxDocument::OnNewDocument())
        return false;
    const int requested = ExploreRequest_FileMode(request);
    // Without a named request the workbench's mode for new files applies. With one, the requested
    // mode is taken, unless it is automatic: then the file name decides.
    m_config.file.mode = !named ? Workbench::Get().NewFileMode()
                         : requested == CfgFileMode_Auto
                             ? ProgDocCore::ModeForName(request.file_name)
                             : requested;
    // New works on the settings pushed here, and FromCore must come before the title, which
    // depends on the final mode.
    ToCore();
    m_core.New(m_config.file.mode);
    FromCore();
    // The file may not exist yet, so it is kept out of the recent files list.
    if (named)
        SetPathName(request.file_name, false);
    else
        SetTitle(wxString::FromUTF8(ProgDocCore::NewTitle(m_config.file.mode)));
    EditorHost::Get().AddDoc(this);
    EditorHost::Get().ShowDocumentsTab();
    ApplyReadOnly(request);
    return true;
}

bool CProgDoc::OnOpenDocument(const wxString &filename)
{
    const ExploreOpenRequestData request = ExploreOpenRequest;
    const std::string path = RealPath(filename.utf8_string());
    ToCore();
    wxBusyCursor wait;
    // Set before Open, because the core may call AskPassword while opening and that dialog shows
    // this path.
    m_openingPath = path;
    if (!m_core.Open(path, ExploreRequest_FileMode(request),
                     m_config.edit.GetItemFor(m_config.file).tabSize))
        return false;
    FromCore();
    // Needs the loaded text: the records of the global list become marks on its lines.
    m_core.ApplyBreakpoints(Workbench::Get().Breakpoints());
    SetDocumentSaved(true);
    SetPathName(path, true);
    // Comes after loading and naming, so the document starts out unmodified.
    Modify(false);
    EditorHost::Get().ShowSegments(this, m_core.Segments());
    EditorHost::Get().ShowDocumentsTab();
    ApplyReadOnly(request);
    UpdateAllViews();
    // Asked once the document shows; a document closed first is not asked about.
    CallAfter([this] { SessionRestore_OfferFor(*this); });
    return true;
}

void CProgDoc::RestoreSessionCopy(const std::string &copy, const std::vector<std::string> &lines)
{
    m_core.RestoreCopy(copy, lines);
    // The restored lines differ from what was opened as far as the document is concerned, so it
    // counts as unsaved.
    Modify(true);
    UpdateAllViews();
}

bool CProgDoc::OpenDebugFile(const std::string &runtime_name, FileReader &reader)
{
    ToCore();
    wxBusyCursor wait;
    if (!m_core.OpenDebugCopy(reader))
        return false;
    FromCore();
    // Set after FromCore has refreshed the file settings. A successful save clears both flags
    // together with m_debugCopy, and the document becomes an ordinary file.
    m_config.file.flags |= CfgFile::Locked | CfgFile::ReadOnly;
    m_debugCopy = true;
    SetTitle(wxString::FromUTF8(EditorDoc_TitleOf(runtime_name)));
    Modify(false);
    UpdateAllViews();
    return true;
}

// The explorer's "Read-only" box.
void CProgDoc::ApplyReadOnly(const ExploreOpenRequestData &request)
{
    if (!request.active || !request.read_only)
        return;
    // The switch is kept twice: on the text object and in the document's settings.
    m_core.Text().SetFlag(TextObj_READONLY);
    m_config.file.flags |= CfgFile::ReadOnly;
}

bool CProgDoc::OnCloseDocument()
{
    // Must run before the base class closes the document, while the marks can still be read from
    // the text.
    StoreBreakpoints();
    m_core.DeleteAutosaveFile();
    return wxDocument::OnCloseDocument();
}

void CProgDoc::StoreBreakpoints(bool temp_stops)
{
    if (m_core.StoreBreakpoints(Workbench::Get().Breakpoints(), temp_stops))
        RepaintViews();
}

bool CProgDoc::DoSaveDocument(const wxString &filename)
{
    // Settings may have changed since the last core call, so they are pushed again before writing.
    ToCore();
    wxBusyCursor wait;
    const bool saved = m_core.Save(filename.utf8_string());
    RepaintViews();
    return saved;
}

// An untitled document proposes its title with the mode's extension, in the explorer's save
// directory (a debug copy's title is the runtime's file name); a named one its path.
std::string CProgDoc::SaveAsProposal()
{
    // A program titled "Program1" proposes "Program1.PROG", in a text mode "Program1.txt".
    if (!GetPathName().empty())
        return GetPathName();
    if (m_debugCopy)
        return GetTitle().utf8_string();
    return GetTitle().utf8_string() + (m_config.file.IsProgramMode() ? ".PROG" : ".txt");
}

bool CProgDoc::KeepsProtection()
{
    // The user is asked only when there is a password to lose and the mode cannot hold one.
    if (m_config.file.password.empty() || !ModeDropsProtection(m_config.file.mode))
        return true;
    return MsgBox_Show("This file mode cannot keep the program's password.\n"
                       "Save the program without protection?",
                       "Save File", MsgBox_YesNo | MsgBox_IconQuestion) == MsgBox_IdYes;
}

// The Save As explorer saves through this too.
bool CProgDoc::OnSaveDocument(const wxString &filename)
{
    // The question comes before writing, so answering No leaves the file on disk as it was.
    if (!KeepsProtection() || !DoSaveDocument(filename))
        return false;
    // Dropped only after the save succeeded; a failed one keeps the password. The core gets the
    // empty digest with the next ToCore.
    if (ModeDropsProtection(m_config.file.mode))
        m_config.file.password.clear();
    m_config.file.flags &= ~(CfgFile::Changed | CfgFile::ReadOnly | CfgFile::Locked);
    m_debugCopy = false;
    SetPathName(filename.utf8_string(), true);
    SetDocumentSaved(true);
    Modify(false);
    // Comes last, once the file is written and the document carries its final path, since
    // breakpoint records name files.
    StoreBreakpoints();
    return true;
}

bool CProgDoc::SaveDoc(bool save_as)
{
    // A document without a path goes to the Save As explorer even on a plain Save; the explorer
    // comes back through OnSaveDocument.
    if (save_as || GetPathName().empty())
        return EditorHost::Get().SaveAs(this, SaveAsProposal());
    return OnSaveDocument(wxString::FromUTF8(GetPathName()));
}

void CProgDoc::SetPathName(const std::string &path, bool add_to_mru)
{
    // A file that did not exist when the document was named could not be resolved then;
    // OnSaveDocument calls this again after writing, when it can be.
    CEditorDoc::SetPathName(RealPath(path), add_to_mru);
}

bool CProgDoc::CanSaveAs() const
{
    return true;
}

void CProgDoc::AdjustFileName(std::string &path)
{
    ProgDocCore::AdjustFileName(path, m_config.file.mode);
}

bool CProgDoc::NeedsAutoSave()
{
    const TextObj &text = m_core.Text();
    // The switch must be on and the text changed but not yet copied. A text already marked as
    // auto-saved is skipped until that mark is gone.
    return (m_config.general.flags & CfgGeneral::AutoSave) != 0 &&
           text.TestFlag(TextObj_MODIFIED) && !text.TestFlag(TextObj_AUTOSAVED);
}

wxString CProgDoc::MarkTitleModified() const
{
    return IsModified() ? GetTitle() + " *" : GetTitle();
}

// The copy is named after the document and its address, unique while it is open.
std::string CProgDoc::AutoSaveCopyName() const
{
    return m_config.general.GetAutoSaveFileName(
        GetPathName(), static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(this)));
}

void CProgDoc::OnAutoSave()
{
    // A failure goes to the status bar, so a background copy does not interrupt typing with a box.
    if (!m_core.AutoSave(AutoSaveCopyName()))
        Status("Auto-save failed.");
}

std::string CProgDoc::KeepAutoSaveCopy()
{
    // An empty result tells the caller that there is no copy; the reason is only traced.
    std::string copy = AutoSaveCopyName();
    if (m_core.KeepAutoSaveCopy(copy))
        return copy;
    Diag_Trace('D', 0, "CProgDoc::KeepAutoSaveCopy() no copy written: %s", GetDocName().c_str());
    return {};
}

// --- editing -------------------------------------------------------------------------------

void CProgDoc::SetDocModified(bool modified)
{
    Modify(modified);
}

void CProgDoc::SetFileMode(int mode)
{
    // Written to both sides. Changing the core alone would be undone by the next ToCore.
    m_config.file.mode = mode;
    m_core.SetFileMode(mode);
    DocSettings_ApplyTextModes(m_config, m_core.Text());
    FollowFileMode();
}

// A text document has no segments to browse and shows its bytes as they are.
void CProgDoc::FollowFileMode()
{
    if (!m_config.file.IsProgramMode())
        EditorHost::Get().ShowSegments(this, m_core.Segments());
    RepaintViews();
}

int CProgDoc::GetFileMode()
{
    return m_config.file.mode;
}

bool CProgDoc::BeginLineEdit(TextLine *line)
{
    return m_core.BeginLineEdit(line);
}

bool CProgDoc::EndLineEdit(TextLine *line)
{
    // Finishing a line can re-indent and check its syntax, so the core needs the current settings
    // first.
    ToCore();
    return m_core.EndLineEdit(line);
}

bool CProgDoc::CanCompile()
{
    return m_config.file.IsProgramMode();
}

bool CProgDoc::Compile()
{
    ToCore();
    wxBusyCursor wait;
    const bool compiled = m_core.Compile(false);
    // The browse tree and the views are refreshed whether or not the compile succeeded.
    EditorHost::Get().ShowSegments(this, m_core.Segments());
    RepaintViews();
    return compiled;
}

void CProgDoc::SetExecLine(std::uint16_t prog_line)
{
    m_execLine = prog_line;
}

bool CProgDoc::GetExecLine(std::uint16_t &prog_line)
{
    prog_line = m_execLine;
    // 0 stands for no current line, so callers set 0 to remove it.
    return m_execLine != 0;
}

// The browse tree follows the active program, back to the segment the user had selected.
void CProgDoc::OnActivateDoc(bool activate)
{
    EditorHost &host = EditorHost::Get();
    // Leaving stores the tree's selection; returning restores it. With nothing stored (-1), or
    // when the segment can no longer be selected, for example after a compile that removed it, the
    // document's own node is selected.
    if (!activate)
        m_xrefSegment = host.SelectedSegment(this);
    else if (m_xrefSegment < 0 || !host.SelectSegment(this, m_xrefSegment))
        host.SelectDoc(this);
}

bool CProgDoc::ShowsProgLines() const
{
    return m_config.file.IsProgramMode() && (m_config.program.flags & CfgProgram::ShowLineNumber);
}

// Only a numbered line of a program can hold a breakpoint.
TextLine *CProgDoc::GetBreakLine(std::uint32_t line_idx)
{
    TextLine *line = GetTextObj().Line(line_idx);
    // An index past the end may give no line, hence the null check before the line number is read.
    return m_config.file.IsProgramMode() && line && line->prog_line != 0 ? line : nullptr;
}

// A run stops where a breakpoint could: on a line with a program line number. The stop
// travels in the breakpoint list, which names files; a program never saved has none.
TextLine *CProgDoc::GetRunToLine(std::uint32_t line_idx)
{
    return m_core.Path().empty() ? nullptr : GetBreakLine(line_idx);
}

bool CProgDoc::ToggleBreakpoint(std::uint32_t line_idx)
{
    TextLine *line = GetBreakLine(line_idx);
    if (!line)
        return false;
    if (line->TestFlag(TextLine_BREAKPOINT))
        line->ClearFlag(TextLine_BREAKPOINT);
    else
        line->SetFlag(TextLine_BREAKPOINT);
    // Setting or removing a breakpoint by hand also ends a temporary stop on the same line.
    line->ClearFlag(TextLine_TEMPSTOP);
    // The global list is rebuilt from the marks, so this has to follow the flag changes above.
    StoreBreakpoints();
    RepaintViews();
    return true;
}

std::unique_ptr<wxMenu> CProgDoc::GetContextMenu()
{
    auto menu = std::make_unique<wxMenu>();
    // Bookmark stays disabled: nothing keeps bookmarks in a program.
    Commands_FillMenu(*menu, {ID_EDIT_UNDO,      ID_EDIT_REDO,       0,
                              ID_EDIT_CUT,       ID_EDIT_COPY,       ID_EDIT_PASTE,
                              ID_EDIT_DELETE,    ID_EDIT_SELECT_ALL, 0,
                              ID_EDIT_INDENT,    ID_EDIT_OUTDENT,    0,
                              ID_EDIT_FIND,      ID_EDIT_FIND_NEXT,  ID_EDIT_REPLACE,
                              ID_EDIT_GOTO_LINE, ID_EDIT_BOOKMARK,   0,
                              ID_EDIT_LINEDRAW,  ID_ATTR_INVERSE,    ID_ATTR_BLINK,
                              ID_ATTR_UNDERLINE, ID_ATTR_HALFBRIGHT, 0,
                              ID_EDIT_PROPERTIES},
                      MenuKind::ProgramEditor);
    return menu;
}

// --- ProgDocHost ---------------------------------------------------------------------------

void CProgDoc::ShowBox(const std::string &text, Icon icon)
{
    MsgBox_Show(text.c_str(), nullptr,
                MsgBox_Ok | (icon == Icon::Stop ? MsgBox_IconError : MsgBox_IconWarning));
}

std::optional<std::string> CProgDoc::AskPassword()
{
    std::string digest;
    // The check box is remembered here but acted on in PasswordAccepted, so a digest is offered to
    // the list only after the core has accepted it.
    if (!AskProgramPassword(m_openingPath, digest, m_addPasswordToList))
        return std::nullopt;
    // A cancelled dialog gives no value, as opposed to a digest; the core can tell the two apart.
    return digest;
}

void CProgDoc::PasswordAccepted(const std::string &digest)
{
    if (m_addPasswordToList)
        AddToPasswordList(digest);
}

// The document's own digest (a reopened program), then the password list in its order.
std::vector<std::string> CProgDoc::SavedDigests()
{
    std::vector<std::string> digests;
    // Putting the document's own digest first lets a reopened program be tried with it before the
    // list.
    if (!m_config.file.password.empty())
        digests.push_back(m_config.file.password);
    for (const PasswdINFO &row : Passwd_LoadList())
        digests.push_back(row.pswdMD5);
    return digests;
}

void CProgDoc::Message(const std::string &text, const std::string &title)
{
    MsgBox_Show(text.c_str(), title.c_str(), MsgBox_Ok | MsgBox_IconWarning);
}

void CProgDoc::ClearBuild(const std::string &source_name)
{
    // The old lines go first, then the tab is tied to the new source, so earlier output is not
    // left under the new name.
    Output_ClearTab(kBuildTab);
    Output_SetTabFile(kBuildTab, source_name.c_str());
    Output_ShowTab(kBuildTab);
}

void CProgDoc::BuildLine(const std::string &text, std::uint32_t ident)
{
    Output_AppendText(kBuildTab, text.c_str(), ident);
}

bool CProgDoc::Confirm(const std::string &question)
{
    // No is the default button, so pressing Enter without reading does not confirm.
    return MsgBox_Show(question.c_str(), nullptr,
                       MsgBox_YesNo | MsgBox_IconQuestion | MsgBox_DefButton2) == MsgBox_IdYes;
}

void CProgDoc::BeginProgress(const std::string &text, std::int64_t range)
{
    // The main window may have no status bar; progress is then silently dropped.
    if (StatusBar *status = Workbench::Get().Status())
        status->SetProgress(text.c_str(), 0, range);
}

void CProgDoc::StepProgress(std::int64_t position)
{
    if (StatusBar *status = Workbench::Get().Status())
        status->StepProgress(position);
    // Called even without a status bar.
    if (s_progressHook)
        s_progressHook(position);
}

void CProgDoc::EndProgress()
{
    if (StatusBar *status = Workbench::Get().Status())
        status->SetProgress(nullptr, 0, 0);
}

void CProgDoc::Status(const std::string &text)
{
    if (StatusBar *status = Workbench::Get().Status())
        status->ShowMessage("%s", text.c_str());
}

void CProgDoc::StatusError(const std::string &text)
{
    if (StatusBar *status = Workbench::Get().Status())
        status->ShowError("%s", text.c_str());
}
