// Combo boxes over a search history: the find box of the Edit tool bar and the search fields
// of the Find and Replace windows. Enter adds the text to the history and runs the search in
// the editor that last had the focus.
#pragma once

#include "shell/ui/CIndicator.h"

class CEditorView;
class HistoryList;

class CHistoryCB : public CIndicatorCB {
public:
    explicit CHistoryCB(HistoryList &history) : m_history(history) {}
    // An editable drop-down filled from the history.
    bool Create(long style, const wxRect &rect, wxWindow *parent, wxWindowID id);
    // 0 for an empty text; else the text goes to the front of the history (the box refills
    // when the history changed) and 1.
    int AddToHistory();
    // Refills from the history and shows its newest entry.
    void Reload();

protected:
    void OnApply() override;
    void OnCancel() override;
    bool AcceptChar(int) override { return true; }
    virtual void OnExecute(CEditorView *) {}

private:
    HistoryList &m_history;
};

// The Edit tool bar's find box, over the application's find history.
class CFindCB : public CHistoryCB {
public:
    CFindCB();

protected:
    void OnExecute(CEditorView *view) override;
};
