// The Output window's frame: a tool pane whose notebook holds one editor view per tab.
#pragma once

#include <wx/defs.h>  // before the frame header, which tests the toolkit's settings

#include "shell/ui/ToolPane.h"

class CEditorView;
class wxNotebook;
class wxBookCtrlEvent;

class COutputFrame : public CToolFrame {
public:
    COutputFrame(wxDocument *doc, CEditorView *first_view);
    // One view per tab, shown in the tab's page.
    void CreateViews(CEditorView *views[], int count);

    int ActiveTab() const;
    CEditorView *ViewOf(int tab) const;
    // The tab a view shows, -1 for none of ours.
    int TabOf(const CEditorView *view) const;
    // Keeps the active view's state in its tab, selects the tab and restores its state.
    void SelectTab(int tab);
    void SaveActiveState();

private:
    void MakeFrameView(CEditorView *view);
    void OnPageChanging(wxBookCtrlEvent &event);
    void OnPageChanged(wxBookCtrlEvent &event);
    void OnClose(wxCloseEvent &event);

    wxNotebook *m_tabs;
    CEditorView *m_views[3] = {};
    static int s_lastTab;
};
