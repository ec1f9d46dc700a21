// The one channel for messages of the dialog-driver layers (protocol, sockets, server
// location, description reader). Level 0 is an error; levels 1 and up are traces that the
// program shows according to its debug level.
#pragma once

using DrvMessageHook = void (*)(int level, const char *text);

// Installs the hook (null: messages go nowhere). Returns the previous one.
DrvMessageHook drv_set_message_hook(DrvMessageHook hook);

void drv_message(int level, const char *format, ...) __attribute__((format(printf, 2, 3)));
