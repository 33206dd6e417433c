// pixclone's copy of fields where the segment merge does not apply (a field
// list, a destination that is no JPEG, a source that is none): the source's
// fields are read once and put into each destination in this process,
// through pixamend's writer, which replaces the destination safely. Without
// a field list each block goes as the source stores it: the XMP packet and
// the Photoshop resources whole, every EXIF entry with its type, count and
// bytes. With one, every selected value goes as stored. A destination gets
// all of its copy or none of it; no other program is started.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "blocks/iptc.h"
#include "blocks/iptc_edit.h"
#include "blocks/xmp.h"
#include "blocks/xmp_edit.h"
#include "blocks/xmp_kept.h"
#include "blocks/xmp_nick.h"
#include "core/exif_blocks.h"
#include "core/exif_catalogue.h"
#include "core/exif_container.h"
#include "core/exif_encode.h"
#include "core/exif_fileio.h"
#include "core/exif_filetype.h"
#include "core/exif_list.h"
#include "core/exif_makernote.h"
#include "core/exif_pseudo.h"
#include "core/exif_read.h"
#include "core/exif_record.h"
#include "core/exif_template.h"
#include "core/exif_win.h"
#include "core/pixlore.h"
#include "listing/show_options.h"
#include "listing/show_select.h"
#include "tools/clone_main.h"
#include "writer/amend.h"
#include "writer/exif_edit.h"
#include "writer/exif_write.h"

namespace pixlore {

// The CRW fields mapped onto the EXIF fields of the destination. Each value
// stands between quotes, so that a comma, a quote or a backslash in it is
// read back as it is (the template engine escapes values for the list rule).
static const char CRW_TEMPLATE[] =
    "make=\"{crw-vendor}\",model=\"{crw-model}\","
    "date-taken=\"{crw-date}\","
    "firm-ver=\"{crw-firm-ver}\"";
static const char CRW_TEMPLATE_EXPOSURE[] =
    ",iso-speed=\"{crw-iso}\",exp-bias=\"{crw-exp-comp}\","
    "shutter=\"{crw-shutter}\",exp-time=\"{crw-shutter}\","
    "f-number=\"{crw-aperture}\",aperture=\"{crw-aperture}\"";

std::string clone_crw_template(const char *field_list) {
    // A field list given with a CRW source says how the EXIF fields are set
    // from the CRW fields: it takes the place of the built-in template.
    return field_list ? std::string(field_list) : std::string(CRW_TEMPLATE) + CRW_TEMPLATE_EXPOSURE;
}

// ---------------------------------------------------------------------------
// Which fields a copy may take

static const uint16_t TAG_MAKE = 0x010F;
static const uint16_t TAG_MODEL = 0x0110;
static const uint16_t TAG_XMP = 0x02BC;
static const uint16_t TAG_IPTC = 0x83BB;
static const uint16_t TAG_PHOTOSHOP = 0x8649;
static const uint16_t RESOURCE_IIM = 0x0404;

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
    {0x828D, 0x828E},  // CFA pattern
    {0x8773, 0x8773},  // ICC profile of the pixels
    {0xC612, 0xC7FF},  // DNG raw processing
};
// Tags that point at data of the file they are in: never written into another.
//   tag     what
static const uint16_t DATA_POINTER_TAGS[] = {
    0x0111,  // strip offsets
    0x0117,  // strip byte counts
    0x0144,  // tile offsets
    0x0145,  // tile byte counts
    0x0201,  // JPEG interchange format
    0x0202,  // its length
    0x927C,  // maker note: its offsets count from where it stands
};
// Tags of the EXIF IFD that describe the source file rather than the
// photograph: how an earlier editor moved its maker note, and room kept free.
//   tag     what
static const uint16_t FILE_LAYOUT_TAGS[] = {
    0xEA1C,  // padding
    0xEA1D,  // offset schema
};
// clang-format on

static bool in_ranges(uint16_t tag) {
    for (const auto &r : IMAGE_TAG_RANGES)
        if (tag >= r[0] && tag <= r[1]) return true;
    return false;
}

template <size_t N>
static bool in_list(const uint16_t (&list)[N], uint16_t tag) {
    for (uint16_t t : list)
        if (t == tag) return true;
    return false;
}

static bool is_block_tag(uint16_t tag) { return tag == TAG_XMP || tag == TAG_IPTC || tag == TAG_PHOTOSHOP; }

static bool is_main_group(uint16_t group) {
    return group == GROUP_IFD0 || group == GROUP_EXIF || group == GROUP_GPS || group == GROUP_INTEROP;
}

static bool is_maker_note_group(uint16_t group) {
    for (const IFD_LINK *link = ifd_link_table; link->parent != 0; link++)
        if ((link->parent & 0xFFFFu) == 0x927C && link->group == group) return true;
    return false;
}

// ---------------------------------------------------------------------------
// The source, as stored

// One EXIF entry of the source.
struct SOURCE_FIELD {
    uint16_t group;
    uint16_t level;
    uint16_t tag;
    uint32_t row;  // the catalogue row whose own field it is, else EXIF_UNKNOWN_ROW
    uint16_t type;
    uint32_t count;
    std::vector<uint8_t> bytes;  // in the source's byte order
};

// One IPTC dataset or kept Photoshop resource of the source.
struct SOURCE_DATASET {
    uint16_t row, resource_id, record, dataset;
    std::string name;  // of the resource that held it
    std::vector<uint8_t> bytes;
};

// One XMP node of the source: path, stored value and options.
struct SOURCE_NODE {
    int row, kind;
    std::string ns, path, value;
    XMPW_OPTIONS options;
};

// A TIFF field that holds a block, as stored.
struct BLOCK_FIELD {
    bool present;
    uint16_t type;
    std::vector<uint8_t> bytes;
};

struct SOURCE_COPY {
    std::string key;    // path and file state it was read in
    bool nodes_read;    // the XMP nodes were taken
    uint16_t file_type;
    uint8_t big_endian;
    EXIF_ERROR read;    // the reader's result
    uint32_t skipped;   // entries it left out
    int iptc_read;      // iptc_read_result
    bool xmp_unread;    // the XMP nodes were wanted, but its packet could not be parsed
    bool trailer_iptc;  // a JPEG whose FotoStation trailer holds a copy of IPTC datasets
    std::vector<SOURCE_FIELD> fields;
    bool has_resources;                // a JPEG's Photoshop segments
    std::vector<uint8_t> resources;    // their resources, back to back
    BLOCK_FIELD iim_field, photoshop_field, xmp_field;  // a TIFF's
    bool has_packet;                   // a JPEG's XMP segment
    std::vector<uint8_t> packet;
    std::vector<SOURCE_DATASET> datasets;
    std::vector<SOURCE_NODE> nodes;
    std::string crw_list;  // CRW: the add list the template made of it
};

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

// n bytes at offset of the file, which holds size bytes: false (nothing
// allocated) for bytes that do not lie inside it.
static bool read_bytes(MFILE *file, uint64_t size, int64_t offset, uint64_t n, std::vector<uint8_t> *out) {
    out->clear();
    if (offset < 0 || n > size || (uint64_t)offset > size - n) return false;
    out->assign((size_t)n, 0);
    size_t got = 0;
    return n == 0 || (mf_read_at(file, (size_t)n, offset, out->data(), &got) == EXIF_OK && got == n);
}

// The stored bytes of a record: its value field, or count values at its offset.
static bool record_bytes(MFILE *file, uint64_t size, const FIELD_RECORD &f, std::vector<uint8_t> *out) {
    const uint64_t n = (uint64_t)f.count * data_type_size(f.data_type);
    if (n <= 4) {
        out->assign(f.raw, f.raw + n);
        return data_type_size(f.data_type) != 0;
    }
    return read_bytes(file, size, f.value_offset, n, out);
}

static void take_fields(const FILE_RECORD *rec, MFILE *file, SOURCE_COPY *s) {
    for (uint32_t i = 0; i < rec->field_count; i++) {
        const FIELD_RECORD &f = rec->fields[i];
        if (f.tag > 0xFFFFu) continue;
        SOURCE_FIELD sf;
        sf.group = f.group;
        sf.level = f.level;
        sf.tag = (uint16_t)f.tag;
        const bool own = f.row != 0 && f.row < (uint32_t)EXIF_CATALOGUE_ROWS &&
                         exif_catalogue[f.row].group == (int32_t)f.group;
        sf.row = own ? f.row : (uint32_t)EXIF_UNKNOWN_ROW;
        sf.type = f.data_type;
        sf.count = f.count;
        // A value out of reach leaves the source not read whole.
        if (!record_bytes(file, rec->file_size, f, &sf.bytes)) {
            s->read = EXIF_ERR_BAD_OFFSET;
            s->fields.clear();
            return;
        }
        if (f.group == GROUP_IFD0 && f.level == 0 && is_block_tag(sf.tag)) {
            BLOCK_FIELD &b = sf.tag == TAG_XMP ? s->xmp_field : sf.tag == TAG_IPTC ? s->iim_field : s->photoshop_field;
            if (!b.present) b = {true, sf.type, sf.bytes};
            continue;
        }
        s->fields.push_back(std::move(sf));
    }
}

static void take_segments(MFILE *file, const FILE_RECORD *rec, SOURCE_COPY *s) {
    for (const META_SEGMENT &seg : photoshop_segments(file, FT_JPEG)) {
        std::vector<uint8_t> data;
        const int64_t skip = 2 + IPTC_SEGMENT_HEADER;
        if (seg.length < skip || !read_bytes(file, rec->file_size, seg.offset + skip, (uint64_t)(seg.length - skip), &data))
            continue;
        s->resources.insert(s->resources.end(), data.begin(), data.end());
        s->has_resources = true;
    }
    // The packet behind the segment's signature.
    const int64_t head = 2 + 29;
    if (rec->xmp_seg.offset != 0 && rec->xmp_seg.length > head)
        s->has_packet =
            read_bytes(file, rec->file_size, (int64_t)rec->xmp_seg.offset + head, rec->xmp_seg.length - head, &s->packet);
}

static void take_datasets(const IPTC_LIST *iptc, MFILE *file, uint64_t rec_size, SOURCE_COPY *s) {
    for (int i = 0; i < iptc->count; i++) {
        const IPTC_DATASET &d = iptc->datasets[i];
        SOURCE_DATASET sd{d.row, d.resource_id, d.record, d.dataset, std::string(d.resource_name, d.name_length), {}};
        if (d.stored_length > rec_size) continue;
        sd.bytes.assign(d.stored_length, 0);
        size_t got = 0;
        if (d.stored_length > 0 &&
            (iptc_read_stored(file, d.stored_offset, d.stored_length, sd.bytes.data(), &got) != 0 ||
             got != d.stored_length))
            continue;
        s->datasets.push_back(std::move(sd));
    }
}

static void take_nodes(const XMP_RECORD *xmp, SOURCE_COPY *s) {
    s->nodes_read = true;
    for (int i = 0; i < xmp->count; i++) {
        const XMP_FIELD &f = xmp->fields[i];
        if (f.kind == XMP_FIELD_SCHEMA || !f.path) continue;
        s->nodes.push_back({f.row, f.kind, f.schema_uri ? f.schema_uri : "", f.path, f.raw_value ? f.raw_value : "",
                            f.options});
    }
}

// The CRW fields through the template, as an add list.
static void take_crw_list(const char *field_list, SOURCE_COPY *s) {
    const std::string tmpl = clone_crw_template(field_list);
    static char filled[65535];
    template_expand(tmpl.c_str(), (int)tmpl.size(), 1, filled, (uint16_t)sizeof filled);
    s->crw_list = filled;
}

// The source as it stands, read once however many destinations it is
// copied into (and again when it changed). nodes: the XMP nodes are needed.
static const SOURCE_COPY &read_source(const char *path, bool nodes, const char *field_list) {
    static SOURCE_COPY kept;
    const std::string stamp = file_stamp(path);
    const std::string key = stamp.empty() ? "" : std::string(path) + '\n' + stamp;
    if (!key.empty() && key == kept.key && (kept.nodes_read || !nodes)) return kept;
    kept = SOURCE_COPY();
    kept.key = key;
    FILE_RECORD *rec = nullptr;
    IPTC_LIST *iptc = nullptr;
    XMP_RECORD *xmp = nullptr;
    xmp_set_packet_reading(nodes);
    kept.read = exif_read_file(nullptr, path, nullptr, 0, &rec, &iptc, &xmp, 0);
    xmp_set_packet_reading(true);
    kept.file_type = rec->file_type;
    kept.big_endian = rec->big_endian;
    kept.skipped = rec->exif_skipped;
    kept.iptc_read = iptc_read_result();
    kept.xmp_unread = nodes && (xmp->refused || xmp->unread);
    if (kept.read == EXIF_ERR_OPEN_FILE) {
        kept.key.clear();
        return kept;
    }
    FILE_TYPE type = FT_UNKNOWN;
    MFILE *file = nullptr;
    if (open_image_file(path, "rb", &type, &file) != EXIF_OK) {
        kept.read = EXIF_ERR_OPEN_FILE;
        kept.key.clear();
        return kept;
    }
    kept.trailer_iptc = rec->file_type == FT_JPEG && jpeg_trailer_holds_iptc(file);
    if (rec->file_type == FT_CRW) {
        take_crw_list(field_list, &kept);
    } else {
        // The EXIF of a source not read whole is not copied: it is not taken.
        if ((kept.read == 0 || kept.read == EXIF_ERR_NO_EXIF) && kept.skipped == 0) take_fields(rec, file, &kept);
        if (rec->file_type == FT_JPEG) take_segments(file, rec, &kept);
        take_datasets(iptc, file, rec->file_size, &kept);
        if (nodes) take_nodes(xmp, &kept);
    }
    close_file_checked(file);
    return kept;
}

// ---------------------------------------------------------------------------
// The field list

// What a field list selects: rows of the three tables, or a whole group.
struct CLONE_SELECTION {
    bool exif_group, iptc_group, xmp_group;
    std::vector<uint8_t> exif, iptc, xmp;  // per row: 0, SELECTED, or NAMED (by its own nickname)
    std::vector<std::string> uncopyable;   // names of pseudo and RMETA fields the list gives
};
static const uint8_t SELECTED = 1;
static const uint8_t NAMED = 2;

// The names of the list text that stand for one field (no group, no wildcard).
static std::vector<std::string> plain_names(const char *text) {
    std::vector<std::string> names;
    const char *pos = text, *end = text + strlen(text);
    for (;;) {
        std::string name = list_next_value(&pos, end, '"');
        if (name.empty()) break;
        if (name.back() == '*') continue;
        const int pseudo = pseudo_find_nickname_from(name.c_str(), 1);
        if (pseudo >= 0 && pseudo_fields[pseudo].group) continue;
        names.push_back(name);
    }
    return names;
}

// Whether one of the names stands for the row, as the field list's scan
// takes a plain name: its first match.
static bool is_named(const std::vector<std::string> &names, int (*find)(const char *), int row) {
    for (const std::string &n : names)
        if (find(n.c_str()) == row) return true;
    return false;
}

static int exif_row_of(const char *name) { return catalogue_find_nickname(name); }
static int xmp_row_of(const char *name) {
    const char *sub_part = "";
    return xmp_find_nickname(name, &sub_part);
}

// Reads the list once (the selection of pixshow's field lists): nullptr
// after the error of a list that names nothing.
static const CLONE_SELECTION *selection_of(const char *field_list) {
    static CLONE_SELECTION kept;
    static std::string kept_list;
    static bool done = false, valid = false;
    if (done && kept_list == field_list) return valid ? &kept : nullptr;
    done = true;
    kept_list = field_list;
    kept = CLONE_SELECTION();
    static char text[SHOW_LIST_TEXT_SIZE];
    if (field_list[0] == '@')
        read_list_file(field_list + 1, text, (int)sizeof text);
    else
        snprintf(text, sizeof text, "%s", field_list);
    valid = text[0] != '@' && pixshow_parse_field_list(text) == 0;
    if (!valid) return nullptr;
    const std::vector<std::string> names = plain_names(text);
    kept.exif_group = show_options.group_exif;
    kept.iptc_group = show_options.group_iptc;
    kept.xmp_group = show_options.group_xmp;
    kept.exif.assign(EXIF_CATALOGUE_ROWS, 0);
    for (int32_t r = 1; r < EXIF_END_ROW; r++)
        if (exif_catalogue[r].slot >= 0) {
            const bool named = is_named(names, exif_row_of, r);
            if (exif_catalogue[r].group == GROUP_RICOH_CUSTOM) {
                if (named) kept.uncopyable.push_back(exif_catalogue[r].nickname);
                continue;
            }
            kept.exif[r] = named ? NAMED : SELECTED;
        }
    kept.iptc.assign(IPTC_TABLE_SIZE, 0);
    for (int r = 1; r < IPTC_END_ROW; r++)
        if (iptc_dataset_table[r].slot >= 0)
            kept.iptc[r] = is_named(names, iptc_find_nickname, r) ? NAMED : SELECTED;
    kept.xmp.assign(XMP_PROPERTY_ROWS + 1, 0);
    for (int r = 1; r < XMP_PROPERTY_END; r++)
        if (xmp_properties[r].slot >= 0) {
            // A list item or language names its property: the whole of it is copied.
            kept.xmp[r] = is_named(names, xmp_row_of, r) ? NAMED : SELECTED;
        }
    for (int r = 0; r < PSEUDO_END_ROW; r++)
        if (pseudo_fields[r].slot >= 0 && !pseudo_fields[r].group) kept.uncopyable.push_back(pseudo_fields[r].nickname);
    return &kept;
}

// ---------------------------------------------------------------------------
// Byte orders

// The value in the other byte order: each number of the type turned round
// (a rational's two halves each).
static std::vector<uint8_t> swapped(const std::vector<uint8_t> &bytes, uint16_t type) {
    uint32_t unit = data_type_size(type);
    if (type == DT_URATIONAL || type == DT_SRATIONAL) unit = 4;
    if (unit <= 1 || type == DT_STRING || type == DT_UNDEFINED) return bytes;
    std::vector<uint8_t> out = bytes;
    for (size_t at = 0; at + unit <= out.size(); at += unit)
        for (uint32_t k = 0; k < unit / 2; k++) std::swap(out[at + k], out[at + unit - 1 - k]);
    return out;
}

// ---------------------------------------------------------------------------
// Photoshop resources

struct RESOURCE {
    uint16_t id;
    size_t start, data, size, end;  // offsets into the resources: the resource, its data, its data's size, its end
};

// The resources of a block, walked: false when it is no walkable run of
// "8BIM" resources.
static bool walk_resources(const std::vector<uint8_t> &r, std::vector<RESOURCE> *out) {
    out->clear();
    size_t at = 0;
    while (at < r.size()) {
        if (r.size() - at < 7 || memcmp(&r[at], "8BIM", 4) != 0) return false;
        RESOURCE res;
        res.start = at;
        res.id = (uint16_t)(r[at + 4] << 8 | r[at + 5]);
        size_t name = 1 + (size_t)r[at + 6];
        if (name % 2) name++;
        size_t p = at + 6 + name;
        if (p > r.size() || r.size() - p < 4) return false;
        res.size = (size_t)r[p] << 24 | (size_t)r[p + 1] << 16 | (size_t)r[p + 2] << 8 | r[p + 3];
        res.data = p + 4;
        if (res.size > r.size() - res.data) return false;
        res.end = res.data + res.size + (res.size % 2);
        if (res.end > r.size()) res.end = r.size();
        out->push_back(res);
        at = res.end;
    }
    return true;
}

// The IIM datasets of a field, without the zeros that pad them to whole LONGs.
static std::vector<uint8_t> unpadded_iim(const std::vector<uint8_t> &b) {
    size_t at = 0;
    while (at + 5 <= b.size() && b[at] == 0x1C) {
        size_t n = (size_t)b[at + 3] << 8 | b[at + 4];
        if (n & 0x8000) break;  // an extended length: the field as it is
        if (n > b.size() - at - 5) break;
        at += 5 + n;
    }
    for (size_t k = at; k < b.size(); k++)
        if (b[k] != 0) return b;
    return std::vector<uint8_t>(b.begin(), b.begin() + (long)at);
}

static std::vector<uint8_t> iim_resource(const std::vector<uint8_t> &iim) {
    std::vector<uint8_t> r = {'8', 'B', 'I', 'M', 0x04, 0x04, 0, 0};
    const uint32_t n = (uint32_t)iim.size();
    for (int k = 3; k >= 0; k--) r.push_back((uint8_t)(n >> (8 * k)));
    r.insert(r.end(), iim.begin(), iim.end());
    if (n % 2) r.push_back(0);
    return r;
}

// A TIFF source's Photoshop resources as a JPEG holds them: the Photoshop
// field, whose datasets are those of the IPTC-NAA field where the file has
// one (the field the reader takes them from), or that field alone.
static bool tiff_resources(const SOURCE_COPY &s, std::vector<uint8_t> *out) {
    out->clear();
    const std::vector<uint8_t> iim = s.iim_field.present ? unpadded_iim(s.iim_field.bytes) : std::vector<uint8_t>();
    if (!s.photoshop_field.present) {
        if (s.iim_field.present) *out = iim_resource(iim);
        return s.iim_field.present;
    }
    std::vector<RESOURCE> list;
    if (!s.iim_field.present || !walk_resources(s.photoshop_field.bytes, &list)) {
        *out = s.photoshop_field.bytes;
        return true;
    }
    bool replaced = false;
    size_t at = 0;
    for (const RESOURCE &r : list) {
        const std::vector<uint8_t> &b = s.photoshop_field.bytes;
        if (r.id == RESOURCE_IIM && !replaced) {
            out->insert(out->end(), b.begin() + (long)at, b.begin() + (long)r.start);
            const std::vector<uint8_t> res = iim_resource(iim);
            out->insert(out->end(), res.begin(), res.end());
            at = r.end;
            replaced = true;
        }
    }
    out->insert(out->end(), s.photoshop_field.bytes.begin() + (long)at, s.photoshop_field.bytes.end());
    if (!replaced) {
        const std::vector<uint8_t> res = iim_resource(iim);
        out->insert(out->end(), res.begin(), res.end());
    }
    return true;
}

// ---------------------------------------------------------------------------
// One destination

// A copy being put together for one destination: the values live here
// until it is written.
struct CLONE_PLAN {
    std::vector<std::vector<uint8_t>> values;  // the EXIF entries' bytes
    std::vector<std::pair<std::string, std::string>> refused;  // what cannot go as stored, and why
    bool exif, iptc_block, iptc_list, xmp_packet, xmp_tree;
};

static const uint8_t *keep_bytes(CLONE_PLAN *plan, std::vector<uint8_t> bytes) {
    plan->values.push_back(std::move(bytes));
    return plan->values.back().empty() ? nullptr : plan->values.back().data();
}

// One EXIF entry of the plan: the value as stored, of catalogue row row, or
// of a field no row names (row EXIF_UNKNOWN_ROW, with its group and tag).
static bool add_stored(CLONE_PLAN *plan, int32_t action, uint32_t row, uint16_t group, uint16_t tag, uint16_t type,
                       uint32_t count, std::vector<uint8_t> bytes) {
    EDIT_TABLE *t = &exif_edit_table;
    if (t->count >= EDIT_MAX_ENTRIES) {
        plan->refused.push_back({"the EXIF fields", "more than one edit takes"});
        return false;
    }
    EDIT_ENTRY *e = edit_new_entry(t, action, (int)row, type);
    e->group = group;
    e->tag = tag;
    e->stored_count = count;
    e->stored = keep_bytes(plan, std::move(bytes));
    // A removal or an empty value still needs an entry the applier takes as stored.
    if (e->stored == nullptr) e->stored = (const uint8_t *)"";
    t->count++;
    plan->exif = true;
    return true;
}

static const char *field_name(const SOURCE_FIELD &f) {
    static char name[16];
    if (f.row != EXIF_UNKNOWN_ROW) return exif_catalogue[f.row].nickname;
    snprintf(name, sizeof name, "tag-%04x", (unsigned)f.tag);
    return name;
}

// Whether the source field may go into the destination: null when it may,
// else why not.
static const char *field_refusal(const SOURCE_FIELD &f, const FILE_RECORD *dest) {
    const bool tiff_like = !file_type_attrs(dest->file_type)->segment_based;
    if (f.group == GROUP_IFD0 && f.level == 0) {
        if (in_list(DATA_POINTER_TAGS, f.tag) || (tiff_like && in_ranges(f.tag)))
            return "it describes the source's own image";
    } else if (f.group == GROUP_EXIF || f.group == GROUP_GPS || f.group == GROUP_INTEROP) {
        if (in_list(DATA_POINTER_TAGS, f.tag)) return "its offsets hold only in the source";
    } else if (f.group == GROUP_THUMB) {
        return "it describes the source's thumbnail, which is not copied";
    } else if (is_maker_note_group(f.group)) {
        // Only a field the destination's own note has, in its first
        // directory, with room for the value where the old one stands.
        for (uint32_t i = 0; i < dest->field_count; i++) {
            const FIELD_RECORD &d = dest->fields[i];
            if (d.group != f.group || d.tag != f.tag || d.level != f.level) continue;
            const uint64_t old_size = (uint64_t)d.count * data_type_size(d.data_type);
            if (f.bytes.size() <= 4 || f.bytes.size() <= old_size) return nullptr;
            return "the destination's maker note has no room for it";
        }
        return "the destination's maker note has no such field";
    } else {
        return "no destination holds it";
    }
    if (f.row != EXIF_UNKNOWN_ROW) {
        const FIELD_DEF &def = exif_catalogue[f.row];
        if (def.ifd_pointer) return "it points at a directory of the source";
        if (!def.editable) return exif_strerror(EXIF_ERR_EDIT_NOT_PERMITTED);
    }
    return nullptr;
}

// Without a field list: what the copy takes of the fields the source's own
// image and maker note do not explain.
static bool default_field(const SOURCE_FIELD &f, bool keep_camera) {
    if (!is_main_group(f.group) || in_list(FILE_LAYOUT_TAGS, f.tag) || in_list(DATA_POINTER_TAGS, f.tag)) return false;
    if (f.group == GROUP_IFD0) {
        // The IFD0 fields no row names may describe the source's image too.
        if (f.row == EXIF_UNKNOWN_ROW || in_ranges(f.tag)) return false;
        if (keep_camera && (f.tag == TAG_MAKE || f.tag == TAG_MODEL)) return false;
    }
    return true;
}

static bool field_selected(const SOURCE_FIELD &f, const CLONE_SELECTION &sel, bool *named) {
    *named = false;
    if (f.row != EXIF_UNKNOWN_ROW) {
        *named = sel.exif[f.row] == NAMED;
        return sel.exif_group || sel.exif[f.row] != 0;
    }
    // tag-XXXX: a user row of the field's tag.
    for (int32_t r = EXIF_FIRST_USER_ROW; r < EXIF_END_ROW; r++)
        if (sel.exif[r] != 0 && (exif_catalogue[r].tag & 0xFFFFu) == f.tag) {
            *named = sel.exif[r] == NAMED;
            return true;
        }
    // The group takes the tags no row names but where they may not describe
    // the source's own image (in IFD0 they may: GeoTIFF, raw processing).
    return sel.exif_group && f.group != GROUP_IFD0;
}

static void plan_exif(const SOURCE_COPY &s, const CLONE_SELECTION *sel, const FILE_RECORD *dest, bool keep_camera,
                      CLONE_PLAN *plan) {
    // In the order of the catalogue's groups: IFD0, the EXIF IFD, then the
    // IFDs below it, so that each new IFD finds its parent.
    std::vector<std::pair<uint16_t, uint16_t>> taken;
    for (const SOURCE_FIELD &f : s.fields) {
        bool named = false;
        if (sel ? !field_selected(f, *sel, &named) : !default_field(f, keep_camera)) continue;
        if (is_block_tag(f.tag) && f.group == GROUP_IFD0) continue;
        const char *why = field_refusal(f, dest);
        if (why) {
            // Silently left out when the list only named its group.
            if (named) plan->refused.push_back({field_name(f), why});
            continue;
        }
        bool again = false;
        for (const auto &t : taken) again = again || (t.first == f.group && t.second == f.tag);
        if (again) continue;  // the first record of a field is its value
        taken.push_back({f.group, f.tag});
        std::vector<uint8_t> bytes = s.big_endian == dest->big_endian ? f.bytes : swapped(f.bytes, f.type);
        add_stored(plan, EDIT_ADD, f.row, f.group, f.tag, f.type, f.count, std::move(bytes));
    }
}

static bool dest_has_field(const FILE_RECORD *rec, uint16_t tag) {
    for (uint32_t i = 0; i < rec->field_count; i++)
        if (rec->fields[i].group == GROUP_IFD0 && rec->fields[i].level == 0 && rec->fields[i].tag == tag) return true;
    return false;
}

// The catalogue's type of a block field, and a value of that type padded
// to whole values.
static uint16_t block_type(int row) {
    uint16_t type = exif_catalogue[row].data_type;
    return type == DT_SHORT_OR_LONG ? (uint16_t)DT_ULONG : type;
}

// A block is a run of bytes whatever type its field declares: never turned
// round for another byte order.
static void add_block_field(CLONE_PLAN *plan, int row, uint16_t tag, uint16_t type, std::vector<uint8_t> bytes) {
    const uint32_t unit = data_type_size(type) ? data_type_size(type) : 1;
    while (bytes.size() % unit) bytes.push_back(0);
    add_stored(plan, EDIT_ADD, (uint32_t)row, GROUP_IFD0, tag, type, (uint32_t)(bytes.size() / unit), bytes);
}

static void remove_block_field(CLONE_PLAN *plan, const FILE_RECORD *dest, int row, uint16_t tag) {
    if (dest_has_field(dest, tag)) add_stored(plan, EDIT_REMOVE, (uint32_t)row, GROUP_IFD0, tag, block_type(row), 0, {});
}

// The source's Photoshop resources as one block; false when it has none.
static bool source_resources(const SOURCE_COPY &s, std::vector<uint8_t> *out) {
    if (s.has_resources) {
        *out = s.resources;
        return true;
    }
    return tiff_resources(s, out);
}

// Sets the library's IPTC block to the resources, as a JPEG's APP13
// segments hold them. False when they do not fit the block.
static bool set_resource_block(const std::vector<uint8_t> &resources) {
    IPTC_BLOCK *b = &iptc_block;
    iptc_block_init(b, b->buffer, b->capacity);
    static const char header[] = "Photoshop 3.0";
    const size_t head = 4 + sizeof header;  // marker, length, the header and its NUL
    if (resources.size() > (size_t)b->capacity - head) return false;
    b->buffer[0] = 0xFF;
    b->buffer[1] = 0xED;
    memcpy(b->buffer + 4, header, sizeof header);
    memcpy(b->buffer + head, resources.data(), resources.size());
    b->resources = b->buffer + head;
    b->resources_length = (int32_t)resources.size();
    std::vector<RESOURCE> list;
    if (walk_resources(resources, &list)) {
        for (const RESOURCE &r : list) {
            if (b->resource_count < IPTC_MAX_DATASETS) b->resource_ends[b->resource_count++] = (int32_t)r.end;
            if (r.id == RESOURCE_IIM && b->iim == nullptr) {
                b->iim = b->resources + r.data;
                b->iim_length = (int32_t)r.size;
            }
        }
    } else if (resources.size() > (size_t)IPTC_SEGMENT_RESOURCES) {
        return false;  // no resource boundary to go on in the next segment at
    }
    b->total_length = (int32_t)(head + resources.size());
    const int32_t length = b->total_length - 2 <= 0xFFFF ? b->total_length - 2 : 0;
    b->buffer[2] = (uint8_t)(length >> 8);
    b->buffer[3] = (uint8_t)length;
    return true;
}

static std::vector<uint8_t> digest_of(const uint8_t *data, size_t n) {
    std::vector<uint8_t> digest(IPTC_DIGEST_SIZE);
    iptc_digest(data, n, digest.data());
    return digest;
}

// The resources with each IPTC digest that was current for datasets of
// theirs (those of one segment, or of all) made current for iim, the
// datasets as the destination now holds them in one run.
static std::vector<uint8_t> with_digest_of(std::vector<uint8_t> resources, const std::vector<RESOURCE> &list,
                                           const std::vector<uint8_t> &iim) {
    std::vector<std::vector<uint8_t>> current = {digest_of(iim.data(), iim.size())};
    for (const RESOURCE &r : list)
        if (r.id == RESOURCE_IIM) current.push_back(digest_of(resources.data() + r.data, r.size));
    for (const RESOURCE &r : list) {
        if (r.id != IPTC_RES_DIGEST || r.size != IPTC_DIGEST_SIZE) continue;
        const std::vector<uint8_t> held(resources.begin() + (long)r.data, resources.begin() + (long)(r.data + r.size));
        if (std::find(current.begin(), current.end(), held) != current.end())
            std::copy(current[0].begin(), current[0].end(), resources.begin() + (long)r.data);
    }
    return resources;
}

// The IPTC block whole: a JPEG's APP13 segments, or a TIFF's two fields.
static void plan_iptc_block(const SOURCE_COPY &s, const FILE_RECORD *dest, CLONE_PLAN *plan) {
    if (file_type_attrs(dest->file_type)->segment_based) {
        std::vector<uint8_t> resources;
        if (!source_resources(s, &resources)) return;
        if (!set_resource_block(resources)) {
            plan->refused.push_back({"the IPTC block", "it does not fit a JPEG's APP13 segments"});
            return;
        }
        plan->iptc_block = true;
        return;
    }
    const bool tiff_source = !file_type_attrs(s.file_type)->segment_based;
    if (tiff_source) {
        if (!s.iim_field.present && !s.photoshop_field.present) return;
        const BLOCK_FIELD *fields[] = {&s.iim_field, &s.photoshop_field};
        const int rows[] = {edit_rows.iptc_fields, edit_rows.photoshop};
        const uint16_t tags[] = {TAG_IPTC, TAG_PHOTOSHOP};
        for (int k = 0; k < 2; k++) {
            if (fields[k]->present)
                add_block_field(plan, rows[k], tags[k], fields[k]->type, fields[k]->bytes);
            else
                remove_block_field(plan, dest, rows[k], tags[k]);
        }
        return;
    }
    if (!s.has_resources) return;
    // A JPEG's block: its datasets in the IPTC-NAA field, where readers look
    // for them first, as the bytes they are (the digest a resource may hold
    // covers them so), and the resources in the Photoshop field when there
    // are others.
    std::vector<RESOURCE> list;
    if (!walk_resources(s.resources, &list)) {
        plan->refused.push_back({"the IPTC block", "its Photoshop resources cannot be walked"});
        return;
    }
    std::vector<uint8_t> iim;
    bool has_iim = false, others = false;
    for (const RESOURCE &r : list) {
        if (r.id != RESOURCE_IIM) {
            others = true;
            continue;
        }
        // The datasets of every segment's IIM resource, in file order.
        iim.insert(iim.end(), s.resources.begin() + (long)r.data, s.resources.begin() + (long)(r.data + r.size));
        has_iim = true;
    }
    if (has_iim)
        add_block_field(plan, edit_rows.iptc_fields, TAG_IPTC, DT_UNDEFINED, iim);
    else
        remove_block_field(plan, dest, edit_rows.iptc_fields, TAG_IPTC);
    if (others)
        add_block_field(plan, edit_rows.photoshop, TAG_PHOTOSHOP, block_type(edit_rows.photoshop),
                        with_digest_of(s.resources, list, iim));
    else
        remove_block_field(plan, dest, edit_rows.photoshop, TAG_PHOTOSHOP);
}

// A packet stored in UTF-16, as the same characters in UTF-8: the encoding
// a TIFF's XMP field must have, and the only one some readers take from it.
// Any other packet, or one that is no whole UTF-16 text, is given back as it is.
static std::vector<uint8_t> utf8_packet(const std::vector<uint8_t> &p) {
    std::string utf8;
    if (!xmpw_utf16_as_utf8(p.data(), p.size(), true, &utf8)) return p;
    return std::vector<uint8_t>(utf8.begin(), utf8.end());
}

// The XMP packet whole: a JPEG's segment, or a TIFF's field.
static void plan_xmp_packet(const SOURCE_COPY &s, FILE_RECORD *dest, XMP_RECORD *xmp, CLONE_PLAN *plan) {
    const std::vector<uint8_t> *packet = s.has_packet ? &s.packet : s.xmp_field.present ? &s.xmp_field.bytes : nullptr;
    if (packet == nullptr || packet->empty()) return;
    if (!file_type_attrs(dest->file_type)->segment_based) {
        const uint16_t type = s.xmp_field.present ? s.xmp_field.type : block_type(edit_rows.xmp_fields);
        add_block_field(plan, edit_rows.xmp_fields, TAG_XMP, type, utf8_packet(*packet));
        return;
    }
    xmp_free_record(xmp);
    xmp->packet = (uint8_t *)EXIF_MALLOC((int64_t)packet->size(), EXIF_OWNER_XM);
    if (xmp->packet == nullptr) {
        plan->refused.push_back({"the XMP packet", exif_strerror(EXIF_ERR_NO_MEMORY)});
        return;
    }
    memcpy(xmp->packet, packet->data(), packet->size());
    xmp->packet_size = (int)packet->size();
    xmp->packet_offset = 0;
    xmp->new_or_grown = 1;
    plan->xmp_packet = true;
}

// The selected IPTC datasets: the destination's of each selected row give
// way to the source's, all of them, as stored. A record the destination
// did not use takes the source's version dataset along.
static void plan_iptc_list(const SOURCE_COPY &s, const CLONE_SELECTION &sel, IPTC_LIST *dest, CLONE_PLAN *plan) {
    std::vector<const SOURCE_DATASET *> chosen;
    bool records[4] = {false, false, false, false};
    for (const SOURCE_DATASET &d : s.datasets) {
        if (d.row == 0 || d.row >= IPTC_END_ROW || sel.iptc[d.row] == 0) continue;
        if (!iptc_dataset_table[d.row].editable) {
            if (sel.iptc[d.row] == NAMED)
                plan->refused.push_back({iptc_dataset_table[d.row].nickname, exif_strerror(EXIF_ERR_EDIT_NOT_PERMITTED)});
            continue;
        }
        chosen.push_back(&d);
        if (d.resource_id == IPTC_RES_IIM && d.record < 4) records[d.record] = true;
    }
    if (chosen.empty()) return;
    for (int i = 0; i < dest->count; i++) {
        IPTC_DATASET &d = dest->datasets[i];
        for (const SOURCE_DATASET *c : chosen)
            if (d.row == c->row) d.resource_id = IPTC_RES_REMOVED;
        if (d.resource_id == IPTC_RES_IIM && d.record < 4) records[d.record] = false;
    }
    // The version dataset leads its record.
    for (const SOURCE_DATASET &d : s.datasets)
        if (d.resource_id == IPTC_RES_IIM && d.record < 4 && records[d.record] && (d.dataset & 0xFF) == 0 &&
            std::find(chosen.begin(), chosen.end(), &d) == chosen.end()) {
            chosen.insert(chosen.begin(), &d);
            records[d.record] = false;
        }
    drop_removed_datasets(dest);
    uint16_t sequence = dest->count;
    for (const SOURCE_DATASET *c : chosen) {
        if (dest->count >= IPTC_MAX_DATASETS) {
            plan->refused.push_back({"the IPTC datasets", exif_strerror(EXIF_ERR_TOO_MANY_IPTC)});
            return;
        }
        IPTC_DATASET &d = dest->datasets[dest->count++];
        memset(&d, 0, sizeof d);
        d.row = c->row;
        d.resource_id = c->resource_id;
        d.record = c->record;
        d.dataset = c->dataset;
        d.sequence = sequence++;
        const size_t n = c->name.size() < (size_t)IPTC_NAME_SIZE - 1 ? c->name.size() : (size_t)IPTC_NAME_SIZE - 1;
        memcpy(d.resource_name, c->name.data(), n);
        d.name_length = (uint16_t)n;
        d.value = "";
        d.edited_value = keep_bytes(plan, c->bytes);
        if (d.edited_value == nullptr) d.edited_value = (const uint8_t *)"";
        d.edited_length = (uint16_t)c->bytes.size();
    }
    drop_removed_datasets(dest);
    plan->iptc_list = true;
}

// The XMP property of a row: its namespace and the path of the property
// (the struct for a field of one), as the source's nodes name it.
static bool row_target(int row, std::string *path_prefix) {
    const XMP_PROPERTY_DEF &def = xmp_properties[row];
    const int top = def.member < 0 ? row + def.member : row;
    if (top < 0 || def.schema <= XMP_NS_NONE || def.schema >= XMP_SCHEMA_ROWS) return false;
    char path[256];
    xmp_build_path(row, path, sizeof path);
    *path_prefix = path;
    return true;
}

static bool below(const std::string &path, const std::string &top) {
    return path.size() > top.size() && path.compare(0, top.size(), top) == 0 &&
           (path[top.size()] == '[' || path[top.size()] == '/');
}

// The selected XMP properties: each property of the destination gives way
// to the source's, copied node by node with the values as stored.
static void plan_xmp_tree(const SOURCE_COPY &s, const CLONE_SELECTION &sel, const FILE_RECORD *dest, XMP_RECORD *xmp,
                          CLONE_PLAN *plan) {
    std::vector<int> rows;
    for (int r = 1; r < XMP_PROPERTY_END; r++)
        if (sel.xmp[r] != 0) rows.push_back(r);
    if (rows.empty()) return;
    std::vector<const SOURCE_NODE *> nodes;
    for (int r : rows) {
        std::string top;
        if (!row_target(r, &top)) continue;
        for (const SOURCE_NODE &n : s.nodes)
            if (n.path == top || below(n.path, top)) nodes.push_back(&n);
    }
    if (nodes.empty()) return;
    if (xmp->unread) {
        plan->refused.push_back({"the XMP fields", "the destination's XMP packet could not be read"});
        return;
    }
    if (xmp->context == nullptr) {
        // A packet made for the file states the EXIF version the file states.
        xmp_create_empty_block(xmp);
        xmp_state_exif_version(xmp, edit_file_exif_version(dest));
    }
    for (int r : rows) {
        std::string top;
        if (!row_target(r, &top)) continue;
        for (const SOURCE_NODE *n : nodes)
            if (n->path == top) xmpw_delete_property(xmp->context, n->ns.c_str(), top.c_str());
    }
    for (const SOURCE_NODE *n : nodes) {
        const char *ns = n->ns.c_str(), *path = n->path.c_str();
        bool ok;
        if (n->options & (XMPW_IS_ARRAY | XMPW_IS_STRUCT))
            ok = xmpw_set_node_options(xmp->context, ns, path, n->options & (XMPW_IS_ARRAY | XMPW_IS_STRUCT |
                                                                              XMPW_ARRAY_ORDERED | XMPW_ARRAY_ALT |
                                                                              XMPW_ARRAY_ALTTEXT));
        else
            ok = xmpw_set_property(xmp->context, ns, path, n->value.c_str());
        if (!ok) {
            plan->refused.push_back({n->path, "the XMP toolkit did not take it"});
            return;
        }
    }
    if (xmp_serialize_block(xmp->context, &xmp->packet, &xmp->packet_size) != EXIF_OK) {
        plan->refused.push_back({"the XMP fields", exif_strerror(EXIF_ERR_XMP_SERIALISE)});
        return;
    }
    xmp->new_or_grown = 1;
    plan->xmp_tree = true;
}

// The CRW add list: each value encoded for the destination as pixamend
// encodes a value given to it.
static void plan_text_list(const std::string &list, const FILE_RECORD *dest, CLONE_PLAN *plan) {
    const char *pos = list.c_str(), *end = pos + list.size();
    for (;;) {
        const char *pair_name = nullptr, *pair_value = nullptr;
        list_next_pair(&pos, end, &pair_name, &pair_value, '"');
        if (!pair_name) break;
        // The scanner's buffers are reused while a value is encoded.
        const std::string name = pair_name, value = pair_value;
        const int32_t row = catalogue_find_nickname(name.c_str());
        if (row < 0) {
            plan->refused.push_back({name, exif_strerror(EXIF_ERR_UNKNOWN_FIELD)});
            continue;
        }
        if (value.empty()) continue;  // a field the source lacks
        uint8_t out[EXIF_ENCODE_BUFFER];
        uint32_t count = 0;
        EXIF_ERROR r =
            exif_encode_field((uint16_t)row, dest->big_endian, dest->camera_id, value.c_str(), out, &count, 0);
        if (r == EXIF_ERR_EMPTY_SUBSTITUTION) continue;
        if (r != 0) {
            plan->refused.push_back({name, exif_strerror(r)});
            continue;
        }
        const FIELD_DEF &def = exif_catalogue[row];
        uint16_t type = def.data_type == DT_SHORT_OR_LONG ? (uint16_t)DT_ULONG : def.data_type;
        const size_t size = (size_t)count * data_type_size(type);
        add_stored(plan, EDIT_ADD, (uint32_t)row, (uint16_t)def.group, (uint16_t)def.tag, type, count,
                   std::vector<uint8_t>(out, out + size));
    }
}

// The copy of either kind; crw: a CRW source, whose field list is the
// template its fields go through.
static EXIF_ERROR copy_fields(const char *source, const char *destination, const char *field_list, bool crw);

EXIF_ERROR run_copy_pipeline(const char *source, const char *destination, const char *field_list) {
    return copy_fields(source, destination, field_list, false);
}

EXIF_ERROR run_crw_pipeline(const char *source, const char *destination, const char *field_list) {
    return copy_fields(source, destination, field_list, true);
}

static EXIF_ERROR copy_fields(const char *source, const char *destination, const char *field_list, bool crw) {
    const CLONE_SELECTION *sel = nullptr;
    if (field_list && !crw) {
        sel = selection_of(field_list);
        if (sel == nullptr) return EXIF_ERR_NO_NICKNAMES;
    }
    const bool tree = sel && !sel->xmp_group && std::any_of(sel->xmp.begin(), sel->xmp.end(), [](uint8_t v) { return v != 0; });
    const SOURCE_COPY &s = read_source(source, tree, field_list);
    if (s.read == EXIF_ERR_OPEN_FILE) return EXIF_ERR_UNRECOGNISED_OR_NO_EXIF;
    const auto any = [](const std::vector<uint8_t> &rows) { return std::any_of(rows.begin(), rows.end(), [](uint8_t v) { return v; }); };
    const bool exif_wanted = !sel || sel->exif_group || any(sel->exif);
    if (exif_wanted && ((s.read != 0 && s.read != EXIF_ERR_NO_EXIF) || s.skipped > 0)) {
        exif_error("Error: Source file %s: EXIF data could not be read whole (%s); nothing copied\n", source,
                   exif_strerror(s.read != 0 ? s.read : EXIF_ERR_END_OF_BUFFER));
        return EXIF_ERR_UNRECOGNISED_OR_NO_EXIF;
    }
    if (s.iptc_read != 0 && (!sel || sel->iptc_group || any(sel->iptc))) {
        exif_error("Error: Source file %s: IPTC data could not be read whole (%s); nothing copied\n", source,
                   exif_strerror(s.iptc_read));
        return EXIF_ERR_UNRECOGNISED_OR_NO_EXIF;
    }
    // IPTC datasets the segments do not hold would be left behind.
    if (s.trailer_iptc && (!sel || sel->iptc_group || any(sel->iptc))) {
        exif_error("Error: Source file %s: a copy of its IPTC data lies in a FotoStation trailer after the image "
                   "data, which the copy cannot take; nothing copied\n",
                   source);
        return EXIF_ERR_UNRECOGNISED_OR_NO_EXIF;
    }
    if (tree && s.xmp_unread) {
        exif_error("Error: Source file %s: XMP data could not be read whole (%s); nothing copied\n", source,
                   exif_strerror(EXIF_ERR_XMP_STREAM));
        return EXIF_ERR_UNRECOGNISED_OR_NO_EXIF;
    }

    // The destination, read as pixamend reads a file it edits.
    FILE_RECORD *rec = nullptr;
    IPTC_LIST *iptc = nullptr;
    XMP_RECORD *xmp = nullptr;
    xmp_set_packet_reading(tree);
    const EXIF_ERROR read = exif_read_file(nullptr, destination, nullptr, 0, &rec, &iptc, &xmp, 0);
    xmp_set_packet_reading(true);
    if (read == EXIF_ERR_OPEN_FILE) return read;
    if (read == EXIF_ERR_NOT_JPEG || read == EXIF_ERR_NOT_IMAGE_FILE) {
        exif_error("Error: File %s: %s\n", destination, exif_strerror(read));
        return read;
    }
    if (file_type_attrs(rec->file_type)->edit_kind != EDIT_FULL) {
        exif_error("Error: File %s: %s\n", destination, exif_strerror(EXIF_ERR_EDIT_TYPE_UNSUPPORTED));
        return EXIF_ERR_EDIT_TYPE_UNSUPPORTED;
    }

    EDIT_TABLE *tables[] = {&exif_edit_table, &iptc_edit_table, &xmp_edit_table};
    for (EDIT_TABLE *t : tables) t->count = t->base_count = 0;
    iptc_block_init(&iptc_block, iptc_block.buffer, iptc_block.capacity);
    CLONE_PLAN plan = CLONE_PLAN();
    if (s.file_type == FT_CRW) {
        plan_text_list(s.crw_list, rec, &plan);
    } else {
        // A destination's own maker note is read by its Make and Model,
        // which a copy of the whole source then leaves as they are.
        const bool keep_camera = !sel && rec->makernote.length > 0;
        if (keep_camera)
            exif_warning("Warning: Destination file %s has a maker note of its own: its Make and Model are kept.\n",
                         destination);
        plan_exif(s, sel, rec, keep_camera, &plan);
        if (!sel || sel->iptc_group)
            plan_iptc_block(s, rec, &plan);
        else
            plan_iptc_list(s, *sel, iptc, &plan);
        if (!sel || sel->xmp_group)
            plan_xmp_packet(s, rec, xmp, &plan);
        else if (tree)
            plan_xmp_tree(s, *sel, rec, xmp, &plan);
        if (sel)
            for (const std::string &n : sel->uncopyable) plan.refused.push_back({n, "no destination holds it"});
    }
    if ((plan.iptc_block || plan.iptc_list) && rec->file_type == FT_JPEG && jpeg_file_trailer_holds_iptc(destination))
        plan.refused.push_back({"the IPTC data", "a copy of the destination's lies in a FotoStation trailer after "
                                                 "its image data, which the copy cannot keep in step"});
    if (!plan.refused.empty()) {
        for (const auto &why : plan.refused)
            exif_error("Error: Can't copy %s from %s into %s: %s; destination not changed\n", why.first.c_str(),
                       source, destination, why.second.c_str());
        return EXIF_ERR_EDIT_NOT_PERMITTED;
    }
    if (!plan.exif && !plan.iptc_block && !plan.iptc_list && !plan.xmp_packet && !plan.xmp_tree) {
        exif_error("Error: Source file %s does not contain meta data.\n", source);
        return EXIF_ERR_UNRECOGNISED_OR_NO_EXIF;
    }

    static EDIT_OPTIONS options;
    memset(&options, 0, sizeof options);
    options.backup = clone_options.keep_backups;
    options.quote_char = '"';
    options.thumb_action = THUMB_NONE;
    options.exif_add = plan.exif;
    options.iptc_add = plan.iptc_block || plan.iptc_list;
    options.xmp_add = plan.xmp_packet || plan.xmp_tree;
    edit_run_options = &options;
    edit_reset_failed_fields();

    // A block regenerated from a part of it would silently lose the rest.
    if (edit_regenerates_exif(rec, xmp, &options) && ((read != 0 && read != EXIF_ERR_NO_EXIF) || rec->exif_skipped)) {
        exif_error("Error: File %s: EXIF data could not be read whole (%s); file not changed\n", destination,
                   exif_strerror(read != 0 ? read : EXIF_ERR_READ));
        return read != 0 ? read : EXIF_ERR_READ;
    }
    if (plan.iptc_list) {
        const EXIF_ERROR whole = (EXIF_ERROR)iptc_read_result();
        if (whole != EXIF_OK) {
            exif_error("Error: File %s: IPTC data could not be read whole (%s); file not changed\n", destination,
                       exif_strerror(whole));
            return whole;
        }
        EXIF_ERROR r = iptc_build_block(&iptc_block, destination);
        if (r != EXIF_OK) return r;
    }
    // A file without EXIF gets the fields every new EXIF block has when the
    // copy brings no IFD0 field of its own.
    if (rec->field_count == 0 && plan.exif) {
        bool ifd0 = false;
        for (int32_t i = 0; i < exif_edit_table.count; i++)
            ifd0 = ifd0 || exif_catalogue[exif_edit_table.entries[i].row].group == GROUP_IFD0 ||
                   exif_edit_table.entries[i].group == GROUP_IFD0;
        if (!ifd0) new_minimal_exif(rec);
    }
    // A JPEG's EXIF is written anew only when the copy changes it; a TIFF's
    // always, its blocks being fields of its own.
    if (plan.exif || !file_type_attrs(rec->file_type)->segment_based) {
        EXIF_ERROR r = apply_exif_edits(rec, xmp);
        if (r != EXIF_OK) return r;
    }
    if (edit_failed_fields() > 0) {
        exif_error("Error: Can't copy the fields of %s into %s; destination not changed\n", source, destination);
        return EXIF_ERR_EDIT_NOT_PERMITTED;
    }
    return write_edited_file(destination, rec, iptc->count, xmp, nullptr);
}

}  // namespace pixlore
