// pixclone's pipeline: pixshow lists the source's fields as an add list;
// once the whole listing is in and pixshow has succeeded, pixamend reads it
// from a pipe and writes the fields into the destination. Both programs are
// started directly with argument arrays, never through a shell, so no file
// name or value can become a command or an option. The values travel in
// their stored (raw) form, so that each reads back exactly.
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <deque>
#include <map>
#include <set>

#include "blocks/iptc.h"
#include "blocks/xmp.h"
#include "blocks/xmp_nick.h"
#include "core/exif_catalogue.h"
#include "core/exif_list.h"
#include "core/exif_read.h"
#include "core/exif_record.h"
#include "core/pixlore.h"
#include "tools/clone_main.h"

extern char **environ;

namespace pixlore {

// Without /f the EXIF block, the IPTC datasets and the XMP properties are
// listed whole, and what pixamend can write of them is kept.
static const char DEFAULT_EXIF_LIST[] = "exif";
static const char DEFAULT_BLOCK_LIST[] = "iptc,xmp";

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
// With raw, the EXIF values of the list are the stored forms (/l).
static void add_amend_options(std::vector<std::string> *amend, bool raw) {
    if (raw) amend->push_back("-l");
    amend->push_back("-a");
    amend->push_back("@-");
    if (!clone_options.keep_backups) amend->push_back("-b");
    if (exif_settings->debug) amend->push_back("-d");
    if (exif_settings->no_warnings) amend->push_back("-q");
}

// pixshow's arguments for one listing of the source; raw: values as stored (/u).
static std::vector<std::string> show_arguments(const char *source, const char *list, const char *charset,
                                               bool raw) {
    std::vector<std::string> show = {"pixshow"};
    if (exif_settings->no_warnings) show.push_back("-q");
    if (raw) show.push_back("-u");
    show.insert(show.end(), {"-n", "00"});
    if (charset) show.insert(show.end(), {"-p", charset});
    show.insert(show.end(), {"-o", "ln", "-f", list, "//", source});
    return show;
}

void build_copy_pipeline(const char *source, const char *destination, const char *field_list,
                         const char *charset, std::vector<CLONE_LISTING> *listings, std::vector<std::string> *amend,
                         bool keep_camera) {
    // EXIF values go as stored, exact whatever their display rounds; IPTC and
    // XMP values as shown, the forms their encoders take (and the reader
    // finds a TIFF's IPTC and XMP fields only when it formats them).
    listings->clear();
    if (field_list) {
        listings->push_back({show_arguments(source, field_list, charset, true), clone_exif_named, true});
        listings->push_back({show_arguments(source, field_list, charset, false), clone_not_exif_named, false});
    } else {
        listings->push_back({show_arguments(source, DEFAULT_EXIF_LIST, charset, true),
                             keep_camera ? clone_exif_writable_but_camera : clone_exif_writable, true});
        listings->push_back({show_arguments(source, DEFAULT_BLOCK_LIST, charset, false), clone_block_known, false});
    }
    amend->assign({"pixamend"});
    add_amend_options(amend, true);
    if (charset) amend->insert(amend->end(), {"-p", charset});
    amend->insert(amend->end(), {"//", destination});
}

void build_crw_pipeline(const char *source, const char *destination, const char *field_list,
                        std::vector<CLONE_LISTING> *listings, std::vector<std::string> *amend) {
    std::vector<std::string> show = {"pixshow"};
    if (exif_settings->no_warnings) show.push_back("-q");
    // A field list given with a CRW source says how the EXIF fields are set
    // from the CRW fields: it takes the place of the built-in template.
    std::string tmpl = field_list ? field_list : std::string(CRW_TEMPLATE) + CRW_TEMPLATE_EXPOSURE;
    show.insert(show.end(), {"-n", "00", "-o", "t", "-s", tmpl, "//", source});
    listings->assign({{show, nullptr, false}});
    amend->assign({"pixamend"});
    add_amend_options(amend, false);
    amend->insert(amend->end(), {"//", destination});
}

EXIF_ERROR run_copy_pipeline(const char *source, const char *destination, const char *field_list,
                             const char *charset, bool keep_camera) {
    std::vector<CLONE_LISTING> listings;
    std::vector<std::string> amend;
    build_copy_pipeline(source, destination, field_list, charset, &listings, &amend, keep_camera);
    return clone_pipeline_runner(listings, amend);
}

EXIF_ERROR run_crw_pipeline(const char *source, const char *destination, const char *field_list) {
    std::vector<CLONE_LISTING> listings;
    std::vector<std::string> amend;
    build_crw_pipeline(source, destination, field_list, &listings, &amend);
    return clone_pipeline_runner(listings, amend);
}

// ---------------------------------------------------------------------------
// What of a listing is copied

// clang-format off
// IFD0 tags that describe the source's own image (its layout, pixels and
// colours) rather than the photograph: a destination keeps its own.
//   first   last    what
static const uint16_t IMAGE_TAG_RANGES[][2] = {
    {0x00FE, 0x0109},  // subfile types, size, samples, compression, photometric, cells
    {0x010A, 0x010A},  // fill order
    {0x0111, 0x0111},  // strip offsets
    {0x0115, 0x0119},  // samples per pixel, rows per strip, strip counts, sample range
    {0x011C, 0x011C},  // planar configuration
    {0x0122, 0x0125},  // grey response, fax options
    {0x0129, 0x0129},  // page number
    {0x012D, 0x012D},  // transfer function
    {0x013D, 0x0155},  // predictor, white point, primaries, colour map, tiles, ink, extra samples, formats
    {0x0200, 0x0214},  // old JPEG tables, YCbCr layout, reference black and white
    {0x02BC, 0x02BC},  // XMP packet: copied as XMP properties
    {0x828D, 0x828E},  // CFA pattern
    {0x83BB, 0x83BB},  // IPTC datasets: copied as IPTC fields
    {0x8649, 0x8649},  // Photoshop resources: the same
    {0x8773, 0x8773},  // ICC profile of the pixels
    {0xC612, 0xC7FF},  // DNG raw processing
};
// clang-format on

// The library's record of a file read for pixclone's own choices: quietly
// (pixshow tells what is wrong with it), without parsing XMP packets, with
// raw value texts when asked. Null when the file could not be opened.
static const FILE_RECORD *quiet_read(const char *path, bool raw) {
    SETTINGS saved = *exif_settings;
    exif_settings->raw_values = raw ? 1 : 0;
    exif_settings->no_errors = exif_settings->no_warnings = 1;
    xmp_set_packet_reading(false);
    FILE_RECORD *rec = nullptr;
    IPTC_LIST *iptc = nullptr;
    XMP_RECORD *xmp = nullptr;
    EXIF_ERROR r = exif_read_file(nullptr, path, nullptr, 0, &rec, &iptc, &xmp, 0);
    xmp_set_packet_reading(true);
    *exif_settings = saved;
    return r == EXIF_ERR_OPEN_FILE ? nullptr : rec;
}

static const uint32_t TAG_MAKE = 0x010F;
static const uint32_t TAG_MODEL = 0x0110;

static bool is_image_tag(uint32_t tag) {
    for (const auto &r : IMAGE_TAG_RANGES)
        if (tag >= r[0] && tag <= r[1]) return true;
    return false;
}

bool clone_exif_named(const char *nickname) { return catalogue_find_nickname(nickname) >= 0; }

bool clone_not_exif_named(const char *nickname) { return !clone_exif_named(nickname); }

bool clone_exif_writable(const char *nickname) {
    int32_t row = catalogue_find_nickname(nickname);
    if (row < 0) return false;
    const FIELD_DEF &def = exif_catalogue[row];
    if (!def.editable || def.ifd_pointer) return false;
    switch (def.group) {
        case GROUP_IFD0: return !is_image_tag(def.tag & 0xFFFFu);
        case GROUP_EXIF:
        case GROUP_GPS:
        case GROUP_INTEROP: return true;
        default: return false;  // thumbnail, maker notes, other images
    }
}

bool clone_exif_writable_but_camera(const char *nickname) {
    if (!clone_exif_writable(nickname)) return false;
    const FIELD_DEF &def = exif_catalogue[catalogue_find_nickname(nickname)];
    return !(def.group == GROUP_IFD0 && (def.tag == TAG_MAKE || def.tag == TAG_MODEL));
}

bool clone_has_maker_note(const char *path) {
    const FILE_RECORD *rec = quiet_read(path, false);
    return rec != nullptr && rec->makernote.length > 0;
}

bool clone_block_known(const char *nickname) {
    if (clone_exif_named(nickname)) return false;
    if (iptc_find_nickname(nickname) > 0) return true;
    const char *sub_part = "";
    return xmp_find_nickname(nickname, &sub_part) > 0;
}

// One pair of a listing: its nickname, its value, and its text as listed.
struct LISTED_PAIR {
    std::string name, value, text;
};

static std::vector<LISTED_PAIR> listed_pairs(const std::string &listing) {
    std::vector<LISTED_PAIR> pairs;
    const char *text = listing.c_str();
    const char *pos = text, *end = text + listing.size();
    for (;;) {
        const char *start = skip_separators(pos, end);
        const char *name = nullptr, *value = nullptr;
        list_next_pair(&pos, end, &name, &value, '"');
        if (!name) break;
        // The pair as listed, without the separators after it.
        const char *stop = pos;
        while (stop > start && (stop[-1] == ',' || stop[-1] == ' ' || stop[-1] == '\n' || stop[-1] == '\r')) stop--;
        pairs.push_back({name, value, std::string(start, (size_t)(stop - start))});
    }
    return pairs;
}

static std::string joined(const std::vector<LISTED_PAIR> &pairs) {
    std::string out;
    for (const LISTED_PAIR &p : pairs) {
        if (!out.empty()) out += ',';
        out += p.text;
    }
    return out;
}

void clone_keep_pairs(std::string *listing, CLONE_PAIR_FILTER keep) {
    std::vector<LISTED_PAIR> kept;
    for (LISTED_PAIR &p : listed_pairs(*listing))
        if (keep(p.name.c_str())) kept.push_back(p);
    *listing = joined(kept);
}

// The file as it stands (device, inode, size, modification time); empty
// when it cannot be looked at.
static std::string file_stamp(const std::string &path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return "";
    char b[128];
    snprintf(b, sizeof b, "%ju:%ju:%jd:%jd.%09ld", (uintmax_t)st.st_dev, (uintmax_t)st.st_ino, (intmax_t)st.st_size,
             (intmax_t)st.st_mtim.tv_sec, (long)st.st_mtim.tv_nsec);
    return b;
}

typedef std::map<int32_t, std::set<std::string>> OWN_VALUES;

// The stored values (as pixshow /u lists them) of the source's own records
// of each catalogue row: those read in the row's own IFD. A maker-note entry
// whose tag the catalogue knows only in a standard IFD is listed under that
// field's nickname too, and must not take its place. The values of the last
// source are kept while it stands as it was (see file_stamp), as its
// listing is: a source copied into many destinations is read once.
static const OWN_VALUES &own_values(const char *source) {
    static std::string kept_key;
    static OWN_VALUES kept;
    const std::string stamp = file_stamp(source);
    const std::string key = stamp.empty() ? "" : std::string(source) + '\n' + stamp;
    if (!key.empty() && key == kept_key) return kept;
    kept.clear();
    const FILE_RECORD *rec = quiet_read(source, true);
    kept_key = rec ? key : "";
    for (uint32_t i = 0; rec && i < rec->field_count; i++) {
        const FIELD_RECORD &f = rec->fields[i];
        if (f.row != 0 && f.row < (uint32_t)EXIF_CATALOGUE_ROWS && exif_catalogue[f.row].group == f.group)
            kept[(int32_t)f.row].insert(f.value);
    }
    return kept;
}

void clone_keep_own_pairs(std::string *listing, CLONE_PAIR_FILTER keep, const char *source) {
    std::vector<LISTED_PAIR> pairs;
    std::map<std::string, int> times;
    for (LISTED_PAIR &p : listed_pairs(*listing)) {
        if (!keep(p.name.c_str())) continue;
        pairs.push_back(p);
        times[p.name]++;
    }
    // The records the reader gives the source settle it: a field with no
    // record of its own (a maker-note entry listed under a standard field's
    // nickname, the field itself absent) is not copied, and of a field
    // listed more often only the pair with its own record's value is.
    const OWN_VALUES &own = own_values(source);
    std::set<std::string> taken;
    std::vector<LISTED_PAIR> kept;
    for (LISTED_PAIR &p : pairs) {
        const auto it = own.find(catalogue_find_nickname(p.name.c_str()));
        if (it == own.end()) continue;
        if (times[p.name] > 1) {
            if (!it->second.count(p.value) || taken.count(p.name)) continue;
            taken.insert(p.name);
        }
        kept.push_back(p);
    }
    *listing = joined(kept);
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

// Reads everything the descriptor gives until its end.
static bool read_all(int fd, std::string *out) {
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out->append(buffer, (size_t)n);
    }
}

// Writes all of text to the descriptor; false when the reader went away.
static bool write_all(int fd, const std::string &text) {
    // A pixamend that ends before reading everything must not end pixclone.
    struct sigaction ignore = {}, old = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &old);
    size_t done = 0;
    bool ok = true;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += (size_t)n;
    }
    sigaction(SIGPIPE, &old, nullptr);
    return ok;
}

static EXIF_ERROR copy_failed(const std::string &why) {
    exif_error("Error: Couldn't copy selected fields: %s\n", why.c_str());
    return EXIF_ERR_COPY_FAILED;
}

// Runs one pixshow to its end and gives its listing. 0, or 30 after the message.
static EXIF_ERROR collect_listing(const std::vector<std::string> &show, std::string *listing) {
    int fds[2];
    if (pipe(fds) != 0) return copy_failed(strerror(errno));
    pid_t pid = 0;
    int e = spawn(show, -1, fds[1], fds[0], &pid);
    close(fds[1]);
    if (e != 0) {
        close(fds[0]);
        return copy_failed(show[0] + ": " + strerror(e));
    }
    bool read_ok = read_all(fds[0], listing);
    int read_errno = errno;
    close(fds[0]);
    std::string end = wait_for(pid, show[0]);
    if (!end.empty()) return copy_failed(end + "; destination not changed");
    if (!read_ok) return copy_failed(show[0] + ": " + strerror(read_errno));
    return 0;
}

// The listings of the sources copied last, each by pixshow's arguments and
// the source file as it stood (device, inode, size, modification time): a
// source copied into many destinations is listed once, and a file that has
// changed since is listed anew.
struct KEPT_LISTING {
    std::vector<std::string> show;
    std::string stamp;
    std::string listing;
};
static const size_t LISTINGS_KEPT = 4;
static std::deque<KEPT_LISTING> kept_listings;

static EXIF_ERROR cached_listing(const std::vector<std::string> &show, std::string *listing) {
    const std::string stamp = file_stamp(show.back());
    for (const KEPT_LISTING &k : kept_listings)
        if (!stamp.empty() && k.stamp == stamp && k.show == show) {
            *listing = k.listing;
            return 0;
        }
    EXIF_ERROR r = collect_listing(show, listing);
    if (r != 0) return r;
    if (stamp.empty()) return 0;
    if (kept_listings.size() == LISTINGS_KEPT) kept_listings.pop_front();
    kept_listings.push_back({show, stamp, *listing});
    return 0;
}

EXIF_ERROR clone_spawn_pipeline(const std::vector<CLONE_LISTING> &listings, const std::vector<std::string> &amend) {
    fflush(stdout);
    fflush(stderr);
    // Every listing, whole: nothing is written unless pixshow read the source.
    std::string all;
    for (const CLONE_LISTING &l : listings) {
        std::string listing;
        EXIF_ERROR r = cached_listing(l.show, &listing);
        if (r != 0) return r;
        if (l.keep && l.own_records)
            clone_keep_own_pairs(&listing, l.keep, l.show.back().c_str());
        else if (l.keep)
            clone_keep_pairs(&listing, l.keep);
        if (listing.empty()) continue;
        if (!all.empty()) all += ',';
        all += listing;
    }
    if (all.empty()) {
        exif_error("Error: Source file %s does not contain meta data.\n",
                   listings.empty() ? "" : listings[0].show.back().c_str());
        return EXIF_ERR_UNRECOGNISED_OR_NO_EXIF;
    }

    int fds[2];
    if (pipe(fds) != 0) return copy_failed(strerror(errno));
    pid_t amend_pid = 0;
    int e = spawn(amend, fds[0], -1, fds[1], &amend_pid);
    close(fds[0]);
    if (e != 0) {
        close(fds[1]);
        return copy_failed(amend[0] + ": " + strerror(e));
    }
    write_all(fds[1], all);  // a reader that stopped early tells by its status
    close(fds[1]);
    std::string amend_end = wait_for(amend_pid, amend[0]);
    if (!amend_end.empty()) return copy_failed(amend_end);
    return 0;
}

}  // namespace pixlore
