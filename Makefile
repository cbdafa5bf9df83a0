# The two commands: `make run` starts the program, `make test` runs every test.
BUILD_DIR := build
JOBS := $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS :=
ifdef CI
CMAKE_ARGS += -DKELMOVIX_WERROR=ON
endif
# pipefail: the tests' status, not their filter's, is the status of `make test`.
SHELL := /bin/bash
.SHELLFLAGS := -o pipefail -c

# Runs a configure or build step with its output in $(BUILD_DIR)/build.log, which is shown
# only when the step fails, without the lines that say how far it got.
quietly = { mkdir -p $(BUILD_DIR) && { $(1); } >$(BUILD_DIR)/build.log 2>&1 || \
	{ grep -Ev $(progress_lines) $(BUILD_DIR)/build.log; exit 1; }; }
progress_lines := '^\[ *[0-9]+%\]|^g?make(\[[0-9]+\])?: (Entering|Leaving) directory|^(Consolidate|Scanning) '
# ctest's lines for each test started or passed; what is left is failures and the summary.
passed_tests := '^Internal ctest changing|^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +\#[0-9]+: .* +Passed +'

.PHONY: run test package test-sanitized test-release test-clang fuzz prerequisites prerequisites-ci configure

# Nothing is printed before the program starts, so nothing is left on the terminal when it quits.
run: configure
	@$(call quietly,cmake --build $(BUILD_DIR) --target kelmovix kelmovix-datum -j $(JOBS))
	@./$(BUILD_DIR)/src/main/kelmovix

test: configure
	@echo "Building in $(BUILD_DIR)/ (its log: $(BUILD_DIR)/build.log)"
	@$(call quietly,cmake --build $(BUILD_DIR) -j $(JOBS))
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) 2>&1 | grep --line-buffered -Ev $(passed_tests)

# The Debian package, stripped, in build/: kelmovix_VERSION_ARCH.deb, kelmovix-datum (which
# near runs, as from `make run`'s build) beside the program.
package: configure
	@cmake --build $(BUILD_DIR) --target kelmovix kelmovix-datum man_page changelog -j $(JOBS)
	@cd $(BUILD_DIR) && cpack -G DEB

# The whole suite once more, built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitized: prerequisites
	@[ -f build-sanitized/CMakeCache.txt ] || cmake -S . -B build-sanitized -DKELMOVIX_SANITIZE=ON $(CMAKE_ARGS)
	@cmake --build build-sanitized -j $(JOBS)
	@ctest --test-dir build-sanitized --output-on-failure -j $(JOBS)

# The whole suite built as released (-O3) and by clang, warnings as errors in both: each
# compiler and optimisation level finds faults the other does not.
test-release: prerequisites
	@[ -f build-release/CMakeCache.txt ] || cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DKELMOVIX_WERROR=ON
	@cmake --build build-release -j $(JOBS)
	@ctest --test-dir build-release --output-on-failure -j $(JOBS)

# llvm-strip cannot strip a static binary, so the package test strips with binutils' strip.
test-clang: prerequisites-ci
	@[ -f build-clang/CMakeCache.txt ] || CC=clang CXX=clang++ cmake -S . -B build-clang -DKELMOVIX_WERROR=ON \
	  -DCMAKE_STRIP=$$(command -v strip)
	@cmake --build build-clang -j $(JOBS)
	@ctest --test-dir build-clang --output-on-failure -j $(JOBS)

# The whole program under libFuzzer, keys from the fuzzer, for FUZZ_SECONDS (the environment's,
# else 60); then the batch's CSV reader for CSV_FUZZ_SECONDS, the coordinate reader for
# ANGLE_FUZZ_SECONDS, the FCC readers for FCC_FUZZ_SECONDS and the study's tables for
# TABLES_FUZZ_SECONDS. Fails on any finding. An input that runs longer than FUZZ_TIMEOUT seconds
# is a hang.
FUZZ_SECONDS ?= 60
FUZZ_TIMEOUT ?= 5
CSV_FUZZ_SECONDS ?= 30
ANGLE_FUZZ_SECONDS ?= 30
FCC_FUZZ_SECONDS ?= 30
TABLES_FUZZ_SECONDS ?= 30
fuzz: prerequisites-ci
	@[ -f build-fuzz/CMakeCache.txt ] || CC=clang CXX=clang++ cmake -S . -B build-fuzz -DKELMOVIX_FUZZ=ON $(CMAKE_ARGS)
	@cmake --build build-fuzz --target program_fuzzer csv_fuzzer angle_fuzzer fcc_fuzzer study_tables_fuzzer \
	  -j $(JOBS)
	@mkdir -p build-fuzz/corpus build-fuzz/findings
	@./build-fuzz/tests/program_fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=$(FUZZ_TIMEOUT) -dict=tests/fuzz/keys.dict \
	  -artifact_prefix=build-fuzz/findings/ -print_final_stats=1 build-fuzz/corpus tests/fuzz/corpus
	@mkdir -p build-fuzz/csv_corpus
	@./build-fuzz/tests/csv_fuzzer -max_total_time=$(CSV_FUZZ_SECONDS) -timeout=$(FUZZ_TIMEOUT) -max_len=4096 \
	  -artifact_prefix=build-fuzz/findings/csv- -print_final_stats=1 build-fuzz/csv_corpus tests/fuzz/csv_corpus
	@mkdir -p build-fuzz/angle_corpus
	@./build-fuzz/tests/angle_fuzzer -max_total_time=$(ANGLE_FUZZ_SECONDS) -timeout=$(FUZZ_TIMEOUT) -max_len=256 \
	  -artifact_prefix=build-fuzz/findings/angle- -print_final_stats=1 build-fuzz/angle_corpus tests/fuzz/angle_corpus
	@mkdir -p build-fuzz/fcc_corpus
	@./build-fuzz/tests/fcc_fuzzer -max_total_time=$(FCC_FUZZ_SECONDS) -timeout=$(FUZZ_TIMEOUT) -max_len=8192 \
	  -artifact_prefix=build-fuzz/findings/fcc- -print_final_stats=1 build-fuzz/fcc_corpus tests/fuzz/fcc_corpus
	@mkdir -p build-fuzz/study_tables_corpus
	@./build-fuzz/tests/study_tables_fuzzer -max_total_time=$(TABLES_FUZZ_SECONDS) -timeout=$(FUZZ_TIMEOUT) -max_len=4096 \
	  -artifact_prefix=build-fuzz/findings/tables- -print_final_stats=1 build-fuzz/study_tables_corpus \
	  tests/fuzz/study_tables_corpus

configure: prerequisites
	@[ -f $(BUILD_DIR)/CMakeCache.txt ] || $(call quietly,cmake -S . -B $(BUILD_DIR) $(CMAKE_ARGS))

# Installs what a Debian or Ubuntu machine lacks; the fuzzer needs clang as well.
prerequisites:
	@scripts/install-prerequisites

prerequisites-ci:
	@scripts/install-prerequisites --ci
