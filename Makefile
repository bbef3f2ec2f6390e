# Pelagor: set-up, build, run and test on Debian 12.
#   make run    installs what is missing, builds (Release) and starts Pelagor
#   make test   installs what is missing, builds and runs every test headless,
#               then builds the fuzz targets and replays their corpora (make fuzz)
#   make fuzz   builds every libFuzzer target with clang, ASan and UBSan in
#               build-fuzz and replays each seed corpus once (no fuzzing)
BUILD ?= build
FUZZBUILD ?= build-fuzz
JOBS ?= $(shell nproc)
# make run opens a copy of the sample in the user folder, never the source tree.
DOCS ?= $(shell xdg-user-dir DOCUMENTS 2>/dev/null || echo $(HOME)/Documents)
SAMPLE_COPY ?= $(DOCS)/Pelagor/Beispiel
PROJECT ?= $(SAMPLE_COPY)/PelagorBeispiel.txt

.PHONY: setup build run test fuzz bench clean

setup:
	sh scripts/setup-debian.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@mkdir -p "$(SAMPLE_COPY)" && cp -rn samples/. "$(SAMPLE_COPY)/"
	@if [ -f "$(PROJECT)" ]; then ./$(BUILD)/Pelagor "$(abspath $(PROJECT))"; else ./$(BUILD)/Pelagor; fi

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600
	$(MAKE) fuzz

# The fuzz build compiles only the libraries the targets link (not the
# windows of editors/ and app/), and navlog, whose static link a sanitizer
# build must leave out.
$(FUZZBUILD)/build.ninja:
	cmake -S . -B $(FUZZBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DPELAGOR_FUZZ=ON -DPELAGOR_TESTS=OFF -DPELAGOR_BENCH=OFF

fuzz: setup $(FUZZBUILD)/build.ninja
	cmake --build $(FUZZBUILD) --target fuzz navlog -j $(JOBS)
	cd $(FUZZBUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	sh scripts/run-bench.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(FUZZBUILD)
