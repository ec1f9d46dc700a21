// What the scripted probes of the gui tests share: the report directory named by their
// environment variable, key=value lines in its "out.txt", the steps of its "steps.txt", and a
// step timer that lives as long as the main frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "WaitUntil.h"

// Empty when the variable is not set: the probe is off.
std::string Probe_Directory(const char *variable);
// Appends "key=value" (line ends written as "\n") to dir/out.txt.
void Probe_Write(const std::string &dir, const std::string &key, const std::string &value);
// The non-blank lines of dir/steps.txt.
std::vector<std::string> Probe_ReadSteps(const std::string &dir);
// Screenshots need the PNG handler.
void Probe_EnablePng();
