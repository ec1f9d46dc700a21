// The Variables window's view: the tree list of the variables with the columns Name (the
// tree), Type and Value. The toolkit's tree list draws the levels, the expander boxes and the
// grid, and edits a value in place with its own editor; changed values are red. Rows are
// copied as text and searched like the lines of a text window.
#pragma once

#include <vector>

#include <wx/docview.h>

#include "debug/VariableRows.h"
#include "debug/VariableTree.h"
#include "editor/ui/SearchTarget.h"

class VariableDataModel;
class wxDataViewCtrl;
class wxDataViewEvent;
class wxKeyEvent;
class wxFocusEvent;

class CVariableView : public wxView, private VariableTreeObserver, public SearchTarget {
public:
    CVariableView();
    ~CVariableView() override;

    bool OnCreate(wxDocument *doc, long flags) override;
    bool OnClose(bool delete_window) override;
    void OnDraw(wxDC *) override {}

    static CVariableView *Get() { return s_view; }
    wxDataViewCtrl *Control() const { return m_ctrl; }

    // Selects the next row whose name or value holds the find box's text.
    void Find(bool forward, bool ignore_case, bool whole_word) override;

private:
    // The tree's changes.
    void OnCleared() override;
    void OnAdded(Variable *var) override;
    void OnRemoved(Variable *parent, const void *var) override;
    void OnChanged(Variable *var) override;

    void BindCommands();
    void ShowParkedTree();
    void SyncExpansion(Variable *var);
    Variable *Selected() const;
    std::vector<Variable *> SelectedRows() const;
    void Copy();
    void OpenFind();
    void Toggle(Variable *var);
    void BeginEdit(Variable *var);
    void ActivateRow(Variable *var);

    void OnExpanding(wxDataViewEvent &event);
    void OnCollapsed(wxDataViewEvent &event);
    void OnActivated(wxDataViewEvent &event);
    void OnStartEditing(wxDataViewEvent &event);
    void OnEditingDone(wxDataViewEvent &event);
    void OnContextMenu(wxDataViewEvent &event);
    void OnKeyDown(wxKeyEvent &event);
    void OnChar(wxKeyEvent &event);
    void OnKeyUp(wxKeyEvent &event);
    void OnSetFocus(wxFocusEvent &event);
    void OnKillFocus(wxFocusEvent &event);

    wxDataViewCtrl *m_ctrl = nullptr;
    VariableDataModel *m_model = nullptr;
    int m_lastKey = 0;  // a held key repeats nothing until it is released
    bool m_syncing = false;
    VariableSearch m_search;
    static CVariableView *s_view;
    wxDECLARE_DYNAMIC_CLASS(CVariableView);
};
