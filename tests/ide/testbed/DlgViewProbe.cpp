#include "DlgViewProbe.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/docview.h>
#include <wx/event.h>
#include <wx/image.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "ProbeSupport.h"
#include "Screenshot.h"
#include "StateReport.h"
#include "app/ui/CIndicatorPos.h"
#include "app/ui/CKsStatusBar.h"
#include "app/ui/CMainFrame.h"
#include "dialog/DlgAnchor.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgRoot.h"
#include "dialog/ui/CDlgPaletDoc.h"
#include "dialog/ui/CDlgPropDoc.h"
#include "dialog/ui/CDlgPropList.h"
#include "dialog/ui/DlgEditDoc.h"
#include "dialog/ui/DlgEditView.h"
#include "shell/ui/KsIds.h"

namespace {

constexpr int kPanelRaster = 8;

// The scene: two buttons side by side (their trackers overlap), a panel with a raster of 8
// to drop into, all inside a dialog of 300 by 200.
struct Scene {
    CDlgEditView *view;
    DlgAnchor *anchor;
    DlgObject *root;
    DlgObject *a;
    DlgObject *b;
    DlgObject *panel;
};

DlgObject *Child(DlgObject &parent, const char *name)
{
    for (DlgObject *obj = parent.GetHead(); obj; obj = obj->next) {
        if (obj->name == name)
            return obj;
    }
    return nullptr;
}

CDlgEditView *FirstView(CDlgEditView *except)
{
    for (wxDocument *doc : DlgEdit_GetTemplate()->GetDocumentManager()->GetDocumentsVector()) {
        for (wxView *view : doc->GetViewsVector()) {
            auto *dlg_view = dynamic_cast<CDlgEditView *>(view);
            if (dlg_view && dlg_view != except)
                return dlg_view;
        }
    }
    return nullptr;
}

// What the canvas receives of the display's input, seen before the view handles it.
class InputWatch : public wxEvtHandler {
public:
    InputWatch()
    {
        Bind(wxEVT_MOTION, [this](wxMouseEvent &event) { Saw(event, last_motion); });
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent &event) { Saw(event, presses); });
        Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent &event) { Saw(event, presses); });
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent &event) { Saw(event, releases); });
    }
    wxPoint last_motion = wxDefaultPosition;
    int presses = 0;
    int releases = 0;

private:
    void Saw(wxMouseEvent &event, wxPoint &at)
    {
        at = event.GetPosition();
        event.Skip();
    }
    void Saw(wxMouseEvent &event, int &count)
    {
        ++count;
        event.Skip();
    }
};

// The display's input reaches the canvas through the X server, which other clients share:
// each step waits until the canvas got its event, with a bound for input that never comes.
constexpr int kInputAttempts = 3;

// Moves the pointer to 'at' on the canvas and waits until the canvas saw it there. The
// canvas's place on the screen is asked afresh each time: it is known only once the display
// has placed the frame.
bool PointerTo(wxUIActionSimulator &sim, wxWindow &canvas, const InputWatch &watch, wxPoint at)
{
    sim.MouseMove(canvas.ClientToScreen(at));
    return WaitUntil([&] { return watch.last_motion == at; });
}

class Probe {
public:
    explicit Probe(const std::string &dir) : m_dir(dir) {}

    bool Build();
    void RunAll();
    // B deleted with the Delete key; the document stays modified.
    void DeleteOnly();
    // What the scene lacks when Build fails.
    std::string Missing() const { return m_missing; }

private:
    DlgRect Canvas(DlgObject &obj)
    {
        DlgContextScope scope(*m_s.anchor, m_s.view->Origin());
        return obj.CanvasRect();
    }
    DlgPoint Centre(DlgObject &obj)
    {
        const DlgRect r = Canvas(obj);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void Mouse(wxEventType type, DlgPoint at, bool shift = false);
    void Click(DlgPoint at, bool shift = false)
    {
        Mouse(wxEVT_LEFT_DOWN, at, shift);
        Mouse(wxEVT_LEFT_UP, at, shift);
    }
    // Presses at 'from', moves through the steps (offsets from 'from'), releases at the last.
    void Drag(DlgPoint from, std::initializer_list<DlgPoint> steps);
    void Command(int id);
    void Put(const std::string &key, const std::string &value)
    {
        m_out << key << '=' << value << std::endl;
    }
    std::string RectText(const DlgRect &r)
    {
        std::ostringstream text;
        text << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom;
        return text.str();
    }
    void Reset();
    // The root object of the template dialog Tpl, or null.
    DlgObject *Template();
    // The status bar's X, Y, Width and Height fields, or "hidden" while they do not show.
    std::string Fields();
    // Types the text into a geometry field and presses Enter there.
    void TypeInto(PositionField field, const char *text);

    void Threshold();
    void LeftEdge();
    void ReleaseAtStart();
    void IntoContainer();
    void Resize();
    void PaletteDrop();
    void NegativeWidth();
    void SelectAll();
    void SecondView();
    void AcrossEachOther();
    void DeleteKey();
    void PressDelete();
    void StatusFields();
    void StatusFollowsActivation();
    void CtrlDrop();
    void Simulated();
    std::string SimulatedDrag(wxWindow &canvas, const InputWatch &watch);
    void Screenshot();

    std::string m_dir;
    std::string m_missing;
    std::ofstream m_out;
    Scene m_s{};
};

bool Probe::Build()
{
    m_s.view = FirstView(nullptr);
    m_missing = "no dialog view";
    if (!m_s.view || !m_s.view->Anchor() || !m_s.view->Anchor()->root_obj)
        return false;
    m_missing = "children of " + m_s.view->Anchor()->root_obj->name + ":";
    for (DlgObject *obj = m_s.view->Anchor()->root_obj->GetHead(); obj; obj = obj->next)
        m_missing += " " + obj->name;
    m_s.anchor = m_s.view->Anchor();
    m_s.root = m_s.anchor->root_obj;
    m_s.a = Child(*m_s.root, "A");
    m_s.b = Child(*m_s.root, "B");
    m_s.panel = Child(*m_s.root, "P");
    if (!m_s.a || !m_s.b || !m_s.panel)
        return false;
    m_s.view->GetFrame()->SetSize(520, 420);
    m_s.root->Root().flags |= DlgRoot::F_ATTACH;
    Reset();
    return true;
}

// Every test starts from the same places with nothing selected.
void Probe::Reset()
{
    DlgContextScope scope(*m_s.anchor, m_s.view->Origin());
    m_s.anchor->ClearSelection();
    if (m_s.a->parent != m_s.root) {
        m_s.a->Unlink();
        m_s.a->Link(m_s.root, DlgObject::LINK_FIRST);
    }
    m_s.root->rect = {0, 0, 300, 200};
    m_s.a->rect = {20, 20, 80, 44};
    m_s.b->rect = {84, 20, 144, 44};
    m_s.panel->rect = {20, 80, 220, 180};
    m_s.panel->SetUnit(kPanelRaster, kPanelRaster);
    m_s.a->SetWindowClass("BUTTON");
    m_s.a->SetText("&First");
    m_s.b->SetWindowClass("BUTTON");
    m_s.b->style = 0x03;  // a check box
    m_s.b->flags |= DlgObject::F_CHECK;
    m_s.b->SetText("Second");
    m_s.a->flags |= DlgObject::F_POSUNITS;
    m_s.view->RenderAll();
    m_s.view->Canvas()->Refresh();
}

DlgObject *Probe::Template()
{
    for (DlgAnchor *each = m_s.anchor->Root().head; each; each = each->next) {
        if (each->root_obj && each->root_obj->name == "Tpl")
            return each->root_obj;
    }
    return nullptr;
}

std::string Probe::Fields()
{
    CKsStatusBar *bar = CMainFrame::GetKsStatusBar();
    if (!bar)
        return "no status bar";
    wxYield();
    std::string text;
    for (PositionField field : {Field_X, Field_Y, Field_Width, Field_Height}) {
        CPositionField *edit = bar->Field(field);
        if (!bar->IsPaneActive(kPositionFields[field].slot) || !edit->IsShown())
            return "hidden";
        text += (text.empty() ? "" : " ") + edit->GetValue().utf8_string();
    }
    return text;
}

void Probe::TypeInto(PositionField field, const char *text)
{
    CPositionField *edit = CMainFrame::GetKsStatusBar()->Field(field);
    edit->ChangeValue(text);
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_RETURN;
    key.SetEventObject(edit);
    edit->GetEventHandler()->ProcessEvent(key);
}

void Probe::Mouse(wxEventType type, DlgPoint at, bool shift)
{
    wxWindow *canvas = m_s.view->Canvas();
    wxMouseEvent event(type);
    event.SetEventObject(canvas);
    event.SetId(canvas->GetId());
    event.m_x = at.x;
    event.m_y = at.y;
    event.m_leftDown = type != wxEVT_LEFT_UP;
    event.m_shiftDown = shift;
    canvas->GetEventHandler()->ProcessEvent(event);
}

void Probe::Drag(DlgPoint from, std::initializer_list<DlgPoint> steps)
{
    Mouse(wxEVT_LEFT_DOWN, from);
    DlgPoint at = from;
    for (DlgPoint step : steps) {
        at = {from.x + step.x, from.y + step.y};
        Mouse(wxEVT_MOTION, at);
    }
    Mouse(wxEVT_LEFT_UP, at);
}

void Probe::Command(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    m_s.view->ProcessEvent(event);
}

void Probe::Threshold()
{
    Reset();
    const DlgPoint at = Centre(*m_s.a);
    Click(at);
    const bool could_undo = m_s.root->Root().CanUndo();
    Drag(at, {{1, 1}, {2, -2}});
    Put("move2", RectText(m_s.a->rect));
    Put("move2_undo", m_s.root->Root().CanUndo() == could_undo ? "same" : "recorded");
    Drag(at, {{3, 0}});
    Put("move3", RectText(m_s.a->rect));
}

void Probe::LeftEdge()
{
    Reset();
    const DlgPoint at = Centre(*m_s.a);
    Click(at);
    Drag(at, {{-10, 0}, {-60, 0}, {-200, 0}});
    Put("leftedge", RectText(m_s.a->rect));
}

void Probe::ReleaseAtStart()
{
    Reset();
    const DlgPoint at = Centre(*m_s.a);
    Click(at);
    const int undo_before = m_s.root->Root().action_count;
    Drag(at, {{15, 10}, {30, 20}, {0, 0}});
    Put("atstart", RectText(m_s.a->rect));
    Put("atstart_records", std::to_string(m_s.root->Root().action_count - undo_before));
}

void Probe::IntoContainer()
{
    Reset();
    const DlgPoint at = Centre(*m_s.a);
    Click(at);
    // A's top-left lands 13 by 7 pixels inside the panel.
    const DlgRect panel = Canvas(*m_s.panel);
    const DlgRect a = Canvas(*m_s.a);
    const DlgPoint by{panel.left + 13 - a.left, panel.top + 7 - a.top};
    Drag(at, {{by.x / 2, by.y / 2}, by});
    Put("into_parent", m_s.a->parent ? m_s.a->parent->name : "");
    Put("into_rect", RectText(m_s.a->rect));
    Put("into_fields", Fields());
    Command(ID_EDIT_UNDO);
    Put("undo_parent", m_s.a->parent ? m_s.a->parent->name : "");
    Put("undo_rect", RectText(m_s.a->rect));
}

// The panel's bottom-right handle, pressed just outside its corner, dragged by 13 by 9.
void Probe::Resize()
{
    Reset();
    Click(Centre(*m_s.panel));
    const DlgRect panel = Canvas(*m_s.panel);
    const DlgPoint handle{panel.right + 2, panel.bottom + 2};
    Drag(handle, {{6, 4}, {13, 9}});
    Put("resize", RectText(m_s.panel->rect));
    Put("resize_fields", Fields());
    Command(ID_EDIT_UNDO);
    Put("resize_undo", RectText(m_s.panel->rect));
}

// The template dialog Tpl dropped as the palette drops it: by its id, into this document only.
void Probe::PaletteDrop()
{
    Reset();
    DlgObject *tmpl = Template();
    if (!tmpl) {
        Put("drop", "no template");
        return;
    }
    const DlgRect root = Canvas(*m_s.root);
    const wxPoint at(root.left + 240, root.top + 30);
    const PaletteDragData foreign{nullptr, tmpl->id};
    Put("drop_foreign", m_s.view->CanDropPaletteObject(foreign, at) ? "taken" : "refused");
    m_s.view->DropPaletteObject({&m_s.anchor->Root(), tmpl->id}, at, false);
    DlgObject *made = Child(*m_s.root, "Untitled1");
    Put("drop", made ? made->name + " in " + made->parent->name : "none");
    Command(ID_EDIT_UNDO);
    Put("drop_undo", Child(*m_s.root, "Untitled1") ? "kept" : "gone");
}

void Probe::NegativeWidth()
{
    Reset();
    Click(Centre(*m_s.a));
    const bool done = m_s.view->SetCoord(*m_s.a, 2, -1);
    Put("negwidth", done ? "set" : "refused");
    Put("negwidth_rect", RectText(m_s.a->rect));
    CKsStatusBar *bar = CMainFrame::GetKsStatusBar();
    Put("negwidth_status", bar ? bar->GetStatusText(0).utf8_string() : "");
}

void Probe::SelectAll()
{
    Reset();
    Command(ID_EDIT_SELECT_ALL);
    std::string names;
    for (DlgSelItem *item = m_s.anchor->sel_oldest; item; item = item->newer)
        names += (names.empty() ? "" : " ") + item->object->name;
    Put("selectall", names);
}

void Probe::SecondView()
{
    Reset();
    Command(ID_WINDOW_NEW);
    CDlgEditView *second = FirstView(m_s.view);
    if (!second) {
        Put("second", "none");
        return;
    }
    m_s.anchor->SetView(m_s.view);
    wxYield();
    second->ClearRepaints();
    m_s.view->ClearRepaints();
    const DlgRect old_rect = m_s.a->rect;
    Click(Centre(*m_s.a));
    m_s.view->SetCoord(*m_s.a, 0, 40);
    const DlgPoint o = *second->Origin();
    std::string got;
    for (const DlgRect &r : second->Repaints())
        got += RectText(r.Less(o)) + ";";
    Put("second_repaints", got);
    Put("second_expected", RectText(old_rect) + ";" + RectText(m_s.a->rect) + ";");
    second->GetFrame()->Close(true);
    wxYield();
}

// Two selected buttons whose trackers overlap are dragged in small steps; the canvas at the
// end of the drag must equal a fresh painting of the objects at their new places.
void Probe::AcrossEachOther()
{
    Reset();
    m_s.a->flags &= ~DlgObject::F_POSUNITS;
    Click(Centre(*m_s.a));
    Click(Centre(*m_s.b), true);
    const DlgPoint at = Centre(*m_s.b);
    Mouse(wxEVT_LEFT_DOWN, at);
    for (int step = 1; step <= 12; ++step)
        Mouse(wxEVT_MOTION, {at.x + 3 * step, at.y + step});
    const wxBitmap during_bitmap = m_s.view->Backing().GetSubBitmap(
        wxRect(0, 0, m_s.view->Backing().GetWidth(), m_s.view->Backing().GetHeight()));
    const wxImage during = during_bitmap.ConvertToImage();
    Mouse(wxEVT_LEFT_UP, {at.x + 36, at.y + 12});
    m_s.view->RenderAll();
    const wxImage after = m_s.view->Backing().ConvertToImage();
    int differ = 0;
    if (during.GetSize() != after.GetSize()) {
        differ = -1;
    } else {
        const unsigned char *p = during.GetData();
        const unsigned char *q = after.GetData();
        for (int i = 0; i < during.GetWidth() * during.GetHeight() * 3; ++i)
            differ += p[i] != q[i];
    }
    Screenshot_WriteBitmap(during_bitmap, wxString::FromUTF8(m_dir + "/drag-during.png"));
    Screenshot_WriteBitmap(m_s.view->Backing(), wxString::FromUTF8(m_dir + "/drag-after.png"));
    Put("across_a", RectText(m_s.a->rect));
    Put("across_b", RectText(m_s.b->rect));
    Put("across_differ", std::to_string(differ));
}

void Probe::PressDelete()
{
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_DELETE;
    key.SetEventObject(m_s.view->Canvas());
    m_s.view->Canvas()->GetEventHandler()->ProcessEvent(key);
}

void Probe::DeleteKey()
{
    Reset();
    PressDelete();
    Put("delete_empty", m_s.root->GetHead() ? "kept" : "gone");
    Click(Centre(*m_s.b));
    PressDelete();
    Put("delete_b", Child(*m_s.root, "B") ? "kept" : "gone");
    Command(ID_EDIT_UNDO);
    m_s.b = Child(*m_s.root, "B");
    Put("delete_undo", m_s.b ? "back" : "lost");
}

// The geometry fields follow the newest selected object; typing into them moves it.
void Probe::StatusFields()
{
    Reset();
    m_s.view->Activate(true);
    Put("fields_none", Fields());
    Click(Centre(*m_s.a));
    Put("fields_a", Fields());
    Drag(Centre(*m_s.a), {{3, 0}});
    Put("fields_moved", Fields());
    TypeInto(Field_X, "40");
    Put("typed_rect", RectText(m_s.a->rect));
    Put("typed_fields", Fields());
    Put("typed_status", CMainFrame::GetKsStatusBar()->GetStatusText(0).utf8_string());
    TypeInto(Field_Width, "-1");
    Put("typed_negative", RectText(m_s.a->rect));
    Command(ID_EDIT_UNDO);
    Put("typed_undo_rect", RectText(m_s.a->rect));
    Put("typed_undo_fields", Fields());
    Click(Centre(*m_s.b), true);
    Put("fields_newest", Fields());
    Screenshot_Save(CMainFrame::GetKsStatusBar(),
                    wxString::FromUTF8(m_dir + "/status-geometry.png"));
    Command(ID_EDIT_DESELECT_ALL);
    Put("fields_deselected", Fields());
}

// A deactivated view gives the fields up; an open property window shows the object the
// fields show.
void Probe::StatusFollowsActivation()
{
    Reset();
    m_s.view->Activate(true);
    Click(Centre(*m_s.a));
    m_s.view->Activate(false);
    CKsStatusBar *bar = CMainFrame::GetKsStatusBar();
    Put("deactivated_target", bar->DlgView() ? "kept" : "none");
    Put("deactivated_fields", Fields());
    TypeInto(Field_X, "50");
    Put("deactivated_typed", RectText(m_s.a->rect));
    DlgProp_Show(true);
    m_s.view->Activate(true);
    Click(Centre(*m_s.b));
    wxYield();
    const DlgObject *shown = DlgProp_List() ? DlgProp_List()->Object() : nullptr;
    Put("property_window_shows", shown ? shown->name : "nothing");
    DlgProp_Show(false);
    wxYield();
    m_s.view->Activate(true);
}

// A drop with Ctrl starts the next drag of the same object; a plain drop does not.
void Probe::CtrlDrop()
{
    Reset();
    DlgPalet_Show(true);
    wxYield();
    m_s.view->Activate(true);
    DlgObject *tmpl = Template();
    if (!tmpl) {
        Put("ctrl_drop", "no template");
        return;
    }
    const DlgRect root = Canvas(*m_s.root);
    const PaletteDragData data{&m_s.anchor->Root(), tmpl->id};
    m_s.view->DropPaletteObject(data, wxPoint(root.left + 240, root.top + 30), true);
    Put("ctrl_drop_going", PaletteDrag::Active() ? "yes" : "no");
    PaletteDrag::Cancel();
    m_s.view->DropPaletteObject(data, wxPoint(root.left + 240, root.top + 100), false);
    Put("plain_drop_going", PaletteDrag::Active() ? "yes" : "no");
    Put("ctrl_drop_made", std::string(Child(*m_s.root, "Untitled1") ? "Untitled1" : "") +
                              (Child(*m_s.root, "Untitled2") ? " Untitled2" : ""));
    Command(ID_EDIT_UNDO);
    Command(ID_EDIT_UNDO);
    DlgPalet_Show(false);
    wxYield();
    m_s.view->Activate(true);
}

// Once through the display's own input: press on A, move, release. An attempt another
// client's window or pointer got in the way of is made again; one whose events all reached
// the canvas gives the answer.
void Probe::Simulated()
{
    wxWindow *canvas = m_s.view->Canvas();
    std::string outcome = "no input reached the canvas";
    for (int attempt = 0; attempt < kInputAttempts; ++attempt) {
        Reset();
        wxGetTopLevelParent(canvas)->Raise();
        m_s.view->GetFrame()->Raise();
        if (!WaitUntil([canvas] { return canvas->IsShownOnScreen(); }))
            break;
        auto *watch = new InputWatch;
        canvas->PushEventHandler(watch);
        const std::string got = SimulatedDrag(*canvas, *watch);
        canvas->PopEventHandler(true);
        if (!got.empty()) {
            outcome = got;
            break;
        }
    }
    Put("simulated", outcome);
}

// "moved" or "unchanged" once every event reached the canvas; empty when one did not.
std::string Probe::SimulatedDrag(wxWindow &canvas, const InputWatch &watch)
{
    const DlgRect before = m_s.a->rect;
    const DlgPoint centre = Centre(*m_s.a);
    const wxPoint at(centre.x, centre.y);
    wxUIActionSimulator sim;
    // From beside the centre first: a pointer already at the centre would send no motion.
    if (!PointerTo(sim, canvas, watch, at - wxPoint(2, 2)) || !PointerTo(sim, canvas, watch, at))
        return "";
    sim.MouseClick();
    if (!WaitUntil([&] { return watch.presses >= 1 && watch.releases >= 1; }))
        return "";
    sim.MouseDown();
    bool reached = WaitUntil([&] { return watch.presses >= 2; });
    for (int step = 1; reached && step <= 4; ++step)
        reached = PointerTo(sim, canvas, watch, at + wxPoint(10 * step, 4 * step));
    // Released even after a lost step, so that the next attempt starts with the button up.
    sim.MouseUp();
    if (!WaitUntil([&] { return watch.releases >= 2; }) || !reached)
        return "";
    return m_s.a->rect == before ? "unchanged" : "moved";
}

void Probe::Screenshot()
{
    Reset();
    m_s.b->flags |= DlgObject::F_HATTACH_RIGHT | DlgObject::F_VATTACH_BOTTOM;
    Click(Centre(*m_s.a));
    Click(Centre(*m_s.b), true);
    m_s.view->RenderAll();
    Screenshot_WriteBitmap(m_s.view->Backing(), wxString::FromUTF8(m_dir + "/view-canvas.png"));
    m_s.view->Canvas()->Refresh();
    m_s.view->Canvas()->Update();
    Screenshot_Save(m_s.view->GetFrame(), wxString::FromUTF8(m_dir + "/view.png"));
}

void Probe::RunAll()
{
    m_out.open(m_dir + "/view-results.txt");
    Threshold();
    LeftEdge();
    ReleaseAtStart();
    IntoContainer();
    Resize();
    PaletteDrop();
    NegativeWidth();
    SelectAll();
    SecondView();
    AcrossEachOther();
    DeleteKey();
    StatusFields();
    StatusFollowsActivation();
    CtrlDrop();
    Screenshot();
    Simulated();
    // The scenario's changes are not for keeping: kestide closes without asking.
    m_s.view->GetDlgDoc()->Modify(false);
    m_out << "done=yes\n";
}

void Probe::DeleteOnly()
{
    m_out.open(m_dir + "/view-results.txt");
    Click(Centre(*m_s.b));
    PressDelete();
    Put("modified", m_s.view->GetDlgDoc()->IsModified() ? "yes" : "no");
    m_out << "done=yes\n";
}

}  // namespace

bool DlgViewProbe_Run(const std::string &dir)
{
    std::ifstream scenario(dir + "/view-scenario");
    std::string which;
    if (!(scenario >> which))
        return false;
    StateReport_Hold(true);
    Probe probe(dir);
    if (!probe.Build())
        std::ofstream(dir + "/view-results.txt") << "scene=" << probe.Missing() << '\n';
    else if (which == "delete-b")
        probe.DeleteOnly();
    else
        probe.RunAll();
    StateReport_Hold(false);
    return true;
}
