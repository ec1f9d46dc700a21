// The drag feedback of the dialog view on a dialog of 1,000 buttons: the median time of a
// full paint of the dialog into the canvas bitmap, and the median drag step with one and
// with ten selected objects, measured in the same run. A step should cost at most a tenth
// of a full paint. Needs a display (bench/dlgview/run starts one).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "BenchTiming.h"
#include "dialog/DlgAnchor.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgRoot.h"
#include "dialog/FontMetrics.h"
#include "dialog/ui/CtrlRenderer.h"
#include "dialog/ui/DlgTrackerWx.h"

namespace {

constexpr int kColumns = 40;
constexpr int kRows = 25;
constexpr int kCellW = 34;
constexpr int kCellH = 20;
constexpr int kPaints = 15;
constexpr int kSteps = 60;
constexpr double kMostOfAPaint = 0.1;
constexpr DlgPoint kOrigin{10, 30};

// Buttons carry no font: the metrics are never asked.
class NoMetrics final : public FontMetrics {
public:
    void *StockFont(DlgStockFont) override { return nullptr; }
    void *CreatePointFont(const std::string &, int, bool, bool) override { return nullptr; }
    void ReleaseFont(void *) override {}
    FontTextMetrics Measure(void *, const char *) override { return {}; }
};

const char *NoEvaluator(const char *, double *, DlgNameResolver, void *)
{
    return "no expressions here";
}

// The canvas bitmap the view would keep, painted as the view paints it.
class BenchCanvas final : public DlgDragCanvas {
public:
    BenchCanvas(wxWindow &window, DlgAnchor &anchor, wxSize size)
        : m_window(window), m_anchor(anchor), m_backing(size.x, size.y, 24)
    {
    }
    wxBitmap &Backing() override { return m_backing; }
    void RenderArea(const DlgRect &area) override
    {
        wxMemoryDC dc(m_backing);
        dc.SetClippingRegion(area.left, area.top, area.Width(), area.Height());
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        CtrlRenderer renderer(m_window, dc, &m_looks);
        m_anchor.Draw(DlgDrawContext{&renderer, true}, area);
        DlgSelItem_DrawAll(dc, m_anchor, area);
    }
    void DrawLive(const std::vector<DlgSelItem *> &items, const DlgRect &clip) override
    {
        wxMemoryDC dc(m_backing);
        dc.SetClippingRegion(clip.left, clip.top, clip.Width(), clip.Height());
        DlgSelItem_DrawLive(m_window, dc, m_looks, items, clip);
    }
    void Changed(const DlgRect &) override {}

private:
    wxWindow &m_window;
    DlgAnchor &m_anchor;
    wxBitmap m_backing;
    CtrlLookCache m_looks;
};

std::vector<DlgObject *> BuildDialog(DlgAnchor &anchor)
{
    auto *dialog = new DlgContainer(&anchor, nullptr, DlgObject::LINK_LAST, "Big");
    dialog->flags |= DlgObject::F_VISIBLE | DlgObject::F_REAL;
    dialog->rect = {0, 0, kColumns * kCellW + 8, kRows * kCellH + 8};
    std::vector<DlgObject *> buttons;
    for (int i = 0; i < kColumns * kRows; ++i) {
        const std::string name = "B" + std::to_string(i);
        auto *button = new DlgObject(&anchor, dialog, DlgObject::LINK_LAST, name.c_str());
        button->flags |= DlgObject::F_VISIBLE | DlgObject::F_REAL;
        const int x = 4 + (i % kColumns) * kCellW;
        const int y = 4 + (i / kColumns) * kCellH;
        button->rect = {x, y, x + kCellW - 10, y + kCellH - 6};
        button->SetWindowClass("BUTTON");
        button->SetText(name.c_str());
        buttons.push_back(button);
    }
    return buttons;
}

// The median step of dragging the selection right and back, one pixel at a time.
double MedianStep(DlgAnchor &anchor, BenchCanvas &canvas, const DlgRect &clip)
{
    DlgDragFeedback feedback(anchor, canvas);
    feedback.Begin(clip);
    std::vector<double> steps;
    for (int i = 0; i < kSteps; ++i) {
        const DlgPoint delta{i < kSteps / 2 ? 1 : -1, 0};
        steps.push_back(BenchTiming_Seconds([&] { feedback.Step(delta); }));
    }
    feedback.End();
    return BenchTiming_Median(steps);
}

// Prints the figures; true when both steps stay within a tenth of a paint.
bool Measure(wxWindow &window)
{
    NoMetrics metrics;
    DlgRoot root(metrics, NoEvaluator);
    auto *anchor = new DlgAnchor(root);
    std::vector<DlgObject *> buttons = BuildDialog(*anchor);
    DlgContextScope scope(*anchor, &kOrigin);
    const DlgRect dialog = anchor->root_obj->CanvasRect();
    const wxSize size(dialog.right + 10, dialog.bottom + 10);
    const DlgRect clip{0, 0, size.x, size.y};
    BenchCanvas canvas(window, *anchor, size);

    std::vector<double> paints;
    for (int i = 0; i < kPaints; ++i)
        paints.push_back(BenchTiming_Seconds([&] { canvas.RenderArea(clip); }));
    const double paint = BenchTiming_Median(paints);

    buttons[kColumns * 2 + 5]->Select();
    const double one = MedianStep(*anchor, canvas, clip);
    anchor->ClearSelection();
    for (int i = 0; i < 10; ++i)
        buttons[kColumns * (2 * i + 1) + 3 * i + 1]->Select();
    const double ten = MedianStep(*anchor, canvas, clip);
    anchor->ClearSelection();

    std::printf("objects            %d\n", kColumns * kRows);
    std::printf("full paint         %.3f ms\n", paint * 1e3);
    std::printf("drag step, 1 sel   %.3f ms (%.1f%% of a paint)\n", one * 1e3, 100 * one / paint);
    std::printf("drag step, 10 sel  %.3f ms (%.1f%% of a paint)\n", ten * 1e3, 100 * ten / paint);
    const bool ok = one <= kMostOfAPaint * paint && ten <= kMostOfAPaint * paint;
    std::printf("%s: a step costs at most a tenth of a full paint\n", ok ? "ok" : "FAILED");
    return ok;
}

}  // namespace

int main(int argc, char **argv)
{
    wxApp::SetInstance(new wxApp);
    wxInitializer init(argc, argv);
    if (!init.IsOk()) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    auto *frame = new wxFrame(nullptr, wxID_ANY, "dlgview_bench");
    const bool ok = Measure(*frame);
    frame->Destroy();
    return ok ? 0 : 1;
}
