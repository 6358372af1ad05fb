# make          builds the programs and the driver file into build/bin
# make run      builds and starts PROGRAM (default KYMO-STA) with ARGS
# make check    the quick loop: builds build/dev (the tests, no link-time
#               optimisation) and runs them, all but the slow ones (labelled
#               window, install, slow in tests/CMakeLists.txt)
# make test     every test, the full run that CI makes: the plain build's, the
#               same under the address and undefined-behaviour sanitizers,
#               and the pages of the browser edition in headless Chromium,
#               side by side; the times of its phases printed at its end
# make fuzz     the fuzz targets side by side, each for SECONDS (default 60)
#               from its seeds and what it has found before
# make bench    the benchmark of a frame and the peak memory of a run, and
#               bench-web: the figures of the browser edition
# make docs     records the README's pictures into docs/
# make web      builds the pages of the browser edition into build/web
# make serve    serves build/web on 127.0.0.1 (PORT, default 8000)
# make install  installs into PREFIX (default /usr/local), under DESTDIR if set
# make uninstall  removes what make install installed
# make deb      the Debian package build/kymo_VERSION_amd64.deb, from a build
#               of the programs alone (build/deb), the same bytes every time
#               for one commit
# Each step first installs the Debian packages that it needs and says which
# (tools/deps.sh): make and make run only what the programs need.
PROGRAM ?= KYMO-STA
ARGS ?=
JOBS ?= $(shell nproc)
PORT ?= 8000
SECONDS ?= 60
PREFIX ?= /usr/local
DESTDIR ?=
# The recipes get them from the environment, so that no quoting of theirs
# gets in the way of a path.
export PREFIX DESTDIR
WERROR := $(if $(CI),ON,OFF)

# make test runs its phases side by side, each recipe at once (eight job
# slots, more than it ever runs together), unless make was given a number of
# its own (make -j4 test); output held and shown target by target so that
# the phases' lines do not mix, and the other phases run on when one fails,
# which still fails make test.
given_jobs := $(filter-out -j,$(filter -j%,$(MAKEFLAGS)))
MAKEFLAGS += --no-print-directory
ifneq ($(filter test,$(MAKECMDGOALS)),)
MAKEFLAGS += -k -Otarget $(if $(given_jobs),,-j8)
endif
# The builds share make's job slots when it was given a number (make -jN),
# their lines marked + so that the slots reach them. Otherwise each takes
# jobs of its own, outside make's slots, which then never wait for a build
# to give one back: JOBS, and in make test, where three builds share the
# machine, half of JOBS and one more each.
BUILD_JOBS := $(if $(filter test,$(MAKECMDGOALS)),$(shell echo $$(($(JOBS) / 2 + 1))),$(JOBS))
build_env = $(if $(given_jobs),,$(outside_make))
build_jobs = $(if $(given_jobs),,-j $(BUILD_JOBS))
# A nested build (CPack's) is kept out of make's job slots: it is given none
# of make's settings, whose slots it could not reach.
outside_make := env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL
# The test runs take JOBS tests at a time; in make test, where three of them
# share the machine, a third of JOBS each, and at least two, since most of
# the tests of the plain and the sanitizers' builds spend their time waiting.
TEST_JOBS := $(if $(filter test,$(MAKECMDGOALS)),$(shell echo $$(( ($(JOBS) + 2) / 3 > 2 ? ($(JOBS) + 2) / 3 : 2 ))),$(JOBS))
CTEST := $(outside_make) ctest --output-on-failure -j $(TEST_JOBS)

.PHONY: all deps-native deps-package deps-web deps-check deps-test configure programs build \
	build-asan run check test test-plain test-asan test-web fuzz bench bench-web docs web-config \
	web serve install uninstall deb clean

all: programs

# One set-up at a time, as apt allows: in make test the whole of it first,
# and the others after it, with nothing left to install.
deps-native deps-package deps-web deps-check deps-test:
	@mkdir -p build && flock build/deps.lock sh tools/deps.sh $(@:deps-%=%)
ifneq ($(filter test,$(MAKECMDGOALS)),)
deps-native deps-package deps-web deps-check: deps-test
endif

# make test records when each of its steps starts and ends (build/times),
# and prints their times at its end.
ifneq ($(filter test,$(MAKECMDGOALS)),)
$(shell rm -rf build/times && mkdir -p build/times && date +%s.%N > build/times/start)
endif
stamp = @mkdir -p build/times && date +%s.%N > build/times/$@.$(1)

# The plain build, configured for the programs alone by make and make run,
# without the tools of the tests (unless it has its tests already), and
# with its tests by the steps that need them, after their set-up.
with_tests := $(filter build check test test-plain fuzz bench bench-web docs install,$(MAKECMDGOALS))
testing := $(if $(with_tests),-DBUILD_TESTING=ON,$(if $(wildcard build/CMakeCache.txt),,-DBUILD_TESTING=OFF))
configure: deps-native $(if $(with_tests),deps-check)
	cmake -S . -B build -DKYMO_WERROR=$(WERROR) $(testing) >/dev/null

# It is built in two steps, so that the browser edition's build can start
# early: first the programs (which make its pictures and are its tests'
# reference) and the icon maker that it runs, then the rest (the tests, the
# fuzzers, the benchmark, the package's files).
programs: configure
	$(call stamp,start)
	+$(build_env) cmake --build build --target programs icongen $(build_jobs)
	$(call stamp,end)

build: programs
	$(call stamp,start)
	+$(build_env) cmake --build build $(build_jobs)
	$(call stamp,end)

run: programs
	cd build/bin && ./$(PROGRAM) $(ARGS)

# The quick loop: the plain build's tests but the slow ones, built at once
# with the programs, without the fuzzers and the benchmark, which only make
# test and make bench run.
# The quick loop has a build of its own, build/dev, without link-time
# optimisation, so that a change to one file relinks the programs and the
# tests in a moment; the programs of make, make test and make deb keep it.
check: deps-native deps-check
	cmake -S . -B build/dev -DKYMO_WERROR=$(WERROR) -DBUILD_TESTING=ON -DKYMO_BENCH=OFF \
		-DKYMO_LINK_OPTIMISE=OFF >/dev/null
	+$(build_env) cmake --build build/dev --target tests $(build_jobs)
	cd build/dev && $(CTEST) -LE 'window|install|slow'

# In make test the three builds run side by side, and each test run starts
# as soon as its build is there, the browser's once the plain build is there
# too: its pages keep the processors busy, and on a machine of few cores
# they would hold back the plain build, whose tests spend most of their time
# waiting for a window or a program. No test needs a free processor: each
# waits for what it needs to see, within its bound.
test: test-plain test-asan test-web
	@sh tools/times.sh build/times
ifneq ($(filter test,$(MAKECMDGOALS)),)
test-web: | build
endif

test-plain: build
	$(call stamp,start)
	cd build && $(CTEST)
	$(call stamp,end)

# The sanitizers' build needs no benchmark.
build-asan: deps-check
	$(call stamp,start)
	cmake -S . -B build/asan -DKYMO_SANITIZE=ON -DKYMO_BENCH=OFF -DKYMO_WERROR=$(WERROR) >/dev/null
	+$(build_env) cmake --build build/asan $(build_jobs)
	$(call stamp,end)

test-asan: build-asan
	$(call stamp,start)
	cd build/asan && $(CTEST)
	$(call stamp,end)

# The fuzz targets of the plain build (built where clang++ is there), each
# in build/tests with its corpus there, which it adds to; what one finds is
# written beside it (NAME-crash-...), its output into NAME-fuzz.log, and its
# last line shown.
FUZZERS := parametri driver keys run
fuzz: build
	@cd build/tests && pids=; for f in $(FUZZERS); do \
	  extra=; [ $$f = run ] && extra=-max_len=2048; \
	  ./$${f}_fuzz -max_total_time=$(SECONDS) -timeout=60 $$extra -dict=$(CURDIR)/tests/fuzz/$$f.dict \
	    -artifact_prefix=$$f- $$f-korpus >$$f-fuzz.log 2>&1 & pids="$$pids $$!"; \
	done; ok=0; for p in $$pids; do wait $$p || ok=1; done; \
	for f in $(FUZZERS); do echo "$$f: $$(grep -a 'DONE\|ERROR\|run_fuzz:' $$f-fuzz.log | tail -1)"; done; \
	exit $$ok

bench: build bench-web
	build/bench/kymo_bench

# Emscripten of Debian: its prebuilt libraries are used as they are, never
# rebuilt; its scratch files stay in build/.
EMENV := EM_FROZEN_CACHE=1 EMCC_TEMP_DIR=$(CURDIR)/build/emtmp NODE_PATH=/usr/share/nodejs

# Its configuration, slow with Emscripten's checks, waits for nothing; the
# source of giflib is fetched at set-up (tools/deps.sh web).
web-config: deps-web
	$(call stamp,start)
	mkdir -p build/emtmp
	test -f build/giflib/egif_lib.c
	$(EMENV) emcmake cmake -S . -B build/emscripten -DKYMO_WERROR=$(WERROR) \
		-DKYMO_WEB_DIR=$(CURDIR)/build/web -DKYMO_FONTGEN=$(CURDIR)/build/tools/fontgen \
		-DKYMO_GIFLIB=$(CURDIR)/build/giflib >/dev/null
	$(call stamp,end)

web: web-config programs
	$(call stamp,start)
	+$(build_env) $(EMENV) cmake --build build/emscripten $(build_jobs)
	$(call stamp,end)

serve: web
	node tests/web/serve.mjs build/web $(PORT)

# The pages in headless Chromium, through playwright-core from npm, each
# test file in a browser of its own, TEST_JOBS files at a time; npm from the
# set-up.
node_modules: package.json package-lock.json | deps-test
	npm ci --no-audit --no-fund
	touch node_modules

# Each test has a time limit of two minutes (tests/web/common.mjs), each
# test file one of ten. Each file runs a few pages at once in its browser,
# and WEB_JOBS files at a time: TEST_JOBS, and at least two.
WEB_TESTS := $(wildcard tests/web/*.test.mjs)
WEB_JOBS := $(shell echo $$(($(TEST_JOBS) > 2 ? $(TEST_JOBS) : 2)))
test-web: deps-test web node_modules
	$(call stamp,start)
	node --test --test-concurrency=$(WEB_JOBS) --test-timeout=600000 $(WEB_TESTS)
	$(call stamp,end)

bench-web: deps-test web node_modules
	node tests/web/bench.mjs

docs: deps-test build web node_modules
	sh tools/docs.sh
	node tools/webshot.mjs

install: build
	sh tools/install.sh build build/installed.txt

uninstall:
	sh tools/uninstall.sh build/installed.txt

# The package from a build of the programs alone, without the tests and the
# tools they need; CPack's build of it kept out of make's job slots. Its
# files are dated at the last commit (SOURCE_DATE_EPOCH), so that the same
# commit gives the same bytes; outside a git checkout, as SOURCE_DATE_EPOCH
# says if it is set.
deb: deps-package
	cmake -S . -B build/deb -DBUILD_TESTING=OFF -DKYMO_WERROR=$(WERROR) >/dev/null
	+$(build_env) cmake --build build/deb $(build_jobs)
	epoch=$$(git log -1 --format=%ct 2>/dev/null) && export SOURCE_DATE_EPOCH=$$epoch; \
	$(outside_make) cpack -G DEB --config build/deb/CPackConfig.cmake -B build

clean:
	rm -rf build
