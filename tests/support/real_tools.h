// Helpers of the tests that check our output with real tools (exiftool,
// exiv2) and read the sample files in place.
#ifndef PIXLORE_TESTS_SUPPORT_REAL_TOOLS_H
#define PIXLORE_TESTS_SUPPORT_REAL_TOOLS_H

#include <initializer_list>
#include <string>
#include <vector>

namespace real_tools {

// True when the shell finds the program.
bool have_tool(const char *name);

// What the command writes to standard output; *status is its exit status
// (-1 when it did not exit normally).
std::string shell_output(const std::string &command, int *status);

// The command quoted for the shell as one word.
std::string quoted(const std::string &text);

// Paths of the files of a sample folder ("cameras", "hostile") whose names
// end in one of the extensions (case-blind), sorted; empty when the folder
// is not there.
std::vector<std::string> corpus_files(const char *folder, std::initializer_list<const char *> extensions);

}  // namespace real_tools

#endif
