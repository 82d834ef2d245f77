#!/usr/bin/env python3
"""Makes the folder of long names the Win32 window's out-of-memory test lists,
here on the host: under Wine each new file of a big folder costs a scan of
the whole folder, and this one would take minutes to make there.
    makebigfolder.py FOLDER"""
import os
import shutil
import sys

# As the test expects them: names long enough that the listing's text takes
# a large block, and one subtitle.
FILMS = 17500

folder = sys.argv[1]
shutil.rmtree(folder, ignore_errors=True)
os.makedirs(folder)
for name in ["rus.srt"] + ["F" * 240 + "%d.avi" % (100000 + k) for k in range(FILMS)]:
    open(os.path.join(folder, name), "w").close()
