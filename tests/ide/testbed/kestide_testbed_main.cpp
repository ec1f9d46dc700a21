// kestide-testbed: the IDE as the gui tests start it. The application is the shipped one; the
// probes that the tests switch on by environment variables ride on its hooks and report what
// the IDE showed. Nothing here is part of the installed program.
#include <set>

#include <wx/docview.h>

#include "EditorProbe.h"
#include "SessionProbe.h"
#include "StateReport.h"
#include "app/ui/CKsApp.h"
#include "app/ui/CMainFrame.h"
#include "editor/ui/CEditorView.h"

namespace {

class CKsTestbedApp final : public CKsApp {
protected:
    void ServicesReady() override { StateReport_CaptureBoxes(); }

    void Started(CMainFrame &frame) override
    {
        Bind(wxEVT_IDLE, &CKsTestbedApp::ArmNewEditorViews, this);
        StateReport_Arm(&frame, SplashShown());
        SessionProbe_Arm(frame);
    }

private:
    // The editor probe follows every editor view, in the order they open.
    void ArmNewEditorViews(wxIdleEvent &event)
    {
        event.Skip();
        std::set<CEditorView *> live;
        for (wxDocument *doc : wxDocManager::GetDocumentManager()->GetDocumentsVector())
            for (wxView *view : doc->GetViewsVector())
                if (auto *editor = dynamic_cast<CEditorView *>(view)) {
                    live.insert(editor);
                    if (!m_armed.count(editor))
                        EditorProbe_Arm(editor);
                }
        m_armed = std::move(live);
    }

    std::set<CEditorView *> m_armed;
};

}  // namespace

int main(int argc, char **argv)
{
    wxApp::SetInitializerFunction([]() -> wxAppConsole * { return new CKsTestbedApp; });
    return wxEntry(argc, argv);
}
