// The edit fixtures: TIFF data laid out with blocks that know where they
// land, so that maker notes can hold sub-directories, trailers and offsets
// moved by an earlier editor, as real files do.
#include "support/edit_fixtures.h"

#include <algorithm>
#include <stdexcept>

namespace fixtures {

using namespace blob;

namespace {

// Builds small JPEG and TIFF files in memory, each with one awkward trait that an edit or a copy
// has to cope with. A value is either ready bytes or a block, a function that gets the offset
// where it will land and returns its bytes; that lets directories, notes and images nest and still
// hold right, or deliberately wrong, offsets. layout_ifd places one directory and calls the blocks
// in it, ifd_block sorts and wraps a directory as a block, and tiff starts the chain at offset 8.
// edit_fixtures collects the finished files under their names, and edit_fixture picks one of them.
const uint16_t T_BYTE = 1, T_ASCII = 2, T_SHORT = 3, T_LONG = 4, T_RATIONAL = 5, T_UNDEFINED = 7, T_SLONG = 9;

// The divisor that turns a value's byte length into an entry's count.
uint32_t size_of(uint16_t type) { return blob::type_size(type); }

// Brings b to exactly n bytes: zeros are added behind a shorter value, and a longer one is cut to
// its first n bytes.
Bytes pad_to(Bytes b, size_t n) {
    b.resize(n, 0);
    return b;
}

}  // namespace

// Count 0 makes layout_ifd derive the count from the bytes, the closing NUL included: "Canon"
// gives 6.
Entry ascii(uint16_t tag, const std::string &s) { return Entry{tag, T_ASCII, 0, textz(s), nullptr, false, -1}; }

// A text in a field of fixed width: "Canon EOS 40D" with n = 32 is 13 characters and 19 NULs,
// count 32. A text of n or more characters fills the field and leaves no NUL.
Entry ascii_n(uint16_t tag, const std::string &s, size_t n) {
    return Entry{tag, T_ASCII, 0, pad_to(text(s), n), nullptr, false, -1};
}

// The bytes go in as given, whatever the byte order, and the count is their number. Up to 4 bytes,
// such as a version "0230", end up in the entry itself.
Entry undef(uint16_t tag, const Bytes &b) { return Entry{tag, T_UNDEFINED, 0, b, nullptr, false, -1}; }

// The numbers are encoded here and not at layout, so be has to match the order that the directory
// holding the entry is laid out with.
Entry shorts(uint16_t tag, const std::vector<uint16_t> &v, bool be) {
    Bytes b;
    for (uint16_t x : v) b += u16(x, be);
    return Entry{tag, T_SHORT, 0, b, nullptr, false, -1};
}

// One number is 4 bytes and stays in the entry's value field; two or more are stored outside it.
// Code that measures a directory and then changes a single LONG relies on this.
Entry longs(uint16_t tag, const std::vector<uint32_t> &v, bool be) {
    Bytes b;
    for (uint32_t x : v) b += u32(x, be);
    return Entry{tag, T_LONG, 0, b, nullptr, false, -1};
}

// Each pair takes 8 bytes, so a rational is stored outside the entry even when there is only one.
Entry rationals(uint16_t tag, const std::vector<std::pair<uint32_t, uint32_t>> &v, bool be) {
    Bytes b;
    for (auto &r : v) b += u32(r.first, be) + u32(r.second, be);
    return Entry{tag, T_RATIONAL, 0, b, nullptr, false, -1};
}

// A LONG holding the offset where the block lands. The pointer flag keeps the count at 1 however
// long the block is. Image strips and thumbnails use it too, since their offsets are stored in the
// same way.
Entry sub_ifd(uint16_t tag, Block ifd) { return Entry{tag, T_LONG, 1, {}, std::move(ifd), true, -1}; }

// A value whose bytes depend on where they land, such as a maker note with offsets from the TIFF
// header. Its count is the length of what the block returns, so prefix, directory, values and any
// trailer are all inside the value.
Entry undef_block(uint16_t tag, Block b) { return Entry{tag, T_UNDEFINED, 0, {}, std::move(b), false, -1}; }

// Lays out prefix, directory and values as one run of bytes that begins at offset `at`. The
// offsets written are computed from `at` alone, so a caller that passes something other than the
// real position gets offsets wrong by that difference; the moved maker notes are made this way.
// Entries are written in the order given, so a caller that does not go through ifd_block has to
// pass them by ascending tag.
Bytes layout_ifd(const std::vector<Entry> &entries, bool be, uint32_t at, const Bytes &prefix, const Block &next) {
    const uint32_t n = (uint32_t)entries.size();
    Bytes head = prefix + u16((uint16_t)n, be);
    Bytes data;
    // Values start behind the prefix, the 2-byte count, 12 bytes per entry and the 4-byte next-IFD
    // offset. An IFD at 8 with 7 entries and no prefix has its values from 8 + 2 + 84 + 4 = 98.
    uint32_t data_at = at + (uint32_t)prefix.size() + 2 + 12 * n + 4;
    // Offsets of the values stored outside their entries, for later entries that share them. It
    // stays 0 for an inline value and for an entry that shares another's.
    std::vector<uint32_t> value_at(n, 0);
    // Pads so that the next value starts at an even offset, as TIFF asks. The test is on the
    // offset and not on the length of data, because the directory itself may begin at an odd one.
    auto align = [&] {
        if ((data_at + data.size()) & 1) data.push_back(0);
    };
    align();
    for (uint32_t k = 0; k < n; k++) {
        const Entry &e = entries[k];
        Bytes value = e.data;
        uint32_t field = 0;
        bool inline_value = false;
        if (e.block) {
            // The padding has to come before pos is taken: the block builds its own offsets from
            // pos, and they hold only if its bytes really start there.
            align();
            uint32_t pos = data_at + (uint32_t)data.size();
            value = e.block(pos);
            data += value;
            value_at[k] = field = pos;
        } else if (e.same_as >= 0) {
            // No bytes are added here: the entry repeats the earlier one's offset and takes the
            // count from its data. The earlier entry therefore has to own ready bytes of more than
            // 4, as an inline value leaves offset 0 to copy. This case is tested before the size,
            // so bytes the sharing entry still carries itself are ignored.
            field = value_at[(size_t)e.same_as];
            value = entries[(size_t)e.same_as].data;
        } else if (value.size() <= 4) {
            // Four bytes or fewer go in the value field itself, where TIFF readers expect them;
            // nothing is added to data and no offset is recorded.
            inline_value = true;
        } else {
            align();
            // The offset is taken after the padding and before the value is appended, so it names
            // the value's first byte.
            value_at[k] = field = data_at + (uint32_t)data.size();
            data += value;
        }
        // A pointer counts 1, a given count is written as it is, and 0 means derive it: three
        // LONGs are 12 bytes, 12 / 4 = 3. A given count may be less than the bytes stored, which
        // is how a note gets data beyond its own end. The division drops a remainder, so data has
        // to be a whole number of values.
        uint32_t count = e.pointer ? 1 : e.count != 0 ? e.count : (uint32_t)(value.size() / size_of(e.type));
        head += u16(e.tag, be) + u16(e.type, be) + u32(count, be);
        // An inline value sits at the start of the 4-byte field in either byte order: the SHORT 2
        // in big-endian becomes 00 02 00 00. It must not be written as a 32-bit number, which
        // would put it in the last two bytes.
        head += inline_value ? pad_to(value, 4) : u32(field, be);
    }
    Bytes out;
    if (next) {
        // The next directory goes behind all values of this one. Its offset belongs between the
        // entries and the values, so the padding must be settled before pos is computed and the
        // parts are joined.
        align();
        uint32_t pos = data_at + (uint32_t)data.size();
        out = head + u32(pos, be) + data + next(pos);
    } else {
        // A next-IFD offset of 0 ends the chain.
        out = head + u32(0, be) + data;
    }
    return out;
}

// Makes a directory that can be laid out at any offset, and more than once, since the returned
// function holds its own copies of the entries, prefix and next block. Callers may list entries in
// any order.
Block ifd_block(std::vector<Entry> entries, bool be, Bytes prefix, Block next) {
    // TIFF wants entries by ascending tag, and the values are stored in the same order. The sort
    // does not keep the order of equal tags, so a tag should be given once.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.tag < b.tag; });
    // Checked after the sort because same_as is an index into the sorted entries. Layout fills
    // value_at from first to last, so a reference to the entry itself or to a later one would find
    // no offset yet. The error comes when the block is made, not when it is laid out.
    for (size_t k = 0; k < entries.size(); k++)
        if (entries[k].same_as >= 0 && (size_t)entries[k].same_as >= k)
            throw std::logic_error("an entry can share only the value of an earlier entry");
    return [=](uint32_t at) { return layout_ifd(entries, be, at, prefix, next); };
}

// The header takes 2 + 2 + 4 = 8 bytes, which is why 8 is both the offset written and the one IFD0
// is laid out at. The two have to change together. A Nikon note uses this as well for the TIFF
// header of its own.
Bytes tiff(bool be, const Block &ifd0) {
    return text(be ? "MM" : "II") + u16(42, be) + u32(8, be) + ifd0(8);
}

// Makes the note as an editor leaves it that moved it by shift bytes and kept its offsets. The
// byte order is the note's own and need not be that of the file around it. An even shift keeps the
// padding the same as for a note in its real place.
Block canon_note(bool be, int32_t shift, bool trailer) {
    // 46 SHORTs are 92 bytes, the number stored in the first of them. A change of the length needs
    // both.
    std::vector<uint16_t> settings(46, 0);
    settings[0] = 92;  // its own length in bytes
    settings[1] = 2;   // macro mode: normal
    settings[3] = 3;   // quality: fine
    settings[4] = 0;   // flash off
    settings[7] = 1;   // focus: AI servo
    settings[10] = 0;  // image size: large
    settings[11] = 1;  // easy mode: manual
    settings[13] = 0;
    settings[16] = 15;  // ISO auto
    settings[17] = 3;   // evaluative metering
    settings[20] = 3;   // exposure mode: Av
    settings[22] = 1;   // lens type
    settings[23] = 55;  // focal lengths
    settings[24] = 18;
    settings[25] = 1;
    // The same rule as above: 34 SHORTs, 68 bytes.
    std::vector<uint16_t> shot(34, 0);
    shot[0] = 68;
    shot[1] = 160;  // auto ISO
    shot[2] = 192;  // base ISO
    shot[4] = 160;  // target aperture
    shot[5] = 224;  // target exposure time
    shot[7] = 0;    // white balance: auto
    std::vector<Entry> e = {
        shorts(0x0001, settings, be),
        shorts(0x0004, shot, be),
        ascii_n(0x0006, "Canon EOS 40D", 32),
        ascii_n(0x0007, "Firmware Version 1.1.1", 32),
        longs(0x0008, {1001234}, be),
        ascii_n(0x0009, "Fixture Owner", 32),
        longs(0x000C, {620123456}, be),
    };
    Block ifd = ifd_block(e, be);
    return [=](uint32_t at) {
        // The place the offsets claim for the note. With the note at 288 and a shift of 128 it is
        // 160, so each value offset is 128 too low. The subtraction is done in signed 64 bits;
        // shift must not exceed `at`, or the result wraps to a huge offset.
        uint32_t as_if = (uint32_t)((int64_t)at - shift);
        Bytes b = ifd(as_if);
        // The trailer is 8 bytes: byte order, 42 and the offset the note was written for. A reader
        // gets the shift back as the note's real offset less this one, 288 - 160 = 128. With shift
        // 0 both are equal. It is part of the block, so the note's count covers it.
        if (trailer) b += text(be ? "MM" : "II") + u16(42, be) + u32(as_if, be);
        return b;
    };
}

namespace {

// The IFD0 and Exif IFD of every fixture, around the Exif IFD's extra entries.
Bytes exif_tiff(bool be, const std::string &make, const std::string &model, std::vector<Entry> exif_extra,
                Block ifd1 = nullptr, std::vector<Entry> ifd0_extra = {}) {
    // The note and other extra entries join these five and are sorted in by tag. All five come
    // before 0x927C, so their values lie in front of a maker note and their size decides where it
    // lands.
    std::vector<Entry> exif = {
        rationals(0x829A, {{1, 60}}, be),
        rationals(0x829D, {{56, 10}}, be),
        ascii(0x9003, "2021:06:07 08:09:10"),
        ascii(0x9004, "2021:06:07 08:09:10"),
        undef(0x9000, text("0230")),
    };
    exif.insert(exif.end(), exif_extra.begin(), exif_extra.end());
    // With make "Canon" and model "Canon EOS 40D" the values run from 98 to 154, where the Exif
    // IFD starts. Its six entries put its values at 154 + 78 = 232, and 56 bytes of them put the
    // note at 288. Any change to these fields moves the note in every fixture made here.
    std::vector<Entry> ifd0 = {
        ascii(0x010F, make),
        ascii(0x0110, model),
        rationals(0x011A, {{72, 1}}, be),
        rationals(0x011B, {{72, 1}}, be),
        shorts(0x0128, {2}, be),
        ascii(0x0132, "2021:06:07 08:09:10"),
        sub_ifd(0x8769, ifd_block(exif, be)),
    };
    ifd0.insert(ifd0.end(), ifd0_extra.begin(), ifd0_extra.end());
    // An empty ifd1 gives next offset 0, so the file has IFD0 alone; otherwise IFD1 follows behind
    // IFD0's values, the Exif IFD among them.
    return tiff(be, ifd_block(ifd0, be, {}, ifd1));
}

// The EXIF segment comes first and the segments of `more` follow it directly, in their order. The
// fixture with a value past its segment counts on that, as it points into the first of them.
Bytes exif_jpeg(const Bytes &tiff_data, std::vector<Bytes> more = {}) {
    std::vector<Bytes> segments = {app1_exif(tiff_data)};
    segments.insert(segments.end(), more.begin(), more.end());
    segments.push_back(sof0(8, 8));
    return jpeg(segments);
}

// The two sub-directories are UNDEFINED values, with their byte length as count, instead of LONG
// pointers. Each gets its offset in the whole TIFF, so its inner offsets count from the TIFF
// header and not from the note or the sub-directory.
std::vector<Entry> olympus_entries(bool be) {
    Block equipment = ifd_block({undef(0x0000, text("0100")), ascii(0x0100, "D4040"),
                                 ascii_n(0x0101, "143008611                      ", 32),
                                 rationals(0x0103, {{2160, 100}}, be),
                                 ascii_n(0x0202, "050105886                      ", 32)},
                                be);
    Block settings = ifd_block({undef(0x0000, text("0100")), longs(0x0100, {0}, be), shorts(0x0200, {1}, be),
                                shorts(0x0301, {0}, be)},
                               be);
    return {
        longs(0x0200, {2, 2, 0}, be),
        shorts(0x0201, {3}, be),
        ascii(0x0207, "D4040"),
        undef(0x0209, pad_to(text("OLYMPUS DIGITAL CAMERA         "), 32)),
        undef_block(0x2010, equipment),
        undef_block(0x2020, settings),
    };
}

// A dataset of record 2, the application record, which holds captions, credits and keywords.
Bytes iim_text(uint8_t dataset, const std::string &s) { return iim(2, dataset, text(s)); }

// Record version 4 as a big-endian 16-bit number. Each IPTC block here starts with it.
Bytes iim_version() { return iim(2, 0, be16(4)); }

// A Nikon type-3 maker note: "Nikon" 0 2 0 0 0, then a TIFF header of its
// own that its offsets count from, and its IFD: the usual fields and `tag`,
// a directory pointer to `gap` bytes past the note's end. The note's count
// covers these bytes only; behind them come `gap` zero bytes and
// behind(at), laid out at that offset from the note's header: data the note
// reaches beyond its count.
Entry nikon3_note_reaching(bool be, uint16_t tag, uint32_t gap, const std::function<Bytes(uint32_t at)> &behind) {
    std::vector<Entry> fields = {undef(0x0001, text("0210")), shorts(0x0002, {0, 200}, be), ascii(0x0004, "FINE  "),
                                 ascii(0x0005, "AUTO        "), ascii(0x0007, "AF-S  "),
                                 ascii(0x0008, "NORMAL      "), longs(tag, {0}, be)};
    // Measures the note from its inner header on. The pointer is one inline LONG, so the second
    // layout with the real number has the same length, and end stays right.
    const uint32_t end = (uint32_t)tiff(be, ifd_block(fields, be)).size();
    fields.back() = longs(tag, {end + gap}, be);
    // The 10 signature bytes lie before the inner header. Offsets do not count them, but the
    // note's length does.
    const Bytes note = text("Nikon") + hex("00 02 00 00 00") + tiff(be, ifd_block(fields, be));
    // behind gets an offset from the inner header, end + gap, the same number the pointer field
    // holds, so a directory built there has offsets on the same base.
    const Bytes reached = Bytes(gap, 0) + behind(end + gap);
    // The explicit count covers the note alone, while the block returns the reached bytes too. The
    // layout reserves room for both, and the next value goes behind them. The block ignores its
    // position because the note's offsets count from its own header, not from the file's.
    return Entry{0x927C, T_UNDEFINED, (uint32_t)note.size(), {}, [=](uint32_t) { return note + reached; }, false, -1};
}

// The Exif IFD's extra entries of the fixtures whose note reaches beyond
// its count: the note, and after it values a rewrite lays out anew, which
// would land on what the note reaches if that were not kept (and an
// interoperability IFD, unless only values may follow).
std::vector<Entry> after_note(const Entry &note, bool be, bool interop = true) {
    // All these tags are above 0x927C, so after sorting their values are stored behind the note
    // and what it reaches. A tag below it would be stored in front and test nothing.
    std::vector<Entry> e = {
        note,
        ascii(0xA004, "DSC00001.WAV"),
        rationals(0xA20B, {{32, 10}}, be),
        rationals(0xA20E, {{4000, 7}}, be),
        rationals(0xA20F, {{3000, 7}}, be),
        rationals(0xA404, {{15, 10}}, be),
        ascii(0xA420, "0123456789abcdef0123456789abcdef"),
    };
    // Left out for a note whose wrong offsets point into the bytes behind it, so that they fall on
    // plain values and not on a directory.
    if (interop) e.push_back(sub_ifd(0xA005, ifd_block({ascii(0x0001, "R98"), undef(0x0002, text("0100"))}, be)));
    return e;
}

// The fixtures' Artist: long enough that a one-letter one makes IFD0 shrink.
const char *const FIXTURE_ARTIST = "Fixture Photographer";

// Sets the value field of the entry with `tag` in the Exif IFD of TIFF
// data t (IFD0 at offset 8).
void set_exif_entry_field(Bytes &t, bool be, uint16_t tag, uint32_t value) {
    // Reads an n-byte number at an offset in the given order. at() throws when the offset lies
    // outside the data.
    auto get = [&](size_t at, int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; i++) v = be ? v << 8 | t.at(at + i) : v | (uint32_t)t.at(at + i) << (8 * i);
        return v;
    };
    // Gives the offset of the 12-byte entry, not of its value. A tag that is absent throws, so a
    // changed fixture fails at once and is not patched in the wrong place.
    auto find = [&](uint32_t ifd, uint16_t wanted) -> size_t {
        uint32_t n = get(ifd, 2);
        for (uint32_t k = 0; k < n; k++)
            if (get(ifd + 2 + 12 * k, 2) == wanted) return ifd + 2 + 12 * k;
        throw std::logic_error("no such entry");
    };
    // The value field is 8 bytes into an entry, behind tag, type and count. The inner find reads
    // it from IFD0's 0x8769 entry to get the Exif IFD's offset, and the outer one searches there.
    size_t entry = find(get(find(8, 0x8769) + 8, 4), tag);
    Bytes v = u32(value, be);
    // Only the 4-byte field changes. Type and count stay, and so do the old value's bytes, which
    // nothing points at any more.
    std::copy(v.begin(), v.end(), t.begin() + (long)entry + 8);
}

// The XML is well formed. What is wrong is that exif:ExposureTime stands twice in one description,
// and the second one has to stay for the packet to be rejected.
const char *REJECTED_PACKET =
    "<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
    "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
    "<rdf:Description rdf:about='' xmlns:exif='http://ns.adobe.com/exif/1.0/' xmlns:dc='http://purl.org/dc/elements/1.1/'>\n"
    "<exif:ExposureTime>1/60</exif:ExposureTime>\n"
    "<exif:FNumber>56/10</exif:FNumber>\n"
    "<exif:ExposureProgram>3</exif:ExposureProgram>\n"
    "<exif:ISOSpeedRatings><rdf:Seq><rdf:li>200</rdf:li></rdf:Seq></exif:ISOSpeedRatings>\n"
    "<exif:DateTimeOriginal>2021-06-07T08:09:10</exif:DateTimeOriginal>\n"
    "<exif:FocalLength>50/1</exif:FocalLength>\n"
    "<exif:ExposureTime>1/60</exif:ExposureTime>\n"
    "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>A packet with a property given twice</rdf:li></rdf:Alt></dc:description>\n"
    "</rdf:Description></rdf:RDF></x:xmpmeta>\n"
    "<?xpacket end='w'?>";

// A packet holding the body's properties, in the namespaces they use.
std::string xmp_packet_of(const std::string &body) {
    // The body is inserted as it is, so it has to be RDF/XML with its special characters escaped,
    // and it can use only the prefixes declared here: exif, dc, xmp, xmpDM and xmpRights.
    return "<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
           "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
           "<rdf:Description rdf:about='' xmlns:exif='http://ns.adobe.com/exif/1.0/'"
           " xmlns:dc='http://purl.org/dc/elements/1.1/' xmlns:xmp='http://ns.adobe.com/xap/1.0/'"
           " xmlns:xmpDM='http://ns.adobe.com/xmp/1.0/DynamicMedia/'"
           " xmlns:xmpRights='http://ns.adobe.com/xap/1.0/rights/'>\n" +
           body + "\n</rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end='w'?>";
}

// Values a copy must carry as they are stored: texts longer than a value
// text holds, a text holding a NUL, versions stored as ASCII, EXIF tags the
// catalogue lacks, XMP rationals with many digits, times without a zone,
// trailing backslashes, an IPTC value longer than its dataset allows, a
// dataset that may not repeat stored twice, a repeated list item, and the
// one-byte Photoshop copyright flag.
const char STORED_PACKET[] =
    "<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
    "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
    "<rdf:Description rdf:about='' xmlns:exif='http://ns.adobe.com/exif/1.0/' xmlns:tiff='http://ns.adobe.com/tiff/1.0/'"
    " xmlns:xmp='http://ns.adobe.com/xap/1.0/' xmlns:dc='http://purl.org/dc/elements/1.1/'"
    " xmlns:photoshop='http://ns.adobe.com/photoshop/1.0/'>\n"
    "<exif:ApertureValue>10043/1000</exif:ApertureValue>\n"
    "<exif:FocalLength>154375/10000</exif:FocalLength>\n"
    "<exif:FocalPlaneXResolution>81142857/10000</exif:FocalPlaneXResolution>\n"
    "<exif:ExposureBiasValue>3333/10000</exif:ExposureBiasValue>\n"
    "<tiff:XResolution>72009/1000</tiff:XResolution>\n"
    "<xmp:ModifyDate>2021-06-07T08:09:10</xmp:ModifyDate>\n"
    "<exif:DateTimeOriginal>2021-06-07T08:09:10</exif:DateTimeOriginal>\n"
    "<tiff:DateTime>2021-06-07T08:09:10</tiff:DateTime>\n"
    "<photoshop:City>end\\\\</photoshop:City>\n"
    "<dc:subject><rdf:Bag><rdf:li>twice</rdf:li><rdf:li>twice</rdf:li><rdf:li>once</rdf:li></rdf:Bag></dc:subject>\n"
    "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>Stored values</rdf:li></rdf:Alt></dc:title>\n"
    "</rdf:Description></rdf:RDF></x:xmpmeta>\n"
    "<?xpacket end='w'?>";

// The IFD0 fields shared by the JPEG and the TIFF with stored values. The caller adds the Exif
// pointer and, for the TIFF, the image fields.
std::vector<Entry> stored_ifd0(bool be) {
    // The sentence has 46 characters, so the loop stops after 101 rounds at 4646.
    std::string description;
    while (description.size() < 4606) description += "A description longer than a value text holds. ";
    // Cuts the text to exactly 4606 characters; with its NUL the count is 4607.
    description.resize(4606);
    return {
        ascii(0x010E, description),
        ascii(0x010F, "Fixture"),
        ascii(0x0110, "Stored values"),
        rationals(0x011A, {{72, 1}}, be),
        rationals(0x011B, {{72, 1}}, be),
        shorts(0x0128, {2}, be),
        ascii(0x0132, "2021:06:07 08:09:10"),
        ascii(0x013B, std::string(2500, 'a')),
        Entry{0x8298, T_ASCII, 0, textz("photographer") + textz("editor"), nullptr, false, -1},
    };
}

// The versions 0x9000 and 0xA000 are ASCII here, though EXIF defines them as UNDEFINED. With the
// NUL they are 5 bytes, one too many for the value field, so they are stored outside the entry,
// unlike the usual 4-byte form.
std::vector<Entry> stored_exif(bool be) {
    return {
        rationals(0x829A, {{1, 60}}, be),
        rationals(0x829D, {{56, 10}}, be),
        shorts(0x8830, {2}, be),
        ascii(0x9000, "0220"),
        ascii(0x9003, "2021:06:07 08:09:10"),
        ascii(0xA000, "0100"),
        rationals(0xA432, {{24, 1}, {70, 1}, {28, 10}, {28, 10}}, be),
        ascii(0xA433, "Lens Maker"),
        ascii(0xA434, "Zoom 24-70"),
        rationals(0xA500, {{22, 10}}, be),
    };
}

// Both times lack a zone, the city has a NUL in its middle, and the headline (105) is there twice.
// The caption ends in two backslash characters, written as four in the source.
Bytes stored_iim() {
    return iim_version() + iim_text(15, "Category") + iim(2, 60, text("080910")) + iim(2, 63, text("080910")) +
           iim(2, 90, text("before") + Bytes{0} + text("after")) + iim_text(105, "one") + iim_text(105, "two") +
           iim_text(120, "end\\\\");
}

Bytes stored_resources() { return ps_resource(0x040A, Bytes{1}) + ps_resource(0x0404, stored_iim()); }

}  // namespace

// A destination with nothing in the way: five IFD0 fields, no Exif IFD, no maker note, no IPTC and
// no XMP.
Bytes plain_destination() {
    const bool be = false;
    Bytes t = tiff(be, ifd_block({ascii(0x010F, "Destination"), ascii(0x0110, "Plain"),
                                  rationals(0x011A, {{300, 1}}, be), rationals(0x011B, {{300, 1}}, be),
                                  shorts(0x0128, {2}, be)},
                                 be));
    return exif_jpeg(t);
}

Bytes plain_tiff_destination() {
    const bool be = false;
    // 8 by 8 pixels of one 8-bit sample are 64 bytes, so the strip agrees with the size, depth and
    // strip length fields.
    Bytes strip(64, 0x40);
    // The strip goes in through sub_ifd, so its offset in 0x0111 is set by the layout and follows
    // any change to the other fields.
    return tiff(be, ifd_block({shorts(0x0100, {8}, be), shorts(0x0101, {8}, be), shorts(0x0102, {8}, be),
                               shorts(0x0103, {1}, be), shorts(0x0106, {1}, be), ascii(0x010F, "Destination"),
                               ascii(0x0110, "Plain TIFF"), sub_ifd(0x0111, [=](uint32_t) { return strip; }),
                               shorts(0x0115, {1}, be), longs(0x0116, {8}, be),
                               longs(0x0117, {(uint32_t)strip.size()}, be), rationals(0x011A, {{300, 1}}, be),
                               rationals(0x011B, {{300, 1}}, be), shorts(0x0128, {2}, be)},
                              be));
}

// Builds all fixtures anew on each call, in a fixed order. Names serve as file names and as keys,
// so each has to be unique.
std::vector<Fixture> edit_fixtures() {
    std::vector<Fixture> out;
    const bool II_ = false, MM_ = true;

    // Shift 0: the trailer names the place where the note really is, so a reader that checks it
    // must find nothing to correct.
    out.push_back({"canon-trailer.jpg", "a Canon maker note that ends with its trailer",
                   exif_jpeg(exif_tiff(II_, "Canon", "Canon EOS 40D",
                                       {undef_block(0x927C, canon_note(II_, 0, true))}))});
    // The note lies at 288, but its offsets and its trailer speak of 160. The trailer is what
    // tells a reader the difference.
    out.push_back({"canon-shifted.jpg", "a Canon maker note an editor moved 128 bytes without fixing its offsets",
                   exif_jpeg(exif_tiff(II_, "Canon", "Canon EOS 40D",
                                       {undef_block(0x927C, canon_note(II_, 128, true))}))});
    {
        Fixture f{"canon-offset-schema.jpg",
                  "a Canon maker note with its trailer moved by 256 bytes, the move told by OffsetSchema (0xEA1D)", {}};
        // One SLONG of 4 bytes, so 256 sits in the value field. It has to equal the shift given to
        // canon_note.
        Entry schema{0xEA1D, T_SLONG, 0, u32(256, II_), nullptr, false, -1};
        // The extra entry makes the Exif directory 12 bytes longer, which moves the note from 288
        // to 300. Its offsets are those of a note at 300 - 256 = 44.
        f.bytes = exif_jpeg(exif_tiff(II_, "Canon", "Canon EOS 40D",
                                      {undef_block(0x927C, canon_note(II_, 256, true)), schema}));
        out.push_back(f);
    }
    // Without a trailer nothing in the note states the shift; a reader can only infer it from the
    // offsets themselves, which fit a note at 224 and not at 288.
    out.push_back({"canon-shifted-bare.jpg",
                   "a Canon maker note moved by 64 bytes without its offsets fixed and without a trailer",
                   exif_jpeg(exif_tiff(II_, "Canon", "Canon EOS 40D",
                                       {undef_block(0x927C, canon_note(II_, 64, false))}))});
    // The note and its trailer are little-endian and only the fields around them big-endian, so
    // reading the note in the file's order gives wrong tags and counts.
    out.push_back({"canon-le-in-be.jpg", "a little-endian Canon maker note in a big-endian file",
                   exif_jpeg(exif_tiff(MM_, "Canon", "Canon EOS 40D",
                                       {undef_block(0x927C, canon_note(II_, 0, true))}))});
    {
        // Inline values only: the note's byte order is what matters.
        Block note = ifd_block({shorts(0x0001, {0}, MM_), shorts(0x0008, {2}, MM_), shorts(0x000D, {1}, MM_),
                                shorts(0x0014, {12}, MM_), shorts(0x0017, {0}, MM_), shorts(0x0019, {0}, MM_)},
                               MM_, text("AOC") + hex("00") + text("MM"));
        out.push_back({"pentax-declared-order.jpg",
                       "a Pentax maker note declaring big-endian (\"AOC\\0MM\") in a little-endian file",
                       exif_jpeg(exif_tiff(II_, "PENTAX Corporation", "PENTAX K10D", {undef_block(0x927C, note)}))});
    }
    {
        // The 8-byte signature is the block's prefix, so the directory starts 8 bytes into the
        // note while its offsets still count from the TIFF header.
        Block note = ifd_block(olympus_entries(II_), II_, text("OLYMP") + hex("00 02 00"));
        out.push_back({"olympus-e1.jpg",
                       "an Olympus maker note whose Equipment and CameraSettings directories are byte blocks with "
                       "offsets from the TIFF header",
                       exif_jpeg(exif_tiff(II_, "OLYMPUS OPTICAL CO.,LTD", "E-1", {undef_block(0x927C, note)}))});
    }
    {
        // The text is too long for its entry, so the note holds an offset that goes wrong if a
        // rewrite moves the note without knowing how to correct it.
        Block note = ifd_block({ascii(0x0001, "Acme private data that no reader knows"), shorts(0x0002, {7}, II_)},
                               II_, text("ACME") + hex("00 01 00 00"));
        out.push_back({"unknown-note.jpg", "a maker note of a make no table knows, with offsets from the TIFF header",
                       exif_jpeg(exif_tiff(II_, "Acme Optical", "Zoom 1", {undef_block(0x927C, note)}))});
    }
    // There is no directory in this note: it is 96 bytes of text and NULs, with no offsets to go
    // wrong.
    out.push_back({"ricoh-text.jpg", "a Ricoh maker note held as text",
                   exif_jpeg(exif_tiff(II_, "RICOH", "Caplio RR30",
                                       {undef(0x927C, pad_to(text("Rv0207;Sf6C84;Rg76;Bg60;Gg42;Ll0;Ld0;Aj0000;"
                                                                  "Bn0473800;Fp2E00:"),
                                                             96))}))});
    {
        std::vector<Entry> extra;
        // 206 entries with tags 0xD000 to 0xD0CD join the five usual ones to make 211. Each is one
        // SHORT held in its entry, so the directory grows but the value area does not.
        for (uint16_t k = 0; k < 206; k++) extra.push_back(shorts((uint16_t)(0xD000 + k), {k}, II_));
        out.push_back({"exif-211.jpg", "an Exif IFD of 211 entries",
                       exif_jpeg(exif_tiff(II_, "Fixture", "Wide IFD", extra))});
    }
    {
        // The thumbnail's length stored as a RATIONAL.
        Bytes thumb = jpeg({sof0(4, 4)});
        // The thumbnail is a block behind IFD1's entry 0x0201, so its offset is set at layout. Its
        // length as a RATIONAL takes 8 bytes, so the field 0x0202 holds an offset, and a reader
        // that takes it for the length gets a wrong number.
        Block ifd1 = ifd_block({shorts(0x0103, {6}, II_), sub_ifd(0x0201, [=](uint32_t) { return thumb; }),
                                rationals(0x0202, {{(uint32_t)thumb.size(), 1}}, II_)},
                               II_);
        // ifd1 becomes IFD0's next directory.
        Bytes t = exif_tiff(II_, "Fixture", "Odd thumbnail", {}, ifd1);
        out.push_back({"odd-thumbnail.jpg", "a thumbnail whose length is stored as a RATIONAL", exif_jpeg(t)});
    }
    {
        // Credit (110) is in both segments with different values, the byline (80) only in the
        // first and the headline (105) only in the second. Merging or dropping a segment therefore
        // shows.
        Bytes first = app13_photoshop(ps_resource(0x03ED, hex("0048 0000 0001 0001 0048 0000 0001 0001")) +
                                      ps_resource(0x0404, iim_version() + iim_text(110, "This is credit number one") +
                                                              iim_text(80, "Author One")));
        Bytes second = app13_photoshop(ps_resource(0x0404, iim_version() + iim_text(110, "This is credit number two") +
                                                               iim_text(105, "Headline two")) +
                                       ps_resource(0x0406, hex("0006 0000 0001")));
        out.push_back({"two-app13.jpg", "two Photoshop APP13 segments, each with its own datasets",
                       exif_jpeg(exif_tiff(II_, "Fixture", "Two APP13", {}), {first, second})});
    }
    {
        Bytes iptc = iim_version();
        // Runs parallel to values: the dataset at index k gets the pair at index k, so a new one
        // needs a line in both.
        const uint8_t repeatable[] = {4, 12, 26, 27, 80, 85, 118, 122};
        const char *values[][2] = {{"001:Current", "002:Another"},
                                   {"IPTC:01000000:politics", "IPTC:02000000:crime"},
                                   {"GBR", "FRA"},
                                   {"United Kingdom", "France"},
                                   {"First Author", "Second Author"},
                                   {"Photographer", "Editor"},
                                   {"first@example.org", "second@example.org"},
                                   {"First Writer", "Second Writer"}};
        // sizeof counts elements here because each is one byte. The two values of a dataset are
        // written one after the other.
        for (size_t k = 0; k < sizeof repeatable; k++)
            for (int v = 0; v < 2; v++) iptc += iim_text(repeatable[k], values[k][v]);
        // Keywords (25) are repeatable as well and are added apart from the table.
        iptc += iim_text(25, "one") + iim_text(25, "two");
        out.push_back({"repeated-iptc.jpg", "two values of every repeatable IPTC dataset",
                       exif_jpeg(exif_tiff(II_, "Fixture", "Repeated IPTC", {}),
                                 {app13_photoshop(ps_resource(0x0404, iptc))})});
    }
    out.push_back({"xmp-rejected.jpg", "an XMP packet the toolkit rejects (a property given twice)",
                   exif_jpeg(exif_tiff(II_, "Fixture", "Rejected XMP", {}), {app1_xmp(REJECTED_PACKET)})});
    {
        // A TIFF with a strip, IPTC in its own field, and a packet the toolkit rejects.
        Bytes strip(64, 0x80);
        // 7 + 13 + 9 = 29 bytes, each dataset being a 5-byte head and its data. The field 0x83BB
        // has type LONG, so they are padded to 32, which gives count 8. Without the padding 29 / 4
        // would give 7 and leave the last byte uncounted.
        Bytes iptc = iim_version() + iim_text(90, "Old City") + iim_text(25, "kept");
        std::vector<Entry> ifd0 = {
            shorts(0x0100, {8}, II_),
            shorts(0x0101, {8}, II_),
            shorts(0x0102, {8}, II_),
            shorts(0x0103, {1}, II_),
            shorts(0x0106, {1}, II_),
            ascii(0x010F, "Fixture"),
            ascii(0x0110, "TIFF blocks"),
            sub_ifd(0x0111, [=](uint32_t) { return strip; }),
            shorts(0x0115, {1}, II_),
            longs(0x0116, {8}, II_),
            longs(0x0117, {(uint32_t)strip.size()}, II_),
            ascii(0x0132, "2021:06:07 08:09:10"),
            Entry{0x02BC, T_BYTE, 0, text(REJECTED_PACKET), nullptr, false, -1},
            Entry{0x83BB, T_LONG, 0, pad_to(iptc, (iptc.size() + 3) / 4 * 4), nullptr, false, -1},
        };
        Bytes t = tiff(II_, ifd_block(ifd0, II_));
        out.push_back({"tiff-blocks.tif", "a TIFF with a strip, IPTC and an XMP packet the toolkit rejects", t});
    }
    {
        // 100 entries sharing one 2000-byte text.
        std::vector<Entry> ifd0 = {ascii(0x010F, "Fixture"), ascii(0x0110, "Shared values"),
                                   ascii(0x0132, "2021:06:07 08:09:10")};
        // Owns the shared bytes: 1999 letters and a NUL, stored once.
        Entry first = ascii_n(0xC500, std::string(1999, 'x'), 2000);
        ifd0.push_back(first);
        // Right only while exactly three tags sort before 0xC500. A field added with a lower tag
        // moves the index.
        const int first_index = 3;  // after sorting: 0x010F, 0x0110, 0x0132, 0xC500...
        // Starts at 1 because the owner is the first of the 100; the tags end at 0xC563.
        for (uint16_t k = 1; k < 100; k++) {
            // The copy brings its own 2000 bytes along, but with same_as set the layout uses the
            // owner's offset and stores nothing for it.
            Entry e = first;
            e.tag = (uint16_t)(0xC500 + k);
            e.same_as = first_index;
            ifd0.push_back(e);
        }
        out.push_back({"shared-values.tif", "100 entries pointing at one shared 2000-byte value",
                       tiff(II_, ifd_block(ifd0, II_))});
    }
    // Properties the XMP toolkit rewrites as it reads them: a GPS time
    // without its date (given the date taken), an alternative of two
    // languages (both given the default's text), the audio copyright (moved
    // into dc:rights), simple values where the schema has arrays.
    out.push_back({"xmp-as-written.jpg", "XMP properties in forms the toolkit would rewrite as it reads them",
                   exif_jpeg(exif_tiff(II_, "Fixture", "XMP as written", {}),
                             {app1_xmp(xmp_packet_of(
                                 "<exif:GPSTimeStamp>14:58:24Z</exif:GPSTimeStamp>\n"
                                 "<exif:DateTimeOriginal>2002-07-13T15:58:28+01:00</exif:DateTimeOriginal>\n"
                                 "<exif:UserComment>A plain comment</exif:UserComment>\n"
                                 "<exif:FNumber>56/10</exif:FNumber><xmp:Rating>  2 </xmp:Rating>\n"
                                 "<dc:description><rdf:Alt><rdf:li xml:lang='en-US'>In English</rdf:li>"
                                 "<rdf:li xml:lang='x-default'>By default</rdf:li></rdf:Alt></dc:description>\n"
                                 "<dc:rights>Plain rights</dc:rights><xmpDM:copyright>Audio copyright</xmpDM:copyright>\n"
                                 "<dc:subject>one</dc:subject><dc:creator>Someone</dc:creator>\n"
                                 "<xmpRights:UsageTerms>Simple terms</xmpRights:UsageTerms>"))})});
    {
        // IFD0 holds the Exif IFD's pointer and nothing else, as some hostile
        // files do: its IPTC and XMP can be edited, its EXIF cannot be laid
        // out anew.
        Block exif = ifd_block({undef(0x9286, text("ASCII") + hex("00 00 00") + text("Only comment"))}, II_);
        Bytes t = tiff(II_, ifd_block({sub_ifd(0x8769, exif)}, II_));
        Bytes iptc = app13_photoshop(ps_resource(0x0404, iim_version() + iim_text(90, "Old City")));
        out.push_back({"pointer-only-ifd0.jpg", "an IFD0 that holds only the Exif IFD pointer, with IPTC and XMP",
                       exif_jpeg(t, {iptc, app1_xmp(xmp_packet_of("<dc:format>image/jpeg</dc:format>"))})});
    }
    {
        std::vector<Entry> ifd0 = stored_ifd0(II_);
        // The Exif IFD goes in as one more IFD0 entry, since these fixtures do not use the fixed
        // fields of exif_tiff.
        ifd0.push_back(sub_ifd(0x8769, ifd_block(stored_exif(II_), II_)));
        out.push_back({"stored-values.jpg",
                       "values a copy must carry as stored: long texts, a NUL, ASCII versions, tags outside the "
                       "catalogue, XMP rationals and times, an over-long and a repeated IPTC value",
                       exif_jpeg(tiff(II_, ifd_block(ifd0, II_)),
                                 {app1_xmp(STORED_PACKET), app13_photoshop(stored_resources())})});
    }
    {
        // The same in a big-endian TIFF, its IPTC in both of its fields.
        Bytes strip(64, 0x40);
        // The same datasets are stored twice below, padded to LONGs in 0x83BB and inside the
        // Photoshop resources in 0x8649, so an edit has two places to keep in step.
        const Bytes iim = stored_iim();
        std::vector<Entry> ifd0 = stored_ifd0(MM_);
        const std::vector<Entry> image = {
            shorts(0x0100, {8}, MM_), shorts(0x0101, {8}, MM_), shorts(0x0102, {8}, MM_), shorts(0x0103, {1}, MM_),
            shorts(0x0106, {1}, MM_), sub_ifd(0x0111, [=](uint32_t) { return strip; }), shorts(0x0115, {1}, MM_),
            longs(0x0116, {8}, MM_), longs(0x0117, {(uint32_t)strip.size()}, MM_),
            Entry{0x02BC, T_BYTE, 0, text(STORED_PACKET), nullptr, false, -1},
            Entry{0x83BB, T_LONG, 0, pad_to(iim, (iim.size() + 3) / 4 * 4), nullptr, false, -1},
            Entry{0x8649, T_BYTE, 0, stored_resources(), nullptr, false, -1},
            sub_ifd(0x8769, ifd_block(stored_exif(MM_), MM_)),
        };
        // The image fields can be appended as a group, since ifd_block sorts the whole list.
        ifd0.insert(ifd0.end(), image.begin(), image.end());
        out.push_back({"stored-values.tif", "the stored values in a big-endian TIFF, its IPTC in both fields",
                       tiff(MM_, ifd_block(ifd0, MM_))});
    }
    {
        Bytes j = exif_jpeg(exif_tiff(II_, "Fixture", "Fill bytes", {}));
        // Fill bytes after SOI and before the frame header.
        Bytes f = hex("FF D8 FF FF") + Bytes(j.begin() + 2, j.end());
        // The file begins FF D8 FF FF FF E1: two fill bytes, then the APP1 marker. JPEG allows any
        // number of 0xFF bytes before a marker, so a reader has to skip them.
        out.push_back({"fill-bytes.jpg", "0xFF fill bytes before the markers", f});
    }
    {
        // A FotoStation trailer after the image data: a record of IPTC
        // datasets and one of other data, each ending in its type, its
        // length and the signature.
        auto record = [](uint32_t type, const Bytes &data) {
            // The tail is 4 + 4 + 4 = 12 bytes and the stored length includes it: 46 bytes of data
            // give 58. As the tail comes last, a reader starts at the end of the file and steps
            // back by that length to the record before.
            return data + u32(type, MM_) + u32((uint32_t)data.size() + 12, MM_) + hex("A1 B2 C3 D4");
        };
        Bytes j = exif_jpeg(exif_tiff(II_, "Fixture", "FotoStation trailer", {}));
        // The IPTC record is not the last one, so a reader has to step back over the other record
        // to find it.
        j = j + record(1, iim_version() + iim_text(120, "Trailer caption")) + record(2, Bytes(46, 0));
        out.push_back({"fotostation-trailer.jpg", "IPTC datasets in a FotoStation trailer after the image data", j});
    }
    // Added to IFD0 of the fixtures whose note reaches or points past its end. Shortening it moves
    // all that follows, the note included.
    const std::vector<Entry> artist = {ascii(0x013B, FIXTURE_ARTIST)};
    {
        // An empty directory is 6 bytes, an entry count of 0 and a next offset of 0. The note is
        // big-endian in a little-endian file.
        Entry note = nikon3_note_reaching(MM_, 0x0E10, 4, [](uint32_t) { return u16(0, MM_) + u32(0, MM_); });
        std::vector<Entry> exif = after_note(note, II_);
        out.push_back({"nikon-scan-ifd.jpg",
                       "a Nikon type-3 maker note whose NikonScanIFD is an empty directory 4 bytes past its end",
                       exif_jpeg(exif_tiff(II_, "NIKON CORPORATION", "COOLPIX P6000", exif, nullptr, artist))});
    }
    {
        // The preview IFD 2 bytes behind the note, its values, then the image.
        const Bytes preview = hex("FFD8 FFDB 0004 0102 FFD9");
        // image_at fills an inline LONG, so the directory has the same length for any value of it.
        // The entries are in ascending order here because layout_ifd is called without ifd_block's
        // sort.
        auto preview_ifd = [=](uint32_t image_at) {
            return std::vector<Entry>{shorts(0x0103, {6}, MM_), rationals(0x011A, {{300, 1}}, MM_),
                                      rationals(0x011B, {{300, 1}}, MM_), shorts(0x0128, {2}, MM_),
                                      longs(0x0201, {image_at}, MM_), longs(0x0202, {(uint32_t)preview.size()}, MM_),
                                      shorts(0x0213, {2}, MM_)};
        };
        Entry note = nikon3_note_reaching(MM_, 0x0011, 2, [=](uint32_t at) {
            // The first layout, with 0 for the image, only measures. It has to use the same `at`
            // as the second, since the padding depends on whether `at` is even or odd.
            const uint32_t size = (uint32_t)layout_ifd(preview_ifd(0), MM_, at).size();
            // The image follows the directory's values directly, at at + size, counted like the
            // note's other offsets from its inner header.
            return layout_ifd(preview_ifd(at + size), MM_, at) + preview;
        });
        std::vector<Entry> exif = after_note(note, II_);
        out.push_back({"nikon-preview-after.jpg", "a Nikon maker note whose PreviewIFD and preview lie after its end",
                       exif_jpeg(exif_tiff(II_, "NIKON CORPORATION", "COOLPIX P1", exif, nullptr, artist))});
    }
    {
        // A Minolta note an editor moved 76 bytes without fixing its
        // offsets: each one points 76 bytes past its value, and those of
        // the last values behind the note, where other readers look (at
        // values only: another reader takes what they point at for a
        // directory).
        const int32_t moved = 76;
        Bytes settings;
        // 16 LONGs, 64 bytes. Each holds its own index, so a value read from the wrong place is
        // easy to tell.
        for (uint32_t k = 0; k < 16; k++) settings += u32(k, MM_);
        // Two values are stored outside their entries: 0x0003 at byte 78 of the note and 0x0108 at
        // byte 142, which makes the note 78 + 64 + 12 = 154 bytes long.
        std::vector<Entry> fields = {
            undef(0x0000, text("MLT0")),
            undef(0x0003, settings),
            longs(0x0040, {123456}, MM_),
            longs(0x0100, {0}, MM_),
            longs(0x0101, {1}, MM_),
            undef(0x0108, hex("0000 0000 000a 0002 0001 0003")),
        };
        Block ifd = ifd_block(fields, MM_);
        // Here the shift is added, the reverse of canon_note. The offset of 0x0003 comes to 78 +
        // 76 = 154 bytes from the note's start, just past its end, and that of 0x0108 to 218.
        Entry note = undef_block(0x927C, [=](uint32_t at) { return ifd(at + moved); });
        // The values behind the note take up bytes 154 to 233, counted from its start, so the
        // wrong offsets fall on them and not past the end of the data.
        std::vector<Entry> exif = after_note(note, MM_, false);
        out.push_back({"minolta-moved.jpg",
                       "a Minolta maker note moved by an editor, its offsets left 76 bytes off, reaching past its end",
                       exif_jpeg(exif_tiff(MM_, "Minolta Co., Ltd.", "DiMAGE 7", exif, nullptr, artist))});
    }
    // The longer model name puts this note at 296, with offsets that fit one at 234. No trailer
    // says so.
    out.push_back({"canon-moved-62.jpg",
                   "a Canon maker note whose value offsets all sit 62 bytes before its values, without a trailer",
                   exif_jpeg(exif_tiff(II_, "Canon", "Canon DIGITAL IXUS 40",
                                       {undef_block(0x927C, canon_note(II_, 62, false))}))});
    {
        // "AOC\0MM" before an IFD of 92 entries written little-endian.
        std::vector<Entry> e = {shorts(0x0001, {0}, II_), shorts(0x0008, {2}, II_), shorts(0x000D, {1}, II_),
                                shorts(0x0014, {12}, II_), shorts(0x0017, {0}, II_), shorts(0x0019, {0}, II_)};
        // Fills up from 6 to 92 entries with tags 0x0300 to 0x0355, each one inline SHORT.
        for (uint16_t k = 0; e.size() < 92; k++) e.push_back(shorts((uint16_t)(0x0300 + k), {k}, II_));
        // The count is stored as 5C 00. Read in the declared big-endian order it would be 23552
        // instead of 92, which tells a reader that the declaration does not fit.
        Block note = ifd_block(e, II_, text("AOC") + hex("00") + text("MM"));
        out.push_back({"pentax-mislabelled.jpg",
                       "a Pentax maker note that declares big-endian (\"AOC\\0MM\") over a little-endian IFD of 92 "
                       "entries",
                       exif_jpeg(exif_tiff(II_, "PENTAX Corporation", "PENTAX Optio 330", {undef_block(0x927C, note)}))});
    }
    {
        // FocalLength points past the end of the APP1 segment, into the
        // comment segment after it.
        Bytes t = exif_tiff(II_, "Fixture", "Value out of reach", {rationals(0x920A, {{50, 1}}, II_)});
        // Offsets count from the TIFF header, so t.size() is the first byte behind the APP1
        // segment. The next 4 bytes are the comment segment's marker and length, so the 8-byte
        // value is read from the first letters of the comment.
        set_exif_entry_field(t, II_, 0x920A, (uint32_t)t.size() + 4);
        Bytes comment = segment(0xFFFE, text("A comment after the EXIF segment"));
        out.push_back({"value-past-segment.jpg", "an Exif value whose offset points past the end of its APP1 segment",
                       exif_jpeg(t, {comment})});
    }
    return out;
}

// Builds the whole set to return one file, so a test that needs several is better served by
// edit_fixtures. The name has to match exactly, extension included.
Bytes edit_fixture(const std::string &name) {
    for (const Fixture &f : edit_fixtures())
        if (f.name == name) return f.bytes;
    // An unknown name throws and does not return empty bytes, so a misspelt name cannot pass for a
    // fixture.
    throw std::logic_error("no fixture " + name);
}

}  // namespace fixtures
