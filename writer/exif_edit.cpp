// pixamend's edit tables and edit options, shared by the whole writer.
#include "writer/exif_edit.h"

namespace pixlore {

EDIT_TABLE exif_edit_table;
EDIT_TABLE iptc_edit_table;
EDIT_TABLE xmp_edit_table;

EDIT_OPTIONS edit_options = {
    0, 0, 0, 0, 0, 0,  // set_dims, erase_exif, erase_flashpix, drop_app2, erase_iptc, erase_xmp
    1,                 // backup
    '"',               // quote_char
    THUMB_NONE,        // thumb_action
    0, 0, 0,           // exif_add, iptc_add, xmp_add
    0, 0, 0,           // exif_remove, iptc_remove, xmp_remove
};

EDIT_OPTIONS *edit_run_options = &edit_options;

EDIT_FIELD_ROWS edit_rows;

uint16_t ifd_pointer_tags[64];

bool only_xmp_edits(const EDIT_OPTIONS *o) {
    if (!o->xmp_add && !o->xmp_remove) return false;
    return !o->exif_add && !o->iptc_add && !o->exif_remove && !o->iptc_remove && !o->erase_exif &&
           !o->erase_flashpix && !o->erase_iptc && !o->erase_xmp;
}

}  // namespace pixlore
