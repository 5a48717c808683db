# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Packs a portable folder into a zip, the same bytes whenever and wherever it is made from
the same files: entries in sorted order, each with the time of SOURCE_DATE_EPOCH (the
commit's) and a mode of its own (rwxr-xr-x for folders, rw-r--r-- for files), not the
umask's. Names are marked as UTF-8, as Windows' own extractor needs to read 名单.txt
(Info-ZIP leaves them unmarked, and Chinese Windows would read them as GBK). Deflate's
strongest level: the folder is made once and downloaded many times.
    python3 portable-zip.py ZIP FOLDER    (the entries are named FOLDER/..., as given)"""

import os
import sys
import time
import zipfile


def entry(name, date_time, mode):
    info = zipfile.ZipInfo(name, date_time)
    info.external_attr = mode << 16
    info.create_system = 3  # Unix, whose modes these are
    return info


def main():
    archive_path, folder = sys.argv[1], sys.argv[2]
    # A zip time has no zone: the commit's, in UTC. Zip times start in 1980.
    stamp = max(int(os.environ["SOURCE_DATE_EPOCH"]), 315532800)
    date_time = time.gmtime(stamp)[:6]
    paths = []
    for parent, folders, files in os.walk(folder):
        paths.extend(os.path.join(parent, name) for name in folders + files)
    with zipfile.ZipFile(archive_path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for path in sorted(paths):
            if os.path.isdir(path):
                info = entry(path + "/", date_time, 0o40755)
                archive.writestr(info, b"")
            else:
                info = entry(path, date_time, 0o100644)
                with open(path, "rb") as f:
                    archive.writestr(info, f.read(), zipfile.ZIP_DEFLATED, 9)


if __name__ == "__main__":
    main()
