#!/usr/bin/env bash
# Runs a desktop validator and fails on anything it calls an error or a warning; hints pass
# (desktop-file-validate hints that Education and Game are both main categories: meant so).
# usage: validate.sh desktop FILE | metainfo FILE VERSION
set -euo pipefail
kind=$1 file=$2
case $kind in
  desktop)
    out=$(desktop-file-validate "$file" 2>&1) || { echo "$out"; exit 1; }
    echo "$out"
    ! grep -Eq ': (error|warning):' <<<"$out"
    ;;
  metainfo)
    appstreamcli validate --no-net --strict "$file"
    # The newest release named is the version the program reports.
    grep -q "<release version=\"$3\"" "$file" || { echo "no release $3 in $file"; exit 1; }
    ;;
  *) echo "validate.sh: unknown kind $kind"; exit 2 ;;
esac
