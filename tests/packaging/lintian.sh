#!/usr/bin/env bash
# The Debian package as a distribution's checker sees it: lintian finds no error and no warning.
# Notes (I:) pass; the package's closing note in the issue says which are left and why.
# usage: lintian.sh CPACK_CONFIG
set -euo pipefail
config=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/zb-lintian.XXXXXX")
trap 'rm -rf "$work"' EXIT
cpack --config "$config" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
report=$(lintian --info "$work"/out/*.deb 2>&1) || true
echo "$report"
! grep -Eq '^(E|W): ' <<<"$report"
