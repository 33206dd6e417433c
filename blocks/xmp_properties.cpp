// XMP property table: every XMP property the suite lists, selects and edits,
// in lookup order (first match wins), with the value lists and help texts
// its rows point to. Generated from the property list; edit rows, not layout.
#include "blocks/xmp.h"

#include "core/exif_catalogue.h"

namespace pixlore {

// clang-format off

// Value lists of their own (camera id 0 throughout).
// camera  value  name  keyword  abbreviation
static const VALUE_ITEM list_fl_return[] = {
    {0, 0, "No Strobe Return Detection", "off", "off"},
    {0, 2, "Strobe Return Light Not Detected", "not-detected", "no"},
    {0, 3, "Strobe Return Light Detected", "detected", "yes"},
    {0, 0, nullptr, nullptr, nullptr},
};

// camera  value  name  keyword  abbreviation
static const VALUE_ITEM list_fl_mode[] = {
    {0, 0, "Unknown", "unknown", "u"},
    {0, 1, "Compulsory Flash Firing", "comp-fire", "f"},
    {0, 2, "Compulsory Flash Suppression", "comp-supp", "s"},
    {0, 3, "Auto Mode", "auto", "a"},
    {0, 0, nullptr, nullptr, nullptr},
};

// camera  value  name  keyword  abbreviation
static const VALUE_ITEM list_xex_gps_diff[] = {
    {0, 0, "Without Correction", "no-corr", "n"},
    {0, 1, "Correction Applied", "corr", "c"},
    {0, 0, nullptr, nullptr, nullptr},
};

// The bytes lists need named arrays because their entries point to uint8_t data, and a string
// literal converts to a char pointer, not to a uint8_t one; as an array initialiser the literal is
// allowed and brings its NUL along. "JPEG" therefore occupies 5 bytes, 4 letters and the NUL,
// which is the length typed by hand in the entry below. Nothing ties the two together at compile
// time, so a changed text needs its length changed too. A comparison over all 5 bytes includes the
// NUL, so a longer text that merely starts with JPEG differs at the fifth byte.
static const uint8_t list_xth_format_0[] = "JPEG";
// camera  stored bytes (with their NUL)  length  name  keyword  abbreviation
static const BYTES_ITEM list_xth_format[] = {
    {0, list_xth_format_0, 5, "JPEG", "jpeg", "j"},
    {0, nullptr, 0, nullptr, nullptr, nullptr},
};

// Value for xrr-mask-markers, row 203, a text row: it leaves its value list null and points to the
// bytes list instead, because the value is a word and not a number. The array is 4 bytes, 3
// letters and the NUL, matching the length in the entry. The capital A belongs to the stored
// value, while the lower-case keyword "all" and the abbreviation "a" are separate columns, so
// changing the case here changes the value and not the keyword.
static const uint8_t list_xrr_mask_markers_0[] = "All";
// Takes 5 bytes, one more than "All", so the two lengths in the table cannot be swapped or copied
// from one entry to the other. This is a real value, the word None stored as text, and differs
// from the closing entry of the list, whose bytes pointer is null and whose length is 0. A
// property row holds just a pointer to its list and no count, so that closing entry has to stay
// last and new values go in front of it.
static const uint8_t list_xrr_mask_markers_1[] = "None";
// camera  stored bytes (with their NUL)  length  name  keyword  abbreviation
static const BYTES_ITEM list_xrr_mask_markers[] = {
    {0, list_xrr_mask_markers_0, 4, "All", "all", "a"},
    {0, list_xrr_mask_markers_1, 5, "None", "none", "n"},
    {0, nullptr, 0, nullptr, nullptr, nullptr},
};

// First of the nine values for xraw-white-bal, row 223. The space is part of the stored value and
// counts towards its length: 2 letters, a space, 4 letters and the NUL make 8 bytes. The keyword
// writes the same value with a hyphen, "as-shot", so it is one word without a space. Row 41 has
// the same property name, WhiteBalance, but is an integer row that takes its list from the field
// catalogue. A lookup of the bare property name from row 0 meets row 41 first, so the nickname is
// what leads to this list.
static const uint8_t list_xraw_white_bal_0[] = "As Shot";
// Stored in 5 bytes. Its abbreviation has two letters, "au", because "As Shot" also begins with an
// a and uses "as"; a single "a" would not tell the two apart. The abbreviations in this list are
// all different, and a new value has to keep them so.
static const uint8_t list_xraw_white_bal_1[] = "Auto";
// 8 letters and the NUL give the length 9. Tungsten has the same length, so the length alone does
// not identify a value and the bytes have to be compared as well. No other value in the list
// starts with a d, which is why one letter is enough for the abbreviation.
static const uint8_t list_xraw_white_bal_2[] = "Daylight";
// Stored in 7 bytes, the same as Custom, which also shares its first letter. The abbreviations
// "cl" and "cu" part them at the second letter, so neither can be cut down to "c".
static const uint8_t list_xraw_white_bal_3[] = "Cloudy";
// 5 letters and the NUL give the length 6, shared with Flash. The number at the end of each array
// name is the position of its entry in the table, counted from 0, so this is the fifth entry. The
// entry refers to the array by name; if values are reordered, the pointer, length, name and
// keyword have to move together, or the listed name no longer describes the stored bytes.
static const uint8_t list_xraw_white_bal_4[] = "Shade";
// Another 9-byte value, the same length as Daylight; the two differ from their first byte on.
// Spelling matters here, since these are the bytes held for the property, whereas the name column
// beside it is a separate string that happens to read the same.
static const uint8_t list_xraw_white_bal_5[] = "Tungsten";
// The longest value of the list: 11 letters and the NUL make 12 bytes. It begins with the same two
// letters as Flash, so the abbreviations need three, "flu" against "fla"; "fl" would fit both.
static const uint8_t list_xraw_white_bal_6[] = "Fluorescent";
// A white-balance setting here, unrelated to the flash struct in row 47 and its members, which
// have rows and lists of their own. It takes 6 bytes like Shade, and its abbreviation is "fla"
// because of Fluorescent.
static const uint8_t list_xraw_white_bal_7[] = "Flash";
// Last value of the list, 7 bytes long. A tenth value would need an array of its own, following
// the numbering with 9, and an entry between this one and the closing null entry; behind the
// closing entry it would lie past the marked end of the list. The property row needs no change for
// that, because it points to the start of the list and stores no number of entries.
static const uint8_t list_xraw_white_bal_8[] = "Custom";
// camera  stored bytes (with their NUL)  length  name  keyword  abbreviation
static const BYTES_ITEM list_xraw_white_bal[] = {
    {0, list_xraw_white_bal_0, 8, "As Shot", "as-shot", "as"},
    {0, list_xraw_white_bal_1, 5, "Auto", "auto", "au"},
    {0, list_xraw_white_bal_2, 9, "Daylight", "daylight", "d"},
    {0, list_xraw_white_bal_3, 7, "Cloudy", "cloudy", "cl"},
    {0, list_xraw_white_bal_4, 6, "Shade", "shade", "s"},
    {0, list_xraw_white_bal_5, 9, "Tungsten", "tungsten", "t"},
    {0, list_xraw_white_bal_6, 12, "Fluorescent", "fluorescent", "flu"},
    {0, list_xraw_white_bal_7, 6, "Flash", "flash", "fla"},
    {0, list_xraw_white_bal_8, 7, "Custom", "custom", "cu"},
    {0, nullptr, 0, nullptr, nullptr, nullptr},
};

// camera  value  name  keyword  abbreviation
static const VALUE_ITEM list_xraw_crop_units[] = {
    {0, 0, "Pixels", "pixels", "p"},
    {0, 1, "Inches", "inches", "i"},
    {0, 2, "Centimeters", "cm", "c"},
    {0, 0, nullptr, nullptr, nullptr},
};

// Help texts printed by the field-definition listing.
static const char help_18[] = "Sampling ratio of chrominance components:\n             [2, 1] = YCbCr4:2:2\n             [2, 2] = YCbCr4:2:0";
// Help for xex-unique-id, row 97. The number in a help text's name is the row it belongs to, so
// inserting or removing a property above that row makes the name stale although the pointer in the
// row still works. The two figures agree: 32 hexadecimal characters of 4 bits each are 128 bits.
// The length is stated in this text alone, as the row is plain text and has no column for a text
// length. The spaces after the line break are part of the string and indent the continuation line;
// other multi-line help texts use the same indent.
static const char help_97[] = "A 32 character ASCII string, equivalent to hexadecimal notation\n             and 128-bit fixed length.";
// Help for xex-gps-version, row 99. It fits on one line and so needs no line break or indent of
// its own. The version appears as prose here and nowhere else in the row, which has neither a
// value list nor a bytes list; changing this sentence alters what is printed and not which values
// the row describes.
static const char help_99[] = "GPS version number. The current value is 2.0.0.0";
// Shared by four rows, as its name says: 100 and 101 for the position and 116 and 117 for the
// destination, so an edit shows up in all of them. That is also why it names all four directions,
// although a latitude takes N or S and a longitude E or W. Both forms can express the same place:
// 51,30,15N is 51 degrees, 30 minutes and 15 seconds north, and since 15 / 60 = 0.25 it can also
// be written 51,30.25N. The letter at the end carries the direction, so the number has no sign.
static const char help_100_101_116_117[] = "A Text value in the form 'DDD,MM,SSk' or 'DDD,MM.mmk', where:\n             DDD is a number of degrees\n             MM is a number of minutes\n             SS is a number of seconds\n             mm is a fraction of minutes\n             k is a single character N, S, E, or W indicating a direction\n             (north, south, east, west).";
// Help for xraw-tone-curve-name, row 290. The names stand only in this text and not in a bytes
// list, because the property also accepts a name the user has made up and a list could not cover
// that; compare xraw-white-bal in row 223, whose nine values do form a list. The four names are
// indented two spaces deeper than the closing line, which sets them apart as the items of the
// list. A name added here is printed and has no other effect on the row.
static const char help_290[] = "A text string from the following list:\n               Linear\n               Medium Contrast\n               Strong Contrast\n               Custom\n             or user defined value.";
// Help for i4x-scene, row 322, whose kind is XMP_KIND_CLOSED and whose value type is text. The
// text type suits the six-digit terms: a term with a leading zero, such as 010100, would shrink to
// 10100 if it were handled as a number and would no longer have six digits. The row has no value
// list or bytes list, so the accepted terms are not held in this table and the reader is sent to
// the published list instead.
static const char help_322[] = "One or more terms from the IPTC Scene-NewsCodes, each a string of 6 digits,\n             held as an unordered list. For the list of scene terms see\n             the IPTC NewsCodes web site at http://www.newscodes.org/";
// Help for i4x-subj-code, attached to row 323 and not to row 324, which repeats the same nickname
// and property name with a null help pointer. A lookup from row 0 stops at row 323 and so reaches
// the row with the help; a selection that meets both rows finds the second one without any. Keep
// the row with the help in front if the two are ever moved, or a lookup by nickname would lead to
// the row that has none.
static const char help_323[] = "Only subjects from a controlled vocabulary should be used here; free text\n             belongs in the Keyword element. For the list of subject codes see\n             the IPTC NewsCodes web site at http://www.newscodes.org/";

// Rows 147-151 repeat rows 168-172 and rows 323 and 324 share a nickname:
// lookups find the first, and wildcard selections meet both.
// row     schema  member  name  nickname  value type  kind  minimum  maximum  slot  tag  value list  bytes list  sub-part  help
XMP_PROPERTY_DEF xmp_properties[XMP_PROPERTY_ROWS + 1] = {
    /*   0 */ {XMP_NS_NONE, 0, "?:?", "xmp-unknown", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_NEVER, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    // tiff:
    /*   1 */ {XMP_NS_TIFF, 0, "Make", "xtif-make", XMP_TYPE_PROPER_NAME, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /*   2 */ {XMP_NS_TIFF, 0, "Model", "xtif-model", XMP_TYPE_PROPER_NAME, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /*   3 */ {XMP_NS_TIFF, 0, "ImageDescription", "xtif-description", XMP_TYPE_LANG_ALT, XMP_KIND_ALT, 0, 0, XMP_SLOT_OFF, 0x010E, nullptr, nullptr, "", nullptr},
    /*   4 */ {XMP_NS_TIFF, 0, "ImageWidth", "xtif-width", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x0100, nullptr, nullptr, "", nullptr},
    /*   5 */ {XMP_NS_TIFF, 0, "ImageLength", "xtif-length", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x0101, nullptr, nullptr, "", nullptr},
    /*   6 */ {XMP_NS_TIFF, 0, "Compression", "xtif-compress", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0x0103, nullptr, nullptr, "", nullptr},
    /*   7 */ {XMP_NS_TIFF, 0, "PhotometricInterpretation", "xtif-photo-inter", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0x0106, nullptr, nullptr, "", nullptr},
    /*   8 */ {XMP_NS_TIFF, 0, "Orientation", "xtif-orient", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0x0112, nullptr, nullptr, "", nullptr},
    /*   9 */ {XMP_NS_TIFF, 0, "SamplesPerPixel", "xtif-sample-per-pixel", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x0115, nullptr, nullptr, "", nullptr},
    /*  10 */ {XMP_NS_TIFF, 0, "XResolution", "xtif-x-res", XMP_TYPE_RATIONAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x011A, nullptr, nullptr, "", nullptr},
    /*  11 */ {XMP_NS_TIFF, 0, "YResolution", "xtif-y-res", XMP_TYPE_RATIONAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x011B, nullptr, nullptr, "", nullptr},
    /*  12 */ {XMP_NS_TIFF, 0, "PlanarConfiguration", "xtif-planar-conf", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0x011C, nullptr, nullptr, "", nullptr},
    /*  13 */ {XMP_NS_TIFF, 0, "TransferFunction", "xtif-trans-func", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x012D, nullptr, nullptr, "", nullptr},
    /*  14 */ {XMP_NS_TIFF, 0, "Software", "xtif-software", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x0131, nullptr, nullptr, "", nullptr},
    /*  15 */ {XMP_NS_TIFF, 0, "DateTime", "xtif-date-time", XMP_TYPE_DATE, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x0132, nullptr, nullptr, "", nullptr},
    /*  16 */ {XMP_NS_TIFF, 0, "Artist", "xtif-artist", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x013B, nullptr, nullptr, "", nullptr},
    /*  17 */ {XMP_NS_TIFF, 0, "YCbCrCoefficients", "xtif-ycbcr-coeff", XMP_TYPE_RATIONAL, XMP_KIND_SEQ, 0, 0, XMP_SLOT_OFF, 0x0211, nullptr, nullptr, "", nullptr},
    /*  18 */ {XMP_NS_TIFF, 0, "YCbCrSubSampling", "xtif-ycbcr-sub", XMP_TYPE_INTEGER, XMP_KIND_SEQ, 0, 0, XMP_SLOT_OFF, 0x0212, nullptr, nullptr, "", help_18},
    /*  19 */ {XMP_NS_TIFF, 0, "YCbCrPositioning", "xtif-ycbcr-posn", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0x0213, nullptr, nullptr, "", nullptr},
    /*  20 */ {XMP_NS_TIFF, 0, "ReferenceBlackWhite", "xtif-ref-bw", XMP_TYPE_RATIONAL, XMP_KIND_SEQ, 0, 0, XMP_SLOT_OFF, 0x0214, nullptr, nullptr, "", nullptr},
    /*  21 */ {XMP_NS_TIFF, 0, "ResolutionUnit", "xtif-res-unit", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0x0128, nullptr, nullptr, "", nullptr},
    /*  22 */ {XMP_NS_TIFF, 0, "WhitePoint", "xtif-white-point", XMP_TYPE_RATIONAL, XMP_KIND_SEQ, 0, 0, XMP_SLOT_OFF, 0x013E, nullptr, nullptr, "", nullptr},
    /*  23 */ {XMP_NS_TIFF, 0, "PrimaryChromaticities", "xtif-primary-chrom", XMP_TYPE_RATIONAL, XMP_KIND_SEQ, 0, 0, XMP_SLOT_OFF, 0x013F, nullptr, nullptr, "", nullptr},
    /*  24 */ {XMP_NS_TIFF, 0, "Copyright", "xtif-copyright", XMP_TYPE_LANG_ALT, XMP_KIND_ALT, 0, 0, XMP_SLOT_OFF, 0x8298, nullptr, nullptr, "", nullptr},
    /*  25 */ {XMP_NS_TIFF, 0, "NativeDigest", "xtif-native-digest", XMP_TYPE_DIGEST, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0, nullptr, nullptr, "", nullptr},
    /*  26 */ {XMP_NS_TIFF, 0, "BitsPerSample", "xtif-bits-per-sample", XMP_TYPE_INTEGER, XMP_KIND_SEQ, 0, 0, XMP_SLOT_OFF, 0, nullptr, nullptr, "", nullptr},
    // exif:
    /*  27 */ {XMP_NS_EXIF, 0, "ExifVersion", "xex-version", XMP_TYPE_TEXT, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0x9000, nullptr, nullptr, "", nullptr},
    /*  28 */ {XMP_NS_EXIF, 0, "ExposureTime", "xex-exp-time", XMP_TYPE_RATIONAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x829A, nullptr, nullptr, "", nullptr},
    /*  29 */ {XMP_NS_EXIF, 0, "ShutterSpeedValue", "xex-shutter", XMP_TYPE_RATIONAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x9201, nullptr, nullptr, "", nullptr},
    /*  30 */ {XMP_NS_EXIF, 0, "FNumber", "xex-f-number", XMP_TYPE_RATIONAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x829D, nullptr, nullptr, "", nullptr},
    /*  31 */ {XMP_NS_EXIF, 0, "ApertureValue", "xex-aperture", XMP_TYPE_RATIONAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x9202, nullptr, nullptr, "", nullptr},
    /*  32 */ {XMP_NS_EXIF, 0, "ExposureProgram", "xex-exp-prog", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0x8822, nullptr, nullptr, "", nullptr},
    /*  33 */ {XMP_NS_EXIF, 0, "DateTimeOriginal", "xex-date-taken", XMP_TYPE_DATE, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x9003, nullptr, nullptr, "", nullptr},
    /*  34 */ {XMP_NS_EXIF, 0, "DateTimeDigitized", "xex-date-digi", XMP_TYPE_DATE, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x9004, nullptr, nullptr, "", nullptr},
    /*  35 */ {XMP_NS_EXIF, 0, "ExposureBiasValue", "xex-exp-bias", XMP_TYPE_RATIONAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x9204, nullptr, nullptr, "", nullptr},
    /*  36 */ {XMP_NS_EXIF, 0, "MaxApertureValue", "xex-max-aper", XMP_TYPE_RATIONAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x9205, nullptr, nullptr, "", nullptr},
    /*  37 */ {XMP_NS_EXIF, 0, "LightSource", "xex-light-src", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0x9208, nullptr, nullptr, "", nullptr},
    /*  38 */ {XMP_NS_EXIF, 0, "FocalLength", "xex-focal-len", XMP_TYPE_RATIONAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x920A, nullptr, nullptr, "", nullptr},
    /*  39 */ {XMP_NS_EXIF, 0, "CustomRendered", "xex-custom-render", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0xA401, nullptr, nullptr, "", nullptr},
    /*  40 */ {XMP_NS_EXIF, 0, "ExposureMode", "xex-exp-mode", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0xA402, nullptr, nullptr, "", nullptr},
    /*  41 */ {XMP_NS_EXIF, 0, "WhiteBalance", "xex-white-bal", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0xA403, nullptr, nullptr, "", nullptr},
    /*  42 */ {XMP_NS_EXIF, 0, "SceneCaptureType", "xex-scene-mode", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0xA406, nullptr, nullptr, "", nullptr},
    /*  43 */ {XMP_NS_EXIF, 0, "FocalPlaneXResolution", "xex-fp-x-res", XMP_TYPE_RATIONAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0xA20E, nullptr, nullptr, "", nullptr},
    /*  44 */ {XMP_NS_EXIF, 0, "FocalPlaneYResolution", "xex-fp-y-res", XMP_TYPE_RATIONAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0xA20F, nullptr, nullptr, "", nullptr},
    /*  45 */ {XMP_NS_EXIF, 0, "FocalPlaneResolutionUnit", "xex-fp-res-unit", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0xA210, nullptr, nullptr, "", nullptr},
    /*  46 */ {XMP_NS_EXIF, 0, "ISOSpeedRatings", "xex-iso-speed", XMP_TYPE_INTEGER, XMP_KIND_SEQ, 0, 0, XMP_SLOT_OFF, 0x8827, nullptr, nullptr, "", nullptr},
    /*  47 */ {XMP_NS_EXIF, 0, "Flash", "xex-flash", XMP_TYPE_SUB_FIELDS, XMP_KIND_STRUCT, 0, 0, XMP_SLOT_NEVER, 0x9209, nullptr, nullptr, "", nullptr},
    /*  48 */     {XMP_NS_EXIF, -1, "Fired", "fl-fired", XMP_TYPE_BOOLEAN, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /*  49 */     {XMP_NS_EXIF, -2, "Return", "fl-return", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, list_fl_return, nullptr, "", nullptr},
    /*  50 */     {XMP_NS_EXIF, -3, "Mode", "fl-mode", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, list_fl_mode, nullptr, "", nullptr},
    /*  51 */     {XMP_NS_EXIF, -4, "Function", "fl-function", XMP_TYPE_BOOLEAN, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /*  52 */     {XMP_NS_EXIF, -5, "RedEyeMode", "fl-redeye", XMP_TYPE_BOOLEAN, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /*  53 */ {XMP_NS_EXIF, 0, "FlashpixVersion", "xex-flashpix-ver", XMP_TYPE_TEXT, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0xA000, nullptr, nullptr, "", nullptr},
    /*  54 */ {XMP_NS_EXIF, 0, "ColorSpace", "xex-color-space", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0xA001, nullptr, nullptr, "", nullptr},
    /*  55 */ {XMP_NS_EXIF, 0, "ComponentsConfiguration", "xex-comp-config", XMP_TYPE_INTEGER, XMP_KIND_SEQ, 0, 0, XMP_SLOT_OFF, 0x9101, nullptr, nullptr, "", nullptr},
    /*  56 */ {XMP_NS_EXIF, 0, "CompressedBitsPerPixel", "xex-comp-bit-pixel", XMP_TYPE_RATIONAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x9102, nullptr, nullptr, "", nullptr},
    /*  57 */ {XMP_NS_EXIF, 0, "PixelXDimension", "xex-pixel-x-dim", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0xA002, nullptr, nullptr, "", nullptr},
    /*  58 */ {XMP_NS_EXIF, 0, "PixelYDimension", "xex-pixel-y-dim", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0xA003, nullptr, nullptr, "", nullptr},
    /*  59 */ {XMP_NS_EXIF, 0, "UserComment", "xex-user-comment", XMP_TYPE_LANG_ALT, XMP_KIND_ALT, 0, 0, XMP_SLOT_OFF, 0x9286, nullptr, nullptr, "", nullptr},
    /*  60 */ {XMP_NS_EXIF, 0, "RelatedSoundFile", "xex-rel-sound-file", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0xA004, nullptr, nullptr, "", nullptr},
    /*  61 */ {XMP_NS_EXIF, 0, "SpectralSensitivity", "xex-spectral-sens", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x8824, nullptr, nullptr, "", nullptr},
    /*  62 */ {XMP_NS_EXIF, 0, "OECF", "xex-oecf", XMP_TYPE_SUB_FIELDS, XMP_KIND_STRUCT, 0, 0, XMP_SLOT_NEVER, 0x8828, nullptr, nullptr, "", nullptr},
    /*  63 */     {XMP_NS_EXIF, -1, "Columns", "oecf-columns", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /*  64 */     {XMP_NS_EXIF, -2, "Names", "oecf-names", XMP_TYPE_TEXT, XMP_KIND_SEQ, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /*  65 */     {XMP_NS_EXIF, -3, "Rows", "oecf-rows", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /*  66 */     {XMP_NS_EXIF, -4, "Values", "oecf-values", XMP_TYPE_RATIONAL, XMP_KIND_SEQ, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /*  67 */ {XMP_NS_EXIF, 0, "BrightnessValue", "xex-bright-value", XMP_TYPE_RATIONAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x9203, nullptr, nullptr, "", nullptr},
    /*  68 */ {XMP_NS_EXIF, 0, "SubjectDistance", "xex-subj-dist", XMP_TYPE_RATIONAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x9206, nullptr, nullptr, "", nullptr},
    /*  69 */ {XMP_NS_EXIF, 0, "MeteringMode", "xex-meter-mode", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0x9207, nullptr, nullptr, "", nullptr},
    /*  70 */ {XMP_NS_EXIF, 0, "SubjectArea", "xex-subj-area", XMP_TYPE_INTEGER, XMP_KIND_SEQ, 0, 0, XMP_SLOT_OFF, 0x9214, nullptr, nullptr, "", nullptr},
    /*  71 */ {XMP_NS_EXIF, 0, "FlashEnergy", "xex-flash-energy", XMP_TYPE_RATIONAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0xA20B, nullptr, nullptr, "", nullptr},
    /*  72 */ {XMP_NS_EXIF, 0, "SpatialFrequencyResponse", "xex-spac-freq-resp", XMP_TYPE_SUB_FIELDS, XMP_KIND_STRUCT, 0, 0, XMP_SLOT_NEVER, 0xA20C, nullptr, nullptr, "", nullptr},
    /*  73 */     {XMP_NS_EXIF, -1, "Columns", "sfr-columns", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /*  74 */     {XMP_NS_EXIF, -2, "Names", "sfr-names", XMP_TYPE_TEXT, XMP_KIND_SEQ, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /*  75 */     {XMP_NS_EXIF, -3, "Rows", "sfr-rows", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /*  76 */     {XMP_NS_EXIF, -4, "Values", "sfr-values", XMP_TYPE_RATIONAL, XMP_KIND_SEQ, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /*  77 */ {XMP_NS_EXIF, 0, "SubjectLocation", "xex-subj-locn", XMP_TYPE_INTEGER, XMP_KIND_SEQ, 0, 0, XMP_SLOT_OFF, 0xA214, nullptr, nullptr, "", nullptr},
    /*  78 */ {XMP_NS_EXIF, 0, "ExposureIndex", "xex-exp-index", XMP_TYPE_RATIONAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0xA215, nullptr, nullptr, "", nullptr},
    /*  79 */ {XMP_NS_EXIF, 0, "SensingMethod", "xex-sense-method", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0xA217, nullptr, nullptr, "", nullptr},
    /*  80 */ {XMP_NS_EXIF, 0, "FileSource", "xex-file-src", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0xA300, nullptr, nullptr, "", nullptr},
    /*  81 */ {XMP_NS_EXIF, 0, "SceneType", "xex-scene-type", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0xA301, nullptr, nullptr, "", nullptr},
    /*  82 */ {XMP_NS_EXIF, 0, "CFAPattern", "xex-cfa-pattern", XMP_TYPE_SUB_FIELDS, XMP_KIND_STRUCT, 0, 0, XMP_SLOT_NEVER, 0xA302, nullptr, nullptr, "", nullptr},
    /*  83 */     {XMP_NS_EXIF, -1, "Columns", "cfa-columns", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /*  84 */     {XMP_NS_EXIF, -2, "Rows", "cfa-rows", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /*  85 */     {XMP_NS_EXIF, -3, "Values", "cfa-values", XMP_TYPE_INTEGER, XMP_KIND_SEQ, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /*  86 */ {XMP_NS_EXIF, 0, "DigitalZoomRatio", "xex-digital-zoom", XMP_TYPE_RATIONAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0xA404, nullptr, nullptr, "", nullptr},
    /*  87 */ {XMP_NS_EXIF, 0, "FocalLengthIn35mmFilm", "xex-focal-len-35mm", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0xA405, nullptr, nullptr, "", nullptr},
    /*  88 */ {XMP_NS_EXIF, 0, "GainControl", "xex-gain-control", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0xA407, nullptr, nullptr, "", nullptr},
    /*  89 */ {XMP_NS_EXIF, 0, "Contrast", "xex-contrast", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0xA408, nullptr, nullptr, "", nullptr},
    /*  90 */ {XMP_NS_EXIF, 0, "Saturation", "xex-saturation", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0xA409, nullptr, nullptr, "", nullptr},
    /*  91 */ {XMP_NS_EXIF, 0, "Sharpness", "xex-sharpness", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0xA40A, nullptr, nullptr, "", nullptr},
    /*  92 */ {XMP_NS_EXIF, 0, "DeviceSettingDescription", "xex-dev-set-desc", XMP_TYPE_SUB_FIELDS, XMP_KIND_STRUCT, 0, 0, XMP_SLOT_NEVER, 0xA40B, nullptr, nullptr, "", nullptr},
    /*  93 */     {XMP_NS_EXIF, -1, "Columns", "dsd-columns", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /*  94 */     {XMP_NS_EXIF, -2, "Rows", "dsd-rows", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /*  95 */     {XMP_NS_EXIF, -3, "Settings", "dsd-settings", XMP_TYPE_TEXT, XMP_KIND_SEQ, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /*  96 */ {XMP_NS_EXIF, 0, "SubjectDistanceRange", "xex-subj-dist-range", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0xA40C, nullptr, nullptr, "", nullptr},
    /*  97 */ {XMP_NS_EXIF, 0, "ImageUniqueID", "xex-unique-id", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0xA420, nullptr, nullptr, "", help_97},
    /*  98 */ {XMP_NS_EXIF, 0, "NativeDigest", "xex-native-digest", XMP_TYPE_DIGEST, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0, nullptr, nullptr, "", nullptr},
    /*  99 */ {XMP_NS_EXIF, 0, "GPSVersionID", "xex-gps-version", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0, nullptr, nullptr, "", help_99},
    /* 100 */ {XMP_NS_EXIF, 0, "GPSLatitude", "xex-gps-latitude", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0, nullptr, nullptr, "", help_100_101_116_117},
    /* 101 */ {XMP_NS_EXIF, 0, "GPSLongitude", "xex-gps-longitude", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0, nullptr, nullptr, "", help_100_101_116_117},
    /* 102 */ {XMP_NS_EXIF, 0, "GPSAltitudeRef", "xex-gps-alt-ref", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0x0005, nullptr, nullptr, "", nullptr},
    /* 103 */ {XMP_NS_EXIF, 0, "GPSAltitude", "xex-gps-altitude", XMP_TYPE_RATIONAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x0006, nullptr, nullptr, "", nullptr},
    /* 104 */ {XMP_NS_EXIF, 0, "GPSTimeStamp", "xex-gps-timestamp", XMP_TYPE_DATE, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x001D, nullptr, nullptr, "", nullptr},
    /* 105 */ {XMP_NS_EXIF, 0, "GPSSatellites", "xex-gps-satellites", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x0008, nullptr, nullptr, "", nullptr},
    /* 106 */ {XMP_NS_EXIF, 0, "GPSStatus", "xex-gps-status", XMP_TYPE_TEXT, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0x0009, nullptr, nullptr, "", nullptr},
    /* 107 */ {XMP_NS_EXIF, 0, "GPSMeasureMode", "xex-gps-measure-mode", XMP_TYPE_TEXT, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0x000A, nullptr, nullptr, "", nullptr},
    /* 108 */ {XMP_NS_EXIF, 0, "GPSDOP", "xex-gps-precision", XMP_TYPE_RATIONAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x000B, nullptr, nullptr, "", nullptr},
    /* 109 */ {XMP_NS_EXIF, 0, "GPSSpeedRef", "xex-gps-speed-ref", XMP_TYPE_TEXT, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0x000C, nullptr, nullptr, "", nullptr},
    /* 110 */ {XMP_NS_EXIF, 0, "GPSSpeed", "xex-gps-speed", XMP_TYPE_RATIONAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x000D, nullptr, nullptr, "", nullptr},
    /* 111 */ {XMP_NS_EXIF, 0, "GPSTrackRef", "xex-gps-track-ref", XMP_TYPE_TEXT, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0x000E, nullptr, nullptr, "", nullptr},
    /* 112 */ {XMP_NS_EXIF, 0, "GPSTrack", "xex-gps-track", XMP_TYPE_RATIONAL, XMP_KIND_SIMPLE, 0, 359.99, XMP_SLOT_OFF, 0x000F, nullptr, nullptr, "", nullptr},
    /* 113 */ {XMP_NS_EXIF, 0, "GPSImgDirectionRef", "xex-gps-img-dir-ref", XMP_TYPE_TEXT, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0x0010, nullptr, nullptr, "", nullptr},
    /* 114 */ {XMP_NS_EXIF, 0, "GPSImgDirection", "xex-gps-img-dir", XMP_TYPE_RATIONAL, XMP_KIND_SIMPLE, 0, 359.99, XMP_SLOT_OFF, 0x0011, nullptr, nullptr, "", nullptr},
    /* 115 */ {XMP_NS_EXIF, 0, "GPSMapDatum", "xex-gps-map-datum", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x0012, nullptr, nullptr, "", nullptr},
    /* 116 */ {XMP_NS_EXIF, 0, "GPSDestLatitude", "xex-gps-dest-lat", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0, nullptr, nullptr, "", help_100_101_116_117},
    /* 117 */ {XMP_NS_EXIF, 0, "GPSDestLongitude", "xex-gps-dest-long", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0, nullptr, nullptr, "", help_100_101_116_117},
    /* 118 */ {XMP_NS_EXIF, 0, "GPSDestBearingRef", "xex-gps-dest-bear-ref", XMP_TYPE_TEXT, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0x0017, nullptr, nullptr, "", nullptr},
    /* 119 */ {XMP_NS_EXIF, 0, "GPSDestBearing", "xex-gps-dest-bear", XMP_TYPE_RATIONAL, XMP_KIND_SIMPLE, 0, 359.99, XMP_SLOT_OFF, 0x0018, nullptr, nullptr, "", nullptr},
    /* 120 */ {XMP_NS_EXIF, 0, "GPSDestDistanceRef", "xex-gps-dest-dist-ref", XMP_TYPE_TEXT, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0x0019, nullptr, nullptr, "", nullptr},
    /* 121 */ {XMP_NS_EXIF, 0, "GPSDestDistance", "xex-gps-dest-dist", XMP_TYPE_RATIONAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x001A, nullptr, nullptr, "", nullptr},
    /* 122 */ {XMP_NS_EXIF, 0, "GPSProcessingMethod", "xex-gps-proc-method", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x001B, nullptr, nullptr, "", nullptr},
    /* 123 */ {XMP_NS_EXIF, 0, "GPSAreaInformation", "xex-gps-area-info", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, 0x001C, nullptr, nullptr, "", nullptr},
    /* 124 */ {XMP_NS_EXIF, 0, "GPSDifferential", "xex-gps-diff", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, 0x001E, list_xex_gps_diff, nullptr, "", nullptr},
    // aux:
    /* 125 */ {XMP_NS_AUX, 0, "SerialNumber", "xaux-serial-num", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 126 */ {XMP_NS_AUX, 0, "LensInfo", "xaux-lens-info", XMP_TYPE_RATIONAL_LIST, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 127 */ {XMP_NS_AUX, 0, "Lens", "xaux-lens", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 128 */ {XMP_NS_AUX, 0, "ImageNumber", "xaux-image-num", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 129 */ {XMP_NS_AUX, 0, "FlashCompensation", "xaux-flash-comp", XMP_TYPE_RATIONAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 130 */ {XMP_NS_AUX, 0, "OwnerName", "xaux-owner", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 131 */ {XMP_NS_AUX, 0, "Firmware", "xaux-firmware", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    // xmp:
    /* 132 */ {XMP_NS_XMP, 0, "CreateDate", "xmp-date-create", XMP_TYPE_DATE, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 133 */ {XMP_NS_XMP, 0, "Rating", "xmp-rating", XMP_TYPE_INTEGER, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 134 */ {XMP_NS_XMP, 0, "Advisory", "xmp-advisory", XMP_TYPE_XPATH, XMP_KIND_BAG, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 135 */ {XMP_NS_XMP, 0, "BaseURL", "xmp-base-url", XMP_TYPE_URL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 136 */ {XMP_NS_XMP, 0, "CreatorTool", "xmp-creator-tool", XMP_TYPE_AGENT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 137 */ {XMP_NS_XMP, 0, "Identifier", "xmp-identifier", XMP_TYPE_TEXT, XMP_KIND_BAG, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 138 */ {XMP_NS_XMP, 0, "Label", "xmp-label", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 139 */ {XMP_NS_XMP, 0, "ModifyDate", "xmp-date-modify", XMP_TYPE_DATE, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 140 */ {XMP_NS_XMP, 0, "MetadataDate", "xmp-date-metadata", XMP_TYPE_DATE, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 141 */ {XMP_NS_XMP, 0, "Nickname", "xmp-nickname", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 142 */ {XMP_NS_XMP, 0, "Thumbnails", "xmp-thumbnails", XMP_TYPE_THUMBNAIL, XMP_KIND_STRUCT, 0, 0, XMP_SLOT_NEVER, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 143 */     {XMP_NS_XMP_GIMG, -1, "format", "xth-format", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, list_xth_format, "", nullptr},
    /* 144 */     {XMP_NS_XMP_GIMG, -2, "height", "xth-height", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 145 */     {XMP_NS_XMP_GIMG, -3, "width", "xth-width", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 146 */     {XMP_NS_XMP_GIMG, -4, "image", "xth-image", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    // xmpRights:
    /* 147 */ {XMP_NS_XMP_RIGHTS, 0, "Certificate", "xrt-certificate", XMP_TYPE_URL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 148 */ {XMP_NS_XMP_RIGHTS, 0, "Marked", "xrt-marked", XMP_TYPE_BOOLEAN, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 149 */ {XMP_NS_XMP_RIGHTS, 0, "UsageTerms", "xrt-usage-terms", XMP_TYPE_LANG_ALT, XMP_KIND_ALT, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 150 */ {XMP_NS_XMP_RIGHTS, 0, "Owner", "xrt-owner", XMP_TYPE_PROPER_NAME, XMP_KIND_BAG, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 151 */ {XMP_NS_XMP_RIGHTS, 0, "WebStatement", "xrt-web-stmt", XMP_TYPE_URL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    // dc:
    /* 152 */ {XMP_NS_DC, 0, "contributor", "xdc-contributor", XMP_TYPE_PROPER_NAME, XMP_KIND_OPEN, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 153 */ {XMP_NS_DC, 0, "coverage", "xdc-coverage", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 154 */ {XMP_NS_DC, 0, "creator", "xdc-creator", XMP_TYPE_PROPER_NAME, XMP_KIND_SEQ, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 155 */ {XMP_NS_DC, 0, "date", "xdc-date", XMP_TYPE_DATE, XMP_KIND_SEQ, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 156 */ {XMP_NS_DC, 0, "description", "xdc-description", XMP_TYPE_LANG_ALT, XMP_KIND_ALT, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 157 */ {XMP_NS_DC, 0, "format", "xdc-format", XMP_TYPE_MIME, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 158 */ {XMP_NS_DC, 0, "identifier", "xdc-identifier", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 159 */ {XMP_NS_DC, 0, "language", "xdc-language", XMP_TYPE_LOCALE, XMP_KIND_CLOSED, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 160 */ {XMP_NS_DC, 0, "publisher", "xdc-publisher", XMP_TYPE_PROPER_NAME, XMP_KIND_OPEN, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 161 */ {XMP_NS_DC, 0, "relation", "xdc-relation", XMP_TYPE_TEXT, XMP_KIND_OPEN, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 162 */ {XMP_NS_DC, 0, "rights", "xdc-rights", XMP_TYPE_LANG_ALT, XMP_KIND_ALT, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 163 */ {XMP_NS_DC, 0, "source", "xdc-source", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 164 */ {XMP_NS_DC, 0, "subject", "xdc-subject", XMP_TYPE_TEXT, XMP_KIND_BAG, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 165 */ {XMP_NS_DC, 0, "title", "xdc-title", XMP_TYPE_LANG_ALT, XMP_KIND_ALT, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 166 */ {XMP_NS_DC, 0, "type", "xdc-type", XMP_TYPE_TEXT, XMP_KIND_OPEN, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    // xmpRights:
    /* 167 */ {XMP_NS_XMP_RIGHTS, 0, "Rights", "xrt-rights", XMP_TYPE_LANG_ALT, XMP_KIND_ALT, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 168 */ {XMP_NS_XMP_RIGHTS, 0, "Certificate", "xrt-certificate", XMP_TYPE_URL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 169 */ {XMP_NS_XMP_RIGHTS, 0, "Marked", "xrt-marked", XMP_TYPE_BOOLEAN, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 170 */ {XMP_NS_XMP_RIGHTS, 0, "UsageTerms", "xrt-usage-terms", XMP_TYPE_LANG_ALT, XMP_KIND_ALT, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 171 */ {XMP_NS_XMP_RIGHTS, 0, "Owner", "xrt-owner", XMP_TYPE_PROPER_NAME, XMP_KIND_BAG, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 172 */ {XMP_NS_XMP_RIGHTS, 0, "WebStatement", "xrt-web-stmt", XMP_TYPE_URL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    // pdf:
    /* 173 */ {XMP_NS_PDF, 0, "Keywords", "xpdf-keywords", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 174 */ {XMP_NS_PDF, 0, "PDFVersion", "xpdf-version", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 175 */ {XMP_NS_PDF, 0, "Producer", "xpdf-producer", XMP_TYPE_AGENT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    // photoshop:
    /* 176 */ {XMP_NS_PHOTOSHOP, 0, "AuthorsPosition", "xph-author-posn", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 177 */ {XMP_NS_PHOTOSHOP, 0, "CaptionWriter", "xph-caption-writer", XMP_TYPE_PROPER_NAME, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 178 */ {XMP_NS_PHOTOSHOP, 0, "Category", "xph-category", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 179 */ {XMP_NS_PHOTOSHOP, 0, "City", "xph-city", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 180 */ {XMP_NS_PHOTOSHOP, 0, "ColorMode", "xph-color-mode", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 181 */ {XMP_NS_PHOTOSHOP, 0, "Country", "xph-country", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 182 */ {XMP_NS_PHOTOSHOP, 0, "Credit", "xph-credit", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 183 */ {XMP_NS_PHOTOSHOP, 0, "DateCreated", "xph-date-create", XMP_TYPE_DATE, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 184 */ {XMP_NS_PHOTOSHOP, 0, "Headline", "xph-headline", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 185 */ {XMP_NS_PHOTOSHOP, 0, "Instructions", "xph-instructions", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 186 */ {XMP_NS_PHOTOSHOP, 0, "ICCProfile", "xph-icc-profile", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 187 */ {XMP_NS_PHOTOSHOP, 0, "Source", "xph-source", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 188 */ {XMP_NS_PHOTOSHOP, 0, "State", "xph-state", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 189 */ {XMP_NS_PHOTOSHOP, 0, "SupplementalCategories", "xph-suppcat", XMP_TYPE_TEXT, XMP_KIND_BAG, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 190 */ {XMP_NS_PHOTOSHOP, 0, "TransmissionReference", "xph-trans-ref", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 191 */ {XMP_NS_PHOTOSHOP, 0, "Urgency", "xph-urgency", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 1, 8, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    // xmpMM:
    /* 192 */ {XMP_NS_XMP_MM, 0, "DerivedFrom", "xmm-derived-from", XMP_TYPE_RES_REF, XMP_KIND_STRUCT, 0, 0, XMP_SLOT_NEVER, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 193 */     {XMP_NS_ST_REF, -1, "alternatePaths", "xrr-alt-paths", XMP_TYPE_URI, XMP_KIND_BAG, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 194 */     {XMP_NS_ST_REF, -2, "documentID", "xrr-doc-id", XMP_TYPE_URI, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 195 */     {XMP_NS_ST_REF, -3, "filePath", "xrr-file-path", XMP_TYPE_URI, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 196 */     {XMP_NS_ST_REF, -4, "fromPart", "xrr-from-part", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 197 */     {XMP_NS_ST_REF, -5, "instanceID", "xrr-instance-id", XMP_TYPE_URI, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 198 */     {XMP_NS_ST_REF, -6, "lastModifyDate", "xrr-date-last-mod", XMP_TYPE_DATE, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 199 */     {XMP_NS_ST_REF, -7, "manager", "xrr-manager", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 200 */     {XMP_NS_ST_REF, -8, "managerVariant", "xrr-manager-var", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 201 */     {XMP_NS_ST_REF, -9, "manageTo", "xrr-manage-to", XMP_TYPE_URI, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 202 */     {XMP_NS_ST_REF, -10, "manageUI", "xrr-manage-ui", XMP_TYPE_URI, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 203 */     {XMP_NS_ST_REF, -11, "maskMarkers", "xrr-mask-markers", XMP_TYPE_TEXT, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, list_xrr_mask_markers, "", nullptr},
    /* 204 */     {XMP_NS_ST_REF, -12, "partMapping", "xrr-part-mapping", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 205 */     {XMP_NS_ST_REF, -13, "RenditionClass", "xrr-rend-class", XMP_TYPE_TEXT, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 206 */     {XMP_NS_ST_REF, -14, "renditionParams", "xrr-rend-params", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 207 */     {XMP_NS_ST_REF, -15, "toPart", "xrr-to-part", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 208 */     {XMP_NS_ST_REF, -16, "versionID", "xrr-ver-id", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 209 */ {XMP_NS_XMP_MM, 0, "DocumentID", "xmm-doc-id", XMP_TYPE_URI, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 210 */ {XMP_NS_XMP_MM, 0, "History", "xmm-history", XMP_TYPE_RES_EVENT, XMP_KIND_BAG, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 211 */ {XMP_NS_XMP_MM, 0, "Ingredients", "xmm-ingredients", XMP_TYPE_RES_REF, XMP_KIND_BAG, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 212 */ {XMP_NS_XMP_MM, 0, "InstanceID", "xmm-instance-id", XMP_TYPE_URI, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 213 */ {XMP_NS_XMP_MM, 0, "ManagedFrom", "xmm-managed-from", XMP_TYPE_RES_REF, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 214 */ {XMP_NS_XMP_MM, 0, "Manager", "xmm-manager", XMP_TYPE_AGENT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 215 */ {XMP_NS_XMP_MM, 0, "ManageTo", "xmm-manage-to", XMP_TYPE_URI, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 216 */ {XMP_NS_XMP_MM, 0, "ManagerVariant", "xmm-manager-variant", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 217 */ {XMP_NS_XMP_MM, 0, "OriginalDocumentID", "xmm-orig-doc-id", XMP_TYPE_URI, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 218 */ {XMP_NS_XMP_MM, 0, "RenditionClass", "xmm-rend-class", XMP_TYPE_RENDITION, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 219 */ {XMP_NS_XMP_MM, 0, "RenditionParams", "xmm-rend-params", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 220 */ {XMP_NS_XMP_MM, 0, "VersionID", "xmm-version-id", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    // crs:
    /* 221 */ {XMP_NS_CRS, 0, "RawFileName", "xraw-file-name", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 222 */ {XMP_NS_CRS, 0, "Version", "xraw-version", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 223 */ {XMP_NS_CRS, 0, "WhiteBalance", "xraw-white-bal", XMP_TYPE_TEXT, XMP_KIND_CHOICE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, list_xraw_white_bal, "", nullptr},
    /* 224 */ {XMP_NS_CRS, 0, "Temperature", "xraw-temp", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 2000, 50000, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 225 */ {XMP_NS_CRS, 0, "Tint", "xraw-tint", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, -150, 150, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 226 */ {XMP_NS_CRS, 0, "Exposure", "xraw-exposure", XMP_TYPE_REAL, XMP_KIND_SIMPLE, -4, 4, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 227 */ {XMP_NS_CRS, 0, "Shadows", "xraw-shadows", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 100, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 228 */ {XMP_NS_CRS, 0, "Brightness", "xraw-bright", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 150, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 229 */ {XMP_NS_CRS, 0, "Contrast", "xraw-contrast", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, -50, 100, XMP_SLOT_OFF, 0xA408, nullptr, nullptr, "", nullptr},
    /* 230 */ {XMP_NS_CRS, 0, "Saturation", "xraw-saturation", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, -100, 100, XMP_SLOT_OFF, 0xA409, nullptr, nullptr, "", nullptr},
    /* 231 */ {XMP_NS_CRS, 0, "Sharpness", "xraw-sharpness", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 100, XMP_SLOT_OFF, 0xA40A, nullptr, nullptr, "", nullptr},
    /* 232 */ {XMP_NS_CRS, 0, "LuminanceSmoothing", "xraw-lum-smooth", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 100, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 233 */ {XMP_NS_CRS, 0, "ColorNoiseReduction", "xraw-col-noise-reduct", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 100, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 234 */ {XMP_NS_CRS, 0, "ChromaticAberrationR", "xraw-chrom-ab-r", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, -100, 100, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 235 */ {XMP_NS_CRS, 0, "ChromaticAberrationB", "xraw-chrom-ab-b", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, -100, 100, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 236 */ {XMP_NS_CRS, 0, "VignetteAmount", "xraw-vignette-amt", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, -100, 100, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 237 */ {XMP_NS_CRS, 0, "ShadowTint", "xraw-shadow-tint", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, -100, 100, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 238 */ {XMP_NS_CRS, 0, "RedHue", "xraw-red-hue", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, -100, 100, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 239 */ {XMP_NS_CRS, 0, "RedSaturation", "xraw-red-sat", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, -100, 100, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 240 */ {XMP_NS_CRS, 0, "GreenHue", "xraw-green-hue", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, -100, 100, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 241 */ {XMP_NS_CRS, 0, "GreenSaturation", "xraw-green-sat", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, -100, 100, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 242 */ {XMP_NS_CRS, 0, "BlueHue", "xraw-blue-hue", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, -100, 100, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 243 */ {XMP_NS_CRS, 0, "BlueSaturation", "xraw-blue-sat", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, -100, 100, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 244 */ {XMP_NS_CRS, 0, "FillLight", "xraw-fill-light", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 245 */ {XMP_NS_CRS, 0, "Vibrance", "xraw-vibrance", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 246 */ {XMP_NS_CRS, 0, "HighlightRecovery", "xraw-high-recov", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 247 */ {XMP_NS_CRS, 0, "Clarity", "xraw-clarity", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 248 */ {XMP_NS_CRS, 0, "Defringe", "xraw-defringe", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 249 */ {XMP_NS_CRS, 0, "HueAdjustmentRed", "xraw-hue-adj-red", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 250 */ {XMP_NS_CRS, 0, "HueAdjustmentOrange", "xraw-hue-adj-orange", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 251 */ {XMP_NS_CRS, 0, "HueAdjustmentYellow", "xraw-hue-adj-yellow", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 252 */ {XMP_NS_CRS, 0, "HueAdjustmentGreen", "xraw-hue-adj-green", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 253 */ {XMP_NS_CRS, 0, "HueAdjustmentAqua", "xraw-hue-adj-aqua", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 254 */ {XMP_NS_CRS, 0, "HueAdjustmentBlue", "xraw-hue-adj-blue", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 255 */ {XMP_NS_CRS, 0, "HueAdjustmentPurple", "xraw-hue-adj-purple", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 256 */ {XMP_NS_CRS, 0, "HueAdjustmentMagenta", "xraw-hue-adj-magenta", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 257 */ {XMP_NS_CRS, 0, "SaturationAdjustmentRed", "xraw-sat-adj-red", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 258 */ {XMP_NS_CRS, 0, "SaturationAdjustmentOrange", "xraw-sat-adj-orange", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 259 */ {XMP_NS_CRS, 0, "SaturationAdjustmentYellow", "xraw-sat-adj-yellow", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 260 */ {XMP_NS_CRS, 0, "SaturationAdjustmentGreen", "xraw-sat-adj-green", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 261 */ {XMP_NS_CRS, 0, "SaturationAdjustmentAqua", "xraw-sat-adj-aqua", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 262 */ {XMP_NS_CRS, 0, "SaturationAdjustmentBlue", "xraw-sat-adj-blue", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 263 */ {XMP_NS_CRS, 0, "SaturationAdjustmentPurple", "xraw-sat-adj-purple", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 264 */ {XMP_NS_CRS, 0, "SaturationAdjustmentMagenta", "xraw-sat-adj-magenta", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 265 */ {XMP_NS_CRS, 0, "LuminanceAdjustmentRed", "xraw-lum-adj-red", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 266 */ {XMP_NS_CRS, 0, "LuminanceAdjustmentOrange", "xraw-lum-adj-orange", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 267 */ {XMP_NS_CRS, 0, "LuminanceAdjustmentYellow", "xraw-lum-adj-yellow", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 268 */ {XMP_NS_CRS, 0, "LuminanceAdjustmentGreen", "xraw-lum-adj-green", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 269 */ {XMP_NS_CRS, 0, "LuminanceAdjustmentAqua", "xraw-lum-adj-aqua", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 270 */ {XMP_NS_CRS, 0, "LuminanceAdjustmentBlue", "xraw-lum-adj-blue", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 271 */ {XMP_NS_CRS, 0, "LuminanceAdjustmentPurple", "xraw-lum-adj-purple", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 272 */ {XMP_NS_CRS, 0, "LuminanceAdjustmentMagenta", "xraw-lum-adj-magenta", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 273 */ {XMP_NS_CRS, 0, "SplitToningShadowHue", "xraw-split-shad-hue", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 274 */ {XMP_NS_CRS, 0, "SplitToningShadowSaturation", "xraw-split-shad-sat", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 275 */ {XMP_NS_CRS, 0, "SplitToningHighlightHue", "xraw-split-high-hue", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 276 */ {XMP_NS_CRS, 0, "SplitToningHighlightSaturation", "xraw-split-high-sat", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 277 */ {XMP_NS_CRS, 0, "SplitToningBalance", "xraw-split-bal", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 278 */ {XMP_NS_CRS, 0, "ParametricShadows", "xraw-param-shadows", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 279 */ {XMP_NS_CRS, 0, "ParametricDarks", "xraw-param-darks", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 280 */ {XMP_NS_CRS, 0, "ParametricLights", "raw_param-lights", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 281 */ {XMP_NS_CRS, 0, "ParametricHighlights", "xraw-param-high", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 282 */ {XMP_NS_CRS, 0, "ParametricShadowSplit", "xraw-param-shad-split", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 283 */ {XMP_NS_CRS, 0, "ParametricMidtoneSplit", "xraw-param-mid-split", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 284 */ {XMP_NS_CRS, 0, "ParametricHighlightSplit", "xraw-param-high-split", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 285 */ {XMP_NS_CRS, 0, "SharpenRadius", "xraw-sharpen-radius", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 286 */ {XMP_NS_CRS, 0, "SharpenDetail", "xraw-sharpen-detail", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 287 */ {XMP_NS_CRS, 0, "SharpenEdgeMasking", "xraw-sharpen-edge-mask", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 288 */ {XMP_NS_CRS, 0, "PostCropVignetteAmount", "xraw-pc-vignette-amt", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 289 */ {XMP_NS_CRS, 0, "ConvertToGrayscale", "xraw-conv-grayscale", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 290 */ {XMP_NS_CRS, 0, "ToneCurveName", "xraw-tone-curve-name", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", help_290},
    /* 291 */ {XMP_NS_CRS, 0, "ToneCurve", "xraw-tone-curve", XMP_TYPE_POINT, XMP_KIND_SEQ, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 292 */ {XMP_NS_CRS, 0, "CameraProfile", "xraw-profile", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 293 */ {XMP_NS_CRS, 0, "CameraProfileDigest", "xraw-prof-digest", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 294 */ {XMP_NS_CRS, 0, "HasSettings", "xraw-has-settings", XMP_TYPE_BOOLEAN, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 295 */ {XMP_NS_CRS, 0, "HasCrop", "xraw-has-crop", XMP_TYPE_BOOLEAN, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 296 */ {XMP_NS_CRS, 0, "AlreadyApplied", "xraw-already-applied", XMP_TYPE_BOOLEAN, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 297 */ {XMP_NS_CRS, 0, "CropTop", "xraw-crop-top", XMP_TYPE_REAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 298 */ {XMP_NS_CRS, 0, "CropLeft", "xraw-crop-left", XMP_TYPE_REAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 299 */ {XMP_NS_CRS, 0, "CropBottom", "xraw-crop-bottom", XMP_TYPE_REAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 300 */ {XMP_NS_CRS, 0, "CropRight", "xraw-crop-right", XMP_TYPE_REAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 301 */ {XMP_NS_CRS, 0, "CropAngle", "xraw-crop-angle", XMP_TYPE_REAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 302 */ {XMP_NS_CRS, 0, "CropWidth", "xraw-crop-width", XMP_TYPE_REAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 303 */ {XMP_NS_CRS, 0, "CropHeight", "xraw-crop-height", XMP_TYPE_REAL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 304 */ {XMP_NS_CRS, 0, "CropUnits", "xraw-crop-units", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, list_xraw_crop_units, nullptr, "", nullptr},
    /* 305 */ {XMP_NS_CRS, 0, "AutoBrightness", "xraw-auto-bright", XMP_TYPE_BOOLEAN, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 306 */ {XMP_NS_CRS, 0, "AutoContrast", "xraw-auto-contrast", XMP_TYPE_BOOLEAN, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 307 */ {XMP_NS_CRS, 0, "AutoExposure", "xraw-auto-exposure", XMP_TYPE_BOOLEAN, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 308 */ {XMP_NS_CRS, 0, "AutoShadows", "xraw-auto-shadows", XMP_TYPE_BOOLEAN, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 309 */ {XMP_NS_CRS, 0, "VignetteMidpoint", "xraw-vignette-point", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 100, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    // Iptc4xmpCore:
    /* 310 */ {XMP_NS_IPTC_CORE, 0, "CreatorContactInfo", "i4x-creator-contact", XMP_TYPE_SUB_FIELDS, XMP_KIND_STRUCT, 0, 0, XMP_SLOT_NEVER, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 311 */     {XMP_NS_IPTC_CORE, -1, "CiAdrCity", "cr-city", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 312 */     {XMP_NS_IPTC_CORE, -2, "CiAdrCtry", "cr-country", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 313 */     {XMP_NS_IPTC_CORE, -3, "CiAdrExtadr", "cr-address", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 314 */     {XMP_NS_IPTC_CORE, -4, "CiAdrPcode", "cr-postal-code", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 315 */     {XMP_NS_IPTC_CORE, -5, "CiAdrRegion", "cr-state-prov", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 316 */     {XMP_NS_IPTC_CORE, -6, "CiEmailWork", "cr-email", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 317 */     {XMP_NS_IPTC_CORE, -7, "CiTelWork", "cr-phone", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 318 */     {XMP_NS_IPTC_CORE, -8, "CiUrlWork", "cr-url", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 319 */ {XMP_NS_IPTC_CORE, 0, "IntellectualGenre", "i4x-genre", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 320 */ {XMP_NS_IPTC_CORE, 0, "Location", "i4x-location", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 321 */ {XMP_NS_IPTC_CORE, 0, "CountryCode", "i4x-country-code", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 322 */ {XMP_NS_IPTC_CORE, 0, "Scene", "i4x-scene", XMP_TYPE_TEXT, XMP_KIND_CLOSED, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", help_322},
    /* 323 */ {XMP_NS_IPTC_CORE, 0, "SubjectCode", "i4x-subj-code", XMP_TYPE_TEXT, XMP_KIND_CLOSED, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", help_323},
    /* 324 */ {XMP_NS_IPTC_CORE, 0, "SubjectCode", "i4x-subj-code", XMP_TYPE_TEXT, XMP_KIND_CLOSED, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    // Iptc4xmpExt:
    /* 325 */ {XMP_NS_IPTC_EXT, 0, "AddlModelInfo", "i4xe-addl-model-info", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 326 */ {XMP_NS_IPTC_EXT, 0, "OrganisationInImageCode", "i4xe-org-code", XMP_TYPE_TEXT, XMP_KIND_BAG, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 327 */ {XMP_NS_IPTC_EXT, 0, "OrganisationInImageName", "i4xe-org-name", XMP_TYPE_TEXT, XMP_KIND_BAG, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 328 */ {XMP_NS_IPTC_EXT, 0, "PersonInImage", "i4xe-person-name", XMP_TYPE_TEXT, XMP_KIND_BAG, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 329 */ {XMP_NS_IPTC_EXT, 0, "CVterm", "i4xe-cv-code", XMP_TYPE_URI, XMP_KIND_BAG, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 330 */ {XMP_NS_IPTC_EXT, 0, "ModelAge", "i4xe-model-age", XMP_TYPE_INTEGER, XMP_KIND_BAG, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 331 */ {XMP_NS_IPTC_EXT, 0, "DigImageGUID", "i4xe-image-guid", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 332 */ {XMP_NS_IPTC_EXT, 0, "DigitalSourcefileType", "i4xe-src-file-type", XMP_TYPE_URI, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 333 */ {XMP_NS_IPTC_EXT, 0, "DigitalSourceType", "i4xe-src-type", XMP_TYPE_URI, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 334 */ {XMP_NS_IPTC_EXT, 0, "Event", "i4xe-event", XMP_TYPE_LANG_ALT, XMP_KIND_ALT, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 335 */ {XMP_NS_IPTC_EXT, 0, "IptcLastEdited", "i4xe-last-edited", XMP_TYPE_DATE, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 336 */ {XMP_NS_IPTC_EXT, 0, "MaxAvailHeight", "i4xe-max-avail-height", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 337 */ {XMP_NS_IPTC_EXT, 0, "MaxAvailWidth", "i4xe-max-avail-width", XMP_TYPE_INTEGER, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 338 */ {XMP_NS_IPTC_EXT, 0, "ArtworkOrObjectDetails", "i4xe-art-obj-details", XMP_TYPE_SUB_FIELDS, XMP_KIND_STRUCT, 0, 0, XMP_SLOT_NEVER, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 339 */     {XMP_NS_IPTC_EXT, -1, "AOCopyrightNotice", "ao-copyright", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 340 */     {XMP_NS_IPTC_EXT, -2, "AOCreator", "ao-creator", XMP_TYPE_PROPER_NAME, XMP_KIND_SEQ, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 341 */     {XMP_NS_IPTC_EXT, -3, "AODateCreated", "ao-date-created", XMP_TYPE_DATE, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 342 */     {XMP_NS_IPTC_EXT, -4, "AOSource", "ao-source", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 343 */     {XMP_NS_IPTC_EXT, -5, "AOSourceInvNo", "ao-src-inventory-num", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 344 */     {XMP_NS_IPTC_EXT, -6, "AOTitle", "ao-title", XMP_TYPE_LANG_ALT, XMP_KIND_ALT, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 345 */ {XMP_NS_IPTC_EXT, 0, "RegistryEntryDetails", "i4xe-reg-ent-details", XMP_TYPE_SUB_FIELDS, XMP_KIND_STRUCT, 0, 0, XMP_SLOT_NEVER, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 346 */     {XMP_NS_IPTC_EXT, -1, "RegItemId", "red-item-id", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 347 */     {XMP_NS_IPTC_EXT, -2, "RegOrgId", "red-org-id", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    // plus:
    /* 348 */ {XMP_NS_PLUS, 0, "Version", "plus-version", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 349 */ {XMP_NS_PLUS, 0, "ImageSupplier", "plus-image-supplier", XMP_TYPE_SUB_FIELDS, XMP_KIND_STRUCT, 0, 0, XMP_SLOT_NEVER, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 350 */     {XMP_NS_PLUS, -1, "ImageSupplierID", "is-img-supp-id", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 351 */     {XMP_NS_PLUS, -2, "ImageSupplierName", "is-img-supp-name", XMP_TYPE_PROPER_NAME, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 352 */ {XMP_NS_PLUS, 0, "CopyrightOwner", "plus-copyright-owner", XMP_TYPE_SUB_FIELDS, XMP_KIND_STRUCT, 0, 0, XMP_SLOT_NEVER, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 353 */     {XMP_NS_PLUS, -1, "CopyrightOwnerID", "co-copyright-owner-id", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 354 */     {XMP_NS_PLUS, -2, "CopyrightOwnerName", "co-copyright-owner-name", XMP_TYPE_PROPER_NAME, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 355 */ {XMP_NS_PLUS, 0, "ImageCreator", "plus-image-creator", XMP_TYPE_SUB_FIELDS, XMP_KIND_STRUCT, 0, 0, XMP_SLOT_NEVER, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 356 */     {XMP_NS_PLUS, -1, "ImageCreatorID", "ic-copyright-owner-id", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 357 */     {XMP_NS_PLUS, -2, "ImageCreatorName", "ic-copyright-owner-name", XMP_TYPE_PROPER_NAME, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 358 */ {XMP_NS_PLUS, 0, "MinorModelAgeDisclosure", "plus-minor-model-age-disc", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 359 */ {XMP_NS_PLUS, 0, "ModelReleaseID", "plus-model-rel-id", XMP_TYPE_TEXT, XMP_KIND_BAG, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 360 */ {XMP_NS_PLUS, 0, "ModelReleaseStatus", "plus-model-rel-status", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 361 */ {XMP_NS_PLUS, 0, "PropertyReleaseID", "plus-prop-rel-id", XMP_TYPE_TEXT, XMP_KIND_BAG, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 362 */ {XMP_NS_PLUS, 0, "PropertyReleaseStatus", "plus-prop-rel-status", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 363 */ {XMP_NS_PLUS, 0, "Licensor", "plus-licensor", XMP_TYPE_SUB_FIELDS, XMP_KIND_STRUCT, 0, 0, XMP_SLOT_NEVER, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 364 */     {XMP_NS_PLUS, -1, "LicensorID", "lo-licensor-id", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 365 */     {XMP_NS_PLUS, -2, "LicensorName", "lo-licensor-name", XMP_TYPE_PROPER_NAME, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 366 */     {XMP_NS_PLUS, -3, "LicensorStreetAddress", "lo-licensor-addr", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 367 */     {XMP_NS_PLUS, -4, "LicensorExtendedAddress", "lo-licensor-ext-addr", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 368 */     {XMP_NS_PLUS, -5, "LicensorCity", "lo-licensor-city", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 369 */     {XMP_NS_PLUS, -6, "LicensorRegion", "lo-licensor-region", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 370 */     {XMP_NS_PLUS, -7, "LicensorPostalCode", "lo-licensor-postcode", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 371 */     {XMP_NS_PLUS, -8, "LicensorCountry", "lo-licensor-country", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 372 */     {XMP_NS_PLUS, -9, "LicensorTelephoneType1", "lo-licensor-phone-type1", XMP_TYPE_URL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 373 */     {XMP_NS_PLUS, -10, "LicensorTelephone1", "lo-licensor-phone1", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 374 */     {XMP_NS_PLUS, -11, "LicensorTelephoneType2", "lo-licensor-phone-type2", XMP_TYPE_URL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 375 */     {XMP_NS_PLUS, -12, "LicensorTelephone2", "lo-licensor-phone2", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 376 */     {XMP_NS_PLUS, -13, "LicensorEmail", "lo-licensor-email", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 377 */     {XMP_NS_PLUS, -14, "LicensorURL", "lo-licensor-url", XMP_TYPE_URL, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_OFF, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
    /* 378 */ {XMP_SCHEMA_END, 0, "None", "None", XMP_TYPE_TEXT, XMP_KIND_SIMPLE, 0, 0, XMP_SLOT_NEVER, XMP_NO_TAG, nullptr, nullptr, "", nullptr},
};

// Rows whose value list is the one of the field-catalogue row with the same
// tag, and the field group that row lives in; filled in by xmp_startup.
// row  group
const XMP_TAG_LIST xmp_tag_lists[] = {
    {6, GROUP_IFD0},  // xtif-compress 0x0103
    {7, GROUP_IFD0},  // xtif-photo-inter 0x0106
    {8, GROUP_IFD0},  // xtif-orient 0x0112
    {12, GROUP_IFD0},  // xtif-planar-conf 0x011C
    {19, GROUP_IFD0},  // xtif-ycbcr-posn 0x0213
    {21, GROUP_IFD0},  // xtif-res-unit 0x0128
    {32, GROUP_EXIF},  // xex-exp-prog 0x8822
    {37, GROUP_EXIF},  // xex-light-src 0x9208
    {39, GROUP_EXIF},  // xex-custom-render 0xA401
    {40, GROUP_EXIF},  // xex-exp-mode 0xA402
    {41, GROUP_EXIF},  // xex-white-bal 0xA403
    {42, GROUP_EXIF},  // xex-scene-mode 0xA406
    {45, GROUP_EXIF},  // xex-fp-res-unit 0xA210
    {54, GROUP_EXIF},  // xex-color-space 0xA001
    {69, GROUP_EXIF},  // xex-meter-mode 0x9207
    {79, GROUP_EXIF},  // xex-sense-method 0xA217
    {80, GROUP_EXIF},  // xex-file-src 0xA300
    {81, GROUP_EXIF},  // xex-scene-type 0xA301
    {88, GROUP_EXIF},  // xex-gain-control 0xA407
    {89, GROUP_EXIF},  // xex-contrast 0xA408
    {90, GROUP_EXIF},  // xex-saturation 0xA409
    {91, GROUP_EXIF},  // xex-sharpness 0xA40A
    {96, GROUP_EXIF},  // xex-subj-dist-range 0xA40C
    {102, GROUP_GPS},  // xex-gps-alt-ref 0x0005
    {106, GROUP_GPS},  // xex-gps-status 0x0009
    {107, GROUP_GPS},  // xex-gps-measure-mode 0x000A
    {109, GROUP_GPS},  // xex-gps-speed-ref 0x000C
    {111, GROUP_GPS},  // xex-gps-track-ref 0x000E
    {113, GROUP_GPS},  // xex-gps-img-dir-ref 0x0010
    {118, GROUP_GPS},  // xex-gps-dest-bear-ref 0x0017
    {120, GROUP_GPS},  // xex-gps-dest-dist-ref 0x0019
    {0, 0},
};

// clang-format on

static_assert(sizeof(xmp_properties) / sizeof(xmp_properties[0]) == XMP_PROPERTY_ROWS + 1,
              "property table length");
// The extra element is the closing {0, 0} entry. The array is declared without a bound, so its
// length follows from the entries: 6 for IFD0, 17 for EXIF and 8 for GPS make 31, and 32 with the
// closing one. Adding or dropping an entry without adjusting XMP_TAG_LIST_ROWS stops the build.
// Only the number is checked, not the row numbers themselves: a property inserted before row 6
// would move xtif-compress to row 7, and every later entry here would need renumbering too. A
// matching tag does not call for an entry; row 229 shares 0xA408 with row 89 but has a numeric
// range instead.
static_assert(sizeof(xmp_tag_lists) / sizeof(xmp_tag_lists[0]) == XMP_TAG_LIST_ROWS + 1,
              "tag-list table length");

}  // namespace pixlore
