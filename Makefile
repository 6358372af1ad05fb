# make          builds the programs into build/bin (the tests into build/tests)
# make run      builds and starts PROGRAM (default KYMO-STA) with ARGS
# make test     builds and runs every test, once normally and once with the
#               address and undefined-behaviour sanitizers, and the pages of
#               the browser edition in headless Chromium
# make bench    the benchmark of a frame and the peak memory of a run, and
#               bench-web: the figures of the browser edition
# make docs     records the README's pictures into docs/
# make web      builds the pages of the browser edition into build/web
# make serve    serves build/web on 127.0.0.1 (PORT, default 8000)
# make install  installs into PREFIX (default /usr/local), under DESTDIR if set
# make uninstall  removes what make install installed
# make deb      the Debian package build/kymo_VERSION_amd64.deb
PROGRAM ?= KYMO-STA
ARGS ?=
JOBS ?= $(shell nproc)
PORT ?= 8000
PREFIX ?= /usr/local
DESTDIR ?=
# The recipes get them from the environment, so that no quoting of theirs
# gets in the way of a path.
export PREFIX DESTDIR
WERROR := $(if $(CI),ON,OFF)

.PHONY: all deps build run test test-plain test-asan test-web bench bench-web docs web serve \
	install uninstall deb clean

all: build

deps:
	@sh tools/deps.sh

build: deps
	cmake -S . -B build -DKYMO_WERROR=$(WERROR) >/dev/null
	cmake --build build -j $(JOBS)

run: build
	cd build/bin && ./$(PROGRAM) $(ARGS)

test: test-plain test-asan test-web

test-plain: build
	cd build && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B build/asan -DKYMO_SANITIZE=ON -DKYMO_WERROR=$(WERROR) >/dev/null
	cmake --build build/asan -j $(JOBS)
	cd build/asan && ctest --output-on-failure -j $(JOBS)

bench: build bench-web
	build/bench/kymo_bench

# Emscripten of Debian: its prebuilt libraries are used as they are, never
# rebuilt; its scratch files stay in build/.
EMENV := EM_FROZEN_CACHE=1 EMCC_TEMP_DIR=$(CURDIR)/build/emtmp NODE_PATH=/usr/share/nodejs

web: build
	mkdir -p build/emtmp
	sh tools/giflib.sh build/giflib
	$(EMENV) emcmake cmake -S . -B build/emscripten -DKYMO_WERROR=$(WERROR) \
		-DKYMO_WEB_DIR=$(CURDIR)/build/web -DKYMO_FONTGEN=$(CURDIR)/build/tools/fontgen \
		-DKYMO_GIFLIB=$(CURDIR)/build/giflib >/dev/null
	$(EMENV) cmake --build build/emscripten -j $(JOBS)

serve: web
	node tests/web/serve.mjs build/web $(PORT)

# The pages in headless Chromium, through playwright-core from npm.
node_modules: package.json package-lock.json
	npm ci --no-audit --no-fund
	touch node_modules

test-web: web node_modules
	node --test --test-concurrency=1 tests/web/

bench-web: web node_modules
	node tests/web/bench.mjs

docs: build web node_modules
	sh tools/docs.sh
	node tools/webshot.mjs

install: build
	sh tools/install.sh build build/installed.txt

uninstall:
	sh tools/uninstall.sh build/installed.txt

deb: build
	cd build && cpack -G DEB

clean:
	rm -rf build
