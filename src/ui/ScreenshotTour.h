#pragma once

#include <QString>

class QQuickWindow;
class ScanStore;

// Test automation for the documentation: when DUSTORIA_SCREENSHOTS names a folder, the window
// scans, visits the main screens and saves a PNG of each there, then quits.
namespace ScreenshotTour {

// Starts the tour if the variable is set; returns whether it did.
bool startIfRequested(QQuickWindow* window, ScanStore* store);

} // namespace ScreenshotTour
