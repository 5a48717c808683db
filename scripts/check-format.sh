#!/usr/bin/env bash
# Fails when a C++ file differs from .clang-format. Versions of clang-format lay out the same
# file differently, so one decides: Debian 12's, version 14. Elsewhere the check is skipped,
# and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
deciding=14
version=$(clang-format --version | sed -n 's/.*clang-format version \([0-9]*\)\..*/\1/p')
if [ "$version" != "$deciding" ]; then
    echo "check-format: skipped: clang-format ${version:-of unknown version} is not version $deciding," \
        "which decides the layout" >&2
    exit 0
fi
find app bench namelist platform tests util -name '*.cpp' -o -name '*.h' \
    | sort | xargs clang-format --dry-run --Werror
