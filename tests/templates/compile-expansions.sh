#!/usr/bin/env bash
# Hands the C and C++ code that the shipped templates insert to the compiler: the templates'
# test program ("ShippedTemplates.*") expands every template with the values its variables
# dialog offers and writes each expansion, inside the code it belongs in, into a folder;
# every file there must pass the syntax check, as C++ (.cpp) and as C (.c).
#   compile-expansions.sh OUT_DIR RUNNER...
# RUNNER is the command that runs the test program; it finds the folder in
# QV_TEMPLATE_EXPANSIONS. Exits 77 (skipped) when the compilers are missing.
set -euo pipefail
out=$(realpath -m "$1")
shift
cxx=x86_64-w64-mingw32-g++
cc=x86_64-w64-mingw32-gcc
for tool in $cxx $cc; do
    command -v $tool >/dev/null || { echo "templates_compile skipped: $tool is missing"; exit 77; }
done
rm -rf "$out"
mkdir -p "$out"
QV_TEMPLATE_EXPANSIONS="Z:${out//\//\\}" "$@"
shopt -s nullglob
sources=("$out"/*.cpp "$out"/*.c)
[ ${#sources[@]} -gt 0 ] || { echo "the test program wrote no expansions into $out" >&2; exit 1; }
status=0
for source in "${sources[@]}"; do
    case $source in
    *.cpp) $cxx -fsyntax-only -std=c++17 -x c++ "$source" || { echo "not C++: $source" >&2; status=1; } ;;
    *.c) $cc -fsyntax-only -std=c99 -pedantic-errors -x c "$source" || { echo "not C: $source" >&2; status=1; } ;;
    esac
done
echo "${#sources[@]} expansions checked"
exit $status
