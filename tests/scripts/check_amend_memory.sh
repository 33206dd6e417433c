#!/usr/bin/env bash
# pixamend edits files of hundreds of megabytes in a few megabytes of memory,
# bounded by their metadata and not by their size: a JPEG of 256 MB of
# image data and a TIFF of two strips of 128 MB each (sparse files, made
# here), with and without backups, each run limited to 128 MB of address
# space (a run over the small sample needs some 70 MB, most of it the
# libraries). The edit must be made and everything else kept: the image
# data and the strips byte for byte.
#   check_amend_memory.sh BIN_DIR CORPUS_DIR SOURCE_DIR
set -u
bin=$(cd "$1" && pwd) src=$(cd "$3" && pwd)
[ -x "$bin/pixamend" ] || { echo "pixamend not built: skipped"; exit 77; }
exec python3 - "$bin/pixamend" "$src/samples/sample.jpg" <<'EOF'
import os, resource, shutil, struct, subprocess, sys, tempfile

pixamend, sample_path = sys.argv[1], sys.argv[2]
sample = open(sample_path, "rb").read()
LIMIT = 128 << 20  # bytes of address space for each run
failed = False


def limited():
    resource.setrlimit(resource.RLIMIT_AS, (LIMIT, LIMIT))


def run(directory, args):
    """Runs pixamend in directory under the limit: its status and what it said."""
    p = subprocess.run([pixamend] + args, cwd=directory, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                       preexec_fn=limited)
    return p.returncode, p.stderr.decode(errors="replace")


def same_zeros(f, at, n):
    """True when the n bytes at `at` of the open file f are all zero."""
    f.seek(at)
    while n > 0:
        b = f.read(min(n, 1 << 24))
        if not b or b.count(0) != len(b):
            return False
        n -= len(b)
    return True


def fail(what):
    global failed
    print("FAILED: " + what)
    failed = True


def big_jpeg(path, zeros):
    # The sample's image data followed by zeros, the end-of-image marker last.
    with open(path, "wb") as f:
        f.write(sample[:-2])
        f.seek(len(sample) - 2 + zeros)
        f.write(b"\xff\xd9")


def big_tiff(path, strip):
    # Two strips of `strip` bytes (zeros but for their first and last bytes),
    # the IFD behind them.
    ifd_at = 8 + 2 * strip
    entries = [(0x0100, 4, 1, 1024), (0x0101, 4, 1, 2 * strip // 1024), (0x0102, 3, 1, 8), (0x0103, 3, 1, 1),
               (0x0106, 3, 1, 1), (0x0111, 4, 2, 0), (0x0115, 3, 1, 1), (0x0116, 4, 1, strip // 1024),
               (0x0117, 4, 2, 0), (0x010F, 2, 6, 0)]
    data_at = ifd_at + 2 + 12 * len(entries) + 4
    where = {0x0111: data_at, 0x0117: data_at + 8, 0x010F: data_at + 16}
    ifd = struct.pack("<H", len(entries))
    for tag, typ, count, value in entries:
        ifd += struct.pack("<HHII", tag, typ, count, where.get(tag, value))
    ifd += struct.pack("<I", 0) + struct.pack("<4I", 8, 8 + strip, strip, strip) + b"Maker\0"
    with open(path, "wb") as f:
        f.write(b"II*\0" + struct.pack("<I", ifd_at))
        for i in range(2):
            f.seek(8 + i * strip)
            f.write(b"\x11")
            f.seek(8 + i * strip + strip - 1)
            f.write(b"\x22")
        f.seek(ifd_at)
        f.write(ifd)


def strips_of(path):
    """(offset, length) of each strip of the TIFF big_tiff made, as written."""
    d = open(path, "rb").read(8)
    ifd_at = struct.unpack("<I", d[4:8])[0]
    with open(path, "rb") as f:
        f.seek(ifd_at)
        n = struct.unpack("<H", f.read(2))[0]
        e = {}
        for _ in range(n):
            tag, typ, count, value = struct.unpack("<HHII", f.read(12))
            e[tag] = value
        f.seek(e[0x0111])
        offsets = struct.unpack("<2I", f.read(8))
        f.seek(e[0x0117])
        lengths = struct.unpack("<2I", f.read(8))
    return list(zip(offsets, lengths))


def check_jpeg(path):
    """The JPEG big_jpeg made, edited as the sample was."""
    head = len(edited_small) - 2
    with open(path, "rb") as f:
        if f.read(head) != edited_small[:head]:
            fail("the JPEG's segments are not those of the edited sample")
        if os.path.getsize(path) != len(sample) + zeros + (len(edited_small) - len(sample)):
            fail("the JPEG has %d bytes" % os.path.getsize(path))
        elif not same_zeros(f, head, zeros):
            fail("the JPEG's image data changed")
        f.seek(-2, 2)
        if f.read(2) != b"\xff\xd9":
            fail("the JPEG lost its end-of-image marker")


def check_tiff(path):
    """The TIFF big_tiff made, its strips whole and its Artist written."""
    with open(path, "rb") as f:
        for at, n in strips_of(path):
            f.seek(at)
            first = f.read(1)
            f.seek(at + n - 1)
            last = f.read(1)
            if n != strip or first != b"\x11" or last != b"\x22" or not same_zeros(f, at + 1, n - 2):
                fail("a strip of the TIFF changed: %d bytes at %d" % (n, at))
    if b"Memory Check" not in open(path, "rb").read(4096):
        fail("the TIFF's Artist was not written")


with tempfile.TemporaryDirectory() as work:
    small = os.path.join(work, "small")
    os.mkdir(small)
    open(os.path.join(small, "s.jpg"), "wb").write(sample)
    rc, err = run(small, ["/q", "/a", "artist=Memory Check", "s.jpg"])
    if rc != 0:
        print("the sample cannot be edited within %d MB here (status %d): skipped" % (LIMIT >> 20, rc))
        sys.exit(77)
    edited_small = open(os.path.join(small, "s.jpg"), "rb").read()
    zeros = 256 << 20
    strip = 128 << 20
    cases = (("JPEG of %d MB" % (zeros >> 20), "big.jpg", lambda path: big_jpeg(path, zeros), check_jpeg),
             ("TIFF of 2 strips of %d MB" % (strip >> 20), "big.tif", lambda path: big_tiff(path, strip), check_tiff))
    for what, name, make, check in cases:
        for backup in (True, False):
            d = os.path.join(work, "%s-%d" % (name, backup))
            os.mkdir(d)
            path = os.path.join(d, name)
            make(path)
            args = ["/q"] + ([] if backup else ["/b"]) + ["/a", "artist=Memory Check", name]
            rc, err = run(d, args)
            print("%s%s: status %d" % (what, "" if backup else " (/b)", rc))
            if rc != 0:
                fail("the %s could not be edited within %d MB: %s" % (what, LIMIT >> 20, err))
            check(path)
            shutil.rmtree(d)
sys.exit(1 if failed else 0)
EOF
