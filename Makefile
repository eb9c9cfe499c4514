# The two commands people need: `make demo` and `make test`.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
DEB_PACKAGES := cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev libgtest-dev \
  libgmock-dev libbenchmark-dev nlohmann-json3-dev console-setup-linux valgrind
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps build release asan demo test bench maps clean

deps:
	@missing=""; for p in $(DEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

build: release

demo: release
	./build/release/zolt --com1 sim $(DEMO_ARGS)

test: release asan
	ctest --preset release
	ctest --preset asan

bench: release
	bash bench/run.sh

maps: deps
	bash tools/mapgen/make-maps.sh

clean:
	rm -rf build
