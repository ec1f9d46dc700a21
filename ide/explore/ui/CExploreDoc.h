// The document of an explorer window and its one view. The document carries out the
// file-name field (open or save the names), answers the window's closing, and tells the
// caller of a Save As how it ended.
#pragma once

#include <string>

#include <wx/docview.h>

class CDriveView;
class CEditorDoc;
class CExploreFrame;
class CFileView;
struct PluginMatch;

// What Explore_SaveAs hands to the explorer it is about to create.
struct ExploreSaveAsRequest {
    int mode = 0;
    CEditorDoc *doc = nullptr;
    bool plugin = false;
};
// Taken (and reset to an Open request) by the explorer being created.
ExploreSaveAsRequest Explore_TakeRequest();

class CExploreDoc : public wxDocument {
public:
    ~CExploreDoc() override;

    bool OnNewDocument() override;
    bool OnSaveModified() override;

    // "Open" or "Save <document>", with " [text]" when a text is given.
    void SetExploreTitle(const std::string &text);
    void DocAction();

    CExploreFrame *GetFrame() const;
    CDriveView *GetDriveView() const;
    CFileView *GetFileView() const;

    void SetResultSlots(bool *result, bool *done);
    // The attached document saves as the plug-in type chosen in "Save as:".
    void SetPluginSave(bool plugin) { m_pluginSave = plugin; }

private:
    bool NavigateSingle(const std::string &name);
    void SaveAttached(int count);
    void OpenName(std::string name);
    void OpenNew(std::string name, const PluginMatch &plugin);

    bool m_saved = false;
    bool *m_pResult = nullptr;
    bool *m_pDone = nullptr;
    bool m_pluginSave = false;
    wxDECLARE_DYNAMIC_CLASS(CExploreDoc);
};

// The template's view: it makes the explorer frame, whose panes are the tree and the list.
class CExploreView : public wxView {
public:
    bool OnCreate(wxDocument *doc, long flags) override;
    void OnDraw(wxDC *) override {}

private:
    wxDECLARE_DYNAMIC_CLASS(CExploreView);
};
