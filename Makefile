# make run: install what is missing, build, make data/, play the show.
# make web: the same for the web page, a static folder in build-web/.
# make test: install what is missing, build with the sanitizers and the web page, run every test.
# make install [PREFIX=/usr/local] [DESTDIR=...]: install the program; make uninstall: take it back.
# make package-test: build the Debian package, check it with lintian, install, run, remove it.

PACKAGES := cmake g++ make pkg-config libsdl2-dev libsdl2-mixer-dev libvorbis-dev \
            console-data libpng-dev ffmpeg libvterm-dev libgtest-dev libbenchmark-dev \
            xvfb xauth tmux ansilove libebur128-dev libfftw3-dev openbox python3
# The web page is built with emscripten, whose tools run on Node.js; its test drives chromium.
WEB_PACKAGES := emscripten nodejs
# The install's man pages, menu entry and metainfo are checked by their own validators.
TEST_PACKAGES := $(WEB_PACKAGES) chromium desktop-file-utils appstream man-db
# What building and checking the Debian package needs besides.
PACKAGING := debhelper dpkg-dev lintian

PREFIX ?= /usr/local

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

WEB_SITE := build-web
# Debian's emscripten runs its optimiser with Debian's Node.js modules.
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs
# The browser test's npm packages, installed as the lock file pins them.
WEB_TEST_PACKAGES := tests/web/node_modules/.package-lock.json

.PHONY: all deps web-deps test-deps packaging-deps install-packages build run web web-site test bench bench-web golden \
        install uninstall package-test clean

all: build

deps:
	@$(MAKE) --no-print-directory install-packages NEEDED="$(PACKAGES)"
web-deps:
	@$(MAKE) --no-print-directory install-packages NEEDED="$(PACKAGES) $(WEB_PACKAGES)"
test-deps:
	@$(MAKE) --no-print-directory install-packages NEEDED="$(PACKAGES) $(TEST_PACKAGES)"
packaging-deps:
	@$(MAKE) --no-print-directory install-packages NEEDED="$(PACKAGES) $(PACKAGING)"

install-packages:
	@missing=""; \
	for p in $(NEEDED); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" -eq 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "These Debian packages are missing:$$missing"; \
	    echo "Install them with: sudo apt-get install$$missing"; \
	    exit 1; \
	  fi; \
	fi

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j $(JOBS)

# Only the show and its data: the tests and benchmarks are not needed to watch it.
run: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j $(JOBS) --target morlet4 data music_data
	./build/morlet4

# The page and its module from the data the native tools make.
web: web-deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j $(JOBS) --target data music_data
	$(MAKE) --no-print-directory web-site

web-site:
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B build-wasm -DCMAKE_BUILD_TYPE=Release -DMORLET4_SITE=$(CURDIR)/$(WEB_SITE)
	$(EMSCRIPTEN_ENV) cmake --build build-wasm -j $(JOBS)

$(WEB_TEST_PACKAGES): tests/web/package.json tests/web/package-lock.json | test-deps
	@command -v npm >/dev/null || { echo "npm is missing: it comes with Node.js 20"; exit 1; }
	cd tests/web && npm ci --no-audit --no-fund

test: test-deps $(WEB_TEST_PACKAGES)
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORLET4_SANITIZE=ON -DMORLET4_WEB_SITE=$(CURDIR)/$(WEB_SITE)
	cmake --build build-test -j $(JOBS)
	$(MAKE) --no-print-directory web-site
	cd build-test && ctest --output-on-failure -j $(JOBS)

# Rewrites the table of what the show looks like; run it only when a change to the
# pictures is meant, and review the new table like any other change.
golden: deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORLET4_SANITIZE=ON
	cmake --build build-test -j $(JOBS) --target morlet4_tests
	MORLET4_UPDATE_GOLDEN=1 ./build-test/morlet4_tests --gtest_filter='ShowLook.*'

# The program in PREFIX/games, its data in PREFIX/share/games/morlet4, man pages, menu entry,
# icons and metainfo; the program is built for PREFIX, where it looks for its data. DESTDIR
# stages the files elsewhere, as a package build does.
install: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build build -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install build

# Takes back what the last `make install` put in place (build/install_manifest.txt).
uninstall:
	DESTDIR="$(DESTDIR)" cmake --build build --target uninstall

# After make test: the package as a fresh machine meets it (needs root to install it).
package-test: packaging-deps
	tests/package_check.sh . $(wildcard build-test/morlet4)

bench: build
	@for b in build/bench_*; do [ -x "$$b" ] && echo "== $$b" && "$$b"; done

# The web page's sizes, its first frame after the click and its record speed, in chromium.
bench-web: web $(WEB_TEST_PACKAGES)
	node bench/web_page.mjs $(WEB_SITE)

clean:
	rm -rf build build-test build-wasm $(WEB_SITE)
