// The threads an import spreads its work over files on. Reading and
// writing files is mostly the kernel's work on the page cache, which stops
// gaining from more threads at about four; on a machine busy with other
// work, more of them only contend for its locks (import_bench: fifteen
// workers took longer than two once the load passed the cores).
#pragma once

#include <cstddef>
#include <functional>

namespace karvel {

inline constexpr unsigned kImportWorkers = 4;

// Calls body(k) for every k in [0, count), on up to kImportWorkers threads
// (fewer when the process may use fewer), in no particular order.
void ForEachOnImportWorkers(std::size_t count, const std::function<void(std::size_t)>& body);

}  // namespace karvel
