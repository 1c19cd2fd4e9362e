# make demo: build, then paint the showcase (morv demo). make test: build with warnings as errors
# and run every test through CTest. make install PREFIX=DIR: install the libraries, headers,
# programs, CMake package and pkg-config files; make uninstall removes them again.
# make test-forms: the kernels' tests with the forms this processor lacks emulated (make test
# runs it where it lacks one).
# make test-sanitize: every test again under AddressSanitizer and UndefinedBehaviorSanitizer, then
# make test-thread: the view drawing and the settings store from several threads under
# ThreadSanitizer.
# make fuzz: every fuzz target for FUZZ_SECONDS each (fuzz/README.md).
# make bench: a Release build of the benchmarks, run; bench/README.md and bench/plot.png.
# make test-windows: every test for 64- and 32-bit Windows (MinGW-w64), run under wine, then
# make release-windows: the Windows release zips from those builds, checked under wine.
# make test-cross: every test for i386, s390x (under qemu-user) and clang with libc++;
# make test-aarch64 and make test-armhf for those two.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
CMAKE_FLAGS ?=

# The build's own progress lines, without make's "Entering directory" around every step.
MAKEFLAGS += --no-print-directory

.PHONY: all setup setup-clang configure build demo test install uninstall test-sanitize test-thread \
  fuzz-build fuzz \
  format clean

all: build

# Debian packages the build needs; installed only when one is missing. zlib is named with the
# machine's architecture, which dpkg needs once zlib1g-dev:i386 is there too (make setup-cross).
DEB_ARCH := $(shell dpkg --print-architecture 2>/dev/null)
PACKAGES = cmake g++ make ninja-build libgtest-dev libgmock-dev libbenchmark-dev \
  libcli11-dev zlib1g-dev$(if $(DEB_ARCH),:$(DEB_ARCH)) libfreetype-dev fonts-dejavu-core pkg-config \
  python3 tmux xvfb xauth
# The sanitizer and fuzz builds: clang 14, its sanitizer and libFuzzer runtimes, and
# llvm-symbolizer for readable stack traces.
CLANG_PACKAGES = clang-14 libclang-rt-14-dev llvm-14

# $(call install_missing,PACKAGES,COMMANDS,LIBRARIES): with dpkg, installs the missing Debian
# packages. Elsewhere it installs nothing: it names each command that is not on PATH (and fails
# then) and the libraries that CMake will look for.
define install_missing
	@if command -v dpkg >/dev/null 2>&1; then \
	  missing=$$(for p in $(1); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	  if [ -n "$$missing" ]; then \
	    echo "installing: $$missing"; \
	    if [ "$$(id -u)" = 0 ]; then apt-get update -q && apt-get install -y -q $$missing; \
	    else sudo apt-get update -q && sudo apt-get install -y -q $$missing; fi; \
	  fi; \
	else \
	  missing=$$(for c in $(2); do command -v $$c >/dev/null 2>&1 || echo $$c; done); \
	  if [ -n "$$missing" ]; then \
	    echo "no dpkg here, so nothing is installed; missing from PATH:" $$missing; \
	    echo "install them with this system's package manager$(if $(3),; the build also needs $(3))"; \
	    exit 1; \
	  fi; \
	  $(if $(3),echo "no dpkg here: the build also needs $(3); CMake says if one is missing";) \
	fi
endef

setup:
	$(call install_missing,$(PACKAGES),cmake c++ make ninja,GoogleTest with GoogleMock and (optional) Google Benchmark; Python 3 with tmux and xvfb-run for the screen tests, FreeType and the DejaVu fonts for the glyph test)

setup-clang: setup
	$(call install_missing,$(CLANG_PACKAGES),clang-14 clang++-14 llvm-symbolizer-14,)

# A new build folder is made for Ninja where it is installed (make setup installs it): it
# schedules the many small steps with less overhead than Makefiles. A folder configured before
# keeps its generator. $(call generator,FOLDER).
generator = $(if $(wildcard $(1)/CMakeCache.txt),,$(if $(shell command -v ninja),-G Ninja))

# DEBUG_INFO=no: the optimised build without debug information, which a build that nobody will
# debug (CI's) spends much of its compile time writing, and the tests' own sources at -O1
# (MORV_TEST_FLAGS); the code under test is optimised all the same.
DEBUG_INFO ?= yes
NO_DEBUG_INFO = '-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG' '-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG'
build_flags = $(if $(filter no,$(DEBUG_INFO)),$(NO_DEBUG_INFO) -DMORV_TEST_FLAGS=-O1)

# Configures $(BUILD), keeping what an earlier configure chose unless ASK_FLAGS says otherwise
# (what a target asks for: make demo the program, make test also the tests and -Werror):
# make test turns -Werror on; make demo leaves it as it is (off in a fresh build).
configure: setup
	cmake -S . -B $(BUILD) $(call generator,$(BUILD)) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(build_flags) $(ASK_FLAGS) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

demo: ASK_FLAGS = -DMORV_PROGRAM=ON
demo: configure
	cmake --build $(BUILD) -j $(JOBS) --target morv_program
	@$(BUILD)/cli/morv demo

# TEST_FORMS: whether make test runs make test-forms after its own tests: auto (where this
# processor lacks a form), yes or no.
TEST_FORMS ?= auto
# make test asks for the tests, the benchmarks and the program: configure fails, naming it, where
# a package they need is missing; a plain configure builds each where its packages are found.
test: ASK_FLAGS = -DMORV_WERROR=ON -DMORV_TESTS=ON -DMORV_BENCH=ON -DMORV_PROGRAM=ON
test: build
	ctest --test-dir $(BUILD) --output-on-failure --progress -j $(JOBS)
	$(if $(filter yes,$(TEST_FORMS))$(and $(filter auto,$(TEST_FORMS)),$(lacks_avx512)),$(MAKE) test-forms,\
	  @echo "make test-forms not run: $(if $(filter auto,$(TEST_FORMS)),this processor runs every form,TEST_FORMS=$(TEST_FORMS))")

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# Removes what the last install from $(BUILD) put in place (CMake lists it in install_manifest.txt),
# then the folders of morv's own that are left empty.
uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "no install from $(BUILD) to remove"; exit 1; }
	xargs -d '\n' rm -f -- < $(BUILD)/install_manifest.txt
	@for dir in $$(xargs -d '\n' -n1 dirname < $(BUILD)/install_manifest.txt | sort -ru); do \
	  while case "$$dir" in */morv|*/morv/*) true;; *) false;; esac; do \
	    rmdir "$$dir" 2>/dev/null || break; dir=$$(dirname "$$dir"); \
	  done; \
	done

# make test-forms: the forms this processor may lack (AVX-512) run over SIMDe's portable
# intrinsics, in a test build of the kernels' tests alone (cmake/morv_emulated_forms.cmake), with
# the check that no instruction of AVX-512 is in their objects and, under qemu-user's Haswell,
# that none runs. make test runs it where the processor lacks the form. Never a build to install.
FORMS_BUILD ?= build-forms
FORMS_PACKAGES = libsimde-dev qemu-user
EMULATED_FORMS ?= avx512
FORMS_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo $(NO_DEBUG_INFO) -DMORV_TEST_FLAGS=-O1 -DMORV_WERROR=ON \
  -DMORV_TESTS=ON -DMORV_TESTS_ONCE=ON -DMORV_BENCH=OFF -DMORV_PROGRAM=OFF -DMORV_VIEW=OFF \
  -DMORV_EXAMPLES=OFF -DMORV_CONSUMER_TESTS=OFF -DMORV_EMULATED_FORMS=$(EMULATED_FORMS)
# Whether this processor runs the AVX-512 form (F, BW, VBMI and VBMI2), as Linux tells it;
# elsewhere it is taken to.
lacks_avx512 = $(shell f=/proc/cpuinfo; [ "$$(uname -m)" = x86_64 ] && [ -r $$f ] && \
  ! { grep -qw avx512f $$f && grep -qw avx512bw $$f && grep -qw avx512vbmi $$f && \
      grep -qw avx512_vbmi2 $$f; } && echo yes)

.PHONY: setup-forms test-forms
setup-forms: setup
	$(call install_missing,$(FORMS_PACKAGES),,SIMDe's headers)

test-forms: setup-forms
	cmake -S . -B $(FORMS_BUILD) $(call generator,$(FORMS_BUILD)) $(FORMS_FLAGS) $(CMAKE_FLAGS)
	cmake --build $(FORMS_BUILD) -j $(JOBS)
	ctest --test-dir $(FORMS_BUILD) --output-on-failure --progress -j $(JOBS)

# Sanitized builds: clang 14, every check fatal, stack traces symbolized. The tests' own sources
# at -O1 (MORV_TEST_FLAGS), which compiles them in a third less time; the code under test as
# RelWithDebInfo has it.
SANITIZE = address,undefined
CLANG_FLAGS = -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DMORV_SANITIZE=$(SANITIZE) \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORV_WERROR=ON -DMORV_BENCH=OFF -DMORV_CONSUMER_TESTS=OFF \
  -DMORV_TEST_FLAGS=-O1
SANITIZER_ENV = ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer \
  ASAN_OPTIONS=detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1:strict_init_order=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ASAN_BUILD ?= build-asan
# The fuzz targets are built in the sanitized build, beside the tests.
FUZZ_BUILD ?= $(ASAN_BUILD)
FUZZ_SECONDS ?= 600
FUZZ_WORK ?=
FUZZ_JOBS ?= 1

# The sanitized build also has the fuzz targets (MORV_FUZZ), so that make fuzz builds nothing more.
test-sanitize: setup-clang
	cmake -S . -B $(ASAN_BUILD) $(call generator,$(ASAN_BUILD)) $(CLANG_FLAGS) -DMORV_TESTS=ON -DMORV_FUZZ=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure --progress -j $(JOBS)
	$(MAKE) test-thread

# ThreadSanitizer cannot share a build with AddressSanitizer: a build of its own, of the test
# programs whose code is meant for several threads at once (morv::view's draw and encode_png; the
# settings store through the embedded runtime).
TSAN_BUILD ?= build-tsan
TSAN_TESTS = tests/view/view_threads_test tests/settings/settings_threads_test
test-thread: SANITIZE = thread
test-thread: setup-clang
	cmake -S . -B $(TSAN_BUILD) $(call generator,$(TSAN_BUILD)) $(CLANG_FLAGS) -DMORV_TESTS=ON -DMORV_EXAMPLES=OFF \
	  -DMORV_PROGRAM=OFF $(CMAKE_FLAGS)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(notdir $(TSAN_TESTS))
	for test in $(TSAN_TESTS); do \
	  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 $(TSAN_BUILD)/$$test || exit 1; \
	done

fuzz-build: setup-clang
	cmake -S . -B $(FUZZ_BUILD) $(call generator,$(FUZZ_BUILD)) $(CLANG_FLAGS) -DMORV_TESTS=ON -DMORV_FUZZ=ON $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target morv_fuzz_targets

# Every fuzz target for FUZZ_SECONDS seconds in FUZZ_JOBS processes, all targets at once, from its seed corpus
# (FUZZ_WORK=DIR keeps the grown corpus between runs); a finding is saved under fuzz/findings/
# and fails the run.
fuzz: fuzz-build
	$(SANITIZER_ENV) FUZZ_WORK=$(FUZZ_WORK) FUZZ_JOBS=$(FUZZ_JOBS) fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The benchmarks: a Release build of every bench/*_bench, each run by bench/report.py, which
# writes the table, the targets and the plot (gnuplot) of one run.
BENCH_BUILD ?= build-bench
BENCH_REPETITIONS ?= 10
BENCH_PACKAGES = python3 gnuplot-nox

.PHONY: setup-bench bench
setup-bench: setup
	$(call install_missing,$(BENCH_PACKAGES))

bench: setup-bench
	cmake -S . -B $(BENCH_BUILD) $(call generator,$(BENCH_BUILD)) -DCMAKE_BUILD_TYPE=Release -DMORV_TESTS=OFF -DMORV_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	python3 bench/report.py $(BENCH_BUILD)/bench bench --repetitions $(BENCH_REPETITIONS)

# Builds for other targets, each in build-<target>: GoogleTest built for the target from Debian's
# googletest source with the same toolchain (installed into the build tree; GoogleTest alone, as
# no test uses GoogleMock; at -O1, which compiles in half the time of -O3), then every test
# with warnings as errors, run through the toolchain's emulator (wine, qemu-user).
GTEST_SOURCE ?= /usr/src/googletest
# The consumer tests run once, in make test: not again for each target. The optimized build
# without debug information, which these builds, run once in CI, spend much of their compile
# time writing; the tests' own sources at -O1 (MORV_TEST_FLAGS), which takes a third less time
# to compile them, the code under test at -O2 all the same.
# Each test program runs once, whole (MORV_TESTS_ONCE): the target is what these runs add to the
# native one, which runs every case apart and in three shuffled orders.
CROSS_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORV_WERROR=ON -DMORV_BENCH=OFF -DMORV_TESTS=ON \
  -DMORV_CONSUMER_TESTS=OFF $(NO_DEBUG_INFO) -DMORV_TEST_FLAGS=-O1 -DMORV_TESTS_ONCE=ON
WINDOWS_PACKAGES = mingw-w64 libz-mingw-w64-dev libcli11-dev wine64 wine32:i386 googletest
CROSS_PACKAGES = googletest qemu-user g++-i686-linux-gnu g++-s390x-linux-gnu libc6:i386 \
  libstdc++6:i386 zlib1g-dev:i386 libc++-14-dev libc++abi-14-dev
CROSS_ARM_PACKAGES = googletest qemu-user g++-aarch64-linux-gnu g++-arm-linux-gnueabihf

# $(call cross_test,TARGET,TOOLCHAIN OPTIONS,MORV OPTIONS,ENVIRONMENT[,BEFORE THE TESTS[,AFTER]]):
# GoogleTest, then morv, for build-TARGET; BEFORE THE TESTS, a command run once both are built;
# AFTER, one run once the tests have passed.
TOOLCHAINS = $(CURDIR)/cmake/toolchains
define cross_test
	cmake -S $(GTEST_SOURCE) -B build-$(1)/googletest $(call generator,build-$(1)/googletest) \
	  -DCMAKE_BUILD_TYPE=Release '-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG' -DBUILD_GMOCK=OFF \
	  -DCMAKE_INSTALL_PREFIX=$(CURDIR)/build-$(1)/googletest/install $(2)
	cmake --build build-$(1)/googletest -j $(JOBS) --target install
	cmake -S . -B build-$(1) $(call generator,build-$(1)) $(CROSS_FLAGS) \
	  -DGTest_DIR=$(CURDIR)/build-$(1)/googletest/install/lib/cmake/GTest $(2) $(3) $(CMAKE_FLAGS)
	cmake --build build-$(1) -j $(JOBS)
	$(if $(5),$(5),@:)
	$(4) ctest --test-dir build-$(1) --output-on-failure --progress -j $(JOBS)$(if $(6), && $(6))
endef

# The Harbour adapter and its tests for Windows where hbmk2 is on PATH and HB_WIN64_PREFIX or
# HB_WIN32_PREFIX names a Harbour built for that Windows with MinGW-w64 (.ci/run sets both);
# elsewhere the Windows tests say that the Harbour tests are skipped.
HB_WIN64_PREFIX ?=
HB_WIN32_PREFIX ?=
windows_harbour = $(if $(and $(shell command -v hbmk2),$(1)),-DMORV_HARBOUR=ON -DHB_INSTALL_PREFIX=$(1),-DMORV_HARBOUR=OFF)
# The xHarbour library and its tests for Windows, likewise, where xhbmk (the machine's own
# xHarbour, whose compiler turns the .prg files into C) is on PATH and XHB_WIN64_PREFIX or
# XHB_WIN32_PREFIX names an xHarbour built for that Windows with MinGW-w64 (.ci/run sets both).
XHB_WIN64_PREFIX ?=
XHB_WIN32_PREFIX ?=
windows_xharbour = $(if $(and $(shell command -v xhbmk),$(1)),-DMORV_XHARBOUR=ON -DXHB_INSTALL_PREFIX=$(1),-DMORV_XHARBOUR=OFF)

# Wine in a fresh prefix inside the build tree, made before the tests run in parallel: wineboot
# runs in the background while GoogleTest and morv build (it mostly waits), and the tests wait for
# it (its output in build-TARGET/wineboot.log). Wine's server is stopped afterwards, so that
# nothing stays running (wineserver -k fails where it has stopped by itself already).
wineboot_done = @while [ ! -s build-$(1)/wineboot.status ]; do sleep 1; done; \
	  cat build-$(1)/wineboot.log; status=$$(cat build-$(1)/wineboot.status); \
	  [ "$$status" = 0 ] || { echo "wineboot -i failed (exit status $$status)"; exit 1; }
# $(call windows_test,TARGET,MINGW ARCHITECTURE,MORV OPTIONS[,AFTER THE TESTS]).
define windows_test
	@rm -rf build-$(1)/wine build-$(1)/wineboot.status
	@mkdir -p build-$(1)
	@echo "wineboot -i for build-$(1)/wine, in the background"
	@(WINEPREFIX=$(CURDIR)/build-$(1)/wine WINEDEBUG=-all wineboot -i > build-$(1)/wineboot.log 2>&1; \
	  echo $$? > build-$(1)/wineboot.status) &
	$(call cross_test,$(1),--toolchain $(TOOLCHAINS)/mingw-$(2).cmake,$(3),\
	  WINEPREFIX=$(CURDIR)/build-$(1)/wine WINEDEBUG=-all,$(call wineboot_done,$(1)),$(4)) \
	  || { WINEPREFIX=$(CURDIR)/build-$(1)/wine wineserver -k || :; exit 1; }
	WINEPREFIX=$(CURDIR)/build-$(1)/wine wineserver -k || :
endef

.PHONY: setup-windows setup-cross setup-cross-arm test-windows test-win64 test-win32 test-cross \
  test-i386 test-s390x test-libcxx test-aarch64 test-armhf
setup-windows: setup
	@dpkg --print-foreign-architectures | grep -qx i386 || \
	  { echo "adding the i386 architecture for wine32"; \
	    if [ "$$(id -u)" = 0 ]; then dpkg --add-architecture i386 && apt-get update -q; \
	    else sudo dpkg --add-architecture i386 && sudo apt-get update -q; fi; }
	$(call install_missing,$(WINDOWS_PACKAGES))
setup-cross: setup-windows
	$(call install_missing,$(CROSS_PACKAGES))
setup-cross-arm: setup
	$(call install_missing,$(CROSS_ARM_PACKAGES))

# The README's recipe for 64-bit Windows, once the tests have passed, in the build folder that
# it names, build-win64 (readme_recipe.cmake): its configure and build find this build done, and
# its install, the Harbour app linked against the installed morv.hbc, and the app's run under
# wine are checked. Its prefix and app are in build-win64/recipe; only where this build has the
# Harbour library.
RECIPE_WIN64 = cmake -DWORK=$(CURDIR)/build-win64/recipe '-DFIRST=cmake -S \. -B build-win64 ' \
	  '-DREPLACE=/opt/harbour-win64=$(HB_WIN64_PREFIX)|--prefix ../morv-win64=--prefix $(CURDIR)/build-win64/recipe/morv-win64|app.prg ../=app.prg -gtcgi ../' \
	  -DEMULATOR=wine -DSUFFIX=.exe -DREADME=README.md -DSOURCE=$(CURDIR) \
	  -P tests/consumers/readme_recipe.cmake
recipe_win64 = $(if $(filter -DMORV_HARBOUR=ON%,$(call windows_harbour,$(HB_WIN64_PREFIX))),\
	  WINEPREFIX=$(CURDIR)/build-win64/wine WINEDEBUG=-all $(RECIPE_WIN64),\
	  echo "the README's Windows recipe needs hbmk2 and HB_WIN64_PREFIX (Harbour for Windows): skipped")

# The README's xHarbour recipe for 32-bit Windows, likewise, in build-win32 once its tests have
# passed: the Linux xHarbour's bin first on PATH, whose harbour compiles the app, which has
# the CGI driver as its default (REQUEST HB_GT_CGI_DEFAULT), as a program run under wine
# outside a terminal needs. Its prefix and app are in build-win32/recipe.
RECIPE_XHB_WIN32 = PATH="$(dir $(shell command -v xhbmk)):$$PATH" cmake -DWORK=$(CURDIR)/build-win32/recipe \
	  '-DFIRST=cmake -S \. -B build-win32 ' -DTOOL=harbour '-DPRELUDE=REQUEST HB_GT_CGI_DEFAULT' \
	  '-DREPLACE=/opt/xharbour-win32=$(XHB_WIN32_PREFIX)|--prefix ../morv-win32=--prefix $(CURDIR)/build-win32/recipe/morv-win32' \
	  -DEMULATOR=wine -DSUFFIX=.exe -DREADME=README.md -DSOURCE=$(CURDIR) \
	  -P tests/consumers/readme_recipe.cmake
recipe_xhb_win32 = $(if $(filter -DMORV_XHARBOUR=ON%,$(call windows_xharbour,$(XHB_WIN32_PREFIX))),\
	  WINEPREFIX=$(CURDIR)/build-win32/wine WINEDEBUG=-all $(RECIPE_XHB_WIN32),\
	  echo "the README's xHarbour recipe for Windows needs xhbmk and XHB_WIN32_PREFIX (xHarbour for Windows): skipped")

# make release-windows: morv-<version>-win64.zip and -win32.zip in $(RELEASE_DIR), each the
# install tree of build-win64 or build-win32 (cmake/morv_cpack.cmake), then checked as a user
# takes it: unpacked, a Harbour program built against it and run under wine, statically and with
# -shared, and its morv.exe run (cmake/morv_release_test.cmake). A folder that make test-win64 or
# test-win32 built is packed as it is, so that CI packs what it tested and builds nothing again;
# a new one is configured for a release, without the tests. Needs hbmk2 on PATH and
# HB_WIN64_PREFIX and HB_WIN32_PREFIX naming a Harbour built with MinGW-w64 for each Windows.
RELEASE_DIR ?= build-release
RELEASE_FLAGS = -DCMAKE_BUILD_TYPE=Release -DMORV_TESTS=OFF -DMORV_BENCH=OFF
# The xHarbour library is in it too where xhbmk is on PATH and XHB_WIN64_PREFIX or
# XHB_WIN32_PREFIX names an xHarbour for that Windows, as in the tests' builds.
# $(call windows_release,TARGET,MINGW ARCHITECTURE,HARBOUR PREFIX,ITS VARIABLE,XHARBOUR PREFIX).
define windows_release
	@[ -n "$(3)" ] && command -v hbmk2 >/dev/null || \
	  { echo "make release-$(1) needs hbmk2 on PATH and $(4) naming a Harbour for that Windows built with MinGW-w64"; \
	    exit 1; }
	cmake -S . -B build-$(1) $(if $(wildcard build-$(1)/CMakeCache.txt),,$(call generator,build-$(1)) \
	  --toolchain $(TOOLCHAINS)/mingw-$(2).cmake $(RELEASE_FLAGS) $(call windows_xharbour,$(5)) $(CMAKE_FLAGS)) \
	  -DMORV_HARBOUR=ON -DHB_INSTALL_PREFIX=$(3) -DMORV_PROGRAM=ON
	cmake --build build-$(1) -j $(JOBS)
	@rm -rf build-$(1)/release && mkdir -p $(RELEASE_DIR)
	cd build-$(1) && cpack -G ZIP -B $(CURDIR)/build-$(1)/release
	mv -f build-$(1)/release/*.zip $(RELEASE_DIR)/
	WINEPREFIX=$(CURDIR)/build-$(1)/wine WINEDEBUG=-all cmake -DDIR=$(abspath $(RELEASE_DIR)) \
	  -P build-$(1)/morv_release_check.cmake || { WINEPREFIX=$(CURDIR)/build-$(1)/wine wineserver -k || :; exit 1; }
	WINEPREFIX=$(CURDIR)/build-$(1)/wine wineserver -k || :
endef
.PHONY: release-windows release-win64 release-win32
release-windows: release-win64 release-win32
release-win64: setup-windows
	$(call windows_release,win64,x86_64,$(HB_WIN64_PREFIX),HB_WIN64_PREFIX,$(XHB_WIN64_PREFIX))
release-win32: setup-windows
	$(call windows_release,win32,i686,$(HB_WIN32_PREFIX),HB_WIN32_PREFIX,$(XHB_WIN32_PREFIX))

# The release of each Windows, once its tests have passed, from the build folder they ran in:
# $(call release_after,TARGET,HARBOUR PREFIX,ITS VARIABLE).
release_after = $(if $(filter -DMORV_HARBOUR=ON%,$(call windows_harbour,$(2))),$(MAKE) release-$(1),\
	  echo "the Windows release needs hbmk2 and $(3) (Harbour for Windows): skipped")

test-windows: test-win64 test-win32
test-win64: setup-windows
	$(call windows_test,win64,x86_64,$(call windows_harbour,$(HB_WIN64_PREFIX)) $(call windows_xharbour,$(XHB_WIN64_PREFIX)),\
	  $(recipe_win64) && $(call release_after,win64,$(HB_WIN64_PREFIX),HB_WIN64_PREFIX))
test-win32: setup-windows
	$(call windows_test,win32,i686,$(call windows_harbour,$(HB_WIN32_PREFIX)) $(call windows_xharbour,$(XHB_WIN32_PREFIX)),\
	  $(recipe_xhb_win32) && $(call release_after,win32,$(HB_WIN32_PREFIX),HB_WIN32_PREFIX))

test-cross: test-i386 test-s390x test-libcxx
test-i386: setup-cross
	$(call cross_test,i386,--toolchain $(TOOLCHAINS)/linux-i386.cmake)
test-s390x: setup-cross
	$(call cross_test,s390x,--toolchain $(TOOLCHAINS)/linux-s390x.cmake)
test-aarch64: setup-cross-arm
	$(call cross_test,aarch64,--toolchain $(TOOLCHAINS)/linux-aarch64.cmake)
test-armhf: setup-cross-arm
	$(call cross_test,armhf,--toolchain $(TOOLCHAINS)/linux-armhf.cmake)
# clang with its own C++ library, libc++, GoogleTest included. Not the Harbour adapter: hbmk2
# links it with the C++ library that morv.hbc names, libstdc++, as the sanitized clang build has
# it already.
LIBCXX_FLAGS = -DMORV_HARBOUR=OFF -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ \
  -DCMAKE_SHARED_LINKER_FLAGS=-stdlib=libc++
test-libcxx: setup-cross setup-clang
	$(call cross_test,libcxx,$(LIBCXX_FLAGS))

# Every C and C++ source in the project's style (.clang-format).
format:
	git ls-files '*.c' '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(FORMS_BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) build-fuzz $(BENCH_BUILD) build-win64 build-win32 \
	  $(RELEASE_DIR) build-i386 build-s390x build-libcxx build-aarch64 build-armhf
