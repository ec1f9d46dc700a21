// The editors a list view puts over a cell to change its value: an edit field or a combo
// box. At most one of them exists at a time; each deletes itself when its window goes.
// Enter sends KS_EVT_INPLACE_APPLY to the list view, which reads the value and ends the
// editor; Escape ends it. The edit field sends KS_EVT_INPLACE_END while it goes.
#pragma once

#include "shell/ui/CIndicator.h"

class CInPlaceEdit : public CIndicatorEdit {
public:
    ~CInPlaceEdit() override;
    // Ends any other in-place editor, then edits the text over the rectangle of the list.
    bool Create(const wxString &text, const wxRect &rect, wxWindow *list);
    // Ends the current editor, if any.
    static void End();
    // The current editor's text; false (and an empty text) when there is none.
    static bool GetText(wxString &text);

protected:
    void OnApply(const wxString &text) override;
    void OnCancel() override;
    bool AcceptChar(int) override { return true; }
    bool SelectsAllOnClick() const override { return false; }

private:
    void Close();
    static inline CInPlaceEdit *m_CurrInstance = nullptr;
};

class CInPlaceEditCB : public CIndicatorCB {
public:
    ~CInPlaceEditCB() override;
    // An editable drop-down or a drop-down list of the rows, over the rectangle.
    bool Create(const wxString &text, const wxRect &rect, wxWindow *list, bool editable,
                const wxArrayString &rows);
    static void End();
    // The text and the row that holds it (-1 for none); false when there is no editor.
    static bool GetText(wxString &text, int &index);

protected:
    void OnApply() override;
    void OnCancel() override;
    bool AcceptChar(int) override { return true; }

private:
    void Close();
    bool m_editable = false;
    static inline CInPlaceEditCB *m_CurrInstance = nullptr;
};
