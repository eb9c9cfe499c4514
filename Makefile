# The two commands people need: `make demo` and `make test`.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
DEB_PACKAGES := cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev libgtest-dev \
  libgmock-dev libbenchmark-dev nlohmann-json3-dev console-setup-linux zlib1g-dev \
  libncurses-dev valgrind xvfb xauth dpkg-dev man-db desktop-file-utils gpsd python3-gps \
  clang libclang-rt-14-dev netcat-openbsd libx11-dev xdotool x11-utils gmt
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps build release asan fuzz-build demo demo-folder test fuzz soak bench maps install \
  uninstall deb clean

# Installs those of the given Debian packages that are missing.
define install-missing
@missing=""; for p in $(1); do \
  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || missing="$$missing $$p"; \
done; \
if [ -n "$$missing" ]; then \
  echo "Installing:$$missing"; \
  $(SUDO) apt-get update -qq && \
  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
fi
endef

# Warnings are errors in the builds that `make test` makes (and so in CI).
WERROR ?= OFF
test: WERROR = ON

deps:
	$(call install-missing,$(DEB_PACKAGES))

release: deps
	@cmake --preset release -DZOLT_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset release -j $(JOBS)

asan: deps
	@cmake --preset asan -DZOLT_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset asan -j $(JOBS)

# The libFuzzer programs (clang, with AddressSanitizer and UndefinedBehaviorSanitizer).
fuzz-build: deps
	@cmake --preset fuzz -DZOLT_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)

build: release

DEMO_STATION ?= build/demo-station
ZOLT_BIN ?= ./build/release/zolt

# The demo runs in its own station folder, made once by zolt as on a first start, with the
# prepared demo configuration added; delete the folder to start the demo afresh.
demo-folder:
	@if [ ! -d $(DEMO_STATION) ]; then \
	  $(ZOLT_BIN) --data $(DEMO_STATION) --init-folder && \
	  cp -r data/demo/. $(DEMO_STATION)/; \
	fi

demo: release
	@$(MAKE) --no-print-directory demo-folder
	./build/release/zolt --data $(DEMO_STATION) --com1 sim $(DEMO_ARGS)

# The fuzz step runs every fuzz program a few seconds on its corpus, so a regression shows.
test: release asan fuzz-build
	ctest --preset release
	ctest --preset asan
	ctest --preset fuzz

# Every fuzz program for FUZZ_SECONDS (FUZZ_JOBS at a time, each as FUZZ_WORKERS processes, or
# only FUZZ_TARGETS); fails on any finding, which is kept in build/fuzz/fuzz-findings/.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
FUZZ_WORKERS ?= 1
FUZZ_TARGETS ?=
fuzz: fuzz-build
	bash tests/fuzz/run.sh --build build/fuzz --seconds $(FUZZ_SECONDS) --jobs $(FUZZ_JOBS) \
	  --workers $(FUZZ_WORKERS) $(FUZZ_TARGETS)

# A day of the demo on the air at 60 times the real clock (about 25 minutes), with its
# figures in build/soak/; too long for `make test`.
soak: release
	ZOLT_SOURCE_DIR=$(CURDIR) ZOLT_BINARY_DIR=$(CURDIR)/build/release ZOLT_SOAK_DIR=$${ZOLT_SOAK_DIR:-$(CURDIR)/build/soak} \
	  bash tests/robustness/soak.sh

bench: release
	bash bench/run.sh

# `make install` puts the programs in PREFIX/bin, the shipped data in PREFIX/share/zolt, the
# manual pages, the desktop entry and its icons (DESTDIR for staging); `make uninstall`
# removes what it wrote, as listed in build/installed-files.txt (cmake's own manifest is
# rewritten by every packaging run). `make deb` builds the Debian package in build/deb.
PREFIX ?= /usr/local
INSTALLED := build/installed-files.txt

install: release
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)" --strip
	@sed 's|^|$(DESTDIR)|' build/release/install_manifest.txt >> $(INSTALLED)
	@sort -u -o $(INSTALLED) $(INSTALLED)

uninstall:
	@if [ ! -s $(INSTALLED) ]; then echo "nothing installed from this tree"; \
	else tr '\n' '\0' < $(INSTALLED) | xargs -0 rm -f -- && \
	  sed -n 's|/share/zolt/.*|/share/zolt|p' $(INSTALLED) | sort -u | \
	    xargs -r -I{} find {} -depth -type d -empty -delete && \
	  echo "removed $$(wc -l < $(INSTALLED)) files" && rm -f $(INSTALLED); fi

deb: release
	@rm -f build/deb/zolt_*.deb
	cpack --config build/release/CPackConfig.cmake -B build/deb
	@ls build/deb/zolt_*.deb

# `make maps` rebuilds the shipped map set; `make maps HOME=LAT,LON [AREA=XYZ] [STATION=DIR]`
# builds the detailed maps around that point (longitude negative west) and a map list
# MAPLIST.XYZ for them into the station folder. HOME is then a place, not the home folder.
MAP_PACKAGES := gmt gmt-gshhg-full gmt-dcw
HOME_FOLDER := $(or $(shell getent passwd "$$(id -u)" 2>/dev/null | cut -d: -f6),/tmp)
MAP_HOME := $(if $(filter command line,$(origin HOME)),$(HOME))

maps: release
	$(call install-missing,$(MAP_PACKAGES) $(if $(shell command -v npm),,npm))
	HOME="$(HOME_FOLDER)" HOME_POINT="$(MAP_HOME)" AREA="$(AREA)" STATION="$(STATION)" \
	  bash tools/mapgen/make-maps.sh

clean:
	rm -rf build
