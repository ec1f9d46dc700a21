/*
 * Shows the properties of one dialog object as a two-column tree and turns keys, clicks and menu
 * commands into changes of that object. The rows live in m_rows; the model gives them to the
 * control with the row's address as the item's id, so items are valid only until the rows are
 * rebuilt. A typed value travels from BeginEdit through the control's editor and EditorText to
 * OnEditingDone, which defers Commit; a constant picked from the menu reaches Commit directly.
 * Changed values are announced row by row, while a changed shape needs Reload. m_generation counts
 * rebuilds, so that a deferred commit never touches a row that is gone.
 */
#include "dialog/ui/CDlgPropList.h"

#include <algorithm>
#include <memory>

#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "dialog/DlgConst.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgPropCommit.h"
#include "dialog/DlgRoot.h"
#include "dialog/ui/CArrayMemberDlg.h"
#include "shell/ui/CommandTable.h"
#include "shell/ui/KsIds.h"

namespace {

constexpr int kPropertyWidth = 160;
// Ids of the entries of the constants' menu.
constexpr int kFirstChoiceId = wxID_HIGHEST + 1;
constexpr int kMenuMargin = 5;
const wxColour kInheritedGrey(0xC0, 0xC0, 0xC0);

// The titles of the groups the user opened, kept while the program runs.
std::vector<std::string> g_expanded;

// The reverse of ItemOf; the invalid item, which the control uses for its hidden root, gives null.
DlgPropItem *ItemPtr(const wxDataViewItem &item)
{
    return static_cast<DlgPropItem *>(item.GetID());
}

// A null item means the hidden root and gives the top rows. A row that is no container gives null,
// which callers tell apart from the empty list of a container without children.
const std::vector<std::unique_ptr<DlgPropItem>> *ChildrenOf(const DlgPropRows &rows,
                                                            const DlgPropItem *item)
{
    if (!item)
        return &rows.Top();
    auto *group = item->IsContainer() ? static_cast<const DlgPropContainer *>(item) : nullptr;
    return group ? &group->Children() : nullptr;
}

DlgConstGroup *ConstantsOf(const DlgObject &obj, const DlgPropItem &item)
{
    // The item must have a definition. Only a positive id names a group of constants, and a group
    // without entries counts as none, so a caller that gets a group can rely on its head.
    const std::int32_t id = item.Def()->Def().id;
    DlgConstGroup *group = id > 0 ? obj.Root().consts.Group(id) : nullptr;
    return group && group->head ? group : nullptr;
}

}  // namespace

// ---- Model: the rows as a tree of items, each item pointing at its row ----

class PropModel final : public wxDataViewModel {
public:
    explicit PropModel(const DlgPropRows &rows) : m_rows(rows) {}

    unsigned GetColumnCount() const override { return 2; }
    wxString GetColumnType(unsigned) const override { return "string"; }
    // Without this the control leaves the value column of container rows blank, and an array's own
    // value would not show.
    bool HasContainerColumns(const wxDataViewItem &) const override { return true; }

    void GetValue(wxVariant &value, const wxDataViewItem &item, unsigned col) const override
    {
        DlgPropItem *row = ItemPtr(item);
        bool inherited = false;
        // ValueText needs an object to read from, so without one both columns fall back to the
        // title.
        const std::string text = col == CDlgPropList::COL_PROPERTY || !m_rows.Object()
                                     ? row->Title()
                                     : row->ValueText(*m_rows.Object(), inherited);
        value = wxString::FromUTF8(text);
    }
    bool SetValue(const wxVariant &, const wxDataViewItem &, unsigned) override { return false; }

    bool GetAttr(const wxDataViewItem &item, unsigned col, wxDataViewItemAttr &attr) const override
    {
        if (col != CDlgPropList::COL_VALUE || !m_rows.Object())
            return false;
        // The text is thrown away; the call is made for the inherited flag, which decides the
        // background.
        bool inherited = false;
        ItemPtr(item)->ValueText(*m_rows.Object(), inherited);
        if (inherited)
            attr.SetBackgroundColour(kInheritedGrey);
        return inherited;
    }

    wxDataViewItem GetParent(const wxDataViewItem &item) const override
    {
        // A null parent becomes the invalid item, which tells the control that the row stands at
        // the top level.
        DlgPropItem *row = ItemPtr(item);
        return wxDataViewItem(row ? static_cast<DlgPropItem *>(row->parent) : nullptr);
    }
    bool IsContainer(const wxDataViewItem &item) const override
    {
        // A container without children is reported as a leaf and gets no expander. The root has to
        // stay a container even with no rows, as after Forget.
        const auto *children = ChildrenOf(m_rows, ItemPtr(item));
        return children && (!item.IsOk() || !children->empty());
    }
    unsigned GetChildren(const wxDataViewItem &item, wxDataViewItemArray &out) const override
    {
        if (const auto *children = ChildrenOf(m_rows, ItemPtr(item))) {
            for (const auto &child : *children)
                out.push_back(wxDataViewItem(child.get()));
        }
        return unsigned(out.size());
    }

private:
    // Refers to the list's own rows, so new contents need no new model, just a call of Cleared.
    const DlgPropRows &m_rows;
};

// ---- Renderer of the value column: draws the text, edits through the list's editor ----

class PropValueRenderer final : public wxDataViewCustomRenderer {
public:
    // The type name has to match the one the model reports for the column, or the control will not
    // take the values.
    explicit PropValueRenderer(CDlgPropList &list)
        : wxDataViewCustomRenderer("string", wxDATAVIEW_CELL_EDITABLE), m_list(list)
    {
        SetAlignment(wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    }

    bool SetValue(const wxVariant &value) override
    {
        m_text = value.GetString();
        return true;
    }
    bool GetValue(wxVariant &value) const override
    {
        value = m_text;
        return true;
    }
    wxSize GetSize() const override { return GetTextExtent(m_text); }
    bool Render(wxRect rect, wxDC *dc, int state) override
    {
        RenderText(m_text, 0, rect, dc, state);
        return true;
    }
    bool HasEditorCtrl() const override { return true; }
    wxWindow *CreateEditorCtrl(wxWindow *parent, wxRect rect, const wxVariant &) override
    {
        DlgPropItem *item = ItemPtr(m_item);
        return item ? m_list.CreateEditor(parent, rect, *item) : nullptr;
    }
    bool GetValueFromEditorCtrl(wxWindow *editor, wxVariant &value) override
    {
        // EditorText also records in m_chdl whether the text names a constant; OnEditingDone reads
        // that afterwards.
        value = wxString::FromUTF8(m_list.EditorText(editor));
        return true;
    }
    DlgPropItem *Edited() const { return ItemPtr(m_item); }

private:
    CDlgPropList &m_list;
    wxString m_text;
};

// ---- The list ----

CDlgPropList::CDlgPropList(wxWindow *parent, DlgPropSink &sink)
    : wxDataViewCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     wxDV_SINGLE | wxDV_HORIZ_RULES | wxDV_VERT_RULES),
      m_sink(sink), m_expanded(g_expanded), m_rows(m_expanded), m_model(new PropModel(m_rows)),
      m_renderer(new PropValueRenderer(*this))
{
    AssociateModel(m_model);
    // The control took its own reference in AssociateModel, so the one from construction is given
    // up and the model goes with the control.
    m_model->DecRef();
    AppendTextColumn("Property", COL_PROPERTY, wxDATAVIEW_CELL_INERT, kPropertyWidth);
    AppendColumn(new wxDataViewColumn("Value", m_renderer, COL_VALUE, wxCOL_WIDTH_AUTOSIZE));
    Bind(wxEVT_CHAR, &CDlgPropList::OnChar, this);
    Bind(wxEVT_KEY_DOWN, &CDlgPropList::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &CDlgPropList::OnKeyUp, this);
    Bind(wxEVT_KILL_FOCUS, &CDlgPropList::OnKillFocus, this);
    Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, &CDlgPropList::OnActivated, this);
    Bind(wxEVT_DATAVIEW_ITEM_START_EDITING, &CDlgPropList::OnStartEditing, this);
    Bind(wxEVT_DATAVIEW_ITEM_EDITING_DONE, &CDlgPropList::OnEditingDone, this);
    Bind(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, &CDlgPropList::OnContextMenu, this);
    Bind(wxEVT_DATAVIEW_ITEM_EXPANDED, &CDlgPropList::OnExpansion, this);
    Bind(wxEVT_DATAVIEW_ITEM_COLLAPSED, &CDlgPropList::OnExpansion, this);
    // One handler serves the whole id range between these two; a popup command with an id outside
    // it would not reach OnMenu.
    Bind(wxEVT_MENU, &CDlgPropList::OnMenu, this, ID_DLGPROP_EDIT, ID_DLGPROP_EXPAND);
}

// The control's own destruction still sends focus, editing and expansion events: they must
// not reach this part of the object any more.
CDlgPropList::~CDlgPropList()
{
    // An open editor is closed first, while the members still exist and the handlers are still
    // bound.
    m_renderer->CancelEditing();
    Unbind(wxEVT_KILL_FOCUS, &CDlgPropList::OnKillFocus, this);
    Unbind(wxEVT_DATAVIEW_ITEM_START_EDITING, &CDlgPropList::OnStartEditing, this);
    Unbind(wxEVT_DATAVIEW_ITEM_EDITING_DONE, &CDlgPropList::OnEditingDone, this);
    Unbind(wxEVT_DATAVIEW_ITEM_EXPANDED, &CDlgPropList::OnExpansion, this);
    Unbind(wxEVT_DATAVIEW_ITEM_COLLAPSED, &CDlgPropList::OnExpansion, this);
}

void CDlgPropList::ShowObject(DlgDocument &doc, DlgObject &obj)
{
    // These three steps come before Build because it replaces the rows: the editor, the popup
    // menu's row and any waiting commit would otherwise hold pointers to the old ones.
    m_renderer->CancelEditing();
    m_context = nullptr;
    ++m_generation;
    m_rows.Build(doc, obj);
    Reload();
}

void CDlgPropList::Forget()
{
    m_renderer->CancelEditing();
    m_context = nullptr;
    ++m_generation;
    m_rows.Clear();
    Reload();
}

namespace {

// Visits the rows depth first; a row's children are visited when visit answers true.
template <typename Visit>
void ForEachRow(const DlgPropRows &rows, Visit visit)
{
    // Siblings come out last first: with top rows A and B, B and its descendants are visited
    // before A. Children are pushed after their parent's visit, so a parent is handled before
    // them. The visitor must not add or remove rows, as the stack holds plain pointers.
    std::vector<const DlgPropItem *> pending;
    for (const auto &row : rows.Top())
        pending.push_back(row.get());
    while (!pending.empty()) {
        const DlgPropItem *row = pending.back();
        pending.pop_back();
        const auto *children = ChildrenOf(rows, row);
        if (!visit(*row) || !children)
            continue;
        for (const auto &child : *children)
            pending.push_back(child.get());
    }
}

}  // namespace

// The rows changed shape: the control reads them again and opens the expanded groups.
void CDlgPropList::Reload()
{
    // Expand below sends the same events as a user's click; the flag makes OnExpansion ignore
    // them.
    m_reloading = true;
    m_model->Cleared();
    ForEachRow(m_rows, [this](const DlgPropItem &row) {
        auto *group = row.IsContainer() ? static_cast<const DlgPropContainer *>(&row) : nullptr;
        // Answering false skips the whole subtree, so a group is opened only when the groups above
        // it are open as well.
        if (!group || !group->expanded)
            return false;
        Expand(ItemOf(*group));
        return true;
    });
    m_reloading = false;
}

void CDlgPropList::RefreshValues()
{
    ForEachRow(m_rows, [this](const DlgPropItem &row) {
        m_model->ValueChanged(ItemOf(row), COL_VALUE);
        return true;
    });
}

void CDlgPropList::RefreshNative(std::int32_t native)
{
    if (!Object())
        return;
    // A positive native that has no row here is treated like 0: all the rows are refreshed.
    DlgPropItem *row = native > 0 ? m_rows.FindNative(native) : nullptr;
    if (row)
        m_model->ValueChanged(ItemOf(*row), COL_VALUE);
    else
        RefreshValues();
    if (native == NATIVE_NAME && title_changed)
        title_changed();
}

void CDlgPropList::ShowProp(const prop_def &def, bool select)
{
    DlgPropItem *row = Object() ? m_rows.FindDef(def) : nullptr;
    // An unknown definition still refreshes the values, but neither the selection nor the focus
    // moves, even with select set.
    if (!row) {
        RefreshValues();
        return;
    }
    // The flags are set up to the top level before Reload, because it does not descend into a
    // closed group and the row would stay hidden.
    for (DlgPropContainer *up = row->parent; up; up = up->parent)
        m_rows.SetExpanded(*up, true);
    Reload();
    // The row pointer is still good here: Reload makes the control read the rows again but does
    // not rebuild them.
    if (select) {
        Select(ItemOf(*row));
        EnsureVisible(ItemOf(*row));
        SetFocus();
    }
}

wxDataViewItem CDlgPropList::ItemOf(const DlgPropItem &item) const
{
    return wxDataViewItem(const_cast<DlgPropItem *>(&item));
}

DlgPropItem *CDlgPropList::Selected() const
{
    return ItemPtr(GetSelection());
}

wxWindow *CDlgPropList::Editor() const
{
    return m_renderer->GetEditorCtrl();
}

// ---- Editing ----

bool CDlgPropList::MayEdit()
{
    DlgObject *obj = Object();
    // The root must not be read-only and the object must carry F_REAL. A refusal is just a beep,
    // with no text in the status bar.
    if (obj && !obj->Root().Test(DlgRoot::F_READONLY) && obj->Test(DlgObject::F_REAL))
        return true;
    wxBell();
    return false;
}

void CDlgPropList::BeginEdit(DlgPropItem &item)
{
    if (!MayEdit())
        return;
    // A row without a set value has nothing to edit. An open array offers to add an element
    // instead; other rows are left alone without a message.
    if (!item.IsSet(*Object())) {
        auto *array = item.IsContainer() ? static_cast<DlgPropContainer *>(&item) : nullptr;
        if (array && array->IsOpenArray())
            AddArrayMember(*array);
        return;
    }
    // Three outcomes for a positive definition id: no constants and no PDEF_PLUS is refused,
    // constants without PDEF_PLUS open the menu, and PDEF_PLUS opens the text editor with or
    // without constants. An id of 0 or less goes to the text editor too.
    const bool choice = ConstantsOf(*Object(), item) != nullptr;
    if (!choice && item.Def()->Def().id > 0 && !(item.Def()->Def().flags & PDEF_PLUS)) {
        m_sink.Error("Value cannot be edited: required constants are undefined");
        return;
    }
    EnsureVisible(ItemOf(item));
    if (choice && !(item.Def()->Def().flags & PDEF_PLUS)) {
        ChooseConstant(item);
        return;
    }
    // The mode must be set before EditItem, because OnStartEditing vetoes any editing that begins
    // in EDIT_NONE.
    m_mode = EDIT_TEXT;
    m_chdl = -1;
    item.editing = true;
    EditItem(ItemOf(item), GetColumn(COL_VALUE));
}

// The names to choose from drop down below the value; the one shown is checked. (The list's
// rows cannot hold a drop-down box of their own.)
void CDlgPropList::ChooseConstant(DlgPropItem &item)
{
    // BeginEdit has already made sure that the group exists, so it is not tested again.
    DlgConstGroup *group = ConstantsOf(*Object(), item);
    const std::string current = item.EditText(*Object());
    wxMenu menu;
    std::vector<const DlgConst *> listed;
    for (const DlgConst *constant = group->head; constant; constant = constant->next) {
        // Ids run in step with the listed constants: the third gets kFirstChoiceId + 2, and
        // subtracting kFirstChoiceId from the answer gives index 2 again.
        const int id = kFirstChoiceId + int(listed.size());
        menu.AppendCheckItem(id, wxString::FromUTF8(constant->name));
        menu.Check(id, constant->name == current);
        listed.push_back(constant);
    }
    m_mode = EDIT_CHOICE;
    item.editing = true;
    // The menu is a local variable, so Choices() may hand it out only while the call below waits
    // for the user.
    m_choices = &menu;
    const wxRect cell = GetItemRect(ItemOf(item), GetColumn(COL_VALUE));
    const int chosen = GetPopupMenuSelectionFromUser(menu, cell.GetBottomLeft());
    m_choices = nullptr;
    item.editing = false;
    m_mode = EDIT_NONE;
    // The editing state has been reset by now, so leaving without a choice needs no further
    // cleaning up.
    const int index = chosen - kFirstChoiceId;
    if (chosen == wxID_NONE || index < 0 || index >= int(listed.size()))
        return;
    Commit(item, listed[std::size_t(index)]->name, listed[std::size_t(index)]->handle);
}

wxWindow *CDlgPropList::CreateEditor(wxWindow *parent, const wxRect &rect, DlgPropItem &item)
{
    const wxString text = wxString::FromUTF8(item.EditText(*Object()));
    return new wxTextCtrl(parent, wxID_ANY, text, rect.GetTopLeft(), rect.GetSize(),
                          wxTE_PROCESS_ENTER);
}

// A typed name of the row's constants is that constant.
std::string CDlgPropList::EditorText(wxWindow *editor)
{
    // Reset first, so a constant found in an earlier edit cannot stick to this text.
    m_chdl = -1;
    auto *text = dynamic_cast<wxTextCtrl *>(editor);
    const std::string typed = text ? text->GetValue().utf8_string() : std::string();
    DlgPropItem *item = m_renderer->Edited();
    DlgConstGroup *group = item ? ConstantsOf(*Object(), *item) : nullptr;
    for (const DlgConst *constant = group ? group->head : nullptr; constant;
         constant = constant->next) {
        // The whole name must match, including case; the first constant that fits wins. Other text
        // keeps -1 and is committed as typed.
        if (constant->name == typed) {
            m_chdl = constant->handle;
            break;
        }
    }
    return typed;
}

bool CDlgPropList::Commit(DlgPropItem &item, const std::string &text, std::int32_t chdl)
{
    // The editing state ends before any check, so a refused commit does not leave the row marked
    // as being edited.
    item.editing = false;
    m_mode = EDIT_NONE;
    DlgObject *obj = Object();
    DlgDocument *doc = m_rows.Document();
    if (!obj || !doc)
        return false;
    const std::string required = DlgProp_CheckRequired(item.EngineDef(), text);
    // The required check binds typed text only; a constant, with a handle of 0 or more, passes
    // without it.
    if (chdl < 0 && !required.empty()) {
        m_sink.Error(required);
        return false;
    }
    if (!item.SetValueText(*doc, *obj, text, chdl, m_sink)) {
        wxBell();
        return false;
    }
    m_sink.Info("Property " + item.Title() + " set with new value [" + text + "]");
    RefreshValues();
    // A row may have no definition, hence the test before asking for its native.
    if (item.Def() && item.Def()->IsNative(NATIVE_NAME) && title_changed)
        title_changed();
    return true;
}

void CDlgPropList::AddArrayMember(DlgPropContainer &array)
{
    CArrayMemberDlg dialog(this);
    dialog.SetIndex(m_rows.ProposeIndex(array));
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The user may have changed the proposed index, so it is checked again; an empty answer means
    // it is accepted, other text is the reason for the refusal.
    const std::string refused = m_rows.CheckIndex(array, dialog.Index());
    if (!refused.empty()) {
        m_sink.Error(refused);
        return;
    }
    DlgPropItem &element = array.AddElement(dialog.Index());
    // The array is marked open before Reload, or the new element would be hidden and could not be
    // selected.
    m_rows.SetExpanded(array, true);
    Reload();
    Select(ItemOf(element));
    EnsureVisible(ItemOf(element));
}

void CDlgPropList::RestoreDefault(DlgPropItem &item)
{
    DlgObject *obj = Object();
    if (!obj || !m_rows.Document() || !item.IsSet(*obj))
        return;
    item.RestoreDefault(*m_rows.Document(), *obj);
    RefreshValues();
    if (activate)
        activate();
}

void CDlgPropList::Toggle(DlgPropContainer &group)
{
    // The control shows an empty group as a leaf, so there is nothing to open or close.
    if (group.Children().empty())
        return;
    // The flag changes before the control is told. The event that follows brings OnExpansion the
    // same state, so storing it again does no harm.
    m_rows.SetExpanded(group, !group.expanded);
    if (group.expanded)
        Expand(ItemOf(group));
    else
        Collapse(ItemOf(group));
}

// ---- Input ----

// A held key repeats its character: only the first one counts until the key is released.
void CDlgPropList::OnChar(wxKeyEvent &event)
{
    const int key = event.GetKeyCode();
    if (key != WXK_RETURN && key != WXK_SPACE) {
        event.Skip();
        return;
    }
    // While Return is held, the first character begins editing and the repeats are swallowed here.
    if (key == m_last_char)
        return;
    m_last_char = key;
    DlgPropItem *row = Selected();
    if (!row)
        return;
    if (key == WXK_RETURN)
        BeginEdit(*row);
    else if (row->IsContainer())
        Toggle(static_cast<DlgPropContainer &>(*row));
}

void CDlgPropList::OnKillFocus(wxFocusEvent &event)
{
    // An editor or dialog that opens takes the focus, and the key's release goes there instead of
    // to OnKeyUp. Without this reset the next Return in the list would be ignored.
    m_last_char = 0;
    event.Skip();
}

// Only the list's own begin of editing opens an editor, not a click on a selected row.
void CDlgPropList::OnStartEditing(wxDataViewEvent &event)
{
    if (m_mode == EDIT_NONE)
        event.Veto();
}

void CDlgPropList::OnKeyUp(wxKeyEvent &event)
{
    // Releasing some other key leaves the block in place while the first one is still held.
    if (event.GetKeyCode() == m_last_char)
        m_last_char = 0;
    event.Skip();
}

void CDlgPropList::OnKeyDown(wxKeyEvent &event)
{
    const bool plain_shift = event.ShiftDown() && !event.ControlDown() && !event.AltDown();
    if (event.GetKeyCode() == WXK_F10 && plain_shift) {
        DlgPropItem *row = Selected();
        // The menu opens at the middle of the row's property cell: a cell at (0, 40) sized 160 by
        // 20 gives (80, 50). Without a selected row it opens near the list's corner, for no row.
        const wxRect rect = row ? GetItemRect(ItemOf(*row), GetColumn(COL_PROPERTY)) : wxRect();
        PopupAt(row,
                row ? rect.GetPosition() + rect.GetSize() / 2 : wxPoint(kMenuMargin, kMenuMargin));
        return;
    }
    // While a value is being edited Delete is passed on instead, so it does not restore the row's
    // default.
    if (event.GetKeyCode() == WXK_DELETE && m_mode == EDIT_NONE) {
        if (DlgPropItem *row = Selected())
            RestoreDefault(*row);
        return;
    }
    event.Skip();
}

void CDlgPropList::OnActivated(wxDataViewEvent &event)
{
    DlgPropItem *row = ItemPtr(event.GetItem());
    if (!row)
        return;
    auto *group = row->IsContainer() ? static_cast<DlgPropContainer *>(row) : nullptr;
    // An array without elements goes on to BeginEdit, which can offer to add the first one.
    if (group && !group->Children().empty())
        Toggle(*group);
    else
        BeginEdit(*row);
}

// The change goes through the commit path; the model itself is never written.
void CDlgPropList::OnEditingDone(wxDataViewEvent &event)
{
    event.Veto();
    DlgPropItem *row = ItemPtr(event.GetItem());
    // Copied now, because another edit may reset the member before the deferred commit runs.
    const std::int32_t chdl = m_chdl;
    if (!row || event.IsEditCancelled()) {
        // Commit normally ends the editing state; after a cancel it does not run, so that is done
        // here.
        if (row)
            row->editing = false;
        m_mode = EDIT_NONE;
        return;
    }
    const std::string text = event.GetValue().GetString().utf8_string();
    // The control finishes its editor first; the rows may be rebuilt before the commit runs.
    CallAfter([this, row, text, chdl, generation = m_generation] {
        // The row pointer is used only if no rebuild came between: a commit queued at generation 4
        // is dropped once ShowObject or Forget has made it 5.
        if (generation == m_generation && m_rows.Object())
            Commit(*row, text, chdl);
    });
}

void CDlgPropList::OnExpansion(wxDataViewEvent &event)
{
    DlgPropItem *row = ItemPtr(event.GetItem());
    // Events caused by Reload are not the user's doing and must not be stored as such.
    if (m_reloading || !row || !row->IsContainer())
        return;
    m_rows.SetExpanded(static_cast<DlgPropContainer &>(*row),
                       event.GetEventType() == wxEVT_DATAVIEW_ITEM_EXPANDED);
}

// ---- Popup menu 215 ----

wxMenu *CDlgPropList::CreateContextMenu(DlgPropItem *item)
{
    // The caller owns the menu. For a null item it is still complete, with its commands disabled.
    auto *menu = new wxMenu;
    auto *group = item && item->IsContainer() ? static_cast<DlgPropContainer *>(item) : nullptr;
    const bool has_children = group && !group->Children().empty();
    const bool set = item && Object() && item->IsSet(*Object());
    constexpr MenuKind kind = MenuKind::DialogProperties;
    // Edit is also offered on an open array without a value, since there it adds an element.
    Commands_AppendTo(*menu, ID_DLGPROP_EDIT, kind)->Enable(set || (group && group->IsOpenArray()));
    menu->AppendSeparator();
    Commands_AppendTo(*menu, ID_DLGPROP_EXPAND, kind, has_children && group->expanded)
        ->Enable(has_children);
    menu->AppendSeparator();
    Commands_AppendTo(*menu, ID_DLGPROP_RESTORE, kind)->Enable(set);
    return menu;
}

void CDlgPropList::PopupAt(DlgPropItem *item, const wxPoint &point)
{
    // Set before the menu opens, as the chosen command arrives in OnMenu while PopupMenu is still
    // running. A dismissed menu leaves the row here until the next popup, a rebuild or a menu
    // command.
    m_context = item;
    std::unique_ptr<wxMenu> menu(CreateContextMenu(item));
    PopupMenu(menu.get(), point);
}

void CDlgPropList::OnContextMenu(wxDataViewEvent &event)
{
    // PopupMenu expects client coordinates, while the mouse position is given for the screen.
    PopupAt(ItemPtr(event.GetItem()), ScreenToClient(wxGetMousePosition()));
}

void CDlgPropList::OnMenu(wxCommandEvent &event)
{
    // Taken and cleared before the command runs, so one popup serves one command. It is null if
    // the rows were rebuilt while the menu was open, and the command is then dropped.
    DlgPropItem *row = m_context;
    m_context = nullptr;
    if (!row)
        return;
    switch (event.GetId()) {
    case ID_DLGPROP_EDIT: BeginEdit(*row); break;
    case ID_DLGPROP_RESTORE: RestoreDefault(*row); break;
    case ID_DLGPROP_EXPAND:
        // The test guards the cast, which is valid for containers only.
        if (row->IsContainer())
            Toggle(static_cast<DlgPropContainer &>(*row));
        break;
    default: break;
    }
}
