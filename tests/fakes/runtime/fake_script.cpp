/*
 * Reads a script file into the settings and expected steps that drive the fake servers. Each line
 * is split into words, and the first word either names a setting, opens a new step or becomes an
 * action of the step opened last. The order of lines therefore matters: steps are queued as they
 * are read, and an action needs a step before it. Any error is thrown as an exception, so a bad
 * script is never returned in part.
 */
#include "fake_script.h"

#include <fstream>
#include <stdexcept>

namespace fake {

std::vector<std::string> split_words(const std::string &line)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size()) {
        if (line[at] == ' ' || line[at] == '\t') {
            ++at;
            continue;
        }
        std::size_t end;
        // Quotes allow blanks and empty words: user "a b" "" gives three words, the last one
        // empty. There is no escape for a quote inside quotes.
        if (line[at] == '"') {
            end = line.find('"', at + 1);
            if (end == std::string::npos)
                throw std::runtime_error("unterminated quote: " + line);
            words.push_back(line.substr(at + 1, end - at - 1));
            at = end + 1;
            continue;
        }
        // A quote in the middle of a word is an ordinary character, so a"b stays one word.
        end = line.find_first_of(" \t", at);
        if (end == std::string::npos)
            end = line.size();
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

namespace {

void apply_setting(Script &script, const std::vector<std::string> &words)
{
    const std::string &verb = words[0];
    auto need = [&](std::size_t count) {
        // The verb itself is words[0], hence the one added to the count.
        if (words.size() != count + 1)
            throw std::runtime_error("wrong argument count: " + verb);
    };
    if (verb == "key") {
        need(1);
        script.key_hex = words[1];
    } else if (verb == "user") {
        need(2);
        script.login = words[1];
        script.password = words[2];
    } else if (verb == "challenge") {
        need(1);
        script.challenge = words[1];
    } else if (verb == "root") {
        need(1);
        script.root = words[1];
    } else if (verb == "startup-refuse") {
        need(1);
        script.startup_refusal = words[1];
    } else if (verb == "startup-size") {
        need(1);
        script.startup_size = std::stoul(words[1]);
    } else if (verb == "login-close") {
        need(0);
        script.login_close = true;
    } else if (verb == "exit-code") {
        need(1);
        script.exit_code = std::stoi(words[1]);
    } else if (verb == "start") {
        need(0);
        // Start-up actions are queued as a step under the special number kStartOp.
        script.expected.push_back(Expectation{kStartOp, {}});
    } else if (verb == "on") {
        need(1);
        script.expected.push_back(Expectation{static_cast<unsigned>(std::stoul(words[1])), {}});
    } else if (!script.expected.empty()) {
        // Unrecognised words are not checked here: any of them becomes an action once a step is
        // open, and is an error before that.
        script.expected.back().actions.push_back(
            Action{verb, std::vector<std::string>(words.begin() + 1, words.end())});
    } else {
        throw std::runtime_error("unknown line: " + verb);
    }
}

}  // namespace

Script load_script(const std::string &path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read the script " + path);
    Script script;
    std::string line;
    while (std::getline(in, line)) {
        // Splitting comes before the comment test, so quotes must be closed in comment lines too.
        std::vector<std::string> words = split_words(line);
        if (words.empty() || words[0][0] == '#')
            continue;
        apply_setting(script, words);
    }
    return script;
}

}  // namespace fake
