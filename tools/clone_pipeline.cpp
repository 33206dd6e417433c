// pixclone's pipeline: pixshow lists the source's fields as an add list and
// pixamend, reading it from a pipe, writes them into the destination. Both
// programs are started directly with argument arrays, never through a
// shell, so no file name or value can become a command or an option.
#include <cerrno>
#include <climits>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "core/pixlore.h"
#include "tools/clone_main.h"

extern char **environ;

namespace pixlore {

static const char DEFAULT_FIELD_LIST[] = "exif-common,ip-*,xmp";

// The CRW fields mapped onto the EXIF fields pixamend sets. Each value stands
// between quotes, so that a comma, a quote or a backslash in it reaches the
// add list as it is (the template engine escapes values for the list rule).
static const char CRW_TEMPLATE[] =
    "make=\"{crw-vendor}\",model=\"{crw-model}\","
    "date-taken=\"{crw-date}\","
    "firm-ver=\"{crw-firm-ver}\"";
static const char CRW_TEMPLATE_EXPOSURE[] =
    ",iso-speed=\"{crw-iso}\",exp-bias=\"{crw-exp-comp}\","
    "shutter=\"{crw-shutter}\",exp-time=\"{crw-shutter}\","
    "f-number=\"{crw-aperture}\",aperture=\"{crw-aperture}\"";

CLONE_PIPELINE_RUNNER clone_pipeline_runner = clone_spawn_pipeline;

// The options pixamend takes from pixclone's, in this order: /b, /d, /q.
static void add_amend_options(std::vector<std::string> *amend) {
    amend->push_back("-a");
    amend->push_back("@-");
    if (!clone_options.keep_backups) amend->push_back("-b");
    if (exif_settings->debug) amend->push_back("-d");
    if (exif_settings->no_warnings) amend->push_back("-q");
}

void build_copy_pipeline(const char *source, const char *destination, const char *field_list,
                         const char *charset, std::vector<std::string> *show, std::vector<std::string> *amend) {
    show->assign({"pixshow"});
    if (exif_settings->no_warnings) show->push_back("-q");
    show->insert(show->end(), {"-n", "00"});
    if (charset) show->insert(show->end(), {"-p", charset});
    show->insert(show->end(), {"-o", "ln", "-f", field_list ? field_list : DEFAULT_FIELD_LIST, "//", source});
    amend->assign({"pixamend"});
    add_amend_options(amend);
    if (charset) amend->insert(amend->end(), {"-p", charset});
    amend->insert(amend->end(), {"//", destination});
}

void build_crw_pipeline(const char *source, const char *destination, const char *field_list,
                        std::vector<std::string> *show, std::vector<std::string> *amend) {
    show->assign({"pixshow"});
    if (exif_settings->no_warnings) show->push_back("-q");
    // A field list given with a CRW source says how the EXIF fields are set
    // from the CRW fields: it takes the place of the built-in template.
    std::string tmpl = field_list ? field_list : std::string(CRW_TEMPLATE) + CRW_TEMPLATE_EXPOSURE;
    show->insert(show->end(), {"-n", "00", "-o", "t", "-s", tmpl, "//", source});
    amend->assign({"pixamend"});
    add_amend_options(amend);
    amend->insert(amend->end(), {"//", destination});
}

EXIF_ERROR run_copy_pipeline(const char *source, const char *destination, const char *field_list,
                             const char *charset) {
    std::vector<std::string> show, amend;
    build_copy_pipeline(source, destination, field_list, charset, &show, &amend);
    return clone_pipeline_runner(show, amend);
}

EXIF_ERROR run_crw_pipeline(const char *source, const char *destination, const char *field_list) {
    std::vector<std::string> show, amend;
    build_crw_pipeline(source, destination, field_list, &show, &amend);
    return clone_pipeline_runner(show, amend);
}

// ---------------------------------------------------------------------------
// Starting the programs

// The program beside the running pixclone when it is there, else the bare
// name, found on the search path.
static std::string program_path(const std::string &name) {
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        self[n] = 0;
        char *slash = strrchr(self, '/');
        if (slash) {
            std::string candidate = std::string(self, (size_t)(slash - self)) + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
    }
    return name;
}

// Starts one program with standard input from in and standard output to out
// (-1: inherited); closes close_fd in the child. 0 with *pid, or errno.
static int spawn(const std::vector<std::string> &args, int in, int out, int close_fd, pid_t *pid) {
    std::vector<char *> argv;
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (in >= 0) posix_spawn_file_actions_adddup2(&actions, in, 0);
    if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, 1);
    if (close_fd >= 0) posix_spawn_file_actions_addclose(&actions, close_fd);
    if (in >= 0) posix_spawn_file_actions_addclose(&actions, in);
    if (out >= 0) posix_spawn_file_actions_addclose(&actions, out);
    std::string path = program_path(args[0]);
    int e = path.find('/') == std::string::npos
                ? posix_spawnp(pid, path.c_str(), &actions, nullptr, argv.data(), environ)
                : posix_spawn(pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return e;
}

// How a program ended, as text for the message; empty when it succeeded.
static std::string wait_for(pid_t pid, const std::string &name) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return name + " could not be waited for";
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
    if (WIFSIGNALED(status)) return name + " was killed by signal " + std::to_string(WTERMSIG(status));
    return name + " ended with status " + std::to_string(WEXITSTATUS(status));
}

EXIF_ERROR clone_spawn_pipeline(const std::vector<std::string> &show, const std::vector<std::string> &amend) {
    fflush(stdout);
    fflush(stderr);
    int fds[2];
    if (pipe(fds) != 0) {
        exif_error("Error: Couldn't copy selected fields: %s\n", strerror(errno));
        return EXIF_ERR_COPY_FAILED;
    }
    pid_t show_pid = 0, amend_pid = 0;
    int e = spawn(show, -1, fds[1], fds[0], &show_pid);
    if (e != 0) {
        close(fds[0]);
        close(fds[1]);
        exif_error("Error: Couldn't copy selected fields: %s: %s\n", show[0].c_str(), strerror(e));
        return EXIF_ERR_COPY_FAILED;
    }
    close(fds[1]);
    e = spawn(amend, fds[0], -1, -1, &amend_pid);
    close(fds[0]);
    if (e != 0) {
        wait_for(show_pid, show[0]);
        exif_error("Error: Couldn't copy selected fields: %s: %s\n", amend[0].c_str(), strerror(e));
        return EXIF_ERR_COPY_FAILED;
    }
    std::string show_end = wait_for(show_pid, show[0]);
    std::string amend_end = wait_for(amend_pid, amend[0]);
    if (show_end.empty() && amend_end.empty()) return 0;
    exif_error("Error: Couldn't copy selected fields: %s\n", (show_end.empty() ? amend_end : show_end).c_str());
    return EXIF_ERR_COPY_FAILED;
}

}  // namespace pixlore
