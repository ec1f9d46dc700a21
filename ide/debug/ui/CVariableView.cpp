/*
 * Shows the variable tree in a wxDataViewCtrl and turns the user's actions into Variables
 * operations. The tree holds the truth: VariableDataModel reads names, values and children
 * straight from it, and the view, as the tree's observer, passes additions, removals and changes
 * on to the control. User actions run the other way, mostly through deferred calls, and their
 * result comes back through OnChanged. Variable pointers serve as item ids, so the control must be
 * told of a removal before it uses that id again.
 */
#include "debug/ui/CVariableView.h"

#include <cstdint>

#include <wx/dataview.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include "debug/Variables.h"
#include "debug/ui/CVariableDoc.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CFindDlg.h"
#include "editor/ui/FindBox.h"
#include "shell/ui/CommandHandlers.h"
#include "shell/ui/CommandTable.h"
#include "shell/ui/GuiUtil.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/StatusBar.h"
#include "shell/ui/Workbench.h"

wxIMPLEMENT_DYNAMIC_CLASS(CVariableView, wxView);

CVariableView *CVariableView::s_view = nullptr;

namespace {

enum Column : unsigned { kName, kType, kValue, kColumnCount };

constexpr int kNameWidth = 192;
constexpr int kTypeWidth = 80;

// A container whose members were never read shows one empty placeholder row, so that the
// tree offers to expand it; the placeholder's id is the container's address with bit 0 set.
constexpr std::uintptr_t kPlaceholderBit = 1;

// Null for a placeholder and for the invisible root, whose id is null. Callers that must tell the
// two apart also test item.IsOk().
Variable *VarOf(const wxDataViewItem &item)
{
    const auto bits = reinterpret_cast<std::uintptr_t>(item.GetID());
    return (bits & kPlaceholderBit) ? nullptr : static_cast<Variable *>(item.GetID());
}

wxDataViewItem PlaceholderOf(const Variable *container)
{
    // A container at 0x1000 gets the placeholder id 0x1001, and masking bit 0 gives 0x1000 back.
    // This relies on Variable objects lying at even addresses.
    return wxDataViewItem(
        reinterpret_cast<void *>(reinterpret_cast<std::uintptr_t>(container) | kPlaceholderBit));
}

Variable *OwnerOfPlaceholder(const wxDataViewItem &item)
{
    const auto bits = reinterpret_cast<std::uintptr_t>(item.GetID());
    return (bits & kPlaceholderBit) ? reinterpret_cast<Variable *>(bits & ~kPlaceholderBit)
                                    : nullptr;
}

// Tests for an empty list and nothing else, so a container that was read and had no members keeps
// a placeholder as well.
bool HasPlaceholder(const Variable *var)
{
    return var->IsContainer() && var->Children().empty();
}

}  // namespace

// The tree as the toolkit's control asks for it.
class VariableDataModel final : public wxDataViewModel {
public:
    unsigned GetColumnCount() const override { return kColumnCount; }
    wxString GetColumnType(unsigned) const override { return "string"; }

    void GetValue(wxVariant &value, const wxDataViewItem &item, unsigned column) const override
    {
        const Variable *var = VarOf(item);
        if (!var) {
            value = wxString();
            return;
        }
        // The order must match the Column enumeration, which indexes this array.
        const std::string texts[kColumnCount] = {var->Name(), var->TypeName(), var->ValueText()};
        // The tree's texts are bytes, widened one to one here; SetValue narrows them the same way.
        value = wxString::From8BitData(texts[column < kColumnCount ? column : kName].c_str());
    }

    // The edited value goes its commit path (checked, sent, or put back) after the control's
    // handler: sending waits for the server. The row shows the outcome when it is told.
    bool SetValue(const wxVariant &value, const wxDataViewItem &item, unsigned column) override
    {
        Variable *var = VarOf(item);
        if (var && column == kValue)
            Variables_CommitLater(var, std::string(value.GetString().To8BitData()));
        // False tells the control that the model has not changed yet, so it sends no change notice
        // of its own.
        return false;
    }

    bool GetAttr(const wxDataViewItem &item, unsigned, wxDataViewItemAttr &attr) const override
    {
        const Variable *var = VarOf(item);
        if (!var || !var->TestFlag(Variable_CHANGED))
            return false;
        attr.SetColour(*wxRED);
        return true;
    }

    bool IsEnabled(const wxDataViewItem &item, unsigned column) const override
    {
        const Variable *var = VarOf(item);
        // Turns off the value cell of a container, which has no value to edit, and all cells of a
        // placeholder.
        return var && (column != kValue || !var->IsContainer());
    }

    wxDataViewItem GetParent(const wxDataViewItem &item) const override
    {
        // A placeholder has no Variable to ask, so its parent is recovered from its id. For a
        // top-level variable the null parent becomes the invisible root.
        if (Variable *owner = OwnerOfPlaceholder(item))
            return wxDataViewItem(owner);
        const Variable *var = VarOf(item);
        return wxDataViewItem(var ? var->Parent() : nullptr);
    }

    // A container's row shows its type and value too.
    bool HasContainerColumns(const wxDataViewItem &) const override { return true; }

    bool IsContainer(const wxDataViewItem &item) const override
    {
        const Variable *var = VarOf(item);
        // The invisible root has to count as a container, or the control would not ask for the
        // top-level rows.
        return !item.IsOk() || (var && var->IsContainer());
    }

    unsigned GetChildren(const wxDataViewItem &item, wxDataViewItemArray &children) const override
    {
        const Variable *var = VarOf(item);
        // A placeholder is a valid item without a variable and has no children. The root is not a
        // valid item and falls through to the top-level list.
        if (item.IsOk() && !var)
            return 0;
        if (var && HasPlaceholder(var)) {
            children.Add(PlaceholderOf(var));
            return 1;
        }
        const Variable::List &list = var ? var->Children() : Variables_Tree().TopLevel();
        for (const auto &member : list)
            children.Add(wxDataViewItem(member.get()));
        return static_cast<unsigned>(list.size());
    }
};

CVariableView::CVariableView() = default;

CVariableView::~CVariableView()
{
    // A view whose OnCreate never ran has registered nothing. Otherwise the observer must be taken
    // away, because the tree outlives the view and would call into a destroyed object.
    if (s_view == this) {
        s_view = nullptr;
        Variables_Tree().SetObserver(nullptr);
        Variables_SetVisible(false);
    }
}

bool CVariableView::OnCreate(wxDocument *doc, long)
{
    auto *frame = new CVariableFrame(doc, this);
    // The document needs the frame so that Variables_Show can find the window to raise or close
    // it.
    static_cast<CVariableDoc *>(doc)->SetFrame(frame);
    SetFrame(frame);
    wxWindow *client = frame->Client();
    m_ctrl = new wxDataViewCtrl(client, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxDV_HORIZ_RULES | wxDV_VERT_RULES);
    m_ctrl->AppendTextColumn("Name", kName, wxDATAVIEW_CELL_INERT, kNameWidth);
    m_ctrl->AppendTextColumn("Type", kType, wxDATAVIEW_CELL_INERT, kTypeWidth);
    m_ctrl->AppendTextColumn("Value", kValue, wxDATAVIEW_CELL_EDITABLE, wxCOL_WIDTH_AUTOSIZE);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_ctrl, 1, wxEXPAND);
    client->SetSizer(sizer);

    s_view = this;
    // The tree is filled in before the handlers are bound, so restoring the expansion does not
    // look like the user's doing.
    ShowParkedTree();
    m_ctrl->Bind(wxEVT_DATAVIEW_ITEM_EXPANDING, &CVariableView::OnExpanding, this);
    m_ctrl->Bind(wxEVT_DATAVIEW_ITEM_COLLAPSED, &CVariableView::OnCollapsed, this);
    m_ctrl->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, &CVariableView::OnActivated, this);
    m_ctrl->Bind(wxEVT_DATAVIEW_ITEM_START_EDITING, &CVariableView::OnStartEditing, this);
    m_ctrl->Bind(wxEVT_DATAVIEW_ITEM_EDITING_DONE, &CVariableView::OnEditingDone, this);
    m_ctrl->Bind(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, &CVariableView::OnContextMenu, this);
    // Key and focus events go to the control's inner window, not to the wxDataViewCtrl itself.
    wxWindow *keys = m_ctrl->GetMainWindow();
    keys->Bind(wxEVT_KEY_DOWN, &CVariableView::OnKeyDown, this);
    keys->Bind(wxEVT_CHAR, &CVariableView::OnChar, this);
    keys->Bind(wxEVT_KEY_UP, &CVariableView::OnKeyUp, this);
    keys->Bind(wxEVT_SET_FOCUS, &CVariableView::OnSetFocus, this);
    keys->Bind(wxEVT_KILL_FOCUS, &CVariableView::OnKillFocus, this);
    frame->Bind(
        wxEVT_MENU, [this](wxCommandEvent &) { BeginEdit(Selected()); }, ID_VARIABLE_EDIT);
    frame->Bind(
        wxEVT_MENU, [this](wxCommandEvent &) { Toggle(Selected()); }, ID_VARIABLE_EXPAND);
    BindCommands();
    frame->Show();
    frame->Layout();
    return true;
}

void CVariableView::BindCommands()
{
    const auto always = [] { return true; };
    // Find Next keeps the case and word options of the last search but goes forward whatever its
    // direction was.
    Commands_Bind(
        *this, {
                   {ID_EDIT_COPY, [this] { Copy(); }, [this] { return !SelectedRows().empty(); }},
                   {ID_EDIT_FIND, [this] { OpenFind(); }, always},
                   {ID_EDIT_FIND_NEXT,
                    [this] { Find(true, m_search.ignore_case, m_search.whole_word); }, always},
               });
}

bool CVariableView::OnClose(bool delete_window)
{
    // An open cell editor is cancelled while the control still exists, which drops the unfinished
    // text. The control is null when OnCreate did not run.
    if (m_ctrl)
        m_ctrl->GetColumn(kValue)->GetRenderer()->CancelEditing();
    return wxView::OnClose(delete_window);
}

// The parked tree comes back with its expansion and its marks.
void CVariableView::ShowParkedTree()
{
    m_model = new VariableDataModel;
    m_ctrl->AssociateModel(m_model);
    // AssociateModel takes a reference of its own; giving up the one from new leaves the control
    // as the model's owner. m_model is therefore valid just as long as the control is.
    m_model->DecRef();
    Variables_Tree().SetObserver(this);
    Variables_SetVisible(true);
    // The expansion flags live in the tree, so the new control is brought into line with them row
    // by row.
    for (Variable *row : Variables_Tree().Rows())
        SyncExpansion(row);
}

void CVariableView::SyncExpansion(Variable *var)
{
    if (!var || !var->IsContainer())
        return;
    const wxDataViewItem item(var);
    // Expand and Collapse raise the same events as a click. While the flag is set, OnExpanding and
    // OnCollapsed ignore them and do not toggle the tree again.
    m_syncing = true;
    if (var->TestFlag(Variable_EXPANDED) && !m_ctrl->IsExpanded(item))
        m_ctrl->Expand(item);
    else if (!var->TestFlag(Variable_EXPANDED) && m_ctrl->IsExpanded(item))
        m_ctrl->Collapse(item);
    m_syncing = false;
}

void CVariableView::OnCleared()
{
    m_model->Cleared();
}

void CVariableView::OnAdded(Variable *var)
{
    Variable *parent = var->Parent();
    // The new variable is expected to be in its parent's list already. A size of 1 means it is the
    // first member, so the placeholder that stood in for the empty list has to go; from the second
    // member on there is none to remove.
    if (parent && parent->Children().size() == 1)
        m_model->ItemDeleted(wxDataViewItem(parent), PlaceholderOf(parent));
    m_model->ItemAdded(wxDataViewItem(parent), wxDataViewItem(var));
    // A container that arrives without members needs its own placeholder, or it would show no
    // expander.
    if (HasPlaceholder(var))
        m_model->ItemAdded(wxDataViewItem(var), PlaceholderOf(var));
}

void CVariableView::OnRemoved(Variable *parent, const void *var)
{
    // The removed variable is passed as a bare address and used as an id; it must not be
    // dereferenced.
    m_model->ItemDeleted(wxDataViewItem(parent), wxDataViewItem(const_cast<void *>(var)));
    // When the last member has gone, the placeholder returns and the row can be expanded again.
    if (parent && HasPlaceholder(parent))
        m_model->ItemAdded(wxDataViewItem(parent), PlaceholderOf(parent));
}

void CVariableView::OnChanged(Variable *var)
{
    m_model->ItemChanged(wxDataViewItem(var));
    // This is where a deferred expansion becomes visible: the toggle sets the tree's flag, and the
    // control follows it here.
    SyncExpansion(var);
}

// The row the keyboard stands on, when it is selected.
Variable *CVariableView::Selected() const
{
    const wxDataViewItem current = m_ctrl->GetCurrentItem();
    return current.IsOk() && m_ctrl->IsSelected(current) ? VarOf(current) : nullptr;
}

std::vector<Variable *> CVariableView::SelectedRows() const
{
    std::vector<Variable *> rows;
    // Walking the tree's rows gives the copied text their order and leaves placeholders out.
    for (Variable *row : Variables_Tree().Rows())
        if (m_ctrl->IsSelected(wxDataViewItem(row)))
            rows.push_back(row);
    return rows;
}

void CVariableView::Copy()
{
    const std::vector<Variable *> rows = SelectedRows();
    if (!rows.empty())
        CEditorView::SetClipboardBytes(VariableRows_Text(rows));
}

// The dialog starts with the name of the row the keyboard stands on.
void CVariableView::OpenFind()
{
    const Variable *row = Selected();
    // The second value is the reverse of ignore_case.
    CFindDlg::Open({row ? GUI_BytesToUtf8(row->Name()) : std::string(), !m_search.ignore_case,
                    m_search.forward ? 1 : 0, m_search.whole_word});
}

void CVariableView::Find(bool forward, bool ignore_case, bool whole_word)
{
    // Stored before the text is looked at, so the options are kept for Find Next and the dialog
    // even when this search fails.
    m_search = {forward, ignore_case, whole_word};
    const std::string text = FindBox_TakeText();
    if (text.empty()) {
        wxBell();
        return;
    }
    const std::vector<Variable *> rows = Variables_Tree().Rows();
    // With no current row, or with a placeholder current, the search gets -1 as its starting row.
    const Variable *from = VarOf(m_ctrl->GetCurrentItem());
    // The rows hold bytes and the find text is UTF-8, so the text is converted before comparing.
    // The message below shows it unconverted.
    const int found = VariableRows_Find(rows, from ? Variables_Tree().RowOf(from) : -1,
                                        GUI_Utf8ToBytes(text), m_search);
    if (found < 0) {
        if (StatusBar *status = Workbench::Get().Status())
            status->ShowError("Cannot find the string \"%s\".", text.c_str());
        return;
    }
    const wxDataViewItem item(rows[found]);
    // The old selection is dropped first, and the hit becomes the current row too, so the next
    // search starts from it.
    m_ctrl->UnselectAll();
    m_ctrl->SetCurrentItem(item);
    m_ctrl->Select(item);
    m_ctrl->EnsureVisible(item);
}

void CVariableView::Toggle(Variable *var)
{
    if (var && var->IsContainer())
        Variables_ToggleLater(var);
}

void CVariableView::BeginEdit(Variable *var)
{
    if (!var || var->IsContainer())
        return;
    m_ctrl->EnsureVisible(wxDataViewItem(var));
    m_ctrl->EditItem(wxDataViewItem(var), m_ctrl->GetColumn(kValue));
}

// A first expansion reads the members, which cannot be done inside the control's handler;
// the row opens when the tree says it is expanded, and stays closed when that failed.
void CVariableView::OnExpanding(wxDataViewEvent &event)
{
    Variable *var = VarOf(event.GetItem());
    if (m_syncing || !var || var->TestFlag(Variable_EXPANDED))
        return;
    // Vetoed in every case that gets this far. When the toggle succeeds, SyncExpansion opens the
    // row with the flag already set, and the test above lets that through.
    event.Veto();
    Variables_ToggleLater(var);
}

void CVariableView::OnCollapsed(wxDataViewEvent &event)
{
    Variable *var = VarOf(event.GetItem());
    // The control has closed the row already, so the tree is told at once. A clear flag means the
    // tree closed it first and nothing is left to do.
    if (!m_syncing && var && var->TestFlag(Variable_EXPANDED))
        Variables_Toggle(var);
}

// Enter or a double click: a container opens or closes, a value is edited.
void CVariableView::OnActivated(wxDataViewEvent &event)
{
    ActivateRow(VarOf(event.GetItem()));
}

void CVariableView::ActivateRow(Variable *var)
{
    // A null row, such as a placeholder, falls to BeginEdit, which ignores it.
    if (var && var->IsContainer())
        Toggle(var);
    else
        BeginEdit(var);
}

void CVariableView::OnStartEditing(wxDataViewEvent &event)
{
    // Reached from BeginEdit and from the control's own ways of starting an edit, so the Variables
    // operations can refuse either.
    if (!Variables_BeginEdit(VarOf(event.GetItem())))
        event.Veto();
}

void CVariableView::OnEditingDone(wxDataViewEvent &event)
{
    Variable *var = VarOf(event.GetItem());
    // An accepted edit is not ended here, because its value goes through SetValue to
    // Variables_CommitLater.
    if (var && event.IsEditCancelled())
        Variables_EndEdit(var);
}

void CVariableView::OnContextMenu(wxDataViewEvent &event)
{
    Variable *var = VarOf(event.GetItem());
    wxMenu menu;
    // Both entries are added even when the click hit no row, and are then disabled.
    Commands_AppendTo(menu, ID_VARIABLE_EDIT, MenuKind::Variables)
        ->Enable(var && !var->IsContainer());
    const bool open = var && var->TestFlag(Variable_EXPANDED);
    menu.AppendSeparator();
    Commands_AppendTo(menu, ID_VARIABLE_EXPAND, MenuKind::Variables, open)
        ->Enable(var && var->IsContainer());
    // The frame shows the menu because the two commands are bound to it in OnCreate.
    GetFrame()->PopupMenu(&menu);
}

void CVariableView::OnKeyDown(wxKeyEvent &event)
{
    // Taken before the list's own bindings of the same keys.
    if (!Commands_RunKeyOf(*this, event, MenuKind::Variables))
        event.Skip();
}

void CVariableView::OnChar(wxKeyEvent &event)
{
    const int key = event.GetKeyCode();
    // A held key sends the same character again and again. Without this test, holding Space would
    // keep opening and closing the container. Repeats are swallowed, not skipped.
    if (key == m_lastKey)
        return;
    m_lastKey = key;
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER)
        ActivateRow(Selected());
    else if (key == WXK_SPACE)
        Toggle(Selected());
    else
        event.Skip();
}

void CVariableView::OnKeyUp(wxKeyEvent &event)
{
    m_lastKey = 0;
    event.Skip();
}

void CVariableView::OnSetFocus(wxFocusEvent &event)
{
    BecomeLast();
    event.Skip();
}

void CVariableView::OnKillFocus(wxFocusEvent &event)
{
    // The key may be released in another window, and OnKeyUp would then miss it; a remembered key
    // would block its next press here.
    m_lastKey = 0;
    event.Skip();
}
