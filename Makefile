# The two commands a new user runs: `make demo` and `make test`. Both install what is missing first.
PRESET ?= dev
JOBS ?= $(shell nproc)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true

.PHONY: demo test build setup bench fuzz clean

setup:
	@scripts/setup

build: setup
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS)

demo: build
	scripts/demo $(PRESET)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

bench: build
	scripts/bench $(PRESET)

# Every fuzz target for SECONDS seconds each, side by side (clang only; skipped without it).
SECONDS ?= 60
fuzz: setup
	scripts/fuzz $(SECONDS)

clean:
	rm -rf build build-asan build-fuzz
