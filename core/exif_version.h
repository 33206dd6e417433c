// The version screen that pixamend, pixshow, pixrename, pixtime and pixclone
// share: program name, version and date, where to find help, the maker's
// addresses and the revisions of the modules the program was built from.
#ifndef PIXLORE_EXIF_VERSION_H
#define PIXLORE_EXIF_VERSION_H

namespace pixlore {

extern const char PIXLORE_VERSION[];       // "V3.1.4"
extern const char PIXLORE_VERSION_DATE[];  // "05-February-2011"
extern const char PIXLORE_NOTICE[];        // the suite's notice line, without newline
extern const char PIXLORE_WEB[];           // the maker's web address
extern const char PIXLORE_EMAIL[];         // the maker's e-mail address

// Prints the version screen of the named program ("pixamend", "pixshow",
// "pixrename", "pixtime" or "pixclone") to standard output. pixamend adds
// its libjpeg credit; pixclone, which does not link the metadata reader,
// shows "0.000 $" as the reader's revision. Any other name gets the common
// form.
void print_version(const char *program);

}  // namespace pixlore

#endif
