# Sourced by the checks that run over a folder of photos: the sample files
# of the corpus (CORPUS_DIR/cameras), or, when PIXLORE_PHOTOS names a
# folder, the photos in it, so that a user can run the checks over his own
# files (PIXLORE_PHOTOS=~/Pictures ctest -R check_). A CORPUS_DIR argument
# without a cameras folder is taken as the folder of photos itself.

# photo_dir CORPUS_DIR: prints the folder of photos; status 1 when there is
# none.
photo_dir() {
  local dir
  if [ -n "${PIXLORE_PHOTOS:-}" ]; then
    dir=$PIXLORE_PHOTOS
  elif [ -d "$1/cameras" ]; then
    dir=$1/cameras
  else
    dir=$1
  fi
  [ -d "$dir" ] || return 1
  (cd "$dir" && pwd)
}

# photo_files DIR EXT...: sets the array `photos` to the files of DIR (not
# its subfolders) whose names end in one of the extensions, in any case
# (.jpg, .JPG, .Jpeg), sorted by name.
photo_files() {
  local dir=$1 f lower ext
  shift
  photos=()
  while IFS= read -r -d '' f; do
    lower=${f##*/}
    lower=${lower,,}
    for ext in "$@"; do
      if [ "${lower%."$ext"}" != "$lower" ]; then
        photos+=("$f")
        break
      fi
    done
  done < <(find "$dir" -maxdepth 1 -type f -print0 | LC_ALL=C sort -z)
}

# is_tiff NAME: true for a name ending in .tif or .tiff, in any case.
is_tiff() {
  case "${1,,}" in *.tif | *.tiff) return 0 ;; esac
  return 1
}
