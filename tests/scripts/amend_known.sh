# Sourced by the pixamend checks: faults of the camera corpus that lie
# outside the edit run itself, by file name, each with what goes wrong.
# known NAME prints the reason, nothing for a file without a known fault.
known() {
  case "$1" in
    DSC_3079.jpg | Reagan.jpg) echo "the Photoshop IPTC digest is not brought up to date" ;;
    iptc-psAPP13-wIPTC1-psAPP13-wIPTC2.jpg) echo "of two Photoshop APP13 segments only the last is read; the rebuild drops the first" ;;
    MWG.jpg) echo "the reader keeps one value of a dataset the table does not let repeat" ;;
    FotoStation.jpg) echo "its IPTC copy in a trailer after the image data is beyond the segments an erase drops" ;;
  esac
}

