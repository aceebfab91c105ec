# The two commands: `make run` and `make test`.
JOBS ?= $(shell n=$$(nproc 2>/dev/null || echo 2); [ $$n -gt 4 ] && n=4; echo $$n)

.PHONY: all setup build run test test-plain test-asan bench fuzz package clean

all: build

setup:
	@./scripts/setup.sh

build: setup
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

# The programs and their data only, started in daten/ beside this file: the
# register and the results stay there through every clean of the build.
run:
	@./scripts/setup.sh run
	@cmake --preset default -DBUILD_TESTING=OFF >/dev/null
	@cmake --build --preset default -j $(JOBS) --target analyse katalog wahl zordata zordruck zor_data
	@mkdir -p daten && cd daten && ../build/run/analyse

test: setup
	@$(MAKE) --no-print-directory test-plain test-asan

test-plain:
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)
	ctest --preset default -j $(JOBS)

test-asan:
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench:
	@./scripts/setup.sh bench
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench -j $(JOBS)
	@./bench/run.sh build-bench

fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)

# A Release build of the programs alone, packaged in build-package/.
package:
	@./scripts/setup.sh package
	@JOBS=$(JOBS) ./scripts/package.sh

clean:
	rm -rf build build-asan build-bench build-fuzz build-package
