// The "Dialog Object Properties" window: a single document, its frame and the view that
// holds the property list of one dialog object; and the operations the dialog editor calls.
#pragma once

#include <cstdint>

#include <wx/docview.h>

#include "ks_plugin.h"
#include "shell/ui/ToolPane.h"

class CDlgPropList;
class DlgObject;
class DlgPropWindow;

class CDlgPropDoc : public wxDocument {
public:
    CDlgPropDoc();
    ~CDlgPropDoc() override;
    bool IsModified() const override { return false; }
    static CDlgPropDoc *Get() { return s_doc; }

private:
    static inline CDlgPropDoc *s_doc = nullptr;
    wxDECLARE_DYNAMIC_CLASS(CDlgPropDoc);
};

class CDlgPropFrame : public CToolFrame {
public:
    CDlgPropFrame(wxDocument *doc, wxView *view);
};

class CDlgPropView : public wxView {
public:
    bool OnCreate(wxDocument *doc, long flags) override;
    bool OnClose(bool delete_window) override;
    void OnDraw(wxDC *) override {}
    CDlgPropList *List() const { return m_list; }
    void UpdateTitle();

private:
    void BindCommands();

    CDlgPropList *m_list = nullptr;
    wxDECLARE_DYNAMIC_CLASS(CDlgPropView);
};

void DlgProp_InitTemplate();
// On: opens the window or brings it to the front; off: closes it.
void DlgProp_Show(bool on);
bool DlgProp_IsVisible();
void DlgProp_ShowObject(DlgObject &obj);
// The object's row of the native shows its value again (every row for 0 or less).
void DlgProp_UpdateProp(DlgObject &obj, std::int32_t native);
void DlgProp_ShowProp(DlgObject &obj, const prop_def &def, bool select);
// The object is going: a window that shows it closes.
void DlgProp_Forget(DlgObject &obj);
CDlgPropList *DlgProp_List();
// The property window as the dialog model reaches it.
DlgPropWindow *DlgProp_Window();
