// Names the XMP toolkit would reword, kept as the packet wrote them. The
// toolkit's parser moves a property it knows as an alias (tiff:Artist,
// exif:DateTimeDigitized, photoshop:Caption...) onto the property it stands
// for, dropping it when that one is there with another value, and moves an
// rdf:about of the form "uuid:..." into xmpMM:InstanceID. It also rewrites
// some properties by name: it dates a GPS time from exif:DateTimeOriginal
// and moves xmpDM:copyright into dc:rights (their values), and gives dc:
// arrays, exif:UserComment and xmpRights:UsageTerms the forms their schemas
// have. The bridge hands the toolkit such a property name with
// XMPW_KEPT_SUFFIX after it and such an about value with XMPW_KEPT_ABOUT
// before it, so that the toolkit keeps them as plain properties and a plain
// about, and takes both off again from every path and packet the toolkit
// gives back. Names whose value the toolkit would change are always kept;
// names whose form it would change only while xmpw_keep_forms is on (an
// edit, which writes the packet back) and the edit does not name them.
//
// The toolkit also gives the one item beside x-default of an alternative the
// text of the x-default item, as it reads a packet and as it writes one.
// Such an alternative reaches the toolkit with a third item, in the language
// XMPW_KEPT_ITEM_LANG, which leaves both as they were; walks over the tree
// pass over that item, and it is taken out of every packet the toolkit
// writes.
#ifndef PIXLORE_BLOCKS_XMP_KEPT_H
#define PIXLORE_BLOCKS_XMP_KEPT_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace pixlore {

extern const char XMPW_KEPT_SUFFIX[];  // "_pixlore-kept"
extern const char XMPW_KEPT_ABOUT[];   // "pixlore-kept:"
extern const char XMPW_KEPT_ITEM_LANG[];  // "x-pixlore-kept"

// True when the toolkit takes the property local name (n characters) of
// namespace ns as an alias of another property.
bool xmpw_is_toolkit_alias(const char *ns, const char *local, size_t n);

// True when the property (namespace ns, local name of n characters) is
// handed to the toolkit under the suffix: an alias, a property whose value
// the toolkit rewrites, or, while forms are kept, one whose form it
// rewrites that the edit does not name.
bool xmpw_is_kept_name(const char *ns, const char *local, size_t n);

// Keeping the forms of the packet's properties (on for an edit run; off by
// default, as a listing reads them in their schemas' forms). Turning it off
// forgets the edited properties.
void xmpw_keep_forms(bool on);
// A top-level property (name with or without its prefix) that the edits
// write or remove: the toolkit reads it in its schema's form.
void xmpw_edits_property(const char *ns, const char *name);

// The packet's n bytes with the suffix after the name of every top-level
// property (an element inside a node element of rdf:RDF, or an attribute of
// one) that is kept (xmpw_is_kept_name), in its start and end tags, with the
// about marker before every rdf:about value beginning "uuid:", and with an
// item in XMPW_KEPT_ITEM_LANG added to every rdf:Alt of two items one of
// which is x-default (*items_added counts them). A packet in UTF-16 is read,
// and then given back, in UTF-8. Returns how many places changed; *out is
// only written when some did.
int xmpw_keep_names(const char *packet, size_t n, std::string *out, int *items_added = nullptr);

// A packet in UTF-16 (by its byte-order mark, or by its first character '<'
// with a NUL beside it; a UTF-32 mark is not taken for one) as UTF-8 in
// *out; false for any other packet. With exact, a packet that is no whole
// UTF-16 text (an odd last byte, a lone surrogate) gives false too; without
// it a lone surrogate becomes U+FFFD and an odd last byte is dropped.
bool xmpw_utf16_as_utf8(const uint8_t *p, size_t n, bool exact, std::string *out);

// Takes the suffix and the about marker off the names and rdf:about values
// in the tags of a packet the toolkit wrote (text between tags is left as it
// is), and the added items out of its alternatives. Returns the number of
// bytes taken off.
size_t xmpw_restore_names(std::string *packet);

// path (name, name/field, name[n]; the name with or without its prefix)
// as the toolkit must see it: the suffix after its first element when that
// is an alias in namespace ns. *kept is set when it was.
std::string xmpw_toolkit_path(const char *ns, const char *path, int *kept);

// Takes the suffix off the first element of a path the toolkit gave back.
void xmpw_strip_kept(std::string *path);

// Scanning a packet's text (here and in xmp_packet_limits).
// Position after the first occurrence of end at or after i of the n bytes
// at p, or n when there is none.
size_t xmpw_skip_past(const char *p, size_t n, size_t i, const char *end);
// True when s begins at i of the n bytes at p.
bool xmpw_starts_at(const char *p, size_t n, size_t i, const char *s);
// Position after the comment, CDATA section, processing instruction or
// declaration whose '<' is at i (n when it does not end); i when none
// begins there.
size_t xmpw_markup_end(const char *p, size_t n, size_t i);

}  // namespace pixlore

#endif
