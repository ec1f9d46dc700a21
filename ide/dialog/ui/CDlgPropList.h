// The property list's window: the rows of one dialog object in a data view, values on grey
// where they are inherited, edited in place by a text or constant-choice editor.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <wx/dataview.h>

#include "dialog/DlgPropRows.h"

class DlgDocument;
class DlgObject;
class wxMenu;

class CDlgPropList : public wxDataViewCtrl {
public:
    enum Column : unsigned { COL_PROPERTY = 0, COL_VALUE = 1 };
    enum EditMode { EDIT_NONE = 0, EDIT_TEXT = 1, EDIT_CHOICE = 2 };

    // The sink takes the list's refusals and reports; it outlives the list.
    CDlgPropList(wxWindow *parent, DlgPropSink &sink);
    ~CDlgPropList() override;

    void ShowObject(DlgDocument &doc, DlgObject &obj);
    void Forget();
    DlgObject *Object() const { return m_rows.Object(); }
    DlgPropRows &Rows() { return m_rows; }

    // The row of the native (every row for 0 or less) shows its value again.
    void RefreshNative(std::int32_t native);
    // Opens the row's category and array, and with select selects the row.
    void ShowProp(const prop_def &def, bool select);
    // Begins editing: an editor on a row with a value, the array member dialog on an open array.
    void BeginEdit(DlgPropItem &item);
    // Takes an editor's text (chdl: the chosen constant, -1 for typed text).
    bool Commit(DlgPropItem &item, const std::string &text, std::int32_t chdl);
    void RestoreDefault(DlgPropItem &item);
    void Toggle(DlgPropContainer &group);
    DlgPropItem *Selected() const;
    wxDataViewItem ItemOf(const DlgPropItem &item) const;
    EditMode Mode() const { return m_mode; }
    // The editor's window while one is open.
    wxWindow *Editor() const;
    // The menu of the constants while it is open.
    wxMenu *Choices() const { return m_choices; }
    // Popup menu 215 for a row (or none).
    wxMenu *CreateContextMenu(DlgPropItem *item);

    // Called when a change may have renamed the object, and to bring the window forward.
    std::function<void()> title_changed;
    std::function<void()> activate;

private:
    friend class PropValueRenderer;
    wxWindow *CreateEditor(wxWindow *parent, const wxRect &rect, DlgPropItem &item);
    std::string EditorText(wxWindow *editor);
    void ChooseConstant(DlgPropItem &item);
    void Reload();
    void RefreshValues();
    bool MayEdit();
    void AddArrayMember(DlgPropContainer &array);
    void PopupAt(DlgPropItem *item, const wxPoint &point);
    void OnChar(wxKeyEvent &event);
    void OnKeyDown(wxKeyEvent &event);
    void OnKeyUp(wxKeyEvent &event);
    void OnKillFocus(wxFocusEvent &event);
    void OnStartEditing(wxDataViewEvent &event);
    void OnActivated(wxDataViewEvent &event);
    void OnEditingDone(wxDataViewEvent &event);
    void OnContextMenu(wxDataViewEvent &event);
    void OnExpansion(wxDataViewEvent &event);
    void OnMenu(wxCommandEvent &event);

    DlgPropSink &m_sink;
    std::vector<std::string> &m_expanded;
    DlgPropRows m_rows;
    class PropModel *m_model;
    class PropValueRenderer *m_renderer;
    EditMode m_mode = EDIT_NONE;
    std::int32_t m_chdl = -1;
    int m_last_char = 0;
    bool m_reloading = false;
    unsigned m_generation = 0;
    DlgPropItem *m_context = nullptr;
    wxMenu *m_choices = nullptr;
};
