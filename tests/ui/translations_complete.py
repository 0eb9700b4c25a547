#!/usr/bin/python3
"""Every text the game shows has its translation, in every language.

    translations_complete.py LUPDATE GENERATOR PROJECT_IN SCRATCH OPTIONS TS...

Reads the sources again, as the target update_translations does (Qt's
GENERATOR turns the build's PROJECT_IN into lupdate's project; OPTIONS are
update_translations' own, a CMake list), but into copies of the TS files in
SCRATCH, so that the files of the source tree stay as they are. A text of the
sources that a copy then lacks a translation of (new, changed, or with its
translation emptied) is named, and the test fails; texts gone from the
sources, which lupdate keeps marked as gone, are not shown and do not count.
"""
import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

lupdate, generator, project_in, scratch, options, *ts_files = sys.argv[1:]
shutil.rmtree(scratch, ignore_errors=True)
os.makedirs(scratch)
project = os.path.join(scratch, "project.json")
subprocess.run(["cmake", "-DIN_FILE=" + project_in, "-DOUT_FILE=" + project, "-P", generator], check=True)
copies = []
for ts in ts_files:
    copies.append(os.path.join(scratch, os.path.basename(ts)))
    shutil.copyfile(ts, copies[-1])
subprocess.run([lupdate, "-project", project, "-ts", *copies, *options.split(";")], check=True)

untranslated = []
checked = 0
for ts in copies:
    root = ET.parse(ts).getroot()
    for context in root.iter("context"):
        for message in context.iter("message"):
            translation = message.find("translation")
            kind = translation.get("type")
            if kind in ("vanished", "obsolete"):
                continue
            checked += 1
            forms = [f.text for f in translation.iter("numerusform")] if message.get("numerus") == "yes" else [translation.text]
            if kind == "unfinished" or not all(forms):
                untranslated.append("%s: %s: %r" % (os.path.basename(ts), context.find("name").text,
                                                    message.find("source").text))
if checked == 0:
    sys.exit("no texts were read from the sources")
for line in untranslated:
    print("untranslated:", line)
print("%d texts without their translation" % len(untranslated) if untranslated else "every text is translated")
sys.exit(1 if untranslated else 0)
