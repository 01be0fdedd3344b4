#!/usr/bin/env bash
# Checks that every source compiles on its own includes. The build trees
# compile the modules in unity batches, where a source also sees what the
# sources before it in its batch included, so a missing #include goes unnoticed
# there until the batches are cut differently. This parses each source alone
# (g++ -fsyntax-only, no code generated) with the flags of a file-by-file tree
# (build/includes).
#   tools/check-includes.sh        every source of the modules and their tests
#   tools/check-includes.sh REV    only the sources changed since REV and those
#                                  that include a header changed since REV
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${PM_JOBS:-$(nproc)}
cmake -S . -B build/includes -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="" \
      -DPM_UNITY=OFF -DPM_BUILD_TESTS=ON -DPM_BUILD_BENCH=OFF >/dev/null
# Generated tables (the data-type catalogue's) must exist before a source
# including them can be parsed. Each is made by its generator alone: asking
# ninja for the table would first build every library its module links.
for table in $(ninja -C build/includes -t targets all | sed -n 's/^\(.*\.inc\): CUSTOM_COMMAND$/\1/p'); do
  tools=$(ninja -C build/includes -t query "$table" | awk '/^  outputs:/ { exit } /^    [^|\/ ]/ { print $1 }')
  [ -z "$tools" ] || ninja -C build/includes $tools >/dev/null
  (cd build/includes && eval "$(ninja -t commands "$table" | tail -n 1)")
done
if [ $# -gt 0 ]; then
  changed=$(git diff --name-only --diff-filter=d "$1" -- '*.cpp' '*.h')
  sources=$(echo "$changed" | grep '\.cpp$' || true)
  for header in $(echo "$changed" | grep '\.h$' || true); do
    sources+=$'\n'$(git grep -l -F "#include \"$header\"" -- '*.cpp' || true)
  done
  sources=$(echo "$sources" | sed '/^$/d' | sort -u)
  if [ -z "$sources" ]; then echo "check-includes: no source changed since $1"; exit 0; fi
else
  sources=""
fi
# One compile command per source, from the tree's compile_commands.json, with
# its output replaced by -fsyntax-only; sources of the build tree (moc) are
# generated and skipped.
python3 - "$PWD" "$sources" <<'EOF' | xargs -0 -r -n 1 -P "$jobs" sh -c 'eval "$0"'
import json, os, shlex, sys
root, wanted = sys.argv[1], set(filter(None, sys.argv[2].split("\n")))
seen = set()
for entry in json.load(open(os.path.join(root, "build/includes/compile_commands.json"))):
    path = os.path.relpath(entry["file"], root)
    if path.startswith("build/") or path in seen or (wanted and path not in wanted):
        continue
    seen.add(path)
    words = shlex.split(entry["command"])
    out = words.index("-o")
    del words[out:out + 2]
    words.append("-fsyntax-only")
    command = f"cd {shlex.quote(entry['directory'])} && {shlex.join(words)}"
    sys.stdout.write(command + " || { echo 'check-includes: " + path + " does not compile alone' >&2; exit 1; }\0")
EOF
echo "check-includes: every source compiles on its own includes"
