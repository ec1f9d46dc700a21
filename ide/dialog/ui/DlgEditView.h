// A first view of a dialog: the dialog drawn as named boxes through the model's canvas.
// It shows one dialog of its document (the anchor it was made for).
#pragma once

#include <wx/docview.h>

#include "dialog/DlgHost.h"

class CDlgEditDoc;
class DlgAnchor;
class wxScrolledWindow;

class CDlgEditView : public wxView, public DlgView {
public:
    CDlgEditView() = default;

    bool OnCreate(wxDocument *doc, long flags) override;
    void OnDraw(wxDC *dc) override;
    void OnUpdate(wxView *sender, wxObject *hint) override;
    bool OnClose(bool delete_window) override;
    void OnChangeFilename() override;

    CDlgEditDoc *GetDlgDoc() const;
    DlgAnchor *Anchor() const { return m_anchor; }
    // Shows another dialog (null: none); the frame's title follows.
    void SetAnchor(DlgAnchor *anchor);
    int window_number = 0;

    // DlgView.
    const DlgPoint *Origin() const override { return &m_origin; }
    void InvalidateCanvas(const DlgRect &canvas) override;
    void OnDialogUpdate(const DlgViewUpdate &hint) override;
    void RepaintTracker(DlgObject &) override {}
    bool SetCoord(DlgObject &obj, int index, std::int32_t value) override;
    void SetObjectRect(DlgObject &obj, int x, int y, int w, int h) override;
    void ToggleVisible(DlgObject &obj) override;

private:
    void Repaint();

    DlgAnchor *m_anchor = nullptr;
    DlgPoint m_origin{10, 10};
    wxScrolledWindow *m_canvas = nullptr;
    wxDECLARE_DYNAMIC_CLASS(CDlgEditView);
};
