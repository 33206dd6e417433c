// Usage screens of the small programs.
#include "tools/tool_usage.h"

#include <cstdio>

namespace pixlore {

// Copies each row's text one character at a time, so a '%' before anything but 'c' or 's' prints
// as itself and a third "%s" prints nothing. No newline is added; the text must carry its own.
void tool_print_usage(const USAGE_LINE *lines, size_t count) {
    for (size_t i = 0; i < count; i++) {
        const char *args[2] = {lines[i].arg1, lines[i].arg2};
        int next = 0;
        for (const char *p = lines[i].text; *p; p++) {
            if (p[0] == '%' && p[1] == 'c') {
                putchar('/');
                p++;
            } else if (p[0] == '%' && p[1] == 's') {
                fputs(next < 2 && args[next] ? args[next] : "", stdout);
                next++;
                p++;
            } else {
                putchar(*p);
            }
        }
    }
}

}  // namespace pixlore
