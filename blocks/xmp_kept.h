// Names the XMP toolkit would reword, kept as the packet wrote them. The
// toolkit's parser moves a property it knows as an alias (tiff:Artist,
// exif:DateTimeDigitized, photoshop:Caption...) onto the property it stands
// for, dropping it when that one is there with another value, and moves an
// rdf:about of the form "uuid:..." into xmpMM:InstanceID. The bridge hands
// the toolkit such a property name with XMPW_KEPT_SUFFIX after it and such
// an about value with XMPW_KEPT_ABOUT before it, so that the toolkit keeps
// them as plain properties and a plain about, and takes both off again from
// every path and packet the toolkit gives back.
#ifndef PIXLORE_BLOCKS_XMP_KEPT_H
#define PIXLORE_BLOCKS_XMP_KEPT_H

#include <cstddef>
#include <string>

namespace pixlore {

extern const char XMPW_KEPT_SUFFIX[];  // "_pixlore-kept"
extern const char XMPW_KEPT_ABOUT[];   // "pixlore-kept:"

// True when the toolkit takes the property local name (n characters) of
// namespace ns as an alias of another property.
bool xmpw_is_toolkit_alias(const char *ns, const char *local, size_t n);

// The packet's n bytes with the suffix after the name of every top-level
// property (an element inside a node element of rdf:RDF, or an attribute of
// one) that the toolkit takes as an alias, in its start and end tags, and
// with the about marker before every rdf:about value beginning "uuid:".
// A packet in UTF-16 is read, and then given back, in UTF-8. Returns how
// many places changed; *out is only written when some did.
int xmpw_keep_names(const char *packet, size_t n, std::string *out);

// Takes the suffix and the about marker off the names and rdf:about values
// in the tags of a packet the toolkit wrote (text between tags is left as it
// is). Returns the number of bytes taken off.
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
