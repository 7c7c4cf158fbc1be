#pragma once

#include <QString>

namespace host {

// Folder of the running executable (absolute, links resolved); empty when it cannot be found.
QString executableDirectory();

} // namespace host
