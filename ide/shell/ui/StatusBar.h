// The main window's status bar as the windows use it: messages in four kinds, the progress
// display, the caret's position panes and a dialog object's geometry panes. The application's
// status bar implements it; Workbench::Status() hands it out.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "shell/StatusPanes.h"

class DlgObject;

// The dialog view the geometry fields act on: the one that last had the focus.
class DlgCoordTarget {
public:
    virtual ~DlgCoordTarget() = default;
    // Index 0 x, 1 y, 2 width, 3 height of the newest selected object, in its units.
    virtual void SetCoord(int index, std::int32_t value) = 0;
    virtual void FocusView() = 0;
};

class StatusBar {
public:
    void ShowMessage(const char *format, ...) __attribute__((format(printf, 2, 3)));
    void ShowInfo(const char *format, ...) __attribute__((format(printf, 2, 3)));
    void ShowWarning(const char *format, ...) __attribute__((format(printf, 2, 3)));
    void ShowError(const char *format, ...) __attribute__((format(printf, 2, 3)));
    virtual void SetMessage(int kind, const char *text) = 0;

    // Starts the display (a text and upper above 0) or ends it (null text or upper 0).
    virtual void SetProgress(const char *text, std::int64_t lower, std::int64_t upper) = 0;
    virtual void StepProgress(std::int64_t position) = 0;

    virtual void ShowLinePanes(bool show) = 0;
    virtual void ShowProgLinePanes(bool show) = 0;
    // The Line, Col and Line Number fields of the caret (fields with the focus keep theirs).
    virtual void SetPositionTexts(const char *line, const char *col, const char *prog_line) = 0;
    // Go To Line and the like: the keyboard focus into a shown field.
    virtual void FocusField(PositionField field) = 0;

    // The selected dialog object's geometry fields, or none. A newly shown object is also
    // selected in the browse tree and shown in an open dialog property window.
    virtual void SetDlgObject(DlgObject *object) = 0;
    // The geometry fields' texts (fields with the focus keep theirs).
    virtual void SetDlgCoordTexts(int x, int y, int width, int height) = 0;
    // The dialog view the geometry fields act on; null: none claims them.
    virtual void SetDlgView(DlgCoordTarget *view) = 0;
    virtual DlgCoordTarget *DlgView() const = 0;

protected:
    ~StatusBar() = default;

private:
    void SetMessageV(int kind, const char *format, va_list args);
};
