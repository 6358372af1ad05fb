# make          builds the programs into build/bin (the tests into build/tests)
# make run      builds and starts PROGRAM (default KYMO-STA) with ARGS
# make test     builds and runs every test, once normally and once with the
#               address and undefined-behaviour sanitizers
# make bench    the benchmark of a frame and the peak memory of a run
# make docs     records the README's pictures into docs/
# make install  installs into PREFIX (default /usr/local), under DESTDIR if set
# make uninstall  removes what make install installed
# make deb      the Debian package build/kymo_VERSION_amd64.deb
PROGRAM ?= KYMO-STA
ARGS ?=
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
DESTDIR ?=
# The recipes get them from the environment, so that no quoting of theirs
# gets in the way of a path.
export PREFIX DESTDIR
WERROR := $(if $(CI),ON,OFF)

.PHONY: all deps build run test test-plain test-asan bench docs install uninstall deb clean

all: build

deps:
	@sh tools/deps.sh

build: deps
	cmake -S . -B build -DKYMO_WERROR=$(WERROR) >/dev/null
	cmake --build build -j $(JOBS)

run: build
	cd build/bin && ./$(PROGRAM) $(ARGS)

test: test-plain test-asan

test-plain: build
	cd build && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B build/asan -DKYMO_SANITIZE=ON -DKYMO_WERROR=$(WERROR) >/dev/null
	cmake --build build/asan -j $(JOBS)
	cd build/asan && ctest --output-on-failure -j $(JOBS)

bench: build
	build/bench/kymo_bench

docs: build
	sh tools/docs.sh

install: build
	sh tools/install.sh build build/installed.txt

uninstall:
	sh tools/uninstall.sh build/installed.txt

deb: build
	cd build && cpack -G DEB

clean:
	rm -rf build
