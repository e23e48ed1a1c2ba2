# The two commands a new user runs: `make demo` and `make test`. Both install what is missing first.
PRESET ?= dev
JOBS ?= $(shell nproc)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true

# `make install` puts the programs under PREFIX (DESTDIR stages them elsewhere, for packaging);
# `make install-strip` the same without their debugging information; `make uninstall` removes what the
# last install from this build folder put there.
PREFIX ?= /usr/local
BUILD_DIR := $(if $(filter asan,$(PRESET)),build-asan,build)

.PHONY: demo test build setup bench fuzz clean install install-strip uninstall

setup:
	@scripts/setup

build: setup
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS)

demo: build
	scripts/demo $(PRESET)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

install-strip: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)" --strip

uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST=$(BUILD_DIR)/install_manifest.txt -P desktop/Uninstall.cmake

bench: build
	scripts/bench $(PRESET)

# Every fuzz target for SECONDS seconds each, side by side (clang only; skipped without it).
SECONDS ?= 60
fuzz: setup
	scripts/fuzz $(SECONDS)

clean:
	rm -rf build build-asan build-fuzz
