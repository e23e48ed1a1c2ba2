#!/usr/bin/env bash
# install-check.sh CMAKE BUILD_DIR SOURCE_DIR: installs the build into a staging folder (DESTDIR), checks
# what landed where, validates the desktop entry, the AppStream metadata and the man pages, and then,
# with the checkout and the build folder hidden, runs the installed app headless from another working
# folder: once against the installed content service, once with --demo. Last, uninstalls.
#
# The checkout is hidden by mounting an empty folder over it in a mount namespace of the test's own,
# so only this test stops seeing it. Without namespaces (no root, no user namespaces) the runs go on
# with the checkout in view, and the output says so.
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The two runs of the installed app, from a working folder of their own.
run_installed() {
  local root=$1 work=$2
  local bin=$root/bin
  mkdir -p "$work/elsewhere" "$work/home" "$work/config" "$work/shots"
  cd "$work/elsewhere"
  # Nothing of the person running the test: their configuration, data and variables stay out.
  export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/home/data XDG_CACHE_HOME=$work/home/cache
  while IFS= read -r variable; do unset "$variable"; done < <(env | sed -n 's/^\(OVENFEEST_[A-Z_]*\)=.*/\1/p')

  # The home feed, its content fetched: the first page of the sample catalogue's feed is shown.
  cat >"$work/home.script" <<'SCRIPT'
frames 2
wait 3
screenshot home-feed
dump home-feed
SCRIPT

  mkfifo "$work/address"
  "$bin/ovenfeest-content-server" --port 0 --data "$work/service-data" >"$work/address" 2>"$work/service.log" &
  local service=$!
  local base
  read -r base <"$work/address" || { cat "$work/service.log" >&2; fail "the installed content service did not start"; }
  echo "installed content service at $base"

  local status=0
  "$bin/ovenfeest" --headless --script "$work/home.script" --out "$work/shots/service" --data-dir "$work/app-data" \
    --log-level warn --set "host_url=$base" --set "interactive_video_host_url=$base/content/public/interactivevideo" \
    --set "player_service_url=$base" >"$work/app.log" 2>&1 || status=$?
  kill -TERM "$service"
  wait "$service" || fail "the content service did not end cleanly on SIGTERM"
  cat "$work/app.log"
  [ "$status" -eq 0 ] || fail "the installed app's run against the installed service failed ($status)"
  check_home_feed "$work/shots/service" "$work/app.log"

  "$bin/ovenfeest" --demo --headless --script "$work/home.script" --out "$work/shots/demo" --data-dir "$work/demo-data" \
    --log-level warn >"$work/demo.log" 2>&1 || { cat "$work/demo.log"; fail "the installed app's demo run failed"; }
  cat "$work/demo.log"
  check_home_feed "$work/shots/demo" "$work/demo.log"

  # The software centres show the home feed at the size the metadata gives: the app's own screenshot.
  local declared taken
  declared=$(sed -n 's/.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)".*/\1x\2/p' \
    "$root/share/metainfo/example.ovenfeest.Ovenfeest.metainfo.xml")
  taken=$(png_size "$work/shots/demo/home-feed.png")
  [ "$declared" = "$taken" ] || fail "the metadata's screenshot is $declared, the app's home feed $taken"
}

# WIDTHxHEIGHT of a PNG picture, from its header.
png_size() {
  od -An -tu1 -j16 -N8 "$1" |
    awk '{ printf "%dx%d", (($1 * 256 + $2) * 256 + $3) * 256 + $4, (($5 * 256 + $6) * 256 + $7) * 256 + $8 }'
}

# A run found the home feed with its content, took its screenshot, and looked nowhere near the checkout.
check_home_feed() {
  local shots=$1 log=$2
  [ "$(od -An -tx1 -N8 "$shots/home-feed.png" 2>/dev/null | tr -d ' ')" = 89504e470d0a1a0a ] ||
    fail "no screenshot $shots/home-feed.png"
  grep -q "Zo vouw je een kerststol" "$shots/home-feed.json" || fail "the home feed did not show the catalogue's content"
  if grep -F -e "$source" -e "$build" "$log"; then fail "the installed app looked into the checkout or the build folder"; fi
}

# The hidden part: this same script, started again inside the namespace with "hidden" first.
if [ "${1:-}" = hidden ]; then
  root=$2 work=$3 source=$4 build=$5
  mount -t tmpfs -o size=1m,mode=0755 ovenfeest-hidden-checkout "$source"
  case "$build" in "$source"/*) ;; *) mount -t tmpfs -o size=1m,mode=0755 ovenfeest-hidden-build "$build" ;; esac
  [ -z "$(ls -A "$source")" ] || fail "the checkout is still in view"
  run_installed "$root" "$work"
  exit 0
fi

cmake=$1
build=$(cd "$2" && pwd)
source=$(cd "$3" && pwd)
prefix=/opt/ovenfeest

work=$(mktemp -d "${TMPDIR:-/tmp}/ovenfeest-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
stage=$work/stage
root=$stage$prefix

# The build folder's install script, its manifest written here: the build folder's own manifest is
# that of the person's last `make install`, which `make uninstall` reads.
sed "s|file(WRITE \"$build/|file(WRITE \"$work/|" "$build/cmake_install.cmake" >"$work/cmake_install.cmake"
grep -q "file(WRITE \"$work/" "$work/cmake_install.cmake" || fail "cannot keep the install manifest out of the build folder"
DESTDIR=$stage "$cmake" -DCMAKE_INSTALL_PREFIX=$prefix -P "$work/cmake_install.cmake" >/dev/null
manifest=$work/install_manifest.txt
[ -s "$manifest" ] || fail "the install wrote no manifest"

for file in bin/ovenfeest bin/ovenfeest-content-server bin/ovenfeest-alarms \
            lib/ovenfeest/libovf_platform_media_bridge.so lib/ovenfeest/libovf_platform_web_view.so \
            share/ovenfeest/assets/theme.xml share/ovenfeest/assets/scenes/Main.xml \
            share/ovenfeest/content/home.json share/applications/ovenfeest.desktop \
            share/metainfo/example.ovenfeest.Ovenfeest.metainfo.xml \
            share/icons/hicolor/scalable/apps/ovenfeest.svg \
            share/man/man1/ovenfeest.1 share/man/man1/ovenfeest-content-server.1 \
            share/doc/ovenfeest/ovenfeest.example.toml; do
  [ -f "$root/$file" ] || fail "$file is not installed"
done
for size in 48 64 96 128 256 512; do
  icon=$root/share/icons/hicolor/${size}x${size}/apps/ovenfeest.png
  [ -f "$icon" ] || fail "no ${size}px icon"
  [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "the ${size}px icon is $(png_size "$icon")"
done
[ -n "$(ls "$root/share/ovenfeest/content-media/pictures")" ] || fail "the catalogue's pictures are not installed"
[ -z "$(find "$stage" -type l)" ] || fail "the install holds links: $(find "$stage" -type l)"
# Every library the app opens on demand is built into lib/ovenfeest/ and installed there, with what it needs.
for library in "$build"/lib/ovenfeest/*.so; do
  name=$(basename "$library")
  [ -f "$root/lib/ovenfeest/$name" ] ||
    fail "$name is built but not installed: make it with ovf_add_on_demand_library (engine/platform/CMakeLists.txt)"
  if ldd -r "$root/lib/ovenfeest/$name" 2>&1 | grep -e "not found" -e "undefined symbol"; then fail "$name misses libraries or symbols"; fi
done
# The programs find every library they link from where they are installed, none of them in the build folder.
for program in "$root"/bin/*; do
  if ldd "$program" | grep -e "not found" -e "$build"; then fail "$(basename "$program") links what is not installed"; fi
done

entry=$root/share/applications/ovenfeest.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate refuses the desktop entry"
# The menu starts the installed program by its full path, and its demo action with --demo (the run
# below); nothing else installed names the checkout or the build folder.
entry_exec() { sed -n "/^\[$1\]/,/^\[/s/^Exec=//p" "$entry"; }
[ "$(entry_exec 'Desktop Entry')" = "$prefix/bin/ovenfeest" ] || fail "the desktop entry starts $(entry_exec 'Desktop Entry')"
[ "$(entry_exec 'Desktop Action demo')" = "$prefix/bin/ovenfeest --demo" ] ||
  fail "the desktop entry's demo starts $(entry_exec 'Desktop Action demo')"
if grep -rlIF -e "$source" -e "$build" "$root"; then fail "these installed files name the checkout or the build folder"; fi
appstreamcli validate --no-net "$root/share/metainfo/example.ovenfeest.Ovenfeest.metainfo.xml" ||
  fail "appstreamcli refuses the metadata"
# The newest release the metadata names is this build's version.
version=$("$root/bin/ovenfeest" --version | awk '{ print $2 }')
grep -q "<release version=\"$version\"" "$root/share/metainfo/example.ovenfeest.Ovenfeest.metainfo.xml" ||
  fail "the metadata has no release $version"

for page in ovenfeest ovenfeest-content-server; do
  MANWIDTH=80 man --warnings -E UTF-8 -l "$root/share/man/man1/$page.1" >"$work/$page.txt" 2>"$work/$page.warnings" ||
    fail "man cannot show $page.1"
  [ ! -s "$work/$page.warnings" ] || { cat "$work/$page.warnings" >&2; fail "man warns about $page.1"; }
  grep -q -- "--help" "$work/$page.txt" && grep -q "EXAMPLES" "$work/$page.txt" || fail "$page.1 lacks its options or examples"
done
grep -q -- "--print-config" "$work/ovenfeest.txt" || fail "ovenfeest.1 does not name --print-config"

# The example configuration is exactly what the app prints with nothing configured, and reading it
# changes nothing; a secret given on the command line is printed as ***.
env -i "$root/bin/ovenfeest" --print-config --config "$root/share/doc/ovenfeest/ovenfeest.example.toml" >"$work/printed.toml" 2>"$work/printed.log"
[ ! -s "$work/printed.log" ] || { cat "$work/printed.log" >&2; fail "reading the example configuration reported problems"; }
cmp "$work/printed.toml" "$root/share/doc/ovenfeest/ovenfeest.example.toml" || fail "the example configuration is not the defaults"
env -i "$root/bin/ovenfeest" --print-config --config /dev/null --set digest_password=geheim-wachtwoord >"$work/secret.toml"
grep -qx 'digest_password = "\*\*\*"' "$work/secret.toml" || fail "--print-config does not show the set password as ***"
if grep -q geheim-wachtwoord "$work/secret.toml"; then fail "--print-config shows the password"; fi

# The sanitizers' suppression files live in the checkout; the hidden runs take copies.
for variable in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
  value=${!variable:-}
  if [[ $value =~ suppressions=([^:]+) ]]; then
    copy=$work/${variable}.supp
    cp "${BASH_REMATCH[1]}" "$copy"
    export "$variable=${value/suppressions=${BASH_REMATCH[1]}/suppressions=$copy}"
  fi
done

cp "$0" "$work/install-check.sh"
namespace=(unshare --mount --propagation private)
[ "$(id -u)" -eq 0 ] || namespace+=(--map-root-user)
if "${namespace[@]}" true 2>/dev/null; then
  "${namespace[@]}" bash "$work/install-check.sh" hidden "$root" "$work" "$source" "$build"
else
  echo "NOTE: no mount namespace here; the installed app runs with the checkout in view"
  (run_installed "$root" "$work")
fi

DESTDIR=$stage "$cmake" -DMANIFEST="$manifest" -P "$source/desktop/Uninstall.cmake" >/dev/null
[ -z "$(find "$stage" -type f)" ] || fail "uninstalling left files: $(find "$stage" -type f | head)"
[ ! -e "$root/share/ovenfeest" ] && [ ! -e "$root/lib/ovenfeest" ] || fail "uninstalling left Ovenfeest's folders"
echo "installed, checked, ran and uninstalled"
