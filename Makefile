# The two commands: `make run` starts the program, `make test` runs every test.
BUILD_DIR := build
JOBS := $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS :=
ifdef CI
CMAKE_ARGS += -DKELMOVIX_WERROR=ON
endif

.PHONY: run test prerequisites configure

run: configure
	@cmake --build $(BUILD_DIR) --target kelmovix -j $(JOBS)
	@./$(BUILD_DIR)/src/app/kelmovix

test: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

configure: prerequisites
	@[ -f $(BUILD_DIR)/CMakeCache.txt ] || cmake -S . -B $(BUILD_DIR) $(CMAKE_ARGS)

# Stops with one line naming the Debian packages that are missing.
prerequisites:
	@missing=""; \
	command -v cmake >/dev/null 2>&1 || missing="$$missing cmake"; \
	command -v g++ >/dev/null 2>&1 || missing="$$missing g++"; \
	command -v tmux >/dev/null 2>&1 || missing="$$missing tmux"; \
	has_header() { echo "#include <$$1>" | g++ -std=c++20 -E -x c++ - >/dev/null 2>&1; }; \
	if command -v g++ >/dev/null 2>&1; then \
	  has_header curses.h || missing="$$missing libncurses-dev"; \
	  has_header gtest/gtest.h || missing="$$missing googletest libgtest-dev"; \
	  has_header benchmark/benchmark.h || missing="$$missing libbenchmark-dev"; \
	fi; \
	if [ -n "$$missing" ]; then \
	  echo "Missing prerequisites; install them with: sudo apt-get install$$missing"; exit 1; \
	fi
