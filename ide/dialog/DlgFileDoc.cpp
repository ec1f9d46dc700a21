/*
 * Takes a dialog document from creation to close. Open reads a file through the Load of the
 * plug-in's file type into m_root; Save and AutoSave both send m_root through WriteTo, which walks
 * it and commits the text only as a whole. m_type, m_path and m_autosave say how the document is
 * written, where it belongs and which copy is on disk, while m_flags and m_modified decide whether
 * a copy is still current. The plug-in's operations are forwarded with fallbacks for absent ones.
 * Each document stays in a list from construction to destruction, which the lookups at the end
 * search.
 */
#include "dialog/DlgFileDoc.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "atomicfile.h"
#include "dialog/DlgAnchor.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgSave.h"
#include "platform/Diag.h"
#include "platform/PathUtil.h"
#include "shell/PluginID.h"
#include "var.h"

namespace {

// Not owning: the constructor appends a document and the destructor takes it out, so the order is
// that of creation.
std::vector<DlgFileDoc *> g_docs;

// An auto-save copy is a private file wherever the user keeps the copies: created 0600,
// never through a link, renamed into place once whole.
class PrivateCopy final : public DlgOutFile {
public:
    explicit PrivateCopy(std::string path) : m_path(std::move(path)) {}
    void Append(const char *text, std::size_t length) override { m_bytes.append(text, length); }
    // Append only gathers bytes in memory, so a walk that fails before this call leaves an earlier
    // copy on disk as it was.
    bool Commit() override
    {
        return atomic_write(m_path.c_str(), m_bytes.data(), m_bytes.size(), ATOMIC_PRIVATE);
    }

private:
    std::string m_path;
    std::string m_bytes;
};

// 0 or the system's error number.
int RemoveCopy(const std::string &path)
{
    return unlink(path.c_str()) == 0 ? 0 : errno;
}
// Counts up for each untitled document and is not reset, so titles run Dialog1, Dialog2 and a
// number is not used again after a close.
int g_new_count = 0;

// A null or empty ending matches nothing, which lets callers pass a type's ext unchecked. The size
// test keeps the pointer from starting before the text.
bool EndsWithNoCase(const std::string &text, const char *ending)
{
    const std::size_t n = ending ? std::strlen(ending) : 0;
    return n && text.size() >= n && strcasecmp(text.c_str() + text.size() - n, ending) == 0;
}

// The format must hold exactly one %s. The buffer is sized from both lengths: a format of 20
// characters and an argument of 10 get 94 bytes, and the resize then cuts the text to the length
// snprintf returned.
std::string Formatted(const char *format, const std::string &a)
{
    std::string text(std::strlen(format) + a.size() + 64, '\0');
    text.resize(std::snprintf(text.data(), text.size(), format, a.c_str()));
    return text;
}

// The text a save writes goes to the file; the plug-in's errors and the progress to the
// windows.
class WriterOutput final : public DlgSaveOutput {
public:
    WriterOutput(DlgOutFile &file, DlgFileDocUi &ui) : m_file(file), m_ui(ui) {}
    void Append(const char *text, std::size_t length) override { m_file.Append(text, length); }
    void ShowError(const std::string &text) override { m_ui.ErrorBox(text); }
    void StepProgress(int position) override { m_ui.StepProgress(position); }

private:
    DlgOutFile &m_file;
    DlgFileDocUi &m_ui;
};

// Tells by address whether the type is an element of the plug-in's own array; an equal type held
// elsewhere does not count.
bool OwnsType(const PluginDesc &desc, const PluginFileType *type)
{
    return desc.filetypes && type >= desc.filetypes && type < desc.filetypes + desc.nfiletypes;
}

}  // namespace

// Without a current file type the plug-in's first one is taken. The document joins the list last,
// once its root and settings are set up.
DlgFileDoc::DlgFileDoc(DlgFileDocUi &ui, FontMetrics &metrics, PluginID &plugin,
                       const Config &master)
    : m_ui(ui), m_plugin(plugin),
      m_type(plugin.CurrentFileType() ? plugin.CurrentFileType() : plugin.FirstFileType()),
      m_root(metrics, var_evaluate), m_master(master), m_settings(Config::ForDocument(master))
{
    m_root.SetDocument(this);
    m_settings.SetPersistent(false);
    m_settings.InitForDocument();
    g_docs.push_back(this);
}

// Removes the auto-save copy unless KeepAutoSaveCopy has let go of it. The document leaves the
// list before m_root is destroyed, so DlgFileDoc_LiveObject no longer finds it while its objects
// go.
DlgFileDoc::~DlgFileDoc()
{
    DeleteAutoSaveFile();
    g_docs.erase(std::find(g_docs.begin(), g_docs.end(), this));
}

// ---- Paths and file types ----

void DlgFileDoc::SetPath(const std::string &path, bool add_to_mru)
{
    // The flag is up just for the call, so code reached from SetPathName can tell through Flags()
    // that the document itself is setting the path.
    m_flags |= F_SETTING_PATH;
    m_ui.SetPathName(path, add_to_mru);
    m_flags &= ~F_SETTING_PATH;
}

// A type without BeginObj cannot write objects, so the plug-in's first type replaces it. The
// replacement stays in m_type and also decides the extension AdjustFileName gives.
const PluginFileType &DlgFileDoc::SavingType()
{
    if (!m_type || !m_type->BeginObj)
        m_type = m_plugin.FirstFileType();
    return *m_type;
}

// Gives the path the extension of the document's type, replacing one that belongs to another
// registered type. With ".dlg" as the type's and ".rc" as another's, "a.rc" becomes "a.dlg", but
// "a.txt" with an unregistered ending becomes "a.txt.dlg".
void DlgFileDoc::AdjustFileName(std::string &path) const
{
    if (!m_type || !m_type->ext || EndsWithNoCase(path, m_type->ext))
        return;
    bool cut = false;
    for (PluginID *id = PluginID::First(); id && !cut; id = id->next) {
        const PluginDesc &desc = *id->Plugin();
        for (intptr_t i = 0; i < desc.nfiletypes && !cut; ++i) {
            const PluginFileType &other = desc.filetypes[i];
            if (&other != m_type && EndsWithNoCase(path, other.ext)) {
                path.resize(path.size() - std::strlen(other.ext));
                cut = true;
            }
        }
    }
    // Exactly one dot is wanted whether or not the types write theirs: cutting "rc" from "a.rc"
    // leaves "a.", cutting ".rc" leaves "a".
    if (path.empty() || path.back() != '.')
        path += '.';
    path += m_type->ext[0] == '.' ? m_type->ext + 1 : m_type->ext;
}

// A type of another plug-in, or null, falls back to the first type of this document's plug-in.
void DlgFileDoc::SetPluginFileType(const PluginFileType *type)
{
    m_type = OwnsType(*m_plugin.Plugin(), type) ? type : m_plugin.FirstFileType();
}

// ---- New and open ----

bool DlgFileDoc::NewDocument(const std::string &explorer_name, bool read_only)
{
    // A chosen name becomes the document's path before the template is read. Without one m_path
    // stays empty, which later makes Save ask for a name.
    if (!explorer_name.empty()) {
        if (m_ui.FindOtherByPath(explorer_name, true))
            return false;
        m_path = explorer_name;
        SetPath(explorer_name, false);
        if (read_only)
            m_root.flags |= DlgRoot::F_READONLY;
    } else {
        m_ui.SetDocTitle("Dialog" + std::to_string(++g_new_count));
    }
    m_type = m_plugin.FirstFileType();
    if (!m_type)
        return false;
    // The template is the file in the etc directory named after the plug-in's ident and its first
    // type's extension: ident "abc" with ext "dlg" or ".dlg" gives "abc.dlg".
    std::string name = m_ui.EtcDir();
    DIR_NormalizePath(name);
    std::string file = m_plugin.Plugin()->ident ? m_plugin.Plugin()->ident : "";
    if (m_type->ext && m_type->ext[0] != '.')
        file += '.';
    file += m_type->ext ? m_type->ext : "";
    DIR_JoinPath(name, file);
    // With set_path false the template's own name does not replace the path set above.
    return Open(name, false);
}

bool DlgFileDoc::Open(const std::string &path, bool set_path, bool read_only)
{
    // Kept before SavingType may switch m_type: a type that can load but not save still reads the
    // file, and the document goes on with the saving type.
    const PluginFileType *reading = m_type;
    SavingType();
    if (!reading || !m_type)
        return false;
    std::string name = path;
    DIR_GetTrueCasePath(name);
    // The name the document will be saved under. It differs from name when the extension had to
    // change, as with "a.rc" read and "a.dlg" written.
    std::string own = name;
    AdjustFileName(own);
    // Checked before any state of the document changes, so a refusal needs nothing undone.
    if (m_ui.FindOtherByPath(own, true))
        return false;
    // IsLoading answers true from here on; every return below has to clear it again.
    m_loading = true;
    std::string restored;
    if (set_path) {
        m_path = own;
        SetPath(own, false);
        restored = m_ui.SessionCopyToRestore(own);
    }
    const std::string &source = restored.empty() ? name : restored;
    m_ui.BeginProgress("Opening " + name, 100);
    m_ui.WaitCursor(true);
    DlgLoad_BeginOpen();
    bool ok = LoadFile(*reading, source);
    m_ui.WaitCursor(false);
    if (!ok) {
        OpenFailed(source);
        m_loading = false;
        return false;
    }
    if (set_path) {
        // The first call puts the file actually read in the recent list, the second gives the
        // document its saving name without listing it.
        SetPath(name, true);
        SetPath(own, false);
    }
    m_ui.StepProgress(100);
    m_ui.EndProgress();
    // Content that is not yet in the file at own, because the extension changed or a copy was
    // restored, counts as an unsaved change.
    SetModifiedFlag(name != own || !restored.empty());
    if (!restored.empty()) {
        // The copy is the document's auto-save copy now, replaced or removed as one.
        m_autosave = restored;
        m_ui.SessionCopyRestored(restored);
    }
    if (read_only)
        m_root.flags |= DlgRoot::F_READONLY;
    // FirstUserDialog cannot be null here, since LoadFile succeeds only with at least one dialog.
    m_ui.Opened(*m_root.FirstUserDialog());
    m_ui.Status(DlgStatus::Info, "");
    m_loading = false;
    return true;
}

// The reading type's Load; a file that gave no dialog offers its source.
bool DlgFileDoc::LoadFile(const PluginFileType &reading, const std::string &name)
{
    // Stays -1 for a type without Load, which then fails like an unsuccessful read.
    int result = -1;
    if (reading.Load) {
        pload ctx;
        DlgLoad_InitContext(ctx);
        // Lives only around the Load call, so the load scope is over before the question below is
        // asked.
        DlgLoadScope scope(m_root, m_ui, true);
        result = reading.Load(&ctx, name.c_str());
    }
    if (result != 0)
        return false;
    // The read succeeded but may have given no dialog. That fails the open whatever the answer;
    // Yes only records the source, which OpenFailed then opens as text.
    if (m_root.FirstUserDialog())
        return true;
    if (m_ui.AskYesNo(Formatted("This dialog file does not contain any objects:\n\"%s\"\n\n"
                                "Do you want to edit the source code?",
                                name)))
        DlgLoad_SetSourceToEdit(name, 0);
    return false;
}

// Closes the progress that Open began, as its own EndProgress is reached only on success. A
// recorded source opens in the editor in place of the error status.
void DlgFileDoc::OpenFailed(const std::string &name)
{
    m_ui.EndProgress();
    const DlgSourceToEdit &source = DlgLoad_SourceToEdit();
    if (source.set)
        m_ui.EditSource(source.name, source.line);
    else
        m_ui.Status(DlgStatus::Error, Formatted("\"%s\" could not be opened.", name));
}

// ---- Save and auto-save ----

bool DlgFileDoc::SizeAllowed()
{
    // A plug-in that has no GetMaxRootSize, or whose call returns 0, sets no limit.
    const PluginDesc &desc = *m_plugin.Plugin();
    std::int32_t max_w = 0;
    std::int32_t max_h = 0;
    if (!desc.GetMaxRootSize || !desc.GetMaxRootSize(&max_w, &max_h))
        return true;
    for (DlgAnchor *anchor = m_root.head; anchor; anchor = anchor->next) {
        const DlgObject *obj = anchor->root_obj;
        if (!obj || !obj->Test(DlgObject::F_REAL))
            continue;
        const DlgCoords size = obj->GetRect();
        // A size equal to the maximum passes: at 640x480 allowed, 640x480 is fine and 641x480
        // asks.
        if (size.w <= max_w && size.h <= max_h)
            continue;
        char text[512];
        std::snprintf(text, sizeof text,
                      "The size of root object \"%.200s\"\nexceeds the maximum dimension of "
                      "%dx%d.\nThis could result in run-time problems.\n\nDo you wish to "
                      "continue saving this file?",
                      obj->name.c_str(), int(max_w), int(max_h));
        // The first oversized root object settles it; further ones are not asked about.
        return m_ui.AskYesNo(text);
    }
    return true;
}

bool DlgFileDoc::Save(const std::string *path_in)
{
    if (!SizeAllowed())
        return false;
    SavingType();
    // Also reached from SaveQuery for an untitled document, whose m_path is empty. The result is
    // then that of the Save As dialog.
    if (!path_in || path_in->empty()) {
        std::string suggested = m_path;
        if (suggested.empty()) {
            suggested = m_ui.SaveDirectory();
            DIR_JoinPath(suggested, m_ui.Title() + (m_type->ext ? m_type->ext : ""));
        }
        return m_ui.SaveAs(suggested);
    }
    std::string path = *path_in;
    DIR_NormalizePath(path);
    m_ui.BeginProgress("Saving " + path, m_root.CountSaveSteps());
    m_ui.WaitCursor(true);
    const bool ok = WriteTo(m_ui.OpenWriter(path), true);
    m_ui.WaitCursor(false);
    m_ui.EndProgress();
    if (!ok) {
        m_ui.Status(DlgStatus::Error, Formatted("\"%s\": Failed to save file.", path));
        return false;
    }
    // From here on the file is written. A failed save has returned above and keeps the modified
    // state, the old path and the auto-save copy.
    SetModifiedFlag(false);
    m_root.flags &= ~DlgRoot::F_READONLY;
    m_save_time = std::time(nullptr);
    m_flags |= F_SAVE_TIME;
    m_path = path;
    SetPath(path, true);
    DeleteAutoSaveFile();
    m_ui.Status(DlgStatus::Info, Formatted("\"%s\" saved.", path));
    return true;
}

// The walk's text goes to a file committed only when the whole walk succeeded.
bool DlgFileDoc::WriteTo(std::unique_ptr<DlgOutFile> file, bool progress)
{
    // Refuses to start inside another save or while a load context is active, since the walk needs
    // a root that is not changing.
    if (m_saving || DlgLoad_CurrentRoot())
        return false;
    if (!file)
        return false;
    m_saving = true;
    WriterOutput output(*file, m_ui);
    bool ok = false;
    {
        // The block ends the save context before Commit is called.
        DlgSaveContext ctx(output, progress);
        ok = DlgSave_Walk(m_root, SavingType(), *ctx.C()) == 1;
    }
    // Commit runs only after a walk that returned 1; otherwise the file object is dropped
    // uncommitted.
    ok = ok && file->Commit();
    m_saving = false;
    return ok;
}

std::string DlgFileDoc::SaveTimeText() const
{
    char text[32];
    std::tm local{};
    localtime_r(&m_save_time, &local);
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
    return text;
}

// m_modified stays set, because the document's own file is still behind. F_AUTOSAVED alone makes
// NeedsAutoSave false until the next change.
bool DlgFileDoc::AutoSave(unsigned long id)
{
    const std::string name = AutoSaveFileName(id);
    if (name.empty())
        return false;
    if (Diag_TraceOn('D', 2)) {
        const std::time_t now = std::time(nullptr);
        char when[32];
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(when, sizeof when, "%Y/%m/%d %H:%M:%S", &local);
        std::string text = std::string("CDlgEditDoc::OnAutoSave() ") + when;
        if (!m_path.empty())
            text += " genuine file name: " + m_path;
        Diag_Trace('D', 2, "%s auto-save file name: %s", text.c_str(), name.c_str());
    }
    if (!WriteTo(std::make_unique<PrivateCopy>(name), false))
        return false;
    m_flags |= F_AUTOSAVED | F_SAVE_TIME;
    m_save_time = std::time(nullptr);
    // The name depends on path and id, so it can change between copies. The previous copy goes
    // only after the new one is written; under the same name it was already replaced.
    if (!m_autosave.empty() && m_autosave != name) {
        if (int error = RemoveCopy(m_autosave))
            Diag_Trace('D', 0,
                       "CDlgEditDoc::OnAutoSave() failed to delete previous auto-save file: %s, "
                       "file: %s",
                       std::strerror(error), name.c_str());
    }
    m_autosave = name;
    return true;
}

// A copy counts as current only if nothing changed since and it bears the name for this id;
// otherwise a new one is written.
bool DlgFileDoc::KeepAutoSaveCopy(unsigned long id)
{
    const bool current = (m_flags & F_AUTOSAVED) && m_autosave == AutoSaveFileName(id);
    if (!current && !AutoSave(id))
        return false;
    // Forgetting the name is what keeps the file: the destructor then finds nothing to delete.
    m_autosave.clear();
    return true;
}

// The name is cleared even when the removal fails, so the failure is traced once and not tried
// again.
void DlgFileDoc::DeleteAutoSaveFile()
{
    if (m_autosave.empty())
        return;
    Diag_Trace('D', 2, "CDlgEditDoc::DeleteAutosaveFile() deleting file: %s", m_autosave.c_str());
    if (int error = RemoveCopy(m_autosave))
        Diag_Trace('D', 0, "CDlgEditDoc::DeleteAutosaveFile() failed: %s, file: %s",
                   std::strerror(error), m_autosave.c_str());
    m_autosave.clear();
}

// ---- Save query, settings, texts ----

// A document without dialogs cannot be saved; its changes go only when the user agrees.
void DlgFileDoc::RemoveDialog(DlgAnchor &anchor)
{
    // Both calls must agree before undo items are made. Otherwise the anchor is deleted at once
    // and the caller must not touch it afterwards.
    if (m_root.PrepareAction() && m_root.BeginAction()) {
        // The root object is recorded before its anchor, with the anchor as the current context;
        // an anchor without one needs only its own item.
        if (anchor.root_obj) {
            const DlgPoint origin{};
            DlgContextScope scope(anchor, &origin);
            new DlgUndoItem_OBJECT(m_root, *anchor.root_obj, true);
        }
        new DlgUndoItem_ANCHOR(m_root, anchor, true);
        m_root.EndAction();
    } else {
        delete &anchor;
    }
    SetModifiedFlag(true);
}

bool DlgFileDoc::SaveQuery(bool with_cancel)
{
    // Returning true lets the close go on. An unmodified document asks nothing.
    if (!m_modified)
        return true;
    if (!m_root.FirstUserDialog()) {
        const std::string text = Formatted(
            "%s does not contain any dialog objects, unable to save file.", DisplayName());
        m_ui.Status(DlgStatus::Warning, text);
        if (!m_ui.AskYesNo(text + "\n\nDo you want to close it and drop the changes?"))
            return false;
        SetModifiedFlag(false);
        return true;
    }
    switch (m_ui.AskSave("Save changes to " + DisplayName() + "?", with_cancel)) {
    case DlgAnswer::Cancel: return false;
    // A save that fails, or a Save As that is given up, returns false and so stops the close as
    // Cancel does.
    case DlgAnswer::Yes: return Save(&m_path);
    case DlgAnswer::No: SetModifiedFlag(false); return true;
    }
    return false;
}

// The reverse of FillFileInfo for the read-only state: here the settings' bit overwrites the
// root's. FillFileInfo has to run before the settings are edited, or an outdated bit would change
// the root.
int DlgFileDoc::ApplySettings()
{
    if (m_settings.file.flags & CfgFile::ReadOnly)
        m_root.flags |= DlgRoot::F_READONLY;
    else
        m_root.flags &= ~DlgRoot::F_READONLY;
    return m_settings.file.AutoSaveMinutes(m_master.general);
}

void DlgFileDoc::FillFileInfo()
{
    CfgFile &file = m_settings.file;
    file.fileNameText = m_path.empty() ? "(New File)" : m_path;
    file.sizeText = std::to_string(m_root.CountReal()) + " Objects";
    // The order ranks the states: unsaved changes hide a save time, and a save time hides the
    // read-only state.
    if (m_modified)
        file.statusText =
            std::string("Modified") +
            ((m_flags & F_AUTOSAVED) ? ", Auto-Saved: " + SaveTimeText() : std::string());
    else if (m_flags & F_SAVE_TIME)
        file.statusText = "Saved: " + SaveTimeText();
    else if (m_root.Test(DlgRoot::F_READONLY))
        file.statusText = "Read-only";
    else
        file.statusText = "Initial";
    if (m_root.Test(DlgRoot::F_READONLY))
        file.flags |= CfgFile::ReadOnly;
    else
        file.flags &= ~CfgFile::ReadOnly;
}

std::string DlgFileDoc::DisplayName()
{
    return m_path.empty() ? m_ui.Title() : m_path;
}

std::string DlgFileDoc::TitleWithMark()
{
    return m_ui.Title() + (m_modified ? " *" : "");
}

// ---- DlgDocument ----

void DlgFileDoc::SetModifiedFlag(bool modified)
{
    // Requests are dropped, not remembered, while suppressed or while SetAttr has the plug-in at
    // work.
    if (m_suppressed || (m_flags & F_PLUGIN_CHANGE))
        return;
    // Cleared even if the document was already modified: a second edit makes the existing copy
    // outdated, so another auto-save is due.
    m_flags &= ~F_AUTOSAVED;
    const bool changed = modified != m_modified;
    m_modified = modified;
    m_ui.ModifiedChanged(changed);
}

void DlgFileDoc::SuppressModified(bool suppress)
{
    // A plain switch, not a count: with nested callers the first false ends the suppression for
    // all.
    m_suppressed = suppress;
}

DlgView *DlgFileDoc::ShowAnchor(DlgAnchor &anchor, bool create)
{
    return m_ui.ShowAnchor(anchor, create);
}

DlgView *DlgFileDoc::OtherView(DlgAnchor &anchor, DlgView *except)
{
    return m_ui.OtherView(anchor, except);
}

void DlgFileDoc::CloseViews(DlgAnchor &anchor)
{
    m_ui.CloseViews(anchor);
}

void DlgFileDoc::UpdateOtherViews(DlgView &sender, const DlgViewUpdate &hint)
{
    m_ui.UpdateOtherViews(sender, hint);
}

DlgBrowseTree *DlgFileDoc::BrowseTree()
{
    return m_ui.BrowseTree();
}

DlgPropWindow *DlgFileDoc::PropWindow()
{
    return m_ui.PropWindow();
}

// ---- DlgPluginOps ----

int DlgFileDoc::FirstPropDef(const char *class_name, prop_def *def)
{
    auto op = m_plugin.Plugin()->FirstPropDef;
    return op ? op(class_name, def) : 0;
}

int DlgFileDoc::NextPropDef(const char *class_name, int state, prop_def *def)
{
    auto op = m_plugin.Plugin()->NextPropDef;
    return op ? op(class_name, state, def) : 0;
}

const char *DlgFileDoc::GetDefaultValue(hndl obj, const prop_def *def)
{
    auto op = m_plugin.Plugin()->GetDefaultValue;
    return op ? op(obj, def) : nullptr;
}

void DlgFileDoc::GetDefaultSize(const char *class_name, int *width, int *height)
{
    // The plug-in writes 32-bit values, so they pass through locals; without the operation the
    // size is 0 by 0.
    std::int32_t w = 0;
    std::int32_t h = 0;
    if (auto op = m_plugin.Plugin()->GetDefaultSize)
        op(class_name, &w, &h);
    *width = w;
    *height = h;
}

int DlgFileDoc::ValidatePath(char *text, int length)
{
    // Without the operation the text is left as it is and 0 is returned.
    auto op = m_plugin.Plugin()->ValidatePath;
    return op ? op(text, length) : 0;
}

int DlgFileDoc::ValidateIdent(char *text, int length)
{
    auto op = m_plugin.Plugin()->ValidateIdent;
    return op ? op(text, length) : 0;
}

// One change goes to the plug-in in a context of nesting 1 and comes back through its
// SetProperty; the modified flag is the property engine's business meanwhile.
int DlgFileDoc::SetAttr(DlgObject &obj, const char *path, const prop_def *def, const prop_val *val,
                        std::int32_t chdl)
{
    auto op = m_plugin.Plugin()->SetAttr;
    // -1 also stands for a plug-in that was not asked: it has no SetAttr, or a load context is
    // already active.
    if (!op || DlgLoad_CurrentRoot())
        return -1;
    pload ctx;
    DlgLoad_InitContext(ctx);
    ctx.nesting = 1;
    DlgLoadScope scope(m_root, m_ui, false);
    // Raised just around the call, so SetModifiedFlag ignores what the plug-in's changes trigger.
    m_flags |= F_PLUGIN_CHANGE;
    const int result = op(&ctx, hndl{&obj}, path, def, val, chdl);
    m_flags &= ~F_PLUGIN_CHANGE;
    return result;
}

// ---- Registry ----

const std::vector<DlgFileDoc *> &DlgFileDoc_All()
{
    return g_docs;
}

// An empty path matches nothing, so untitled documents are not taken for one another.
DlgFileDoc *DlgFileDoc_FindByPath(const std::string &path, const DlgFileDoc *except)
{
    for (DlgFileDoc *doc : g_docs) {
        if (doc != except && !path.empty() && DIR_SamePath(doc->Path(), path))
            return doc;
    }
    return nullptr;
}

// Goes from handle to object, anchor and root, then looks for the open document owning that root.
// An object without an anchor, or in a root of no listed document, gives null.
DlgObject *DlgFileDoc_LiveObject(const void *handle)
{
    const DlgObject *obj = DlgObject::FromLiveHandle(handle);
    const DlgAnchor *anchor = obj ? obj->anchor : nullptr;
    if (!anchor)
        return nullptr;
    for (DlgFileDoc *doc : g_docs) {
        // The root only selects the document; DlgLoad_LiveObject makes the final decision on the
        // handle.
        if (&doc->Root() == &anchor->Root())
            return DlgLoad_LiveObject(doc->Root(), handle);
    }
    return nullptr;
}
