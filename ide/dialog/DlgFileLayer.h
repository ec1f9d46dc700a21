// Dialog files through the IDE's file layer (local or on a server): whole-file reads and
// writers committed only when a save succeeded.
#pragma once

#include <memory>
#include <string>

#include "dialog/DlgFileDoc.h"

// False after the file layer has shown why the file could not be read.
bool DlgFileLayer_Read(const std::string &path, std::string &bytes, const void *context);
std::unique_ptr<DlgOutFile> DlgFileLayer_OpenWriter(const std::string &path, const void *context);
