// The corpus directories a fuzz target starts from, added to its command line: a work
// directory in the build tree, where the fuzzer keeps what it finds, and read-only seed
// directories from the test data.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

inline void add_corpus_dirs(int *argc, char ***argv, const std::string &work,
                            std::initializer_list<const char *> seeds)
{
    static std::vector<std::string> texts;
    static std::vector<char *> args;
    std::filesystem::create_directories(work);
    args.assign(*argv, *argv + *argc);
    texts.push_back(work);
    texts.insert(texts.end(), seeds.begin(), seeds.end());
    for (std::string &text : texts)
        args.push_back(text.data());
    args.push_back(nullptr);
    *argc = int(args.size()) - 1;
    *argv = args.data();
}
