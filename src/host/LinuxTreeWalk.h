#pragma once

#include <cstdint>

namespace host {

// Logical size of everything under an open directory: the sum of st_size of every regular file
// at any depth. Walks with directory descriptors only (openat/getdents64/fstatat), so depth is
// not bounded by PATH_MAX or by the call stack; links are never followed, special files are
// never opened, unreadable or vanishing entries are skipped. Takes ownership of `dirFd`.
// Per thread, the walker reuses its buffers between calls: nothing is allocated per file.
std::int64_t walkTreeSize(int dirFd);

// The number of directory descriptors one walk keeps open at most; deeper levels are closed
// and reopened through ".." on the way back up.
inline constexpr int maxOpenDirectories = 48;

} // namespace host
