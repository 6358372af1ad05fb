# make          builds the programs into build/bin (the tests into build/tests)
# make run      builds and starts PROGRAM (default KYMO-STA) with ARGS
# make test     builds and runs every test, once normally and once with the
#               address and undefined-behaviour sanitizers
# make bench    the benchmark of a frame and the peak memory of a run
# make docs     records the README's pictures into docs/
PROGRAM ?= KYMO-STA
ARGS ?=
JOBS ?= $(shell nproc)
WERROR := $(if $(CI),ON,OFF)

.PHONY: all deps build run test test-plain test-asan bench docs clean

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

clean:
	rm -rf build
