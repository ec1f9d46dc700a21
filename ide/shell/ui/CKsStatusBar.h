// The main window's status bar: a message pane with coloured messages, a progress display,
// the caret and dialog-object position fields, the keyboard indicators, the network light
// and the "RUN" pane. The panes are a fixed table of slots of which the active ones show.
#pragma once

#include <array>
#include <cstdarg>
#include <cstdint>

#include <wx/statusbr.h>

#include "shell/StatusPanes.h"

class CPositionField;
class DlgCoordTarget;
class DlgObject;
class wxGauge;

class CKsStatusBar : public wxStatusBar {
public:
    bool Create(wxWindow *parent, long style, wxWindowID id);

    void ShowMessage(const char *format, ...) __attribute__((format(printf, 2, 3)));
    void ShowInfo(const char *format, ...) __attribute__((format(printf, 2, 3)));
    void ShowWarning(const char *format, ...) __attribute__((format(printf, 2, 3)));
    void ShowError(const char *format, ...) __attribute__((format(printf, 2, 3)));
    void SetMessage(int kind, const char *text);
    // A menu prompt of the frame (show) or its end.
    void GiveHelp(const wxString &text, bool show);

    // Starts the display (a text and upper above 0) or ends it (null text or upper 0).
    void SetProgress(const char *text, std::int64_t lower, std::int64_t upper);
    void StepProgress(std::int64_t position);

    void ShowLinePanes(bool show);
    void ShowProgLinePanes(bool show);
    // The Line, Col and Line Number fields of the caret (fields with the focus keep theirs).
    void SetPositionTexts(const char *line, const char *col, const char *prog_line);
    // The selected dialog object's geometry fields, or none. A newly shown object is also
    // selected in the browse tree and shown in an open dialog property window.
    void SetDlgObject(DlgObject *object);
    // The geometry fields' texts (fields with the focus keep theirs).
    void SetDlgCoordTexts(int x, int y, int width, int height);
    // The dialog view the geometry fields act on; null: none claims them.
    void SetDlgView(DlgCoordTarget *view);
    DlgCoordTarget *DlgView() const;

    void UpdateNetworkStatus();
    // The "RUN" pane shows while a debug session exists.
    void ShowRunPane(bool on);

    void ShowPane(int slot, bool show, bool show_window);
    int PaneIdx(int slot) const { return m_panes.PaneIdx(slot); }
    bool IsPaneActive(int slot) const { return m_panes.IsActive(slot); }
    void UpdatePaneInfo();
    void UpdatePaneWindows();

    // What a slot shows: its pane text; for the indicators, the text only while on.
    wxString PaneText(int slot) const;
    MessageKind GetMessageKind() const { return m_message.Kind(); }
    bool ShowsColouredMessage() const;
    CPositionField *Field(PositionField field) const { return m_fields[field]; }
    // Go To Line and the like: the keyboard focus into a shown field.
    void FocusField(PositionField field);
    wxWindow *PaneWindow(int slot) const { return m_windows[slot]; }
    int ProgressPercent() const;

protected:
    void DoUpdateStatusText(int field) override;

private:
    void SetMessageV(int kind, const char *format, va_list args);
    void CreatePaneWindows();
    int SlotWidth(int slot) const;
    int SlotStyle(int slot) const;
    wxString SlotText(int slot) const;
    void SetIndicator(int slot, bool on);
    void ShowMessagePane();
    wxRect MessagePaneArea() const;
    void UpdateIndicators();
    void OnIdle(wxIdleEvent &event);
    void OnSize(wxSizeEvent &event);

    StatusPanes m_panes;
    StatusMessage m_message;
    StatusProgress m_progress;
    NetworkState m_network = Network_Inactive;
    bool m_dirty = false;
    bool m_updatePending = false;
    std::array<int, Slot_Count> m_widths{};
    std::array<unsigned, Slot_Count> m_styles{};
    std::array<bool, Slot_Count> m_indicatorOn{};
    std::array<wxWindow *, Slot_Count> m_windows{};
    std::array<CPositionField *, Field_Count> m_fields{};
    wxString m_progressText;
    wxGauge *m_gauge = nullptr;
    wxWindow *m_messageWnd = nullptr;
    wxWindow *m_light = nullptr;
    // The object the geometry fields show; compared only, never followed.
    const DlgObject *m_dlgObject = nullptr;
};
