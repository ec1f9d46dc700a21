/*
 * Translates the shared open request into a file mode; an inactive request or any other open mode
 * gives automatic.
 */
#include "files/ExploreRequest.h"

#include "shell/CfgRegistry.h"

ExploreOpenRequestData ExploreOpenRequest;

int ExploreRequest_FileMode(const ExploreOpenRequestData &request)
{
    if (!request.active)
        return CfgFileMode_Auto;
    switch (request.open_mode) {
    case ExploreOpen_Program: return CfgFileMode_BinaryPROG;
    case ExploreOpen_Text: return CfgFileMode_Text_CRLF;
    default: return CfgFileMode_Auto;
    }
}
