// The IPTC dataset table: one row per IIM dataset of records 1, 2, 3 and 7
// and per kept Photoshop resource, the value lists its rows point to, and the
// IIM record names. Texts are the program's own, spelled as they always were.
#include "blocks/iptc.h"
#include "core/exif_catalogue.h"

namespace pixlore {

// Stored bytes of a byte-sequence list row, given as a string literal.
#define IPTC_STORED(s) reinterpret_cast<const uint8_t *>(s)

// coded character sets (stored bytes, no NUL)
// clang-format off
static const BYTES_ITEM iptc_coded_character_sets[] = {
    // camera, stored bytes, length, name, keyword, abbreviation
    {0, IPTC_STORED("\x1B\x2B\x40"), 3, "ISO 646 IRV", "002", "002"},
    {0, IPTC_STORED("\x1B\x2B\x41"), 3, "ISO 646 British Version", "004", "004"},
    {0, IPTC_STORED("\x1B\x2B\x43"), 3, "NATS Primary Set for Finland and Sweden", "008-1", "008-1"},
    {0, IPTC_STORED("\x1B\x2B\x44"), 3, "NATS Secondary Set for Finland and Sweden", "008-2", "008-2"},
    {0, IPTC_STORED("\x1B\x2B\x45"), 3, "NATS Primary Set for Denmark and Norway", "009-1", "009-1"},
    {0, IPTC_STORED("\x1B\x2B\x46"), 3, "NATS Secondary Set for Denmark and Norway", "009-2", "009-2"},
    {0, IPTC_STORED("\x1B\x2B\x47"), 3, "ISO 646 Swedish Version (SEN 850200)", "010", "010"},
    {0, IPTC_STORED("\x1B\x2B\x59"), 3, "ISO 646 Italian Version (ECMA)", "015", "015"},
    {0, IPTC_STORED("\x1B\x2B\x4C"), 3, "ISO 646 Portuguese Version (ECMA Olivetti)", "016", "016"},
    {0, IPTC_STORED("\x1B\x2B\x5C"), 3, "ISO 646 Spanish Version (ECMA Olivetti)", "017", "017"},
    {0, IPTC_STORED("\x1B\x2B\x5D"), 3, "ISO 646 Greek Version (ECMA)", "018", "018"},
    {0, IPTC_STORED("\x1B\x2B\x4B"), 3, "ISO 646 German Version (DIN 66003)", "021", "021"},
    {0, IPTC_STORED("\x1B\x2B\x4E"), 3, "Basic Cyrillic Character Set (ISO 5427)", "037", "037"},
    {0, IPTC_STORED("\x1B\x2B\x0C"), 3, "ISO 646 Norwegian Version (NS 4551)", "060", "060"},
    {0, IPTC_STORED("\x1B\x2B\x66"), 3, "ISO 646 French Version (NF Z 62010-1982)", "069", "069"},
    {0, IPTC_STORED("\x1B\x2B\x67"), 3, "ISO 646 Portuguese Version (ECMA IBM)", "084", "084"},
    {0, IPTC_STORED("\x1B\x2B\x68"), 3, "ISO 646 Spanish Version (ECMA IBM)", "085", "085"},
    {0, IPTC_STORED("\x1B\x2B\x69"), 3, "ISO 646 Hungarian Version (HS 7795/3)", "086", "086"},
    {0, IPTC_STORED("\x1B\x2B\x77"), 3, "Alternate Primary Graphic Set No. 1 (Canada CSA Z 243.4-1985)", "121", "121"},
    {0, IPTC_STORED("\x1B\x2B\x78"), 3, "Alternate Primary Graphic Set No. 2 (Canada CSA Z 243.4-1985)", "122", "122"},
    {0, IPTC_STORED("\x1B\x2F\x41"), 3, "Right-hand Part of Latin Alphabet No. 1 (ISO 8859-1)", "100", "100"},
    {0, IPTC_STORED("\x1B\x2F\x42"), 3, "Right-hand Part of Latin Alphabet No. 2 (ISO 8859-2)", "101", "101"},
    {0, IPTC_STORED("\x1B\x2F\x43"), 3, "Right-hand Part of Latin Alphabet No. 3 (ISO 8859-3)", "109", "109"},
    {0, IPTC_STORED("\x1B\x2F\x44"), 3, "Right-hand Part of Latin Alphabet No. 4 (ISO 8859-4)", "110", "110"},
    {0, IPTC_STORED("\x1B\x2F\x40"), 3, "Right-hand Part of Latin/Cyrillic Alphabet (ISO 8859-5)", "111", "111"},
    {0, IPTC_STORED("\x1B\x2F\x46"), 3, "Right-hand Part of Latin/Greek Alphabet (ISO 8859-7)", "125", "125"},
    {0, IPTC_STORED("\x1B\x2F\x47"), 3, "Right-hand Part of Latin/Arabic Alphabet (ISO 8859-6)", "127", "127"},
    {0, IPTC_STORED("\x1B\x2F\x48"), 3, "Right-hand Part of Latin/Hebrew Alphabet (ISO 8859-8)", "138", "138"},
    {0, IPTC_STORED("\x1B\x2F\x49"), 3, "Right-hand Part of Czechoslovak Standard (CSN 369103)", "139", "139"},
    {0, IPTC_STORED("\x1B\x24\x2B\x42"), 4, "Japanese characters (JIS X 0208-1983)", "087", "087"},
    {0, IPTC_STORED("\x1B\x21\x40"), 3, "C0 Set of ISO 646", "001", "001"},
    {0, IPTC_STORED("\x1B\x21\x43"), 3, "IPTC C0 Set for newspaper text transmission", "026", "026"},
    {0, IPTC_STORED("\x1B\x21\x44"), 3, "C0 Set of ISO 646 with SS2 instead of IS4", "036", "036"},
    {0, IPTC_STORED("\x1B\x21\x47"), 3, "Minimum C0 Set for ISO 4873", "104", "104"},
    {0, IPTC_STORED("\x1B\x22\x43"), 3, "C1 Control Set of ISO 6429", "077", "077"},
    {0, IPTC_STORED("\x1B\x22\x47"), 3, "Minimum C1 Set for ISO 4873", "105", "105"},
    {0, IPTC_STORED("\x1B\x6E"), 2, "Locking-Shift Two (LS2), ISO 2022", "062", "062"},
    {0, IPTC_STORED("\x1B\x6F"), 2, "Locking-Shift Three (LS3), ISO 2022", "063", "063"},
    {0, IPTC_STORED("\x1B\x7C"), 2, "Locking-Shift Three Right (LS3R), ISO 2022", "064", "064"},
    {0, IPTC_STORED("\x1B\x7D"), 2, "Locking-Shift Two Right (LS2R), ISO 2022", "065", "065"},
    {0, IPTC_STORED("\x1B\x7E"), 2, "Locking-Shift One Right (LS1R), ISO 2022", "066", "066"},
    {0, IPTC_STORED("\x1B\x25\x47"), 3, "UCS Transformation Format (UTF-8)", "196", "196"},
    {0, nullptr, 0, nullptr, nullptr, nullptr},
};
// clang-format on

// action advised (stored bytes, no NUL)
// clang-format off
static const BYTES_ITEM iptc_action_advised[] = {
    // camera, stored bytes, length, name, keyword, abbreviation
    {0, IPTC_STORED("01"), 2, "Object Kill", "kill", "k"},
    {0, IPTC_STORED("02"), 2, "Object Replace", "replace", "rep"},
    {0, IPTC_STORED("03"), 2, "Object Append", "append", "a"},
    {0, IPTC_STORED("04"), 2, "Object Reference", "reference", "ref"},
    {0, nullptr, 0, nullptr, nullptr, nullptr},
};
// clang-format on

// image orientation
// clang-format off
static const VALUE_ITEM iptc_image_orientation[] = {
    // camera, value, name, keyword, abbreviation
    {0, 80, "Portrait", "portrait", "p"},
    {0, 76, "Landscape", "landscape", "l"},
    {0, 83, "Square", "square", "s"},
    {0, 0, nullptr, nullptr, nullptr},
};
// clang-format on

// audio type (stored bytes, no NUL)
// clang-format off
static const BYTES_ITEM iptc_audio_type[] = {
    // camera, stored bytes, length, name, keyword, abbreviation
    {0, IPTC_STORED("0T"), 2, "Text only", "Text", "t"},
    {0, IPTC_STORED("1A"), 2, "Actuality (mono)", "actual-mono", "am"},
    {0, IPTC_STORED("2A"), 2, "Actuality (stereo)", "actual-stereo", "as"},
    {0, IPTC_STORED("1C"), 2, "Q&A Session (mono)", "qa-mono", "qm"},
    {0, IPTC_STORED("2C"), 2, "Q&A Session (stereo)", "qa-stereo", "qs"},
    {0, IPTC_STORED("1M"), 2, "Music (mono)", "music-mono", "mm"},
    {0, IPTC_STORED("2M"), 2, "Music (stereo)", "music-stereo", "ms"},
    {0, IPTC_STORED("1Q"), 2, "Response to a Question (mono)", "response-mono", "rem"},
    {0, IPTC_STORED("2Q"), 2, "Response to a Question (stereo)", "response-stereo", "res"},
    {0, IPTC_STORED("1R"), 2, "Raw sound (mono)", "raw-mono", "ram"},
    {0, IPTC_STORED("2R"), 2, "Raw sound (stereo)", "raw-stereo", "ras"},
    {0, IPTC_STORED("1S"), 2, "Scener (mono)", "scener-mono", "sm"},
    {0, IPTC_STORED("2S"), 2, "Scener (stereo)", "scener-stereo", "ss"},
    {0, IPTC_STORED("1V"), 2, "Voicer (mono)", "voicer-mono", "vm"},
    {0, IPTC_STORED("2V"), 2, "Voicer (stereo)", "voicer-stereo", "vs"},
    {0, IPTC_STORED("1W"), 2, "Wrap (mono)", "wrap-mono", "wm"},
    {0, IPTC_STORED("2W"), 2, "Wrap (stereo)", "wrap-stereo", "ws"},
    {0, nullptr, 0, nullptr, nullptr, nullptr},
};
// clang-format on

// preview format (stored bytes, no NUL)
// clang-format off
static const BYTES_ITEM iptc_preview_format[] = {
    // camera, stored bytes, length, name, keyword, abbreviation
    {0, IPTC_STORED("00"), 2, "No ObjectData", "none", "00"},
    {0, IPTC_STORED("01"), 2, "IPTC-NAA", "iptc-naa", "01"},
    {0, IPTC_STORED("02"), 2, "IPTC7901", "iptc7901", "02"},
    {0, IPTC_STORED("03"), 2, "Tagged Image File Format", "tiff", "03"},
    {0, IPTC_STORED("04"), 2, "Illustrator", "illustrator", "04"},
    {0, IPTC_STORED("05"), 2, "AppleSingle", "applesingle", "05"},
    {0, IPTC_STORED("06"), 2, "NAA 89-3 (ANPA 1312)", "naa-89-3", "06"},
    {0, IPTC_STORED("07"), 2, "MacBinary II", "mac-bin-ii", "07"},
    {0, IPTC_STORED("08"), 2, "IPTC UCOFF", "iptc-ucoff", "08"},
    {0, IPTC_STORED("09"), 2, "UPI ANPA 1312 variant", "upi-1312", "09"},
    {0, IPTC_STORED("10"), 2, "UPI Down-Load Message", "upi-dlm", "10"},
    {0, IPTC_STORED("11"), 2, "JPEG File Interchange (JFIF)", "jpeg", "11"},
    {0, IPTC_STORED("12"), 2, "Photo-CD Image-Pac", "photo-cd", "12"},
    {0, IPTC_STORED("13"), 2, "Microsoft .BMP", "bmp", "13"},
    {0, IPTC_STORED("14"), 2, "Digital Audio File .WAV", "wav", "14"},
    {0, IPTC_STORED("15"), 2, "Audio plus Moving Video .AVI", "avi", "15"},
    {0, IPTC_STORED("16"), 2, "Windows Executable Files .COM/.EXE", "exe-com", "16"},
    {0, IPTC_STORED("17"), 2, "Compressed Binary File .ZIP", "zip", "17"},
    {0, IPTC_STORED("18"), 2, "Audio Interchange File Format AIFF", "aiff", "18"},
    {0, IPTC_STORED("19"), 2, "RIFF Wave", "riff-wav", "19"},
    {0, IPTC_STORED("20"), 2, "Freehand", "freehand", "20"},
    {0, IPTC_STORED("21"), 2, "Hypertext Markup Language", "html", "21"},
    {0, IPTC_STORED("22"), 2, "MPEG 2 Audio Layer 2", "mpeg2-2", "22"},
    {0, IPTC_STORED("23"), 2, "MPEG 2 Audio Layer 3", "mpeg2-3", "23"},
    {0, IPTC_STORED("24"), 2, "Portable Document File .PDF", "pdf", "24"},
    {0, IPTC_STORED("25"), 2, "News Industry Text Format (NITF)", "nitf", "25"},
    {0, IPTC_STORED("26"), 2, "Tape Archive .TAR", "tar", "26"},
    {0, IPTC_STORED("27"), 2, "Tidningarnas Telegrambyra NITF ", "tt-ntif", "27"},
    {0, IPTC_STORED("28"), 2, "Ritzaus Bureau NITF", "rb-ntif", "28"},
    {0, IPTC_STORED("29"), 2, "Corel Draw .CDR", "cdr", "29"},
    {0, nullptr, 0, nullptr, nullptr, nullptr},
};
// clang-format on

// supplemental type
// clang-format off
static const VALUE_ITEM iptc_supplemental_type[] = {
    // camera, value, name, keyword, abbreviation
    {0, 0, "Main Image", "main", "m"},
    {0, 1, "Reduced Redolution Image", "reduced", "r"},
    {0, 2, "Logo", "logo", "l"},
    {0, 3, "Rasterized Caption", "caption", "c"},
    {0, 0, nullptr, nullptr, nullptr},
};
// clang-format on

// colour space
// clang-format off
static const VALUE_ITEM iptc_colour_space[] = {
    // camera, value, name, keyword, abbreviation
    {0, 1, "X,Y,Z CIE", "xyz", "z"},
    {0, 2, "RGB SMPTE", "rgb-smpte", "r"},
    {0, 3, "Y,U,V (K) (default illuminant D65)", "yuv", "yuv"},
    {0, 4, "RGB Device Dependent", "rgb-dd", "rd"},
    {0, 5, "CMY(K) Device Dependent", "cmyk", "c"},
    {0, 6, "L*a*b* (K) CIE", "lab", "l"},
    {0, 7, "YCbCr", "ycbcr", "ycbcr"},
    {0, 8, "sRGB", "srgb", "s"},
    {0, 0, nullptr, nullptr, nullptr},
};
// clang-format on

// sample structure
// clang-format off
static const VALUE_ITEM iptc_sample_structure[] = {
    // camera, value, name, keyword, abbreviation
    {0, 0, "Orthogonal with same relative sample frequencies on each component", "orth-same", "o1"},
    {0, 1, "Orthogonal with sampling frequencies in the ration of 4:2:2:(4)", "orth-4224", "o2"},
    {0, 2, "Defined within the compression process", "comp", "c"},
    {0, 0, nullptr, nullptr, nullptr},
};
// clang-format on

// scanning direction
// clang-format off
static const VALUE_ITEM iptc_scanning_direction[] = {
    // camera, value, name, keyword, abbreviation
    {0, 0, "Left to Right, Top to Bottom", "lrtb", "lrtb"},
    {0, 1, "Right to Left, Top to Bottom", "rltb", "rltb"},
    {0, 2, "Left to Right, Bottom to Top", "lrbt", "lrbt"},
    {0, 3, "Right to Left, Bottom to Top", "rlbt", "rlbt"},
    {0, 4, "Top to Bottom, Left to Right", "tblr", "tblr"},
    {0, 5, "Bottom to Top, Left to Right", "btlr", "btlr"},
    {0, 6, "Top to Bottom, Right to Left", "tbrl", "tbrl"},
    {0, 7, "Bottom to Top, Right to Left", "btrl", "btrl"},
    {0, 0, nullptr, nullptr, nullptr},
};
// clang-format on

// rotation
// clang-format off
static const VALUE_ITEM iptc_rotation[] = {
    // camera, value, name, keyword, abbreviation
    {0, 0, "0", "0", "0"},
    {0, 1, "90", "90", "90"},
    {0, 2, "180", "180", "180"},
    {0, 3, "270", "270", "270"},
    {0, 0, nullptr, nullptr, nullptr},
};
// clang-format on

// quantization method
// clang-format off
static const VALUE_ITEM iptc_quantization_method[] = {
    // camera, value, name, keyword, abbreviation
    {0, 0, "Linear Reflectance/Transmittance", "linear-rt", "lr"},
    {0, 1, "Linear Density", "linear-d", "ld"},
    {0, 2, "IPTC Ref B", "iptc-ref-b", "ip"},
    {0, 3, "Linear Dot Percent", "linear-dot", "ld"},
    {0, 4, "AP Domestic Analogue", "ap-dom", "ap"},
    {0, 5, "Compression Method Specific", "comp-spec", "cm"},
    {0, 6, "Color Space Specific", "color-spec", "cl"},
    {0, 7, "Gamma Compensated", "gamma", "gm"},
    {0, 0, nullptr, nullptr, nullptr},
};
// clang-format on

// excursion tolerance
// clang-format off
static const VALUE_ITEM iptc_excursion_tolerance[] = {
    // camera, value, name, keyword, abbreviation
    {0, 0, "Not Allowed", "not-allowed", "no"},
    {0, 1, "Allowed", "allowed", "yes"},
    {0, 0, nullptr, nullptr, nullptr},
};
// clang-format on

// copyright flag
// clang-format off
static const VALUE_ITEM iptc_copyright_flag[] = {
    // camera, value, name, keyword, abbreviation
    {0, 256, "Yes", "yes", "y"},
    {0, 0, "No", "no", "n"},
    {0, 0, nullptr, nullptr, nullptr},
};
// clang-format on

static const char note_1[] = "The only supported version number is 2";
// Help text of row 21, ip-urgency, reached through the row's note pointer. The row is text of at
// most 1 byte, so the urgency is held as a digit character, not as a number: normal urgency is the
// character '5', byte 0x35. The range 1-8 is stated only in this text; the row has neither a value
// list nor a bytes list to express it. The line feed and the blanks after it are part of the
// string, so the second line comes out indented wherever the text is printed as it stands.
static const char note_2[] = "One digit in the range 1-8.\n             1=Most Urgent, 5=Normal Urgency, 8=Least Urgent";
// Help text of row 65, ip-audio-samp-rate. The row is text with a maximum of 6 bytes, which is why
// the rate is padded with zeros on the left: 11025 has five digits and becomes "011025", and 8000
// would become "008000". Because the type is IPTC_T_TEXT, the zeros belong to the value and are
// kept as characters. The width given here and the row's max length of 6 describe the same format,
// so change them together.
static const char note_3[] = "Six numeric characters. eg: 011025 indicates 11025 Hz";
// Help text of row 66, ip-audio-samp-res, a text row of at most 2 bytes. A size of 8 bits is
// therefore the two characters "08", while 16 bits fills both places as "16". As in the other
// two-line notes, the break and the indentation are inside the literal; reflowing the source by
// adding or removing blanks between the quotes changes what the user sees.
static const char note_4[] = "Two numeric characters with leading zeros. \n             eg: 08 indicates a sample size of 8 bits";
// Help text of row 67, ip-audio-duration. The six characters are read in pairs: "000211" is 00
// hours, 02 minutes and 11 seconds, 131 seconds in all, and 1 hour, 5 minutes and 9 seconds would
// be "010509". The row is plain text of 6 bytes rather than IPTC_T_TIME, since that type stands
// for 11 characters, a time of day followed by a zone offset, and a duration has no zone.
static const char note_5[] = "Six numeric characters in the format HHMMSS, \n             eg: 000211 indicates a duration of 2 minutes 11 seconds";

// clang-format off
IPTC_DATASET_DEF iptc_dataset_table[IPTC_TABLE_SIZE] = {
    // resource, record, dataset, nickname, name, type, max length, max repeats, count, first, editable, standard, slot, value list, bytes list, note
    // unknown
    {IPTC_RES_NONE, 0, 0, "Unknown", "Unknown", IPTC_T_TEXT, IPTC_LONG_TEXT, IPTC_REPEATABLE, 0, 0, 0, 0, IPTC_SLOT_NEVER, nullptr, nullptr, nullptr}, // 0
    // record 1
    {IPTC_RES_IIM, 1, 0, "ip1-version", "Dataset 1 Record Version", IPTC_T_U16, 1, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, note_1}, // 1
    {IPTC_RES_IIM, 1, 5, "ip1-destination", "Destination", IPTC_T_TEXT, 1024, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 2
    {IPTC_RES_IIM, 1, 20, "ip1-format", "File Format", IPTC_T_U16, 1, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 3
    {IPTC_RES_IIM, 1, 22, "ip1-format-ver", "File Format Version", IPTC_T_U16, 1, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 4
    {IPTC_RES_IIM, 1, 30, "ip1-service-id", "Service Identifier", IPTC_T_TEXT, 10, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 5
    {IPTC_RES_IIM, 1, 40, "ip1-env-num", "Envelope Number", IPTC_T_TEXT, 8, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 6
    {IPTC_RES_IIM, 1, 50, "ip1-product-id", "Product ID", IPTC_T_TEXT, 32, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 7
    {IPTC_RES_IIM, 1, 60, "ip1-env-pri", "Envelope Priority", IPTC_T_TEXT, 1, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 8
    {IPTC_RES_IIM, 1, 70, "ip1-date-sent", "Date Sent", IPTC_T_DATE, 8, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 9
    {IPTC_RES_IIM, 1, 80, "ip1-time-sent", "Time Sent", IPTC_T_TIME, 11, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 10
    {IPTC_RES_IIM, 1, 90, "ip1-char-set", "Coded Character Set", IPTC_T_TEXT, 32, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, iptc_coded_character_sets, nullptr}, // 11
    {IPTC_RES_IIM, 1, 100, "ip1-uno", "Unique Name of Object", IPTC_T_TEXT, 80, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 12
    {IPTC_RES_IIM, 1, 120, "ip1-arm-id", "ARM Identifier", IPTC_T_U16, 1, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 13
    {IPTC_RES_IIM, 1, 122, "ip1-arm-ver", "ARM Version", IPTC_T_U16, 1, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 14
    // record 2
    {IPTC_RES_IIM, 2, 0, "ip-version", "Dataset 2 Record Version", IPTC_T_U16, 1, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, note_1}, // 15
    {IPTC_RES_IIM, 2, 3, "ip-obj-type-ref", "Object Type Reference", IPTC_T_TEXT, 67, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 16
    {IPTC_RES_IIM, 2, 4, "ip-obj-attr-ref", "Object Attribute Reference", IPTC_T_TEXT, 68, IPTC_REPEATABLE, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 17
    {IPTC_RES_IIM, 2, 5, "ip-object", "Object", IPTC_T_TEXT, 64, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 18
    {IPTC_RES_IIM, 2, 7, "ip-edit-status", "Edit Status", IPTC_T_TEXT, IPTC_LONG_TEXT, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 19
    {IPTC_RES_IIM, 2, 8, "ip-editor-update", "Editorial Update", IPTC_T_TEXT, 2, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 20
    {IPTC_RES_IIM, 2, 10, "ip-urgency", "Urgency", IPTC_T_TEXT, 1, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, note_2}, // 21
    {IPTC_RES_IIM, 2, 12, "ip-subj-ref", "Subject Reference", IPTC_T_TEXT, 236, IPTC_REPEATABLE, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 22
    {IPTC_RES_IIM, 2, 15, "ip-category", "Category", IPTC_T_TEXT, 3, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 23
    {IPTC_RES_IIM, 2, 20, "ip-suppcat", "Supplemental-Categories", IPTC_T_TEXT, 32, IPTC_REPEATABLE, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 24
    {IPTC_RES_IIM, 2, 22, "ip-fixture", "Fixture", IPTC_T_TEXT, IPTC_LONG_TEXT, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 25
    {IPTC_RES_IIM, 2, 25, "ip-keyword", "Keywords", IPTC_T_TEXT, IPTC_LONG_TEXT, IPTC_REPEATABLE, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 26
    {IPTC_RES_IIM, 2, 26, "ip-cont-loc-code", "Content Location Code", IPTC_T_TEXT, 3, IPTC_REPEATABLE, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 27
    {IPTC_RES_IIM, 2, 27, "ip-cont-loc-name", "Content Location Name", IPTC_T_TEXT, 64, IPTC_REPEATABLE, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 28
    {IPTC_RES_IIM, 2, 30, "ip-rel-date", "Release Date", IPTC_T_DATE, 8, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 29
    {IPTC_RES_IIM, 2, 35, "ip-rel-time", "Release Time", IPTC_T_TIME, 11, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 30
    {IPTC_RES_IIM, 2, 37, "ip-exp-date", "Expiration Date", IPTC_T_DATE, 8, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 31
    {IPTC_RES_IIM, 2, 38, "ip-exp-time", "Expiration Time", IPTC_T_TIME, 11, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 32
    {IPTC_RES_IIM, 2, 40, "ip-instructions", "Special Instructions", IPTC_T_TEXT, 255, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 33
    {IPTC_RES_IIM, 2, 42, "ip-action-advised", "Action Advised", IPTC_T_TEXT, 2, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, iptc_action_advised, nullptr}, // 34
    {IPTC_RES_IIM, 2, 45, "ip-ref-service", "Reference Service Ident.", IPTC_T_TEXT, 10, IPTC_REPEATABLE, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 35
    {IPTC_RES_IIM, 2, 47, "ip-ref-date", "Reference Date", IPTC_T_DATE, 8, IPTC_REPEATABLE, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 36
    {IPTC_RES_IIM, 2, 50, "ip-ref-env-num", "Reference Envelope Number", IPTC_T_TEXT, 8, IPTC_REPEATABLE, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 37
    {IPTC_RES_IIM, 2, 55, "ip-date", "Creation Date", IPTC_T_DATE, 8, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 38
    {IPTC_RES_IIM, 2, 60, "ip-time", "Creation Time", IPTC_T_TIME, 11, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 39
    {IPTC_RES_IIM, 2, 62, "ip-digi-date", "Digital Creation Date", IPTC_T_DATE, 8, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 40
    {IPTC_RES_IIM, 2, 63, "ip-digi-time", "Digital Creation Time", IPTC_T_TIME, 11, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 41
    {IPTC_RES_IIM, 2, 65, "ip-program", "Originating Program", IPTC_T_TEXT, 255, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 42
    {IPTC_RES_IIM, 2, 70, "ip-prog-ver", "Program Version", IPTC_T_TEXT, 255, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 43
    {IPTC_RES_IIM, 2, 75, "ip-obj-cycle", "Object Cycle", IPTC_T_TEXT, 1, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 44
    {IPTC_RES_IIM, 2, 80, "ip-byline", "Byline", IPTC_T_TEXT, 32, IPTC_REPEATABLE, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 45
    {IPTC_RES_IIM, 2, 85, "ip-byline-title", "Byline Title", IPTC_T_TEXT, 32, IPTC_REPEATABLE, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 46
    {IPTC_RES_IIM, 2, 90, "ip-city", "City", IPTC_T_TEXT, 32, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 47
    {IPTC_RES_IIM, 2, 92, "ip-subloc", "Sub Location", IPTC_T_TEXT, IPTC_LONG_TEXT, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 48
    {IPTC_RES_IIM, 2, 95, "ip-state-prov", "State/Province", IPTC_T_TEXT, 32, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 49
    {IPTC_RES_IIM, 2, 100, "ip-loc-code", "Location Code", IPTC_T_TEXT, 32, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 50
    {IPTC_RES_IIM, 2, 101, "ip-country", "Country", IPTC_T_TEXT, 64, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 51
    {IPTC_RES_IIM, 2, 103, "ip-orig-ref", "Original Xmit Reference", IPTC_T_TEXT, 32, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 52
    {IPTC_RES_IIM, 2, 105, "ip-headline", "Headline", IPTC_T_TEXT, 255, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 53
    {IPTC_RES_IIM, 2, 110, "ip-credit", "Credit", IPTC_T_TEXT, 32, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 54
    {IPTC_RES_IIM, 2, 115, "ip-source", "Source", IPTC_T_TEXT, 32, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 55
    {IPTC_RES_IIM, 2, 116, "ip-copyright", "Copyright Notice", IPTC_T_TEXT, 128, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 56
    {IPTC_RES_IIM, 2, 118, "ip-contact", "Contact", IPTC_T_TEXT, IPTC_LONG_TEXT, IPTC_REPEATABLE, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 57
    {IPTC_RES_IIM, 2, 120, "ip-caption", "Caption", IPTC_T_TEXT, IPTC_LONG_TEXT, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 58
    {IPTC_RES_IIM, 2, 121, "ip-local-caption", "Local Caption", IPTC_T_TEXT, IPTC_LONG_TEXT, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 59
    {IPTC_RES_IIM, 2, 122, "ip-cap-writer", "Caption Writer", IPTC_T_TEXT, 32, IPTC_REPEATABLE, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 60
    {IPTC_RES_IIM, 2, 130, "ip-image-type", "Image Type", IPTC_T_TEXT, 2, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 61
    {IPTC_RES_IIM, 2, 131, "ip-image-orient", "Image Orientation", IPTC_T_TEXT, 1, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, iptc_image_orientation, nullptr, nullptr}, // 62
    {IPTC_RES_IIM, 2, 135, "ip-lang-id", "Language Id", IPTC_T_TEXT, 2, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 63
    {IPTC_RES_IIM, 2, 150, "ip-audio-type", "Audio Type", IPTC_T_TEXT, 2, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, iptc_audio_type, nullptr}, // 64
    {IPTC_RES_IIM, 2, 151, "ip-audio-samp-rate", "Audio Sampling Rate (Hz)", IPTC_T_TEXT, 6, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, note_3}, // 65
    {IPTC_RES_IIM, 2, 152, "ip-audio-samp-res", "Audio Sampling Resolution", IPTC_T_TEXT, 2, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, note_4}, // 66
    {IPTC_RES_IIM, 2, 153, "ip-audio-duration", "Audio Duration", IPTC_T_TEXT, 6, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, note_5}, // 67
    {IPTC_RES_IIM, 2, 154, "ip-audio-outcue", "Audio Outcue", IPTC_T_TEXT, 64, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 68
    {IPTC_RES_IIM, 2, 184, "ip-job-id", "Job Id", IPTC_T_TEXT, 255, 1, 0, 0, 1, 0, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 69
    {IPTC_RES_IIM, 2, 185, "ip-master-doc-id", "Master Document Id", IPTC_T_TEXT, 255, 1, 0, 0, 1, 0, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 70
    {IPTC_RES_IIM, 2, 186, "ip-short-doc-id", "Short Document Id", IPTC_T_TEXT, 255, 1, 0, 0, 1, 0, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 71
    {IPTC_RES_IIM, 2, 187, "ip-unique-doc-id", "Unique Document Id", IPTC_T_TEXT, 255, 1, 0, 0, 1, 0, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 72
    {IPTC_RES_IIM, 2, 188, "ip-owner-id", "Owner Id", IPTC_T_TEXT, 255, 1, 0, 0, 1, 0, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 73
    {IPTC_RES_IIM, 2, 200, "ip-preview-format", "Preview File Format", IPTC_T_TEXT, 2, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, iptc_preview_format, nullptr}, // 74
    {IPTC_RES_IIM, 2, 201, "ip-service-id", "Service Id", IPTC_T_TEXT, 255, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 75
    {IPTC_RES_IIM, 2, 225, "ip-class-state", "Classification State", IPTC_T_TEXT, 255, 1, 0, 0, 1, 0, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 76
    {IPTC_RES_IIM, 2, 228, "ip-sim-index", "Similarity Index", IPTC_T_TEXT, 255, 1, 0, 0, 1, 0, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 77
    {IPTC_RES_IIM, 2, 230, "ip-doc-notes", "Document Notes", IPTC_T_TEXT, 255, 1, 0, 0, 1, 0, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 78
    {IPTC_RES_IIM, 2, 231, "ip-doc-history", "Document History", IPTC_T_TEXT, 255, 1, 0, 0, 1, 0, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 79
    {IPTC_RES_IIM, 2, 232, "ip-exif-info", "Camera EXIF Information", IPTC_T_TEXT, IPTC_LONG_TEXT, 1, 0, 0, 1, 0, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 80
    // record 3
    {IPTC_RES_IIM, 3, 0, "ip3-version", "Dataset 3 Record Version", IPTC_T_U16, 1, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, note_1}, // 81
    {IPTC_RES_IIM, 3, 10, "ip3-picture-num", "Picture Number", IPTC_T_TEXT, 16, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 82
    {IPTC_RES_IIM, 3, 20, "ip3-width", "Image Width", IPTC_T_U16, 1, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 83
    {IPTC_RES_IIM, 3, 30, "ip3-height", "Image Height", IPTC_T_U16, 1, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 84
    {IPTC_RES_IIM, 3, 40, "ip3-pix-size-scan", "Pixel Size - Scan Dirctn", IPTC_T_U16, 1, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 85
    {IPTC_RES_IIM, 3, 50, "ip3-pix-size-perp", "Pixel Size - Perpedicular", IPTC_T_U16, 1, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 86
    {IPTC_RES_IIM, 3, 55, "ip3-supp-type", "Supplemental Type", IPTC_T_BYTES, 1, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, iptc_supplemental_type, nullptr, nullptr}, // 87
    {IPTC_RES_IIM, 3, 60, "ip3-color-rep", "Color Representation", IPTC_T_BYTES, 2, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 88
    {IPTC_RES_IIM, 3, 64, "ip3-color-space", "Interchange Color Space", IPTC_T_BYTES, 1, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, iptc_colour_space, nullptr, nullptr}, // 89
    {IPTC_RES_IIM, 3, 65, "ip3-color-seq", "Color Sequence", IPTC_T_BYTES, 4, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 90
    {IPTC_RES_IIM, 3, 84, "ip3-index-entries", "Number of Index Entries", IPTC_T_U16, 1, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 91
    {IPTC_RES_IIM, 3, 86, "ip3-bits-per-sample", "Bits per Sample", IPTC_T_BYTES, 1, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 92
    {IPTC_RES_IIM, 3, 90, "ip3-sample-struct", "Sample Structure", IPTC_T_BYTES, 1, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, iptc_sample_structure, nullptr, nullptr}, // 93
    {IPTC_RES_IIM, 3, 100, "ip3-scan-dir", "Scanning Direction", IPTC_T_BYTES, 1, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, iptc_scanning_direction, nullptr, nullptr}, // 94
    {IPTC_RES_IIM, 3, 102, "ip3-rotation", "Image Rotation (degrees)", IPTC_T_BYTES, 1, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, iptc_rotation, nullptr, nullptr}, // 95
    {IPTC_RES_IIM, 3, 110, "ip3-data-comp", "Data Compression Method", IPTC_T_BYTES, 4, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 96
    {IPTC_RES_IIM, 3, 120, "ip3-quant-method", "Quantization Method", IPTC_T_BYTES, 1, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, iptc_quantization_method, nullptr, nullptr}, // 97
    {IPTC_RES_IIM, 3, 125, "ip3-end-points", "End Points", IPTC_T_BYTES, 6, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 98
    {IPTC_RES_IIM, 3, 130, "ip3-excursion", "Excursion Tolerance", IPTC_T_BYTES, 1, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, iptc_excursion_tolerance, nullptr, nullptr}, // 99
    {IPTC_RES_IIM, 3, 135, "ip3-bits-per-comp", "Bits per Component", IPTC_T_BYTES, 3, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 100
    // record 7
    {IPTC_RES_IIM, 7, 10, "ip7-size-mode", "Size Mode", IPTC_T_BYTES, 1, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 101
    {IPTC_RES_IIM, 7, 20, "ip7-max-subfile", "Max Subfile Size", IPTC_T_U32, 1, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 102
    {IPTC_RES_IIM, 7, 90, "ip7-obj-size", "Object Size Announced", IPTC_T_U32, 1, 1, 0, 0, 1, 1, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 103
    // Photoshop resources
    {IPTC_RES_COPYRIGHT, 0, 255, "ip-copyrighted", "Mark as Copyrighted", IPTC_T_U16, 1, 1, 0, 0, 1, 0, IPTC_SLOT_FREE, iptc_copyright_flag, nullptr, nullptr}, // 104
    {IPTC_RES_URL, 0, 255, "ip-url", "Image URL", IPTC_T_TEXT, 255, 1, 0, 0, 1, 0, IPTC_SLOT_FREE, nullptr, nullptr, nullptr}, // 105
    {IPTC_RES_EXIF, 0, 255, "ip-exif", "Embedded EXIF", IPTC_T_BYTES, 255, 1, 0, 0, 0, 0, IPTC_SLOT_NEVER, nullptr, nullptr, nullptr}, // 106
    // end of table
    {IPTC_RES_END, 0, 255, "end-of-table", "End of Table", IPTC_T_TEXT, 255, 0, 0, 0, 0, 0, IPTC_SLOT_NEVER, nullptr, nullptr, nullptr}, // 107
};
// clang-format on

// clang-format off
static const char *const record_names[] = {
    "Photoshop", // 0
    "IPTC 1: Addressing", // 1
    "IPTC 2: Editorial", // 2
    "IPTC 3: Newsphoto Parameters", // 3
    "IPTC 4", // 4
    "IPTC 5", // 5
    "IPTC 6: Abstract Relationship", // 6
    "IPTC 7: Subfile Size", // 7
    "IPTC 8: Subfile Data", // 8
    "IPTC 9: Post Subfile Descriptor", // 9
};
// clang-format on
static const char record_name_other[] = "Unknown";

// Ties the two constants of the header together: the array is declared with IPTC_TABLE_SIZE
// elements, so the quotient is that constant, and 108 must equal 107 + 1. To add a row, raise
// IPTC_TABLE_SIZE and IPTC_END_ROW by one each and keep the end row last, at index IPTC_END_ROW.
// The language fills elements without an initialiser with zeros, which would give a row with
// resource id 0 and a null nickname, so the number of rows written out must match as well. A row
// put in the middle also shifts the index of each row after it, and with it the trailing number
// comments.
static_assert(sizeof(iptc_dataset_table) / sizeof(iptc_dataset_table[0]) == IPTC_END_ROW + 1,
              "dataset table: rows 0..106 and the end row");
// This array is declared without a size, so here the quotient counts the names actually written in
// the list, and a name dropped or added by accident stops the build. The count alone does not
// guard the order: a name's position is its record number, so two swapped lines would still
// compile and label both records wrongly. Records the dataset table has no rows for, such as 4, 5
// and 8, keep their entries so that the later names stay at their own index. If an eleventh name
// is added, change the 10 here too.
static_assert(sizeof(record_names) / sizeof(record_names[0]) == 10, "records 0..9 have names");

const char *iptc_record_name(int record) {
    // The upper bound is taken from the array itself, so it follows the list when names are added.
    // With ten names, 9 passes and 10 is the first number refused; a value such as 255 from a
    // damaged file ends here as well. The parameter is a signed int, so negative numbers need
    // their own test: -1 is below 10 and would otherwise index in front of the array. The cast
    // turns the unsigned sizeof result into an int, which keeps the second comparison signed like
    // the first.
    if (record < 0 || record >= static_cast<int>(sizeof(record_names) / sizeof(record_names[0])))
        return record_name_other;
    // Here record is known to lie in 0..9, which makes the unchecked index valid. For example,
    // record 2 gives "IPTC 2: Editorial" and record 7 gives "IPTC 7: Subfile Size". Only the
    // pointer is handed out and nothing is copied, so repeated calls with the same number return
    // the same address.
    return record_names[record];
}

}  // namespace pixlore
