/*
 * Joins the wx document framework to the toolkit-free dialog logic in m_logic. Framework calls
 * such as open, save and close go down to the logic, which calls back through the DlgFileDocUi
 * methods for message boxes, status, files and views. A view learns which dialog it shows from the
 * shared g_next_anchor, which must be set just before CreateView and is cleared after it. The
 * template is made on first use, and the plug-in host opens and creates documents through it by
 * way of OpenThroughTemplate.
 */
#include "dialog/ui/DlgEditDoc.h"
#include "shell/ui/Workbench.h"

#include <sys/stat.h>

#include <map>

#include <wx/utils.h>

#include "dialog/DlgAnchor.h"
#include "dialog/DlgFileLayer.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgPluginHost.h"
#include "dialog/ui/CDlgPaletDoc.h"
#include "dialog/ui/CDlgPropDoc.h"
#include "dialog/ui/DlgEditView.h"
#include "editor/ui/CProgDoc.h"
#include "editor/ui/SessionRestore.h"
#include "explore/ui/Explore.h"
#include "files/ExploreRequest.h"
#include "platform/Diag.h"
#include "platform/MsgBox.h"
#include "platform/PathUtil.h"
#include "platform/SysUtil.h"
#include "shell/CfgExplore.h"
#include "shell/PluginID.h"
#include "shell/ui/PaintOnce.h"
#include "shell/ui/StatusBar.h"

wxIMPLEMENT_DYNAMIC_CLASS(CDlgEditDoc, wxDocument);

namespace {

constexpr const char *kPluginCaption = "Dialog Plug-In";
constexpr unsigned kFilePageMask = 0x800;
constexpr const char *kLocalClipFormat = "KS.DLGOBJ.LOCAL";

// Null until DlgEdit_GetTemplate first runs; AllDocs takes that to mean that no dialog document is
// open.
wxDocTemplate *g_template = nullptr;
DlgAnchor *g_next_anchor = nullptr;
std::unique_ptr<DlgPluginHost> g_host;

// Prefers the current plug-in and falls back to the first one. A document cannot be constructed
// without either, as its logic takes the plug-in by reference.
PluginID &CurrentPlugin()
{
    PluginID *plugin = PluginID::Current() ? PluginID::Current() : PluginID::First();
    KS_ASSERT(plugin);  // "m_Plugin": the template is reached through a plug-in only
    return *plugin;
}

std::vector<CDlgEditDoc *> AllDocs()
{
    // The document manager is shared with the program template, so its list can hold other kinds
    // of document, which the cast leaves out. The result is a list of its own, not a view of the
    // manager's.
    std::vector<CDlgEditDoc *> docs;
    if (!g_template)
        return docs;
    for (wxDocument *doc : g_template->GetDocumentManager()->GetDocumentsVector()) {
        if (auto *dialog = dynamic_cast<CDlgEditDoc *>(doc))
            docs.push_back(dialog);
    }
    return docs;
}

// Activating the frame gives the focus to the notebook's tabs: the keys go to the canvas.
void ActivateView(CDlgEditView &view)
{
    if (auto *frame = dynamic_cast<CDlgEditFrame *>(view.GetFrame())) {
        frame->Raise();
        frame->Activate();
    }
    view.FocusView();
}

// Opens path, or makes an untitled document when path is null. A file that is already open in a
// dialog document is brought to the front instead, which counts as success, so one file does not
// get two documents.
bool OpenThroughTemplate(const char *path)
{
    wxDocTemplate *tmpl = DlgEdit_GetTemplate();
    if (path && CDlgEditDoc::FindByPath(path, true, nullptr))
        return true;
    const wxString name = path ? wxString::FromUTF8(path) : wxString();
    wxDocument *doc = tmpl->CreateDocument(name, path ? wxDOC_SILENT : wxDOC_NEW);
    if (!doc)
        return false;
    const bool ok = path ? doc->OnOpenDocument(name) : doc->OnNewDocument();
    // DeleteAllViews also deletes the document, even one that never got a view, so doc must not be
    // touched after this.
    if (!ok)
        doc->DeleteAllViews();
    return ok;
}

}  // namespace

// m_metrics and m_browse are declared ahead of m_logic in the class and so already exist when the
// logic is constructed; keep that order, as the logic is handed the metrics and this object.
CDlgEditDoc::CDlgEditDoc()
    : m_logic(std::make_unique<DlgFileDoc>(*this, m_metrics, CurrentPlugin(),
                                           Workbench::Get().MasterConfig()))
{
    // Called for its side effect: the first document registers the format, so a failure shows up
    // here and not in the middle of a drag.
    LocalClipFormat();
    ApplyDocConfig();
}

const wxDataFormat &CDlgEditDoc::LocalClipFormat()
{
    // The static registers the name once per process, while the check below runs at each call.
    static const wxDataFormat format(kLocalClipFormat);
    if (format.GetType() == wxDF_INVALID)
        Sys_AssertFailed(
            "!\"CDlgEditDoc::CDlgEditDoc() failed to register local clipboard format\"", __FILE__,
            __LINE__);
    return format;
}

CDlgEditDoc::~CDlgEditDoc()
{
    // The tree's nodes point into the dialogs, which go with the logic.
    m_browse->DropDialogs();
    // From here on BrowseTree() and BrowseLink() give null, so the teardown of the logic finds no
    // tree to call.
    m_browse.reset();
    // The palette is told while the root still exists, so this has to come before the logic is
    // reset.
    DlgPalet_RootClosing(m_logic->Root());
    m_logic.reset();
}

// ---- Framework operations ----

// A file's window is made once its dialogs are read: it shows them from the start and is laid
// out and drawn once, and a file that cannot be read leaves no window behind.
bool CDlgEditDoc::OnCreate(const wxString &path, long flags)
{
    // Returning true without a view tells the framework that the document was created;
    // OnOpenDocument then sees to the view through ShowAnchor.
    return !path.empty() || CEditorDoc::OnCreate(path, flags);
}

// A document the explorer asked to create takes the name and read-only state chosen there.
bool CDlgEditDoc::OnNewDocument()
{
    // A copy, so the name and the read-only state stay as they were at the start even if the
    // shared request changes during the calls below.
    const ExploreOpenRequestData request = ExploreOpenRequest;
    // The framework's part goes first and gives the document its default title; if it fails, the
    // logic is not touched.
    return wxDocument::OnNewDocument() &&
           m_logic->NewDocument(request.active ? request.file_name : std::string(),
                                request.active && request.read_only);
}

bool CDlgEditDoc::OnOpenDocument(const wxString &path)
{
    const ExploreOpenRequestData request = ExploreOpenRequest;
    if (!m_logic->Open(path.utf8_string(), true, request.active && request.read_only))
        return false;
    // The logic may have shown a dialog while opening. If not, the first user dialog gets a view,
    // and a file with no dialog to show counts as a failed open, which OpenThroughTemplate cleans
    // up.
    DlgAnchor *first = m_logic->Root().FirstUserDialog();
    return GetViewsVector().size() > 0 || (first && ShowAnchor(*first, true));
}

bool CDlgEditDoc::CanCloseFrame(CDlgEditView &closing)
{
    // With one frame on dialog A and another on B, closing A's leaves both flags true: A may go if
    // it is marked for removal, and nobody is asked to save because B's frame remains.
    bool other_frames = false;
    bool only_view = true;
    ForEachView([&](CDlgEditView &view) {
        if (&view == &closing)
            return;
        other_frames = other_frames || view.GetFrame() != closing.GetFrame();
        only_view = only_view && view.Anchor() != closing.Anchor();
    });
    DlgAnchor *anchor = closing.Anchor();
    bool with_cancel = anchor != nullptr;
    // The view lets go of the anchor before the dialog is removed, so it is not left pointing at
    // it. The save question then comes without Cancel, since the view has already lost its dialog.
    if (anchor && only_view && (anchor->flags & DlgAnchor::F_REMOVING)) {
        closing.SetAnchor(nullptr);
        m_logic->RemoveDialog(*anchor);
        with_cancel = false;
    }
    // The order matters: while another frame remains, neither the question nor OnCloseDocument
    // runs, and a refused question keeps the document open.
    return other_frames || (m_logic->SaveQuery(with_cancel) && OnCloseDocument());
}

bool CDlgEditDoc::OnSaveDocument(const wxString &path)
{
    const std::string name = path.utf8_string();
    // An empty path reaches the logic as null. Save As arrives this way, and so does a plain save
    // of a document that has no path yet.
    return m_logic->Save(name.empty() ? nullptr : &name);
}

void CDlgEditDoc::SetPathName(const std::string &path, bool add_to_mru)
{
    // The flag tells a path set by the document's own logic from one set elsewhere.
    if (m_logic && (m_logic->Flags() & DlgFileDoc::F_SETTING_PATH)) {
        CEditorDoc::SetPathName(path, add_to_mru);
        UpdateFrameCounts();
    }
}

void CDlgEditDoc::SetDocTitle(const std::string &title)
{
    // This stores the title but does not touch the frames, whose labels are built from it in
    // UpdateFrameCounts.
    wxDocument::SetTitle(wxString::FromUTF8(title));
    UpdateFrameCounts();
}

// ---- CEditorDoc operations ----

void CDlgEditDoc::SetPluginFileType(int file_type)
{
    const PluginDesc &desc = *m_logic->Plugin_().Plugin();
    // With three file types, 0 to 2 pick an entry, while -1 or 3 gives the logic a null type.
    const bool known = file_type >= 0 && file_type < desc.nfiletypes;
    m_logic->SetPluginFileType(known ? &desc.filetypes[file_type] : nullptr);
}

bool CDlgEditDoc::SaveDoc(bool save_as)
{
    return OnSaveDocument(save_as ? wxString() : wxString::FromUTF8(m_logic->Path()));
}

bool CDlgEditDoc::CanSaveAs() const
{
    return true;
}

bool CDlgEditDoc::OffersProperties() const
{
    return true;
}

void CDlgEditDoc::OnAutoSave()
{
    m_logic->AutoSave(AutoSaveId());
}

std::string CDlgEditDoc::KeepAutoSaveCopy()
{
    // The name is worked out first but returned only if the copy was really kept; an empty string
    // tells the caller that there is none.
    std::string copy = m_logic->AutoSaveFileName(AutoSaveId());
    if (m_logic->KeepAutoSaveCopy(AutoSaveId()))
        return copy;
    Diag_Trace('D', 0, "CDlgEditDoc::KeepAutoSaveCopy() no copy written: %s", GetDocName().c_str());
    return {};
}

void CDlgEditDoc::ShowProperties()
{
    // The file details are filled in before the sheet reads the settings, and the settings are
    // applied afterwards whether or not anything was changed.
    m_logic->FillFileInfo();
    Workbench::Get().ShowProperties(GetTitle().utf8_string(), m_logic->Settings(), kFilePageMask);
    ApplyDocConfig();
}

void CDlgEditDoc::ApplyDocConfig()
{
    wxBusyCursor wait;
    // The logic returns the auto-save interval in minutes. A document without a DocID has nowhere
    // to put it, but its settings and views are still brought up to date.
    const int minutes = m_logic->ApplySettings();
    if (DocID *id = GetDocId())
        id->SetAutoSave(minutes);
    ForEachView([](CDlgEditView &view) { view.OnUpdate(nullptr, nullptr); });
}

// ---- Lookups, titles, views ----

bool CDlgEditDoc::FindByPath(const std::string &path, bool activate, const CDlgEditDoc *except)
{
    for (CDlgEditDoc *doc : AllDocs()) {
        // An untitled document has an empty path and never matches. With except a document can
        // look for others under its own path without finding itself.
        if (doc == except || doc->m_logic->Path().empty() ||
            !DIR_SamePath(doc->m_logic->Path(), path))
            continue;
        if (activate) {
            Workbench::Get().AddRecentFile(doc->m_logic->Path());
            doc->ForEachView([](CDlgEditView &view) { ActivateView(view); });
        }
        return true;
    }
    return false;
}

bool CDlgEditDoc::SaveAll()
{
    // The first document that fails to save ends the run, and the later ones are not reached. With
    // no dialog documents open the answer is true.
    for (CDlgEditDoc *doc : AllDocs()) {
        if (!doc->m_logic->SaveIfModified())
            return false;
    }
    return true;
}

template <typename Visit>
void CDlgEditDoc::ForEachView(Visit visit) const
{
    // GetViewsVector returns a copy, so a visit that closes a frame, as in CloseViews, does not
    // alter the list being walked.
    for (wxView *view : GetViewsVector()) {
        if (auto *dialog_view = dynamic_cast<CDlgEditView *>(view))
            visit(*dialog_view);
    }
}

// A view without a dialog (one closing, or one before the open) takes no number.
void CDlgEditDoc::UpdateFrameCounts()
{
    // Two passes, because a dialog's count is known only after all views are seen. Views on A, B,
    // A get 1, 1, 2 in the first; in the second B, seen once, drops to 0 and so loses its number,
    // while A's views keep 1 and 2.
    std::map<DlgAnchor *, int> shown;
    ForEachView([&](CDlgEditView &view) {
        if (view.Anchor())
            view.window_number = ++shown[view.Anchor()];
    });
    ForEachView([&](CDlgEditView &view) {
        if (!view.Anchor())
            return;
        if (shown[view.Anchor()] == 1)
            view.window_number = 0;
        if (wxWindow *frame = view.GetFrame())
            frame->SetLabel(wxString::FromUTF8(FrameTitle(view)));
    });
}

std::string CDlgEditDoc::FrameTitle(const CDlgEditView &view) const
{
    const DlgAnchor *anchor = view.Anchor();
    // For the title "forms", the second view of dialog LOGIN in a modified document reads "forms
    // [LOGIN]:2 *". A view with no dialog shows "Untitled" in the brackets.
    std::string text = GetTitle().utf8_string() + " [" +
                       (anchor && anchor->root_obj ? anchor->root_obj->name : "Untitled") + "]";
    if (view.window_number > 0)
        text += ":" + std::to_string(view.window_number);
    return text + (m_logic->IsModified() ? " *" : "");
}

DlgAnchor *CDlgEditDoc::TakeNextAnchor()
{
    // Reading empties the slot, so one anchor serves one view. Null means that no dialog was
    // announced; such a view gets its anchor later, in Opened.
    DlgAnchor *anchor = g_next_anchor;
    g_next_anchor = nullptr;
    return anchor;
}

void CDlgEditDoc::SetNextAnchor(DlgAnchor *anchor)
{
    g_next_anchor = anchor;
}

DlgView *CDlgEditDoc::ShowAnchor(DlgAnchor &anchor, bool create)
{
    // All views on the dialog are activated and the last one is returned. Without create, null
    // simply means that the dialog is not on show.
    CDlgEditView *found = nullptr;
    ForEachView([&](CDlgEditView &view) {
        if (view.Anchor() == &anchor) {
            ActivateView(view);
            found = &view;
        }
    });
    if (found || !create)
        return found;
    // CreateView builds the view before it returns, so the anchor must be waiting by then.
    // Clearing it afterwards keeps a view that did not take it from passing it on to the next one.
    g_next_anchor = &anchor;
    const PaintOnce paint_once(Workbench::Get().MainFrame());
    wxView *view = DlgEdit_GetTemplate()->CreateView(this);
    g_next_anchor = nullptr;
    return dynamic_cast<CDlgEditView *>(view);
}

DlgView *CDlgEditDoc::OtherView(DlgAnchor &anchor, DlgView *except)
{
    // The first match is kept; a null except rules no view out.
    DlgView *other = nullptr;
    ForEachView([&](CDlgEditView &view) {
        if (!other && &view != except && view.Anchor() == &anchor)
            other = &view;
    });
    return other;
}

void CDlgEditDoc::CloseViews(DlgAnchor &anchor)
{
    ForEachView([&](CDlgEditView &view) {
        // Close() sends a close event that a handler can veto, so a view may still be there
        // afterwards.
        if (view.Anchor() == &anchor && view.GetFrame())
            view.GetFrame()->Close();
    });
}

void CDlgEditDoc::UpdateOtherViews(DlgView &sender, const DlgViewUpdate &hint)
{
    // The hint lives on this stack frame, so a view must not keep a pointer to it. A sender that
    // is not a CDlgEditView casts to null, and then no view is left out of the update.
    CDlgViewHint view_hint(hint);
    UpdateAllViews(dynamic_cast<CDlgEditView *>(&sender), &view_hint);
}

void CDlgEditDoc::Opened(DlgAnchor &first)
{
    // Views made before the dialogs were there, such as the one of a new document, take the first
    // dialog; a view that already has one keeps it.
    ForEachView([&](CDlgEditView &view) {
        if (!view.Anchor())
            view.SetAnchor(&first);
    });
    m_browse->ShowDialogs(m_logic->Root());
}

// ---- DlgFileDocUi ----

bool CDlgEditDoc::ReadFile(const std::string &path, std::string &bytes)
{
    return DlgFileLayer_Read(path, bytes, this);
}

// Only local files are looked for; a server is never asked on behalf of a name list.
bool CDlgEditDoc::FileExists(const std::string &path)
{
    struct stat info;
    return !DIR_IsRemotePath(path) && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

const char *CDlgEditDoc::EnvironmentValue(const std::string &name)
{
    return Cfg_GetEnvironmentValue(name);
}

void CDlgEditDoc::ErrorBox(const std::string &text)
{
    Diag_ErrorBox(kPluginCaption, "%s", text.c_str());
}

bool CDlgEditDoc::AskYesNo(const std::string &text)
{
    // No is the default button, and anything but Yes counts as No.
    return MsgBox_Show(text.c_str(), kPluginCaption,
                       MsgBox_YesNo | MsgBox_IconError | MsgBox_DefButton2) == MsgBox_IdYes;
}

void CDlgEditDoc::StepProgress(int position)
{
    if (StatusBar *bar = Workbench::Get().Status())
        bar->StepProgress(position);
}

DlgPropWindow *CDlgEditDoc::PropWindow()
{
    return DlgProp_Window();
}

std::string CDlgEditDoc::Title()
{
    return GetTitle().utf8_string();
}

// The browse tree's node follows the mark through the editor document's Modify.
void CDlgEditDoc::ModifiedChanged(bool)
{
    // The logic's own mark is passed on, not the argument. The base version is called by name
    // because this class's Modify would go straight back to the logic.
    CEditorDoc::Modify(m_logic->IsModified());
    UpdateFrameCounts();
}

bool CDlgEditDoc::FindOtherByPath(const std::string &path, bool activate)
{
    return FindByPath(path, activate, this);
}

DlgAnswer CDlgEditDoc::AskSave(const std::string &text, bool with_cancel)
{
    const long style = (with_cancel ? MsgBox_YesNoCancel : MsgBox_YesNo) | MsgBox_IconQuestion;
    const int answer = MsgBox_Show(text.c_str(), nullptr, style);
    // Whatever is neither Yes nor No comes back as Cancel, even when the box had no Cancel button,
    // so a caller has to be ready for it.
    return answer == MsgBox_IdYes  ? DlgAnswer::Yes
           : answer == MsgBox_IdNo ? DlgAnswer::No
                                   : DlgAnswer::Cancel;
}

void CDlgEditDoc::Status(DlgStatus kind, const std::string &text)
{
    StatusBar *bar = Workbench::Get().Status();
    if (!bar)
        return;
    // The text goes in as an argument to "%s", so a percent sign in it is not read as a format.
    switch (kind) {
    case DlgStatus::Info: bar->ShowMessage("%s", text.c_str()); break;
    case DlgStatus::Warning: bar->ShowWarning("%s", text.c_str()); break;
    case DlgStatus::Error: bar->ShowError("%s", text.c_str()); break;
    }
}

void CDlgEditDoc::BeginProgress(const std::string &text, int range)
{
    if (StatusBar *bar = Workbench::Get().Status())
        bar->SetProgress(text.c_str(), 0, range);
}

void CDlgEditDoc::EndProgress()
{
    if (StatusBar *bar = Workbench::Get().Status())
        bar->SetProgress(nullptr, 0, 0);
}

void CDlgEditDoc::WaitCursor(bool on)
{
    // The cursor lasts as long as the wxBusyCursor object. Calls do not nest: a second "on"
    // replaces the object, and a single "off" ends the wait.
    if (on)
        m_busy = std::make_unique<wxBusyCursor>();
    else
        m_busy.reset();
}

// The failed document still bears the file's name: the framework would take it for the file
// and open nothing, so it lets go of the name first.
void CDlgEditDoc::EditSource(const std::string &name, int line)
{
    SetFilename(wxString(), false);
    if (!CProgDoc::OpenByPath(name.c_str(), false))
        return;
    CProgDoc *source = CProgDoc::FindByName(name);
    // Lines are counted from 1 here and from 0 in GoToLine, so 12 becomes 11. A line of 0 or less
    // opens the source without moving to a line.
    if (source && line > 0)
        source->GoToLine(static_cast<std::uint32_t>(line - 1), true);
}

// The Save As explorer sets the chosen type, adjusts the name and saves through this document.
bool CDlgEditDoc::SaveAs(const std::string &suggested)
{
    const PluginDesc *plugin = m_logic->Plugin_().Plugin();
    const PluginFileType *type = m_logic->FileType();
    // The type's index is its distance from the start of the plug-in's array, so the third entry
    // gives 2. The type must therefore point into that array, as SetPluginFileType sees to; no
    // type gives 0.
    return Explore_SaveAs(this, suggested, plugin,
                          type ? static_cast<int>(type - plugin->filetypes) : 0);
}

std::string CDlgEditDoc::SaveDirectory()
{
    return Workbench::Get().ExploreSettings().GetSaveDirectory();
}

std::unique_ptr<DlgOutFile> CDlgEditDoc::OpenWriter(const std::string &path)
{
    return DlgFileLayer_OpenWriter(path, this);
}

std::string CDlgEditDoc::EtcDir()
{
    const char *dir = Sys_GetEtcDir();
    // A std::string must not be built from null, so a missing directory becomes an empty string.
    return dir ? dir : "";
}

std::string CDlgEditDoc::SessionCopyToRestore(const std::string &path)
{
    const auto taken = SessionRestore_Ask(path, GetDocName());
    // An empty string means that no copy was taken to restore.
    return taken ? taken->entry.copy : std::string();
}

void CDlgEditDoc::SessionCopyRestored(const std::string &copy)
{
    SessionRestore_Done(copy);
}

// ---- Template and host ----

wxDocTemplate *DlgEdit_GetTemplate()
{
    // The constructor registers the template with the manager, which owns and deletes it; hence
    // the plain pointer. wxTEMPLATE_INVISIBLE keeps it out of the framework's own file type
    // choices.
    if (!g_template)
        g_template = new wxDocTemplate(Workbench::Get().ProgramTemplate()->GetDocumentManager(),
                                       "Dialog Files", "", "", "", "Dialog", "Dialog View",
                                       wxCLASSINFO(CDlgEditDoc), wxCLASSINFO(CDlgEditView),
                                       wxTEMPLATE_INVISIBLE);
    return g_template;
}

void DlgEdit_InstallHost()
{
    // The host is owned here, as PluginID gets just a pointer to it.
    g_host = std::make_unique<DlgPluginHost>(
        [](const char *path, bool activate) {
            return CDlgEditDoc::FindByPath(path, activate, nullptr);
        },
        OpenThroughTemplate);
    PluginID::SetDialogHost(g_host.get());
}
