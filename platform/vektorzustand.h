#pragma once
// Some of Qt's drawing routines (the AVX2 fills of Debian's Qt 6.4) return
// with the upper halves of the vector registers still in use. The scalar
// SSE code that runs next (the C library's sin and log, the projection)
// then pays a state-transition penalty on nearly every instruction, which
// makes the projection of a chart several times slower after the first
// fill. Clearing that state when our code resumes costs one instruction.
namespace platform {

// Clears the upper vector state when the processor has one (AVX); does
// nothing elsewhere.
void vektorzustandFreigeben();

// Whether the upper halves are in use now: 1 yes, 0 no, -1 when the
// processor does not report it.
int vektorzustandBelegt();

// Clears it when the scope ends: declare it before a QPainter, so that it
// runs after the painter has finished.
struct NachQtZeichnen {
    NachQtZeichnen() = default;
    NachQtZeichnen(const NachQtZeichnen&) = delete;
    NachQtZeichnen& operator=(const NachQtZeichnen&) = delete;
    ~NachQtZeichnen() { vektorzustandFreigeben(); }
};

} // namespace platform
