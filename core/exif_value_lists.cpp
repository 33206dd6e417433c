// Value lists of the field catalogue: the names, keywords and abbreviations
// of the stored values of the fields that have them. A list ends with a row
// whose keyword is null; the order of the rows is part of the data (a lookup
// takes the first matching row). Generated from the field tables; rows are
// kept exactly as recorded, repeated values and odd blanks included.
#include "core/exif_catalogue.h"

namespace pixlore {

// clang-format off

// ---- group 0 "Camera   "

// main-comp: rows 11 main-comp, 200 th-comp, 1338 tf-comp
extern const VALUE_ITEM vl_main_comp[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1,     "None",                                          "none",          "n"},
    {0, 2,     "CCITT modified Huffman RLE",                    "ccitt-rle",     "rle"},
    {0, 3,     "CCITT Group 3 fax encoding",                    "ccitt-g3",      "g3"},
    {0, 4,     "CCITT Group 4 fax encoding",                    "ccitt-g4",      "g4"},
    {0, 5,     "LZW",                                           "lzw",           "lzw"},
    {0, 6,     "JPEG Compression (old style)",                  "jpeg",          "j"},
    {0, 7,     "JPEG Compression (new style)",                  "jpeg2",         "j2"},
    {0, 8,     "Adobe Deflate",                                 "adobe-deflate", "a-def"},
    {0, 9,     "ITU-T Rec. T.82 coding, using ITU-T Rec. T.85", "t85",           "t85"},
    {0, 10,    "ITU-T Rec. T.82 coding, using ITU-T Rec. T.43", "t43",           "t43"},
    {0, 32766, "Next",                                          "next",          "nx"},
    {0, 32771, "CCITT RLEW",                                    "ccitt-rlew",    "rlew"},
    {0, 32773, "Packbits",                                      "packbits",      "pb"},
    {0, 32809, "Thunderscan",                                   "thunderscan",   "ts"},
    {0, 32895, "IT8 CTPAD",                                     "it8-ctpad",     "ctpad"},
    {0, 32896, "IT8 LW",                                        "it8-lw",        "lw"},
    {0, 32897, "IT8 MP",                                        "it8-mp",        "mp"},
    {0, 32898, "IT8 BL",                                        "it8-bl",        "bl"},
    {0, 32908, "Pixar Film",                                    "pixar-film",    "pix-f"},
    {0, 32909, "Pixar Log",                                     "pixar-log",     "pix-l"},
    {0, 32946, "Delfate",                                       "deflate",       "def"},
    {0, 32947, "DCS",                                           "dsc",           "dsc"},
    {0, 34661, "JBIG",                                          "jbig",          "jb"},
    {0, 34676, "SGI Log",                                       "sci-log",       "log"},
    {0, 34677, "SGI Log24",                                     "sci-log24",     "log24"},
    {0, 34712, "JPEG2000",                                      "jpeg2000",      "j2000"},
    {0, 0, nullptr, nullptr, nullptr},
};

// photo-int: rows 12 photo-int, 201 th-photo-int, 1339 tf-photo-int
extern const VALUE_ITEM vl_photo_int[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,     "Bi-Level/Grayscale - White is Zero", "gray-wz",    "gw"},
    {0, 1,     "Bi-Level/Grayscale - Black is Zero", "gray-bz",    "gb"},
    {0, 2,     "RGB",                                "rgb",        "r"},
    {0, 3,     "Palette Colour",                     "palette",    "p"},
    {0, 4,     "Transparency Mask",                  "trans-mask", "t"},
    {0, 5,     "Separated",                          "sep",        "s"},
    {0, 6,     "YCbCr",                              "ycbcr",      "y"},
    {0, 8,     "CIE L*a*b*",                         "cie-lab",    "cie"},
    {0, 9,     "ICC L*a*b*",                         "icc-tab",    "icc"},
    {0, 10,    "ITU L*a*b*",                         "itu-lab",    "itu"},
    {0, 32803, "Color Filter Array (CFA)",           "cfa",        "cfa"},
    {0, 32844, "Photometric LogL",                   "logl",       "ll"},
    {0, 32845, "Photometric LogLuv",                 "logluv",     "luv"},
    {0, 32892, "Linear Raw",                         "lin-raw",    "lr"},
    {0, 0, nullptr, nullptr, nullptr},
};

// orient: rows 18 orient, 206 th-orient, 1344 tf-orient
extern const VALUE_ITEM vl_orient[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "Upper Left",  "upper-left",  "ul"},
    {0, 2, "Upper Right", "upper-right", "ur"},
    {0, 3, "Lower Right", "lower-right", "lr"},
    {0, 4, "Lower Left",  "lower-left",  "lol"},
    {0, 5, "Left Upper",  "left-upper",  "lu"},
    {0, 6, "Right Upper", "right-upper", "ru"},
    {0, 7, "Right Lower", "right-lower", "rl"},
    {0, 8, "Left Lower",  "left-lower",  "llo"},
    {0, 9, "Undefined",   "undefined",   "u"},
    {0, 0, nullptr, nullptr, nullptr},
};

// planar-conf: rows 24 planar-conf, 212 th-plan-conf, 1350 tf-plan-conf
extern const VALUE_ITEM vl_planar_conf[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "Chunky", "chunky", "c"},
    {0, 2, "Planar", "planar", "p"},
    {0, 0, nullptr, nullptr, nullptr},
};

// res-unit: rows 28 res-unit, 177 fp-res-unit, 213 th-res-unit, 869 np-res-unit, 1351 tf-res-unit
extern const VALUE_ITEM vl_res_unit[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "No Unit",    "none", "n"},
    {0, 2, "Inch",       "inch", "i"},
    {0, 3, "Centimetre", "cm",   "c"},
    {0, 0, nullptr, nullptr, nullptr},
};

// ycbcr-posn: rows 42 ycbcr-posn, 223 th-ycbcr-posn, 872 np-ycbcr-posn, 1361 tf-ycbcr-posn
extern const VALUE_ITEM vl_ycbcr_posn[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "Centre",      "center", "c"},
    {0, 2, "Datum Point", "datum",  "d"},
    {0, 0, nullptr, nullptr, nullptr},
};

// xp-rating: rows 57 xp-rating
extern const VALUE_ITEM vl_xp_rating[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "0", "0", "0"},
    {0, 1, "1", "1", "1"},
    {0, 2, "2", "2", "2"},
    {0, 3, "3", "3", "3"},
    {0, 4, "4", "4", "4"},
    {0, 5, "5", "5", "5"},
    {0, 0, nullptr, nullptr, nullptr},
};

// dng-cfa-layout: rows 70 dng-cfa-layout
extern const VALUE_ITEM vl_dng_cfa_layout[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "Rectangular (or square) layout",                               "rect",   "r"},
    {0, 2, "Staggered layout A: even columns are offset down by 1/2 row",  "stag-a", "a"},
    {0, 3, "Staggered layout B: even columns are offset up by 1/2 row",    "stag-b", "b"},
    {0, 4, "Staggered layout C: even rows are offset right by 1/2 column", "stag-c", "c"},
    {0, 5, "Staggered layout D: even rows are offset left by 1/2 column",  "stag-c", "d"},
    {0, 0, nullptr, nullptr, nullptr},
};

// dng-maker-note-safe: rows 101 dng-maker-note-safe
extern const VALUE_ITEM vl_dng_maker_note_safe[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Unsafe", "unsafe", "u"},
    {0, 1, "Safe",   "safe",   "s"},
    {0, 0, nullptr, nullptr, nullptr},
};

// dng-prof-embed-policy: rows 123 dng-prof-embed-policy
extern const VALUE_ITEM vl_dng_prof_embed_policy[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Allow Copying",   "allow-copy", "c"},
    {0, 1, "Emded If Used",   "if-used",    "u"},
    {0, 2, "Never Embed",     "never",      "n"},
    {0, 3, "No Restrictions", "any",        "a"},
    {0, 0, nullptr, nullptr, nullptr},
};

// dng-prev-color-space: rows 131 dng-prev-color-space
extern const VALUE_ITEM vl_dng_prev_color_space[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Unknown",        "unknown",      "u"},
    {0, 1, "Gray Gamma 2.2", "gray",         "g"},
    {0, 2, "sRGB",           "s-rgb",        "s"},
    {0, 3, "Adobe RGB",      "adobe-rgb",    "a"},
    {0, 4, "ProPhoto RGB",   "prophoto-rgb", "p"},
    {0, 0, nullptr, nullptr, nullptr},
};

// ---- group 2 "Image    "

// exp-prog: rows 141 exp-prog
extern const VALUE_ITEM vl_exp_prog[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "Manual",            "manual",        "m"},
    {0, 2, "Program Normal",    "prog-normal",   "pn"},
    {0, 3, "Aperture Priority", "aperture",      "a"},
    {0, 4, "Shutter Priority",  "shutter",       "s"},
    {0, 5, "Program Creative",  "prog-creative", "pc"},
    {0, 6, "Program Action",    "prog-action",   "pa"},
    {0, 7, "Portrait Mode",     "portrait",      "p"},
    {0, 8, "Landscape Mode",    "landscape",     "l"},
    {0, 0, nullptr, nullptr, nullptr},
};

// meter-mode: rows 156 meter-mode
extern const VALUE_ITEM vl_meter_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1,   "Average",                 "average",       "a"},
    {0, 2,   "Centre Weighted Average", "centre",        "c"},
    {0, 3,   "Spot",                    "spot",          "s"},
    {0, 4,   "Multi-Spot",              "multi-spot   ", "msp"},
    {0, 5,   "Multi-Segment",           "multi-segment", "mse"},
    {0, 6,   "Partial",                 "partial",       "p"},
    {0, 255, "Other",                   "other",         "o"},
    {0, 0, nullptr, nullptr, nullptr},
};

// light-src: rows 157 light-src
extern const VALUE_ITEM vl_light_src[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,   "Auto",                   "auto",          "a"},
    {0, 1,   "Daylight",               "daylight",      "d"},
    {0, 2,   "Fluorescent",            "fluorescent",   "flu"},
    {0, 3,   "Tungsten",               "tungsten",      "t"},
    {0, 4,   "Flash",                  "flash",         "fla"},
    {0, 9,   "Fine Weather",           "fine",          "fi"},
    {0, 10,  "Cloudy Weather",         "cloudy",        "cl"},
    {0, 11,  "Shade",                  "shade",         "sh"},
    {0, 12,  "Daylight Fluorescent",   "day-fluor",     "dlf"},
    {0, 13,  "Day White Fluorescent",  "day-white-fl",  "dwf"},
    {0, 14,  "Cool White Fluorescent", "cool-white-fl", "cwf"},
    {0, 15,  "White Fluorescent",      "white-fl",      "wf"},
    {0, 17,  "Standard Light A",       "standard-a",    "sa"},
    {0, 18,  "Standard Light B",       "standard-b",    "sb"},
    {0, 19,  "Standard Light C",       "standard-c",    "sc"},
    {0, 20,  "D55",                    "d55",           "d55"},
    {0, 21,  "D65",                    "d65",           "d65"},
    {0, 22,  "D75",                    "d75",           "d75"},
    {0, 23,  "D50",                    "d50",           "d50"},
    {0, 24,  "ISO Studio Tungsten",    "iso-tungsten",  "ist"},
    {0, 255, "Other Light Source",     "other",         "o"},
    {0, 0, nullptr, nullptr, nullptr},
};

// flash: rows 158 flash
extern const VALUE_ITEM vl_flash[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,  "Not Fired",                                                                             "none",            "n"},
    {0, 1,  "Fired",                                                                                 "fired",           "f"},
    {0, 5,  "Strobe return not detected",                                                            "srn",             "srn"},
    {0, 7,  "Strobe return detected",                                                                "sr",              "sr"},
    {0, 9,  "Flash fired; Compulsory flash mode",                                                    "ff-cfm",          "fc"},
    {0, 13, "Flash fired; Compulsory flash mode; Return light not detected",                         "ff-cfm-rlnd",     "fcrn"},
    {0, 15, "Flash fired; Compulsory flash mode; Return light detected",                             "ff-cfm-rld",      "fcrd"},
    {0, 16, "Flash not fired; Compulsory flash mode",                                                "fnf-cfm",         "nc"},
    {0, 24, "Flash not fired; Auto mode",                                                            "fnf-am",          "na"},
    {0, 25, "Flash fired; Auto mode",                                                                "ff-am",           "fa"},
    {0, 29, "Flash fired; Auto mode; Return light not detected",                                     "ff-am-rlnd",      "farn"},
    {0, 31, "Flash fired; Auto mode; Return light detected",                                         "ff-am-rld",       "fard"},
    {0, 32, "No flash function",                                                                     "nff",             "nff"},
    {0, 65, "Flash fired; Red-eye reduction mode",                                                   "ff-rrm",          "fre"},
    {0, 69, "Flash fired; Red-eye reduction mode; Return light not detected",                        "ff-rrm-rlnd",     "frrn"},
    {0, 71, "Flash fired; Red-eye reduction mode; Return light detected",                            "ff-rrm-rld",      "frrd"},
    {0, 73, "Flash fired; Compulsory flash mode; Red-eye reduction mode",                            "ff-cfm-rrm",      "fcr"},
    {0, 77, "Flash fired; Compulsory flash mode; Red-eye reduction mode; Return light not detected", "ff-cfm-rrm-rlnd", "fcrrn"},
    {0, 79, "Flash fired; Compulsory flash mode; Red-eye reduction mode; Return light detected",     "ff-cfm-rrm-rld",  "fcrrd"},
    {0, 89, "Flash fired; Auto mode; Red-eye reduction mode",                                        "ff-am-rrm",       "far"},
    {0, 93, "Flash fired; Auto mode; Red-eye reduction mode; Return light not detected",             "ff-am-rrm-rlnd",  "farrn"},
    {0, 95, "Flash fired; Auto mode; Red-eye reduction mode; Return light detected",                 "ff-am-rrm-rld",   "farrd"},
    {0, 0, nullptr, nullptr, nullptr},
};

// colour-space: rows 168 colour-space
extern const VALUE_ITEM vl_colour_space[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1,     "sRGB",         "srgb",         "s"},
    {0, 65535, "Uncalibrated", "uncalibrated", "u"},
    {0, 0, nullptr, nullptr, nullptr},
};

// sense-method: rows 180 sense-method
extern const VALUE_ITEM vl_sense_method[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "Not defined",                     "not-def",      "n"},
    {0, 2, "One chip colour area sensor",     "one-chip",     "1"},
    {0, 3, "Two chip colour area sensor",     "two-chip",     "2"},
    {0, 4, "Three chip colour area sensor",   "three-chip",   "3"},
    {0, 5, "Colour sequential area sensor",   "col-seq-area", "csa"},
    {0, 7, "Trilinear sensor",                "trilinear",    "t"},
    {0, 8, "Colour sequential linear sensor", "col-seq-lin",  "csl"},
    {0, 0, nullptr, nullptr, nullptr},
};

// file-src: rows 181 file-src
extern const VALUE_ITEM vl_file_src[] = {
    // camera  value  name  keyword  abbreviation
    {0, 3, "Digital Still Camera", "dsc", "d"},
    {0, 0, nullptr, nullptr, nullptr},
};

// scene-type: rows 182 scene-type
extern const VALUE_ITEM vl_scene_type[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "Directly Photographed Image", "direct", "d"},
    {0, 0, nullptr, nullptr, nullptr},
};

// custom-render: rows 184 custom-render
extern const VALUE_ITEM vl_custom_render[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Normal Process", "normal", "n"},
    {0, 1, "Custom Process", "custom", "c"},
    {0, 0, nullptr, nullptr, nullptr},
};

// exp-mode: rows 185 exp-mode
extern const VALUE_ITEM vl_exp_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Auto Exposure",   "auto",    "a"},
    {0, 1, "Manual Exposure", "manual",  "m"},
    {0, 2, "Auto Bracket",    "bracket", "b"},
    {0, 0, nullptr, nullptr, nullptr},
};

// white-bal: rows 186 white-bal
extern const VALUE_ITEM vl_white_bal[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Auto",   "auto",   "a"},
    {0, 1, "Manual", "manual", "m"},
    {0, 0, nullptr, nullptr, nullptr},
};

// scene-mode: rows 189 scene-mode
extern const VALUE_ITEM vl_scene_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Standard",    "standard",  "s"},
    {0, 1, "Landscape",   "landscape", "l"},
    {0, 2, "Portrait",    "portrait",  "p"},
    {0, 3, "Night Scene", "night",     "n"},
    {0, 0, nullptr, nullptr, nullptr},
};

// gain: rows 190 gain
extern const VALUE_ITEM vl_gain[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "None",           "none",           "n"},
    {0, 1, "Low Gain Up",    "low-gain-up",    "lgu"},
    {0, 2, "High Gain Up",   "high-gain-up",   "hgu"},
    {0, 3, "Low Gain Down",  "low-gain-down",  "lgd"},
    {0, 4, "High Gain Down", "high-gain-down", "hgd"},
    {0, 0, nullptr, nullptr, nullptr},
};

// contrast: rows 191 contrast
extern const VALUE_ITEM vl_contrast[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Normal", "normal", "n"},
    {0, 1, "Soft",   "soft",   "s"},
    {0, 2, "Hard",   "hard",   "h"},
    {0, 0, nullptr, nullptr, nullptr},
};

// saturation: rows 192 saturation
extern const VALUE_ITEM vl_saturation[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Normal", "normal", "n"},
    {0, 1, "Low",    "low",    "l"},
    {0, 2, "High",   "high",   "h"},
    {0, 0, nullptr, nullptr, nullptr},
};

// sharpness: rows 193 sharpness
extern const VALUE_ITEM vl_sharpness[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Normal", "normal", "n"},
    {0, 1, "Soft",   "soft",   "s"},
    {0, 2, "Hard",   "hard",   "h"},
    {0, 0, nullptr, nullptr, nullptr},
};

// subj-range: rows 195 subj-range
extern const VALUE_ITEM vl_subj_range[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Unknown",      "unknown", "u"},
    {0, 1, "Macro",        "macro",   "m"},
    {0, 2, "Close View",   "close",   "c"},
    {0, 3, "Distant View", "distant", "d"},
    {0, 0, nullptr, nullptr, nullptr},
};

// ---- group 16 "GPS"

// gps-lat-ref: rows 227 gps-lat-ref, 245 gps-dest-lat-ref
static const uint8_t b_gps_lat_ref_0[] = {0x4E, 0x00};
// Only the first byte differs from the North array above (0x53 against 0x4E). The zero that
// follows is part of the stored value, since the list row gives the length as 2, so it must stay
// in the array. Dropping it would leave the row's length one byte larger than its data.
static const uint8_t b_gps_lat_ref_1[] = {0x53, 0x00};
// Each row names a static byte array and gives its length separately, because an array used this
// way turns into a pointer and no longer carries its size. When a pattern changes, array and
// length must change together: 2 here for two bytes. The closing row has a null pointer, length 0
// and null texts, and its null keyword is what marks the end. Camera 0 stands in every row. The
// keyword of the `extern` gives the list external linkage, while the byte arrays stay private to
// this source file.
extern const BYTES_ITEM bl_gps_lat_ref[] = {
    // camera  bytes  length  name  keyword  abbreviation
    {0, b_gps_lat_ref_0, 2, "North", "north", "n"},
    {0, b_gps_lat_ref_1, 2, "South", "south", "s"},
    {0, nullptr, 0, nullptr, nullptr, nullptr},
};

// gps-long-ref: rows 229 gps-long-ref, 247 gps-dest-long-ref
static const uint8_t b_gps_long_ref_0[] = {0x45, 0x00};
// The pairing with the text is by name alone: `_1` is used by the second row, "West". Swapping the
// contents of the two arrays without swapping the rows would exchange east and west for both
// fields that share this list, the position and the destination.
static const uint8_t b_gps_long_ref_1[] = {0x57, 0x00};
// Same shape as the latitude list but a separate object, since the byte patterns and the texts are
// both different. The two patterns are distinct, so the order of the two rows does not affect
// which one a search by bytes finds; only the end row has a fixed place, as anything put behind it
// would not be reached.
extern const BYTES_ITEM bl_gps_long_ref[] = {
    // camera  bytes  length  name  keyword  abbreviation
    {0, b_gps_long_ref_0, 2, "East", "east", "e"},
    {0, b_gps_long_ref_1, 2, "West", "west", "w"},
    {0, nullptr, 0, nullptr, nullptr, nullptr},
};

// gps-alt-ref: rows 231 gps-alt-ref
extern const VALUE_ITEM vl_gps_alt_ref[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Sea Level      ", "sea-level",       "s"},
    {0, 1, "Below sea level", "below-sea-level", "b"},
    {0, 0, nullptr, nullptr, nullptr},
};

// gps-recv-stat: rows 235 gps-recv-stat
static const uint8_t b_gps_recv_stat_0[] = {0x41, 0x00};
// Pairs with the "Measurement Interoperability" row. As in the array above, the difference lies in
// byte 0 (0x56 against 0x41) and byte 1 is zero, so both values have the full length of 2.
static const uint8_t b_gps_recv_stat_1[] = {0x56, 0x00};
// The abbreviations here, "a" and "v", are not the first letters of the keywords "in-progress" and
// "interop". They are separate data, so a new abbreviation cannot be worked out from the keyword,
// and changing one changes what users of the short form see.
extern const BYTES_ITEM bl_gps_recv_stat[] = {
    // camera  bytes  length  name  keyword  abbreviation
    {0, b_gps_recv_stat_0, 2, "Measurement in Progress",      "in-progress", "a"},
    {0, b_gps_recv_stat_1, 2, "Measurement Interoperability", "interop",     "v"},
    {0, nullptr, 0, nullptr, nullptr, nullptr},
};

// gps-mode: rows 236 gps-mode
static const uint8_t b_gps_mode_0[] = {0x32, 0x00};
// Stored as two raw bytes, not as the number 3: byte 0 is 0x33 and byte 1 is zero. A comparison
// with the integer 3 would not match this pattern, which is why the field has a list of byte rows
// instead of a list of integer values.
static const uint8_t b_gps_mode_1[] = {0x33, 0x00};
// The texts go from long to short: "Three-dimensional", "3d" and "3" all belong to the one pattern
// 0x33 0x00. The short forms are strings like any other keyword or abbreviation, not the stored
// value, so they have to be turned into bytes through the row.
extern const BYTES_ITEM bl_gps_mode[] = {
    // camera  bytes  length  name  keyword  abbreviation
    {0, b_gps_mode_0, 2, "Two-dimensional",   "2d", "2"},
    {0, b_gps_mode_1, 2, "Three-dimensional", "3d", "3"},
    {0, nullptr, 0, nullptr, nullptr, nullptr},
};

// gps-speed-unit: rows 238 gps-speed-unit
static const uint8_t b_gps_speed_unit_0[] = {0x4B, 0x00};
// Used by the "Miles per Hour" row. The same two bytes, 0x4D 0x00, mean "Magnetic Direction" in
// the direction list and "Miles" in the distance list, so a pattern has a meaning only together
// with the field it was read from.
static const uint8_t b_gps_speed_unit_1[] = {0x4D, 0x00};
// The pattern 0x4E 0x00 is also the one for "North" in the latitude list. That does no harm as
// long as each field is looked up in its own list; joining the GPS lists into one would make the
// first of the equal patterns hide the others.
static const uint8_t b_gps_speed_unit_2[] = {0x4E, 0x00};
// This list and the one for destination distance hold the same three patterns in the same order,
// but not the same texts: 0x4B 0x00 is "Kilometers per Hour" with keyword "kph" here and
// "Kilometers" with keyword "kilometers" there. They therefore stay two lists, and a change to one
// is not carried over to the other.
extern const BYTES_ITEM bl_gps_speed_unit[] = {
    // camera  bytes  length  name  keyword  abbreviation
    {0, b_gps_speed_unit_0, 2, "Kilometers per Hour", "kph",   "k"},
    {0, b_gps_speed_unit_1, 2, "Miles per Hour",      "mph",   "m"},
    {0, b_gps_speed_unit_2, 2, "Knots",               "knots", "n"},
    {0, nullptr, 0, nullptr, nullptr, nullptr},
};

// gps-mov-dir-ref: rows 240 gps-mov-dir-ref, 242 gps-img-dir-ref, 249 gps-dest-bear-ref
static const uint8_t b_gps_mov_dir_ref_0[] = {0x54, 0x00};
// Second pattern of the list, for "Magnetic Direction". It equals the pattern for miles in the
// speed and distance lists; the arrays are still kept apart, so that each list can be edited
// without touching another field's data.
static const uint8_t b_gps_mov_dir_ref_1[] = {0x4D, 0x00};
// Three fields share this one list: direction of movement, direction of the image and bearing of
// the destination. An edit to a text or a pattern here shows up in all three at once. A field that
// needed different wording would have to get a list of its own.
extern const BYTES_ITEM bl_gps_mov_dir_ref[] = {
    // camera  bytes  length  name  keyword  abbreviation
    {0, b_gps_mov_dir_ref_0, 2, "True Direction",     "true",     "t"},
    {0, b_gps_mov_dir_ref_1, 2, "Magnetic Direction", "magnetic", "m"},
    {0, nullptr, 0, nullptr, nullptr, nullptr},
};

// gps-dest-dist-ref: rows 251 gps-dest-dist-ref
static const uint8_t b_gps_dest_dist_ref_0[] = {0x4B, 0x00};
// Has the same contents as the "Miles per Hour" array of the speed list, but goes with the plain
// "Miles" row here. The suffix of a byte array's name is the zero-based place of its row, so `_1`
// belongs to the second row.
static const uint8_t b_gps_dest_dist_ref_1[] = {0x4D, 0x00};
// Third and last pattern, 0x4E 0x00. A further unit would need a new array with suffix `_3` and a
// row placed before the end row, with the length set to the number of bytes in that array.
static const uint8_t b_gps_dest_dist_ref_2[] = {0x4E, 0x00};
// The abbreviations "k", "m" and "n" are the same as in the speed list, while two of the three
// keywords differ ("kilometers" for "kph", "miles" for "mph"). Text in the short form therefore
// reads alike for both fields, and only the long forms show whether a speed or a distance is
// meant.
extern const BYTES_ITEM bl_gps_dest_dist_ref[] = {
    // camera  bytes  length  name  keyword  abbreviation
    {0, b_gps_dest_dist_ref_0, 2, "Kilometers", "kilometers", "k"},
    {0, b_gps_dest_dist_ref_1, 2, "Miles",      "miles",      "m"},
    {0, b_gps_dest_dist_ref_2, 2, "Knots",      "knots",      "n"},
    {0, nullptr, 0, nullptr, nullptr, nullptr},
};

// ---- group 11 "Maker Note (Canon)"

// cn-macro-mode: rows 259 cn-macro-mode
extern const VALUE_ITEM vl_cn_macro_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "Macro",  "macro",  "m"},
    {0, 2, "Normal", "normal", "n"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-quality: rows 261 cn-quality
extern const VALUE_ITEM vl_cn_quality[] = {
    // camera  value  name  keyword  abbreviation
    {0, 2, "Normal",    "normal",    "n"},
    {0, 3, "Fine",      "fine",      "f"},
    {0, 5, "Superfine", "superfine", "s"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-flash-mode: rows 262 cn-flash-mode
extern const VALUE_ITEM vl_cn_flash_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,  "Not Fired",   "none",        "n"},
    {0, 1,  "Auto",        "auto",        "a"},
    {0, 2,  "On",          "on",          "o"},
    {0, 3,  "Redeye",      "redeye",      "r"},
    {0, 4,  "Slow Synch",  "slow-synch",  "s"},
    {0, 5,  "Auto+Redeye", "auto-redeye", "ar"},
    {0, 6,  "On+Redeye",   "on-redeye",   "or"},
    {0, 16, "External",    "external",    "e"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-drive-mode: rows 263 cn-drive-mode
extern const VALUE_ITEM vl_cn_drive_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Single/Timer", "single", "s"},
    {0, 1, "Continuous",   "contin", "c"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-focus-mode: rows 264 cn-focus-mode
extern const VALUE_ITEM vl_cn_focus_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "One Shot",   "single", "s"},
    {0, 1, "AI Servo",   "ai-s",   "ais"},
    {0, 2, "AI Focus",   "ai-f",   "aif"},
    {0, 3, "MF",         "mf",     "m"},
    {0, 4, "Single",     "single", "s"},
    {0, 5, "Continuous", "contin", "c"},
    {0, 6, "MF",         "mf2",    "m2"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-image-size: rows 265 cn-image-size
extern const VALUE_ITEM vl_cn_image_size[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Large",  "large",  "l"},
    {0, 1, "Medium", "medium", "m"},
    {0, 2, "Small",  "small",  "s"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-easy-shoot: rows 266 cn-easy-shoot
extern const VALUE_ITEM vl_cn_easy_shoot[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,  "Full Auto",    "auto",         "a"},
    {0, 1,  "Manual",       "manual",       "man"},
    {0, 2,  "Landscape",    "landscape",    "l"},
    {0, 3,  "Fast Shutter", "fast-shutter", "f"},
    {0, 4,  "Slow Shutter", "slow-shutter", "sl"},
    {0, 5,  "Night",        "night",        "n"},
    {0, 6,  "B&W",          "bw",           "b"},
    {0, 7,  "Sepia",        "sepia",        "se"},
    {0, 8,  "Portrait",     "portrait",     "p"},
    {0, 9,  "Sports",       "sports",       "sp"},
    {0, 10, "Macro",        "macro",        "mac"},
    {0, 11, "Pan Focus",    "pan-focus",    "p"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-digi-zoom: rows 267 cn-digi-zoom
extern const VALUE_ITEM vl_cn_digi_zoom[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "None", "none", "n"},
    {0, 1, "2x",   "2x",   "2"},
    {0, 2, "4x",   "4x",   "4"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-contrast: rows 268 cn-contrast
extern const VALUE_ITEM vl_cn_contrast[] = {
    // camera  value  name  keyword  abbreviation
    {0, 65535, "Low",    "low",    "l"},
    {0, 0,     "Normal", "normal", "n"},
    {0, 1,     "High",   "high",   "h"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-saturation: rows 269 cn-saturation
extern const VALUE_ITEM vl_cn_saturation[] = {
    // camera  value  name  keyword  abbreviation
    {0, 65535, "Low",    "low",    "l"},
    {0, 0,     "Normal", "normal", "n"},
    {0, 1,     "High",   "high",   "h"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-sharpness: rows 270 cn-sharpness
extern const VALUE_ITEM vl_cn_sharpness[] = {
    // camera  value  name  keyword  abbreviation
    {0, 65535, "Low",    "low",    "l"},
    {0, 0,     "Normal", "normal", "n"},
    {0, 1,     "High",   "high",   "h"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-iso: rows 271 cn-iso
extern const VALUE_ITEM vl_cn_iso[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,  "N/A",  "na",   "n"},
    {0, 15, "Auto", "auto", "a"},
    {0, 16, "50",   "50",   "50"},
    {0, 17, "100",  "100",  "100"},
    {0, 18, "200",  "200",  "200"},
    {0, 19, "400",  "400",  "400"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-meter-mode: rows 272 cn-meter-mode
extern const VALUE_ITEM vl_cn_meter_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Unknown",         "",        ""},
    {0, 3, "Evaluative",      "eval",    "e"},
    {0, 4, "Partial",         "partial", "p"},
    {0, 5, "Center Weighted", "center",  "c"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-focus-type: rows 273 cn-focus-type
extern const VALUE_ITEM vl_cn_focus_type[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Manual",            "manual",   "m"},
    {0, 1, "Auto",              "auto",     "a"},
    {0, 3, "Close-up (Macro)",  "close-up", "c"},
    {0, 8, "Locked (Pan Mode)", "locked",   "l"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-af-point: rows 274 cn-af-point
extern const VALUE_ITEM vl_cn_af_point[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,     "Right",  "right",  "r1"},
    {0, 1,     "Center", "center", "c1"},
    {0, 2,     "Left",   "left",   "l1"},
    {0, 12288, "None",   "none",   "n"},
    {0, 12289, "Auto",   "auto",   "a"},
    {0, 12290, "Right",  "right",  "r"},
    {0, 12291, "Center", "center", "c"},
    {0, 12292, "Left",   "left",   "l"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-exp-mode: rows 275 cn-exp-mode
extern const VALUE_ITEM vl_cn_exp_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Easy Shoot",  "easy",    "e"},
    {0, 1, "Program",     "program", "p"},
    {0, 2, "Tv Priority", "tv-pri",  "tv"},
    {0, 3, "Av Priority", "av-pri",  "av"},
    {0, 4, "Manual",      "manual",  "m"},
    {0, 5, "A-DEP",       "a-dep",   "a"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-flash-activity: rows 279 cn-flash-activity
extern const VALUE_ITEM vl_cn_flash_activity[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,   "Not Fired", "not-fired", "n"},
    {0, 1,   "Fired",     "fired",     "f"},
    {0, 255, "Unknown",   "unknown",   "u"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-focus: rows 281 cn-focus
extern const VALUE_ITEM vl_cn_focus[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Single",     "single", "s"},
    {0, 1, "Continuous", "contin", "c"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-focal-info: rows 282 cn-focal-info, 283 cn-focal-type
extern const VALUE_ITEM vl_cn_focal_info[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "Fixed", "fixed", "f"},
    {0, 2, "Zoom",  "zoom",  "z"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-white-bal: rows 295 cn-white-bal
extern const VALUE_ITEM vl_cn_white_bal[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,  "Auto",                        "auto",            "a"},
    {0, 1,  "Sunny",                       "sunny",           "sun"},
    {0, 2,  "Cloudy",                      "cloudy",          "cl"},
    {0, 3,  "Tungsten",                    "tungsten",        "t"},
    {0, 4,  "Fluorescent",                 "fluorescent",     "flu"},
    {0, 5,  "Flash",                       "flash",           "fla"},
    {0, 6,  "Custom",                      "custom",          "cu"},
    {0, 7,  "Black & White",               "black-white",     "bw"},
    {0, 8,  "Shade",                       "shade",           "sh"},
    {0, 9,  "Manual Temperature (Kelvin)", "manual",          "m"},
    {0, 10, "PC Set1",                     "pc-set-1",        "pc1"},
    {0, 11, "PC Set2",                     "pc-set-2",        "pc2"},
    {0, 12, "PC Set3",                     "pc-set-3",        "pc3"},
    {0, 14, "Daylight Fluorescent",        "day-fluorescent", "df"},
    {0, 15, "Custom 1",                    "custom-1",        "c1"},
    {0, 16, "Custom 2",                    "custom-2",        "c2"},
    {0, 17, "Underwater",                  "underwater",      "u"},
    {0, 18, "Custom 3",                    "custom-3",        "c3"},
    {0, 19, "Custom 4",                    "custom-4",        "c4"},
    {0, 20, "PC Set4",                     "pc-set-4",        "pc4"},
    {0, 21, "PC Set5",                     "pc-set-5",        "pc5"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-slow-shutter: rows 296 cn-slow-shutter
extern const VALUE_ITEM vl_cn_slow_shutter[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Off",         "off",   "of"},
    {0, 1, "Night Scene", "night", "ni"},
    {0, 2, "On",          "on",    "on"},
    {0, 3, "None",        "none",  "no"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-af-point2: rows 300 cn-af-point2
extern const VALUE_ITEM vl_cn_af_point2[] = {
    // camera  value  name  keyword  abbreviation
    {0, 12288, "None (Manual Focus)", "none",       "n"},
    {0, 12289, "Right",               "right",      "r"},
    {0, 12290, "Center",              "center",     "c"},
    {0, 12291, "Center+Right",        "centerleft", "cl"},
    {0, 12292, "Left",                "left",       "l"},
    {0, 12293, "Left+Right",          "leftright",  "lr"},
    {0, 12294, "Left+Center",         "leftcenter", "lc"},
    {0, 12295, "All",                 "all",        "a"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-flash-bias: rows 301 cn-flash-bias
extern const VALUE_ITEM vl_cn_flash_bias[] = {
    // camera  value  name  keyword  abbreviation
    {0, 65472, "-2.00", "-2.00", "-2.00"},
    {0, 65484, "-1.67", "-1.67", "-1.67"},
    {0, 65488, "-1.50", "-1.50", "-1.50"},
    {0, 65492, "-1.33", "-1.33", "-1.33"},
    {0, 65504, "-1.00", "-1.00", "-1.00"},
    {0, 65516, "-0.67", "-0.67", "-0.67"},
    {0, 65520, "-0.50", "-0.50", "-0.50"},
    {0, 65524, "-0.33", "-0.33", "-0.33"},
    {0, 0,     "0.00",  "0.00",  "0.00"},
    {0, 12,    "+0.33", "+0.33", "+0.33"},
    {0, 16,    "+0.50", "+0.50", "+0.50"},
    {0, 20,    "+0.67", "+0.67", "+0.67"},
    {0, 32,    "+1.00", "+1.00", "+1.00"},
    {0, 44,    "+1.33", "+1.33", "+1.33"},
    {0, 48,    "+1.50", "+1.50", "+1.50"},
    {0, 52,    "+1.67", "+1.67", "+1.67"},
    {0, 64,    "+2.00", "+2.00", "+2.00"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-auto-exp-bracket: rows 302 cn-auto-exp-bracket
extern const VALUE_ITEM vl_cn_auto_exp_bracket[] = {
    // camera  value  name  keyword  abbreviation
    {0, -1, "On",          "on",  "on"},
    {0, 0,  "Off",         "off", "off"},
    {0, 1,  "On (Shot 1)", "on1", "on1"},
    {0, 2,  "On (Shot 2)", "on2", "on2"},
    {0, 3,  "On (Shot 3)", "on3", "on3"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-ctrl-mode: rows 304 cn-ctrl-mode
extern const VALUE_ITEM vl_cn_ctrl_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "N/A",                     "na",     "n"},
    {0, 1, "Camera Local Control",    "local",  "l"},
    {0, 3, "Computer Remote Control", "Remote", "r"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-camera-type: rows 311 cn-camera-type
extern const VALUE_ITEM vl_cn_camera_type[] = {
    // camera  value  name  keyword  abbreviation
    {0, 248, "EOS High-End",  "eos-high",  "h"},
    {0, 250, "Compact",       "compact",   "c"},
    {0, 252, "EOS Mid-Range", "eos-mid",   "e"},
    {0, 255, "DV Camera",     "dv-camera", "d"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-auto-rotate: rows 312 cn-auto-rotate
extern const VALUE_ITEM vl_cn_auto_rotate[] = {
    // camera  value  name  keyword  abbreviation
    {0, 65535, "Unknown",       "unknown", "u"},
    {0, 0,     "None",          "none",    "n"},
    {0, 1,     "Rotate 90 CW",  "90",      "90"},
    {0, 2,     "Rotate 180",    "180",     "180"},
    {0, 3,     "Rotate 270 CW", "270",     "270"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-nd-filter: rows 313 cn-nd-filter
extern const VALUE_ITEM vl_cn_nd_filter[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Off", "off", "off"},
    {0, 1, "On",  "on",  "on"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-pano-direction: rows 318 cn-pano-direction
extern const VALUE_ITEM vl_cn_pano_direction[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Left to Right",          "l-to-r", "lr"},
    {0, 1, "Right to Left",          "r-to-l", "rl"},
    {0, 2, "Bottom to Top",          "b-to-t", "bt"},
    {0, 3, "Top to Bottom",          "t-to-b", "tb"},
    {0, 4, "2x2 Matrix (Clockwise)", "2x2",    "22"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-model-id: rows 328 cn-model-id
extern const VALUE_ITEM vl_cn_model_id[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,           "Left to Right",                                                  "l-to-r",  "lr"},
    {0, 16842752,    "PowerShot A30",                                                  "a30",     "a30"},
    {0, 17039360,    "PowerShot S300 / Digital IXUS 300 / IXY Digital 300",            "s300",    "s300"},
    {0, 17170432,    "PowerShot A20",                                                  "a20",     "a20"},
    {0, 17301504,    "PowerShot A10",                                                  "a10",     "a10"},
    {0, 17367040,    "PowerShot S110 / Digital IXUS v / IXY Digital 200",              "s110",    "s110"},
    {0, 17825792,    "PowerShot G2",                                                   "g2",      "g2"},
    {0, 17891328,    "PowerShot S40",                                                  "s40",     "s40"},
    {0, 17956864,    "PowerShot S30",                                                  "s30",     "s30"},
    {0, 18022400,    "PowerShot A40",                                                  "a40",     "a40"},
    {0, 18087936,    "EOS D30",                                                        "d30",     "d30"},
    {0, 18153472,    "PowerShot A100",                                                 "a100",    "a100"},
    {0, 18219008,    "PowerShot S200 / Digital IXUS v2 / IXY Digital 200a",            "s200",    "s200"},
    {0, 18284544,    "PowerShot A200",                                                 "a200",    "a200"},
    {0, 18350080,    "PowerShot S330 / Digital IXUS 330 / IXY Digital 300a",           "s330",    "s330"},
    {0, 18415616,    "PowerShot G3",                                                   "g3",      "g3"},
    {0, 18939904,    "PowerShot S45",                                                  "s45",     "s45"},
    {0, 19070976,    "PowerShot SD100 / Digital IXUS II / IXY Digital 30",             "sd100",   "sd100"},
    {0, 19136512,    "PowerShot S230 / Digital IXUS v3 / IXY Digital 320",             "s230",    "s230"},
    {0, 19202048,    "PowerShot A70",                                                  "a70",     "a70"},
    {0, 19267584,    "PowerShot A60",                                                  "a60",     "a60"},
    {0, 19333120,    "PowerShot S400 / Digital IXUS 400 / IXY Digital 400",            "s400",    "s400"},
    {0, 19464192,    "PowerShot G5",                                                   "g5",      "g5"},
    {0, 19922944,    "PowerShot A300",                                                 "a300",    "a300"},
    {0, 19988480,    "PowerShot S50",                                                  "s50",     "s50"},
    {0, 20185088,    "PowerShot A80",                                                  "a80",     "a80"},
    {0, 20250624,    "PowerShot SD10 / Digital IXUS i / IXY Digital L",                "sd10",    "sd10"},
    {0, 20316160,    "PowerShot S1 IS",                                                "s1",      "s1"},
    {0, 20381696,    "PowerShot Pro1",                                                 "pro1",    "pro1"},
    {0, 20447232,    "PowerShot S70",                                                  "s70",     "s70"},
    {0, 20512768,    "PowerShot S60",                                                  "s60",     "s60"},
    {0, 20971520,    "PowerShot G6",                                                   "g6",      "g6"},
    {0, 21037056,    "PowerShot S500 / Digital IXUS 500 / IXY Digital 500",            "s500",    "s500"},
    {0, 21102592,    "PowerShot A75",                                                  "a75",     "a75"},
    {0, 21233664,    "PowerShot SD110 / Digital IXUS IIs / IXY Digital 30a",           "sd110",   "sd110"},
    {0, 21299200,    "PowerShot A400",                                                 "a400",    "a400"},
    {0, 21430272,    "PowerShot A310",                                                 "a310",    "a310"},
    {0, 21561344,    "PowerShot A85",                                                  "a85",     "a85"},
    {0, 22151168,    "PowerShot S410 / Digital IXUS 430 / IXY Digital 450",            "s410",    "s410"},
    {0, 22216704,    "PowerShot A95",                                                  "a95",     "a95"},
    {0, 22282240,    "PowerShot SD300 / Digital IXUS 40 / IXY Digital 50",             "sd300",   "sd300"},
    {0, 22347776,    "PowerShot SD200 / Digital IXUS 30 / IXY Digital 40",             "sd200",   "sd200"},
    {0, 22413312,    "PowerShot A520",                                                 "a520",    "a520"},
    {0, 22478848,    "PowerShot A510",                                                 "a510",    "a510"},
    {0, 22609920,    "PowerShot SD20 / Digital IXUS i5 / IXY Digital L2",              "sd20",    "sd20"},
    {0, 23330816,    "PowerShot S2 IS",                                                "s2",      "s2"},
    {0, 23396352,    "PowerShot SD430 / IXUS Wireless / IXY Wireless",                 "sd430",   "sd430"},
    {0, 23461888,    "PowerShot SD500 / Digital IXUS 700 / IXY Digital 600",           "sd500",   "sd500"},
    {0, 23494656,    "EOS D60",                                                        "d60",     "d60"},
    {0, 24117248,    "PowerShot SD30 / Digital IXUS i zoom / IXY Digital L3",          "sd30",    "sd30"},
    {0, 24379392,    "PowerShot A430",                                                 "a430",    "a430"},
    {0, 24444928,    "PowerShot A410",                                                 "a410",    "a410"},
    {0, 24510464,    "PowerShot S80",                                                  "s80",     "s80"},
    {0, 24641536,    "PowerShot A620",                                                 "a620",    "a620"},
    {0, 24707072,    "PowerShot A610",                                                 "a610",    "a610"},
    {0, 25165824,    "PowerShot SD630 / Digital IXUS 65 / IXY Digital 80",             "sd630",   "sd630"},
    {0, 25231360,    "PowerShot SD450 / Digital IXUS 55 / IXY Digital 60",             "sd450",   "sd450"},
    {0, 25296896,    "PowerShot TX1",                                                  "tx1",     "tx1"},
    {0, 25624576,    "PowerShot SD400 / Digital IXUS 50 / IXY Digital 55",             "sd400",   "sd400"},
    {0, 25690112,    "PowerShot A420",                                                 "a420",    "a420"},
    {0, 25755648,    "PowerShot SD900 / Digital IXUS 900 Ti / IXY Digital 1000",       "sd900",   "sd900"},
    {0, 26214400,    "PowerShot SD550 / Digital IXUS 750 / IXY Digital 700",           "sd550",   "sd550"},
    {0, 26345472,    "PowerShot A700",                                                 "a700",    "a700"},
    {0, 26476544,    "PowerShot SD700 IS / Digital IXUS 800 IS / IXY Digital 800 IS",  "sd700",   "sd700"},
    {0, 26542080,    "PowerShot S3 IS",                                                "s3",      "s3"},
    {0, 26607616,    "PowerShot A540",                                                 "a540",    "a540"},
    {0, 26673152,    "PowerShot SD600 / Digital IXUS 60 / IXY Digital 70",             "sd600",   "sd600"},
    {0, 26738688,    "PowerShot G7",                                                   "g7",      "g7"},
    {0, 26804224,    "PowerShot A530",                                                 "a530",    "a530"},
    {0, 33554432,    "PowerShot SD800 IS / Digital IXUS 850 IS / IXY Digital 900 IS",  "sd800",   "sd800"},
    {0, 33619968,    "PowerShot SD40 / Digital IXUS i7 / IXY Digital L4",              "sd40",    "sd40"},
    {0, 33685504,    "PowerShot A710 IS",                                              "a710",    "a710"},
    {0, 33751040,    "PowerShot A640",                                                 "a640",    "a640"},
    {0, 33816576,    "PowerShot A630",                                                 "a630",    "a630"},
    {0, 34144256,    "PowerShot S5 IS",                                                "s5",      "s5"},
    {0, 34603008,    "PowerShot A460",                                                 "a460",    "a460"},
    {0, 34734080,    "PowerShot SD850 IS / Digital IXUS 950 IS / IXY Digital 810 IS",  "sd850",   "sd850"},
    {0, 34799616,    "PowerShot A570 IS",                                              "a750",    "a750"},
    {0, 34865152,    "PowerShot A560",                                                 "a560",    "a560"},
    {0, 34930688,    "PowerShot SD750 / Digital IXUS 75 / IXY Digital 90",             "sd750",   "sd750"},
    {0, 34996224,    "PowerShot SD1000 / Digital IXUS 70 / IXY Digital 10",            "sd1000",  "sd1000"},
    {0, 35127296,    "PowerShot A550",                                                 "a550",    "a550"},
    {0, 35192832,    "PowerShot A450",                                                 "a450",    "a450"},
    {0, 35848192,    "PowerShot G9",                                                   "g9",      "g9"},
    {0, 35913728,    "PowerShot A650 IS",                                              "a650",    "a650"},
    {0, 36044800,    "PowerShot A720 IS",                                              "a720",    "a720"},
    {0, 36241408,    "PowerShot SX100 IS",                                             "sx100",   "sx100"},
    {0, 36700160,    "PowerShot SD950 IS / Digital IXUS 960 IS / IXY Digital 2000 IS", "sd950",   "sd950"},
    {0, 36765696,    "PowerShot SD870 IS / Digital IXUS 860 IS / IXY Digital 910 IS",  "sd870",   "sd870"},
    {0, 36831232,    "PowerShot SD890 IS / Digital IXUS 970 IS / IXY Digital 820 IS",  "sd890",   "sd890"},
    {0, 37093376,    "PowerShot SD790 IS / Digital IXUS 90 IS / IXY Digital 95 IS",    "sd790",   "sd790"},
    {0, 37158912,    "PowerShot SD770 IS / Digital IXUS 85 IS / IXY Digital 25 IS",    "sd770",   "sd770"},
    {0, 37224448,    "PowerShot A590 IS",                                              "a590",    "a590"},
    {0, 37289984,    "PowerShot A580",                                                 "a580",    "a580"},
    {0, 37879808,    "PowerShot A470",                                                 "a470",    "a470"},
    {0, 37945344,    "PowerShot SD1100 IS / Digital IXUS 80 IS / IXY Digital 20 IS",   "sd1100",  "sd1100"},
    {0, 38141952,    "PowerShot SX1 IS",                                               "sx1",     "sx1"},
    {0, 38207488,    "PowerShot SX10 IS",                                              "sx10",    "sx10"},
    {0, 38273024,    "PowerShot A1000 IS",                                             "a1000",   "a1000"},
    {0, 38338560,    "PowerShot G10",                                                  "g10",     "g10"},
    {0, 38862848,    "PowerShot A2000 IS",                                             "a2000",   "a2000"},
    {0, 38928384,    "PowerShot SX110 IS",                                             "sx110",   "sx110"},
    {0, 38993920,    "PowerShot SD990 IS / Digital IXUS 980 IS / IXY Digital 3000 IS", "sd990",   "sd990"},
    {0, 39059456,    "PowerShot SD880 IS / Digital IXUS 870 IS / IXY Digital 920 IS",  "sd880",   "sd880"},
    {0, 39124992,    "PowerShot E1",                                                   "e1",      "e1"},
    {0, 39190528,    "PowerShot D10",                                                  "d10",     "d10"},
    {0, 39256064,    "PowerShot SD960 IS / Digital IXUS 110 IS / IXY Digital 510 IS",  "sd960",   "sd960"},
    {0, 39321600,    "PowerShot A2100 IS",                                             "a2100",   "a2100"},
    {0, 39387136,    "PowerShot A480",                                                 "a480",    "a480"},
    {0, 39845888,    "PowerShot SX200 IS",                                             "sx200",   "sx200"},
    {0, 39911424,    "PowerShot SD970 IS / Digital IXUS 990 IS / IXY Digital 830 IS",  "sd970",   "sd970"},
    {0, 39976960,    "PowerShot SD780 IS / Digital IXUS 100 IS / IXY Digital 210 IS",  "sd780",   "sd780"},
    {0, 40042496,    "PowerShot A1100 IS",                                             "a1100",   "a1100"},
    {0, 40108032,    "PowerShot SD1200 IS / Digital IXUS 95 IS / IXY Digital 110 IS",  "sd1200",  "sd1200"},
    {0, 50397184,    "PowerShot Pro90 IS",                                             "pro90",   "pro90"},
    {0, 67371008,    "PowerShot G1",                                                   "g1",      "g1"},
    {0, 100925440,   "PowerShot S100 / Digital IXUS / IXY Digital",                    "s100",    "s100"},
    {0, 1074255477,  "HV10",                                                           "hv10",    "hv10"},
    {0, 1074255735,  "iVIS DC50",                                                      "dc50",    "dc50"},
    {0, 1074255736,  "iVIS HV20",                                                      "hv20",    "hv20"},
    {0, 1074255737,  "DC211",                                                          "dc211",   "dc211"},
    {0, 1074255739,  "iVIS HR10",                                                      "hr10",    "hr10"},
    {0, 1074255999,  "FS100",                                                          "fs100",   "fs100"},
    {0, 1074256000,  "iVIS HF10",                                                      "hf10",    "hf10"},
    {0, -2147483647, "EOS-1D",                                                         "1d",      "1d"},
    {0, -2147483289, "EOS-1DS",                                                        "1ds",     "1ds"},
    {0, -2147483288, "EOS 10D",                                                        "10d",     "10d"},
    {0, -2147483287, "EOS-1D Mark III",                                                "1d-mk3",  "1d-mk3"},
    {0, -2147483280, "EOS Digital Rebel / 300D / Kiss Digital",                        "300d",    "300d"},
    {0, -2147483276, "EOS-1D Mark II",                                                 "1d-mk2",  "1d-mk2"},
    {0, -2147483275, "EOS 20D",                                                        "20d",     "20d"},
    {0, -2147483274, "EOS Digital Rebel XSi / 450D / Kiss X2",                         "450d",    "450d"},
    {0, -2147483256, "EOS-1Ds Mark II",                                                "1ds-mk2", "1ds-mk2"},
    {0, -2147483255, "EOS Digital Rebel XT / 350D / Kiss Digital N",                   "350d",    "350d"},
    {0, -2147483248, "EOS 40D",                                                        "40d",     "40d"},
    {0, -2147483117, "EOS 5D",                                                         "5d",      "5d"},
    {0, -2147483115, "EOS-1Ds Mark III",                                               "1ds-mk3", "1ds-mk3"},
    {0, -2147483112, "EOS 5D Mark II",                                                 "5d-mk2",  "5d-mk2"},
    {0, -2147483086, "EOS-1D Mark II N",                                               "1d-mk2",  "1d-mk2"},
    {0, -2147483084, "EOS 30D",                                                        "30d",     "30d"},
    {0, -2147483082, "EOS Digital Rebel XTi / 400D / Kiss Digital X (and rare K236)",  "400d",    "400d"},
    {0, -2147483054, "EOS Rebel T1i / 500D / Kiss X3",                                 "500d",    "500d"},
    {0, -2147483052, "EOS Rebel XS / 1000D / Kiss F",                                  "1000d",   "1000d"},
    {0, -2147483039, "EOS 50D",                                                        "50d",     "50d"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-sn-format: rows 331 cn-sn-format
extern const VALUE_ITEM vl_cn_sn_format[] = {
    // camera  value  name  keyword  abbreviation
    {0, -1879048192, "Format 1", "format-1", "f1"},
    {0, -1610612736, "Format 2", "format-2", "f2"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-super-macro: rows 332 cn-super-macro
extern const VALUE_ITEM vl_cn_super_macro[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Off",    "off",  "off"},
    {0, 1, "On (1)", "on-1", "on1"},
    {0, 2, "On (2)", "on-2", "on2"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-date-stamp-mode: rows 333 cn-date-stamp-mode
extern const VALUE_ITEM vl_cn_date_stamp_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Off",         "off",       "o"},
    {0, 1, "Date",        "date",      "d"},
    {0, 2, "Date & Time", "date-time", "dt"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-my-color-mode: rows 335 cn-my-color-mode
extern const VALUE_ITEM vl_cn_my_color_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,  "Off",             "off",             "off"},
    {0, 1,  "Positive Film",   "positive-film",   "pf"},
    {0, 2,  "Light Skin Tone", "light-skin-tone", "lst"},
    {0, 3,  "Dark Skin Tone",  "dark-skin-tone",  "dst"},
    {0, 4,  "Vivid Blue",      "vivid-blue",      "vb"},
    {0, 5,  "Vivid Green",     "vivid-green",     "vg"},
    {0, 6,  "Vivid Red",       "vivid-red",       "vr"},
    {0, 7,  "Color Accent",    "color-accent",    "ca"},
    {0, 8,  "Color Swap",      "color-swap",      "cs"},
    {0, 9,  "Custom",          "custom",          "cust"},
    {0, 12, "Vivid",           "vivid",           "v"},
    {0, 13, "Neutral",         "neutral",         "n"},
    {0, 14, "Sepia",           "sepia",           "s"},
    {0, 15, "B&W",             "b-w",             "bw"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-bracket-mode: rows 426 cn-bracket-mode
extern const VALUE_ITEM vl_cn_bracket_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Off", "off", "o"},
    {0, 1, "AEB", "aeb", "a"},
    {0, 2, "FEB", "feb", "f"},
    {0, 3, "ISO", "iso", "i"},
    {0, 4, "WB",  "wb",  "w"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-raw-jpg-quality: rows 429 cn-raw-jpg-quality, 497 cn-preview-qual
extern const VALUE_ITEM vl_cn_raw_jpg_quality[] = {
    // camera  value  name  keyword  abbreviation
    {0, 65535, "Unknown",      "unknown",      "u"},
    {0, 1,     "Economy",      "economy",      "e"},
    {0, 2,     "Normal",       "normal",       "n"},
    {0, 3,     "Fine",         "fine",         "f"},
    {0, 4,     "RAW",          "raw",          "r"},
    {0, 5,     "Superfine",    "superfine",    "s"},
    {0, 130,   "Normal Movie", "normal-movie", "m"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-raw-jpg-size: rows 430 cn-raw-jpg-size
extern const VALUE_ITEM vl_cn_raw_jpg_size[] = {
    // camera  value  name  keyword  abbreviation
    {0, 65535, "Unknown",      "unknown",      "u"},
    {0, 0,     "Large",        "large",        "l"},
    {0, 1,     "Medium",       "medium",       "m"},
    {0, 2,     "Small",        "small",        "s"},
    {0, 5,     "Medium 1",     "medium-1",     "m1"},
    {0, 6,     "Medium 2",     "medium-2",     "m2"},
    {0, 7,     "Medium 3",     "medium-3",     "m3"},
    {0, 8,     "Postcard",     "postcard",     "p"},
    {0, 9,     "Widescreen",   "widescreen",   "w"},
    {0, 129,   "Medium Movie", "normal-movie", "nm"},
    {0, 130,   "Small Movie",  "small-movie",  "sm"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-noise-reduction: rows 431 cn-noise-reduction
extern const VALUE_ITEM vl_cn_noise_reduction[] = {
    // camera  value  name  keyword  abbreviation
    {0, 65535, "Unknown", "unknown", "u"},
    {0, 0,     "Off",     "off",     "off"},
    {0, 1,     "On 1",    "on1",     "on1"},
    {0, 2,     "On 2",    "on2",     "on2"},
    {0, 3,     "On",      "on",      "on"},
    {0, 4,     "Auto",    "auto",    "auto"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-wb-bracket-mode: rows 432 cn-wb-bracket-mode
extern const VALUE_ITEM vl_cn_wb_bracket_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Off",           "off",   "off"},
    {0, 1, "On (shift AB)", "on-ab", "ab"},
    {0, 2, "On (shift GM)", "on-gm", "gm"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-filter-effect: rows 435 cn-filter-effect
extern const VALUE_ITEM vl_cn_filter_effect[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "None",   "none",   "n"},
    {0, 1, "Yellow", "yellow", "y"},
    {0, 2, "Orange", "orange", "o"},
    {0, 3, "Red",    "red",    "r"},
    {0, 4, "Green",  "green",  "g"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-toning-effect: rows 436 cn-toning-effect
extern const VALUE_ITEM vl_cn_toning_effect[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "None",   "none",   "n"},
    {0, 1, "Sepia",  "sepia",  "s"},
    {0, 2, "Blue",   "blue",   "b"},
    {0, 3, "Purple", "purple", "p"},
    {0, 4, "Green",  "green",  "g"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-color-space: rows 495 cn-color-space, 519 cn-ci-color-space, 797 n3-color-space
extern const VALUE_ITEM vl_cn_color_space[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "sRGB",      "s-rgb",     "s"},
    {0, 2, "Adobe RGB", "adobe-rgb", "a"},
    {0, 0, nullptr, nullptr, nullptr},
};

// ---- group 42 "Canon Custom Functions for 1D Models"

// cf1d-focus-screen: rows 346 cf1d-focus-screen
extern const VALUE_ITEM vl_cf1d_focus_screen[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Ec-N, R",                   "ec-n", "n"},
    {0, 1, "Ec-A,B,C,CII,CIII,D,H,I,L", "ec-a", "a"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cf1d-finder-disp-in-exp: rows 347 cf1d-finder-disp-in-exp, 437 cn-live-view-shoot, 438 cn-flash-exp-lock, 467 cn-lcd-during-bulb, 726 sy-image-stabil, 732 sy-macro, 736 sy-long-exp-noise, 738 sy-intelli-auto, 954 ol2-bw-mode, 1033 ol2-noise-reduct, 1057 ol3-bw-mode, 1136 ol3-noise-reduct
extern const VALUE_ITEM vl_cf1d_finder_disp_in_exp[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Off", "off", "off"},
    {0, 1, "On",  "on",  "on"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cf1d-shutter-no-cf: rows 348 cf1d-shutter-no-cf
extern const VALUE_ITEM vl_cf1d_shutter_no_cf[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Yes", "yes", "y"},
    {0, 1, "No",  "no",  "n"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cf1d-iso-expansion: rows 349 cf1d-iso-expansion, 522 cn-micro-adj-active, 1014 ol2-ext-flash-bounce, 1028 ol2-prev-img-valid, 1117 ol3-ext-flash-bounce, 1131 ol3-prev-img-valid, 1211 pn-flash-warn
extern const VALUE_ITEM vl_cf1d_iso_expansion[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "No",  "no",  "n"},
    {0, 1, "Yes", "yes", "y"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cf1d-shutter-ael-button: rows 350 cf1d-shutter-ael-button
extern const VALUE_ITEM vl_cf1d_shutter_ael_button[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "AF/AE lock stop",        "af-ae",  "af-ae"},
    {0, 1, "AE lock/AF",             "ael-af", "ael-af"},
    {0, 2, "AF/AF lock, No AE lock", "af-af",  "af-af"},
    {0, 3, "AE/AF, No AE lock",      "ae-af",  "ae-af"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cf1d-manual-tv: rows 351 cf1d-manual-tv
extern const VALUE_ITEM vl_cf1d_manual_tv[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Tv=Main/Av=Control",          "tvm-avc",   "tv0"},
    {0, 1, "Tv=Control/Av=Main",          "tvc-avm",   "tv1"},
    {0, 2, "Tv=Main/Av=Main w/o lens",    "tvm-avm",   "tv2"},
    {0, 3, "Tv=Control/Av=Main w/o lens", "tvc-avm-l", "tv3"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cf1d-exp-increm: rows 352 cf1d-exp-increm
extern const VALUE_ITEM vl_cf1d_exp_increm[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "1/3-stop set, 1/3-stop comp.", "set3-comp3", "s3-c3"},
    {0, 1, "1-stop set, 1/3-stop comp.",   "set1-comp3", "s1-c3"},
    {0, 2, "1/2-stop set, 1/2-stop comp.", "set2-comp2", "s2-c2"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cf1d-elect-mf: rows 353 cf1d-elect-mf
extern const VALUE_ITEM vl_cf1d_elect_mf[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Turns on after one-shot AF",  "on-after-1",  "on1"},
    {0, 1, "Turns off after one-shot AF", "off-after-1", "off1"},
    {0, 2, "Always turned off",           "always-off",  "off"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cf1d-lcd-panels: rows 354 cf1d-lcd-panels
extern const VALUE_ITEM vl_cf1d_lcd_panels[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Remain. shots/File no.",        "rem-file",   "rf"},
    {0, 1, "ISO/Remain. shots",             "iso-rem",    "ir"},
    {0, 2, "ISO/File no.",                  "iso-file",   "if"},
    {0, 3, "Shots in folder/Remain. shots", "folder-rem", "fr"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cf1d-aeb-seq: rows 355 cf1d-aeb-seq
extern const VALUE_ITEM vl_cf1d_aeb_seq[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "0,-,+ / Enabled",  "aeb1", "1"},
    {0, 1, "0,-,+ / Disabled", "aeb2", "2"},
    {0, 2, "-,0,+ / Enabled",  "aeb3", "3"},
    {0, 3, "-,0,+ / Disabled", "aeb4", "4"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cf1d-af-illum: rows 356 cf1d-af-illum
extern const VALUE_ITEM vl_cf1d_af_illum[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "On",                 "on",        "on"},
    {0, 1, "Off",                "off",       "off"},
    {0, 2, "On without Dimming", "on-no-dim", "ond"},
    {0, 3, "Brighter",           "brighter",  "br"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cf1d-af-select: rows 357 cf1d-af-select
extern const VALUE_ITEM vl_cf1d_af_select[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "H=AF+Main/V=AF+Command",       "afs0", "af0"},
    {0, 1, "H=Comp+Main/V=Comp+Command",   "afs1", "af1"},
    {0, 2, "H=Command only/V=Assist+Main", "afs2", "af2"},
    {0, 3, "H=FEL+Main/V=FEL+Command",     "afs3", "af3"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cf1d-mirror-lockup: rows 358 cf1d-mirror-lockup, 362 cf1d-safety-shift, 450 cn-spot-link-to-af, 452 cn-usable-shoot-modes, 453 cn-usable-meter-modes, 455 cn-shutter-range, 456 cn-aperture-range, 457 cn-apply-shoot-mode, 461 cn-high-tone-pri, 466 cn-view-info, 478 cn-af-switch-to-reg
extern const VALUE_ITEM vl_cf1d_mirror_lockup[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Disabled", "disabled", "d"},
    {0, 1, "Enabled",  "enabled",  "e"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cf1d-af-spot-meter: rows 359 cf1d-af-spot-meter
extern const VALUE_ITEM vl_cf1d_af_spot_meter[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "45/Center AF point", "center-45", "c45"},
    {0, 1, "11/Active AF point", "active-11", "a11"},
    {0, 2, "11/Center AF point", "center-11", "c11"},
    {0, 3, "9/Active AF point",  "active-9",  "a9"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cf1d-fill-auto-reduct: rows 360 cf1d-fill-auto-reduct
extern const VALUE_ITEM vl_cf1d_fill_auto_reduct[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Enabled",  "enabled",  "e"},
    {0, 1, "Disabled", "disabled", "d"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cf1d-curtain-sync: rows 361 cf1d-curtain-sync
extern const VALUE_ITEM vl_cf1d_curtain_sync[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "1st Curtain Sync", "1st", "1"},
    {0, 1, "2nd Curtain Sync", "2nd", "2"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cf1d-af-active-area: rows 363 cf1d-af-active-area
extern const VALUE_ITEM vl_cf1d_af_active_area[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Single AF point",                "single",   "s"},
    {0, 1, "Expanded (TTL. of 7 AF points)", "expanded", "e"},
    {0, 2, "Automatic expanded (max. 13)",   "auto",     "a"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cf1d-af-switch: rows 364 cf1d-af-switch
extern const VALUE_ITEM vl_cf1d_af_switch[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Assist + AF",                "assist-af", "a-af"},
    {0, 1, "Assist",                     "assist",    "a"},
    {0, 2, "Only while pressing assist", "pressing",  "p"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cf1d-af-stop-button: rows 365 cf1d-af-stop-button
extern const VALUE_ITEM vl_cf1d_af_stop_button[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "AF Stop",                            "af-stop",   "af0"},
    {0, 1, "AF Start",                           "af-start",  "af1"},
    {0, 2, "AE lock while metering",             "af-lock",   "af2"},
    {0, 3, "AF point: M -> Auto / Auto -> Ctr.", "af-pointg", "af3"},
    {0, 4, "AF mode: ONE SHOT <-> AI SERVO",     "af-mode",   "af4"},
    {0, 5, "IS start",                           "is-start",  "af5"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cf1d-ais-sensitivity: rows 366 cf1d-ais-sensitivity
extern const VALUE_ITEM vl_cf1d_ais_sensitivity[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Standard",        "standard", "st"},
    {0, 1, "Slow",            "slow",     "sl"},
    {0, 2, "Moderately Slow", "mod-slow", "ms"},
    {0, 3, "Moderately Fast", "mod-fast", "mf"},
    {0, 4, "Fast",            "fast",     "f"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cf1d-ais-contin-shoot: rows 367 cf1d-ais-contin-shoot
extern const VALUE_ITEM vl_cf1d_ais_contin_shoot[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Shooting not possible without focus", "no",  "n"},
    {0, 1, "Shooting possible without focus",     "yes", "y"},
    {0, 0, nullptr, nullptr, nullptr},
};

// ---- group 41 "Canon Custom Functions 2"

// cn-exp-level-inc: rows 444 cn-exp-level-inc
extern const VALUE_ITEM vl_cn_exp_level_inc[] = {
    // camera  value  name  keyword  abbreviation
    {8, 0, "1/3-stop set, 1/3-stop comp.", "13set-13comp",  "13-13"},
    {8, 1, "1-stop set, 1/3-stop comp.",   "1set-13comp",   "1-13"},
    {8, 2, "1/2-stop set, 1/2-stop comp.", "12set-12-comp", "12-12"},
    {0, 0, "1/3 stop",                     "1-3-stop",      "1-3"},
    {0, 1, "1/2 stop",                     "1-2-stop",      "1-2"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-iso-speed-inc: rows 445 cn-iso-speed-inc
extern const VALUE_ITEM vl_cn_iso_speed_inc[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "1/3 stop", "1-3-stop", "1-3"},
    {0, 1, "1-stop",   "1-stop",   "1"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-aeb-auto-cancel: rows 447 cn-aeb-auto-cancel
extern const VALUE_ITEM vl_cn_aeb_auto_cancel[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "On",  "on",  "on"},
    {0, 1, "Off", "off", "off"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-aeb-sequence: rows 448 cn-aeb-sequence
extern const VALUE_ITEM vl_cn_aeb_sequence[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "0,-,+", "0pm", "0pm"},
    {0, 1, "-,0,+", "m0p", "m0p"},
    {0, 2, "+,0,-", "p0m", "p0m"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-aeb-shot-count: rows 449 cn-aeb-shot-count
extern const VALUE_ITEM vl_cn_aeb_shot_count[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "3", "3", "3"},
    {0, 1, "2", "2", "2"},
    {0, 2, "5", "5", "5"},
    {0, 3, "7", "7", "7"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-safety-shift: rows 451 cn-safety-shift
extern const VALUE_ITEM vl_cn_safety_shift[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Disabled",            "disabled", "d"},
    {0, 1, "Enabled (Tv/Av)",     "enabled",  "e"},
    {0, 1, "Enabled (ISO Speed)", "enabled",  "e"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-exp-mode-in-manual: rows 454 cn-exp-mode-in-manual
extern const VALUE_ITEM vl_cn_exp_mode_in_manual[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Specified Metering Mode", "specified",  "spec"},
    {0, 1, "Evaluative",              "evaluative", "e"},
    {0, 2, "Partial",                 "partial",    "p"},
    {0, 3, "Spot",                    "spot",       "spot"},
    {0, 4, "Center-weighted Average", "center",     "c"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-flash-sync-speed-av: rows 458 cn-flash-sync-speed-av
extern const VALUE_ITEM vl_cn_flash_sync_speed_av[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Auto",            "auto",         "auto"},
    {2, 1, "Fixed 1/250",     "fixed-40d",    "fixed-40d"},
    {3, 1, "Auto 1/250-1/60", "auto-5d",      "auto-5d"},
    {3, 2, "Fixed 1/250",     "fixed-5d",     "fixed-5d"},
    {4, 1, "Fixed 1/200",     "fixed-450d",   "fixed-450d"},
    {6, 1, "Fixed 1/200",     "fixed-1000d",  "fixed-1000d"},
    {7, 1, "Auto 1/200-1/60", "auto-5d-mk2",  "auto-5d-mk2"},
    {7, 2, "Fixed 1/200",     "fixed-5d_mk2", "fixed-5d-mk2"},
    {8, 1, "Fixed 1/300",     "fixed-1d-mk3", "fixed-1d-mk3"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-long-exp-noise-reduct: rows 459 cn-long-exp-noise-reduct
extern const VALUE_ITEM vl_cn_long_exp_noise_reduct[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Off",  "off",  "off"},
    {0, 1, "Auto", "auto", "a"},
    {0, 2, "On",   "on",   "on"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-high-iso-noise-reduct: rows 460 cn-high-iso-noise-reduct
extern const VALUE_ITEM vl_cn_high_iso_noise_reduct[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Off",      "off",      "off"},
    {0, 1, "On",       "on",       "on"},
    {3, 0, "Standard", "standard", "std"},
    {3, 1, "Low",      "low",      "low"},
    {3, 2, "Strong",   "strong",   "str"},
    {3, 3, "Disabled", "disabled", "dis"},
    {5, 0, "Standard", "standard", "std"},
    {5, 1, "Low",      "low",      "low"},
    {5, 2, "Strong",   "strong",   "str"},
    {5, 3, "Disabled", "disabled", "dis"},
    {7, 0, "Standard", "standard", "std"},
    {7, 1, "Low",      "low",      "low"},
    {7, 2, "Strong",   "strong",   "str"},
    {7, 3, "Disabled", "disabled", "dis"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-auto-light-opt: rows 462 cn-auto-light-opt
extern const VALUE_ITEM vl_cn_auto_light_opt[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Off",      "off",      "off"},
    {0, 1, "On",       "on",       "on"},
    {3, 0, "Standard", "standard", "std"},
    {3, 1, "Low",      "low",      "low"},
    {3, 2, "Strong",   "strong",   "str"},
    {3, 3, "Disabled", "disabled", "dis"},
    {5, 0, "Standard", "standard", "std"},
    {5, 1, "Low",      "low",      "low"},
    {5, 2, "Strong",   "strong",   "str"},
    {5, 3, "Disabled", "disabled", "dis"},
    {7, 0, "Standard", "standard", "std"},
    {7, 1, "Low",      "low",      "low"},
    {7, 2, "Strong",   "strong",   "str"},
    {7, 3, "Disabled", "disabled", "dis"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-ettl-2: rows 463 cn-ettl-2
extern const VALUE_ITEM vl_cn_ettl_2[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Evaluative", "evaluative", "e"},
    {0, 1, "Average",    "average",    "a"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-curtain-sync: rows 464 cn-curtain-sync
extern const VALUE_ITEM vl_cn_curtain_sync[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "1st-curtain sync", "1st", "1st"},
    {0, 1, "2nd-curtain sync", "2nd", "2nd"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-flash-fires: rows 465 cn-flash-fires
extern const VALUE_ITEM vl_cn_flash_fires[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Fires",         "fires",    "f"},
    {0, 1, "Does Not Fire", "not-fire", "n"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-info-button-shooting: rows 468 cn-info-button-shooting
extern const VALUE_ITEM vl_cn_info_button_shooting[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Displays camera settings",    "camera", "c"},
    {0, 1, "Displays shooting functions", "shoot",  "s"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-usm-lens-mf: rows 469 cn-usm-lens-mf
extern const VALUE_ITEM vl_cn_usm_lens_mf[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Enable after one-shot AF",  "mf0", "mf0"},
    {0, 1, "Disable after one-shot AF", "mf1", "mf1"},
    {0, 2, "Disable in AF mode",        "mf2", "mf2"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-ais-track-sensitivity: rows 470 cn-ais-track-sensitivity
extern const VALUE_ITEM vl_cn_ais_track_sensitivity[] = {
    // camera  value  name  keyword  abbreviation
    {0, -2, "Slow",        "slow",     "sl"},
    {0, -1, "Medium Slow", "med-slow", "ms"},
    {0, 0,  "Standard",    "standard", "mt"},
    {0, 1,  "Medium Fast", "med-fast", "mf"},
    {0, 2,  "Fast",        "fast",     "fa"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-ais-priority: rows 471 cn-ais-priority
extern const VALUE_ITEM vl_cn_ais_priority[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "1: AF, 2: Tracking",         "ais0", "ais0"},
    {0, 1, "1: AF, 2: Drive speed",      "ais1", "ais1"},
    {0, 2, "1: Release, 2: Drive speed", "ais2", "ais2"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-ais-track-method: rows 472 cn-ais-track-method
extern const VALUE_ITEM vl_cn_ais_track_method[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Main focus point priority",    "main", "m"},
    {0, 1, "Continuous AF track priority", "cont", "c"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-lens-drive-no-af: rows 473 cn-lens-drive-no-af
extern const VALUE_ITEM vl_cn_lens_drive_no_af[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Focus search on",  "on",  "on"},
    {0, 1, "Focus search off", "off", "off"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-lens-af-stop-button: rows 474 cn-lens-af-stop-button
extern const VALUE_ITEM vl_cn_lens_af_stop_button[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "AF Stop",                       "afs0", "afs0"},
    {0, 1, "AF Start",                      "afs1", "afs1"},
    {0, 2, "AE Lock",                       "afs2", "afs2"},
    {0, 3, "AF point: M->Auto/Auto->ctr",   "afs3", "afs3"},
    {0, 4, "One Shot <-> AI servo",         "afs4", "afs4"},
    {0, 5, "IS start",                      "afs5", "afs5"},
    {0, 6, "Switch to registered AF point", "afs6", "afs6"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-af-micro-adjust: rows 475 cn-af-micro-adjust
extern const VALUE_ITEM vl_cn_af_micro_adjust[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Disable",                   "disable", "d"},
    {0, 1, "Adjust all by same amount", "same",    "s"},
    {0, 2, "Adjust by lens",            "lens",    "l"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-af-point-area-exp: rows 476 cn-af-point-area-exp
extern const VALUE_ITEM vl_cn_af_point_area_exp[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Disable",                            "disable",  "d"},
    {0, 1, "Enable (left/right assist points)",  "enable-1", "e1"},
    {0, 2, "Enable (surrounding assist points)", "enable-2", "e2"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-select-af-point: rows 477 cn-select-af-point, 483 cn-af-point-select
extern const VALUE_ITEM vl_cn_select_af_point[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "19 points",                                   "afp0", "d"},
    {0, 1, "Inner 9 points",                              "afp1", "e1"},
    {0, 2, "Outer 9 points",                              "afp2", "e2"},
    {0, 3, "19 Points, Multi-controller selectable",      "afp3", "e2"},
    {0, 4, "Inner 9 Points, Multi-controller selectable", "afp4", "e2"},
    {0, 5, "Outer 9 Points, Multi-controller selectable", "afp5", "e2"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-af-auto-select: rows 479 cn-af-auto-select
extern const VALUE_ITEM vl_cn_af_auto_select[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Control-direct:disable/Main:enable",  "sel0", "s0"},
    {0, 1, "Control-direct:disable/Main:disable", "sel1", "s1"},
    {0, 2, "Control-direct:enable/Main:enable",   "sel2", "s2"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-af-disp-during-focus: rows 480 cn-af-disp-during-focus
extern const VALUE_ITEM vl_cn_af_disp_during_focus[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "On",                       "on",       "on"},
    {0, 1, "Off",                      "off",      "off"},
    {0, 2, "On (when focus achieved)", "on-focus", "on-f"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-af-point-brightness: rows 481 cn-af-point-brightness
extern const VALUE_ITEM vl_cn_af_point_brightness[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Normal",   "normal",   "n"},
    {0, 1, "Brighter", "brighter", "b"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cn-af-assist-beam: rows 482 cn-af-assist-beam
extern const VALUE_ITEM vl_cn_af_assist_beam[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Emits",                     "emits",    "y"},
    {0, 1, "Does not emit",             "no-emit",  "n"},
    {0, 2, "Only external flash emits", "only-ext", "e"},
    {0, 0, nullptr, nullptr, nullptr},
};

// ---- group 10 "Maker Note (Casio)"

// cs-rec-mode: rows 524 cs-rec-mode
extern const VALUE_ITEM vl_cs_rec_mode[] = {
    // camera  value  name  keyword  abbreviation
    {23, 2,  "Panorama",       "pan",    "pa"},
    {23, 3,  "Night Scene",    "night",  "n"},
    {23, 4,  "Portrait",       "port",   "po"},
    {23, 5,  "Landscape",      "land",   "l"},
    {24, 7,  "Panorama",       "pan",    "pa"},
    {24, 10, "Night Scene",    "night",  "n"},
    {24, 15, "Portrait",       "port",   "po"},
    {24, 16, "Landscape",      "land",   "l"},
    {0,  1,  "Single Shutter", "single", "s"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cs-quality: rows 525 cs-quality
extern const VALUE_ITEM vl_cs_quality[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "Economy", "economy", "e"},
    {0, 2, "Normal",  "normal",  "n"},
    {0, 3, "Fine",    "fine",    "f"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cs-focus-mode: rows 526 cs-focus-mode
extern const VALUE_ITEM vl_cs_focus_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 2, "Macro",        "macro",    "mac"},
    {0, 3, "Auto Focus",   "auto",     "a"},
    {0, 4, "Manual Focus", "manual",   "man"},
    {0, 5, "Infinity",     "infinity", "i"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cs-flash-mode: rows 527 cs-flash-mode
extern const VALUE_ITEM vl_cs_flash_mode[] = {
    // camera  value  name  keyword  abbreviation
    {23, 3, "Off",               "off",     "of"},
    {23, 4, "Red Eye Reduction", "red-eye", "r"},
    {24, 4, "Off",               "off",     "of"},
    {24, 5, "Red Eye Reduction", "red-eye", "r"},
    {25, 4, "Off",               "off",     "of"},
    {25, 5, "Red Eye Reduction", "red-eye", "r"},
    {0,  1, "Auto",              "auto",    "a"},
    {0,  2, "On",                "on",      "on"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cs-flash-int: rows 528 cs-flash-int
extern const VALUE_ITEM vl_cs_flash_int[] = {
    // camera  value  name  keyword  abbreviation
    {0, 11, "Weak",   "weak",   "w"},
    {0, 13, "Normal", "normal", "n"},
    {0, 14, "High",   "high",   "h"},
    {0, 15, "Strong", "strong", "s"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cs-white-bal: rows 530 cs-white-bal
extern const VALUE_ITEM vl_cs_white_bal[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1,   "Auto",        "auto",     "a"},
    {0, 2,   "Tungsten",    "tungsten", "t"},
    {0, 3,   "Daylight",    "daylight", "d"},
    {0, 4,   "Fluorescent", "fluor",    "f"},
    {0, 5,   "Shade",       "shade",    "s"},
    {0, 129, "Manual",      "manual",   "m"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cs-digi-zoom: rows 533 cs-digi-zoom
extern const VALUE_ITEM vl_cs_digi_zoom[] = {
    // camera  value  name  keyword  abbreviation
    {23, 65537,  "2X",  "2x",  "2"},
    {24, 131072, "2X",  "2x",  "2"},
    {24, 262144, "4X",  "4x",  "4"},
    {0,  65536,  "Off", "off", "o"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cs-sharpness: rows 534 cs-sharpness
extern const VALUE_ITEM vl_cs_sharpness[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Normal", "normal", "n"},
    {0, 1, "Soft",   "soft",   "s"},
    {0, 2, "Hard",   "hard",   "h"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cs-contrast: rows 535 cs-contrast, 536 cs-saturation
extern const VALUE_ITEM vl_cs_contrast[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Normal", "normal", "n"},
    {0, 1, "Low",    "low",    "l"},
    {0, 2, "High",   "high",   "h"},
    {0, 0, nullptr, nullptr, nullptr},
};

// cs-ccd: rows 543 cs-ccd
extern const VALUE_ITEM vl_cs_ccd[] = {
    // camera  value  name  keyword  abbreviation
    {0, 80,  "Normal", "normal", "n"},
    {0, 100, "High",   "high",   "h"},
    {0, 0, nullptr, nullptr, nullptr},
};

// ---- group 15 "Maker Note (FujiFilm)"

// fu-sharpness: rows 557 fu-sharpness
extern const VALUE_ITEM vl_fu_sharpness[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "Soft",   "soft",   "s"},
    {0, 3, "Normal", "normal", "n"},
    {0, 5, "Hard",   "hard",   "h"},
    {0, 0, nullptr, nullptr, nullptr},
};

// fu-white-bal: rows 558 fu-white-bal
extern const VALUE_ITEM vl_fu_white_bal[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,    "Auto",                        "auto",           "a"},
    {0, 256,  "Daylight",                    "daylight",       "d"},
    {0, 512,  "Cloudy",                      "cloudy",         "cl"},
    {0, 768,  "Daylight-colour Fluorescent", "daylight-fluor", "dlf"},
    {0, 769,  "DayWhite-colour Fluorescent", "daywhite-fluor", "dwf"},
    {0, 770,  "White Fluorescent",           "white-fluor",    "wf"},
    {0, 1024, "Incandescent",                "incandescent",   "i"},
    {0, 3840, "Custom",                      "custom    ",     "cu"},
    {0, 0, nullptr, nullptr, nullptr},
};

// fu-flash-mode: rows 560 fu-flash-mode
extern const VALUE_ITEM vl_fu_flash_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Auto",             "auto",   "a"},
    {0, 1, "On",               "on",     "on"},
    {0, 2, "Off",              "off",    "of"},
    {0, 3, "Redeye Reduction", "redeye", "r"},
    {0, 0, nullptr, nullptr, nullptr},
};

// fu-macro: rows 562 fu-macro, 566 fu-slow-sync, 568 fu-bracket, 799 n3-image-auth
extern const VALUE_ITEM vl_fu_macro[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Off", "off", "of"},
    {0, 1, "On",  "on",  "on"},
    {0, 0, nullptr, nullptr, nullptr},
};

// fu-focus-mode: rows 563 fu-focus-mode
extern const VALUE_ITEM vl_fu_focus_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Auto",   "auto",   "a"},
    {0, 1, "Manual", "manual", "m"},
    {0, 0, nullptr, nullptr, nullptr},
};

// fu-picture-mode: rows 567 fu-picture-mode
extern const VALUE_ITEM vl_fu_picture_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,   "Auto",                 "auto",        "a"},
    {0, 1,   "Portrait",             "portrait",    "p"},
    {0, 2,   "Landscape",            "landscape",   "l"},
    {0, 4,   "Sports",               "sports",      "s"},
    {0, 5,   "Night",                "night",       "n"},
    {0, 6,   "Program AE",           "program-ae",  "pae"},
    {0, 256, "Aperture Priority AE", "aperture-ae", "aae"},
    {0, 512, "Shutter Priority AE",  "shutter-ae",  "sae"},
    {0, 768, "Manual",               "manual",      "m"},
    {0, 0, nullptr, nullptr, nullptr},
};

// fu-blur-warn: rows 570 fu-blur-warn
extern const VALUE_ITEM vl_fu_blur_warn[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "No",  "no",  "n"},
    {0, 1, "Yes", "yes", "y"},
    {0, 0, nullptr, nullptr, nullptr},
};

// fu-focus-warn: rows 571 fu-focus-warn
extern const VALUE_ITEM vl_fu_focus_warn[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "No",           "no",           "n"},
    {0, 1, "Out of Focus", "out-of-focus", "o"},
    {0, 0, nullptr, nullptr, nullptr},
};

// fu-ae-warn: rows 572 fu-ae-warn
extern const VALUE_ITEM vl_fu_ae_warn[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "No",           "no",           "n"},
    {0, 1, "Over Exposed", "over-exposed", "o"},
    {0, 0, nullptr, nullptr, nullptr},
};

// ---- group 17 "Maker Note (Minolta)"

// mns1-exp-mode: rows 575 mns1-exp-mode, 633 mns2-exp-mode
extern const VALUE_ITEM vl_mns1_exp_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Program",           "program",  "p"},
    {0, 1, "Aperture Priority", "aperture", "a"},
    {0, 2, "Shutter Priority",  "shutter",  "s"},
    {0, 3, "Manual",            "manual",   "m"},
    {0, 0, nullptr, nullptr, nullptr},
};

// mns1-flash-mode: rows 576 mns1-flash-mode, 634 mns2-flash-mode
extern const VALUE_ITEM vl_mns1_flash_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Fill Flash",        "fill",      "f"},
    {0, 1, "Red-eye Reduction", "red-eye",   "re"},
    {0, 2, "Rear Flash Sync",   "rear-sync", "rs"},
    {0, 3, "Wireless",          "wireless",  "m"},
    {0, 0, nullptr, nullptr, nullptr},
};

// mns1-white-bal: rows 577 mns1-white-bal, 635 mns2-white-bal
extern const VALUE_ITEM vl_mns1_white_bal[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,         "Auto",                             "auto",           "a"},
    {0, 1,         "Daylight",                         "daylight",       "d"},
    {0, 2,         "Cloudy",                           "cloudy",         "c"},
    {0, 3,         "Tungsten",                         "tungsten",       "t"},
    {0, 5,         "Custom 1",                         "custom1",        "c1"},
    {0, 7,         "Fluorescent",                      "fluor",          "f"},
    {0, 8,         "Fluorescent 2",                    "fluor2",         "f2"},
    {0, 11,        "Custom 2",                         "custom2",        "c2"},
    {0, 12,        "Custom 3",                         "custom3",        "c3"},
    {0, 125829120, "A1 Manual",                        "a1-manual",      "a1-m"},
    {0, 8388608,   "A1 Auto/Sunset",                   "a1-auto",        "a1-a"},
    {0, 25165824,  "A1 Daylight",                      "a1-daylight",    "a1-d"},
    {0, 41943040,  "A1 Cloudy",                        "a1-cloudy",      "a1-c"},
    {0, 109051904, "A1 Shade",                         "a1-shade",       "a1-s"},
    {0, 92143616,  "A1 3-band Warm White Flourescent", "a1-3-band-warm", "a1-3bw"},
    {0, 92209152,  "A1 3-band White Flourescent",      "a1-3-band",      "a1-3b"},
    {0, 92274688,  "A1 White Flourescent",             "a1-white-fluor", "a1-wf"},
    {0, 92340224,  "A1 Cool White Flourescent",        "a1-cool-fluor",  "a1-cwf"},
    {0, 92405760,  "A1 3-band Cool White Flourescent", "a1-3-band-cool", "a1-3bcwl"},
    {0, 92471296,  "A1 3-band Daylite Flourescent",    "a1-3-band-day",  "a1-3bdf"},
    {0, 92536832,  "A1 Daylight flourescent",          "a1-day-fluor",   "a1-df"},
    {0, 58720256,  "A1 Tundsten",                      "a1-tungsten",    "a1-t"},
    {0, 75497472,  "A1 Flash",                         "a1-flash",       "a1-f"},
    {0, 0, nullptr, nullptr, nullptr},
};

// mns1-image-dim: rows 578 mns1-image-dim, 636 mns2-image-dim
extern const VALUE_ITEM vl_mns1_image_dim[] = {
    // camera  value  name  keyword  abbreviation
    {28, 0, "2048x1536", "2048x1536", "2048"},
    {0,  0, "2560x1920", "2560x1920", "2560"},
    {0,  1, "1600x1200", "1600x1200", "1600"},
    {0,  2, "1280x960",  "1280x960",  "1280"},
    {0,  3, "640x480",   "640x480",   "640"},
    {0, 0, nullptr, nullptr, nullptr},
};

// mns1-image-qual: rows 579 mns1-image-qual, 637 mns2-image-qual, 699 mn-quality, 700 mn-quality2, 708 sy-quality
extern const VALUE_ITEM vl_mns1_image_qual[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Raw",                   "raw",           "r"},
    {0, 1, "Super Fine",            "super-fine",    "sf"},
    {0, 2, "Fine",                  "fine",          "f"},
    {0, 3, "Standard",              "standard",      "st"},
    {0, 4, "Economy",               "economy",       "ec"},
    {0, 5, "Extra Fine",            "extra-fine",    "ef"},
    {0, 6, "RAW + JPEG",            "raw-jpeg",      "rj"},
    {0, 7, "Compressed RAW",        "comp-raw",      "cr"},
    {0, 8, "Compressed RAW + JPEG", "comp-raw-jpeg", "crj"},
    {0, 0, nullptr, nullptr, nullptr},
};

// mns1-drive-mode: rows 580 mns1-drive-mode, 638 mns2-drive-mode
extern const VALUE_ITEM vl_mns1_drive_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Single",         "single",     "s"},
    {0, 1, "Continuous",     "continuous", "c"},
    {0, 2, "Self Timer",     "self-timer", "s"},
    {0, 4, "Bracketing",     "bracketing", "b"},
    {0, 5, "Interval",       "interval",   "i"},
    {0, 6, "UHS Continuous", "uhs",        "u"},
    {0, 7, "HS Continuous",  "hs",         "h"},
    {0, 0, nullptr, nullptr, nullptr},
};

// mns1-meter-mode: rows 581 mns1-meter-mode, 639 mns2-meter-mode
extern const VALUE_ITEM vl_mns1_meter_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Multisegment",    "multi",  "m"},
    {0, 1, "Center-weighted", "center", "c"},
    {0, 2, "Spot",            "spot",   "s"},
    {0, 0, nullptr, nullptr, nullptr},
};

// mns1-macro-mode: rows 585 mns1-macro-mode, 643 mns2-macro-mode
extern const VALUE_ITEM vl_mns1_macro_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Off", "off", "off"},
    {0, 1, "On",  "on",  "on"},
    {0, 0, nullptr, nullptr, nullptr},
};

// mns1-digital-zoom: rows 586 mns1-digital-zoom, 644 mns2-digital-zoom
extern const VALUE_ITEM vl_mns1_digital_zoom[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Off",                      "off",      "off"},
    {0, 1, "Electronic Magnification", "elec-mag", "em"},
    {0, 2, "Digital Zoom x2",          "zoomx2",   "x2"},
    {0, 3, "Unknown(3)",               "unknown3", "u"},
    {0, 0, nullptr, nullptr, nullptr},
};

// mns1-bracket-step: rows 588 mns1-bracket-step, 646 mns2-bracket-step
extern const VALUE_ITEM vl_mns1_bracket_step[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "0.33", "0-33", "0-33"},
    {0, 1, "0.66", "0-66", "0-66"},
    {0, 2, "1.00", "1-00", "1-00"},
    {0, 0, nullptr, nullptr, nullptr},
};

// mns1-flashFired: rows 594 mns1-flashFired, 652 mns2-flashFired
extern const VALUE_ITEM vl_mns1_flashfired[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "No",  "no",  "no"},
    {0, 1, "Yes", "yes", "yes"},
    {0, 0, nullptr, nullptr, nullptr},
};

// mns1-file-num-mem: rows 600 mns1-file-num-mem, 658 mns2-file-num-mem
extern const VALUE_ITEM vl_mns1_file_num_mem[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Off", "off", "off"},
    {0, 1, "On",  "on",  "on"},
    {0, 0, nullptr, nullptr, nullptr},
};

// mns1-sharpness: rows 607 mns1-sharpness, 665 mns2-sharpness
extern const VALUE_ITEM vl_mns1_sharpness[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Hard",   "hard",   "h"},
    {0, 1, "Normal", "normal", "n"},
    {0, 2, "Soft",   "soft",   "s"},
    {0, 0, nullptr, nullptr, nullptr},
};

// mns1-subj-prog: rows 608 mns1-subj-prog, 666 mns2-subj-prog, 723 sy-scene-mod
extern const VALUE_ITEM vl_mns1_subj_prog[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,  "Standard",            "stanfard",       "st"},
    {0, 1,  "Portrait",            "portrait",       "p"},
    {0, 2,  "Text",                "text",           "t"},
    {0, 3,  "Night Scene",         "night-scene",    "ns"},
    {0, 4,  "Sunset",              "sunset",         "sun"},
    {0, 5,  "Sports Action",       "sports",         "sp"},
    {0, 6,  "Landscape",           "landscape",      "l"},
    {0, 7,  "Night Portrait",      "night-portrait", "np"},
    {0, 8,  "Macro",               "macro",          "m"},
    {0, 9,  "Super Macro",         "super-macro",    "sm"},
    {0, 16, "Auto",                "auto",           "a"},
    {0, 17, "Night View/Portrait", "night-view",     "nv"},
    {0, 0, nullptr, nullptr, nullptr},
};

// mns1-iso-setting: rows 610 mns1-iso-setting, 668 mns2-iso-setting
extern const VALUE_ITEM vl_mns1_iso_setting[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "100",  "100",  "1"},
    {0, 1, "200",  "200",  "2"},
    {0, 2, "400",  "400",  "4"},
    {0, 3, "800",  "800",  "8"},
    {0, 4, "Auto", "auto", "a"},
    {0, 0, nullptr, nullptr, nullptr},
};

// mns1-model: rows 611 mns1-model, 669 mns2-model
extern const VALUE_ITEM vl_mns1_model[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "DiMAGE 7",    "dimage-7",    "7"},
    {0, 1, "DiMAGE 5",    "dimage-5",    "5"},
    {0, 2, "DiMAGE S304", "dimage-s304", "s304"},
    {0, 3, "DiMAGE S404", "dimage-s404", "s404"},
    {0, 4, "DiMAGE 7i",   "dimage-7i",   "7i"},
    {0, 5, "DiMAGE 7Hi",  "dimage-7hi",  "7hi"},
    {0, 6, "DiMAGE A1",   "dimage-a1",   "a1"},
    {0, 0, nullptr, nullptr, nullptr},
};

// mns1-interval-mode: rows 612 mns1-interval-mode, 670 mns2-interval-mode
extern const VALUE_ITEM vl_mns1_interval_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Still Image",     "still", "s"},
    {0, 1, "Timelapse Movie", "movie", "m"},
    {0, 0, nullptr, nullptr, nullptr},
};

// mns1-folder-setting: rows 613 mns1-folder-setting, 671 mns2-folder-setting
extern const VALUE_ITEM vl_mns1_folder_setting[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Standard Form", "standard", "s"},
    {0, 1, "Date Form",     "date",     "d"},
    {0, 0, nullptr, nullptr, nullptr},
};

// mns1-color-mode: rows 614 mns1-color-mode, 672 mns2-color-mode
extern const VALUE_ITEM vl_mns1_color_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Natural Color", "natural",         "n"},
    {0, 1, "Black & White", "black-and-white", "b"},
    {0, 2, "Vivid Color",   "vivid",           "v"},
    {0, 3, "Solarization",  "solarization",    "s"},
    {0, 4, "Adobe RGB",     "adobe-rgb",       "a"},
    {0, 0, nullptr, nullptr, nullptr},
};

// mns1-internal-flash: rows 617 mns1-internal-flash, 675 mns2-internal-flash
extern const VALUE_ITEM vl_mns1_internal_flash[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Not Fired", "none",  "n"},
    {0, 1, "Fired",     "fired", "f"},
    {0, 0, nullptr, nullptr, nullptr},
};

// mns1-wide-focus-zone: rows 621 mns1-wide-focus-zone, 679 mns2-wide-focus-zone
extern const VALUE_ITEM vl_mns1_wide_focus_zone[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "No Zone",                  "none",         "n"},
    {0, 1, "Center Zone (Horizontal)", "center-horiz", "ch"},
    {0, 2, "Center Zone (Vertical)",   "center-vert",  "cv"},
    {0, 3, "Left Zone",                "left",         "l"},
    {0, 4, "Right Zone",               "right",        "r"},
    {0, 0, nullptr, nullptr, nullptr},
};

// mns1-focus-mode: rows 622 mns1-focus-mode, 680 mns2-focus-mode
extern const VALUE_ITEM vl_mns1_focus_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "AF", "af", "a"},
    {0, 1, "MF", "mf", "m"},
    {0, 0, nullptr, nullptr, nullptr},
};

// mns1-focus-area: rows 623 mns1-focus-area, 681 mns2-focus-area
extern const VALUE_ITEM vl_mns1_focus_area[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Wide Focus", "wide", "w"},
    {0, 1, "Spot Focus", "spot", "s"},
    {0, 0, nullptr, nullptr, nullptr},
};

// mns1-dec-setting: rows 624 mns1-dec-setting, 682 mns2-dec-setting
extern const VALUE_ITEM vl_mns1_dec_setting[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Exposure",   "exposure",   "e"},
    {0, 1, "Contrast",   "contrast",   "c"},
    {0, 2, "Saturation", "saturation", "s"},
    {0, 3, "Filter",     "filter",     "f"},
    {0, 0, nullptr, nullptr, nullptr},
};

// mns1-embedded-profile: rows 625 mns1-embedded-profile, 683 mns2-embedded-profile
extern const VALUE_ITEM vl_mns1_embedded_profile[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "No",  "no",   "n"},
    {0, 1, "Yes", "yes ", "y"},
    {0, 0, nullptr, nullptr, nullptr},
};

// mns1-data-imprint: rows 626 mns1-data-imprint, 684 mns2-data-imprint
extern const VALUE_ITEM vl_mns1_data_imprint[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "None",         "none",         "n"},
    {0, 1, "yyy/mm/dd",    "yyy-mm-dd",    "y"},
    {0, 2, "mm/dd/hr:min", "mm-dd-hr-min", "m"},
    {0, 3, "Text",         "text",         "t"},
    {0, 4, "Text + Id#",   "text-id",      "ti"},
    {0, 0, nullptr, nullptr, nullptr},
};

// mn-color-mode: rows 698 mn-color-mode
extern const VALUE_ITEM vl_mn_color_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Natural Colour",  "natural",         "n"},
    {0, 1, "Black and White", "black-and-white", "bw"},
    {0, 2, "Vivid Color",     "vivid",           "v"},
    {0, 3, "Solarization",    "solar",           "s"},
    {0, 4, "Adobe RGB",       "adobe",           "a"},
    {0, 0, nullptr, nullptr, nullptr},
};

// ---- group 40 "Maker Note (Sony)"

// sy-tele-conv: rows 710 sy-tele-conv
extern const VALUE_ITEM vl_sy_tele_conv[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,   "None",                    "none",          "n"},
    {0, 72,  "Minolta AF 2x APO (D)",   "af-2x-apo-d",   "2d"},
    {0, 80,  "Minolta AF 2x APO II",    "af-2x-apo-ii",  "2ii"},
    {0, 136, "Minolta AF 1.4x APO (D)", "af-14x-apo-d",  "14d"},
    {0, 144, "Minolta AF 1.4x APO II",  "af-14x-apo-ii", "14ii"},
    {0, 0, nullptr, nullptr, nullptr},
};

// sy-white-bal: rows 713 sy-white-bal
extern const VALUE_ITEM vl_sy_white_bal[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,   "Auto",                           "auto",        "a"},
    {0, 1,   "Color Temperature/Color Filter", "color-temp",  "ct"},
    {0, 16,  "Daylight",                       "daylight",    "d"},
    {0, 32,  "Cloudy",                         "cloudy",      "cl"},
    {0, 48,  "Shade",                          "shade",       "sh"},
    {0, 64,  "Tungsten",                       "tungsten",    "t"},
    {0, 80,  "Flash",                          "flash",       "fla"},
    {0, 96,  "Fluorescent",                    "fluorescent", "flu"},
    {0, 112, "Custom",                         "custom",      "cu"},
    {0, 0, nullptr, nullptr, nullptr},
};

// sy-auto-hdr: rows 716 sy-auto-hdr
extern const VALUE_ITEM vl_sy_auto_hdr[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,     "Off", "off", "off"},
    {0, 65537, "On",  "on",  "on"},
    {0, 0, nullptr, nullptr, nullptr},
};

// sy-file-format: rows 718 sy-file-format
static const uint8_t b_sy_file_format_0[] = {0x00, 0x00, 0x00, 0x02};
// From this array on, the first byte is the one that is set and the last is zero; the JPEG array
// above is the reverse, with 0x02 in its last place. The bytes are listed in the order in which
// they are to be compared, so they must not be rearranged as if they were one 32-bit number.
static const uint8_t b_sy_file_format_1[] = {0x01, 0x00, 0x00, 0x00};
// Differs from the SR2 pattern in byte 0 only (0x02 against 0x01). The value 0x02 also occurs in
// the JPEG pattern, but there in byte 3, so the position of a byte counts as much as its value.
static const uint8_t b_sy_file_format_2[] = {0x02, 0x00, 0x00, 0x00};
// Shares its first byte, 0x03, with the next array; only byte 1 tells "ARW 2.0" (0x00) from "ARW
// 2.1" (0x01). A comparison that stopped after one byte would report the earlier row for both.
static const uint8_t b_sy_file_format_3[] = {0x03, 0x00, 0x00, 0x00};
// The one pattern of this list with two bytes that are not zero, 0x03 and 0x01. It needs at least
// two bytes of comparison to be told from the array above; the row asks for all four.
static const uint8_t b_sy_file_format_4[] = {0x03, 0x01, 0x00, 0x00};
// Lengths are 4 in this list, not 2 as in the GPS lists, so the length has to be taken from the
// row and cannot be assumed for all byte lists. The five patterns are all different, hence no row
// hides another. Example: 03 01 00 00 passes the "ARW 2.0" row because of its second byte and
// matches "ARW 2.1", giving the keyword "arw21".
extern const BYTES_ITEM bl_sy_file_format[] = {
    // camera  bytes  length  name  keyword  abbreviation
    {0, b_sy_file_format_0, 4, "JPEG",    "jpeg",  "j"},
    {0, b_sy_file_format_1, 4, "SR2",     "sr2",   "s"},
    {0, b_sy_file_format_2, 4, "ARW 1.0", "arw10", "a10"},
    {0, b_sy_file_format_3, 4, "ARW 2.0", "arw20", "a20"},
    {0, b_sy_file_format_4, 4, "ARW 2.1", "arw21", "a21"},
    {0, nullptr, 0, nullptr, nullptr, nullptr},
};

// sy-model-id: rows 719 sy-model-id
extern const VALUE_ITEM vl_sy_model_id[] = {
    // camera  value  name  keyword  abbreviation
    {0, 2,   "DSC-R1",    "dsc-r1",    "dsc"},
    {0, 256, "DSLR-A100", "dslr-a100", "a100"},
    {0, 257, "DSLR-A900", "dslr-a900", "a900"},
    {0, 258, "DSLR-A700", "dslr-a700", "a700"},
    {0, 259, "DSLR-A200", "dslr-a200", "a200"},
    {0, 260, "DSLR-A350", "dslr-a350", "a350"},
    {0, 261, "DSLR-A300", "dslr-a300", "a300"},
    {0, 263, "DSLR-A380", "dslr-a380", "a380"},
    {0, 264, "DSLR-A330", "dslr-a330", "a330"},
    {0, 265, "DSLR-A230", "dslr-a230", "a230"},
    {0, 269, "DSLR-A850", "dslr-a850", "a850"},
    {0, 273, "DSLR-A550", "dslr-a550", "a550"},
    {0, 274, "DSLR-A500", "dslr-a500", "a500"},
    {0, 0, nullptr, nullptr, nullptr},
};

// sy-zone-matching: rows 724 sy-zone-matching
extern const VALUE_ITEM vl_sy_zone_matching[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "ISO Setting Used", "iso",  "i"},
    {0, 2, "High Key",         "high", "h"},
    {0, 3, "Low Key",          "low",  "l"},
    {0, 0, nullptr, nullptr, nullptr},
};

// sy-dyn-range-opt: rows 725 sy-dyn-range-opt
extern const VALUE_ITEM vl_sy_dyn_range_opt[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,  "Off",           "off",      "o"},
    {0, 1,  "Standard",      "standard", "s"},
    {0, 2,  "Advanced Auto", "adv-auto", "aa"},
    {0, 3,  "Auto",          "auto",     "a"},
    {0, 8,  "Advanced Lv1",  "adv-1",    "a1"},
    {0, 9,  "Advanced Lv2",  "adv-2",    "a2"},
    {0, 10, "Advanced Lv3",  "adv-3",    "a3"},
    {0, 11, "Advanced Lv4",  "adv-4",    "a4"},
    {0, 12, "Advanced Lv5",  "adv-5",    "a5"},
    {0, 0, nullptr, nullptr, nullptr},
};

// sy-lens-type: rows 727 sy-lens-type
extern const VALUE_ITEM vl_sy_lens_type[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,    " Minolta AF 28-85mm F3.5-4.5 New",                                    "0",      "0"},
    {0, 1,    " Minolta AF 80-200mm F2.8 HS-APO G",                                  "1",      "1"},
    {0, 2,    " Minolta AF 28-70mm F2.8 G",                                          "2",      "2"},
    {0, 3,    " Minolta AF 28-80mm F4-5.6",                                          "3",      "3"},
    {0, 5,    " Minolta AF 35-70mm F3.5-4.5 [II]",                                   "5",      "5"},
    {0, 6,    " Minolta AF 24-85mm F3.5-4.5 [New]",                                  "6",      "6"},
    {0, 7,    " Minolta AF 100-300mm F4.5-5.6 APO [New] or 100-400mm or Sigma Lens", "7",      "7"},
    {0, 7,    " Minolta AF 100-400mm F4.5-6.7 APO",                                  "7a",     "7a"},
    {0, 7,    " Sigma AF 100-300mm F4 EX DG IF",                                     "7b",     "7b"},
    {0, 8,    " Minolta AF 70-210mm F4.5-5.6 [II]",                                  "8",      "8"},
    {0, 9,    " Minolta AF 50mm F3.5 Macro",                                         "9",      "9"},
    {0, 10,   " Minolta AF 28-105mm F3.5-4.5 [New]",                                 "10",     "10"},
    {0, 11,   " Minolta AF 300mm F4 HS-APO G",                                       "11",     "11"},
    {0, 12,   " Minolta AF 100mm F2.8 Soft Focus",                                   "12",     "12"},
    {0, 13,   " Minolta AF 75-300mm F4.5-5.6 (New or II)",                           "13",     "13"},
    {0, 14,   " Minolta AF 100-400mm F4.5-6.7 APO",                                  "14",     "14"},
    {0, 15,   " Minolta AF 400mm F4.5 HS-APO G",                                     "15",     "15"},
    {0, 16,   " Minolta AF 17-35mm F3.5 G",                                          "16",     "16"},
    {0, 17,   " Minolta AF 20-35mm F3.5-4.5",                                        "17",     "17"},
    {0, 18,   " Minolta AF 28-80mm F3.5-5.6 II",                                     "18",     "18"},
    {0, 19,   " Minolta AF 35mm F1.4 G",                                             "19",     "19"},
    {0, 20,   " Minolta/Sony 135mm F2.8 [T4.5] STF",                                 "20",     "20"},
    {0, 22,   " Minolta AF 35-80mm F4-5.6 II",                                       "22",     "22"},
    {0, 23,   " Minolta AF 200mm F4 Macro APO G",                                    "23",     "23"},
    {0, 24,   " Minolta/Sony AF 24-105mm F3.5-4.5 (D) or Sigma or Tamron Lens",      "24",     "24"},
    {0, 24,   " Sigma 18-50mm F2.8",                                                 "24a",    "24a"},
    {0, 24,   " Sigma 17-70mm F2.8-4.5 (D)",                                         "24b",    "24b"},
    {0, 24,   " Sigma 20-40mm F2.8 EX DG Aspherical IF",                             "24c",    "24c"},
    {0, 24,   " Sigma 18-200mm F3.5-6.3 DC",                                         "24d",    "24d"},
    {0, 24,   " Sigma 20-40mm F2.8 EX DG Asph IF",                                   "24e",    "24e"},
    {0, 24,   " Tamron SP AF 28-75mm F2.8 XR Di (IF) Macro",                         "24f",    "24f"},
    {0, 25,   " Minolta AF 100-300mm F4.5-5.6 APO (D) or Sigma Lens",                "25",     "25"},
    {0, 25,   " Sigma 100-300mm F4 EX (APO (D) or D IF)",                            "25a",    "25a"},
    {0, 25,   " Sigma 70mm F2.8 EX DG Macro",                                        "25b",    "25b"},
    {0, 25,   " Sigma 20mm F1.8 EX DG Aspherical RF",                                "25c",    "25c"},
    {0, 25,   " Sigma 30mm F1.4 DG EX",                                              "25d",    "25d"},
    {0, 27,   " Minolta AF 85mm F1.4 G (D)",                                         "27",     "27"},
    {0, 28,   " Minolta/Sony AF 100mm F2.8 Macro (D) or Tamron Lens",                "28",     "28"},
    {0, 28,   " Tamron SP AF 90mm F2.8 Di Macro",                                    "28a",    "28a"},
    {0, 29,   " Minolta/Sony AF 75-300mm F4.5-5.6 (D)",                              "29",     "29"},
    {0, 30,   " Minolta AF 28-80mm F3.5-5.6 (D) or Sigma Lens",                      "30",     "30"},
    {0, 30,   " Sigma AF 10-20mm F4-5.6 EX DC",                                      "30a",    "30a"},
    {0, 30,   " Sigma AF 12-24mm F4.5-5.6 EX DG",                                    "30b",    "30b"},
    {0, 30,   " Sigma 28-70mm EX DG F2.8",                                           "30c",    "30c"},
    {0, 30,   " Sigma 55-200mm F4-5.6 DC",                                           "30d",    "30d"},
    {0, 31,   " Minolta/Sony AF 50mm F2.8 Macro (D) or F3.5",                        "31",     "31"},
    {0, 31,   " Minolta/Sony AF 50mm F3.5 Macro",                                    "31a",    "31a"},
    {0, 32,   " Minolta/Sony AF 300mm F2.8 G or 1.5x Teleconverter",                 "32",     "32"},
    {0, 33,   " Minolta/Sony AF 70-200mm F2.8 G",                                    "33",     "33"},
    {0, 35,   " Minolta AF 85mm F1.4 G (D) Limited",                                 "35",     "35"},
    {0, 36,   " Minolta AF 28-100mm F3.5-5.6 (D)",                                   "36",     "36"},
    {0, 38,   " Minolta AF 17-35mm F2.8-4 (D)",                                      "38",     "38"},
    {0, 39,   " Minolta AF 28-75mm F2.8 (D)",                                        "39",     "39"},
    {0, 40,   " Minolta/Sony AF DT 18-70mm F3.5-5.6 (D) or 18-200m F3.5-6.3",        "40",     "40"},
    {0, 40,   " Sony AF DT 18-200mm F3.5-6.3",                                       "40a",    "40a"},
    {0, 41,   " Minolta/Sony AF DT 11-18mm F4.5-5.6 (D) or Tamron Lens",             "41",     "41"},
    {0, 41,   " Tamron SP AF 11-18mm F4.5-5.6 Di II LD Aspherical IF",               "41a",    "41a"},
    {0, 42,   " Minolta/Sony AF DT 18-200mm F3.5-6.3 (D)",                           "42",     "42"},
    {0, 43,   " Sony 35mm F1.4 G (SAL-35F14G)",                                      "43",     "43"},
    {0, 44,   " Sony 50mm F1.4 (SAL-50F14)",                                         "44",     "44"},
    {0, 45,   " Carl Zeiss Planar T* 85mm F1.4 ZA",                                  "45",     "45"},
    {0, 46,   " Carl Zeiss Vario-Sonnar T* DT 16-80mm F3.5-4.5 ZA",                  "46",     "46"},
    {0, 47,   " Carl Zeiss Sonnar T* 135mm F1.8 ZA",                                 "47",     "47"},
    {0, 48,   " Carl Zeiss Vario-Sonnar T* 24-70mm F2.8 ZA SSM (SAL-2470Z)",         "48",     "48"},
    {0, 49,   " Sony AF DT 55-200mm F4-5.6",                                         "49",     "49"},
    {0, 50,   " Sony AF DT 18-250mm F3.5-6.3",                                       "50",     "50"},
    {0, 51,   " Sony AF DT 16-105mm F3.5-5.6 or 55-200mm F4-5.5",                    "51",     "51"},
    {0, 51,   " Sony AF DT 55-200mm F4-5.5",                                         "51a",    "51a"},
    {0, 52,   " Sony 70-300mm F4.5-5.6 G SSM",                                       "52",     "52"},
    {0, 53,   " Sony AF 70-400mm F4.5-5.6 G SSM (SAL-70400G)",                       "53",     "53"},
    {0, 54,   " Carl Zeiss Vario-Sonnar T* 16-35mm F2.8 ZA SSM (SAL-1635Z)",         "54",     "54"},
    {0, 55,   " Sony DT 18-55mm F3.5-5.6 SAM (SAL-1855)",                            "55",     "55"},
    {0, 56,   " Sony AF DT 55-200mm F4-5.6 SAM",                                     "56",     "56"},
    {0, 57,   " Sony AF DT 50mm F1.8 SAM",                                           "57",     "57"},
    {0, 58,   " Sony AF DT 30mm F2.8 SAM Macro",                                     "58",     "58"},
    {0, 128,  " Tamron or Sigma Lens (128)",                                         "128",    "128"},
    {0, 128,  " Tamron 18-200mm F3.5-6.3",                                           "128a",   "128a"},
    {0, 128,  " Tamron 28-300mm F3.5-6.3",                                           "128b",   "128b"},
    {0, 128,  " Tamron 80-300mm F3.5-6.3",                                           "128c",   "128c"},
    {0, 128,  " Tamron AF 28-200mm F3.8-5.6 XR Di Aspherical [IF] MACRO",            "128d",   "128d"},
    {0, 128,  " Tamron SP AF 17-35mm F2.8-4 Di LD Aspherical IF",                    "128e",   "128e"},
    {0, 128,  " Sigma AF 50-150mm F2.8 EX DC APO HSM II",                            "128f",   "128f"},
    {0, 128,  " Sigma 10-20mm F3.5 EX DC HSM",                                       "128g",   "128g"},
    {0, 129,  " Tamron Lens (129)",                                                  "129",    "129"},
    {0, 129,  " Tamron 200-400mm F5.6",                                              "129a",   "129a"},
    {0, 129,  " Tamron 70-300mm F4-5.6 LD",                                          "129b",   "129b"},
    {0, 135,  " Vivitar 28-210mm F3.5-5.6",                                          "135",    "135"},
    {0, 136,  " Tokina EMZ M100 AF 100mm F3.5",                                      "136",    "136"},
    {0, 137,  " Cosina 70-210mm F2.8-4 AF",                                          "137",    "137"},
    {0, 138,  " Soligor 19-35mm F3.5-4.5",                                           "138",    "138"},
    {0, 142,  " Voigtlander 70-300mm F4.5-5.6",                                      "142",    "142"},
    {0, 146,  " Voigtlander Macro APO-Lanthar 125mm F2.5 SL",                        "146",    "146"},
    {0, 255,  " Tamron Lens (255)",                                                  "255",    "255"},
    {0, 255,  " Tamron SP AF 17-50mm F2.8 XR Di II LD Aspherical",                   "255a",   "255a"},
    {0, 255,  " Tamron AF 18-250mm F3.5-6.3 XR Di II LD",                            "255b",   "255b"},
    {0, 255,  " Tamron AF 55-200mm F4-5.6 Di II",                                    "255c",   "255c"},
    {0, 255,  " Tamron AF 70-300mm F4-5.6 Di LD MACRO 1:2",                          "255d",   "255d"},
    {0, 255,  " Tamron SP AF 200-500mm F5.0-6.3 Di LD IF",                           "255e",   "255e"},
    {0, 255,  " Tamron SP AF 10-24mm F3.5-4.5 Di II LD Asph IF",                     "255f",   "255f"},
    {0, 255,  " Tamron SP AF 70-200mm F2.8 Di LD IF Macro",                          "255g",   "255g"},
    {0, 2550, " Minolta AF 50mm F1.7",                                               "2550",   "2550"},
    {0, 2551, " Minolta AF 35-70mm F4 or Other Lens",                                "2551",   "2551"},
    {0, 2551, " Sigma UC AF 28-70mm F3.5-4.5",                                       "2551a",  "2551a"},
    {0, 2551, " Sigma AF 28-70mm F2.8",                                              "2551b",  "2551b"},
    {0, 2551, " Sigma M-AF 70-200mm F2.8 EX Aspherical",                             "2551c",  "2551c"},
    {0, 2551, " Quantaray M-AF 35-80mm F4-5.6",                                      "2551d",  "2551d"},
    {0, 2552, " Minolta AF 28-85mm F3.5-4.5 or Other Lens",                          "2552",   "2552"},
    {0, 2552, " Tokina 19-35mm F3.5-4.5",                                            "2552a",  "2552a"},
    {0, 2552, " Tokina 28-70mm F2.8 AT-X",                                           "2552b",  "2552b"},
    {0, 2552, " Tokina 80-400mm F4.5-5.6 AT-X AF II 840",                            "2552c",  "2552c"},
    {0, 2552, " Tokina AF PRO 28-80mm F2.8 AT-X 280",                                "2552d",  "2552d"},
    {0, 2552, " Tamron AF 19-35mm F3.5-4.5",                                         "2552e",  "2552e"},
    {0, 2552, " Angenieux AF 28-70mm F2.6",                                          "2552f",  "2552f"},
    {0, 2553, " Minolta AF 28-135mm F4-4.5 or Sigma Lens",                           "2553",   "2553"},
    {0, 2553, " Sigma ZOOM-alpha 35-135mm F3.5-4.5",                                 "2553a",  "2553a"},
    {0, 2553, " Sigma 28-105mm F2.8-4 Aspherical",                                   "2553b",  "2553b"},
    {0, 2554, " Minolta AF 35-105mm F3.5-4.5",                                       "2554",   "2554"},
    {0, 2555, " Minolta AF 70-210mm F4 Macro or Sigma Lens",                         "2555",   "2555"},
    {0, 2555, " Sigma 70-210mm F4-5.6 APO",                                          "2555a",  "2555a"},
    {0, 2555, " Sigma M-AF 70-200mm F2.8 EX APO",                                    "2555b",  "2555b"},
    {0, 2555, " Sigma 75-200mm F2.8-3.5",                                            "2555c",  "2555c"},
    {0, 2556, " Minolta AF 135mm F2.8",                                              "2556",   "2556"},
    {0, 2557, " Minolta/Sony AF 28mm F2.8",                                          "2557",   "2557"},
    {0, 2558, " Minolta AF 24-50mm F4",                                              "2558",   "2558"},
    {0, 2560, " Minolta AF 100-200mm F4.5",                                          "2560",   "2560"},
    {0, 2561, " Minolta AF 75-300mm F4.5-5.6 or Sigma Lens",                         "2561",   "2561"},
    {0, 2561, " Sigma 70-300mm F4-5.6 DL Macro",                                     "2561a",  "2561a"},
    {0, 2561, " Sigma 300mm F4 APO Macro",                                           "2561b",  "2561b"},
    {0, 2561, " Sigma AF 500mm F4.5 APO",                                            "2561c",  "2561c"},
    {0, 2561, " Sigma AF 170-500mm F5-6.3 APO Aspherical",                           "2561d",  "2561d"},
    {0, 2561, " Tokina AT-X AF 300mm F4",                                            "2561e",  "2561e"},
    {0, 2561, " Tokina AT-X AF 400mm F5.6 SD",                                       "2561f",  "2561f"},
    {0, 2561, " Tokina AF 730 II 75-300mm F4.5-5.6",                                 "2561g",  "2561g"},
    {0, 2562, " Minolta AF 50mm F1.4 [New]",                                         "2562",   "2562"},
    {0, 2563, " Minolta AF 300mm F2.8 APO or Sigma Lens",                            "2563",   "2563"},
    {0, 2563, " Sigma AF 50-500mm F4-6.3 EX DG APO",                                 "2563a",  "2563a"},
    {0, 2563, " Sigma AF 170-500mm F5-6.3 APO Aspherical",                           "2563b",  "2563b"},
    {0, 2563, " Sigma AF 500mm F4.5 EX DG APO",                                      "2563c",  "2563c"},
    {0, 2563, " Sigma 400mm F5.6 APO",                                               "2563d",  "2563d"},
    {0, 2564, " Minolta AF 50mm F2.8 Macro or Sigma Lens",                           "2564",   "2564"},
    {0, 2564, " Sigma 50mm F2.8 EX Macro",                                           "2564a",  "2564a"},
    {0, 0,    "Single",                                                              "single", "s"},
    {0, 1,    "Continuous",                                                          "contin", "c"},
    {0, 0, nullptr, nullptr, nullptr},
};

// sy-color-mode: rows 729 sy-color-mode
extern const VALUE_ITEM vl_sy_color_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,   "Standard",            "standard",      "st"},
    {0, 1,   "Vivid",               "vivid",         "v"},
    {0, 2,   "Portrait",            "portrait",      "p"},
    {0, 3,   "Landscape",           "landscape",     "l"},
    {0, 4,   "Sunset",              "sunset",        "sun"},
    {0, 5,   "Night View/Portrait", "night-port",    "np"},
    {0, 6,   "B&W",                 "bw",            "bw"},
    {0, 7,   "Adobe RGB",           "adobe-rgb",     "argb"},
    {0, 12,  "Neutral",             "neutral1",      "n1"},
    {0, 100, "Neutral",             "neutral2",      "n2"},
    {0, 101, "Clear",               "clear",         "cl"},
    {0, 102, "Deep",                "deep",          "dp"},
    {0, 103, "Light",               "light",         "lt"},
    {0, 104, "Night View",          "night-view",    "nv"},
    {0, 105, "Autumn Leaves",       "autumn-leaves", "al"},
    {0, 0, nullptr, nullptr, nullptr},
};

// sy-exp-mode: rows 733 sy-exp-mode
extern const VALUE_ITEM vl_sy_exp_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,  "Auto",              "auto",      "auto"},
    {0, 1,  "Portrait",          "portrait",  "port"},
    {0, 5,  "Landscape",         "landscape", "land"},
    {0, 6,  "Program",           "program",   "prog"},
    {0, 7,  "Aperture Priority", "aperture",  "aper"},
    {0, 8,  "Shutter Priority",  "shutter",   "shut"},
    {0, 9,  "Night Scene",       "night",     "nite"},
    {0, 15, "Manual",            "manual",    "man"},
    {0, 34, "Panorama",          "panorama",  "pano"},
    {0, 35, "Handheld Twilight", "handheld",  "hand"},
    {0, 36, "Anti Motion Blur",  "anti-blur", "anti"},
    {0, 0, nullptr, nullptr, nullptr},
};

// sy-quality: rows 734 sy-quality
extern const VALUE_ITEM vl_sy_quality[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Normal", "normal", "n"},
    {0, 1, "Fine",   "fine",   "f"},
    {0, 0, nullptr, nullptr, nullptr},
};

// sy-anti-blur: rows 735 sy-anti-blur
extern const VALUE_ITEM vl_sy_anti_blur[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,     "Off",             "off",      "off"},
    {0, 1,     "On (Continuous)", "on-cont",  "onc"},
    {0, 2,     "On (Shooting)",   "on-shoot", "ons"},
    {0, 65535, "N/A",             "na",       "na"},
    {0, 0, nullptr, nullptr, nullptr},
};

// sy-dyn-range-opt: rows 737 sy-dyn-range-opt
extern const VALUE_ITEM vl_sy_dyn_range_opt_2[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Off",      "off",      "o"},
    {0, 1, "Standard", "standard", "s"},
    {0, 2, "Plus",     "plus",     "p"},
    {0, 0, nullptr, nullptr, nullptr},
};

// sy-white-bal: rows 739 sy-white-bal
extern const VALUE_ITEM vl_sy_white_bal_2[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,  "Auto",         "auto",         "a"},
    {0, 4,  "Manual",       "manual",       "m"},
    {0, 5,  "Daylight",     "daylight",     "d"},
    {0, 14, "Incandescent", "incandescent", "i"},
    {0, 0, nullptr, nullptr, nullptr},
};

// ---- group 8 "Maker Note (Nikon Type 1)"

// n1-quality: rows 741 n1-quality
extern const VALUE_ITEM vl_n1_quality[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "VGA Basic",   "vga-basic",   "vb"},
    {0, 2, "VGA Normal",  "vga-normal",  "vn"},
    {0, 3, "VGA Fine",    "vga-fine",    "vf"},
    {0, 4, "SXGA Basic",  "xsga-basic",  "xb"},
    {0, 5, "SXGA Normal", "xsga-normal", "xn"},
    {0, 6, "SXGA Fine",   "xsga-fine",   "xf"},
    {0, 0, nullptr, nullptr, nullptr},
};

// n1-col-mode: rows 742 n1-col-mode
extern const VALUE_ITEM vl_n1_col_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "Colour",     "colour", "c"},
    {0, 2, "Monochrome", "mono",   "m"},
    {0, 0, nullptr, nullptr, nullptr},
};

// n1-image-adj: rows 743 n1-image-adj
extern const VALUE_ITEM vl_n1_image_adj[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Normal",    "normal",    "n"},
    {0, 1, "Bright+",   "bright+",   "b+"},
    {0, 2, "Bright-",   "bright-",   "b-"},
    {0, 3, "Contrast+", "contrast+", "c+"},
    {0, 4, "Contrast-", "contrast-", "c-"},
    {0, 0, nullptr, nullptr, nullptr},
};

// n1-ccd-sens: rows 744 n1-ccd-sens
extern const VALUE_ITEM vl_n1_ccd_sens[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "ISO 80",  "80",  "80"},
    {0, 2, "ISO 160", "160", "160"},
    {0, 4, "ISO 320", "320", "320"},
    {0, 5, "ISO 100", "100", "100"},
    {0, 0, nullptr, nullptr, nullptr},
};

// n1-white-bal: rows 745 n1-white-bal
extern const VALUE_ITEM vl_n1_white_bal[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Auto",         "auto",        "a"},
    {0, 1, "Preset",       "preset",      "p"},
    {0, 2, "Daylight",     "daylight",    "d"},
    {0, 3, "Incandescent", "incand",      "i"},
    {0, 4, "Fluorescent",  "fluor",       "f"},
    {0, 5, "Cloudy",       "cloudy",      "c"},
    {0, 6, "Speed Light",  "speed-light", "s"},
    {0, 0, nullptr, nullptr, nullptr},
};

// n1-converter: rows 749 n1-converter
extern const VALUE_ITEM vl_n1_converter[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "None",    "none",    "n"},
    {0, 1, "Fisheye", "fisheye", "f"},
    {0, 0, nullptr, nullptr, nullptr},
};

// ---- group 9 "Maker Note (Nikon Type 2)"

// n2-saturation: rows 767 n2-saturation, 826 n3-sat-adjust
extern const VALUE_ITEM vl_n2_saturation[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,     "None", "none", "0"},
    {0, 1,     "+1",   "+1",   "+1"},
    {0, 2,     "+2",   "+2",   "+2"},
    {0, 65535, "-1",   "-1",   "-1"},
    {0, 65534, "-2",   "-2",   "-2"},
    {0, 65533, "B&W",  "bw",   "bw"},
    {0, 0, nullptr, nullptr, nullptr},
};

// ---- group 18 "Maker Note (Nikon Type 3)"

// n3-flash-comp: rows 786 n3-flash-comp
static const uint8_t b_n3_flash_comp_0[] = {0x00, 0x01, 0x06, 0x00};
// Bytes 1 to 3 are 01 06 00 in every array of this list; byte 0 alone tells the rows apart. They
// are repeated in each array because the row's length is 4 and the pattern is kept whole. This one
// goes with the row named "0.33".
static const uint8_t b_n3_flash_comp_1[] = {0x02, 0x01, 0x06, 0x00};
// Belongs to the row "0.67", whose abbreviation is "0.6". The short forms in this list are cut
// after one decimal, not rounded, so the text "0.7" stands in no row.
static const uint8_t b_n3_flash_comp_2[] = {0x04, 0x01, 0x06, 0x00};
// Belongs to "1.00", with the abbreviation "1". For whole steps the short form drops the decimals
// altogether, while the keyword keeps both of them; "1.0" is neither of the two.
static const uint8_t b_n3_flash_comp_3[] = {0x06, 0x01, 0x06, 0x00};
// Belongs to "1.33", abbreviation "1.3". Name and keyword are the same text in all rows of this
// list, so showing the value by name or by keyword gives the same result; only the abbreviation is
// shorter.
static const uint8_t b_n3_flash_comp_4[] = {0x08, 0x01, 0x06, 0x00};
static const uint8_t b_n3_flash_comp_5[] = {0x10, 0x01, 0x06, 0x00};
static const uint8_t b_n3_flash_comp_6[] = {0x12, 0x01, 0x06, 0x00};
static const uint8_t b_n3_flash_comp_7[] = {0x14, 0x01, 0x06, 0x00};
static const uint8_t b_n3_flash_comp_8[] = {0x16, 0x01, 0x06, 0x00};
static const uint8_t b_n3_flash_comp_9[] = {0x18, 0x01, 0x06, 0x00};
// First of the rows with a minus sign, "-0.33". The elements are `uint8_t`, so 0xFE is held as 254
// and is not negative in this table; the sign exists only in the texts of the row. Code that reads
// these bytes through a signed `char` would compare different numbers.
static const uint8_t b_n3_flash_comp_10[] = {0xFE, 0x01, 0x06, 0x00};
// Goes with "-0.67" and the abbreviation "-0.6". From here to the last array the first byte falls
// by 2 from one row to the next, 0xFC here after 0xFE above, while the other three bytes stay as
// they are.
static const uint8_t b_n3_flash_comp_11[] = {0xFC, 0x01, 0x06, 0x00};
// Goes with "-1.00", the first whole step below zero. Its counterpart "1.00" is the array with
// suffix `_3`; the two differ in byte 0 (0xFA against 0x06) and nowhere else.
static const uint8_t b_n3_flash_comp_12[] = {0xFA, 0x01, 0x06, 0x00};
// Goes with "-1.33". The counterpart without the sign is `_4`, with 0x08 in byte 0 where this one
// has 0xF8.
static const uint8_t b_n3_flash_comp_13[] = {0xF8, 0x01, 0x06, 0x00};
// Goes with "-1.67", abbreviation "-1.6": here too the second decimal is cut and the sign is kept.
static const uint8_t b_n3_flash_comp_14[] = {0xF6, 0x01, 0x06, 0x00};
// Goes with "-2.00". The abbreviation is "-2", so the minus sign is all that separates it from the
// "2" of the positive row; a reader of short forms has to keep the sign when it splits text.
static const uint8_t b_n3_flash_comp_15[] = {0xF4, 0x01, 0x06, 0x00};
// Goes with "-2.33". Byte 0 is 0xF2, again 2 less than in the array before.
static const uint8_t b_n3_flash_comp_16[] = {0xF2, 0x01, 0x06, 0x00};
// Goes with the row whose texts are "-2.66", not "-2.67". Keywords are plain strings, so the exact
// spelling of the row counts, and the number itself is not compared.
static const uint8_t b_n3_flash_comp_17[] = {0xF0, 0x01, 0x06, 0x00};
// Last pattern, for "-3.00". The suffix 18 with counting from zero means 19 arrays, and the list
// below has 19 rows before its end row.
static const uint8_t b_n3_flash_comp_18[] = {0xEE, 0x01, 0x06, 0x00};
// The rows start at zero, climb to "3.00" and then go from "-0.33" down to "-3.00", so they are
// not in numeric order and cannot be searched by halving. All first bytes differ, which means a
// pattern matches one row at most. Example: FA 01 06 00 fails on byte 0 in the rows above and
// matches the row with suffix 12, giving "-1.00" and the abbreviation "-1".
extern const BYTES_ITEM bl_n3_flash_comp[] = {
    // camera  bytes  length  name  keyword  abbreviation
    {0, b_n3_flash_comp_0,  4, "0.00",  "0.00",  "0"},
    {0, b_n3_flash_comp_1,  4, "0.33",  "0.33",  "0.3"},
    {0, b_n3_flash_comp_2,  4, "0.67",  "0.67",  "0.6"},
    {0, b_n3_flash_comp_3,  4, "1.00",  "1.00",  "1"},
    {0, b_n3_flash_comp_4,  4, "1.33",  "1.33",  "1.3"},
    {0, b_n3_flash_comp_5,  4, "1.67",  "1.67",  "1.6"},
    {0, b_n3_flash_comp_6,  4, "2.00",  "2.00",  "2"},
    {0, b_n3_flash_comp_7,  4, "2.33",  "2.33",  "2.3"},
    {0, b_n3_flash_comp_8,  4, "2.66",  "2.66",  "2.6"},
    {0, b_n3_flash_comp_9,  4, "3.00",  "3.00",  "3"},
    {0, b_n3_flash_comp_10, 4, "-0.33", "-0.33", "-0.3"},
    {0, b_n3_flash_comp_11, 4, "-0.67", "-0.67", "-0.6"},
    {0, b_n3_flash_comp_12, 4, "-1.00", "-1.00", "-1"},
    {0, b_n3_flash_comp_13, 4, "-1.33", "-1.33", "-1.3"},
    {0, b_n3_flash_comp_14, 4, "-1.67", "-1.67", "-1.6"},
    {0, b_n3_flash_comp_15, 4, "-2.00", "-2.00", "-2"},
    {0, b_n3_flash_comp_16, 4, "-2.33", "-2.33", "-2.3"},
    {0, b_n3_flash_comp_17, 4, "-2.66", "-2.66", "-2.6"},
    {0, b_n3_flash_comp_18, 4, "-3.00", "-3.00", "-3"},
    {0, nullptr, 0, nullptr, nullptr, nullptr},
};

// n3-active-d-light: rows 800 n3-active-d-light
extern const VALUE_ITEM vl_n3_active_d_light[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,     "Off",        "off",        "o"},
    {0, 1,     "Low",        "low",        "l"},
    {0, 3,     "Normal",     "normal",     "n"},
    {0, 5,     "High",       "high",       "h"},
    {0, 7,     "Extra High", "extra-high", "e"},
    {0, 65535, "Auto",       "auto",       "a"},
    {0, 0, nullptr, nullptr, nullptr},
};

// n3-vignette-control: rows 804 n3-vignette-control
extern const VALUE_ITEM vl_n3_vignette_control[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Off",    "off",    "o"},
    {0, 1, "Low",    "low",    "l"},
    {0, 3, "Normal", "normal", "n"},
    {0, 5, "High",   "high",   "h"},
    {0, 0, nullptr, nullptr, nullptr},
};

// n3-lens-type: rows 809 n3-lens-type
extern const VALUE_ITEM vl_n3_lens_type[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "MF", "mf", "m"},
    {0, 2, "D",  "d",  "d"},
    {0, 4, "G",  "g",  "g"},
    {0, 8, "VR", "vr", "v"},
    {0, 0, nullptr, nullptr, nullptr},
};

// n3-flash-mode: rows 813 n3-flash-mode
extern const VALUE_ITEM vl_n3_flash_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Not Fired",             "not-fired", "n"},
    {0, 1, "Fired, Manual",         "fired-man", "fm"},
    {0, 3, "Not Ready",             "not-ready", "nr"},
    {0, 7, "Fired, External",       "fired-ext", "fe"},
    {0, 8, "Fired, Commander Mode", "fired-cmd", "fc"},
    {0, 9, "Fired, TTL Mode",       "fired-ttl", "ft"},
    {0, 0, nullptr, nullptr, nullptr},
};

// n3-shoot-mode: rows 815 n3-shoot-mode
extern const VALUE_ITEM vl_n3_shoot_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,  "Continuous",          "contin",   "c"},
    {0, 1,  "Delay",               "delay",    "d"},
    {0, 2,  "PC Control",          "pc-ctrl",  "p"},
    {0, 8,  "Exposure Bracketing", "exp-br",   "e"},
    {0, 16, "Auto ISO",            "auto-iso", "a"},
    {0, 32, "WB Bracket",          "wb-br",    "w"},
    {0, 64, "IR Control",          "ir-ctrl",  "i"},
    {0, 0, nullptr, nullptr, nullptr},
};

// n3-nef-comp: rows 825 n3-nef-comp
extern const VALUE_ITEM vl_n3_nef_comp[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "Lossy (type 1)", "lossy1",   "l1"},
    {0, 2, "Uncompressed",   "uncomp",   "un"},
    {0, 3, "Lossless",       "lossless", "ll"},
    {0, 4, "Lossy (type 2)", "lossy2",   "l2"},
    {0, 0, nullptr, nullptr, nullptr},
};

// n3-hi-iso-noise: rows 850 n3-hi-iso-noise
extern const VALUE_ITEM vl_n3_hi_iso_noise[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Off",     "off",  "o"},
    {0, 1, "Minimal", "min",  "m"},
    {0, 2, "Low",     "low",  "l"},
    {0, 4, "Normal",  "norm", "n"},
    {0, 6, "High",    "high", "h"},
    {0, 0, nullptr, nullptr, nullptr},
};

// ---- group 6 "Maker Note (Olympus Type 1)"

// ol-jpg-qual: rows 874 ol-jpg-qual, 891 olc2500l-jpg-qual
extern const VALUE_ITEM vl_ol_jpg_qual[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "SQ",  "sq",  "s"},
    {0, 2, "HQ",  "hq",  "h"},
    {0, 3, "SHQ", "shq", "sh"},
    {0, 0, nullptr, nullptr, nullptr},
};

// ol-macro: rows 875 ol-macro, 892 olc2500l-macro, 953 ol2-macro, 1056 ol3-macro
extern const VALUE_ITEM vl_ol_macro[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Normal",      "normal", "n"},
    {0, 1, "Macro",       "macro",  "m"},
    {0, 2, "Super Macro", "super",  "s"},
    {0, 0, nullptr, nullptr, nullptr},
};

// ---- group 7 "Maker Note (Olympus Type 2)"

// ol2-one-touch-wb: rows 967 ol2-one-touch-wb, 1070 ol3-one-touch-wb
extern const VALUE_ITEM vl_ol2_one_touch_wb[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Off",         "off",    "off"},
    {0, 1, "On",          "on",     "on"},
    {0, 2, "On (Preset)", "on-pre", "onp"},
    {0, 0, nullptr, nullptr, nullptr},
};

// ol2-scene-mode: rows 970 ol2-scene-mode, 1073 ol3-scene-mode
extern const VALUE_ITEM vl_ol2_scene_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,  "Normal",                      "normal",          "norm"},
    {0, 1,  "Standard",                    "standard",        "std"},
    {0, 2,  "Auto",                        "auto",            "auto"},
    {0, 4,  "Portrait",                    "portrait",        "port"},
    {0, 5,  "Landscape+Portrait",          "land-port",       "lanpt"},
    {0, 6,  "Landscape",                   "landscape",       "land"},
    {0, 7,  "Night Scene",                 "night-scene",     "nite"},
    {0, 8,  "Night+Portrait",              "night-port",      "ntpt"},
    {0, 9,  "Sport",                       "sport",           "sport"},
    {0, 10, "Self Portrait",               "self-port",       "self"},
    {0, 11, "Indoor",                      "indoor",          "ind"},
    {0, 12, "Beach & Snow",                "beach-snow",      "bchsn"},
    {0, 13, "Beach",                       "beach",           "beach"},
    {0, 14, "Snow",                        "snow",            "snow"},
    {0, 15, "Self Portrait+Self Timer",    "self-port-timer", "slftm"},
    {0, 16, "Sunset",                      "sunset",          "sunst"},
    {0, 17, "Cuisine",                     "cuisine",         "cuis"},
    {0, 18, "Documents",                   "document",        "doc"},
    {0, 19, "Candle",                      "candle",          "cand"},
    {0, 20, "Fireworks",                   "fireworks",       "fire"},
    {0, 21, "Available Light",             "avail-light",     "avail"},
    {0, 22, "Vivid",                       "vivid",           "viv"},
    {0, 23, "Underwater Wide1",            "uwater-wide1",    "uwide"},
    {0, 24, "Underwater Macro",            "uwater-macro",    "umac"},
    {0, 25, "Museum",                      "museum",          "musm"},
    {0, 26, "Behind Glass",                "behind-glass",    "glass"},
    {0, 27, "Auction",                     "auction",         "auct"},
    {0, 28, "Shoot & Select1",             "shoot-sel1",      "sel1"},
    {0, 29, "Shoot & Select2",             "shoot-sel2",      "sel2"},
    {0, 30, "Underwater Wide2",            "undwat-wide2",    "uwtr2"},
    {0, 31, "Digital Image Stabilization", "digi-stab",       "digst"},
    {0, 32, "Face Portrait",               "face-portrait",   "face"},
    {0, 33, "Pet",                         "pet",             "pet"},
    {0, 34, "Smile Shot",                  "smile-shot",      "smile"},
    {0, 0, nullptr, nullptr, nullptr},
};

// ol2-flash-mode: rows 980 ol2-flash-mode, 1083 ol3-flash-mode
extern const VALUE_ITEM vl_ol2_flash_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 2, "On",  "on",  "on"},
    {0, 3, "Off", "off", "off"},
    {0, 0, nullptr, nullptr, nullptr},
};

// ol2-flash-dev: rows 981 ol2-flash-dev, 1084 ol3-flash-dev
extern const VALUE_ITEM vl_ol2_flash_dev[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "None",                "none",    "n"},
    {0, 1, "Internal",            "int",     "i"},
    {0, 4, "External",            "ext",     "e"},
    {0, 5, "Internal & External", "int-ext", "ie"},
    {0, 0, nullptr, nullptr, nullptr},
};

// ol2-focus-range: rows 986 ol2-focus-range, 1089 ol3-focus-range
extern const VALUE_ITEM vl_ol2_focus_range[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Normal", "normal", "n"},
    {0, 1, "Macro",  "macro",  "m"},
    {0, 0, nullptr, nullptr, nullptr},
};

// ol2-focus-mode: rows 987 ol2-focus-mode, 1090 ol3-focus-mode
extern const VALUE_ITEM vl_ol2_focus_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Auto",   "auto",   "a"},
    {0, 1, "Manual", "manual", "m"},
    {0, 0, nullptr, nullptr, nullptr},
};

// ol2-sharpness: rows 991 ol2-sharpness, 1094 ol3-sharpness
extern const VALUE_ITEM vl_ol2_sharpness[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Normal", "normal", "n"},
    {0, 1, "Hard",   "hard",   "h"},
    {0, 1, "Soft",   "soft",   "s"},
    {0, 0, nullptr, nullptr, nullptr},
};

// ol2-contrast: rows 1017 ol2-contrast, 1120 ol3-contrast
extern const VALUE_ITEM vl_ol2_contrast[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "High",   "high",   "h"},
    {0, 1, "Normal", "normal", "n"},
    {0, 2, "Low",    "low",    "l"},
    {0, 0, nullptr, nullptr, nullptr},
};

// ol2-ccd-scan-mode: rows 1032 ol2-ccd-scan-mode, 1135 ol3-ccd-scan-mode
extern const VALUE_ITEM vl_ol2_ccd_scan_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Interlaced",  "inter", "i"},
    {0, 1, "Progressive", "prog",  "p"},
    {0, 0, nullptr, nullptr, nullptr},
};

// ---- group 31 "Maker Note (Panasonic)"

// pn-quality: rows 1160 pn-quality
extern const VALUE_ITEM vl_pn_quality[] = {
    // camera  value  name  keyword  abbreviation
    {0, 2, "High",           "high",      "h"},
    {0, 3, "Normal",         "standard",  "s"},
    {0, 6, "Very High",      "very-high", "vh"},
    {0, 7, "Raw",            "raw",       "r"},
    {0, 9, "Motion Picture", "motion",    "m"},
    {0, 0, nullptr, nullptr, nullptr},
};

// pn-white-bal: rows 1162 pn-white-bal
extern const VALUE_ITEM vl_pn_white_bal[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1,  "Auto",          "auto",     "a"},
    {0, 2,  "Daylight",      "daylight", "d"},
    {0, 3,  "Cloudy",        "cloudy",   "c"},
    {0, 4,  "Tungsten",      "tungsten", "h"},
    {0, 5,  "Manual",        "manual1",  "m1"},
    {0, 8,  "Flash",         "flash",    "f"},
    {0, 10, "Black & White", "bw",       "bw"},
    {0, 11, "Manual",        "manual2",  "m2"},
    {0, 12, "Shade",         "shade",    "s"},
    {0, 0, nullptr, nullptr, nullptr},
};

// pn-focus-mode: rows 1163 pn-focus-mode
extern const VALUE_ITEM vl_pn_focus_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "Auto",               "auto",       "a"},
    {0, 2, "Manual",             "manual",     "m"},
    {0, 4, "Auto, Focus Button", "auto-focus", "af"},
    {0, 5, "Auto, Continuous",   "auto-cont",  "ac"},
    {0, 0, nullptr, nullptr, nullptr},
};

// pn-spot-mode: rows 1164 pn-spot-mode
static const uint8_t b_pn_spot_mode_0[] = {0x00, 0x01};
// The row for this array is "3-Area (High Speed)". It shares byte 0 with the "9-Area" array above,
// so byte 1 decides between them (0x10 against 0x01).
static const uint8_t b_pn_spot_mode_1[] = {0x00, 0x10};
// Holds the two bytes of the "9-Area" array in reverse order: 01 00 is "Spot Focusing", 00 01 is
// "9-Area". Swapping the bytes on the way to the comparison, for instance by reading them as a
// 16-bit number in the wrong byte order, would therefore give another valid text instead of no
// match.
static const uint8_t b_pn_spot_mode_2[] = {0x01, 0x00};
// Both bytes are 0x01. Each of them also occurs in another pattern, byte 0 in "Spot Focusing" and
// byte 1 in "9-Area", so only the pair as a whole stands for "5-Area".
static const uint8_t b_pn_spot_mode_3[] = {0x01, 0x01};
// Reverse of the "3-Area (High Speed)" pattern, 10 00 against 00 10, and here the text is
// "1-Area". The order of the two bytes matters for this pair as it does for 00 01 and 01 00.
static const uint8_t b_pn_spot_mode_4[] = {0x10, 0x00};
// Reads the same in both byte orders, as does 01 01 above. It is told from "1-Area" by its second
// byte, 0x10 in place of 0x00.
static const uint8_t b_pn_spot_mode_5[] = {0x10, 0x10};
// First of four patterns that begin with 0x20. This one, with zero behind it, is "Auto or Face
// Detect"; the next three name the left, centre and right zones through byte 1.
static const uint8_t b_pn_spot_mode_6[] = {0x20, 0x00};
// "3-Area (Left)". Only byte 1 separates it from its neighbours with the same first byte, so a
// test of the first byte alone would end at "Auto or Face Detect".
static const uint8_t b_pn_spot_mode_7[] = {0x20, 0x01};
// "3-Area (Center)", between left (0x01) and right (0x03) in byte 1.
static const uint8_t b_pn_spot_mode_8[] = {0x20, 0x02};
// "3-Area (Right)", the last of the patterns that begin with 0x20.
static const uint8_t b_pn_spot_mode_9[] = {0x20, 0x03};
// "Face Detect" alone. The combined text "Auto or Face Detect" has a pattern of its own, 20 00, so
// the two settings stay distinct although both texts mention faces.
static const uint8_t b_pn_spot_mode_10[] = {0x40, 0x00};
// The patterns rise by first byte and then by second byte, from 00 01 to 40 00, and all of them
// are different, so the order is tidy but not needed for a correct match. All rows compare two
// bytes. Example: 20 02 gets past the rows for 20 00 and 20 01 on its second byte and gives
// "3-Area (Center)" with keyword "3-area-c".
extern const BYTES_ITEM bl_pn_spot_mode[] = {
    // camera  bytes  length  name  keyword  abbreviation
    {0, b_pn_spot_mode_0,  2, "9-Area",              "9-area",    "9a"},
    {0, b_pn_spot_mode_1,  2, "3-Area (High Speed)", "3-area-hi", "3ah"},
    {0, b_pn_spot_mode_2,  2, "Spot Focusing",       "spot",      "sp"},
    {0, b_pn_spot_mode_3,  2, "5-Area",              "5-area",    "5a"},
    {0, b_pn_spot_mode_4,  2, "1-Area",              "1-area",    "1a"},
    {0, b_pn_spot_mode_5,  2, "1-Area (High Speed)", "1-area-hi", "1ah"},
    {0, b_pn_spot_mode_6,  2, "Auto or Face Detect", "auto-face", "af"},
    {0, b_pn_spot_mode_7,  2, "3-Area (Left)",       "3-area-l",  "3al"},
    {0, b_pn_spot_mode_8,  2, "3-Area (Center)",     "3-area-c",  "3ac"},
    {0, b_pn_spot_mode_9,  2, "3-Area (Right)",      "3-area-r",  "2ar"},
    {0, b_pn_spot_mode_10, 2, "Face Detect",         "face",      "fa"},
    {0, nullptr, 0, nullptr, nullptr, nullptr},
};

// pn-stab-mode: rows 1165 pn-stab-mode
extern const VALUE_ITEM vl_pn_stab_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 2, "Mode 1", "on",  "on"},
    {0, 3, "Off",    "off", "off"},
    {0, 4, "Mode 2", "off", "off"},
    {0, 0, nullptr, nullptr, nullptr},
};

// pn-macro-mode: rows 1166 pn-macro-mode
extern const VALUE_ITEM vl_pn_macro_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1,   "On",         "on",         "on"},
    {0, 2,   "Off",        "off",        "off"},
    {0, 257, "Tele-Macro", "tele-macro", "tm"},
    {0, 513, "Macro-Zoom", "macro-zoom", "mz"},
    {0, 0, nullptr, nullptr, nullptr},
};

// pn-shoot-mode: rows 1167 pn-shoot-mode, 1215 pn-scene-mode
extern const VALUE_ITEM vl_pn_shoot_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,  "Off",                            "off",           "of"},
    {0, 1,  "Normal",                         "normal",        "nm"},
    {0, 2,  "Portrait",                       "portrait",      "pt"},
    {0, 3,  "Scenery",                        "scenery",       "sc"},
    {0, 4,  "Sports",                         "sports",        "sp"},
    {0, 5,  "Night Portrait",                 "night-port",    "np"},
    {0, 6,  "Program",                        "program",       "pr"},
    {0, 7,  "Aperture Priority",              "aperture-pri",  "ap"},
    {0, 8,  "Shutter Priority",               "shutter-pri",   "sp"},
    {0, 9,  "Macro",                          "macro",         "mc"},
    {0, 10, "Spot",                           "spot",          "st"},
    {0, 11, "Manual",                         "manual",        "mn"},
    {0, 12, "Movie Preview",                  "movie",         "mv"},
    {0, 13, "Panning",                        "panning",       "pn"},
    {0, 14, "Simple",                         "simple",        "si"},
    {0, 15, "Color Effects",                  "color-effect",  "ce"},
    {0, 16, "Self Portrait",                  "self-portrait", "sp"},
    {0, 17, "Economy",                        "economy",       "ec"},
    {0, 18, "Fireworks",                      "fireworks",     "fw"},
    {0, 19, "Party",                          "party",         "py"},
    {0, 20, "Snow",                           "snow",          "sn"},
    {0, 21, "Night Scenery",                  "night-scene",   "ns"},
    {0, 22, "Food",                           "food",          "fd"},
    {0, 23, "Baby",                           "baby",          "bb"},
    {0, 24, "Soft Skin",                      "soft-skin",     "ss"},
    {0, 25, "Candlelight",                    "candle",        "cd"},
    {0, 26, "Starry Night",                   "starry",        "st"},
    {0, 27, "High Sensitivity",               "high-sens",     "hs"},
    {0, 28, "Panorama Assist",                "panorama",      "pa"},
    {0, 29, "Underwater",                     "underwater",    "uw"},
    {0, 30, "Beach",                          "beach",         "bc"},
    {0, 31, "Aerial Photo",                   "aerial",        "ae"},
    {0, 32, "Sunset",                         "sunset",        "su"},
    {0, 33, "Pet",                            "pet",           "pt"},
    {0, 34, "Intelligent ISO",                "intelli-iso",   "ii"},
    {0, 35, "Clipboard",                      "clipboard",     "cb"},
    {0, 36, "High Speed Continuous Shooting", "hi-speed-cont", "hc"},
    {0, 37, "Intelligent Auto",               "intelli-auto",  "ia"},
    {0, 39, "Multi-Aspect",                   "multi-aspect",  "ma"},
    {0, 41, "Transform",                      "transform",     "tr"},
    {0, 42, "Flash Burst",                    "flash-burst",   "fb"},
    {0, 43, "Pin Hole",                       "pin-hole",      "ph"},
    {0, 44, "Film Grain",                     "film grain",    "fg"},
    {0, 45, "My Color",                       "my-color",      "mc"},
    {0, 46, "Photo Frame",                    "photo-frame",   "pf"},
    {0, 51, "HDR",                            "hdr",           "hd"},
    {0, 0, nullptr, nullptr, nullptr},
};

// pn-audio: rows 1168 pn-audio
extern const VALUE_ITEM vl_pn_audio[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "Yes", "yes", "y"},
    {0, 2, "No",  "no",  "n"},
    {0, 0, nullptr, nullptr, nullptr},
};

// pn-color-effect: rows 1175 pn-color-effect
extern const VALUE_ITEM vl_pn_color_effect[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "Off",             "off",   "o"},
    {0, 2, "Warm",            "warm",  "w"},
    {0, 3, "Cool",            "cool",  "c"},
    {0, 4, "Black and White", "bw",    "b"},
    {0, 5, "Sepia",           "sepia", "s"},
    {0, 0, nullptr, nullptr, nullptr},
};

// pn-burst-mode: rows 1177 pn-burst-mode
extern const VALUE_ITEM vl_pn_burst_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Off",       "off",       "off"},
    {0, 1, "On",        "on",        "on"},
    {0, 2, "Infinite",  "infinite",  "inf"},
    {0, 4, "Unlimited", "unlimited", "unl"},
    {0, 0, nullptr, nullptr, nullptr},
};

// pn-contrast: rows 1179 pn-contrast, 1180 pn-noise-reduct
extern const VALUE_ITEM vl_pn_contrast[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,   "Standard",    "standard", "s"},
    {0, 1,   "Low",         "low1",     "l1"},
    {0, 2,   "High",        "high1",    "h1"},
    {0, 3,   "Lowest",      "lowest",   "lt"},
    {0, 4,   "Highest",     "highest",  "ht"},
    {0, 6,   "Medium Low",  "med-low",  "mh"},
    {0, 7,   "Medium High", "med-high", "ml"},
    {0, 256, "Low",         "low2",     "l2"},
    {0, 272, "Normal",      "normal",   "n"},
    {0, 288, "High",        "high2",    "h2"},
    {0, 0, nullptr, nullptr, nullptr},
};

// pn-self-timer: rows 1181 pn-self-timer
extern const VALUE_ITEM vl_pn_self_timer[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "Off",        "off",    "off"},
    {0, 2, "10 seconds", "10-sec", "10s"},
    {0, 3, "2 seconds",  "2-sec",  "2s"},
    {0, 0, nullptr, nullptr, nullptr},
};

// pn-rotation: rows 1182 pn-rotation
extern const VALUE_ITEM vl_pn_rotation[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "Horizontal",    "horiz",      "h"},
    {0, 3, "Rotate 180",    "rot-180",    "r180"},
    {0, 6, "Rotate 90 CW",  "rot-90-cw",  "cw"},
    {0, 8, "Rotate 90 CCW", "rot-90-ccw", "ccw"},
    {0, 0, nullptr, nullptr, nullptr},
};

// pn-af-assist-lamp: rows 1183 pn-af-assist-lamp
extern const VALUE_ITEM vl_pn_af_assist_lamp[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "Fired",                     "Fired",     "f"},
    {0, 2, "Enabled but Not Used",      "enabled",   "e"},
    {0, 3, "Disabled but Required",     "disab-req", "dr"},
    {0, 4, "Disabled and Not Required", "disab-not", "dn"},
    {0, 0, nullptr, nullptr, nullptr},
};

// pn-color-mode: rows 1184 pn-color-mode
extern const VALUE_ITEM vl_pn_color_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Normal",  "normal",  "nm"},
    {0, 1, "Natural", "natural", "na"},
    {0, 2, "Vivid",   "vivid",   "vv"},
    {0, 0, nullptr, nullptr, nullptr},
};

// pn-opt-zoom-mode: rows 1186 pn-opt-zoom-mode
extern const VALUE_ITEM vl_pn_opt_zoom_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "Standard", "standard", "s"},
    {0, 2, "Extended", "extended", "e"},
    {0, 0, nullptr, nullptr, nullptr},
};

// pn-conv-lens: rows 1187 pn-conv-lens
extern const VALUE_ITEM vl_pn_conv_lens[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "Off",       "off",   "o"},
    {0, 2, "Wide",      "wide",  "w"},
    {0, 3, "Telephoto", "tele",  "t"},
    {0, 4, "Macro",     "macro", "m"},
    {0, 0, nullptr, nullptr, nullptr},
};

// pn-world-time-loc: rows 1190 pn-world-time-loc
extern const VALUE_ITEM vl_pn_world_time_loc[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "Home",        "home", "h"},
    {0, 2, "Destination", "dest", "d"},
    {0, 0, nullptr, nullptr, nullptr},
};

// pn-text-stamp1: rows 1191 pn-text-stamp1, 1194 pn-text-stamp2, 1220 pn-text-stamp1, 1221 pn-text-stamp2
extern const VALUE_ITEM vl_pn_text_stamp1[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "Off", "off", "off"},
    {0, 2, "On",  "on",  "on"},
    {0, 0, nullptr, nullptr, nullptr},
};

// pn-prog-iso: rows 1192 pn-prog-iso
extern const VALUE_ITEM vl_pn_prog_iso[] = {
    // camera  value  name  keyword  abbreviation
    {0, 65534, "Intelligent ISO", "int-iso", "ii"},
    {0, 65535, "N/A",             "na",      "na"},
    {0, 0, nullptr, nullptr, nullptr},
};

// pn-adv-scene-mode: rows 1193 pn-adv-scene-mode
extern const VALUE_ITEM vl_pn_adv_scene_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1,  "Normal",                               "normal",     "n"},
    {0, 2,  "Outdoor/Illuminations/Flower/HDR Art", "outdoor",    "o"},
    {0, 3,  "Indoor/Architecture/Objects/HDR B&W",  "indoor",     "i"},
    {0, 4,  "Creative",                             "creative",   "c"},
    {0, 5,  "Auto",                                 "auto",       "a"},
    {0, 7,  "Expressive",                           "expressive", "ex"},
    {0, 8,  "Retro",                                "retro",      "r"},
    {0, 9,  "Pure",                                 "pure",       "p"},
    {0, 10, "Elegant",                              "elegant",    "el"},
    {0, 12, "Monochrome",                           "monochrome", "m"},
    {0, 13, "Dynamic Art",                          "dynamic",    "d"},
    {0, 14, "Silhouette",                           "silhouette", "s"},
    {0, 0, nullptr, nullptr, nullptr},
};

// pn-film-mode: rows 1198 pn-film-mode
extern const VALUE_ITEM vl_pn_film_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1,  "Standard (color)", "std-color", "sdc"},
    {0, 2,  "Dynamic (color)",  "dyn-color", "dc"},
    {0, 3,  "Nature (color)",   "nat-color", "nc"},
    {0, 4,  "Smooth (color)",   "smt-color", "sm"},
    {0, 5,  "Standard (B&W)",   "std-bw",    "sdbw"},
    {0, 6,  "Dynamic (B&W)",    "dyn-bw",    "dbw"},
    {0, 7,  "Smooth (B&W)",     "smt-bw",    "dmbw"},
    {0, 10, "Nostalgic",        "nostalgic", "n"},
    {0, 11, "Vibrant",          "vibrant",   "v"},
    {0, 0, nullptr, nullptr, nullptr},
};

// pn-intell-exp: rows 1209 pn-intell-exp
extern const VALUE_ITEM vl_pn_intell_exp[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Off",      "off",      "o"},
    {0, 1, "Low",      "low",      "l"},
    {0, 2, "Standard", "standard", "s"},
    {0, 3, "High",     "high",     "h"},
    {0, 0, nullptr, nullptr, nullptr},
};

// pn-flash-fired: rows 1219 pn-flash-fired
extern const VALUE_ITEM vl_pn_flash_fired[] = {
    // camera  value  name  keyword  abbreviation
    {0, 1, "No",  "no",  "n"},
    {0, 2, "Yes", "yes", "y"},
    {0, 0, nullptr, nullptr, nullptr},
};

// ---- group 29 "Maker Note (Pentax)"

// px-mode: rows 1225 px-mode
extern const VALUE_ITEM vl_px_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Auto",        "auto",   "a"},
    {0, 1, "Night Scene", "night",  "n"},
    {0, 2, "Manual",      "manual", "m"},
    {0, 0, nullptr, nullptr, nullptr},
};

// px-quality: rows 1232 px-quality
extern const VALUE_ITEM vl_px_quality[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Good",   "good",   "g"},
    {0, 1, "Better", "better", "br"},
    {0, 2, "Best",   "best",   "bt"},
    {0, 0, nullptr, nullptr, nullptr},
};

// px-image-size: rows 1233 px-image-size
extern const VALUE_ITEM vl_px_image_size[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,  "640 x 480",   "640x480",   "640"},
    {0, 2,  "1024 x 768",  "1024x768",  "1024"},
    {0, 4,  "1600 x 1200", "1600x1200", "1600"},
    {0, 5,  "2048 x 1536", "2048x1536", "2048"},
    {0, 21, "2592 x 1944", "2592x1944", "2592"},
    {0, 0, nullptr, nullptr, nullptr},
};

// px-picture-mode: rows 1235 px-picture-mode
extern const VALUE_ITEM vl_px_picture_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,  "Not Selected",  "not-select",  "none"},
    {0, 5,  "Portrait",      "portrait",    "p"},
    {0, 6,  "Landscape",     "landscape",   "l"},
    {0, 9,  "Night Scene",   "night-scene", "n"},
    {0, 12, "Surf and Snow", "surf-snow",   "sas"},
    {0, 13, "Sunset",        "sunset",      "ss"},
    {0, 14, "Autumn",        "autumn",      "a"},
    {0, 15, "Flower",        "flower",      "fl"},
    {0, 17, "Fireworks",     "fireworks",   "fi"},
    {0, 18, "Text",          "text",        "t"},
    {0, 0, nullptr, nullptr, nullptr},
};

// px-iso: rows 1243 px-iso
extern const VALUE_ITEM vl_px_iso[] = {
    // camera  value  name  keyword  abbreviation
    {0, 3,  "50",   "50",   "50"},
    {0, 4,  "64",   "64",   "64"},
    {0, 6,  "100",  "100",  "100"},
    {0, 9,  "200",  "200",  "200"},
    {0, 12, "400",  "400",  "400"},
    {0, 15, "800",  "800",  "800"},
    {0, 18, "1600", "1600", "1600"},
    {0, 21, "3200", "3200", "3200"},
    {0, 0, nullptr, nullptr, nullptr},
};

// px-meter-mode: rows 1245 px-meter-mode
extern const VALUE_ITEM vl_px_meter_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Multi-Segment",   "multi",  "m"},
    {0, 1, "Center Weighted", "center", "c"},
    {0, 2, "Spot",            "spot",   "s"},
    {0, 0, nullptr, nullptr, nullptr},
};

// px-white-bal: rows 1247 px-white-bal
extern const VALUE_ITEM vl_px_white_bal[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Auto",                   "auto",           "a"},
    {0, 1, "Daylight",               "daylight",       "d"},
    {0, 2, "Shade",                  "shade",          "s"},
    {0, 4, "Tungsten",               "tungsten",       "t"},
    {0, 5, "Manual",                 "manual",         "m"},
    {0, 6, "Fluorescent (Daylight)", "fluor-daylight", "fd"},
    {0, 7, "Fluorescent (Neutral)",  "fluor-neutral",  "fn"},
    {0, 8, "Fluorescent (White)",    "fluor-white",    "fw"},
    {0, 0, nullptr, nullptr, nullptr},
};

// px-satur-comp: rows 1251 px-satur-comp, 1252 px-contrast-comp, 1253 px-sharp-comp
extern const VALUE_ITEM vl_px_satur_comp[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Soft",   "soft",   "s"},
    {0, 1, "Normal", "normal", "n"},
    {0, 2, "Hard",   "hard",   "h"},
    {0, 0, nullptr, nullptr, nullptr},
};

// px-lens-id: rows 1274 px-lens-id
static const uint8_t b_px_lens_id_0[] = {0x03, 0x12};
// Only the second byte separates this pattern from the next two: FD here, then FC and FE, all
// behind 0x04. As elements of type `uint8_t` they are 253, 252 and 254; a copy in signed `char`
// would hold negative numbers and fail a comparison with these.
static const uint8_t b_px_lens_id_1[] = {0x04, 0xFD};
// The same two bytes, 04 FC, return in the array with suffix 75. Both rows carry the same lens
// name, so the name does not depend on which is found, but the keyword does: taking the first
// match gives "pentax02", not "pentax75".
static const uint8_t b_px_lens_id_2[] = {0x04, 0xFC};
// From this row to suffix 75 the number in the keyword equals the suffix of the byte array, so
// suffix 3 goes with "pentax03" and "p03". This makes a shifted row easy to notice: if the two
// numbers part in that stretch, an array or a row has been added or lost.
static const uint8_t b_px_lens_id_3[] = {0x04, 0xFE};
static const uint8_t b_px_lens_id_4[] = {0x03, 0x16};
static const uint8_t b_px_lens_id_5[] = {0x04, 0x2F};
// Has the same second byte as the array with suffix 53, 0x17, but 0x04 in front where that one has
// 0x03. The texts are a 20-35mm and a 100-300mm lens, so a match on the second byte alone would
// name a very different lens.
static const uint8_t b_px_lens_id_6[] = {0x04, 0x17};
// Here 06 09 is the "FA 20mm F2.8"; 05 09, suffix 57, is the "FA Macro 100mm F2.8". The first byte
// is all that separates them.
static const uint8_t b_px_lens_id_7[] = {0x06, 0x09};
// Second byte 0x13 occurs again in the last array of the list, behind 0x04, where it names a lens
// of another make. Both bytes are needed even to get the maker's name right.
static const uint8_t b_px_lens_id_8[] = {0x03, 0x13};
// 04 26 is a 28-105mm zoom, while 03 26, suffix 69, is a 300mm lens. The second bytes are not
// unique across first bytes anywhere near enough to be used as a key.
static const uint8_t b_px_lens_id_9[] = {0x04, 0x26};
// This pattern and the next differ in the first byte only (05 0F and 04 0F), and the two names
// differ only in the "[IF]" at the end. The keywords "pentax10" and "pentax11" are the easier way
// to see which of them was matched.
static const uint8_t b_px_lens_id_10[] = {0x05, 0x0F};
// The bytes 04 0F are used once more by suffix 88, a "TAMRON AF28-105mm" row. The file's rule that
// the first matching row counts makes this row the answer for a stored 04 0F; the later row is
// found by its keyword "tamron03".
static const uint8_t b_px_lens_id_11[] = {0x04, 0x0F};
// Shared with suffix 89: 03 34 stands for this 28-200mm lens and for a Tamron lens of the same
// range. The order of the rows decides, and this one comes first. Moving the Tamron rows in front
// of the others would change the text shown for such files without any change to a pattern.
static const uint8_t b_px_lens_id_12[] = {0x03, 0x34};
// This row and the next have the very same name, "smc PENTAX FA 28-70mm F2.8 AL", for two
// patterns, 06 04 and 06 06. Both must stay, as either can be the stored value; the keywords
// "pentax13" and "pentax14" keep them apart.
static const uint8_t b_px_lens_id_13[] = {0x06, 0x04};
// Second pattern for the name of the row before. Text by name cannot be turned back into one
// definite pattern here, whereas the keyword "pentax14" can.
static const uint8_t b_px_lens_id_14[] = {0x06, 0x06};
// One name, "FA 28-70mm F4 AL", again covers this pattern and the next, but this time the two
// differ in both bytes (03 32 and 06 08). Equal names therefore do not imply equal first bytes.
static const uint8_t b_px_lens_id_15[] = {0x03, 0x32};
// The other pattern for the "FA 28-70mm F4 AL". It also shares its second byte with suffix 40,
// where 05 08 is a 50mm macro lens.
static const uint8_t b_px_lens_id_16[] = {0x06, 0x08};
// 03 1B and 03 1D, the next array, both name the "F 28-80mm F3.5-4.5". The value between them, 03
// 1C, is a different lens, the "F 35-70mm" of suffix 30, so the two cannot be replaced by a range.
static const uint8_t b_px_lens_id_17[] = {0x03, 0x1B};
// Companion of the pattern above with the same name and a keyword of its own, "pentax18".
static const uint8_t b_px_lens_id_18[] = {0x03, 0x1D};
static const uint8_t b_px_lens_id_19[] = {0x05, 0x0C};
// 04 14 is the "FA 28-80mm F3.5-5.6"; 03 14, suffix 31, is the "F 35-80mm F4-5.6". The first byte
// separates them.
static const uint8_t b_px_lens_id_20[] = {0x04, 0x14};
// The name differs from the row before by the closing "AL" only, but the bytes differ in both
// places, 03 35 against 04 14. Similar names are no hint of similar patterns in this table.
static const uint8_t b_px_lens_id_21[] = {0x03, 0x35};
// The second byte 0x2E comes back behind 0x03 in suffixes 81 and 82, two Sigma rows. Those match
// neither this pattern nor any other row before them.
static const uint8_t b_px_lens_id_22[] = {0x04, 0x2E};
static const uint8_t b_px_lens_id_23[] = {0x04, 0x2B};
// 03 23 is a 28mm lens and 04 23, suffix 55, a 100-300mm zoom. A mistake in the first byte would
// not lead to an unknown value but to a wrong, believable name.
static const uint8_t b_px_lens_id_24[] = {0x03, 0x23};
// The second byte 0x01 exists behind three first bytes: 04 01 here is a 28mm lens, 05 01 (suffix
// 65) a 24mm and 06 01 (suffix 51) an 85mm. It shows why the pattern is always written with both
// bytes.
static const uint8_t b_px_lens_id_25[] = {0x04, 0x01};
// Likewise 0x02 appears behind 0x04 (suffix 49), 0x05 (here) and 0x06 (suffix 62), for an
// 80-320mm, a 28mm and a 200mm lens.
static const uint8_t b_px_lens_id_26[] = {0x05, 0x02};
// The rows are arranged roughly by the name of the lens, not by the bytes: 04 27 stands between 05
// 02 and 03 19. A search has to walk the list from the start, as no order of the patterns can be
// relied on.
static const uint8_t b_px_lens_id_27[] = {0x04, 0x27};
// 03 19 is a 35-105mm zoom of this make; 04 19, suffix 86, is the first Tamron row.
static const uint8_t b_px_lens_id_28[] = {0x03, 0x19};
// 03 18 is a 35-135mm zoom, and 04 18, suffix 45, the 77mm "Limited" lens.
static const uint8_t b_px_lens_id_29[] = {0x03, 0x18};
// This is the value that lies between the two patterns of the "F 28-80mm F3.5-4.5" (03 1B and 03
// 1D). Its first byte separates it from 04 1C, suffix 33, a 35mm lens.
static const uint8_t b_px_lens_id_30[] = {0x03, 0x1C};
static const uint8_t b_px_lens_id_31[] = {0x03, 0x14};
// 0x06 as second byte stands behind 0x04 here, behind 0x05 in suffix 70 and behind 0x06 in suffix
// 14. The three rows name a 35-80mm, a 300mm and a 28-70mm lens.
static const uint8_t b_px_lens_id_32[] = {0x04, 0x06};
static const uint8_t b_px_lens_id_33[] = {0x04, 0x1C};
// 0x03 as second byte gives the 43mm "Limited" here, the "FA 50mm F1.7" behind 0x05 (suffix 38)
// and a 300mm lens behind 0x06 (suffix 68).
static const uint8_t b_px_lens_id_34[] = {0x04, 0x03};
static const uint8_t b_px_lens_id_35[] = {0x03, 0x20};
// 05 04 is the "FA 50mm F1.4". With 0x06 in front the same second byte is the 28-70mm lens of
// suffix 13.
static const uint8_t b_px_lens_id_36[] = {0x05, 0x04};
static const uint8_t b_px_lens_id_37[] = {0x03, 0x21};
static const uint8_t b_px_lens_id_38[] = {0x05, 0x03};
// The pattern 03 29 is used again by suffix 80, "SIGMA MACRO 50mm F2.8 EX". A search by bytes
// stops here, at the "F Macro 50mm F2.8" with keyword "pentax39"; both rows describe a 50mm macro
// lens, but the maker differs.
static const uint8_t b_px_lens_id_39[] = {0x03, 0x29};
static const uint8_t b_px_lens_id_40[] = {0x05, 0x08};
static const uint8_t b_px_lens_id_41[] = {0x03, 0x1E};
// 05 0D is a 70-200mm zoom and 06 0D, suffix 72, a 400mm lens; the first byte decides.
static const uint8_t b_px_lens_id_42[] = {0x05, 0x0D};
static const uint8_t b_px_lens_id_43[] = {0x03, 0x1F};
// 0x2C behind 0x04 is this 75-300mm lens. Behind 0x03 it is the pattern that the first two Sigma
// rows have in common.
static const uint8_t b_px_lens_id_44[] = {0x04, 0x2C};
static const uint8_t b_px_lens_id_45[] = {0x04, 0x18};
// One of two patterns, 06 05 and 06 07, with the name "FA 80-200mm F2.8 ED [IF]". The value
// between them, 06 06, belongs to a 28-70mm lens (suffix 14), so each has to be listed singly.
static const uint8_t b_px_lens_id_46[] = {0x06, 0x05};
// Second pattern for the 80-200mm lens of the row before, with its own keyword "pentax47". The
// second byte also occurs behind 0x05 in suffix 59, a 135mm lens.
static const uint8_t b_px_lens_id_47[] = {0x06, 0x07};
static const uint8_t b_px_lens_id_48[] = {0x03, 0x15};
static const uint8_t b_px_lens_id_49[] = {0x04, 0x02};
// The "FA 85mm F1.4 [IF]" has two patterns that differ in both bytes: 05 0A here and 06 01 in the
// next array. A change to the name has to be made in both rows, or the two would no longer read
// alike.
static const uint8_t b_px_lens_id_50[] = {0x05, 0x0A};
// Second pattern of the 85mm lens above, told apart by the keyword "pentax51".
static const uint8_t b_px_lens_id_51[] = {0x06, 0x01};
static const uint8_t b_px_lens_id_52[] = {0x03, 0x11};
// 03 17 turns up again in suffix 79, a "SIGMA 28mm-300mm" row. By the rule of the first match a
// stored 03 17 reads as this 100-300mm lens, and the Sigma row is reached through its keyword or
// abbreviation.
static const uint8_t b_px_lens_id_53[] = {0x03, 0x17};
static const uint8_t b_px_lens_id_54[] = {0x05, 0x10};
static const uint8_t b_px_lens_id_55[] = {0x04, 0x23};
static const uint8_t b_px_lens_id_56[] = {0x03, 0x28};
static const uint8_t b_px_lens_id_57[] = {0x05, 0x09};
// 04 1A is a 100mm lens; 03 1A, suffix 66, is the 250-600mm zoom. The first byte is all that
// differs.
static const uint8_t b_px_lens_id_58[] = {0x04, 0x1A};
static const uint8_t b_px_lens_id_59[] = {0x05, 0x07};
// 03 22 is a 135mm lens and 04 22, suffix 64, a 24-90mm zoom.
static const uint8_t b_px_lens_id_60[] = {0x03, 0x22};
// The 200mm F2.8 lens has this pattern, 05 0B, and the next, 06 02, under one name. Their keywords
// are "pentax61" and "pentax62".
static const uint8_t b_px_lens_id_61[] = {0x05, 0x0B};
// The other pattern of the 200mm F2.8. Anything that lists the names for a user to choose from
// will show this text twice, once for each row.
static const uint8_t b_px_lens_id_62[] = {0x06, 0x02};
// 06 0E is the 200mm macro lens, and 05 0E, suffix 67, the "FA 250-600mm F5.6".
static const uint8_t b_px_lens_id_63[] = {0x06, 0x0E};
static const uint8_t b_px_lens_id_64[] = {0x04, 0x22};
static const uint8_t b_px_lens_id_65[] = {0x05, 0x01};
static const uint8_t b_px_lens_id_66[] = {0x03, 0x1A};
// The name of this lens starts with "FA", that of suffix 67 likewise, while here the "F" version
// of the 250-600mm is not meant: 05 0E is the "FA" row and 03 1A the "F" row just before it. The
// two names differ by one letter, the bytes in both places.
static const uint8_t b_px_lens_id_67[] = {0x05, 0x0E};
static const uint8_t b_px_lens_id_68[] = {0x06, 0x03};
static const uint8_t b_px_lens_id_69[] = {0x03, 0x26};
static const uint8_t b_px_lens_id_70[] = {0x05, 0x06};
// First of two patterns for the "FA 400mm F5.6 ED [IF]", 06 0A, with 06 0D following. The bytes
// are close but not adjacent, and the values between them stand in no row.
static const uint8_t b_px_lens_id_71[] = {0x06, 0x0A};
// Second pattern of the 400mm lens, with the keyword "pentax72".
static const uint8_t b_px_lens_id_72[] = {0x06, 0x0D};
static const uint8_t b_px_lens_id_73[] = {0x03, 0x27};
static const uint8_t b_px_lens_id_74[] = {0x05, 0x05};
// Repeats the bytes and the lens name of suffix 2. A search by bytes ends at that earlier row, so
// this one matters for its texts: "pentax75" and "p75" lead to 04 FC as well. Looking the bytes up
// again then gives "pentax02", so the keyword does not survive the round trip. It is also the last
// row in which keyword number and suffix agree.
static const uint8_t b_px_lens_id_75[] = {0x04, 0xFC};
// Start of the Sigma rows, where the keyword number is the suffix less 75: suffix 76 is "sigma01".
// This pattern and the next are equal, 03 2C, so a stored 03 2C is reported as the "15-30mm" lens
// of this row.
static const uint8_t b_px_lens_id_76[] = {0x03, 0x2C};
// Same bytes as the array before. The row "sigma02" can be chosen by keyword or abbreviation and
// gives 03 2C, but reading 03 2C back gives "sigma01", as that row comes first. Exchanging the two
// rows would exchange which lens is reported.
static const uint8_t b_px_lens_id_77[] = {0x03, 0x2C};
// 0xFF is held as 255 in a `uint8_t`. The bytes 03 FF occur in no other row, so "sigma03" is found
// by bytes as well as by keyword, unlike most of its neighbours.
static const uint8_t b_px_lens_id_78[] = {0x03, 0xFF};
// Second use of 03 17, after suffix 53. Because the earlier row wins, a search by bytes does not
// arrive here; "sigma04" and "s04" do.
static const uint8_t b_px_lens_id_79[] = {0x03, 0x17};
// Second use of 03 29, after suffix 39. The rows of the camera maker's own lenses stand before
// those of the other makers, so where a pattern is shared between them the first match is the
// maker's own lens.
static const uint8_t b_px_lens_id_80[] = {0x03, 0x29};
// This pattern and the next are both 03 2E, for a 70-200mm and a 100-300mm lens. The first of
// them, "sigma06", is the one found by bytes.
static const uint8_t b_px_lens_id_81[] = {0x03, 0x2E};
// Same bytes as the row above; found through "sigma07" or "s07". Each row still has an array of
// its own, so the suffixes go on matching the row positions even where the contents repeat.
static const uint8_t b_px_lens_id_82[] = {0x03, 0x2E};
// The second byte is zero and is a full part of the pattern: the length of 2 in the row covers it,
// and the data is not a string that ends at a zero. This array and the next are equal, and the
// "MACRO 105mm" of this row comes first.
static const uint8_t b_px_lens_id_83[] = {0x03, 0x00};
// Equal to the array before it, 03 00. The "APO MACRO 180mm" row is the later of the two and is
// reached by "sigma09" or "s09".
static const uint8_t b_px_lens_id_84[] = {0x03, 0x00};
// The only pattern that begins with 0x01; all others begin with 0x03, 0x04, 0x05 or 0x06. The
// second byte is zero, as in the two arrays above, so here the first byte alone makes the
// difference between 01 00 and 03 00.
static const uint8_t b_px_lens_id_85[] = {0x01, 0x00};
// Start of the Tamron rows, where the keyword number is the suffix less 85: suffix 86 is
// "tamron01" and the last one, 93, is "tamron08". A lens added in the middle would shift the
// suffixes after it, and with them this relation.
static const uint8_t b_px_lens_id_86[] = {0x04, 0x19};
// 04 25 appears once in the list, so this 24-135mm lens is found by its bytes directly.
static const uint8_t b_px_lens_id_87[] = {0x04, 0x25};
// Second use of 04 0F, after suffix 11. Both rows describe a 28-105mm F4-5.6 lens with "[IF]"; a
// search by bytes gives the earlier one, "pentax11".
static const uint8_t b_px_lens_id_88[] = {0x04, 0x0F};
// Second use of 03 34, after suffix 12, and the last pattern in the list that repeats an earlier
// one. The four arrays that follow hold bytes used nowhere before.
static const uint8_t b_px_lens_id_89[] = {0x03, 0x34};
// 04 29 differs from the shared 50mm macro pattern 03 29 in the first byte only, and is itself
// used once.
static const uint8_t b_px_lens_id_90[] = {0x04, 0x29};
// 04 2D follows 04 2C of suffix 44 and comes before 04 2E of suffix 22. The three neighbouring
// values are a 75-300mm, this 28-300mm and a 28-80mm lens, so nothing about a lens can be inferred
// from the value next to it.
static const uint8_t b_px_lens_id_91[] = {0x04, 0x2D};
static const uint8_t b_px_lens_id_92[] = {0x04, 0x31};
// Last pattern, suffix 93, so there are 94 arrays for the 94 rows ahead of the end row. A new lens
// goes behind this array with suffix 94, and its row directly before the end row.
static const uint8_t b_px_lens_id_93[] = {0x04, 0x13};
// Eight patterns occur twice here, so the order of the rows decides what a stored value is called.
// Example: 04 0F first meets suffix 11, the "FA 28-105mm F4-5.6 [IF]", and the Tamron row with the
// same bytes, suffix 88, is not reached. Sorting the rows by bytes or by name could change such
// results. Some names also occur twice with different bytes, so a name does not identify one row;
// the keyword is the more exact handle. All rows compare two bytes.
extern const BYTES_ITEM bl_px_lens_id[] = {
    // camera  bytes  length  name  keyword  abbreviation
    {0, b_px_lens_id_0,  2, "smc PENTAX F 1.7x AF",                                             "pentax01", "p01"},
    {0, b_px_lens_id_1,  2, "smc PENTAX DA 14mm F2.8 ED [IF]",                                  "pentax02", "p02"},
    {0, b_px_lens_id_2,  2, "smc PENTAX DA 18-55mm F3.5-F5.6 AL",                               "pentax02", "p02"},
    {0, b_px_lens_id_3,  2, "smc PENTAX DA 16-45mm F4 ED",                                      "pentax03", "p03"},
    {0, b_px_lens_id_4,  2, "smc PENTAX F Fish-Eye Zoom 17-28 F3.5-4.5",                        "pentax04", "p04"},
    {0, b_px_lens_id_5,  2, "smc PENTAX FA J 18-35mm F4-5.6 AL",                                "pentax05", "p05"},
    {0, b_px_lens_id_6,  2, "smc PENTAX FA 20-35mm F4 AL",                                      "pentax06", "p06"},
    {0, b_px_lens_id_7,  2, "smc PENTAX FA 20mm F2.8",                                          "pentax07", "p07"},
    {0, b_px_lens_id_8,  2, "smc PENTAX F 24-50mm F4",                                          "pentax08", "p08"},
    {0, b_px_lens_id_9,  2, "smc PENTAX FA 28-105mm F3.2-4.5 AL [IF]",                          "pentax09", "p09"},
    {0, b_px_lens_id_10, 2, "smc PENTAX FA 28-105mm F4-5.6",                                    "pentax10", "p10"},
    {0, b_px_lens_id_11, 2, "smc PENTAX FA 28-105mm F4-5.6 [IF]",                               "pentax11", "p11"},
    {0, b_px_lens_id_12, 2, "smc PENTAX FA 28-200mm F3.8-5.6 AL [IF]",                          "pentax12", "p12"},
    {0, b_px_lens_id_13, 2, "smc PENTAX FA 28-70mm F2.8 AL",                                    "pentax13", "p13"},
    {0, b_px_lens_id_14, 2, "smc PENTAX FA 28-70mm F2.8 AL",                                    "pentax14", "p14"},
    {0, b_px_lens_id_15, 2, "smc PENTAX FA 28-70mm F4 AL",                                      "pentax15", "p15"},
    {0, b_px_lens_id_16, 2, "smc PENTAX FA 28-70mm F4 AL",                                      "pentax16", "p16"},
    {0, b_px_lens_id_17, 2, "smc PENTAX F 28-80mm F3.5-4.5",                                    "pentax17", "p17"},
    {0, b_px_lens_id_18, 2, "smc PENTAX F 28-80mm F3.5-4.5",                                    "pentax18", "p18"},
    {0, b_px_lens_id_19, 2, "smc PENTAX FA 28-80mm F3.5-4.7",                                   "pentax19", "p19"},
    {0, b_px_lens_id_20, 2, "smc PENTAX FA 28-80mm F3.5-5.6",                                   "pentax20", "p20"},
    {0, b_px_lens_id_21, 2, "smc PENTAX FA 28-80mm F3.5-5.6 AL",                                "pentax21", "p21"},
    {0, b_px_lens_id_22, 2, "smc PENTAX FA J 28-80mm F3.5-5.6 AL",                              "pentax22", "p22"},
    {0, b_px_lens_id_23, 2, "smc PENTAX FA 28-90mm F3.5-5.6",                                   "pentax23", "p23"},
    {0, b_px_lens_id_24, 2, "smc PENTAX F 28mm F2.8",                                           "pentax24", "p24"},
    {0, b_px_lens_id_25, 2, "smc PENTAX FA 28mm F2.8",                                          "pentax25", "p25"},
    {0, b_px_lens_id_26, 2, "smc PENTAX FA 28mm F2.8 AL",                                       "pentax26", "p26"},
    {0, b_px_lens_id_27, 2, "smc PENTAX FA 31mm F1.8 AL Limited",                               "pentax27", "p27"},
    {0, b_px_lens_id_28, 2, "smc PENTAX F 35-105mm F4-5.6",                                     "pentax28", "p28"},
    {0, b_px_lens_id_29, 2, "smc PENTAX F 35-135mm F3.5-4.5",                                   "pentax29", "p29"},
    {0, b_px_lens_id_30, 2, "smc PENTAX F 35-70mm F3.5-4.5",                                    "pentax30", "p30"},
    {0, b_px_lens_id_31, 2, "smc PENTAX F 35-80mm F4-5.6",                                      "pentax31", "p31"},
    {0, b_px_lens_id_32, 2, "smc PENTAX FA 35-80mm F4-5.6",                                     "pentax32", "p32"},
    {0, b_px_lens_id_33, 2, "smc PENTAX FA 35mm F2 AL",                                         "pentax33", "p33"},
    {0, b_px_lens_id_34, 2, "smc PENTAX FA 43mm F1.9 Limited",                                  "pentax34", "p34"},
    {0, b_px_lens_id_35, 2, "smc PENTAX F 50mm F1.4",                                           "pentax35", "p35"},
    {0, b_px_lens_id_36, 2, "smc PENTAX FA 50mm F1.4",                                          "pentax36", "p36"},
    {0, b_px_lens_id_37, 2, "smc PENTAX F 50mm F1.7",                                           "pentax37", "p37"},
    {0, b_px_lens_id_38, 2, "smc PENTAX FA 50mm F1.7",                                          "pentax38", "p38"},
    {0, b_px_lens_id_39, 2, "smc PENTAX F Macro 50mm F2.8",                                     "pentax39", "p39"},
    {0, b_px_lens_id_40, 2, "smc PENTAX FA Macro 50mm F2.8",                                    "pentax40", "p40"},
    {0, b_px_lens_id_41, 2, "smc PENTAX F 70-200mm F4-5.6",                                     "pentax41", "p41"},
    {0, b_px_lens_id_42, 2, "smc PENTAX FA 70-200mm F4-5.6",                                    "pentax42", "p42"},
    {0, b_px_lens_id_43, 2, "smc PENTAX F 70-210mm F4-5.6",                                     "pentax43", "p43"},
    {0, b_px_lens_id_44, 2, "smc PENTAX FA J 75-300mm F4.5-5.8 AL",                             "pentax44", "p44"},
    {0, b_px_lens_id_45, 2, "smc PENTAX FA 77mm F1.8 Limited",                                  "pentax45", "p45"},
    {0, b_px_lens_id_46, 2, "smc PENTAX FA 80-200mm F2.8 ED [IF]",                              "pentax46", "p46"},
    {0, b_px_lens_id_47, 2, "smc PENTAX FA 80-200mm F2.8 ED [IF]",                              "pentax47", "p47"},
    {0, b_px_lens_id_48, 2, "smc PENTAX F 80-200mm F4.7-5.6",                                   "pentax48", "p48"},
    {0, b_px_lens_id_49, 2, "smc PENTAX FA 80-320mm F4.5-5.6",                                  "pentax49", "p49"},
    {0, b_px_lens_id_50, 2, "smc PENTAX FA 85mm F1.4 [IF]",                                     "pentax50", "p50"},
    {0, b_px_lens_id_51, 2, "smc PENTAX FA 85mm F1.4 [IF]",                                     "pentax51", "p51"},
    {0, b_px_lens_id_52, 2, "smc PENTAX FA 85mm F2.8",                                          "pentax52", "p52"},
    {0, b_px_lens_id_53, 2, "smc PENTAX F 100-300mm F4.5-5.6",                                  "pentax53", "p53"},
    {0, b_px_lens_id_54, 2, "smc PENTAX FA 100-300mm F4.5-5.6",                                 "pentax54", "p54"},
    {0, b_px_lens_id_55, 2, "smc PENTAX FA 100-300mm F4.7-5.8",                                 "pentax55", "p55"},
    {0, b_px_lens_id_56, 2, "smc PENTAX F Macro 100mm F2.8",                                    "pentax56", "p56"},
    {0, b_px_lens_id_57, 2, "smc PENTAX FA Macro 100mm F2.8",                                   "pentax57", "p57"},
    {0, b_px_lens_id_58, 2, "smc PENTAX FA 100mm F3.5",                                         "pentax58", "p58"},
    {0, b_px_lens_id_59, 2, "smc PENTAX FA 135mm F2.4 [IF]",                                    "pentax59", "p59"},
    {0, b_px_lens_id_60, 2, "smc PENTAX F 135mm F2.8 [IF]",                                     "pentax60", "p60"},
    {0, b_px_lens_id_61, 2, "smc PENTAX FA 200mm F2.8 ED [IF]",                                 "pentax61", "p61"},
    {0, b_px_lens_id_62, 2, "smc PENTAX FA 200mm F2.8 ED [IF]",                                 "pentax62", "p62"},
    {0, b_px_lens_id_63, 2, "smc PENTAX FA Macro 200mm F4 ED [IF]",                             "pentax63", "p63"},
    {0, b_px_lens_id_64, 2, "smc PENTAX FA 24-90mm F3.5-4.5 AL [IF]",                           "pentax64", "p64"},
    {0, b_px_lens_id_65, 2, "smc PENTAX FA 24mm F2 AL [IF]",                                    "pentax65", "p65"},
    {0, b_px_lens_id_66, 2, "smc PENTAX F 250-600mm F5.6 ED [IF]",                              "pentax66", "p66"},
    {0, b_px_lens_id_67, 2, "smc PENTAX FA 250-600mm F5.6 ED [IF]",                             "pentax67", "p67"},
    {0, b_px_lens_id_68, 2, "smc PENTAX FA 300mm F2.8 ED [IF]",                                 "pentax68", "p68"},
    {0, b_px_lens_id_69, 2, "smc PENTAX F 300mm F4.5 ED [IF]",                                  "pentax69", "p69"},
    {0, b_px_lens_id_70, 2, "smc PENTAX FA 300mm F4.5 ED [IF]",                                 "pentax70", "p70"},
    {0, b_px_lens_id_71, 2, "smc PENTAX FA 400mm F5.6 ED [IF]",                                 "pentax71", "p71"},
    {0, b_px_lens_id_72, 2, "smc PENTAX FA 400mm F5.6 ED [IF]",                                 "pentax72", "p72"},
    {0, b_px_lens_id_73, 2, "smc PENTAX F 600mm F4 ED [IF]",                                    "pentax73", "p73"},
    {0, b_px_lens_id_74, 2, "smc PENTAX FA 600mm F4 ED [IF]",                                   "pentax74", "p74"},
    {0, b_px_lens_id_75, 2, "smc PENTAX DA 18-55mm F3.5-F5.6 AL",                               "pentax75", "p75"},
    {0, b_px_lens_id_76, 2, "SIGMA 15-30mm F3.5-4.5 EX DG AL",                                  "sigma01",  "s01"},
    {0, b_px_lens_id_77, 2, "SIGMA 18-50mm F3.5-5.6 DC",                                        "sigma02",  "s02"},
    {0, b_px_lens_id_78, 2, "SIGMA 28-70mm F2.8-4 HIGH SPEED ZOOM",                             "sigma03",  "s03"},
    {0, b_px_lens_id_79, 2, "SIGMA 28mm-300mm F3.5-6.3 MACRO",                                  "sigma04",  "s04"},
    {0, b_px_lens_id_80, 2, "SIGMA MACRO 50mm F2.8 EX",                                         "sigma05",  "s05"},
    {0, b_px_lens_id_81, 2, "SIGMA APO 70-200mm F2.8 EX",                                       "sigma06",  "s06"},
    {0, b_px_lens_id_82, 2, "SIGMA APO 100-300mm F4 EX IF",                                     "sigma07",  "s07"},
    {0, b_px_lens_id_83, 2, "SIGMA MACRO 105mm F2.8 EX",                                        "sigma08",  "s08"},
    {0, b_px_lens_id_84, 2, "SIGMA APO MACRO 180mm F3.5 EX IF",                                 "sigma09",  "s09"},
    {0, b_px_lens_id_85, 2, "SIGMA MIRROR 600mm F8",                                            "sigma10",  "s10"},
    {0, b_px_lens_id_86, 2, "TAMRON SP AF14mm F/2.8",                                           "tamron01", "t01"},
    {0, b_px_lens_id_87, 2, "TAMRON SP AF24-135mm F/3.5-5.6 AD AL [IF] MACRO",                  "tamron02", "t02"},
    {0, b_px_lens_id_88, 2, "TAMRON AF28-105mm F/4-5.6 [IF]",                                   "tamron03", "t03"},
    {0, b_px_lens_id_89, 2, "TAMRON AF28-200mm F/3.8-5.6 LD (571D)",                            "tamron04", "t04"},
    {0, b_px_lens_id_90, 2, "TAMRON AF28-200mm Super Zoom F/3.8-5.6 AL XR {IF] MACRO (A03)",    "tamron05", "t05"},
    {0, b_px_lens_id_91, 2, "TAMRON AF28-300mm Ultra Zoom XR F/3.5-6.3 LD AL [IF] MACRO (A06)", "tamron06", "t06"},
    {0, b_px_lens_id_92, 2, "TAMRON SP AF28-75mm F/2.8 XR Di LD AL [IF] MACRO (A09)",           "tamron07", "t07"},
    {0, b_px_lens_id_93, 2, "TAMRON SP AF90mm F2.8 (172E)",                                     "tamron08", "t08"},
    {0, nullptr, 0, nullptr, nullptr, nullptr},
};

// ---- group 35 "Maker Note (Ricoh)"

// ro-sharpness: rows 1315 ro-sharpness
extern const BYTES_ITEM bl_ro_sharpness[] = {
    // camera  bytes  length  name  keyword  abbreviation
    {0, nullptr, 0, "sharp", "sh", "None"},
    {0, nullptr, 0, nullptr, nullptr, nullptr},
};

// ---- group 30 "Canon Raw"

// crw-iso: rows 1373 crw-iso
extern const VALUE_ITEM vl_crw_iso[] = {
    // camera  value  name  keyword  abbreviation
    {0, 160, "100",  "100",  "100"},
    {0, 192, "200",  "200",  "200"},
    {0, 224, "400",  "400",  "400"},
    {0, 256, "800",  "800",  "800"},
    {0, 268, "1000", "1000", "1000"},
    {0, 288, "1600", "1600", "1600"},
    {0, 0, nullptr, nullptr, nullptr},
};

// crw-aperture: rows 1375 crw-aperture
extern const VALUE_ITEM vl_crw_aperture[] = {
    // camera  value  name  keyword  abbreviation
    {0, 32768, "None", "none",  "n"},
    {0, 0,     "1.0",  "1",     "1"},
    {0, 12,    "1.1",  "1-1",   "1-1"},
    {0, 20,    "1.2",  "1-2",   "1-2"},
    {0, 32,    "1.4",  "1-4",   "1-4"},
    {0, 44,    "1.6",  "1-6",   "1-6"},
    {0, 56,    "1.8",  "1-8",   "1-8"},
    {0, 64,    "2.0",  "2",     "2"},
    {0, 76,    "2.2",  "2-2",   "2-2"},
    {0, 84,    "2.5",  "2-5",   "2-5"},
    {0, 96,    "2.8",  "2-8",   "2-8"},
    {0, 108,   "3.2",  "3-2",   "3-2"},
    {0, 112,   "3.5",  "3-5-1", "3-5-1"},
    {0, 116,   "3.5",  "3-5-2", "3-5-2"},
    {0, 128,   "4.0",  "4",     "4"},
    {0, 140,   "4.5",  "4-5-1", "4-5-1"},
    {0, 144,   "4.5",  "4-5-2", "4-5-2"},
    {0, 148,   "5.0",  "5",     "5"},
    {0, 160,   "5.6",  "5-6",   "5-6"},
    {0, 172,   "6.3",  "6-3",   "6-3"},
    {0, 176,   "6.7",  "6-7",   "6-7"},
    {0, 180,   "7.1",  "7-1",   "7-1"},
    {0, 192,   "8.0",  "8",     "8"},
    {0, 204,   "9.0",  "9",     "9"},
    {0, 208,   "9.5",  "9-5",   "9-5"},
    {0, 212,   "10",   "10",    "10"},
    {0, 224,   "11",   "11",    "11"},
    {0, 236,   "13",   "13-1",  "13-1"},
    {0, 240,   "13",   "13-2",  "13-2"},
    {0, 255,   "14",   "14",    "14"},
    {0, 256,   "16",   "16",    "16"},
    {0, 268,   "18",   "18",    "18"},
    {0, 272,   "19",   "19",    "19"},
    {0, 276,   "20",   "20",    "20"},
    {0, 288,   "22",   "22",    "22"},
    {0, 300,   "25",   "25",    "25"},
    {0, 304,   "27",   "27",    "27"},
    {0, 308,   "29",   "29",    "29"},
    {0, 320,   "32",   "32",    "32"},
    {0, 332,   "36",   "36",    "36"},
    {0, 336,   "38",   "38",    "38"},
    {0, 340,   "40",   "40",    "40"},
    {0, 352,   "45",   "45",    "45"},
    {0, 364,   "51",   "51",    "51"},
    {0, 368,   "54",   "54",    "54"},
    {0, 372,   "57",   "57",    "57"},
    {0, 384,   "64",   "64",    "64"},
    {0, 396,   "72",   "72",    "72"},
    {0, 400,   "76",   "76",    "76"},
    {0, 404,   "81",   "81",    "81"},
    {0, 416,   "91",   "91",    "91"},
    {0, 0, nullptr, nullptr, nullptr},
};

// crw-creative-mode: rows 1376 crw-creative-mode
extern const VALUE_ITEM vl_crw_creative_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 5, "A-DEP", "a-dep", "d"},
    {0, 4, "M",     "m",     "m"},
    {0, 3, "Av",    "av",    "a"},
    {0, 2, "Tv",    "tv",    "t"},
    {0, 1, "P",     "p",     "p"},
    {0, 0, "None",  "none",  "n"},
    {0, 0, nullptr, nullptr, nullptr},
};

// crw-autofocus-mode: rows 1377 crw-autofocus-mode
extern const VALUE_ITEM vl_crw_autofocus_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Single Shot", "single",   "s"},
    {0, 1, "AI Servo",    "ai-servo", "a"},
    {0, 3, "Manual",      "manual",   "m"},
    {0, 0, nullptr, nullptr, nullptr},
};

// crw-meter-mode: rows 1378 crw-meter-mode
extern const VALUE_ITEM vl_crw_meter_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 5, "Spot",            "spot",   "s"},
    {0, 4, "Center Weighted", "center", "c"},
    {0, 3, "Evaluative",      "eval",   "e"},
    {0, 0, "Evaluative",      "eval0",  "e0"},
    {0, 0, nullptr, nullptr, nullptr},
};

// crw-drive-mode: rows 1382 crw-drive-mode
extern const VALUE_ITEM vl_crw_drive_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Single Shot", "single", "s"},
    {0, 1, "Continuous",  "cont",   "c"},
    {0, 0, nullptr, nullptr, nullptr},
};

// crw-white-point: rows 1383 crw-white-point
extern const VALUE_ITEM vl_crw_white_point[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "Auto",        "auto",     "a"},
    {0, 1, "Sun",         "sun",      "s"},
    {0, 2, "Cloud",       "cloud",    "c"},
    {0, 3, "Tungsten",    "tungsten", "t"},
    {0, 4, "Fluorescent", "fluor",    "flu"},
    {0, 5, "Flash",       "flash",    "fla"},
    {0, 6, "Manual",      "manual",   "m"},
    {0, 0, nullptr, nullptr, nullptr},
};

// crw-exp-comp: rows 1384 crw-exp-comp, 1390 crw-flash-comp, 1399 crw-aeb-value
extern const VALUE_ITEM vl_crw_exp_comp[] = {
    // camera  value  name  keyword  abbreviation
    {0, -64, "-2.0", "-2-0", "-2-0"},
    {0, -52, "-1.6", "-1-6", "-1-6"},
    {0, -48, "-1.5", "-1-5", "-1-5"},
    {0, -44, "-1.3", "-1-3", "-1-3"},
    {0, -32, "-1.0", "-1-0", "-1-0"},
    {0, -20, "-0.6", "-0-6", "-0-6"},
    {0, -16, "-0.5", "-0-5", "-0-5"},
    {0, -12, "-0.3", "-0-3", "-0-3"},
    {0, 0,   "0.0",  "0-0",  "0-0"},
    {0, 12,  "0.3",  "0-3",  "0-3"},
    {0, 16,  "0.5",  "0-5",  "0-5"},
    {0, 20,  "0.6",  "0-6",  "0-6"},
    {0, 32,  "1.0",  "1-0",  "1-0"},
    {0, 44,  "1.3",  "1-3",  "1-3"},
    {0, 32,  "1.5",  "1-5",  "1-5"},
    {0, 52,  "1.6",  "1-6",  "1-6"},
    {0, 64,  "2.0",  "2-0",  "2-0"},
    {0, 0, nullptr, nullptr, nullptr},
};

// crw-flash-mode: rows 1395 crw-flash-mode
extern const VALUE_ITEM vl_crw_flash_mode[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0, "None",    "none",    "nn"},
    {0, 2, "Normal",  "normal",  "nm"},
    {0, 6, "Red-eye", "red-eye", "r"},
    {0, 0, nullptr, nullptr, nullptr},
};

// crw-orient: rows 1396 crw-orient
extern const VALUE_ITEM vl_crw_orient[] = {
    // camera  value  name  keyword  abbreviation
    {0, 0,  "Landscape", "land", "l"},
    {0, 28, "Portrait",  "port", "p"},
    {0, 0, nullptr, nullptr, nullptr},
};

// crw-rotation: rows 1397 crw-rotation
extern const VALUE_ITEM vl_crw_rotation[] = {
    // camera  value  name  keyword  abbreviation
    {0, 3072, "0",   "0",   "0"},
    {0, 90,   "90",  "90",  "90"},
    {0, 270,  "270", "270", "270"},
    {0, 0, nullptr, nullptr, nullptr},
};

// clang-format on

}  // namespace pixlore
