#!/usr/bin/env bash
# Makes a small folder of films and subtitles anew: some pair up already,
# some wait to be renamed, and one .sub brings its .idx.
set -euo pipefail
folder=${1:?usage: make-sample.sh FOLDER}
rm -rf "$folder"
mkdir -p "$folder"
cd "$folder"
for name in \
  "Amélie.2001.avi" "amélie.2001.srt" \
  "Metropolis.1927.mkv" "metropolis.rus.srt" \
  "Nosferatu.1922.mp4" "nosferatu_eng.sub" "nosferatu_eng.idx" \
  "Series.S01E01.mkv" "Series.S01E02.mkv" "Series.S01E03.mkv" \
  "s01e01.ass" "s01e02.ass" "s01e03.ass" \
  "Solaris.1972.avi" "Solaris.1972.srt" "Solaris.1972.txt" \
  "readme.nfo" "cover.jpg"
do
  printf '%s\n' "$name" > "$name"
done
mkdir -p "Extras.mov"
