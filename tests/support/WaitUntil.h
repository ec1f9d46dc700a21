// Lets the toolkit run until a condition holds: input from the display and drawing come late
// on a loaded machine, so a gui test waits for what it expects instead of sleeping.
#pragma once

#include <chrono>
#include <functional>

// False when the condition still does not hold after the bound.
bool WaitUntil(const std::function<bool()> &reached,
               std::chrono::milliseconds bound = std::chrono::seconds(30));
