// Safe replacement of an edited file: the new content goes to a temporary
// file beside it, the original moves to its backup name, the temporary file
// takes the original's name; the JPEG segment rewrite and the in-place
// overwrite of an XMP packet that kept its length.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "blocks/iptc_edit.h"
#include "blocks/xmp_edit.h"
#include "core/exif_fileio.h"
#include "core/exif_filetype.h"
#include "core/exif_names.h"
#include "writer/exif_edit.h"
#include "writer/exif_write.h"

namespace pixlore {

void (*replace_step_hook)(REPLACE_STEP step, const char *path, const char *temp, const char *backup) = nullptr;

namespace {

const uint16_t MARK_SOS = 0xFFDA;
const uint16_t MARK_EOI = 0xFFD9;
const uint16_t MARK_APP0 = 0xFFE0;
const uint16_t MARK_APP1 = 0xFFE1;
const uint16_t MARK_APP2 = 0xFFE2;
const uint16_t MARK_APP13 = 0xFFED;
const int TEMP_NAME_TRIES = 100;  // temporary names tried when one is taken

// What the edit options ask of one rewrite.
struct REWRITE_PLAN {
    bool exif_due, xmp_due, iptc_due;
    bool exif_written, xmp_written, iptc_written;
};

REWRITE_PLAN rewrite_plan(const EDIT_OPTIONS *o, int iptc_count, const XMP_RECORD *xmp) {
    REWRITE_PLAN p;
    p.exif_due = o->exif_add || o->exif_remove;
    p.iptc_due = o->iptc_add || (o->iptc_remove && iptc_count > 0);
    p.xmp_due = o->xmp_add || (o->xmp_remove && xmp != nullptr && xmp->count > 0);
    p.exif_written = p.xmp_written = p.iptc_written = false;
    return p;
}

bool xmp_in_place(const EDIT_OPTIONS *o, const XMP_RECORD *xmp) {
    return only_xmp_edits(o) && xmp != nullptr && !xmp->new_or_grown && xmp->packet != nullptr;
}

EXIF_ERROR jpeg_damaged(const char *name, const char *what) {
    exif_error("Error: File %s: %s before the image data. File not changed.\n", name, what);
    return EXIF_ERR_NOT_JPEG;
}

// A packet whose serialisation failed is missing: the file is not written
// rather than written without the XMP the edits left alone.
EXIF_ERROR write_xmp_segment(MFILE *out, const XMP_RECORD *xmp, const char *name) {
    if (xmp == nullptr || xmp->packet == nullptr) {
        exif_error("Error: File %s: No new XMP packet to write. File not changed.\n", name);
        return EXIF_ERR_XMP_SERIALISE;
    }
    return xmp_write_app1(out, xmp->packet, xmp->packet_size);
}

EXIF_ERROR write_iptc_segment(MFILE *out, const char *name) {
    // A block that was built holds at least its header: an empty one means
    // the build failed, and writing the file without it would lose the
    // datasets the edits left alone.
    if (iptc_block.total_length <= 0) {
        exif_error("Error: File %s: No new IPTC block to write. File not changed.\n", name);
        return EXIF_ERR_IPTC_FORMAT;
    }
    return iptc_write_segments(&iptc_block, out);
}

// The blocks due before a segment with this marker (or before SOS), in the
// order EXIF, XMP, APP13.
EXIF_ERROR insert_due(REWRITE_PLAN *p, uint16_t marker, MFILE *file, MFILE *out, FILE_RECORD *rec,
                      const XMP_RECORD *xmp) {
    EXIF_ERROR rc = EXIF_OK;
    bool past_app1 = marker != MARK_APP0 && marker != MARK_APP1;
    bool past_app13 = !(marker >= MARK_APP0 && marker <= MARK_APP13);
    if (past_app1 && p->exif_due && !p->exif_written) {
        int64_t tiff = rec->exif_seg.offset != 0 ? (int64_t)rec->exif_seg.offset + 8 : 0;
        int64_t at = mftell(out);
        rc = at < 0 ? EXIF_ERR_SEEK : generate_exif(file, out, at, tiff, rec);
        p->exif_written = true;
    }
    if (rc == EXIF_OK && past_app1 && p->xmp_due && !p->xmp_written) {
        rc = write_xmp_segment(out, xmp, rec->file_name);
        p->xmp_written = true;
    }
    if (rc == EXIF_OK && past_app13 && p->iptc_due && !p->iptc_written) {
        rc = write_iptc_segment(out, rec->file_name);
        p->iptc_written = true;
    }
    return rc;
}

bool segment_starts(MFILE *file, int64_t marker_pos, uint32_t length, const char *sig, size_t n) {
    if (length < 2 + n) return false;
    uint8_t b[16];
    size_t got = 0;
    if (n > sizeof b || mf_read_at(file, n, marker_pos + 4, b, &got) != EXIF_OK) return false;
    return memcmp(b, sig, n) == 0;
}

}  // namespace

EXIF_ERROR update_xmp_in_place(MFILE *file, MFILE *out, int64_t packet_offset, const uint8_t *packet,
                               int packet_size) {
    if (mf_seek_set(file, 0) != EXIF_OK || mf_seek_set(out, 0) != EXIF_OK) return EXIF_ERR_SEEK;
    EXIF_ERROR rc = mf_copy(file, out, 0);
    if (rc != EXIF_OK) return rc;
    int64_t length = mftell(out);
    if (packet == nullptr || packet_size <= 0 || packet_offset <= 0 || length < 0 || packet_size > length ||
        packet_offset > length - packet_size) {
        exif_error("Internal Error: XMP packet of %d bytes at offset %lld lies outside the file\n", packet_size,
                   (long long)packet_offset);
        return EXIF_ERR_INTERNAL;
    }
    return mf_write_block_at(out, "output file", packet, (size_t)packet_size, packet_offset);
}

EXIF_ERROR rewrite_jpeg_segments(MFILE *file, MFILE *out, FILE_RECORD *rec, int iptc_count, XMP_RECORD *xmp) {
    const EDIT_OPTIONS *o = edit_run_options;
    if (xmp_in_place(o, xmp)) return update_xmp_in_place(file, out, xmp->packet_offset, xmp->packet, xmp->packet_size);
    EXIF_ERROR rc = seek_to_first_mark(file, FT_JPEG);
    if (rc != EXIF_OK) return rc;
    REWRITE_PLAN plan = rewrite_plan(o, iptc_count, xmp);
    bool exif_seen = false;  // the first Exif APP1 was met (and kept or replaced)
    int64_t pos = 2;         // file offset of the current marker
    for (;;) {
        uint16_t marker = 0, length = 0;
        // Fill bytes before the marker are passed over, not copied.
        if (mf_read_marker(file, &marker, &pos) != EXIF_OK) return jpeg_damaged(rec->file_name, "File ends");
        if ((marker >> 8) != 0xFF) return jpeg_damaged(rec->file_name, "Invalid JPEG marker");
        if (marker == MARK_SOS) break;
        if (marker == MARK_EOI) return jpeg_damaged(rec->file_name, "End of image");
        if (mf_read_u16(file, &length, 1) != EXIF_OK) return jpeg_damaged(rec->file_name, "File ends");
        if (length < 2) return jpeg_damaged(rec->file_name, "Invalid JPEG segment length");

        rc = insert_due(&plan, marker, file, out, rec, xmp);
        if (rc != EXIF_OK) return rc;
        bool keep = true;
        if (marker == MARK_APP1) {
            uint32_t header = 0;
            if (segment_starts(file, pos, length, "Exif\0\0", 6)) {
                if (o->erase_exif || plan.exif_written) {
                    keep = false;
                } else if (!exif_seen && plan.exif_due) {
                    rc = generate_exif(file, out, mftell(out), pos + 10, rec);
                    plan.exif_written = true;
                    keep = false;
                }
                exif_seen = true;
            } else if (is_xmp_segment(file, pos, length, &header)) {
                if (o->erase_xmp || plan.xmp_written) {
                    keep = false;
                } else if (plan.xmp_due) {
                    rc = write_xmp_segment(out, xmp, rec->file_name);
                    plan.xmp_written = true;
                    keep = false;
                }
            }
        } else if (marker == MARK_APP2 && o->erase_flashpix) {
            int64_t data_offset = 0;
            uint32_t stream_offset = 0, data_length = 0;
            if (mf_seek_set(file, pos + 4) == EXIF_OK &&
                fpxr_segment_info(file, length, &data_offset, &stream_offset, &data_length) != -1)
                keep = false;
        } else if (marker == MARK_APP13 && segment_starts(file, pos, length, "Photoshop 3.0", 14)) {
            // Only Photoshop resources hold IPTC; other APP13 data stay.
            if (o->erase_iptc || plan.iptc_written) {
                keep = false;
            } else if (plan.iptc_due) {
                rc = write_iptc_segment(out, rec->file_name);
                plan.iptc_written = true;
                keep = false;
            }
        }
        if (rc == EXIF_OK && keep) rc = write_mark_and_copy(file, out, marker, pos + 2, length);
        if (rc != EXIF_OK) return rc;
        pos += (int64_t)length + 2;
        if (mf_seek_set(file, pos) != EXIF_OK) {
            // A memory file refuses a seek to its very end, where a stream
            // would stand and then fail to read the next marker.
            if (mfseek(file, 0, SEEK_END) == 0 && mftell(file) <= pos)
                return jpeg_damaged(rec->file_name, "File ends");
            exif_error("Seek failed while positioning to next mark: %s\n", strerror(errno));
            return EXIF_ERR_SEEK;
        }
    }
    // Blocks still due go before the image data.
    rc = insert_due(&plan, MARK_SOS, file, out, rec, xmp);
    if (rc == EXIF_OK) rc = mf_write_u16(out, MARK_SOS, 1);
    if (rc == EXIF_OK) rc = mf_copy(file, out, 0);
    return rc;
}

namespace {

// The directory part of path with its '/', or "" (the current directory).
std::string directory_of(const char *path) {
    const char *slash = strrchr(path, '/');
    return slash ? std::string(path, (size_t)(slash - path + 1)) : std::string();
}

}  // namespace

EXIF_ERROR create_replacement_file(const char *path, uint16_t type, std::string *name, MFILE **out) {
    *out = nullptr;
    const std::string dir = directory_of(path);
    int fd = -1, err = 0;
    for (int i = 0; i < TEMP_NAME_TRIES && fd < 0; i++) {
        char temp[64];
        make_temp_name(temp, sizeof temp);
        *name = dir + temp;
        fd = open(name->c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        err = errno;
        if (fd < 0 && err != EEXIST) break;
    }
    if (fd < 0) {
        exif_error("Error: Can't open file %s: %s\n", name->c_str(), strerror(err));
        return EXIF_ERR_OPEN_FILE;
    }
    // Its content is gathered in memory and written in few calls.
    if ((*out = mfopen_spool(fd)) == nullptr) {
        close(fd);
        unlink(name->c_str());
        exif_error("Error: Can't open file %s: %s\n", name->c_str(), strerror(ENOMEM));
        return EXIF_ERR_OPEN_FILE;
    }
    if (type == FT_JPEG) {
        EXIF_ERROR rc = mf_write_u16(*out, 0xFFD8, 1);
        if (rc != EXIF_OK) {
            mfclose(*out);
            *out = nullptr;
            unlink(name->c_str());
            return rc;
        }
    }
    return EXIF_OK;
}

bool report_write_failure(const char *path, const char *temp) {
    int err = mf_last_write_error();
    if (err == 0) return false;
    exif_error("Error: File %s: Can't write the new file %s: %s. File not changed.\n", path, temp, strerror(err));
    return true;
}

EXIF_ERROR finish_replacement_file(MFILE *out, const char *name, const char *original, bool sync) {
    const int fd = mf_descriptor(out);
    bool ok = mf_flush(out) == 0 && !mferror(out);
    int err = errno;
    if (ok) {
        // The original's owner, permissions and attributes, from the held
        // file (the one that was read) when it is held.
        int from = exif_holds_file(original) ? exif_held_fd() : open(original, O_RDONLY | O_NOCTTY | O_CLOEXEC);
        ok = from >= 0 && mf_copy_file_attributes(from, fd, original) == 0;
        err = errno;
        if (from >= 0 && from != exif_held_fd()) close(from);
    }
    if (ok && sync) {
        ok = fsync(fd) == 0;
        err = errno;
    }
    int closed = mfclose(out);
    if (ok && closed != 0) {
        ok = false;
        err = errno;
    }
    if (ok) return EXIF_OK;
    exif_error("Error: File %s: Can't write the new file %s: %s. File not changed.\n", original, name, strerror(err));
    return EXIF_ERR_WRITE;
}

namespace {

// Writes the new content for the file's type.
EXIF_ERROR write_content(MFILE *file, MFILE *out, uint16_t type, FILE_RECORD *rec, int iptc_count, XMP_RECORD *xmp) {
    const EDIT_OPTIONS *o = edit_run_options;
    if (type == FT_JPEG) return rewrite_jpeg_segments(file, out, rec, iptc_count, xmp);
    if (xmp_in_place(o, xmp)) return update_xmp_in_place(file, out, xmp->packet_offset, xmp->packet, xmp->packet_size);
    // Only TIFF and ORF files can be written anew from their field records.
    if (type != FT_TIFF && type != FT_ORF) return EXIF_ERR_EDIT_TYPE_UNSUPPORTED;
    return generate_exif(file, out, 0, 0, rec);
}

void note_created(CREATED_LIST *created, const char *name) {
    if (created != nullptr) {
        const char *slash = strrchr(name, '/');
        created_list_add(created, slash ? slash + 1 : name);
    }
}

}  // namespace

EXIF_ERROR check_image_data_end(const char *path, bool backup_kept) {
    int fd = exif_holds_file(path) ? exif_held_fd() : -1;
    if (fd < 0 || jpeg_image_data_ends(fd, exif_held_size()) != 0) return EXIF_OK;
    if (backup_kept) {
        exif_warning("Warning: File %s ends inside its image data (no end-of-image marker)\n", path);
        return EXIF_OK;
    }
    // Without a backup nothing else would keep the image data it has.
    exif_error("Error: File %s ends inside its image data (no end-of-image marker) and no backup was asked for. "
               "File not changed.\n",
               path);
    return EXIF_ERR_NOT_JPEG;
}

// Without backups (/b) the old content of each replaced file stays under its
// backup name until one sync of the file system has put the new content on
// disk; only then do those backups go. One sync for many files costs far
// less than one per file, and a crash can never leave neither copy.
static std::vector<std::string> pending_backups;  // absolute names
static std::unordered_set<std::string> pending_names;
static const size_t PENDING_BACKUPS_MAX = 256;

static bool absolute_name(const char *name, std::string *out) {
    if (name[0] == '/') {
        *out = name;
        return true;
    }
    char cwd[EXIF_NAME_SIZE];
    if (get_current_dir(cwd, sizeof cwd) == nullptr) return false;
    *out = std::string(cwd) + "/" + name;
    return true;
}

static void hold_backup_until_synced(const char *backup) {
    std::string name;
    if (!absolute_name(backup, &name)) return;  // the backup stays: the safe side
    pending_backups.push_back(name);
    pending_names.insert(name);
    if (pending_backups.size() >= PENDING_BACKUPS_MAX) flush_pending_backups();
}

void flush_pending_backups() {
    std::vector<dev_t> synced;
    bool ok = true;
    for (const std::string &name : pending_backups) {
        struct stat st;
        if (stat(name.c_str(), &st) != 0) continue;
        if (std::find(synced.begin(), synced.end(), st.st_dev) != synced.end()) continue;
        int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || syncfs(fd) != 0) {
            exif_warning("Warning: Can't flush the edited files to disk: %s; backups kept\n", strerror(errno));
            ok = false;
        }
        if (fd >= 0) close(fd);
        synced.push_back(st.st_dev);
    }
    if (ok)
        for (const std::string &name : pending_backups)
            if (unlink(name.c_str()) != 0 && errno != ENOENT)
                exif_warning("Warning: Can't remove backup file '%s': %s\n", name.c_str(), strerror(errno));
    pending_backups.clear();
    pending_names.clear();
}

bool is_pending_backup(const char *name) {
    std::string full;
    return !pending_names.empty() && absolute_name(name, &full) && pending_names.count(full) != 0;
}

// In a directory with the sticky bit only the owner of a file or of the
// directory (or a privileged user) may replace or remove a name; anyone
// else would write the whole new file only to be refused its replacement.
static bool sticky_refuses(const char *path) {
    const uid_t me = geteuid();
    if (me == 0) return false;
    std::string dir = directory_of(path);
    struct stat d, f;
    if (stat(dir.empty() ? "." : dir.c_str(), &d) != 0 || !(d.st_mode & S_ISVTX)) return false;
    return lstat(path, &f) == 0 && f.st_uid != me && d.st_uid != me;
}

EXIF_ERROR check_replaceable(const char *path) {
    if (!sticky_refuses(path)) return EXIF_OK;
    exif_error("Error: File %s: Can't replace another user's file in a directory with the sticky bit: %s. "
               "File not changed.\n",
               path, strerror(EPERM));
    return EXIF_ERR_RENAME;
}

namespace {

enum : int { EXCHANGE_UNSUPPORTED = -1 };  // from replace_by_exchange: the file system cannot exchange

void step_reached(REPLACE_STEP step, const char *path, const char *temp, const char *backup) {
    if (replace_step_hook != nullptr) replace_step_hook(step, path, temp, backup);
}

bool same_inode(const char *name, const struct stat &id) {
    struct stat st;
    return lstat(name, &st) == 0 && st.st_dev == id.st_dev && st.st_ino == id.st_ino;
}

// After a replacement that cannot stand: the new file (identity made) is
// exchanged back out of path's place and removed. When the exchange back
// fails, or temp then holds anything but the new file, what path held is
// left under temp's name, which is told.
void undo_exchange(const char *path, const char *temp, const struct stat &made) {
    if (rename_exchange(temp, path) == 0 && same_inode(temp, made)) {
        unlink(temp);
        return;
    }
    exif_error("       Original file backed up as '%s'\n", temp);
}

// The replacement by an exchange of names: temp takes path's place and path's
// file moves to temp's name in one step, so path never misses a file. The
// file that moved must be the held one, unchanged: otherwise (another program
// renamed, replaced or wrote it meanwhile) the exchange is undone. A held
// file gets its backup name before the exchange, as a second name of the held
// file itself (not of whatever path holds then), so that a run killed at any
// moment leaves the old content under its backup name; the name goes again
// when the exchange is undone. Where the system cannot link an open file, the
// old file takes its backup name once the replacement stands. EXCHANGE_UNSUPPORTED
// (nothing done) where the file system cannot exchange; otherwise as
// replace_keeping_backup.
int replace_by_exchange(const char *path, const char *temp, char *backup, size_t backup_size, bool keep_backup,
                        bool *backup_left) {
    struct stat made;
    if (lstat(temp, &made) != 0) {
        exif_error("Error: Can't rename '%s' to '%s': %s\n", temp, path, strerror(errno));
        return EXIF_ERR_RENAME;
    }
    bool linked = false;
    if (keep_backup && exif_holds_file(path)) {
        if (link_numbered_fd(exif_held_fd(), backup, backup_size) == 0) {
            linked = true;
        } else if (errno == EEXIST || errno == ENAMETOOLONG) {
            exif_error("Error: Can't rename '%s' to '%s': %s\n", path, backup, strerror(errno));
            unlink(temp);
            return EXIF_ERR_RENAME;
        }
    }
    step_reached(REPLACE_BEFORE_EXCHANGE, path, temp, backup);
    if (rename_exchange(temp, path) != 0) {
        const int err = errno;
        if (linked) unlink(backup);
        if (err == EINVAL || err == ENOSYS || err == ENOTSUP) return EXCHANGE_UNSUPPORTED;
        struct stat st;
        const bool path_gone = err == ENOENT && lstat(path, &st) != 0 && same_inode(temp, made);
        if (!path_gone) exif_error("Error: Can't rename '%s' to '%s': %s\n", temp, path, strerror(err));
        if (same_inode(temp, made)) unlink(temp);
        // The file was renamed away while it was being edited: its name is
        // not made again.
        return path_gone ? exif_changed_while_edited(path) : EXIF_ERR_RENAME;
    }
    if (exif_holds_file(path) && !exif_held_file_at(temp)) {
        exif_changed_while_edited(path);
        undo_exchange(path, temp, made);
        if (linked) unlink(backup);
        return EXIF_ERR_RENAME;
    }
    // The replacement stands; the old file is under temp's name (and its
    // backup name when linked).
    step_reached(REPLACE_BEFORE_BACKUP, path, temp, backup);
    if (linked) {
        *backup_left = true;
        if (unlink(temp) != 0)
            exif_warning("Warning: Can't remove the old content's second name '%s' of %s: %s\n", temp, path,
                         strerror(errno));
        return EXIF_OK;
    }
    if (!keep_backup) {
        if (unlink(temp) != 0)
            exif_warning("Warning: Can't remove the old content of %s, left as '%s': %s\n", path, temp,
                         strerror(errno));
        return EXIF_OK;
    }
    if (rename_numbered(temp, backup, backup_size) == 0) {
        *backup_left = true;
        return EXIF_OK;
    }
    // Without the backup that was asked for, the edit is undone.
    exif_error("Error: Can't rename '%s' to '%s': %s\n", path, backup, strerror(errno));
    undo_exchange(path, temp, made);
    return EXIF_ERR_RENAME;
}

bool no_hard_links(int err) {
    return err == EPERM || err == ENOTSUP || err == EOPNOTSUPP || err == ENOSYS || err == EMLINK;
}

// The replacement where names cannot be exchanged: the backup is first a
// second name of the original, and the new file then replaces the
// original's name in one step: at no moment is the name missing or holding
// anything but the old or the new content. Without hard links the original
// moves to its backup name first.
EXIF_ERROR replace_by_rename(const char *path, const char *temp, char *backup, size_t backup_size,
                             bool keep_backup, bool *backup_left) {
    if (!keep_backup) {
        // The new file is on disk already: it takes the old one's place in one step.
        if (rename(temp, path) == 0) return EXIF_OK;
        exif_error("Error: Can't rename '%s' to '%s': %s\n", temp, path, strerror(errno));
        unlink(temp);
        return EXIF_ERR_RENAME;
    }
    bool linked = link_numbered(path, backup, backup_size) == 0;
    if (!linked && !no_hard_links(errno)) {
        exif_error("Error: Can't rename '%s' to '%s': %s\n", path, backup, strerror(errno));
        unlink(temp);
        return EXIF_ERR_RENAME;
    }
    if (!linked && rename_numbered(path, backup, backup_size) != 0) {
        exif_error("Error: Can't rename '%s' to '%s': %s\n", path, backup, strerror(errno));
        unlink(temp);
        return EXIF_ERR_RENAME;
    }
    *backup_left = true;
    step_reached(REPLACE_BEFORE_EXCHANGE, path, temp, backup);
    if ((linked ? rename(temp, path) : rename_noreplace(temp, path)) != 0) {
        exif_error("Error: Can't rename '%s' to '%s': %s\n", temp, path, strerror(errno));
        unlink(temp);
        if (linked) {
            // The original never left its name: its second one goes.
            if (unlink(backup) == 0) *backup_left = false;
        } else if (rename_noreplace(backup, path) == 0) {
            *backup_left = false;  // the original is back under its own name
        } else {
            exif_error("       Original file backed up as '%s'\n", backup);
        }
        return EXIF_ERR_RENAME;
    }
    return EXIF_OK;
}

}  // namespace

EXIF_ERROR replace_keeping_backup(const char *path, const char *temp, char *backup, size_t backup_size,
                                  bool keep_backup, bool *backup_left) {
    *backup_left = false;
    // The name must still hold the file that was read, as it was read; the
    // exchange checks it again after the fact.
    if (exif_check_held_file(path) != EXIF_OK) {
        unlink(temp);
        return EXIF_ERR_RENAME;
    }
    int rc = replace_by_exchange(path, temp, backup, backup_size, keep_backup, backup_left);
    if (rc != EXCHANGE_UNSUPPORTED) return rc;
    return replace_by_rename(path, temp, backup, backup_size, keep_backup, backup_left);
}

// write_edited_file for a file that is held.
static EXIF_ERROR write_held_file(const char *path, FILE_RECORD *rec, int iptc_count, XMP_RECORD *xmp,
                                  CREATED_LIST *created) {
    const EDIT_OPTIONS *o = edit_run_options;
    char backup[EXIF_NAME_SIZE];
    if (insert_before_extension(path, "-be", backup) != 0) {
        exif_error("Error: Can't rename '%s' to '%s': %s\n", path, backup, strerror(ENAMETOOLONG));
        return EXIF_ERR_RENAME;
    }

    // Refused before anything is made.
    EXIF_ERROR rc = check_replaceable(path);
    if (rc != EXIF_OK) return rc;

    FILE_TYPE type = FT_UNKNOWN;
    MFILE *file = nullptr;
    rc = open_image_file_held(path, &type, &file);
    if (rc != EXIF_OK) {
        exif_error("Error openning file %s: %s\n", path, exif_strerror(rc));
        return rc;
    }
    note_created(created, path);
    if (type != rec->file_type) {
        // The file is not what was read: its fields cannot be written into it.
        exif_error("Error: File %s changed since it was read. File not changed.\n", path);
        close_file_checked(file);
        return EXIF_ERR_NOT_IMAGE_FILE;
    }
    if (type == FT_JPEG && (rc = check_image_data_end(path, o->backup != 0)) != EXIF_OK) {
        close_file_checked(file);
        return rc;
    }

    std::string temp;
    MFILE *out = nullptr;
    rc = create_replacement_file(path, type, &temp, &out);
    if (rc != EXIF_OK) {
        exif_error("Error: Can't create destination file %s: %s\n", temp.c_str(), exif_strerror(rc));
        close_file_checked(file);
        return rc;
    }

    mf_clear_write_error();
    rc = write_content(file, out, type, rec, iptc_count, xmp);
    close_file_checked(file);
    if (rc == EXIF_OK) {
        // Without a backup the new file reaches the disk before the old one
        // goes: in a batch with others (flush_pending_backups).
        rc = finish_replacement_file(out, temp.c_str(), path, false);
    } else {
        if (report_write_failure(path, temp.c_str())) rc = EXIF_ERR_WRITE;
        mfclose(out);
    }
    if (rc != EXIF_OK) {
        unlink(temp.c_str());
        return rc;
    }

    bool backup_left = false;
    rc = replace_keeping_backup(path, temp.c_str(), backup, sizeof backup, true, &backup_left);
    if (backup_left) note_created(created, backup);
    if (rc != EXIF_OK) return rc;
    if (!o->backup) hold_backup_until_synced(backup);
    return EXIF_OK;
}

EXIF_ERROR write_edited_file(const char *path, FILE_RECORD *rec, int iptc_count, XMP_RECORD *xmp,
                             CREATED_LIST *created) {
    // pixamend holds the file from before its read; anyone else has it held
    // here, from now on.
    const bool own_hold = !exif_holds_file(path);
    if (own_hold && exif_hold_file(path, HOLD_WAIT_MS) == HOLD_BUSY) return EXIF_ERR_OPEN_FILE;
    EXIF_ERROR rc = write_held_file(path, rec, iptc_count, xmp, created);
    if (own_hold) exif_release_held_file();
    return rc;
}

}  // namespace pixlore
