#!/usr/bin/env bash
# Fails when a C++ file differs from .clang-format (Debian 12's clang-format, version 14).
set -euo pipefail
cd "$(dirname "$0")/.."
find app bench namelist platform tests util -name '*.cpp' -o -name '*.h' \
    | sort | xargs clang-format --dry-run --Werror
