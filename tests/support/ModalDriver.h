// Drives the modal dialogs of a test on the display: each step sees the next dialog that
// opens and either acts on it once it shows or answers in its place (message boxes).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>

// Starts the toolkit once for the test program (the program is the application).
class GuiToolkit : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
    static inline bool started = false;
};

class ModalDriver : public wxModalDialogHook {
public:
    // wxID_NONE: show the dialog (the step has scheduled its actions); else the answer.
    using Step = std::function<int(wxDialog *)>;

    ModalDriver() { Register(); }
    ~ModalDriver() override { Unregister(); }

    void Add(Step step) { m_steps.push_back(std::move(step)); }
    // Steps that answer a message box with the given result and keep its text.
    void AnswerMessage(int result);
    bool Done() const { return m_next == m_steps.size(); }
    const std::vector<std::string> &Messages() const { return m_messages; }

protected:
    int Enter(wxDialog *dialog) override;
    void Exit(wxDialog *) override {}

private:
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    std::vector<std::string> m_messages;
};

// Runs the action once the dialog's modal loop runs.
void ActLater(wxDialog *dialog, std::function<void()> action);
void SetText(wxWindow *dialog, int id, const wxString &text);
wxString GetText(wxWindow *dialog, int id);
// Sends the button's click as the button itself would.
void Click(wxWindow *dialog, int id);
// Saves a picture of the window as <build>/screenshots/<name>.png.
void Screenshot(wxWindow *window, const std::string &name);
