// The logic of a dialog document: the file's dialogs, its plug-in and file type, new
// documents from the plug-in's template, open through the plug-in's Load, save and
// auto-save through the save walk, the save query and the file information. The window
// document (CDlgEditDoc) is a thin layer over it; everything it needs of the windows goes
// through DlgFileDocUi.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "dialog/DlgHost.h"
#include "dialog/DlgLoad.h"
#include "dialog/DlgRoot.h"
#include "shell/Config.h"

class PluginID;

// A file being written: kept beside its place until committed (a failed save leaves the
// old file as it was).
class DlgOutFile {
public:
    virtual ~DlgOutFile() = default;
    virtual void Append(const char *text, std::size_t length) = 0;
    // False after the file layer has shown why the file could not be written.
    virtual bool Commit() = 0;
};

enum class DlgStatus { Info, Warning, Error };
enum class DlgAnswer { Yes, No, Cancel };

class DlgFileDocUi : public DlgLoadHost {
public:
    // Views, browse tree and property window of the document.
    virtual DlgView *ShowAnchor(DlgAnchor &anchor, bool create) = 0;
    virtual DlgView *OtherView(DlgAnchor &anchor, DlgView *except) = 0;
    virtual void CloseViews(DlgAnchor &anchor) = 0;
    virtual void UpdateOtherViews(DlgView &sender, const DlgViewUpdate &hint) = 0;
    virtual DlgBrowseTree *BrowseTree() = 0;
    virtual DlgPropWindow *PropWindow() = 0;
    // The framework's path and title; the path step also renews the document's record.
    virtual void SetPathName(const std::string &path, bool add_to_mru) = 0;
    virtual void SetDocTitle(const std::string &title) = 0;
    virtual std::string Title() = 0;
    // Frame titles refreshed; changed tells that the modified state flipped.
    virtual void ModifiedChanged(bool changed) = 0;
    // Another open dialog document with that path, activated on request.
    virtual bool FindOtherByPath(const std::string &path, bool activate) = 0;
    // The Yes/No/Cancel question of the save query.
    virtual DlgAnswer AskSave(const std::string &text, bool with_cancel) = 0;
    virtual void Status(DlgStatus kind, const std::string &text) = 0;
    virtual void BeginProgress(const std::string &text, int range) = 0;
    virtual void EndProgress() = 0;
    virtual void WaitCursor(bool on) = 0;
    // The file opened as text, at the line when above 0.
    virtual void EditSource(const std::string &name, int line) = 0;
    // The modal Save As explorer; its answer is the save's.
    virtual bool SaveAs(const std::string &suggested) = 0;
    virtual std::string SaveDirectory() = 0;
    // The browse tree and Browse bar after an open, showing the first dialog.
    virtual void Opened(DlgAnchor &first) = 0;
    virtual std::unique_ptr<DlgOutFile> OpenWriter(const std::string &path) = 0;
    virtual std::string EtcDir() = 0;
    // The file to read for the document at path instead of the file itself: the copy of the
    // work kept when the last session ended, when the user takes it back; empty: the file.
    virtual std::string SessionCopyToRestore(const std::string &) { return {}; }
    // The copy's work is in the document now.
    virtual void SessionCopyRestored(const std::string &) {}
};

class DlgFileDoc final : public DlgDocument, public DlgPluginOps {
public:
    enum : std::uint32_t {
        F_SETTING_PATH = 0x01,
        F_AUTOSAVED = 0x02,
        F_SAVE_TIME = 0x04,
        F_PLUGIN_CHANGE = 0x08,
    };

    // The settings are the master's, copied for the document and read for auto-saves.
    DlgFileDoc(DlgFileDocUi &ui, FontMetrics &metrics, PluginID &plugin, const Config &master);
    ~DlgFileDoc() override;
    DlgFileDoc(const DlgFileDoc &) = delete;
    DlgFileDoc &operator=(const DlgFileDoc &) = delete;

    // A new document: explorer_name, when not empty, is the name chosen in the explorer.
    bool NewDocument(const std::string &explorer_name, bool read_only);
    bool Open(const std::string &path, bool set_path, bool read_only = false);
    // Save with the path, or Save As (null); the size question first.
    bool Save(const std::string *path);
    // The auto-save copy for the document numbered id; false when none was written.
    bool AutoSave(unsigned long id);
    // At the end of the session: the auto-save copy, written unless the current one holds the
    // changes, outlives the document; false when no copy could be written.
    bool KeepAutoSaveCopy(unsigned long id);
    // The name of the auto-save copy under that id.
    std::string AutoSaveFileName(unsigned long id) const
    {
        return m_master.general.GetAutoSaveFileName(m_path, id);
    }
    bool NeedsAutoSave() const { return m_modified && !(m_flags & F_AUTOSAVED); }
    // The save query; false stops the close.
    bool SaveQuery(bool with_cancel);
    // A dialog deleted in the editor, once its last view has let go of it: removed in one
    // undo action (none while the root is read-only or an undo or redo runs); the document
    // is modified either way.
    void RemoveDialog(DlgAnchor &anchor);
    bool SaveIfModified() { return !m_modified || Save(&m_path); }
    void AdjustFileName(std::string &path) const;
    void SetPluginFileType(const PluginFileType *type);
    // Settings applied: read-only root; the auto-save interval in minutes (0: off).
    int ApplySettings();
    // The File page's texts of the properties sheet.
    void FillFileInfo();

    std::string DisplayName();
    std::string TitleWithMark();
    const std::string &Path() const { return m_path; }
    const std::string &AutoSaveName() const { return m_autosave; }
    const PluginFileType *FileType() const { return m_type; }
    PluginID &Plugin_() const { return m_plugin; }
    DlgRoot &Root() { return m_root; }
    Config &Settings() { return m_settings; }
    std::uint32_t Flags() const { return m_flags; }

    // DlgDocument.
    bool IsModified() const override { return m_modified; }
    void SetModifiedFlag(bool modified) override;
    void SuppressModified(bool suppress) override;
    bool IsLoading() const override { return m_loading; }
    bool IsCreatingObject() const override { return m_creating; }
    void SetCreatingObject(bool creating) override { m_creating = creating; }
    DlgView *ShowAnchor(DlgAnchor &anchor, bool create) override;
    DlgView *OtherView(DlgAnchor &anchor, DlgView *except) override;
    void CloseViews(DlgAnchor &anchor) override;
    void UpdateOtherViews(DlgView &sender, const DlgViewUpdate &hint) override;
    DlgBrowseTree *BrowseTree() override;
    DlgPropWindow *PropWindow() override;
    DlgPluginOps &Plugin() override { return *this; }

    // DlgPluginOps: the plug-in's operations, each checked for presence.
    int FirstPropDef(const char *class_name, prop_def *def) override;
    int NextPropDef(const char *class_name, int state, prop_def *def) override;
    const char *GetDefaultValue(hndl obj, const prop_def *def) override;
    void GetDefaultSize(const char *class_name, int *width, int *height) override;
    int ValidatePath(char *text, int length) override;
    int ValidateIdent(char *text, int length) override;
    int SetAttr(DlgObject &obj, const char *path, const prop_def *def, const prop_val *val,
                std::int32_t chdl) override;

private:
    void SetPath(const std::string &path, bool add_to_mru);
    const PluginFileType &SavingType();
    bool LoadFile(const PluginFileType &reading, const std::string &name);
    void OpenFailed(const std::string &name);
    bool SizeAllowed();
    bool WriteTo(std::unique_ptr<DlgOutFile> file, bool progress);
    void DeleteAutoSaveFile();
    std::string SaveTimeText() const;

    DlgFileDocUi &m_ui;
    PluginID &m_plugin;
    const PluginFileType *m_type;
    std::string m_path;
    std::string m_autosave;
    std::time_t m_save_time = 0;
    DlgRoot m_root;
    const Config &m_master;
    Config m_settings;
    bool m_saving = false;
    std::uint32_t m_flags = 0;
    bool m_modified = false;
    bool m_suppressed = false;
    bool m_loading = false;
    bool m_creating = false;
};

// The open dialog documents, oldest first.
const std::vector<DlgFileDoc *> &DlgFileDoc_All();
// The document other than except with that path (byte for byte), or null.
DlgFileDoc *DlgFileDoc_FindByPath(const std::string &path, const DlgFileDoc *except);
// The live object of a handle in any open dialog document, or null.
DlgObject *DlgFileDoc_LiveObject(const void *handle);
