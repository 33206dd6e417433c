// Helpers of the tests that run real tools and read the sample files.
#include "support/real_tools.h"

#include <dirent.h>
#include <strings.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace real_tools {

bool have_tool(const char *name) {
    // The name goes into the shell line unquoted, so it must be a plain program name without
    // spaces or shell characters.
    return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

std::string shell_output(const std::string &command, int *status) {
    std::string out;
    FILE *p = popen(command.c_str(), "r");
    if (p == nullptr) {
        *status = -1;
        return out;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    // pclose gives a wait status, not an exit code: a command that ends with exit 3 is reported as
    // 3 only after WEXITSTATUS.
    int raw = pclose(p);
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

std::string quoted(const std::string &text) {
    std::string out = "'";
    for (char c : text) {
        // A single quote cannot be escaped inside single quotes, so the word is closed, \' added
        // and the word reopened: it's becomes 'it'\''s'.
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

std::vector<std::string> corpus_files(const char *folder, std::initializer_list<const char *> extensions) {
    std::vector<std::string> names;
    std::string dir = std::string(PIXLORE_CORPUS_DIR) + "/" + folder;
    DIR *d = opendir(dir.c_str());
    if (d == nullptr) return names;
    while (dirent *e = readdir(d)) {
        std::string name = e->d_name;
        for (const char *ext : extensions) {
            size_t n = std::string(ext).size();
            // The strict > leaves out a file named just ".jpg"; the break lists a name once even
            // when two extensions match.
            if (name.size() > n && strcasecmp(name.c_str() + name.size() - n, ext) == 0) {
                names.push_back(dir + "/" + name);
                break;
            }
        }
    }
    closedir(d);
    // readdir promises no order, so sorting keeps test runs repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace real_tools
