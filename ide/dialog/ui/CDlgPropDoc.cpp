/*
 * Runs the dialog property window as a wxWidgets document and view of which one exists at a time,
 * with free functions that the dialog editor calls. Those functions look the window up anew on
 * each call, from the static document pointer to its first view and on to the view's list, so no
 * window pointer is kept between calls. The dialog model comes in through a small DlgPropWindow
 * adapter that forwards to the same functions. Creating the view builds frame and list and wires
 * the list's callbacks to the title and the frame; the document template has to exist before the
 * window can be opened.
 */
#include "dialog/ui/CDlgPropDoc.h"
#include "shell/ui/Workbench.h"

#include <wx/app.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "dialog/DlgHost.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgRoot.h"
#include "dialog/ui/CDlgPaletDoc.h"
#include "dialog/ui/CDlgPropList.h"
#include "dialog/ui/DlgEditDoc.h"
#include "dialog/ui/DlgPanelCommands.h"
#include "platform/Diag.h"
#include "shell/ui/CommandHandlers.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/StatusBar.h"

wxIMPLEMENT_DYNAMIC_CLASS(CDlgPropDoc, wxDocument);
wxIMPLEMENT_DYNAMIC_CLASS(CDlgPropView, wxView);

namespace {

constexpr const char *kTitle = "Dialog Object Properties";

// Made on first need; it stays null while the workbench has no program template, and a later call
// tries again.
wxDocTemplate *g_template = nullptr;

// Refusals go to the status bar with a warning beep.
class StatusSink final : public DlgPropSink {
public:
    void Error(const std::string &text) override
    {
        wxBell();
        if (StatusBar *bar = Bar())
            bar->ShowError("%s", text.c_str());
    }
    void Info(const std::string &text) override
    {
        // The text goes through "%s" because it can contain a value the user typed, whose percent
        // signs would otherwise be read as format specifiers.
        if (StatusBar *bar = Bar())
            bar->ShowInfo("%s", text.c_str());
    }

private:
    static StatusBar *Bar() { return Workbench::Get().Status(); }
};

StatusSink g_sink;

class PropWindowLink final : public DlgPropWindow {
public:
    void Forget(DlgObject &obj) override { DlgProp_Forget(obj); }
    void Show(DlgObject &obj) override { DlgProp_ShowObject(obj); }
    void RefreshProp(DlgObject &obj, const prop_def &def) override
    {
        // With true the row is also selected and the list takes the focus, so a refresh asked for
        // by the model moves the user to that property.
        DlgProp_ShowProp(obj, def, true);
    }
    void RefreshNative(DlgObject &obj, std::int32_t native) override
    {
        DlgProp_UpdateProp(obj, native);
    }
};

PropWindowLink g_link;

CDlgPropView *OpenView()
{
    CDlgPropDoc *doc = CDlgPropDoc::Get();
    return doc ? dynamic_cast<CDlgPropView *>(doc->GetFirstView()) : nullptr;
}

// The list while it shows the object.
CDlgPropList *ListShowing(const DlgObject &obj)
{
    // Objects are compared by address. Updates for an object that is not shown end here, so
    // callers need not know what the window shows.
    CDlgPropList *list = DlgProp_List();
    return list && list->Object() == &obj ? list : nullptr;
}

CDlgEditDoc *DocOfShown(const CDlgPropList *list)
{
    const DlgObject *obj = list ? list->Object() : nullptr;
    return obj ? DlgPanel_DocOfRoot(obj->Root()) : nullptr;
}

}  // namespace

// ---- Document and frame ----

CDlgPropDoc::CDlgPropDoc()
{
    // OpenView finds the window through this one pointer, so a second document would hide the
    // first from all the operations below.
    KS_ASSERT(!s_doc && "!\"CDlgPropDoc::OnNewDocument() illegally called twice\"");
    s_doc = this;
}

CDlgPropDoc::~CDlgPropDoc()
{
    if (s_doc == this)
        s_doc = nullptr;
}

CDlgPropFrame::CDlgPropFrame(wxDocument *doc, wxView *view)
    : CToolFrame(doc, view, Workbench::Get().MainFrame(), wxID_ANY, kTitle)
{
    SetMenuBar(Workbench::Get().MenuBarOf(MenuKind::DialogProperties));
    PlaceAt(kPropertyPane);
}

// ---- View ----

bool CDlgPropView::OnCreate(wxDocument *doc, long)
{
    auto *frame = new CDlgPropFrame(doc, this);
    // The frame is the list's parent and destroys it; m_list only points to it. The sink is a
    // static object and so outlives the list, as the list requires.
    m_list = new CDlgPropList(frame, g_sink);
    m_list->title_changed = [this] { UpdateTitle(); };
    m_list->activate = [frame] { frame->Activate(); };
    // The window's commands by their keys, as the dialog view takes them.
    m_list->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent &event) {
        // Bound after the list's own key handler, this one runs first; Skip hands on the keys that
        // are no command, such as Delete, if no command claims it.
        if (!Commands_RunKeyOf(*this, event, MenuKind::DialogProperties))
            event.Skip();
    });
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_list, 1, wxEXPAND);
    frame->SetSizer(sizer);
    SetFrame(frame);
    doc->SetTitle(kTitle);
    BindCommands();
    frame->Show();
    // The document manager hands the commands to the current view only.
    Activate(true);
    return true;
}

bool CDlgPropView::OnClose(bool delete_window)
{
    if (!wxView::OnClose(delete_window))
        return false;
    // Done only once the base class has agreed to close. The list then drops its object at once,
    // so events that arrive before the window is destroyed cannot reach it.
    if (m_list)
        m_list->Forget();
    return true;
}

void CDlgPropView::UpdateTitle()
{
    const DlgObject *obj = m_list ? m_list->Object() : nullptr;
    const wxString title =
        obj ? wxString::FromUTF8(obj->GetPath() + " Properties") : wxString(kTitle);
    GetDocument()->SetTitle(title);
    if (wxWindow *frame = GetFrame())
        frame->SetLabel(title);
}

void CDlgPropView::BindCommands()
{
    // The lambdas ask the list when they are called, not when they are bound, so undo and the file
    // commands follow whichever object is shown at that moment.
    DlgPanel_BindUndoRedo(*this, [this]() -> DlgRoot * {
        return m_list->Object() ? &m_list->Object()->Root() : nullptr;
    });
    DlgPanel_BindFileCommands(*this, [this] { return DocOfShown(m_list); });
    Commands_Bind(*this, {
                             {ID_EDIT_OBJECT_PALETTE,
                              [this] {
                                  DlgObject *obj = m_list->Object();
                                  DlgPalet_Show(true);
                                  if (obj && obj->anchor)
                                      DlgPalet_Update(obj->Root(), *obj->anchor);
                              },
                              [this] { return m_list->Object() != nullptr; }},
                         });
}

// ---- Operations ----

void DlgProp_InitTemplate()
{
    // The empty filter, directory and extension together with the invisible flag keep this
    // window's type out of the file dialogs. The document manager owns the template.
    if (!g_template && Workbench::Get().ProgramTemplate())
        g_template = new wxDocTemplate(Workbench::Get().ProgramTemplate()->GetDocumentManager(),
                                       kTitle, "", "", "", kTitle, "Dialog Object Properties View",
                                       wxCLASSINFO(CDlgPropDoc), wxCLASSINFO(CDlgPropView),
                                       wxTEMPLATE_INVISIBLE);
}

void DlgProp_Show(bool on)
{
    DlgProp_InitTemplate();
    DlgPanel_Show(OpenView(), g_template, on);
}

bool DlgProp_IsVisible()
{
    return OpenView() != nullptr;
}

CDlgPropList *DlgProp_List()
{
    CDlgPropView *view = OpenView();
    return view ? view->List() : nullptr;
}

void DlgProp_ShowObject(DlgObject &obj)
{
    CDlgPropView *view = OpenView();
    DlgDocument *doc = obj.Root().doc;
    // A closed window is not opened from here. Showing the same object again is skipped because it
    // would rebuild the rows and cancel an open editor.
    if (!view || !view->List() || view->List()->Object() == &obj || !doc)
        return;
    view->List()->ShowObject(*doc, obj);
    view->UpdateTitle();
}

void DlgProp_UpdateProp(DlgObject &obj, std::int32_t native)
{
    if (CDlgPropList *list = ListShowing(obj))
        list->RefreshNative(native);
}

void DlgProp_ShowProp(DlgObject &obj, const prop_def &def, bool select)
{
    if (CDlgPropList *list = ListShowing(obj))
        list->ShowProp(def, select);
}

void DlgProp_Forget(DlgObject &obj)
{
    CDlgPropList *list = ListShowing(obj);
    if (!list)
        return;
    // The rows go now, not in the deferred call, since the object may no longer exist when that
    // runs.
    list->Forget();
    // The object may go with its document while the framework closes several in a row: the
    // window's own document goes later, unless another object has been shown meanwhile.
    wxTheApp->CallAfter([] {
        // The list is looked up again because the window may have closed in the meantime.
        if (CDlgPropList *shown = DlgProp_List(); shown && !shown->Object())
            DlgProp_Show(false);
    });
}

DlgPropWindow *DlgProp_Window()
{
    return &g_link;
}
