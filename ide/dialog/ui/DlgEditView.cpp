#include "dialog/ui/DlgEditView.h"

#include <wx/dcclient.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include "dialog/DlgAnchor.h"
#include "dialog/DlgObject.h"
#include "dialog/ui/DlgEditDoc.h"
#include "shell/ui/CMainFrame.h"
#include "shell/ui/MainMenu.h"

wxIMPLEMENT_DYNAMIC_CLASS(CDlgEditView, wxView);

namespace {

wxRect ToWx(const DlgRect &rect)
{
    return wxRect(rect.left, rect.top, rect.Width(), rect.Height());
}

// The model's drawing on a device: edges, boxes and, for a control, a box with its text.
class DcCanvas final : public DlgCanvas {
public:
    explicit DcCanvas(wxDC &dc) : m_dc(dc) {}

    void RaisedEdge(const DlgRect &rect, unsigned) override
    {
        m_dc.SetPen(*wxGREY_PEN);
        m_dc.SetBrush(wxBrush(wxColour(0xE0, 0xE0, 0xE0)));
        m_dc.DrawRectangle(ToWx(rect));
    }
    void FillWhite(const DlgRect &rect) override
    {
        m_dc.SetPen(*wxTRANSPARENT_PEN);
        m_dc.SetBrush(*wxWHITE_BRUSH);
        m_dc.DrawRectangle(ToWx(rect));
    }
    void GreyBox(const DlgRect &rect) override
    {
        m_dc.SetPen(wxPen(wxColour(0x80, 0x80, 0x80)));
        m_dc.SetBrush(wxBrush(wxColour(0xC0, 0xC0, 0xC0)));
        m_dc.DrawRectangle(ToWx(rect));
    }
    void Control(const DlgControlRecipe &recipe, const DlgRect &) override
    {
        m_dc.SetPen(*wxBLACK_PEN);
        m_dc.SetBrush(*wxWHITE_BRUSH);
        m_dc.DrawRectangle(ToWx(recipe.rect));
        m_dc.DrawText(wxString::FromUTF8(recipe.text ? recipe.text : ""), recipe.rect.left + 2,
                      recipe.rect.top + 1);
    }

private:
    wxDC &m_dc;
};

// Each object's name at its top left, so that the boxes can be told apart.
void DrawNames(wxDC &dc, const DlgObject *obj)
{
    for (; obj; obj = obj->next) {
        if (!obj->Test(DlgObject::F_REAL))
            continue;
        const DlgRect canvas = obj->CanvasRect();
        dc.SetTextForeground(*wxBLUE);
        dc.DrawText(wxString::FromUTF8(obj->name), canvas.left + 2, canvas.top + 2);
        DrawNames(dc, obj->GetHead());
    }
}

}  // namespace

bool CDlgEditView::OnCreate(wxDocument *doc, long)
{
    auto *frame =
        new CDlgEditFrame(doc, this, CMainFrame::Get(), wxID_ANY, doc->GetUserReadableName());
    frame->SetMenuBar(MainMenu_CreateMenuBar(MenuKind::DialogEditor));
    m_canvas = new wxScrolledWindow(frame);
    m_canvas->SetBackgroundColour(*wxWHITE);
    m_canvas->SetScrollRate(10, 10);
    m_canvas->Bind(wxEVT_PAINT, [this](wxPaintEvent &) {
        wxPaintDC dc(m_canvas);
        m_canvas->DoPrepareDC(dc);
        OnDraw(&dc);
    });
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_canvas, 1, wxEXPAND);
    frame->SetSizer(sizer);
    SetFrame(frame);
    SetAnchor(CDlgEditDoc::TakeNextAnchor());
    frame->Show();
    return true;
}

CDlgEditDoc *CDlgEditView::GetDlgDoc() const
{
    return dynamic_cast<CDlgEditDoc *>(GetDocument());
}

void CDlgEditView::SetAnchor(DlgAnchor *anchor)
{
    if (m_anchor && m_anchor->view == this)
        m_anchor->ViewClosed(this);
    m_anchor = anchor;
    if (m_anchor && !m_anchor->view)
        m_anchor->SetView(this);
    if (CDlgEditDoc *doc = GetDlgDoc())
        doc->UpdateFrameCounts();
    Repaint();
}

void CDlgEditView::OnDraw(wxDC *dc)
{
    if (!m_anchor)
        return;
    DcCanvas canvas(*dc);
    DlgDrawContext context{&canvas, true};
    const DlgPoint *previous = m_anchor->SetContext(&m_origin);
    m_anchor->Draw(context, DlgRect{0, 0, 1 << 20, 1 << 20});
    DrawNames(*dc, m_anchor->root_obj);
    m_anchor->SetContext(previous);
}

void CDlgEditView::OnUpdate(wxView *, wxObject *)
{
    Repaint();
}

bool CDlgEditView::OnClose(bool delete_window)
{
    CDlgEditDoc *doc = GetDlgDoc();
    if (doc ? !doc->CanCloseFrame(*this) : !wxView::OnClose(delete_window))
        return false;
    // The next view of the dialog renders its controls again.
    if (m_anchor && doc && !doc->OtherView(*m_anchor, this))
        m_anchor->DestroyCtrlWnds();
    if (m_anchor)
        m_anchor->ViewClosed(this);
    m_anchor = nullptr;
    return true;
}

// The frame title is the document's, with the dialog and window number.
void CDlgEditView::OnChangeFilename()
{
    if (CDlgEditDoc *doc = GetDlgDoc())
        doc->UpdateFrameCounts();
}

void CDlgEditView::Repaint()
{
    if (m_canvas)
        m_canvas->Refresh();
}

void CDlgEditView::InvalidateCanvas(const DlgRect &)
{
    Repaint();
}

void CDlgEditView::OnDialogUpdate(const DlgViewUpdate &)
{
    Repaint();
}

bool CDlgEditView::SetCoord(DlgObject &obj, int index, std::int32_t value)
{
    DlgCoords c = obj.GetRect();
    int *coords[] = {&c.x, &c.y, &c.w, &c.h};
    if (index < 0 || index > 3)
        return false;
    *coords[index] = value;
    obj.SetRect(c.x, c.y, c.w, c.h);
    Repaint();
    return true;
}

void CDlgEditView::SetObjectRect(DlgObject &obj, int x, int y, int w, int h)
{
    obj.SetRect(x, y, w, h);
    Repaint();
}

void CDlgEditView::ToggleVisible(DlgObject &obj)
{
    obj.flags ^= DlgObject::F_VISIBLE;
    Repaint();
}
