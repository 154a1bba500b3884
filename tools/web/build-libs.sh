#!/usr/bin/env bash
# Builds the third-party libraries of the browser build for WebAssembly (pthreads) from Debian's
# source packages: zlib, libpng, freetype, pugixml, SDL2, SDL2_image, SDL2_ttf and SDL2_mixer,
# installed as static libraries into OUT/prefix, with nlohmann-json's headers copied from
# Debian's nlohmann-json3-dev. Emscripten's own ports are not used (they would be downloaded).
#
#   tools/web/build-libs.sh OUT [JOBS]
#
# The sources come through an apt configuration of our own under OUT/apt (the deb-src entry of
# Debian's mirror; the machine's apt configuration is left alone). Every step leaves a stamp in
# OUT/stamps, so a second run does nothing; remove OUT to start again.
set -euo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: $0 OUT [JOBS]" >&2
  exit 2
fi
out="$(realpath -m "$1")"
jobs="${2:-4}"
prefix="$out/prefix"
stamps="$out/stamps"
mkdir -p "$out" "$stamps" "$prefix"

# Debian's emscripten needs Debian's node modules (acorn and friends) when the node on PATH is
# not Debian's.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# Every object that goes into the program must be built for shared memory (pthreads).
export CFLAGS="-pthread -O2"
export CXXFLAGS="-pthread -O2"

log() { echo "web-libs: $*"; }

# --- Sources ------------------------------------------------------------------------------------
aptdir="$out/apt"
apt_opts=(
  -o "Dir::Etc::SourceList=$aptdir/sources.list"
  -o "Dir::Etc::SourceParts=/dev/null"
  -o "Dir::State::Lists=$aptdir/lists"
  -o "Dir::Cache=$aptdir/cache"
  -o "APT::Sandbox::User=$(id -un)"
  -o "Debug::NoLocking=true"
)
if [[ ! -e "$stamps/apt-update" ]]; then
  mkdir -p "$aptdir/lists/partial" "$aptdir/cache/archives/partial"
  cat > "$aptdir/sources.list" <<'EOF'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
EOF
  log "reading Debian's source lists into $aptdir"
  apt-get "${apt_opts[@]}" -qq update
  touch "$stamps/apt-update"
fi

# The packages, in build order (each one's dependencies before it).
packages=(zlib libpng1.6 freetype pugixml libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer)
mkdir -p "$out/src"
for pkg in "${packages[@]}"; do
  if [[ ! -e "$stamps/source-$pkg" ]]; then
    log "fetching and unpacking the source of $pkg"
    # What an interrupted run left of it goes first (apt-get source does not unpack over it).
    rm -rf "$out/src/$pkg"-[0-9]* "$out/src/$pkg"_*
    (cd "$out/src" && apt-get "${apt_opts[@]}" -qq source "$pkg" > "$out/src/$pkg.log" 2>&1) || {
      cat "$out/src/$pkg.log" >&2
      exit 1
    }
    touch "$stamps/source-$pkg"
  fi
done

source_dir() {
  local dir
  dir="$(find "$out/src" -mindepth 1 -maxdepth 1 -type d -name "$1-[0-9]*" | sort | tail -n 1)"
  [[ -n "$dir" ]] || { echo "web-libs: no unpacked source of $1 in $out/src" >&2; exit 1; }
  echo "$dir"
}

# --- Builds -------------------------------------------------------------------------------------
build() {
  local pkg="$1"
  shift
  [[ -e "$stamps/built-$pkg" ]] && return 0
  local src bld start
  src="$(source_dir "$pkg")"
  bld="$out/build/$pkg"
  start=$(date +%s)
  log "building $pkg ($(basename "$src")) with $jobs jobs"
  rm -rf "$bld"
  emcmake cmake -S "$src" -B "$bld" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    "$@" > "$bld.configure.log" 2>&1 || { tail -n 40 "$bld.configure.log" >&2; exit 1; }
  cmake --build "$bld" -j "$jobs" > "$bld.build.log" 2>&1 || { tail -n 40 "$bld.build.log" >&2; exit 1; }
  cmake --install "$bld" > "$bld.install.log" 2>&1 || { tail -n 40 "$bld.install.log" >&2; exit 1; }
  touch "$stamps/built-$pkg"
  log "built $pkg in $(($(date +%s) - start)) s"
}
mkdir -p "$out/build"

# zlib: its own configure script (Debian's source drops the Windows resource its CMake file
# names), built in a copy of the source.
if [[ ! -e "$stamps/built-zlib" ]]; then
  start=$(date +%s)
  log "building zlib with $jobs jobs"
  rm -rf "$out/build/zlib"
  cp -r "$(source_dir zlib)" "$out/build/zlib"
  (cd "$out/build/zlib" && emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j "$jobs" libz.a && emmake make install) > "$out/build/zlib.log" 2>&1 ||
    { tail -n 40 "$out/build/zlib.log" >&2; exit 1; }
  touch "$stamps/built-zlib"
  log "built zlib in $(($(date +%s) - start)) s"
fi
build libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
build freetype -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
build pugixml -DPUGIXML_BUILD_TESTS=OFF
build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=ON \
  -DSDL_PTHREADS=ON -DSDL_ATOMIC=ON
build libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG_SAVE=OFF -DSDL2IMAGE_PNG_SAVE=OFF
build libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
build libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
  -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON

# The SDL2 libraries' CMake files write a pkg-config file only for shared builds; the engine finds
# them through pkg-config, so the static ones get theirs here (everything in Libs: the program
# links statically).
write_pc() {
  local name="$1" version="$2" requires="$3"
  cat > "$prefix/lib/pkgconfig/$name.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $name
Description: $name for WebAssembly (static)
Version: $version
Requires: $requires
Libs: -L\${libdir} -l$name
Cflags: -I\${includedir}/SDL2
PC
}
pc_version() { basename "$(source_dir "$1")" | sed -e "s/^$1-//" -e 's/+.*//'; }
write_pc SDL2_ttf "$(pc_version libsdl2-ttf)" "sdl2 freetype2 zlib"
write_pc SDL2_mixer "$(pc_version libsdl2-mixer)" "sdl2"
write_pc SDL2_image "$(pc_version libsdl2-image)" "sdl2"
# libpng's file names zlib only privately.
sed -i -e 's/^Requires.private: zlib/Requires: zlib/' "$prefix/lib/pkgconfig/libpng.pc" \
  "$prefix/lib/pkgconfig/libpng16.pc"

# --- nlohmann-json: header-only, from Debian's package ------------------------------------------
if [[ ! -e "$stamps/nlohmann-json" ]]; then
  [[ -d /usr/include/nlohmann ]] || { echo "web-libs: nlohmann-json3-dev is not installed" >&2; exit 1; }
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  touch "$stamps/nlohmann-json"
fi
log "libraries ready in $prefix"
