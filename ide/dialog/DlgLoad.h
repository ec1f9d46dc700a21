// The load context: the sixteen callbacks through which a plug-in's Load builds the dialogs
// of a file in a DlgRoot, and through which its SetAttr stores a single property change.
// Everything a plug-in passes is outside input: bad arguments give -1 or null with a 'P'
// trace, never an assertion.
#pragma once

#include <string>

#include "ks_plugin.h"

class DlgRoot;

// What the callbacks need of the IDE around the model.
class DlgLoadHost {
public:
    virtual ~DlgLoadHost() = default;
    // The whole file, or false after the file layer has shown why not.
    virtual bool ReadFile(const std::string &path, std::string &bytes) = 0;
    virtual bool FileExists(const std::string &path) = 0;
    // The IDE's Environment list entry of that name, null when it has none.
    virtual const char *EnvironmentValue(const std::string &name) = 0;
    // A message box captioned "Dialog Plug-In".
    virtual void ErrorBox(const std::string &text) = 0;
    // The Yes/No error box (No default); true for Yes.
    virtual bool AskYesNo(const std::string &text) = 0;
    // Whether a program document is being opened (plug-in errors then get no question).
    virtual bool ProgDocOpening() = 0;
    // The status-bar progress out of 100.
    virtual void StepProgress(int position) = 0;
};

// The source the user asked to edit after a load error.
struct DlgSourceToEdit {
    bool set = false;
    std::string name;
    int line = 0;
};

// Makes a root the current document of the callbacks for one plug-in operation: a load
// (loading) or a property change. Buffers the plug-in left open are freed at its end.
class DlgLoadScope {
public:
    DlgLoadScope(DlgRoot &root, DlgLoadHost &host, bool loading);
    ~DlgLoadScope();
    DlgLoadScope(const DlgLoadScope &) = delete;
    DlgLoadScope &operator=(const DlgLoadScope &) = delete;

private:
    DlgRoot *m_prev_root;
    DlgLoadHost *m_prev_host;
    bool m_prev_loading;
};

// Zeroes the context and stores the callbacks.
void DlgLoad_InitContext(pload &ctx);
// The root of the running operation, null outside one.
DlgRoot *DlgLoad_CurrentRoot();
bool DlgLoad_IsLoading();
// Starts an open: source to edit cleared, text-line state and progress reset.
void DlgLoad_BeginOpen();
const DlgSourceToEdit &DlgLoad_SourceToEdit();
void DlgLoad_SetSourceToEdit(const std::string &name, int line);
// The object of a handle when it is a live object of the root, else null.
class DlgObject;
DlgObject *DlgLoad_LiveObject(const DlgRoot &root, const void *handle);
