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

format:
	@find src tests tools bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD_DIR) build-sanitize
