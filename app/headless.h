// `karvel --script FILE`: runs the program with a script of user actions
// instead of a screen and prints the transcript on standard output.
#pragma once

#include <string>
#include <vector>

namespace karvel {

// `args` are the arguments after "--script": the script file ("-" for
// standard input) and then the program's own arguments. Returns the exit
// status: the program's, or 2 for a script error.
int RunHeadless(const std::vector<std::string>& args, const std::string& displayName,
                const std::string& executablePath);

}  // namespace karvel
