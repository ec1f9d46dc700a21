// Lets the toolkit run until a condition holds: input from the display and drawing come late
// on a loaded machine, so a gui test waits for what it expects instead of sleeping.
#pragma once

#include <chrono>
#include <functional>

// False when the condition still does not hold after the bound.
bool WaitUntil(const std::function<bool()> &reached,
               std::chrono::milliseconds bound = std::chrono::seconds(30));

// Whether the display has answered every request sent so far and every event it sent is
// handled; runs nothing, so that a timer inside a pop-up menu's own loop may ask.
bool DisplayAtRest();

// Lets the toolkit run until the display has nothing more for it: the display has answered
// every request sent so far and every event it sent is handled. False when that takes longer
// than the bound.
bool WaitUntilQuiet(std::chrono::milliseconds bound = std::chrono::seconds(30));
