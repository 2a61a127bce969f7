// Why a file operation failed, in the programs' own words.
#pragma once

#include <QString>

namespace platform {

// The reason for a system error number (errno) as a Chinese desktop says it;
// the system's description stands behind a general reason only for a number
// the programs do not name. Empty for 0.
QString systemErrorText(int error);

}  // namespace platform
