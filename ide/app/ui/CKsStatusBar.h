// The main window's status bar: a message pane with coloured messages, a progress display,
// the caret and dialog-object position fields, the keyboard indicators, the network light
// and the "RUN" pane. The panes are a fixed table of slots of which the active ones show.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

#include <wx/statusbr.h>

#include "server/SrvConn.h"
#include "shell/StatusPanes.h"
#include "shell/ui/StatusBar.h"

class CPositionField;
class wxGauge;

// It is also where the connections report their progress while it exists.
class CKsStatusBar : public wxStatusBar, public StatusBar, public SrvStatusSink {
public:
    ~CKsStatusBar() override;
    bool Create(wxWindow *parent, long style, wxWindowID id);

    void ShowStatus(const char *text) override;
    void WaitCursor(bool on) override;
    void NetworkChanged() override { UpdateNetworkStatus(); }

    void SetMessage(int kind, const char *text) override;
    // A menu prompt of the frame (show) or its end.
    void GiveHelp(const wxString &text, bool show);

    void SetProgress(const char *text, std::int64_t lower, std::int64_t upper) override;
    void StepProgress(std::int64_t position) override;
    void ShowLinePanes(bool show) override;
    void ShowProgLinePanes(bool show) override;
    void SetPositionTexts(const char *line, const char *col, const char *prog_line) override;
    void FocusField(PositionField field) override;
    void SetDlgObject(DlgObject *object) override;
    void SetDlgCoordTexts(int x, int y, int width, int height) override;
    void SetDlgView(DlgCoordTarget *view) override;
    DlgCoordTarget *DlgView() const override;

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
    wxWindow *PaneWindow(int slot) const { return m_windows[slot]; }
    int ProgressPercent() const;

protected:
    void DoUpdateStatusText(int field) override;

private:
    void CreatePaneWindows();
    int SlotWidth(int slot) const;
    int SlotStyle(int slot) const;
    wxString SlotText(int slot) const;
    void SetIndicator(int slot, bool on);
    void ShowMessagePane();
    wxRect MessagePaneArea() const;
    void UpdateIndicators();
    bool ActiveViewEnables(int id);
    // The gauge set to the last percentage stepped to.
    void ShowGaugeValue();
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
    static constexpr std::chrono::milliseconds kGaugeRepaintEvery{50};
    std::chrono::steady_clock::time_point m_gaugeShown;
    wxWindow *m_messageWnd = nullptr;
    wxWindow *m_light = nullptr;
    // The object the geometry fields show; compared only, never followed.
    const DlgObject *m_dlgObject = nullptr;
};
