// Usage screens of the small programs: one table row per printed line.
#ifndef PIXLORE_TOOLS_TOOL_USAGE_H
#define PIXLORE_TOOLS_TOOL_USAGE_H

#include <cstddef>

namespace pixlore {

struct USAGE_LINE {
    const char *text;  // "%c" stands for the option prefix '/', "%s" for the arguments in order
    const char *arg1;  // null prints nothing
    const char *arg2;
};

// Prints the lines to standard output.
void tool_print_usage(const USAGE_LINE *lines, size_t count);

}  // namespace pixlore

#endif
