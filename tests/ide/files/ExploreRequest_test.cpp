// The file mode a program document takes from the explorer's open request.
#include <gtest/gtest.h>

#include "files/ExploreRequest.h"
#include "shell/CfgRegistry.h"

namespace {

// Checks that an active request's choice sets the file mode, with Program giving binary and Text
// giving CRLF text, while Auto and Plugin leave it at Auto, as does an inactive request even with
// Text chosen.
TEST(ExploreRequest, FileModeFollowsTheOpenAsChoiceOfAnActiveRequest)
{
    const struct {
        bool active;
        int open_mode;
        int file_mode;
    } cases[] = {
        {true, ExploreOpen_Auto, CfgFileMode_Auto},
        {true, ExploreOpen_Program, CfgFileMode_BinaryPROG},
        {true, ExploreOpen_Text, CfgFileMode_Text_CRLF},
        {true, ExploreOpen_Plugin, CfgFileMode_Auto},
        {false, ExploreOpen_Text, CfgFileMode_Auto},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExploreRequest_FileMode({c.active, "a.prog", c.open_mode, false}), c.file_mode)
            << c.active << " " << c.open_mode;
}

}  // namespace
