// Whether the clipboard offers text, answered without waiting. Asking the X server there and
// then spins a nested event loop, and update-UI handlers ask at every idle: timers and other
// handlers would run inside them. The answer is refreshed in the background instead.
#pragma once

namespace ClipboardText {

// The last answer known; asks again in the background when it is older than a moment.
bool Offered();

// The IDE itself just put text on the clipboard.
void NoteCopied();

}  // namespace ClipboardText
