#pragma once
// Runs another program with its arguments, no shell between, and collects what it prints.
#include <string>
#include <vector>

namespace zolt::platform {

struct ProgramResult {
    int status = -1;  // the exit status; 128 and more when a signal ended it
    std::string out;  // its standard output
    std::string err;  // its standard error
};

// `program` is looked for on PATH unless it holds a slash; `environment` entries
// ("NAME=value") are added to this program's, replacing those of the same name. False with
// `why` set when the program cannot be started.
bool runProgram(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::string>& environment, ProgramResult& result,
                std::string& why);

}  // namespace zolt::platform
