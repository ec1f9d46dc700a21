// The base of the editor documents: registered with the main frame for auto-save while it
// lives. This version never needs an auto-save; the editor document base replaces it.
#pragma once

#include <wx/docview.h>

#include "shell/DocID.h"

class CEditorDoc : public wxDocument, public AutoSaveClient {
public:
    CEditorDoc();
    ~CEditorDoc() override;

    bool NeedsAutoSave() override { return false; }
    void OnAutoSave() override {}
    virtual void ApplyDocConfig() {}

    // Saves every modified document; true when all were saved.
    static bool SaveAll();

private:
    DocID *m_docId = nullptr;
};
