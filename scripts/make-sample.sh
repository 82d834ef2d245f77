#!/usr/bin/env bash
# Makes a small folder of films and subtitles anew, as a user has them: films
# with .rus and .eng subtitles that wait to be renamed, in lists that line
# up, one pair already matched, a .sub with its .idx, files velmora does not
# list, and a season in a folder of its own, its subtitles in another style
# (F6 lines them up) and its English ones in a Subs folder.
set -euo pipefail
folder=${1:?usage: make-sample.sh FOLDER}
rm -rf "$folder"
mkdir -p "$folder"
cd "$folder"
files() {
  for name in "$@"; do
    printf '%s\n' "$name" > "$name"
  done
}
files "Amélie.2001.1080p.mkv" "amelie.rus.srt" \
      "Metropolis.1927.avi" "metropolis.eng.srt" \
      "Nosferatu.1922.mp4" "nosferatu.rus.sub" "nosferatu.rus.idx" \
      "Solaris.1972.avi" "solaris.rus.srt" \
      "Stalker.1979.mkv" "Stalker.1979.srt" "Stalker.1979.eng.srt" \
      "readme.nfo" "cover.jpg"
mkdir -p "The Expanse S01/Subs"
cd "The Expanse S01"
files "The.Expanse.S01E01.1080p.mkv" "The.Expanse.S01E02.1080p.mkv" "The.Expanse.S01E03.1080p.mkv" \
      "The.Expanse.Inside.mkv" \
      "expanse.1x01.rus.srt" "expanse.1x02.rus.srt" "expanse.1x03.rus.srt"
cd Subs
files "expanse.1x01.eng.srt" "expanse.1x02.eng.srt" "expanse.1x03.eng.srt"
