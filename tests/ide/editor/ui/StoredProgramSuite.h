// A probe suite over a program that `store` makes from a source: kestide opens it and its
// editor probe carries out the steps; the tests read back what the probe wrote.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "KestideRun.h"
#include "run_tool.h"

namespace kestide_gui {

class StoredProgramSuite : public ProbeSuite {
protected:
    // Stores <program>.src as <program>.PROG (lines numbered from 10 by 10) and opens it.
    static void Start(const std::string &suite, const std::string &program,
                      const std::string &source, const std::string &steps)
    {
        if (!Prepare(suite))
            return;
        std::ofstream(run->home / (program + ".src")) << source;
        stored = run_tool("store", {"-f", "10", "-i", "10", program + ".src"}, run->home.string());
        Probe(steps, {(run->home / (program + ".PROG")).string()});
    }
    void SetUp() override
    {
        ProbeSuite::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(stored.exit_code, 0) << stored.err;
    }
    std::string Report(const char *name) const
    {
        std::ifstream in(run->report / name);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static inline ToolRun stored;
};

}  // namespace kestide_gui
