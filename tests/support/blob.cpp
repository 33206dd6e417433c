// Test fixtures built in memory: TIFF layout, JPEG segments, other containers
// and temporary files.
#include "support/blob.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <dirent.h>
#include <unistd.h>

namespace blob {

// ---------------------------------------------------------------------------
// Bytes

Bytes u16(uint16_t v, bool big_endian) {
    // The casts keep the low byte: 0x1234 gives 12 34 in big-endian order and 34 12 in
    // little-endian order.
    return big_endian ? Bytes{(uint8_t)(v >> 8), (uint8_t)v} : Bytes{(uint8_t)v, (uint8_t)(v >> 8)};
}

Bytes u32(uint32_t v, bool big_endian) {
    Bytes b(4);
    // The shift runs 24, 16, 8, 0 for big-endian and 0, 8, 16, 24 for little-endian output.
    for (int i = 0; i < 4; i++) b[i] = (uint8_t)(v >> (big_endian ? 24 - 8 * i : 8 * i));
    return b;
}

Bytes text(const std::string &s) { return Bytes(s.begin(), s.end()); }

Bytes textz(const std::string &s) {
    Bytes b = text(s);
    b.push_back(0);
    return b;
}

// Collects digits in pairs. nibble holds the high digit of an open pair and is -1 between pairs;
// spaces and newlines are skipped even inside a pair, so "4 D" gives the one byte 4D.
Bytes hex(const std::string &digits) {
    Bytes b;
    int nibble = -1;
    for (char ch : digits) {
        int v;
        if (ch >= '0' && ch <= '9')
            v = ch - '0';
        else if (ch >= 'a' && ch <= 'f')
            v = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
            v = ch - 'A' + 10;
        else if (ch == ' ' || ch == '\n')
            continue;
        else
            throw std::invalid_argument("hex: bad digit");
        if (nibble < 0) {
            nibble = v;
        } else {
            b.push_back((uint8_t)(nibble << 4 | v));
            nibble = -1;
        }
    }
    // A digit still waiting for its partner means that the text had an odd number of digits.
    if (nibble >= 0) throw std::invalid_argument("hex: odd number of digits");
    return b;
}

Bytes zeros(size_t n) { return Bytes(n, 0); }

Bytes &operator+=(Bytes &a, const Bytes &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The left operand comes in by value, so appending to it leaves the caller's bytes unchanged.
Bytes operator+(Bytes a, const Bytes &b) { return a += b; }

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes &p : parts) out += p;
    return out;
}

std::string to_hex(const Bytes &b) {
    std::string s;
    char t[4];
    for (size_t i = 0; i < b.size(); i++) {
        snprintf(t, sizeof t, i ? " %02x" : "%02x", b[i]);
        s += t;
    }
    return s;
}

// ---------------------------------------------------------------------------
// Entries

uint32_t type_size(uint16_t type) {
    // The sizes are those of the TIFF field types; types not listed, unknown ones included, count
    // as one byte per value.
    switch (type) {
    case 3: case 8: return 2;
    case 4: case 9: case 11: case 13: return 4;
    case 5: case 10: case 12: return 8;
    default: return 1;
    }
}

// Bytes per number in Entry::nums: rationals are numerator, denominator pairs.
static uint32_t unit_size(uint16_t type) { return (type == 5 || type == 10) ? 4 : type_size(type); }

static Entry make(uint16_t tag, uint16_t type, uint32_t count) {
    Entry e;
    e.tag = tag;
    e.type = type;
    e.count = count;
    return e;
}

// The count includes the terminating NUL: "abc" gives count 4 and still fits into the entry's
// value field.
Entry ascii(uint16_t tag, const std::string &s) {
    Entry e = make(tag, 2, (uint32_t)s.size() + 1);
    e.data = textz(s);
    return e;
}

Entry bytes(uint16_t tag, const Bytes &b) {
    Entry e = make(tag, 1, (uint32_t)b.size());
    e.data = b;
    return e;
}

Entry undefined(uint16_t tag, const Bytes &b) {
    Entry e = make(tag, 7, (uint32_t)b.size());
    e.data = b;
    return e;
}

// The values stay plain numbers until value_bytes writes them, so an entry does not depend on the
// byte order of the Tiff it goes into. Rationals take two numbers per value: four numbers of type
// 5 give count 2.
Entry numbers(uint16_t tag, uint16_t type, std::vector<uint64_t> v) {
    uint32_t per_value = (type == 5 || type == 10) ? 2 : 1;
    Entry e = make(tag, type, (uint32_t)(v.size() / per_value));
    e.nums = std::move(v);
    e.numeric = true;
    return e;
}

Entry shorts(uint16_t tag, std::initializer_list<uint16_t> v) {
    return numbers(tag, 3, std::vector<uint64_t>(v.begin(), v.end()));
}

Entry longs(uint16_t tag, std::initializer_list<uint32_t> v) {
    return numbers(tag, 4, std::vector<uint64_t>(v.begin(), v.end()));
}

Entry sshorts(uint16_t tag, std::initializer_list<int16_t> v) {
    std::vector<uint64_t> n;
    // The cast keeps the 16-bit pattern: -1 is held as 0xFFFF and written as FF FF.
    for (int16_t x : v) n.push_back((uint16_t)x);
    return numbers(tag, 8, n);
}

Entry slongs(uint16_t tag, std::initializer_list<int32_t> v) {
    std::vector<uint64_t> n;
    for (int32_t x : v) n.push_back((uint32_t)x);
    return numbers(tag, 9, n);
}

Entry rationals(uint16_t tag, std::initializer_list<std::pair<uint32_t, uint32_t>> v) {
    std::vector<uint64_t> n;
    for (auto &r : v) {
        n.push_back(r.first);
        n.push_back(r.second);
    }
    return numbers(tag, 5, n);
}

Entry srationals(uint16_t tag, std::initializer_list<std::pair<int32_t, int32_t>> v) {
    std::vector<uint64_t> n;
    for (auto &r : v) {
        n.push_back((uint32_t)r.first);
        n.push_back((uint32_t)r.second);
    }
    return numbers(tag, 10, n);
}

// The count is taken as given and need not agree with the data. Layout goes by the size of the
// data; the count only ends up in the entry.
Entry raw(uint16_t tag, uint16_t type, uint32_t count, const Bytes &data) {
    Entry e = make(tag, type, count);
    e.data = data;
    return e;
}

// The value field is written exactly as given, whatever the type and count would call for, and no
// room is set aside outside the entry.
Entry field(uint16_t tag, uint16_t type, uint32_t count, uint32_t value_field) {
    Entry e = make(tag, type, count);
    e.field = value_field;
    return e;
}

// Keeps the index of the target IFD, not an offset. emit looks the position up once build has
// placed the IFDs, so the target may be added after this entry.
Entry sub(uint16_t tag, int ifd) {
    Entry e = make(tag, 4, 1);
    e.ifd = ifd;
    return e;
}

// The note's value is the prefix, then the whole IFD with its own values, then the suffix. Because
// the size of that IFD is known only at layout, emit writes the count from value_size.
Entry note(uint16_t tag, const Bytes &prefix, int ifd, NoteBase base, const Bytes &suffix) {
    Entry e = make(tag, 7, 0);  // count set when laid out
    e.data = prefix;
    e.note = ifd;
    e.note_base = base;
    e.note_suffix = suffix;
    return e;
}

// ---------------------------------------------------------------------------
// TIFF layout

Tiff::Tiff(bool be) : big_endian(be) {}

// The returned index is what sub, note, chain and root refer to. IFDs that no note holds are laid
// out in the order they were added.
int Tiff::ifd(std::vector<Entry> entries) {
    Dir d;
    d.entries = std::move(entries);
    dirs_.push_back(std::move(d));
    return (int)dirs_.size() - 1;
}

std::vector<Entry> &Tiff::entries(int i) { return dirs_.at(i).entries; }

Tiff &Tiff::chain(int from, int to) {
    dirs_.at(from).next = to;
    return *this;
}

// Takes precedence over chain and is written unchanged, without subtracting a base.
Tiff &Tiff::next_raw(int from, uint32_t offset) {
    dirs_.at(from).next_raw = offset;
    return *this;
}

// Changes only the number written at the head of the IFD; its entries are still laid out and
// written in full.
Tiff &Tiff::count_raw(int i, uint16_t count) {
    dirs_.at(i).count_raw = count;
    return *this;
}

Bytes Tiff::value_bytes(const Entry &e) const {
    if (!e.numeric) return e.data;
    Bytes b;
    uint32_t unit = unit_size(e.type);
    for (uint64_t v : e.nums) {
        if (unit == 1) {
            b.push_back((uint8_t)v);
        } else if (unit == 2) {
            b += u16((uint16_t)v, big_endian);
        } else if (unit == 4) {
            b += u32((uint32_t)v, big_endian);
        } else {  // 8: a double's bits
            // Each half is already in the right byte order, so only the order of the halves
            // remains to be chosen: high half first for big-endian.
            Bytes hi = u32((uint32_t)(v >> 32), big_endian), lo = u32((uint32_t)v, big_endian);
            b += big_endian ? hi + lo : lo + hi;
        }
    }
    return b;
}

static uint32_t even(uint32_t n) { return n + (n & 1); }

// Raw fields and IFD pointers fill just the 4-byte value field. A note counts its nested IFD
// through dir_size, which calls back here for the entries inside, so a note must not hold its own
// IFD, directly or through other notes.
uint32_t Tiff::value_size(const Entry &e) const {
    if (e.field >= 0 || e.ifd >= 0) return 4;
    if (e.note >= 0) return (uint32_t)(e.data.size() + e.note_suffix.size()) + dir_size(e.note);
    return (uint32_t)value_bytes(e).size();
}

uint32_t Tiff::dir_size(int i) const {
    const Dir &d = dirs_.at(i);
    // Two bytes of entry count, 12 per entry and 4 for the link to the next IFD; values over 4
    // bytes follow, padded to even length. One ASCII entry "abcde" has 6 bytes, so its IFD takes 2
    // + 12 + 4 + 6 = 24.
    uint32_t n = 2 + 12 * (uint32_t)d.entries.size() + 4;
    for (const Entry &e : d.entries) {
        uint32_t s = value_size(e);
        if (s > 4) n += even(s);
    }
    return n;
}

// Gives IFD i its position and the base its offsets count from, then places its values behind it.
// The walk must advance just as dir_size adds up, or the next IFD would overlap this one or leave
// a hole.
void Tiff::place(int i, uint32_t at, uint32_t base) {
    pos_[i] = at;
    base_[i] = base;
    const Dir &d = dirs_[i];
    vpos_[i].assign(d.entries.size(), 0);
    uint32_t cur = at + 2 + 12 * (uint32_t)d.entries.size() + 4;
    for (size_t k = 0; k < d.entries.size(); k++) {
        const Entry &e = d.entries[k];
        uint32_t s = value_size(e);
        if (s <= 4) {
            // A short value sits in the entry itself, behind the tag, type and count, which take 8
            // bytes.
            vpos_[i][k] = at + 2 + 12 * (uint32_t)k + 8;
            continue;
        }
        // A nested IFD starts after the note's prefix. Unless the note uses NOTE_TIFF_BASE,
        // offsets inside it count from the note's first byte: with the note at 100 and a prefix of
        // 10 bytes, the IFD lies at 110 and a value at 140 is written as offset 40.
        vpos_[i][k] = cur;
        if (e.note >= 0)
            place(e.note, cur + (uint32_t)e.data.size(), e.note_base == NOTE_TIFF_BASE ? base : cur);
        cur += even(s);
    }
}

// Overwrites in place and, where the bytes reach past the end, first extends the buffer with
// zeros.
static void put(Bytes &out, uint32_t at, const Bytes &b) {
    if (at + b.size() > out.size()) out.resize(at + b.size());
    std::copy(b.begin(), b.end(), out.begin() + at);
}

// Writes IFD i from the positions place has stored. Every IFD must be placed before the first
// emit, because pointers and chain links may lead to IFDs further on.
void Tiff::emit(int i, Bytes &out) const {
    const Dir &d = dirs_[i];
    uint32_t at = pos_[i], base = base_[i];
    put(out, at, u16(d.count_raw >= 0 ? (uint16_t)d.count_raw : (uint16_t)d.entries.size(), big_endian));
    for (size_t k = 0; k < d.entries.size(); k++) {
        const Entry &e = d.entries[k];
        uint32_t p = at + 2 + 12 * (uint32_t)k;
        uint32_t count = e.count;
        if (e.note >= 0) count = value_size(e);
        put(out, p, u16(e.tag, big_endian) + u16(e.type, big_endian) + u32(count, big_endian));
        Bytes vfield;
        // The order of the cases matters: a raw field wins over everything, and a pointer has no
        // bytes of its own for value_bytes to return.
        if (e.field >= 0) {
            vfield = u32((uint32_t)e.field, big_endian);
        } else if (e.ifd >= 0) {
            vfield = u32(pos_.at(e.ifd) - base, big_endian);
        } else if (value_size(e) <= 4) {
            vfield = value_bytes(e);
            // Short values are left-justified: a big-endian SHORT 5 becomes 00 05 00 00. A note
            // never comes here, since even an empty IFD takes 6 bytes.
            vfield.resize(4, 0);
        } else {
            vfield = u32(vpos_[i][k] - base, big_endian);
            // For a note only the prefix is written here; the nested IFD and then the suffix
            // follow at the places that value_size counted for them.
            put(out, vpos_[i][k], e.note >= 0 ? e.data : value_bytes(e));
            if (e.note >= 0) emit(e.note, out);
            if (e.note >= 0) put(out, vpos_[i][k] + (uint32_t)e.data.size() + dir_size(e.note), e.note_suffix);
        }
        put(out, p + 8, vfield);
    }
    // Zero ends the chain. It stays when neither next_raw nor chain has set a link.
    uint32_t next = 0;
    if (d.next_raw >= 0)
        next = (uint32_t)d.next_raw;
    else if (d.next >= 0)
        next = pos_.at(d.next) - base;
    put(out, at + 2 + 12 * (uint32_t)d.entries.size(), u32(next, big_endian));
}

// Marks the IFDs held by notes, places everything, then writes it. The positions are reset first,
// so entries can be changed and the file built again.
Bytes Tiff::build() {
    size_t n = dirs_.size();
    pos_.assign(n, 0);
    base_.assign(n, 0);
    vpos_.assign(n, {});
    for (Dir &d : dirs_) d.embedded = false;
    for (Dir &d : dirs_)
        for (Entry &e : d.entries)
            if (e.note >= 0) dirs_.at(e.note).embedded = true;
    // The first IFD follows the 8-byte header and the gap. dir_size is always even, so with an
    // even gap the IFDs placed here start at even offsets.
    uint32_t cur = 8 + gap;
    for (size_t i = 0; i < n; i++) {
        if (dirs_[i].embedded) continue;
        place((int)i, cur, 0);
        cur += dir_size((int)i);
    }
    Bytes out(cur, 0);
    put(out, 0, big_endian ? text("MM") : text("II"));
    put(out, 2, u16(magic, big_endian));
    uint32_t ifd0 = 0;
    // Takes the first IFD outside a note; no position is 0 after the header, so 0 can mean not
    // found yet. root replaces this choice, and ifd0_raw replaces both in the header.
    for (size_t i = 0; i < n && ifd0 == 0; i++)
        if (!dirs_[i].embedded) ifd0 = pos_[i];
    if (root >= 0) ifd0 = pos_.at(root);
    put(out, 4, u32(ifd0_raw >= 0 ? (uint32_t)ifd0_raw : ifd0, big_endian));
    for (size_t i = 0; i < n; i++)
        if (!dirs_[i].embedded) emit((int)i, out);
    return out;
}

// Positions exist only after build. They count from the start of the TIFF data, even for an IFD
// whose own offsets use a note's base.
uint32_t Tiff::ifd_offset(int i) const { return pos_.at(i); }

// For a value of up to 4 bytes this is the position of the value field inside the entry.
uint32_t Tiff::value_offset(int i, int e) const { return vpos_.at(i).at(e); }

// ---------------------------------------------------------------------------
// JPEG

Bytes segment_len(uint16_t marker, uint16_t length, const Bytes &data) {
    // The length is written as given, so it can differ from the size of the data.
    return be16(marker) + be16(length) + data;
}

Bytes segment(uint16_t marker, const Bytes &data) {
    // The length field counts its own two bytes, which leaves at most 65533 for the data.
    if (data.size() + 2 > 0xFFFF) throw std::length_error("segment: data too long");
    return segment_len(marker, (uint16_t)(data.size() + 2), data);
}

Bytes app0_jfif() { return segment(0xFFE0, textz("JFIF") + hex("01 01 00 00 01 00 01 00 00")); }

// Offsets in the TIFF data count from its own first byte, which comes after these 6 identifier
// bytes.
Bytes app1_exif(const Bytes &tiff) { return segment(0xFFE1, text("Exif") + zeros(2) + tiff); }

Bytes app1_xmp(const std::string &packet) {
    return segment(0xFFE1, textz("http://ns.adobe.com/xap/1.0/") + text(packet));
}

Bytes sof0(uint16_t width, uint16_t height) {
    // A frame header names the height before the width. The digits describe three components, the
    // first sampled 2x2 and the others 1x1.
    return segment(0xFFC0, Bytes{8} + be16(height) + be16(width) +
                               hex("03 01 22 00 02 11 01 03 11 01"));
}

Bytes app2_fpxr(uint8_t kind, uint16_t stream, uint32_t stream_offset, const Bytes &data,
                uint8_t version) {
    return segment(0xFFE2, textz("FPXR") + Bytes{version, kind} + be16(stream) +
                               be32(stream_offset) + data);
}

Bytes fpxr_propset(uint32_t sections, uint16_t bom, uint16_t format) {
    // Only the 28-byte header is made; the sections it announces are for the caller to append.
    return le16(bom) + le16(format) + le32(0x00020005) + zeros(16) + le32(sections);
}

Bytes wave(size_t n) {
    Bytes samples(n);
    for (size_t i = 0; i < n; i++) samples[i] = (uint8_t)(i * 7 + 1);
    // Describes uncompressed mono sound with 8000 one-byte samples a second, so the byte rate
    // equals the sample rate.
    Bytes fmt = text("fmt ") + le32(16) + le16(1) + le16(1) + le32(8000) + le32(8000) + le16(1) +
                le16(8);
    Bytes body = text("WAVE") + fmt + text("data") + le32((uint32_t)n) + samples;
    // The RIFF size leaves out its own 8-byte header: 10 samples give 4 + 24 + 8 + 10 = 46.
    return text("RIFF") + le32((uint32_t)body.size()) + body;
}

Bytes ps_resource(uint16_t id, const Bytes &data, const std::string &name) {
    Bytes b = text("8BIM") + be16(id);
    Bytes pname = Bytes{(uint8_t)name.size()} + text(name);
    // The padding counts the length byte too: an empty name becomes 00 00, while "abc" already
    // fills 4 bytes and gets none.
    if (pname.size() & 1) pname.push_back(0);
    b += pname;
    b += be32((uint32_t)data.size());
    b += data;
    // The pad byte is not part of the size written before the data.
    if (data.size() & 1) b.push_back(0);
    return b;
}

Bytes iim(uint8_t record, uint8_t dataset, const Bytes &data) {
    // The data must stay below 32768 bytes, because IIM uses the top bit of the length to mark an
    // extended dataset.
    return Bytes{0x1C, record, dataset} + be16((uint16_t)data.size()) + data;
}

Bytes app13_photoshop(const Bytes &resources) {
    return segment(0xFFED, textz("Photoshop 3.0") + resources);
}

Bytes jpeg(const std::vector<Bytes> &segments, const Bytes &scan) {
    Bytes b = hex("FF D8");
    for (const Bytes &s : segments) b += s;
    b += segment(0xFFDA, hex("01 01 00 00 3F 00"));
    // The scan goes in unchanged, so an FF meant as image data must already be followed by 00.
    b += scan;
    b += hex("FF D9");
    return b;
}

Bytes jpeg(std::initializer_list<Bytes> segments, const Bytes &scan) {
    return jpeg(std::vector<Bytes>(segments), scan);
}

// ---------------------------------------------------------------------------
// Other containers

Bytes raf(const Bytes &jpeg_file) {
    Bytes h = text("FUJIFILMCCD-RAW 0201FF383501");
    h.resize(84, 0);
    // The padding puts the offset of the JPEG at byte 84 and its length at byte 88.
    h += be32(RAF_JPEG_OFFSET);
    h += be32((uint32_t)jpeg_file.size());
    h.resize(RAF_JPEG_OFFSET, 0);
    return h + jpeg_file;
}

Bytes mrw_block(const std::string &tag3, const Bytes &data) {
    return Bytes{0} + text(tag3.substr(0, 3)) + be32((uint32_t)data.size()) + data;
}

Bytes mrw(const std::vector<Bytes> &blocks, const Bytes &image) {
    Bytes area;
    for (const Bytes &b : blocks) area += b;
    // The length covers the blocks alone, so the image starts at 8 plus that length.
    return Bytes{0} + text("MRM") + be32((uint32_t)area.size()) + area + image;
}

Bytes ciff_heap(const std::vector<CiffEntry> &entries) {
    Bytes data;
    Bytes dir = le16((uint16_t)entries.size());
    for (const CiffEntry &e : entries) {
        // This tag bit marks a value kept in the directory entry itself: its 8 bytes take the
        // place of size and offset, shorter data being filled with zeros and longer data cut.
        if (e.tag & 0x4000) {
            Bytes inside = e.data;
            inside.resize(8, 0);
            dir += le16(e.tag) + inside;
            continue;
        }
        dir += le16(e.tag) + le32((uint32_t)e.data.size()) + le32((uint32_t)data.size());
        data += e.data;
    }
    // The heap ends with the offset of its directory, which equals the size of the data before it.
    // Values of 5 and 3 bytes get offsets 0 and 5, and the last number is 8.
    return data + dir + le32((uint32_t)data.size());
}

Bytes crw_file(const Bytes &root_heap) {
    Bytes b = text("II") + le32(CRW_HEADER_LENGTH) + text("HEAPCCDR") + le16(1) + le16(2);
    b.resize(CRW_HEADER_LENGTH, 0);
    return b + root_heap;
}

Bytes crw(const Bytes &properties_heap, const Bytes &thumbnail) {
    // Offsets in a heap count from that heap's start, so the inner heap can be built first and put
    // in as plain data.
    return crw_file(ciff_heap({{0x2007, thumbnail}, {0x300A, properties_heap}}));
}

Bytes eps_dos(const std::string &postscript, const Bytes &tiff) {
    uint32_t ps_len = (uint32_t)postscript.size();
    // These fields add up to 30 bytes, and EPS_DOS_HEADER_LENGTH must match, as the PostScript
    // follows without padding. The zero pair says there is no metafile, and FFFF tells readers to
    // ignore the checksum.
    Bytes b = hex("C5 D0 D3 C6") + le32(EPS_DOS_HEADER_LENGTH) + le32(ps_len) + le32(0) + le32(0) +
              le32(EPS_DOS_HEADER_LENGTH + ps_len) + le32((uint32_t)tiff.size()) + le16(0xFFFF);
    return b + text(postscript) + tiff;
}

Bytes epsf(const Bytes &photoshop_block, size_t bytes_per_line) {
    std::string s = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n";
    // The number counts the binary bytes, not the hex digits that stand for them. bytes_per_line
    // must be at least 1, or the loop below would not advance.
    s += "%BeginPhotoshop: " + std::to_string(photoshop_block.size()) + "\n";
    char t[3];
    for (size_t i = 0; i < photoshop_block.size(); i += bytes_per_line) {
        s += "% ";
        for (size_t k = i; k < i + bytes_per_line && k < photoshop_block.size(); k++) {
            snprintf(t, sizeof t, "%02X", photoshop_block[k]);
            s += t;
        }
        s += "\n";
    }
    s += "%EndPhotoshop\n%%EOF\n";
    return text(s);
}

// ---------------------------------------------------------------------------
// Files

TempDir::TempDir() {
    const char *tmp = getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/pixlore_test_XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable, terminated copy of the
    // template.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code form reports failure without throwing, which a destructor must not do; the
    // result is dropped.
    std::filesystem::remove_all(path_, ec);
}

bool TempDir::remove() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    // A directory that is already gone is no error, so a second call also returns true.
    return !ec;
}

std::string TempDir::file(const std::string &name) const { return path_ + "/" + name; }

std::string TempDir::write(const std::string &name, const Bytes &b) const {
    std::string p = file(name);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write((const char *)b.data(), (std::streamsize)b.size());
    // This also catches a failed open, since such a stream stays in the failed state.
    if (!out) throw std::runtime_error("cannot write " + p);
    return p;
}

// A file that cannot be opened gives empty bytes, just as an empty file does.
Bytes read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string names_in(const std::string &dir) {
    std::vector<std::string> names;
    DIR *d = opendir(dir.c_str());
    for (struct dirent *e = d ? readdir(d) : nullptr; e; e = readdir(d))
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    if (d) closedir(d);
    // readdir promises no order; sorting makes the result fit for comparison with a fixed text.
    std::sort(names.begin(), names.end());
    std::string s;
    for (const std::string &n : names) s += (s.empty() ? "" : " ") + n;
    return s;
}

}  // namespace blob
