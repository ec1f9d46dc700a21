// Opening an ASCII dialog file in the IDE, with its document, view, browse tree, status bar
// and tool panes, against saving the same document, for dialogs of 2,000 and 10,000 objects.
// The IDE runs in this program as kestide starts it, with a private home; every run opens
// the file, saves it and closes it, so opens and saves alternate. An open or a save lasts
// until the display is at rest again, its last paint done. Goals: the open's time per object at
// 10,000 at most 1.2 times that at 2,000, and an open at most 2 saves. Needs a display
// (bench/dlgopen/run starts one).
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/event.h>
#include <wx/init.h>
#include <wx/splash.h>
#include <wx/utils.h>

#include "BenchTiming.h"
#include "DialogFiles.h"
#include "app/ui/CKsApp.h"
#include "app/ui/CMainFrame.h"
#include "dialog/ui/DlgEditDoc.h"
#include "platform/MsgBox.h"
#include "shell/PluginID.h"

// Last: its macros (Status) would rename the IDE's members.
#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 7;
constexpr int kSmall = 2000;
constexpr int kLarge = 10000;
constexpr double kMostGrowth = 1.2;
constexpr double kMostSaves = 2.0;
constexpr auto kSettleBound = std::chrono::seconds(60);
constexpr auto kQuiet = std::chrono::milliseconds(50);

// A box during the bench is a fault of the open or the save: it is counted, not shown.
class CountBoxes final : public MsgBoxSink {
public:
    int Show(const MsgBoxRequest &box) override
    {
        std::fprintf(stderr, "box: %s\n", box.text.c_str());
        ++count;
        return MsgBox_IdNo;
    }
    int ShowForThread(const MsgBoxRequest &box) override { return Show(box); }
    int count = 0;
};

bool DisplayAtRest()
{
    Display *display = wxGetX11Display() ? static_cast<Display *>(wxGetX11Display()) : nullptr;
    if (display)
        XSync(display, False);
    return (!display || XPending(display) == 0) && !wxTheApp->HasPendingEvents();
}

// Paints so far, counted while a PaintCounter lives: the toolkit paints what a change left
// invalid at its next frame, which may come after the event loop has run dry, so quiet needs
// a few frames without a paint.
long g_paints = 0;

class PaintCounter final : public wxEventFilter {
public:
    PaintCounter() { wxEvtHandler::AddFilter(this); }
    ~PaintCounter() override { wxEvtHandler::RemoveFilter(this); }
    PaintCounter(const PaintCounter &) = delete;
    PaintCounter &operator=(const PaintCounter &) = delete;
    int FilterEvent(wxEvent &event) override
    {
        g_paints += event.GetEventType() == wxEVT_PAINT;
        return Event_Skip;
    }
};

// Lets the toolkit work as its loop does (events, then idle) until the display is at rest and
// nothing was painted for kQuiet: the seconds from `start` to the end of the last event or
// paint, or a negative figure when the display never came to rest.
double SecondsToRest(std::chrono::steady_clock::time_point start)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + kSettleBound;
    auto busy = Clock::now();
    for (;;) {
        const long painted = g_paints;
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        const auto now = Clock::now();
        if (!DisplayAtRest() || g_paints != painted)
            busy = now;
        if (now - busy >= kQuiet)
            return std::chrono::duration<double>(busy - start).count();
        if (now >= deadline)
            return -1;
        wxMilliSleep(1);
    }
}

bool Settle()
{
    return SecondsToRest(std::chrono::steady_clock::now()) >= 0;
}

// Runs the work and waits for the display to come to rest: the seconds until it did, or a
// negative figure when the work failed or the display stayed busy.
template <typename Work>
double TimeToRest(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    return work() ? SecondsToRest(start) : -1;
}

CDlgEditDoc *OpenDialogDoc()
{
    for (wxDocument *doc : wxDocManager::GetDocumentManager()->GetDocumentsVector()) {
        if (auto *dialog = dynamic_cast<CDlgEditDoc *>(doc))
            return dialog;
    }
    return nullptr;
}

struct Times {
    double open;
    double save;
};

// Opens the file as the explorer does (through the plug-in with its ASCII file type), saves
// it unchanged and closes it, kRuns times; the medians. False when a run failed.
bool Measure(const fs::path &file, Times &times)
{
    PluginID *plugin = PluginID::Find("dlp-ascii");
    if (!plugin) {
        std::fprintf(stderr, "dlp-ascii is not loaded\n");
        return false;
    }
    CountBoxes boxes;
    MsgBoxSink *previous = MsgBox_SetSink(&boxes);
    std::vector<double> opens;
    std::vector<double> saves;
    bool ok = true;
    for (int run = 0; run < kRuns && ok; ++run) {
        const double open =
            TimeToRest([&] { return plugin->OpenDocument(file.c_str(), plugin->FirstFileType()); });
        CDlgEditDoc *doc = OpenDialogDoc();
        const double save = open >= 0 && doc ? TimeToRest([&] { return doc->Save(); }) : -1;
        opens.push_back(open);
        saves.push_back(save);
        ok = open >= 0 && save >= 0 && boxes.count == 0;
        wxDocManager::GetDocumentManager()->CloseDocuments(true);
        ok = Settle() && !OpenDialogDoc() && ok;
    }
    MsgBox_SetSink(previous);
    if (!ok) {
        std::fprintf(stderr, "open, save or close of %s failed\n", file.c_str());
        return false;
    }
    times = {BenchTiming_Median(opens), BenchTiming_Median(saves)};
    return true;
}

fs::path WriteDialog(const fs::path &dir, int objects)
{
    const fs::path file = dir / ("dialog" + std::to_string(objects) + ".dlg");
    std::ofstream(file, std::ios::binary) << DialogFiles_Ascii(objects);
    return file;
}

// Prints the figures; true when both goals are met.
bool Run(const fs::path &home)
{
    const PaintCounter counting;
    const fs::path few_file = WriteDialog(home, kSmall);
    const fs::path many_file = WriteDialog(home, kLarge);
    Times few{};
    Times many{};
    if (!Measure(few_file, few) || !Measure(many_file, many))
        return false;
    const double growth = (many.open / kLarge) / (few.open / kSmall);
    const double few_ratio = few.open / few.save;
    const double many_ratio = many.open / many.save;
    std::printf("ASCII dialog of %d objects (%ju bytes): open %.3f s, save %.3f s, open/save "
                "%.2f\n",
                kSmall, std::uintmax_t(fs::file_size(few_file)), few.open, few.save, few_ratio);
    std::printf("ASCII dialog of %d objects (%ju bytes): open %.3f s, save %.3f s, open/save "
                "%.2f\n",
                kLarge, std::uintmax_t(fs::file_size(many_file)), many.open, many.save, many_ratio);
    std::printf("open per object at %d / at %d: %.2f (goal <= %.1f); open/save (goal <= %.0f)\n",
                kLarge, kSmall, growth, kMostGrowth, kMostSaves);
    const bool met = growth <= kMostGrowth && few_ratio <= kMostSaves && many_ratio <= kMostSaves;
    std::printf("%s\n", met ? "ok" : "FAILED");
    return met;
}

bool SplashShows()
{
    for (const wxWindow *window : wxTopLevelWindows) {
        if (dynamic_cast<const wxSplashScreen *>(window))
            return true;
    }
    return false;
}

// The main window shows and the splash window is gone: closing over the main window, it
// would make a paint of its own in the midst of an open or a save.
bool Started()
{
    return CMainFrame::Get() && CMainFrame::Get()->IsShown() && !SplashShows();
}

// The IDE started as kestide starts it, in a private home. The toolkit's animations are off:
// a control that changes state fades for a fixed time, which would count as part of the work.
bool StartIde(const fs::path &home)
{
    fs::create_directories(home / "config/gtk-3.0");
    std::ofstream(home / "config/gtk-3.0/settings.ini") << "[Settings]\ngtk-enable-animations=0\n";
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (home / "etc").c_str(), 1);
    setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
    static char name[] = "kestide";
    static char *argv[] = {name, nullptr};
    int argc = 1;
    wxApp::SetInstance(new CKsApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return false;
    const auto deadline = std::chrono::steady_clock::now() + kSettleBound;
    while (!Started() && std::chrono::steady_clock::now() < deadline) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        wxMilliSleep(5);
    }
    return Started() && Settle();
}

}  // namespace

int main()
{
    char pattern[] = "/tmp/dlgopen.XXXXXX";
    const char *dir = mkdtemp(pattern);
    if (!dir) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path home = dir;
    bool met = false;
    if (StartIde(home))
        met = Run(home);
    else
        std::fprintf(stderr, "the IDE did not start (no display?)\n");
    if (wxTheApp) {
        if (CMainFrame *frame = CMainFrame::Get())
            frame->Destroy();
        Settle();
        wxTheApp->OnExit();
        wxEntryCleanup();
    }
    fs::remove_all(home);
    return met ? 0 : 1;
}
