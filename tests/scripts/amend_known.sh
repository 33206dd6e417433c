# Sourced by the pixamend checks: faults of the camera corpus and of the
# builder's fixtures that lie outside the edit run itself, by file name,
# each with what goes wrong.
# known NAME prints the reason, nothing for a file without a known fault.
known() {
  case "$1" in
    iptc-psAPP13-wIPTC1-psAPP13-wIPTC2.jpg | two-app13.jpg)
      echo "its two IPTC blocks are written as one, which exiv2, reading the first Photoshop segment only, and exiftool show otherwise than the two blocks (check_iptc_edit.sh compares every copy)" ;;
  esac
}
