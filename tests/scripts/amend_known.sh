# Sourced by the pixamend checks: faults of the camera corpus that lie
# outside the edit run itself, by file name, each with what goes wrong.
# known NAME prints the reason, nothing for a file without a known fault.
known() {
  case "$1" in
    Canon1DmkIII.jpg) echo "maker-note data at absolute offsets is not moved with the EXIF block" ;;
    OlympusE1.jpg | exiv2-olympus-c8080wz.jpg | exiv2-sigma-d10.jpg | Ricoh.jpg | exiv2-nikon-d70.jpg)
      echo "the maker note is damaged when the EXIF block is rewritten" ;;
    DSC_3079.jpg | Reagan.jpg) echo "the Photoshop IPTC digest is not brought up to date" ;;
    ExifTool.jpg) echo "a second, non-IPTC APP13 segment hides the first from the reader: the IPTC rebuild loses it" ;;
    iptc-psAPP13-wIPTC1-psAPP13-wIPTC2.jpg) echo "of two Photoshop APP13 segments only the last is read; the rebuild drops the first" ;;
    MWG.jpg) echo "the reader keeps one value of a dataset the table does not let repeat" ;;
    FotoStation.jpg) echo "its IPTC copy in a trailer after the image data is beyond the segments an erase drops" ;;
  esac
}

