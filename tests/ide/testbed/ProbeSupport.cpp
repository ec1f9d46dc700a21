/*
 * Gives the probes plain-file access to their directory: steps are read in one go, and results are
 * appended one line at a time, with the file closed after each.
 */
#include "ProbeSupport.h"

#include <fstream>

#include <wx/image.h>
#include <wx/utils.h>

std::string Probe_Directory(const char *variable)
{
    wxString dir;
    return wxGetEnv(variable, &dir) ? dir.utf8_string() : std::string();
}

void Probe_Write(const std::string &dir, const std::string &key, const std::string &value)
{
    std::string flat = value;
    // The two characters put in contain no line end, so searching on from the same place
    // terminates.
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
