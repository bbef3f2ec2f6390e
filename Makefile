# Pelagor: set-up, build, run and test on Debian 12.
#   make run    installs what is missing, builds (Release) and starts Pelagor
#   make test   installs what is missing, builds and runs every test headless
BUILD ?= build
JOBS ?= $(shell nproc)
PROJECT ?= samples/Beispiel.txt

.PHONY: setup build run test bench clean

setup:
	sh scripts/setup-debian.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -f "$(PROJECT)" ]; then ./$(BUILD)/Pelagor "$(abspath $(PROJECT))"; else ./$(BUILD)/Pelagor; fi

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	sh scripts/run-bench.sh $(BUILD)

clean:
	rm -rf $(BUILD)
