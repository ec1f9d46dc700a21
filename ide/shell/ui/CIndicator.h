// The small controls of the status bar and the tool bars: an edit field and a combo box that
// hand Enter, Escape and typed characters to their subclasses, a label and a button. The
// position fields and the tool-bar combo boxes are built on them.
#pragma once

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

class CIndicatorEdit : public wxTextCtrl {
public:
    bool Create(wxWindow *parent, wxWindowID id, const wxRect &rect, long style = 0);
    // Sets the text unless the field has the keyboard focus or shows that text already.
    void UpdateText(const wxString &text);

protected:
    virtual void OnApply(const wxString &) {}
    virtual void OnCancel() {}
    virtual bool AcceptChar(int) { return false; }
    virtual bool SelectsAllOnClick() const { return true; }
    // A typed character replaces the whole text: the field is empty or all of it selected.
    bool ReplacesAll() const;
    void SelectAllText();

private:
    void OnKeyDown(wxKeyEvent &event);
    void OnChar(wxKeyEvent &event);
    void OnFocus(wxFocusEvent &event);
    void OnLeftUp(wxMouseEvent &event);
};

class CIndicatorCB : public wxComboBox {
public:
    // A drop-down combo (wxCB_DROPDOWN) or list (wxCB_READONLY).
    bool Create(wxWindow *parent, wxWindowID id, const wxRect &rect, long style);
    wxString GetText() const { return GetValue(); }

protected:
    virtual void OnApply() {}
    virtual void OnSelect(int) {}
    virtual void OnCancel() {}
    virtual bool AcceptChar(int) { return false; }

private:
    void OnKeyDown(wxKeyEvent &event);
    void OnChar(wxKeyEvent &event);
    void OnSelected(wxCommandEvent &event);
};

class CIndicatorLabel : public wxStaticText {
public:
    // Sized to its text and centred in the rectangle's height; the rectangle's right edge
    // moves to the text's end plus half a character, where the next control goes.
    bool Create(const wxString &text, long style, wxRect &rect, wxWindow *parent, wxWindowID id);
    // Moves the label, centred in the rectangle's height, keeping its size.
    void Place(const wxRect &rect);
};

class CIndicatorButton : public wxButton {
public:
    bool Create(const wxString &text, long style, const wxRect &rect, wxWindow *parent,
                wxWindowID id);

protected:
    virtual void OnClicked() {}
};

// Whether a key event is a typed character a field filters (not a control key).
bool Indicator_IsTypedChar(const wxKeyEvent &event);
