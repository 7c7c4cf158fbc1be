#pragma once

class QQuickWindow;

// For measuring start-up: with DUSTORIA_FIRST_FRAME set, the moment the window's first frame is
// on screen is printed to stderr as "first frame: <CLOCK_MONOTONIC ns>" (a benchmark compares it
// with the moment it started the process); the value "quit" also ends the program then.
// Without the variable nothing is connected.
void probeFirstFrame(QQuickWindow* window);
