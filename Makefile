# The two commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
MAKEFLAGS += --no-print-directory

.PHONY: run demo test build setup configure bench sanitize format clean

# The program beside its settings file and default data file; the demo has its own settings and data file.
PROGRAM = $(BUILD_DIR)/src/orvane
DATA_FILE = $(BUILD_DIR)/src/orvane.sqlite3
SETTINGS_FILE = $(BUILD_DIR)/src/orvane.ini
DEMO_FILE = $(BUILD_DIR)/src/orvane-demo.sqlite3
DEMO_SETTINGS = $(BUILD_DIR)/src/orvane-demo.ini

setup:
	@scripts/setup

configure: setup
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# As an installer would: a first start gets an empty data file and lands in the company registration.
run: build
	@if [ ! -f $(DATA_FILE) ] && ! grep -qis '^[[:space:]]*FileName[[:space:]]*=' $(SETTINGS_FILE); then \
		$(PROGRAM) --create-data-file $(DATA_FILE); \
	fi
	@$(PROGRAM)

# The program on demo data (made once by the demo tool); the real settings and data file stay untouched.
demo: build
	@[ -f $(DEMO_FILE) ] || $(BUILD_DIR)/tools/demodata/orvane-demodata --out $(DEMO_FILE)
	@$(PROGRAM) --settings $(DEMO_SETTINGS) --data-file $(DEMO_FILE)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench/*/bench_*; do [ -x "$$b" ] && "$$b"; done

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, in its own build folder.
sanitize:
	@LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan-suppressions.txt \
		$(MAKE) test BUILD_DIR=build-sanitize CMAKE_FLAGS="-DORVANE_SANITIZE=ON -DORVANE_BUILD_BENCH=OFF"

format:
	@find src tests tools bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD_DIR) build-sanitize
