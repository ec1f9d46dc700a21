// Saving a dialog file: the save context (psave) whose callbacks take the text a plug-in's
// file type writes, and the save walk that hands the file type every real object, its
// values and the kept source lines at their places.
#pragma once

#include <cstddef>
#include <string>

#include "ks_plugin.h"

class DlgRoot;

// Where the text of a save goes.
class DlgSaveOutput {
public:
    virtual ~DlgSaveOutput() = default;
    virtual void Append(const char *text, std::size_t length) = 0;
    // A message box captioned "Dialog Plug-In".
    virtual void ShowError(const std::string &text) = 0;
    virtual void StepProgress(int position) = 0;
};

// The context of one save; the plug-in's callbacks reach the output only while it lives.
class DlgSaveContext {
public:
    // Without progress (an auto-save) the status bar does not move.
    DlgSaveContext(DlgSaveOutput &output, bool progress);
    ~DlgSaveContext();
    DlgSaveContext(const DlgSaveContext &) = delete;
    DlgSaveContext &operator=(const DlgSaveContext &) = delete;

    psave *C() { return &m_ctx; }

private:
    static int WriteLine(psave *ctx, const char *text);
    static void Error(psave *ctx, const char *format, ...) __attribute__((format(printf, 2, 3)));
    static DlgSaveContext *Active(const psave *ctx, const char *callback);

    psave m_ctx{};
    DlgSaveOutput &m_output;
    int m_progress;
    DlgSaveContext *m_prev;
};

// 1 when everything was written, 0 at the first failing file-type operation.
int DlgSave_Walk(DlgRoot &root, const PluginFileType &type, psave &ctx);
