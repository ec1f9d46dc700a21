// Whether a file exists, asked through the file layer so that a server's files are asked
// alike. A local name must match byte for byte; a server's file system decides case itself,
// so there the name matches without regard to case.
#pragma once

#include <string>

bool DIR_FileExists(const std::string &path, const void *context);
