// Test fixtures built in memory: TIFF structures in either byte order (IFD
// entries, chains, sub-IFDs, maker notes, hostile offsets and counts), JPEG
// files with any segments (EXIF, XMP, FlashPix, Photoshop/IPTC, frame
// headers), and the other containers (RAF, MRW, CRW, DOS EPS, EPSF-3.0).
//
//   using namespace blob;
//   Tiff t(MM);
//   t.ifd({ascii(0x010F, "Canon"), sub(0x8769, 1)});  // IFD number 0: IFD0
//   t.ifd({rationals(0x829A, {{1, 60}})});           // IFD number 1: the EXIF IFD
//   Bytes file = jpeg({app1_exif(t.build())});
//   TempDir dir; std::string path = dir.write("a.jpg", file);
#ifndef PIXLORE_TESTS_SUPPORT_BLOB_H
#define PIXLORE_TESTS_SUPPORT_BLOB_H

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace blob {

// A byte vector of this namespace, so that + and += below are found from any
// namespace.
struct Bytes : std::vector<uint8_t> {
    using std::vector<uint8_t>::vector;
    Bytes() = default;
    Bytes(const std::vector<uint8_t> &v) : std::vector<uint8_t>(v) {}
};

const bool II = false;  // little-endian
const bool MM = true;   // big-endian

// ---------------------------------------------------------------------------
// Bytes

Bytes u16(uint16_t v, bool big_endian);
Bytes u32(uint32_t v, bool big_endian);
inline Bytes be16(uint16_t v) { return u16(v, MM); }
inline Bytes le16(uint16_t v) { return u16(v, II); }
inline Bytes be32(uint32_t v) { return u32(v, MM); }
inline Bytes le32(uint32_t v) { return u32(v, II); }
Bytes text(const std::string &s);            // the characters, no NUL
Bytes textz(const std::string &s);           // the characters and a NUL
Bytes hex(const std::string &digits);        // "FF D8 ff" (blanks ignored)
Bytes zeros(size_t n);
Bytes cat(std::initializer_list<Bytes> parts);
Bytes &operator+=(Bytes &a, const Bytes &b);
Bytes operator+(Bytes a, const Bytes &b);
std::string to_hex(const Bytes &b);          // "ff d8 ..." for failure messages

// ---------------------------------------------------------------------------
// TIFF structures

// How a maker note's IFD offsets count.
enum NoteBase {
    NOTE_TIFF_BASE,   // from the TIFF header, like the main IFDs
    NOTE_START_BASE,  // from the first byte of the maker note value
};

// One IFD entry. Build entries with the makers below, then change count or
// type freely for hostile cases: what is written as the value comes from the
// data, never from the count.
struct Entry {
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    Bytes data;                   // value bytes as stored (already in file order)
    std::vector<uint64_t> nums;   // or: numbers written with the type's size in the TIFF's order
    bool numeric = false;         // nums holds the value
    int64_t field = -1;           // >= 0: the 4-byte value field, written as is (any offset)
    int ifd = -1;                 // >= 0: the value is the offset of this IFD
    int note = -1;                // >= 0: the value is prefix + this IFD, laid out inside it
    NoteBase note_base = NOTE_TIFF_BASE;
    Bytes note_suffix;            // bytes after the note's IFD, inside the note (a trailer)
};

Entry ascii(uint16_t tag, const std::string &s);                         // type 2, NUL added
Entry bytes(uint16_t tag, const Bytes &b);                               // type 1
Entry undefined(uint16_t tag, const Bytes &b);                           // type 7
Entry shorts(uint16_t tag, std::initializer_list<uint16_t> v);           // type 3
Entry longs(uint16_t tag, std::initializer_list<uint32_t> v);            // type 4
Entry sshorts(uint16_t tag, std::initializer_list<int16_t> v);           // type 8
Entry slongs(uint16_t tag, std::initializer_list<int32_t> v);            // type 9
Entry rationals(uint16_t tag, std::initializer_list<std::pair<uint32_t, uint32_t>> v);  // type 5
Entry srationals(uint16_t tag, std::initializer_list<std::pair<int32_t, int32_t>> v);   // type 10
// Any type and count with numbers (rationals: numerator, denominator, ...).
Entry numbers(uint16_t tag, uint16_t type, std::vector<uint64_t> v);
// Any type and count with value bytes as stored (in file order).
Entry raw(uint16_t tag, uint16_t type, uint32_t count, const Bytes &data);
// Any type and count with the 4-byte value field given (an offset anywhere).
Entry field(uint16_t tag, uint16_t type, uint32_t count, uint32_t value_field);
// A LONG pointer to IFD number ifd (sub-IFD, EXIF, GPS, interoperability).
Entry sub(uint16_t tag, int ifd);
// An UNDEFINED maker note: prefix bytes (a signature, possibly empty), then
// IFD number ifd laid out inside the value with its own values, then the
// suffix bytes.
Entry note(uint16_t tag, const Bytes &prefix, int ifd, NoteBase base = NOTE_TIFF_BASE, const Bytes &suffix = {});

// Size in bytes of one value of a TIFF type (1 for unknown types).
uint32_t type_size(uint16_t type);

class Tiff {
  public:
    explicit Tiff(bool big_endian = II);

    bool big_endian;
    uint16_t magic = 42;      // 16-bit number after the byte-order mark
    int64_t ifd0_raw = -1;    // >= 0: IFD0 offset written as is
    int root = -1;            // >= 0: the IFD that the header points at
    uint32_t gap = 0;         // zero bytes between the header and the first IFD

    // Adds an IFD and returns its number. An IFD that a note entry embeds is
    // laid out inside that note; the others follow the header in the order
    // added, each with its values behind it. The header points at root, or
    // else at the first of them.
    int ifd(std::vector<Entry> entries);
    std::vector<Entry> &entries(int ifd);
    // The next-IFD offset of from points at IFD to (IFD0 -> IFD1 chains).
    Tiff &chain(int from, int to);
    // The next-IFD offset of from is written as is (loops, offsets anywhere).
    Tiff &next_raw(int from, uint32_t offset);
    // The entry count of IFD i is written as is; the entries stay as given.
    Tiff &count_raw(int i, uint16_t count);

    Bytes build();

    // After build: TIFF offsets of IFD i and of entry e's value in IFD i
    // (of the value field when the value fits in it). Maker-note IFDs with
    // NOTE_START_BASE are given as TIFF offsets too.
    uint32_t ifd_offset(int i) const;
    uint32_t value_offset(int i, int e) const;

  private:
    struct Dir {
        std::vector<Entry> entries;
        int next = -1;
        int64_t next_raw = -1;
        int32_t count_raw = -1;
        bool embedded = false;
    };
    std::vector<Dir> dirs_;
    std::vector<uint32_t> pos_;                  // absolute position of each IFD
    std::vector<uint32_t> base_;                 // position its offsets count from
    std::vector<std::vector<uint32_t>> vpos_;    // position of each entry's value
    Bytes value_bytes(const Entry &e) const;     // for data and numbers
    uint32_t value_size(const Entry &e) const;
    uint32_t dir_size(int i) const;
    void place(int i, uint32_t at, uint32_t base);
    void emit(int i, Bytes &out) const;
};

// ---------------------------------------------------------------------------
// JPEG files

// A segment: marker, big-endian length (data + 2), data.
Bytes segment(uint16_t marker, const Bytes &data);
// A segment whose length field is given (hostile lengths).
Bytes segment_len(uint16_t marker, uint16_t length, const Bytes &data);
Bytes app0_jfif();
Bytes app1_exif(const Bytes &tiff);                 // "Exif\0\0" + TIFF
Bytes app1_xmp(const std::string &packet);          // XMP signature + packet
Bytes sof0(uint16_t width, uint16_t height);        // baseline frame header, 3 components
// FlashPix APP2 segment: "FPXR\0", version, kind, stream index, offset in the stream, data.
Bytes app2_fpxr(uint8_t kind, uint16_t stream, uint32_t stream_offset, const Bytes &data,
                uint8_t version = 0);
// The 28-byte property-set header of a stream's first segment.
Bytes fpxr_propset(uint32_t sections = 1, uint16_t bom = 0xFFFE, uint16_t format = 0);
// A RIFF/WAVE file of n sample bytes.
Bytes wave(size_t n);
// Photoshop image resource: "8BIM", id, name (Pascal, even), size, data (even).
Bytes ps_resource(uint16_t id, const Bytes &data, const std::string &name = "");
// IIM dataset: 0x1C, record, dataset, length, data.
Bytes iim(uint8_t record, uint8_t dataset, const Bytes &data);
Bytes app13_photoshop(const Bytes &resources);      // "Photoshop 3.0\0" + resources
// SOI, the segments, an SOS segment, scan bytes, EOI.
Bytes jpeg(std::initializer_list<Bytes> segments, const Bytes &scan = Bytes{0x12, 0x34});
Bytes jpeg(const std::vector<Bytes> &segments, const Bytes &scan = Bytes{0x12, 0x34});

// ---------------------------------------------------------------------------
// Other containers

// Fujifilm RAF: 160-byte header ("FUJIFILMCCD-RAW ", the JPEG's offset as a
// big-endian 32-bit number at 84, so its low half is at 86), then the JPEG.
Bytes raf(const Bytes &jpeg_file);
const uint32_t RAF_JPEG_OFFSET = 160;
// Minolta MRW block: a NUL and three letters, big-endian length, data.
Bytes mrw_block(const std::string &tag3, const Bytes &data);
// MRW file: "\0MRM", length of the blocks, the blocks, then image bytes.
Bytes mrw(const std::vector<Bytes> &blocks, const Bytes &image = Bytes{0xAA, 0xBB});
// Canon CIFF heap (little-endian): the entries' data one after the other,
// then the directory (16-bit count, 10-byte entries: tag, size, offset inside
// the heap) and the directory's offset as the last 4 bytes. An entry whose
// tag has bit 14 set keeps its data (8 bytes) in the entry itself; a sub-heap
// entry's data is a ciff_heap of its own.
struct CiffEntry {
    uint16_t tag;
    Bytes data;
};
Bytes ciff_heap(const std::vector<CiffEntry> &entries);
// Canon CRW (little-endian): header (length 26, "HEAPCCDR") and the root
// heap holding the JPEG record 0x2007 (the thumbnail) and the image
// properties heap 0x300A, so that the file's tail holds the thumbnail's
// length (22 bytes before the end) and start (18), the properties heap's
// start (8) and the root directory's offset (4), relative to the header.
Bytes crw(const Bytes &properties_heap, const Bytes &thumbnail = Bytes{});
// A CRW file with the given root heap.
Bytes crw_file(const Bytes &root_heap);
const uint32_t CRW_HEADER_LENGTH = 26;
// DOS EPS: the 30-byte binary header (PostScript and TIFF offsets and
// lengths, little-endian), the PostScript text, then the TIFF preview.
Bytes eps_dos(const std::string &postscript, const Bytes &tiff);
const uint32_t EPS_DOS_HEADER_LENGTH = 30;
// EPSF-3.0 text with a Photoshop block as "% " hexadecimal comment lines
// (bytes_per_line bytes each) after "%BeginPhotoshop: n".
Bytes epsf(const Bytes &photoshop_block, size_t bytes_per_line = 32);

// ---------------------------------------------------------------------------
// Files

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const;            // path/name
    std::string write(const std::string &name, const Bytes &b) const;  // writes, returns path/name
    // Removes the directory and everything in it now, for a test that checks
    // the removal; false when that fails.
    bool remove();

  private:
    std::string path_;
};

Bytes read_file(const std::string &path);

// The names in a directory (but "." and ".."), sorted, joined with blanks.
std::string names_in(const std::string &dir);

}  // namespace blob

#endif
