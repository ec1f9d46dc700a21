// The dialog document of the IDE: CEditorDoc over the toolkit-free DlgFileDoc, its child
// frame and the document template through which the plug-in host opens and creates
// dialog documents.
#pragma once

#include <memory>
#include <string>

#include <wx/dataobj.h>

#include "dialog/DlgFileDoc.h"
#include "dialog/ui/DlgDocBrowse.h"
#include "dialog/ui/ScreenFontMetrics.h"
#include "editor/ui/CChildFrame.h"
#include "editor/ui/CEditorDoc.h"

class CDlgEditView;

class CDlgEditFrame : public CDocChildFrame {
public:
    using CDocChildFrame::CDocChildFrame;
};

class CDlgEditDoc : public CEditorDoc, public DlgFileDocUi {
public:
    CDlgEditDoc();
    ~CDlgEditDoc() override;

    // The framework's operations.
    bool OnCreate(const wxString &path, long flags) override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const wxString &path) override;
    bool OnSaveDocument(const wxString &path) override;
    bool Save() override { return SaveDoc(false); }
    bool SaveAs() override { return SaveDoc(true); }
    bool OnSaveModified() override { return m_logic->SaveQuery(true); }
    // Closing one frame: only the last frame of the document asks to save, and a dialog
    // deleted in the editor goes with its last view.
    bool CanCloseFrame(CDlgEditView &closing);
    void Modify(bool modified) override { m_logic->SetModifiedFlag(modified); }
    // Path changes from elsewhere are ignored; the document sets its path itself.
    void SetPathName(const std::string &path, bool add_to_mru = true) override;
    void SetDocTitle(const std::string &title) override;

    // CEditorDoc operations.
    void SetPluginFileType(int file_type) override;
    void AdjustFileName(std::string &path) override { m_logic->AdjustFileName(path); }
    bool SaveDoc(bool save_as) override;
    bool CanSaveAs() const override;
    bool NeedsAutoSave() override { return m_logic->NeedsAutoSave(); }
    void OnAutoSave() override;
    std::string KeepAutoSaveCopy() override;
    void ShowProperties() override;
    void ApplyDocConfig() override;
    bool OffersProperties() const override;

    // Another dialog document with that path; with activate it goes to the head of the
    // recent files and its views come to the front.
    static bool FindByPath(const std::string &path, bool activate, const CDlgEditDoc *except);
    static bool SaveAll();
    // Refreshes the frame titles; window numbers count per dialog.
    void UpdateFrameCounts();
    std::string FrameTitle(const CDlgEditView &view) const;
    // The dialog a view created next shows.
    static DlgAnchor *TakeNextAnchor();
    static void SetNextAnchor(DlgAnchor *anchor);
    DlgFileDoc &Logic() { return *m_logic; }
    // The browse tree's link; null once the document is closing.
    DlgDocBrowse *BrowseLink() { return m_browse.get(); }
    // The clipboard format of template objects dragged inside one document.
    static const wxDataFormat &LocalClipFormat();

    // DlgFileDocUi.
    bool ReadFile(const std::string &path, std::string &bytes) override;
    bool FileExists(const std::string &path) override;
    const char *EnvironmentValue(const std::string &name) override;
    void ErrorBox(const std::string &text) override;
    bool AskYesNo(const std::string &text) override;
    bool ProgDocOpening() override { return false; }
    void StepProgress(int position) override;
    DlgView *ShowAnchor(DlgAnchor &anchor, bool create) override;
    DlgView *OtherView(DlgAnchor &anchor, DlgView *except) override;
    void CloseViews(DlgAnchor &anchor) override;
    void UpdateOtherViews(DlgView &sender, const DlgViewUpdate &hint) override;
    DlgBrowseTree *BrowseTree() override { return m_browse.get(); }
    DlgPropWindow *PropWindow() override;
    std::string Title() override;
    void ModifiedChanged(bool changed) override;
    bool FindOtherByPath(const std::string &path, bool activate) override;
    DlgAnswer AskSave(const std::string &text, bool with_cancel) override;
    void Status(DlgStatus kind, const std::string &text) override;
    void BeginProgress(const std::string &text, int range) override;
    void EndProgress() override;
    void WaitCursor(bool on) override;
    void EditSource(const std::string &name, int line) override;
    bool SaveAs(const std::string &suggested) override;
    std::string SaveDirectory() override;
    void Opened(DlgAnchor &first) override;
    std::unique_ptr<DlgOutFile> OpenWriter(const std::string &path) override;
    std::string EtcDir() override;
    std::string SessionCopyToRestore(const std::string &path) override;
    void SessionCopyRestored(const std::string &copy) override;

private:
    template <typename Visit>
    void ForEachView(Visit visit) const;
    // Names this document's auto-save copies apart from other untitled documents' copies.
    unsigned long AutoSaveId() const { return reinterpret_cast<unsigned long>(this); }

    ScreenFontMetrics m_metrics;
    std::unique_ptr<DlgDocBrowse> m_browse = DlgDocBrowse::Make(*this);
    std::unique_ptr<DlgFileDoc> m_logic;
    std::unique_ptr<wxBusyCursor> m_busy;
    wxDECLARE_DYNAMIC_CLASS(CDlgEditDoc);
};

// The dialog documents' template, made and registered on the first call.
wxDocTemplate *DlgEdit_GetTemplate();
// Makes the dialog documents the plug-in host's dialog side.
void DlgEdit_InstallHost();
