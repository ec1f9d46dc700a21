// Pictures of a window taken one after the other while its colour changes: each shows the
// window as it is at that moment, not what an earlier read of the screen saw.
#include "Screenshot.h"

#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "temp_dir.h"

namespace {

// A window that fills itself with one colour.
class ColourPanel : public wxWindow {
public:
    explicit ColourPanel(wxWindow *parent) : wxWindow(parent, wxID_ANY)
    {
        Bind(wxEVT_PAINT, [this](wxPaintEvent &) {
            wxPaintDC dc(this);
            dc.SetBrush(wxBrush(colour));
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawRectangle(GetClientRect());
        });
    }
    wxColour colour = *wxWHITE;
};

wxColour CentreOf(const std::string &path)
{
    wxImage picture;
    if (!picture.LoadFile(path, wxBITMAP_TYPE_PNG))
        return wxNullColour;
    const int x = picture.GetWidth() / 2, y = picture.GetHeight() / 2;
    return wxColour(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y));
}

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Screenshot", wxPoint(40, 40), wxSize(240, 160));
        m_panel = new ColourPanel(m_frame);
        m_frame->Show();
    }
    void TearDown() override { m_frame->Destroy(); }

    wxFrame *m_frame = nullptr;
    ColourPanel *m_panel = nullptr;
    TempDir m_dir;
};

TEST_F(ScreenshotTest, EachPictureShowsTheWindowAsItIsNow)
{
    for (const wxColour &colour : {*wxRED, *wxBLUE, *wxGREEN}) {
        m_panel->colour = colour;
        m_panel->Refresh();
        const std::string path = m_dir / "frame.png";
        Screenshot_Save(m_frame, wxString::FromUTF8(path));
        EXPECT_EQ(CentreOf(path), colour) << "picture of " << colour.GetAsString().utf8_string();
    }
}

}  // namespace
