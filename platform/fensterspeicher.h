#pragma once
// The window system's buffer of a top-level window's picture, made ahead.
class QWidget;

namespace platform {

// Has the buffer that `fenster` (a shown top-level window) is painted into
// made at the window's size now, and its memory provided by the system in
// one request and touched, beside the caller, while the program prepares
// the first picture, instead of a page fault for each 4 KB as the first
// paint writes it (8 MB for a full-screen window: tens of milliseconds on
// some machines, before anything shows). The window's first paint, expose,
// resize or update waits for that to end. Where the window system offers no
// such buffer, nothing happens; the first paint then provides the memory as
// before. A window resized before its first paint gets a new buffer as usual.
void fensterspeicherBereitstellen(QWidget* fenster);

} // namespace platform
