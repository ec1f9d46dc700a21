#include "EditorProbe.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/docview.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "ShutdownProbe.h"
#include "StateReport.h"
#include "app/ui/CMainFrame.h"
#include "editor/KsProgram.h"
#include "editor/ui/CEditorDoc.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "listctrl.h"
#include "lister.h"
#include "shell/ui/KsIds.h"

namespace {

struct Probe {
    std::string dir;
    std::vector<CEditorView *> views;
    CEditorView *view = nullptr;

    std::ofstream Out(const std::string &name) const { return std::ofstream(dir + "/" + name); }
    // Adds the editor views that the probe does not follow yet, in document and view order.
    void FollowNewViews()
    {
        for (wxDocument *doc : wxDocManager::GetDocumentManager()->GetDocumentsVector())
            for (wxView *opened : doc->GetViewsVector())
                if (auto *editor = dynamic_cast<CEditorView *>(opened))
                    Follow(editor);
    }
    void Follow(CEditorView *editor)
    {
        if (std::find(views.begin(), views.end(), editor) == views.end())
            views.push_back(editor);
    }
    bool WindowStep(const std::string &verb, std::istringstream &args);
    double PaintTime(wxBitmap &bitmap) const;
    void Bench(const std::string &program_file, const std::string &result) const;
    void Run(std::istream &steps);
    void Step(const std::string &verb, std::istringstream &args);
};

std::string Hex(const std::string &bytes)
{
    std::string hex;
    char buffer[3];
    for (unsigned char byte : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X", byte);
        hex += buffer;
    }
    return hex;
}

std::string Unhex(const std::string &hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The bench has no one to show a message to: a program that does not read fails the step.
class SilentReporter : public KsReporter {
public:
    void ShowBox(const std::string &, Icon) override {}
};

// The stored program's lines, listed with the editor's colour codes into the text.
bool ListProgram(const std::string &program_file, TextObj &text)
{
    std::ifstream in(program_file, std::ios::binary);
    const std::vector<char> image{std::istreambuf_iterator<char>(in), {}};
    SilentReporter reporter;
    KsProgram program(reporter);
    if (image.empty() || program.Load(image.data(), image.size()) < 0 || program.ReadSegments() < 0)
        return false;
    ProgIter iter(program.Root(), nullptr);
    while (iter.NextLine()) {
        const std::string listed = program.ListLine(iter, LIST_NO_CONVERT);
        (new TextLine(&text))->InsertNative(0, listed.c_str(), listed.size());
    }
    return true;
}

// The paint of the visible rows into a bitmap of the window's size, made beforehand as the
// window's own paint buffer is.
double Probe::PaintTime(wxBitmap &bitmap) const
{
    const auto start = std::chrono::steady_clock::now();
    wxMemoryDC dc(bitmap);
    view->Window()->PaintVisible(dc);
    return Seconds(start);
}

// Fill (a stored program listed) and first paint, Ctrl+End under wrap, one typed character
// in the middle line with its undo and repaint: seconds each. No result: the program did not
// read.
void Probe::Bench(const std::string &program_file, const std::string &result) const
{
    EditorViewModel &model = view->Model();
    TextObj &text = view->GetTextObj();
    wxBitmap bitmap(view->Window()->GetClientSize());
    auto start = std::chrono::steady_clock::now();
    list_ctrl(LIST_SET_MARKUP, const_cast<ListMarkup *>(&list_markup_colours));
    text.Clear();
    text.SetColorMode(true);
    text.SetFlag(TextObj_NO_UNDO);
    if (!ListProgram(program_file, text))
        return;
    text.ClearFlag(TextObj_NO_UNDO | TextObj_MODIFIED);
    model.OnHint(EditorHint_RELAYOUT, 0, EditorViewModel::kToEnd);
    const double fill = Seconds(start) + PaintTime(bitmap);
    start = std::chrono::steady_clock::now();
    model.SetLineWrap(true);
    model.KeyDown(EditorKey::End, false, true);
    const double ctrl_end = Seconds(start) + PaintTime(bitmap);
    model.SetLineWrap(false);
    // The middle line in the middle of the window, as after a jump to it.
    const std::uint32_t middle = text.NumLines() / 2;
    const std::uint32_t state[4] = {middle, 0, middle - std::min(middle, model.VisibleRows() / 2),
                                    0};
    model.RestoreViewState(state);
    PaintTime(bitmap);
    start = std::chrono::steady_clock::now();
    model.Char('x');
    model.Undo();
    const double typed = Seconds(start) + PaintTime(bitmap);
    std::ofstream(result) << fill << ' ' << ctrl_end << ' ' << typed << '\n';
}

void Probe::Step(const std::string &verb, std::istringstream &args)
{
    EditorViewModel &model = view->Model();
    TextObj &text = view->GetTextObj();
    std::uint32_t a = 0, b = 0;
    std::string word;
    if (verb == "filemode" && args >> a) {
        view->GetEditorDoc()->SetFileMode(int(a));
    } else if (verb == "progline" && args >> a >> b) {
        text.Line(a)->prog_line = std::uint16_t(b);
    } else if (verb == "caret" && args >> a >> b) {
        model.CancelSelection();
        const std::uint32_t state[4] = {a, b, model.TopRow(), model.LeftCol()};
        model.RestoreViewState(state);
    } else if (verb == "type" && args >> word) {
        for (char ch : Unhex(word))
            model.Char(static_cast<unsigned char>(ch));
    } else if (verb == "line" && args >> a >> word) {
        Out(word) << Hex(text.Line(a)->Data()) << '\n';
    } else if (verb == "bench" && args >> word) {
        std::string result;
        args >> result;
        Bench(word, result);
    } else if (verb == "unmodified") {
        text.ClearFlag(TextObj_MODIFIED);
        view->GetEditorDoc()->Modify(false);
    } else if (verb == "view" && args >> a) {
        FollowNewViews();
        view = views.at(a);
    } else if (verb == "key-f1") {
        // As the key reaches the window from the toolkit.
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_F1;
        key.SetEventObject(view->Window());
        view->Window()->ProcessWindowEvent(key);
    } else if (verb == "frame-command" && args >> a) {
        wxCommandEvent command(wxEVT_MENU, int(a));
        CMainFrame::Get()->ProcessWindowEvent(command);
    } else if (verb == "idle") {
        wxTheApp->ProcessIdle();
    } else if (!WindowStep(verb, args)) {
        ShutdownProbe_Step(*view, verb);
    }
    view->Window()->Sync();
}

// Steps on the main window: the probe's view's window made the active one, as a click on its
// tab does; the File menu's recent-file rows as the shown menu bar holds them, one a line.
bool Probe::WindowStep(const std::string &verb, std::istringstream &args)
{
    std::string word;
    if (verb == "activate") {
        if (auto *child = dynamic_cast<wxAuiMDIChildFrame *>(view->GetFrame()))
            child->Activate();
    } else if (verb == "recent-out" && args >> word) {
        std::ofstream out = Out(word);
        const wxMenu *file = CMainFrame::Get()->GetMenuBar()->GetMenu(0);
        for (const wxMenuItem *item : file->GetMenuItems())
            if (item->GetId() >= ID_RECENT_FIRST && item->GetId() <= ID_RECENT_LAST)
                out << item->GetItemLabelText().utf8_string() << '\n';
    } else {
        return false;
    }
    return true;
}

void Probe::Run(std::istream &steps)
{
    for (std::string line; std::getline(steps, line);) {
        std::istringstream args(line);
        std::string verb;
        if (args >> verb)
            Step(verb, args);
    }
    Out("done.txt") << "done\n";
}

std::unique_ptr<Probe> g_probe;

}  // namespace

// Every view that opens while the probe runs joins its list (New Window adds the second).
void EditorProbe_Arm(CEditorView *view)
{
    if (g_probe) {
        g_probe->Follow(view);
        return;
    }
    wxString dir;
    if (!wxGetEnv("KESTIDE_EDITOR_PROBE", &dir) || dir.empty())
        return;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    g_probe = std::make_unique<Probe>(Probe{dir.utf8_string(), {view}, view});
    StateReport_Hold(true);
    // Through the window: a call still pending when the view goes is dropped with it.
    view->Window()->CallAfter([] {
        std::ifstream steps(g_probe->dir + "/steps.txt");
        g_probe->Run(steps);
        StateReport_Hold(false);
    });
}
