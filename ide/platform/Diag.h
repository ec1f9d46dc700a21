// Diagnostics of the IDE: trace log with per-letter categories and levels, failure boxes,
// the assertion handler and the fatal-error path with its crash log.
#pragma once

#include <cstddef>
#include <cstdio>

void Diag_Init(const char *flags, std::FILE *file);
// The trace file, appended to; a new one is created readable by its owner only. Null when it
// cannot be opened or is no plain file.
std::FILE *Diag_OpenTraceFile(const char *path);
bool Diag_TraceOn(char letter, int level);
int Diag_Trace(char letter, int level, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
void Diag_WriteTrace(char letter, int level, const char *text);
void Diag_WriteLine(const char *text);
void Diag_SetQuiet(bool quiet);
void Diag_GeneralFailure(const char *format, ...) __attribute__((format(printf, 1, 2)));
void Diag_ErrorBox(const char *caption, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
[[noreturn]] void Diag_FatalError(const char *format, ...) __attribute__((format(printf, 1, 2)));
void Diag_HexDump(const char *title, const void *data, std::size_t size);
int Sys_ErrorBox(int code, const char *text, const char *caption, long style);
[[noreturn]] void Sys_AssertFailed(const char *expression, const char *file, int line);

// Every assertion of the IDE goes through the one handler, which logs, tells the user and
// ends the process.
#define KS_ASSERT(expr) ((expr) ? (void)0 : Sys_AssertFailed(#expr, __FILE__, __LINE__))
