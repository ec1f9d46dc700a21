// The reader of dialog descriptions: statements that create objects, set their attributes,
// define named values and include other descriptions. What it creates goes to a target,
// in the program the dialog server.
#pragma once

#include "drv_session.h"

#include <string>

// Where the objects go. Each call returns 0 or the server's status.
class DlgTarget {
public:
    virtual ~DlgTarget() = default;
    virtual int new_object(const std::string &path, const std::string &class_name) = 0;
    virtual int set_attribute(const std::string &path, const KsValue &value) = 0;
    virtual int delete_object(const std::string &path) = 0;
};

enum DlgResult {
    DLG_OK = 0,
    DLG_NOT_OPENED = 2,  // the file or an include file
    DLG_SYNTAX = 3,
    DLG_TOO_DEEP = 4,  // objects or include files nested too deep
    DLG_NO_MEMORY = 5,
};

// A status the server accepts for an attribute without stopping the reader.
constexpr int kDlgSetAccepted = 4;

// Reads one description file into the target. Returns 0, a DlgResult or a server status,
// with the message and the line number of the failure. After a failure the top-level objects
// made so far are deleted again, the newest first.
int load_dialog_file(DlgTarget &target, const char *file, std::string *message, int *line);
