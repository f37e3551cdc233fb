# make build          the driver and flash images, into build/images
# make run            boot the emulated machine: [BOARD=1|2|3] [DISK=file] [FRESH=1]
# make test           everything below but format
# make host-tests     [ONLY=<regular expression for CTest>]
# make machine-tests  [ONLY=<expression for pytest -k>]
# make fuzz           [SECONDS=<for each target; 0 is brief and repeatable>] [ONLY=<regular expression>]
# make bench          boot time, flash records and image sizes
# make lint           formatting and static checks
# make format         reformat the sources

PYTHON := /usr/bin/python3
JOBS ?= $(shell nproc)
NINJA := ninja -C build -j $(JOBS)
SOURCES = $(shell find . -path ./build -prune -o \( -name '*.h' -o -name '*.cpp' \) -print)
BOARD ?= 2
SECONDS := 60
RUN := $(PYTHON) -m tools.run --board '$(BOARD)' $(if $(DISK),--disk '$(DISK)') \
       $(if $(filter-out 0,$(FRESH)),--fresh)

.PHONY: build run test host-tests machine-tests fuzz bench lint format configure

build: configure
	@$(NINJA) images

run: configure
	@$(RUN) --check
	@$(if $(DISPLAY)$(WAYLAND_DISPLAY),tools/install-packages --display)
	@$(NINJA) board-$(BOARD) $(if $(DISK),,guest)
	@$(RUN)

test: configure
	@$(NINJA) all guest
	@tools/run-tests

host-tests: configure
	@$(NINJA) host-tests
	@ctest --test-dir build -j $(JOBS) --output-on-failure --no-tests=error $(if $(ONLY),-R '$(ONLY)')

machine-tests: configure
	@$(NINJA) images test-programs guest
	@$(PYTHON) -m pytest -n $(JOBS) $(if $(ONLY),-k '$(ONLY)')

fuzz: configure
	@$(NINJA) fuzz-targets
	@$(PYTHON) -m tools.fuzz -j $(JOBS) --seconds '$(SECONDS)' --only '$(ONLY)'

bench: configure
	@$(NINJA) images Stopwatch FloorBootManager
	@$(PYTHON) -m tools.bench

# The static checks read generated headers, so they follow the build.
lint: configure
	@$(NINJA)
	@clang-format --dry-run --Werror $(SOURCES)
	@$(PYTHON) -m pyflakes tools tests
	@$(PYTHON) -m tools.tidy -j $(JOBS)

format:
	@tools/install-packages
	@clang-format -i $(SOURCES)

configure:
	@tools/install-packages
	@test -f build/build.ninja || cmake -S . -B build -G Ninja --log-level=WARNING
