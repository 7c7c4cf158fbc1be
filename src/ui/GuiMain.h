#pragma once

// Starts the interface: the application object, the shared stores and the main window.
int runGui(int& argc, char** argv);
