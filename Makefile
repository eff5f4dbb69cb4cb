# The two commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
MAKEFLAGS += --no-print-directory

.PHONY: run demo test build setup configure bench sanitize crashtest fuzz format clean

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

# The program on demo data (made once by the demo tool); the real settings and data file stay untouched. The
# substitute attendance service runs beside it over HTTPS with the demo certificate authority of the build (the demo
# settings trust it) and stops when the program ends; its link code is DEMO-ORVANE.
LINK_SERVICE = $(BUILD_DIR)/tools/linkservice/orvane-linkservice
DEMO_CERTS = $(BUILD_DIR)/tools/linkservice/demo-certs
DEMO_LINK_PORT = $(BUILD_DIR)/src/orvane-demo-link.port

demo: build
	@[ -f $(DEMO_FILE) ] || $(BUILD_DIR)/tools/demodata/orvane-demodata --out $(DEMO_FILE)
	@rm -f $(DEMO_LINK_PORT); \
	$(LINK_SERVICE) --cert $(DEMO_CERTS)/server.pem --key $(DEMO_CERTS)/server.key --data-file $(DEMO_FILE) \
		--settings $(DEMO_SETTINGS) --ca $(DEMO_CERTS)/ca.pem --ready-file $(DEMO_LINK_PORT) >/dev/null & \
	service=$$!; trap 'kill $$service 2>/dev/null' EXIT INT TERM; \
	for i in $$(seq 100); do [ -s $(DEMO_LINK_PORT) ] && break; kill -0 $$service 2>/dev/null || exit 1; sleep 0.1; done; \
	echo "Taldor (substitute) on https://127.0.0.1:$$(cat $(DEMO_LINK_PORT))/  link code: DEMO-ORVANE"; \
	$(PROGRAM) --settings $(DEMO_SETTINGS) --data-file $(DEMO_FILE)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench/*/bench_*; do [ -x "$$b" ] && "$$b"; done

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, in its own build folder.
sanitize:
	@LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan-suppressions.txt \
		$(MAKE) test BUILD_DIR=build-sanitize CMAKE_FLAGS="-DORVANE_SANITIZE=ON -DORVANE_BUILD_BENCH=OFF"

# A thousand kills of a writer saving time cards and salaries, the data file checked after each; prints the figures.
crashtest: build
	@$(BUILD_DIR)/tools/crashtest/orvane-crashtest --kills 1000

# Each fuzz target for FUZZ_SECONDS under libFuzzer (clang, AddressSanitizer, UndefinedBehaviorSanitizer), in its
# own build folder. The corpus grows in build-fuzz/corpus; an input that crashes is written to build-fuzz/crashes:
# copy it into fuzz/regressions/<target>/ so that `make test` replays it, and mend the fault.
FUZZ_SECONDS ?= 180
FUZZ_TARGETS = timetext settings linkreply backup
fuzz:
	@scripts/setup --fuzz
	@cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DORVANE_FUZZ=ON -DORVANE_BUILD_TESTS=OFF \
		-DORVANE_BUILD_BENCH=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@mkdir -p build-fuzz/crashes
	@for t in $(FUZZ_TARGETS); do \
		mkdir -p build-fuzz/corpus/$$t; \
		echo "fuzz_$$t: $(FUZZ_SECONDS) s"; \
		build-fuzz/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
			-artifact_prefix=build-fuzz/crashes/$$t- build-fuzz/corpus/$$t fuzz/corpus/$$t fuzz/regressions/$$t \
			2>build-fuzz/fuzz_$$t.log || { tail -40 build-fuzz/fuzz_$$t.log; exit 1; }; \
		grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' build-fuzz/fuzz_$$t.log; \
	done

format:
	@find src tests tools bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD_DIR) build-sanitize build-fuzz
