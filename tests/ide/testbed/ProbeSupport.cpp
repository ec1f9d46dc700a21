#include "ProbeSupport.h"

#include <chrono>
#include <fstream>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/window.h>

std::string Probe_Directory(const char *variable)
{
    wxString dir;
    return wxGetEnv(variable, &dir) ? dir.utf8_string() : std::string();
}

void Probe_Write(const std::string &dir, const std::string &key, const std::string &value)
{
    std::string flat = value;
    for (std::size_t at = 0; (at = flat.find('\n', at)) != std::string::npos;)
        flat.replace(at, 1, "\\n");
    std::ofstream(dir + "/out.txt", std::ios::app) << key << '=' << flat << '\n';
}

std::vector<std::string> Probe_ReadSteps(const std::string &dir)
{
    std::vector<std::string> steps;
    std::ifstream in(dir + "/steps.txt");
    for (std::string line; std::getline(in, line);)
        if (line.find_first_not_of(' ') != std::string::npos)
            steps.push_back(line);
    return steps;
}

void Probe_EnablePng()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
}

bool Probe_WaitUntil(const std::function<bool()> &reached)
{
    constexpr auto kBound = std::chrono::seconds(30);
    constexpr int kPollMilliseconds = 5;
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    while (!reached()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        wxYield();
        wxTheApp->ProcessIdle();  // as the event loop does once it has nothing else to do
        wxMilliSleep(kPollMilliseconds);
    }
    return true;
}

void Probe_StartWithFrame(wxWindow &frame, wxTimer *runner, int milliseconds)
{
    wxWindow *owner = &frame;
    frame.Bind(wxEVT_DESTROY, [owner, runner](wxWindowDestroyEvent &event) {
        if (event.GetEventObject() == owner)
            delete runner;
        event.Skip();
    });
    runner->StartOnce(milliseconds);
}
