// The explorer window: a document tab with the top bar, the tree and the file list side by
// side in a splitter, and the bottom bar. It routes the bars' buttons and the keys, and
// shows the busy cursor while a listing runs.
#pragma once

#include <wx/splitter.h>

#include "editor/ui/CChildFrame.h"
#include "editor/ui/CEditorDoc.h"

class CDriveView;
class CEditorDoc;
class CExploreBottomBar;
class CExploreDoc;
class CExploreTopBar;
class CFileView;

// As the back link of the document it saves, it learns when that document goes first.
class CExploreFrame : public CDocChildFrame, public ExploreDocLink {
public:
    CExploreFrame(CExploreDoc *doc, wxView *view, int mode, CEditorDoc *attached);
    ~CExploreFrame() override;

    int Mode() const { return m_mode; }
    CEditorDoc *AttachedDoc() const { return m_pDoc; }
    CExploreDoc *GetExploreDoc() const;
    CDriveView *GetDriveView() const { return m_drive; }
    CFileView *GetFileView() const { return m_files; }
    CExploreTopBar *TopBar() const { return m_topBar; }
    CExploreBottomBar *BottomBar() const { return m_bottomBar; }

    // Shows, titles and activates the frame, and disables the attached document's windows.
    void ShowExplorer();
    void SetBusy(bool busy);
    bool IsBusy() const { return m_busy; }

private:
    void EnableAttachedFrames(bool enable);
    void OnOk(wxCommandEvent &event);
    void OnCancel(wxCommandEvent &event);
    void OnUpdateOk(wxUpdateUIEvent &event);
    void OnCharHook(wxKeyEvent &event);
    void MoveFocus();
    void BindCommands();

    int m_mode;
    bool m_busy = false;
    wxSplitterWindow *m_splitter = nullptr;
    CExploreTopBar *m_topBar = nullptr;
    CExploreBottomBar *m_bottomBar = nullptr;
    CDriveView *m_drive = nullptr;
    CFileView *m_files = nullptr;
};
