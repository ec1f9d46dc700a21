#include "editor/ui/CEditorView.h"
#include "shell/ui/Workbench.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "editor/ui/CChildFrame.h"
#include "editor/ui/CEditorDoc.h"
#include "editor/ui/CEditorWnd.h"
#include "editor/ui/CLineDrawDlg.h"
#include "editor/ui/EditorPrint.h"
#include "shell/ui/GuiUtil.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/StatusBar.h"

wxIMPLEMENT_DYNAMIC_CLASS(CEditorView, wxView);

CEditorView *CEditorView::s_lastFocused = nullptr;
CEditorView *CEditorView::s_cloneSource = nullptr;

namespace {

// What travels with an update hint to the other views of a document.
class EditorHintObject : public wxObject {
public:
    EditorHintObject(EditorHint hint_value, std::uint32_t first, std::uint32_t last)
        : hint(hint_value), first_line(first), last_line(last)
    {
    }
    EditorHint hint;
    std::uint32_t first_line;
    std::uint32_t last_line;
};

// An edit command: the model call and when it can run.
struct ModelCommand {
    int id;
    void (*run)(EditorViewModel &model);
    bool (*enabled)(EditorViewModel &model);
};

bool Always(EditorViewModel &)
{
    return true;
}
bool HasSelection(EditorViewModel &model)
{
    return model.SelectionActive();
}
bool CanEditSelection(EditorViewModel &model)
{
    return model.CanEditSelection();
}
bool CanUndo(EditorViewModel &model)
{
    return !model.ReadOnly() && model.CanUndoText();
}
bool CanRedo(EditorViewModel &model)
{
    return !model.ReadOnly() && model.CanRedoText();
}

const ModelCommand kModelCommands[] = {
    {ID_EDIT_DELETE, [](EditorViewModel &m) { m.DeleteSelection(); }, CanEditSelection},
    {ID_EDIT_SELECT_ALL, [](EditorViewModel &m) { m.SelectAll(); }, Always},
    {ID_EDIT_UNDO, [](EditorViewModel &m) { m.Undo(); }, CanUndo},
    {ID_EDIT_REDO, [](EditorViewModel &m) { m.Redo(); }, CanRedo},
    {ID_EDIT_INDENT, [](EditorViewModel &m) { m.Indent(); }, CanEditSelection},
    {ID_EDIT_OUTDENT, [](EditorViewModel &m) { m.Outdent(); }, CanEditSelection},
    {ID_EDIT_PROPERTIES, [](EditorViewModel &m) { m.Properties(); }, Always},
};

struct AttributeCommand {
    int id;
    unsigned bit;
};
const AttributeCommand kAttributeCommands[] = {
    {ID_ATTR_INVERSE, TextAttr_INVERSE},
    {ID_ATTR_BLINK, TextAttr_BLINK},
    {ID_ATTR_UNDERLINE, TextAttr_UNDERLINE},
    {ID_ATTR_HALFBRIGHT, TextAttr_HALFBRIGHT},
};

unsigned AttributeBit(int id)
{
    for (const AttributeCommand &command : kAttributeCommands)
        if (command.id == id)
            return command.bit;
    return 0;
}

}  // namespace

CEditorView::CEditorView() : m_model(std::make_unique<EditorViewModel>(*this))
{
    BindCommands();
}

CEditorView::~CEditorView()
{
    if (m_wnd)
        m_wnd->ViewGone();
    if (s_lastFocused == this)
        s_lastFocused = nullptr;
    if (s_cloneSource == this)
        s_cloneSource = nullptr;
}

CEditorView *CEditorView::FocusLastFocused()
{
    if (s_lastFocused && s_lastFocused->Window())
        s_lastFocused->Window()->SetFocus();
    return s_lastFocused;
}

CEditorDoc *CEditorView::GetEditorDoc() const
{
    return dynamic_cast<CEditorDoc *>(GetDocument());
}

bool CEditorView::OnCreate(wxDocument *doc, long)
{
    auto *frame = new CChildFrame(doc, this, doc->GetUserReadableName());
    frame->SetMenuBar(Workbench::Get().CreateMenuBar(MenuKind::ProgramEditor));
    CreateWindow(frame->FirstPane(), frame);
    frame->Show();
    m_wnd->SetFocus();
    // The new window is the one the user works in: its commands go to it at once, whatever
    // order the tabs report their activation in.
    Activate(true);
    return true;
}

void CEditorView::CreateIn(wxDocument *doc, wxWindow *parent, wxWindow *frame)
{
    SetDocument(doc);
    CreateWindow(parent, frame);
}

void CEditorView::CreateWindow(wxWindow *parent, wxWindow *frame)
{
    wxDocument *doc = GetDocument();
    m_wnd = new CEditorWnd(parent, this);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_wnd, 1, wxEXPAND);
    parent->SetSizer(sizer);
    SetFrame(frame);
    m_model->InitialUpdate();
    if (s_cloneSource && s_cloneSource->GetDocument() == doc)
        m_model->CloneFrom(s_cloneSource->Model());
    s_cloneSource = nullptr;
    GetEditorDoc()->OnViewInitialUpdate(this);
}

void CEditorView::OnDraw(wxDC *)
{
    GetEditorDoc()->OnViewDraw(this);
}

void CEditorView::OnUpdate(wxView *sender, wxObject *hint)
{
    if (sender == this || !m_wnd)
        return;
    if (auto *editor_hint = dynamic_cast<EditorHintObject *>(hint))
        m_model->OnHint(editor_hint->hint, editor_hint->first_line, editor_hint->last_line);
    else
        m_model->OnHint(EditorHint_RELAYOUT, 0, EditorViewModel::kToEnd);
    m_wnd->Sync();
}

bool CEditorView::OnClose(bool delete_window)
{
    if (!wxView::OnClose(delete_window))
        return false;
    Activate(false);
    return true;
}

void CEditorView::OnActivateView(bool activate, wxView *, wxView *)
{
    if (CEditorDoc *doc = GetEditorDoc())
        doc->OnActivateDoc(activate);
    if (m_wnd && activate)
        m_wnd->Refresh(false);
}

void CEditorView::InsertLineDraw(unsigned char code)
{
    m_model->InsertLineDraw(code);
    Sync();
}

void CEditorView::Sync()
{
    if (m_wnd)
        m_wnd->Sync();
}

// --- services ----------------------------------------------------------------------------

std::uint32_t CEditorView::AppendText(const std::string &text)
{
    const std::uint32_t first = m_model->AppendText(text);
    Sync();
    return first;
}

void CEditorView::ClearText()
{
    m_model->ClearText();
    Sync();
}

void CEditorView::SaveViewState(std::uint32_t state[4]) const
{
    m_model->SaveViewState(state);
}

void CEditorView::RestoreViewState(const std::uint32_t state[4])
{
    m_model->RestoreViewState(state);
    Sync();
}

void CEditorView::BringForward()
{
    if (auto *frame = dynamic_cast<CChildFrame *>(GetFrame()))
        frame->Activate();
    Activate(true);
    if (m_wnd)
        m_wnd->SetFocus();
}

void CEditorView::GoToLine(std::uint32_t line_idx)
{
    m_model->GoToLine(line_idx);
    Sync();
}

bool CEditorView::GoToProgLine(std::uint16_t prog_line, std::uint32_t n, bool mark)
{
    const bool found = m_model->GoToProgLine(prog_line, n, mark);
    Sync();
    return found;
}

bool CEditorView::GoToIdent(std::uint32_t ident)
{
    const bool found = m_model->GoToIdent(ident);
    Sync();
    return found;
}

void CEditorView::GoToColumn(std::uint32_t col)
{
    m_model->GoToColumn(col);
    Sync();
}

wxFont CEditorView::SelectEditFont(wxDC &dc)
{
    const wxFont previous = dc.GetFont();
    dc.SetFont(GUI_SetEditFont(nullptr));
    return previous;
}

// --- clipboard ---------------------------------------------------------------------------

bool CEditorView::SetClipboardBytes(const std::string &bytes)
{
    wxClipboardLocker lock;
    if (!lock)
        return false;
    return wxTheClipboard->SetData(
        new wxTextDataObject(wxString(bytes.data(), wxConvISO8859_1, bytes.size())));
}

bool CEditorView::GetClipboardBytes(std::string &bytes)
{
    wxClipboardLocker lock;
    if (!lock || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT))
        return false;
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data))
        return false;
    bytes.clear();
    for (wxUniChar ch : data.GetText())
        bytes += ch.GetValue() <= 0xFF ? char(ch.GetValue()) : '?';
    return true;
}

// --- commands ----------------------------------------------------------------------------

void CEditorView::BindCommands()
{
    // The Edit bar's find box searches the active view's text.
    Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent &event) { event.Enable(true); }, ID_EDIT_FIND_BOX);
    for (const ModelCommand &command : kModelCommands) {
        Bind(
            wxEVT_MENU,
            [this, run = command.run](wxCommandEvent &) {
                wxBusyCursor wait;
                run(*m_model);
                Sync();
            },
            command.id);
        Bind(
            wxEVT_UPDATE_UI,
            [this, enabled = command.enabled](wxUpdateUIEvent &event) {
                event.Enable(enabled(*m_model));
            },
            command.id);
    }
    for (const AttributeCommand &command : kAttributeCommands) {
        Bind(
            wxEVT_MENU,
            [this](wxCommandEvent &event) {
                m_model->ToggleAttribute(AttributeBit(event.GetId()));
                Sync();
            },
            command.id);
        Bind(wxEVT_UPDATE_UI, &CEditorView::OnUpdateAttribute, this, command.id);
    }
    Bind(
        wxEVT_MENU, [](wxCommandEvent &) { CLineDrawDlg::Open(); }, ID_EDIT_LINEDRAW);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent &e) { e.Enable(!m_model->ReadOnly() && GetTextObj().AttrMode()); },
        ID_EDIT_LINEDRAW);
    EditorPrint_Bind(*this);
    Bind(wxEVT_MENU, &CEditorView::OnCopy, this, ID_EDIT_COPY);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent &e) { e.Enable(HasSelection(*m_model)); },
        ID_EDIT_COPY);
    Bind(wxEVT_MENU, &CEditorView::OnCut, this, ID_EDIT_CUT);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent &e) { e.Enable(m_model->CanEditSelection()); },
        ID_EDIT_CUT);
    Bind(wxEVT_MENU, &CEditorView::OnPaste, this, ID_EDIT_PASTE);
    Bind(wxEVT_UPDATE_UI, &CEditorView::OnUpdatePaste, this, ID_EDIT_PASTE);
    Bind(wxEVT_MENU, &CEditorView::OnNewWindow, this, ID_WINDOW_NEW);
    Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent &e) { e.Enable(true); }, ID_WINDOW_NEW);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent &) { GetEditorDoc()->SaveDoc(false); }, ID_FILE_SAVE);
    Bind(wxEVT_UPDATE_UI, &CEditorView::OnUpdateSave, this, ID_FILE_SAVE);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent &) { GetEditorDoc()->SaveDoc(true); }, ID_FILE_SAVE_AS);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent &e) { e.Enable(GetEditorDoc()->CanSaveAs()); },
        ID_FILE_SAVE_AS);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent &e) { e.Enable(GetEditorDoc()->OffersProperties()); },
        ID_EDIT_PROPERTIES);
    Bind(wxEVT_UPDATE_UI, &CEditorView::OnUpdateOverwrite, this, ID_INDICATOR_OVR);
    Bind(wxEVT_UPDATE_UI, &CEditorView::OnUpdateCaretPanes, this, ID_INDICATOR_LINE);
    Bind(wxEVT_UPDATE_UI, &CEditorView::OnUpdateCaretPanes, this, ID_INDICATOR_PROG_LINE);
    BindDocumentCommands();
    // Go To Line is the status bar's line field.
    Bind(
        wxEVT_MENU,
        [](wxCommandEvent &) {
            if (StatusBar *status = Workbench::Get().Status())
                status->FocusField(Field_Line);
        },
        ID_EDIT_GOTO_LINE);
    Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent &e) { e.Enable(true); }, ID_EDIT_GOTO_LINE);
}

// Commands whose state the document decides.
void CEditorView::BindDocumentCommands()
{
    BindSearchCommands();
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent &) {
            m_model->SetLineWrap(!m_model->LineWrap());
            Sync();
        },
        ID_VIEW_LINE_WRAP);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent &e) {
            e.Enable(true);
            e.Check(m_model->LineWrap());
        },
        ID_VIEW_LINE_WRAP);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent &) {
            TextObj &text = GetTextObj();
            if (text.TestFlag(TextObj_AUTOSCROLL))
                text.ClearFlag(TextObj_AUTOSCROLL);
            else
                text.SetFlag(TextObj_AUTOSCROLL);
        },
        ID_VIEW_AUTO_SCROLL);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent &e) {
            e.Enable(GetEditorDoc()->CanAutoScroll());
            e.Check(GetTextObj().TestFlag(TextObj_AUTOSCROLL));
        },
        ID_VIEW_AUTO_SCROLL);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent &) { GetEditorDoc()->OnClearOutput(this); },
        ID_VIEW_CLEAR_OUTPUT);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent &e) { e.Enable(GetEditorDoc()->CanClearOutput()); },
        ID_VIEW_CLEAR_OUTPUT);
}

void CEditorView::OnCopy(wxCommandEvent &)
{
    wxBusyCursor wait;
    if (m_model->SelectionActive())
        SetClipboardBytes(m_model->Copy());
}

void CEditorView::OnCut(wxCommandEvent &)
{
    if (!m_model->CanEditSelection())
        return;
    wxBusyCursor wait;
    if (SetClipboardBytes(m_model->Copy()))
        m_model->DeleteSelection();
    Sync();
}

void CEditorView::OnPaste(wxCommandEvent &)
{
    std::string bytes;
    if (m_model->ReadOnly() || !GetClipboardBytes(bytes))
        return;
    wxBusyCursor wait;
    m_model->Paste(bytes);
    Sync();
}

void CEditorView::OnUpdatePaste(wxUpdateUIEvent &event)
{
    event.Enable(!m_model->ReadOnly() && wxTheClipboard->IsSupported(wxDF_UNICODETEXT));
}

// A new window on the same document starts where this one stands.
void CEditorView::OnNewWindow(wxCommandEvent &)
{
    s_cloneSource = this;
    GetDocument()->GetDocumentTemplate()->CreateView(GetDocument());
    s_cloneSource = nullptr;
}

void CEditorView::OnUpdateSave(wxUpdateUIEvent &event)
{
    CEditorDoc *doc = GetEditorDoc();
    const bool modified = !m_model->ReadOnly() && (GetTextObj().TestFlag(TextObj_MODIFIED) ||
                                                   (GetDocConfig().file.flags & CfgFile::Changed));
    doc->SetDocModified(modified);
    event.Enable(modified);
}

void CEditorView::OnUpdateOverwrite(wxUpdateUIEvent &event)
{
    event.Enable(m_model->Overwrite() && !m_model->ReadOnly());
}

// The status bar's caret fields act on the last focused view, so only that one claims them;
// unclaimed, the bar hides them.
void CEditorView::OnUpdateCaretPanes(wxUpdateUIEvent &event)
{
    const bool prog_line = event.GetId() == ID_INDICATOR_PROG_LINE;
    if (s_lastFocused == this && (!prog_line || GetEditorDoc()->ShowsProgLines()))
        event.Enable(true);
    else
        event.Skip();
}

void CEditorView::OnUpdateAttribute(wxUpdateUIEvent &event)
{
    event.Enable(m_model->CanSetAttribute());
    event.Check(m_model->AttributeSet(AttributeBit(event.GetId())));
}

// --- EditorViewHost ----------------------------------------------------------------------

TextObj &CEditorView::GetTextObj()
{
    return GetEditorDoc()->GetViewTextObj(this);
}

Config &CEditorView::GetDocConfig()
{
    return GetEditorDoc()->GetDocConfig();
}

bool CEditorView::BeginLineEdit(TextLine *line)
{
    return GetEditorDoc()->BeginLineEdit(line);
}

bool CEditorView::EndLineEdit(TextLine *line)
{
    return GetEditorDoc()->EndLineEdit(line);
}

void CEditorView::SetExecLine(std::uint16_t prog_line)
{
    GetEditorDoc()->SetExecLine(prog_line);
}

bool CEditorView::OnDblClkLine(std::uint32_t line_idx, bool &handled)
{
    return GetEditorDoc()->OnDblClkLine(this, line_idx, handled);
}

void CEditorView::SetDocModified(bool modified)
{
    GetEditorDoc()->SetDocModified(modified);
}

void CEditorView::ShowProperties()
{
    GetEditorDoc()->ShowProperties();
}

void CEditorView::ShowMessage(const char *text)
{
    if (StatusBar *status = Workbench::Get().Status())
        status->ShowMessage("%s", text);
}

void CEditorView::Beep()
{
    wxBell();
}

void CEditorView::UpdateOtherViews(EditorHint hint, std::uint32_t first_line,
                                   std::uint32_t last_line)
{
    EditorHintObject object(hint, first_line, last_line);
    GetDocument()->UpdateAllViews(this, &object);
}
