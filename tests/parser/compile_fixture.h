// A test fixture over a fresh segment chain: each test compiles into its own root.
#pragma once

#include "compile_harness.h"

#include <gtest/gtest.h>

class CompileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness_free_chain();
        m_root = seg_alloc();
        ASSERT_NE(m_root, nullptr);
    }
    void TearDown() override { harness_free_chain(); }

    CompiledLine compile(const std::string &text, int mode = SCAN_PROGRAM_LINE)
    {
        return compile_line(m_root, text, mode);
    }

    Segment *m_root = nullptr;
};
