/*
 * Connects one view of a document to a model that carries out the editing, a window that shows the
 * result and the document that supplies the text. Commands bound at construction act on the model,
 * and Sync then brings the window up to date. The model calls back through the host methods near
 * the end, which mostly pass the request on to the document. A change reaches the document's other
 * views as a hint object sent through UpdateAllViews and received in their OnUpdate. Two static
 * pointers name the last focused view and, during New Window, the view to start from.
 */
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
#include "shell/ui/ClipboardText.h"
#include "shell/ui/CommandHandlers.h"
#include "shell/ui/GuiUtil.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/StatusBar.h"

wxIMPLEMENT_DYNAMIC_CLASS(CEditorView, wxView);

// A borrowed pointer that may be null; the destructor clears it when its view goes.
CEditorView *CEditorView::s_lastFocused = nullptr;
// Set by NewWindow for the length of one view creation and used up by CreateWindow.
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

// Pairs a command with the attribute bit it toggles, so that one loop in BindCommands serves the
// whole table.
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

}  // namespace

// The model gets this half-built object as its host. The commands bound next look the model up
// when they run, not when they are bound.
CEditorView::CEditorView() : m_model(std::make_unique<EditorViewModel>(*this))
{
    BindCommands();
}

CEditorView::~CEditorView()
{
    // The window can outlive the view and must stop calling into it.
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
    // The view is returned even when it has no window to focus, and null when there is no last
    // focused view.
    return s_lastFocused;
}

CEditorDoc *CEditorView::GetEditorDoc() const
{
    // Null when the view has no document or has one of another class.
    return dynamic_cast<CEditorDoc *>(GetDocument());
}

// The framework calls this for a view with a frame of its own. The frame comes first because its
// upper pane is the parent of the editor window, and the focus can be set only once CreateWindow
// has filled m_wnd.
bool CEditorView::OnCreate(wxDocument *doc, long)
{
    auto *frame = new CChildFrame(doc, this, doc->GetUserReadableName());
    frame->SetMenuBar(Workbench::Get().MenuBarOf(MenuKind::ProgramEditor));
    CreateWindow(frame->FirstPane(), frame);
    frame->Show();
    m_wnd->SetFocus();
    // The new window is the one the user works in: its commands go to it at once, whatever
    // order the tabs report their activation in.
    Activate(true);
    return true;
}

// For a view placed in an existing parent and frame. The document is set first because
// CreateWindow reads it back.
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
    // The parent takes over the sizer, which keeps the editor window filling it.
    parent->SetSizer(sizer);
    SetFrame(frame);
    // The model is set up before it copies another view's state, which would otherwise be
    // overwritten.
    m_model->InitialUpdate();
    // The document is compared so that a view of some other document never takes over this state.
    if (s_cloneSource && s_cloneSource->GetDocument() == doc)
        m_model->CloneFrom(s_cloneSource->Model());
    // Cleared after one use, so that the next view created does not start from the same source.
    s_cloneSource = nullptr;
    GetEditorDoc()->OnViewInitialUpdate(this);
}

void CEditorView::OnDraw(wxDC *)
{
    GetEditorDoc()->OnViewDraw(this);
}

void CEditorView::OnUpdate(wxView *sender, wxObject *hint)
{
    // The sender has already changed its own model, and a view without a window has nothing to
    // bring up to date.
    if (sender == this || !m_wnd)
        return;
    // Any other hint, or none, says nothing about what changed, so the whole text is laid out
    // again.
    if (auto *editor_hint = dynamic_cast<EditorHintObject *>(hint))
        m_model->OnHint(editor_hint->hint, editor_hint->first_line, editor_hint->last_line);
    else
        m_model->OnHint(EditorHint_RELAYOUT, 0, EditorViewModel::kToEnd);
    m_wnd->Sync();
}

bool CEditorView::OnClose(bool delete_window)
{
    // The base can refuse the closing, and the view must then stay active.
    if (!wxView::OnClose(delete_window))
        return false;
    Activate(false);
    return true;
}

void CEditorView::OnActivateView(bool activate, wxView *, wxView *)
{
    // Tested here because activation can be reported while the view has no editor document.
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
    // The model can change before the window exists, so a missing window is not an error.
    if (m_wnd)
        m_wnd->Sync();
}

// --- services ----------------------------------------------------------------------------

std::uint32_t CEditorView::AppendText(const std::string &text)
{
    // The result is taken before Sync and handed on as the model gave it.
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
    // A view in some other kind of frame skips this step but is still activated and focused. The
    // focus comes last, after the frame has been brought up.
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
    // Sync runs whether or not the line was found, so the window matches whatever the model did.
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
    // The former font is returned so that the caller can put it back.
    const wxFont previous = dc.GetFont();
    dc.SetFont(GUI_SetEditFont(nullptr));
    return previous;
}

// --- clipboard ---------------------------------------------------------------------------

bool CEditorView::SetClipboardBytes(const std::string &bytes)
{
    // The locker opens the clipboard and closes it again on every way out of the function.
    wxClipboardLocker lock;
    if (!lock)
        return false;
    // The clipboard takes ownership of the data object, so it is not deleted here. Latin-1 carries
    // each byte as the character of the same value.
    if (!wxTheClipboard->SetData(
            new wxTextDataObject(wxString(bytes.data(), wxConvISO8859_1, bytes.size()))))
        return false;
    // Noted only after the clipboard has accepted the text.
    ClipboardText::NoteCopied();
    return true;
}

bool CEditorView::GetClipboardBytes(std::string &bytes)
{
    wxClipboardLocker lock;
    if (!lock || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT))
        return false;
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data))
        return false;
    // Cleared this late so that a failure leaves the caller's text untouched.
    bytes.clear();
    // The reverse of SetClipboardBytes: U+00E9 becomes the byte E9, while a character above
    // U+00FF, such as U+20AC, becomes a question mark.
    for (wxUniChar ch : data.GetText())
        bytes += ch.GetValue() <= 0xFF ? char(ch.GetValue()) : '?';
    return true;
}

// --- commands ----------------------------------------------------------------------------

void CEditorView::BindCommands()
{
    // The conditions are run again at each update of a command's state, so they read the model as
    // it is then.
    const auto always = [] { return true; };
    const auto writable = [this] { return !m_model->ReadOnly(); };
    const auto can_edit = [this] { return m_model->CanEditSelection(); };
    // An edit of the model: it runs with a wait cursor and the window follows it.
    const auto edit = [this](int id, void (EditorViewModel::*run)(),
                             std::function<bool()> enabled) {
        return CommandHandler{id,
                              [this, run] {
                                  // Lives until the handler ends, which keeps the wait cursor
                                  // through the Sync as well.
                                  wxBusyCursor wait;
                                  (m_model.get()->*run)();
                                  Sync();
                              },
                              std::move(enabled)};
    };
    // An entry gives the command, its action, its enabled test and sometimes a checked test. A
    // null action leaves only the state to be answered here.
    Commands_Bind(
        *this,
        {
            // The Edit bar's find box searches the active view's text.
            {ID_EDIT_FIND_BOX, nullptr, always},
            edit(ID_EDIT_DELETE, &EditorViewModel::DeleteSelection, can_edit),
            edit(ID_EDIT_SELECT_ALL, &EditorViewModel::SelectAll, always),
            edit(ID_EDIT_UNDO, &EditorViewModel::Undo,
                 [this, writable] { return writable() && m_model->CanUndoText(); }),
            edit(ID_EDIT_REDO, &EditorViewModel::Redo,
                 [this, writable] { return writable() && m_model->CanRedoText(); }),
            edit(ID_EDIT_INDENT, &EditorViewModel::Indent, can_edit),
            edit(ID_EDIT_OUTDENT, &EditorViewModel::Outdent, can_edit),
            {ID_EDIT_PROPERTIES, [this] { m_model->Properties(); },
             [this] { return GetEditorDoc()->OffersProperties(); }},
            {ID_EDIT_LINEDRAW, [] { CLineDrawDlg::Open(); },
             [this] { return !m_model->ReadOnly() && GetTextObj().AttrMode(); }},
            {ID_EDIT_COPY, [this] { Copy(); }, [this] { return m_model->SelectionActive(); }},
            {ID_EDIT_CUT, [this] { Cut(); }, can_edit},
            {ID_EDIT_PASTE, [this] { Paste(); },
             [writable] { return writable() && ClipboardText::Offered(); }},
            {ID_WINDOW_NEW, [this] { NewWindow(); }, always},
            {ID_FILE_SAVE, [this] { GetEditorDoc()->SaveDoc(false); },
             [this] { return CanSave(); }},
            {ID_FILE_SAVE_AS, [this] { GetEditorDoc()->SaveDoc(true); },
             [this] { return GetEditorDoc()->CanSaveAs(); }},
            {ID_INDICATOR_OVR, nullptr,
             [this, writable] { return m_model->Overwrite() && writable(); }},
            // Go To Line is the status bar's line field.
            {ID_EDIT_GOTO_LINE,
             [] {
                 // The status bar may be absent, and the command then does nothing.
                 if (StatusBar *status = Workbench::Get().Status())
                     status->FocusField(Field_Line);
             },
             always},
        });
    // The bit is copied into each handler, so the handlers do not depend on the loop variable.
    for (const AttributeCommand &command : kAttributeCommands)
        Commands_Bind(*this, {{command.id,
                               [this, bit = command.bit] {
                                   m_model->ToggleAttribute(bit);
                                   Sync();
                               },
                               [this] { return m_model->CanSetAttribute(); },
                               [this, bit = command.bit] { return m_model->AttributeSet(bit); }}});
    EditorPrint_Bind(*this);
    // These two fields use one handler, which tells them apart by the event's id.
    Bind(wxEVT_UPDATE_UI, &CEditorView::OnUpdateCaretPanes, this, ID_INDICATOR_LINE);
    Bind(wxEVT_UPDATE_UI, &CEditorView::OnUpdateCaretPanes, this, ID_INDICATOR_PROG_LINE);
    BindDocumentCommands();
    BindSearchCommands();
}

// Commands whose state the document decides.
void CEditorView::BindDocumentCommands()
{
    Commands_Bind(*this, {
                             {ID_VIEW_LINE_WRAP,
                              [this] {
                                  m_model->SetLineWrap(!m_model->LineWrap());
                                  Sync();
                              },
                              [] { return true; }, [this] { return m_model->LineWrap(); }},
                             {ID_VIEW_AUTO_SCROLL,
                              [this] {
                                  // The flag sits on the text and not on the view, so views
                                  // showing the same text switch together.
                                  TextObj &text = GetTextObj();
                                  if (text.TestFlag(TextObj_AUTOSCROLL))
                                      text.ClearFlag(TextObj_AUTOSCROLL);
                                  else
                                      text.SetFlag(TextObj_AUTOSCROLL);
                              },
                              [this] { return GetEditorDoc()->CanAutoScroll(); },
                              [this] { return GetTextObj().TestFlag(TextObj_AUTOSCROLL); }},
                             {ID_VIEW_CLEAR_OUTPUT, [this] { GetEditorDoc()->OnClearOutput(this); },
                              [this] { return GetEditorDoc()->CanClearOutput(); }},
                         });
}

void CEditorView::Copy()
{
    wxBusyCursor wait;
    // Without a selection the clipboard keeps what it has.
    if (m_model->SelectionActive())
        SetClipboardBytes(m_model->Copy());
}

void CEditorView::Cut()
{
    if (!m_model->CanEditSelection())
        return;
    wxBusyCursor wait;
    // The selection is deleted only once the clipboard has it, so a clipboard that cannot be
    // opened costs no text.
    if (SetClipboardBytes(m_model->Copy()))
        m_model->DeleteSelection();
    Sync();
}

void CEditorView::Paste()
{
    std::string bytes;
    // The read-only test comes first, so the clipboard is not opened for a text that cannot take
    // it.
    if (m_model->ReadOnly() || !GetClipboardBytes(bytes))
        return;
    wxBusyCursor wait;
    m_model->Paste(bytes);
    Sync();
}

// A new window on the same document starts where this one stands.
void CEditorView::NewWindow()
{
    // CreateView reaches CreateWindow through OnCreate before it returns, so the pointer is needed
    // just for this call. Clearing it afterwards covers a creation that stopped before using it.
    s_cloneSource = this;
    GetDocument()->GetDocumentTemplate()->CreateView(GetDocument());
    s_cloneSource = nullptr;
}

// Save follows the text's and the settings' changes; the document's modified mark with it.
bool CEditorView::CanSave()
{
    // Either changed text or changed settings make the document modified, but a read-only one
    // never counts as such.
    const bool modified = !m_model->ReadOnly() && (GetTextObj().TestFlag(TextObj_MODIFIED) ||
                                                   (GetDocConfig().file.flags & CfgFile::Changed));
    // This test is also what updates the document's mark, so it has an effect each time the state
    // of Save is asked for.
    GetEditorDoc()->SetDocModified(modified);
    return modified;
}

// The status bar's caret fields act on the last focused view, so only that one claims them;
// unclaimed, the bar hides them.
void CEditorView::OnUpdateCaretPanes(wxUpdateUIEvent &event)
{
    // The program line field needs one condition more than the line field: the document must show
    // program lines.
    const bool prog_line = event.GetId() == ID_INDICATOR_PROG_LINE;
    const CEditorDoc *doc = GetEditorDoc();
    if (s_lastFocused == this && doc->ShowsCaretPanes() && (!prog_line || doc->ShowsProgLines()))
        event.Enable(true);
    else
        event.Skip();
}

// --- EditorViewHost ----------------------------------------------------------------------

TextObj &CEditorView::GetTextObj()
{
    // Asks for this view's text, as a document may keep a separate one for each view.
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
    // The view passes itself along, because the document may have several and the line index
    // refers to this one.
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
    // The text goes in as an argument, so that a percent sign in it is not read as a format.
    // Without a status bar the message is dropped.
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
    // The object can live on the stack because UpdateAllViews calls each view before it returns;
    // no view may keep the pointer. Passing this view as the sender makes its own OnUpdate skip
    // the hint.
    EditorHintObject object(hint, first_line, last_line);
    GetDocument()->UpdateAllViews(this, &object);
}
